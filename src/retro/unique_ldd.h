#pragma once
// One UNIQUE constraint, or one CREATE UNIQUE INDEX merged into its table.
#include <QList>
#include <QString>
#include <QStringList>

#include "retro/quoted_flags_ldd.h"

struct CUniqueLDD {
    QString strColonnes;         // the text between the parentheses (an index: its ON text)
    QStringList lstColonnes;     // the column names, quotes removed
    QList<bool> lstColonnesProtegees; // per name: it was written quoted
    // Filled by the analysis: the distinct tables referenced by the foreign keys holding the
    // unique columns, and the table's own name when a column belongs to no foreign key.
    QStringList lstTablesRef;

    void AddColonne(const QString& name, bool quoted)
    {
        lstColonnes.append(name);
        AppendQuotedFlag(lstColonnesProtegees, quoted);
    }
};
