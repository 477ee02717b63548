#pragma once
// The textual logical model: one line per table in the relational notation,
//   COMMANDE = (num_commande, date_commande, #num_client, #num_vendeur*);
// key columns first, then the other columns, then the foreign keys. A foreign key is
// marked "#", a group of several columns from one other table is bracketed, and an
// optional foreign key is marked "*". Each piece carries the style number that tells key
// columns, borrowed keys, emphasised columns, columns of an external model and check
// messages apart in the pane. While writing, the writer fills the derived rows that the
// logical-model presentation shows inside the table's element.
#include <QString>
#include <QStringList>

class GenerationRows;
class MldTableContent;
class StyledText;
struct MldTable;

// The warning that opens the textual MLD when an external table holds local columns.
QString MldAvertissementClesExternes();

// The line warning of a table with a foreign key whose referenced column could not be
// found in `referencedTable`; such a table counts as faulty, so no script is written.
QString MldColonneIntrouvable(const QString& referencedTable);

class MldWriter {
public:
    // nUtilisationGras: 0 shows UNIQUE columns in bold, 1 NOT NULL columns ("Usage du
    // gras"); bDiezeGraphique: the derived rows show "#" and the brackets too ("# dans MLD
    // graphique").
    MldWriter(int utilisationGras, int diezeGraphique)
        : nUtilisationGras(utilisationGras), bDiezeGraphique(diezeGraphique)
    {
    }

    // The whole line of a table: its name and " = (", its key part, its other columns, its
    // foreign keys, ");", the table's warnings and a line feed. `missingReferences` names
    // the tables whose referenced columns a foreign key of this table could not find. The
    // key part's rows go to `before`, the others to `after`; either may be null. The
    // caller skips the tables of external models.
    void WriteMldTable(MldTable& table, StyledText& text, int showTypes, GenerationRows* before,
                       GenerationRows* after, const QStringList& missingReferences = {}) const;

    // The key part of a content: its borrowed key groups, then its key columns and check
    // messages, in `style` (2 at the top level). Called again for each group with the
    // group's style, no types and the group's "*" flag. Answers 1 when it wrote an item.
    int WriteMldLigne(MldTableContent& content, StyledText& text, int style, int showTypes,
                      int star, GenerationRows* rows) const;

    // The columns outside the key. Answers 1 when it wrote one. Leaves no current row.
    int WriteMldAttributs(const MldTableContent& content, StyledText& text, int showTypes,
                          GenerationRows* rows) const;

    // The foreign-key groups outside the key. Answers 1 when it wrote one.
    int WriteMldClesEtrangeres(MldTableContent& content, StyledText& text,
                               GenerationRows* rows) const;

    int nUtilisationGras = 0;
    int bDiezeGraphique = 0;

private:
    // "#", the optional brackets and the group's rows around the group's own columns.
    void WriteGroup(MldTableContent& group, StyledText& text, int groupStyle, bool bracketed,
                    int star, GenerationRows* rows) const;
};
