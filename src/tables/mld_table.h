#pragma once
// One table of the logical model of a generation.
#include <QString>

#include "tables/mld_table_content.h"

struct MldTable {
    QString strNom;          // the element's logical title
    QString strCommentaire;  // the element's comment block for the current comment mode
    int bDernierePasse = 0;  // built in the final entity pass: counts as an error
    int bErreurPattes = 0;   // an association that cannot become a table: counts as an error
    int bExterne = 0;        // the element belongs to an external model: not written
    MldTableContent contenu; // columns and groups of the table
};
