/*
 * Writes one table of the logical model as a styled line of text and, where the caller passes a
 * GenerationRows, fills the matching derived rows in the same walk. WriteMldTable lays out the key
 * part, the other columns and the foreign keys, using what each step answers to decide whether a
 * separator is due. WriteGroup and WriteMldLigne call each other to follow nested groups. The rows
 * act as a cursor: a separator may start a new row, EnsureRow makes one on first need, and the
 * nesting level is raised only while a group's content is written.
 */
#include "mld/mld_writer.h"

#include "mld/mld_generation_rows.h"
#include "mld/styled_text.h"
#include "tables/mld_table.h"

QString MldAvertissementClesExternes()
{
    return QStringLiteral("ATTENTION : le modèle local rend nécessaire la présence de clés "
                          "étrangères dans les MLD externes.");
}

QString MldColonneIntrouvable(const QString& referencedTable)
{
    // The leading blank sets the message off from the ");" it follows on the same line.
    return QStringLiteral(" Attention ! Colonne référencée introuvable dans la table %1")
        .arg(referencedTable);
}

namespace {

const QString kSeparator = QStringLiteral(", ");
const QString kWarningSeparator = QStringLiteral(" / ");
const QString kStar = QStringLiteral("*");
const QString kHash = QStringLiteral("#");
const QString kOpen = QStringLiteral("(");
const QString kClose = QStringLiteral(")");
const QString kTableOpen = QStringLiteral(" = (");
const QString kBlank = QStringLiteral(" ");

// The style of the same piece when it comes from an entity of an external model.
int ExternalVariant(int style)
{
    switch (style) {
    case OutputStyle::Key:
        return OutputStyle::KeyExternal;
    case OutputStyle::BorrowedKey:
        return OutputStyle::BorrowedKeyExternal;
    case OutputStyle::ForeignKey:
        return OutputStyle::ForeignKeyExternal;
    case OutputStyle::ForeignKeyUnique:
        return OutputStyle::ForeignKeyUniqueExternal;
    case OutputStyle::ForeignKeyNotNull:
        return OutputStyle::ForeignKeyNotNullExternal;
    // Styles with no external counterpart come back unchanged, and so do styles that are already
    // external, so a group nested in an external group can pass through here again.
    default:
        return style;
    }
}

// Adds to the two totals without resetting them, so the outermost caller must start both at 0.
void CountGroupColumns(const MldTableContent& group, int& total, int& external)
{
    for (const auto& column : group.lstColonnes) {
        ++total;
        if (column->bExterne)
            ++external;
    }
    for (const auto& nested : group.lstSousTables)
        CountGroupColumns(*nested, total, external);
}

// A group is drawn in the external style when every column in it, nested groups
// included, comes from an external model.
bool IsExternalGroup(const MldTableContent& group)
{
    int total = 0;
    int external = 0;
    CountGroupColumns(group, total, external);
    // Without the first test a group with no column would pass as external, since 0 equals 0.
    return total > 0 && external == total;
}

// Several columns, or a nested group, from one table are enclosed in brackets.
bool IsBracketed(MldTableContent& group)
{
    return group.CountColonnes() >= 2 || group.CountSousTables() >= 1;
}

} // namespace

void MldWriter::WriteMldTable(MldTable& table, StyledText& text, int showTypes,
                              GenerationRows* before, GenerationRows* after,
                              const QStringList& missingReferences) const
{
    MldTableContent& content = table.contenu;
    // Two pieces of one style make one run: no text is made for the pair.
    text.Append(OutputStyle::Title, table.strNom);
    text.Append(OutputStyle::Title, kTableOpen);

    if (content.nNbColonnes == -1)
        content.CountColonnes();
    // -1 marks a count not made yet. The result stays in the content, so groups added afterwards
    // would not be counted. Groups without columns are left out because WriteMldClesEtrangeres
    // skips them too; counting them would leave a separator with nothing after it.
    if (content.nNbSousTables2 == -1) {
        int groups = 0;
        for (const auto& group : content.lstSousTables2)
            if (group->CountColonnes() > 0)
                ++groups;
        content.nNbSousTables2 = groups;
    }

    int written = WriteMldLigne(content, text, OutputStyle::Key, showTypes, 0, before);
    if (!content.lstIndex.empty()) {
        if (written)
            text.Append(OutputStyle::Column, kSeparator);
        // The call must stand to the left of ||: with `written` first, a table that has a key
        // would skip its other columns altogether.
        written = WriteMldAttributs(content, text, showTypes, after) || written;
    }
    if (content.nNbSousTables2 > 0) {
        if (written)
            text.Append(OutputStyle::ForeignKey, kSeparator);
        WriteMldClesEtrangeres(content, text, after);
    }
    text.Append(OutputStyle::Title, QStringLiteral(");"));

    if (table.bDernierePasse)
        text.Append(OutputStyle::TableWarning, QStringLiteral(" Attention ! Références circulaires"));
    if (table.bErreurPattes)
        text.Append(OutputStyle::TableWarning,
                    QStringLiteral(" Attention ! Une association doit posséder au moins 2 pattes"));
    for (const QString& referencedTable : missingReferences)
        text.Append(OutputStyle::TableWarning, MldColonneIntrouvable(referencedTable));
    text.AppendNewline();
}

// Writes into the current row, so "#" and the bracket share a row with the group's first column.
// For a bracketed group of columns a and b the text is "#(a, b)"; with "#" shown in the rows, they
// read "#(a" and "b)".
void MldWriter::WriteGroup(MldTableContent& group, StyledText& text, int groupStyle,
                           bool bracketed, int star, GenerationRows* rows) const
{
    text.Append(groupStyle, kHash);
    if (rows) {
        rows->EnsureRow();
        if (bDiezeGraphique)
            rows->pLigneCourante->strNom += kHash;
        // Provisional: the first column written in the group replaces it with its own style.
        rows->pLigneCourante->nStyleLigne = groupStyle;
    }
    if (bracketed) {
        text.Append(groupStyle, kOpen);
        if (rows && bDiezeGraphique)
            rows->pLigneCourante->strNom += kOpen;
    }

    if (rows) {
        ++rows->nNiveau;
        // Without "#" in the rows, the connectors show where a group starts.
        if (bracketed && !bDiezeGraphique) {
            // The current row was made before the level was raised, so it still has the outer
            // level and is moved to the inner one by hand. Rows started later inside the group get
            // that level from NewRow.
            CUnParametre* row = rows->pLigneCourante;
            row->bRaccordLigne = 1;
            row->nNiveauLigne = rows->nNiveau;
            // Only levels 1 to 5 are marked in bRaccordNiveau; a deeper row still records its
            // level in nNiveauLigne.
            if (rows->nNiveau >= 1 && rows->nNiveau <= 5)
                row->bRaccordNiveau[std::size_t(rows->nNiveau)] = 1;
        }
    }
    WriteMldLigne(group, text, groupStyle, 0, star, rows);
    if (rows)
        --rows->nNiveau;

    if (bracketed) {
        text.Append(groupStyle, kClose);
        if (rows && bDiezeGraphique) {
            rows->EnsureRow();
            rows->pLigneCourante->strNom += kClose;
        }
    }
}

int MldWriter::WriteMldLigne(MldTableContent& content, StyledText& text, int style,
                             int showTypes, int star, GenerationRows* rows) const
{
    int written = 0;

    for (const auto& groupPtr : content.lstSousTables) {
        MldTableContent& group = *groupPtr;
        // Skipped before the separator is written, so an empty group leaves neither a stray comma
        // nor an empty row.
        if (group.CountColonnes() == 0)
            continue;
        // Only at the top level does a group change style, from Key to BorrowedKey; deeper groups
        // keep the style they were called with. A top-level group whose columns are all external
        // thus goes from Key through BorrowedKey to BorrowedKeyExternal.
        int groupStyle = style == OutputStyle::Key ? OutputStyle::BorrowedKey : style;
        if (IsExternalGroup(group))
            groupStyle = ExternalVariant(groupStyle);
        if (written) {
            text.Append(groupStyle, kSeparator);
            if (rows)
                rows->NewRow();
        }
        WriteGroup(group, text, groupStyle, IsBracketed(group), 0, rows);
        written = 1;
    }

    for (const auto& column : content.lstColonnes) {
        // The table's own ordinary key columns are shown from the element's attributes;
        // everything else becomes a row of its own.
        const bool makesRow = column->bFictif || column->bErreur || column->bAvertissement
                              || style != OutputStyle::Key;
        // The separator follows the marks of the column that comes after it, and an error mark
        // wins over a warning mark.
        if (written) {
            if (column->bErreur)
                text.Append(OutputStyle::Error, kSeparator);
            else if (column->bAvertissement)
                text.Append(OutputStyle::WarningSeparator, kWarningSeparator);
            else
                text.Append(style, kSeparator);
            if (rows && makesRow)
                rows->NewRow();
        }

        int columnStyle = style;
        // External origin comes before the check marks here, just as CheckColonnes ignores the
        // marks of external columns.
        if (column->bExterne)
            columnStyle = ExternalVariant(style);
        else if (column->bErreur)
            columnStyle = OutputStyle::Error;
        else if (column->bAvertissement)
            columnStyle = OutputStyle::Warning;

        text.Append(columnStyle, column->strNom);
        if (showTypes == 1) {
            text.Append(OutputStyle::TypeBold, kBlank);
            text.Append(OutputStyle::TypeBold, column->strType);
        }
        if (star == 1)
            text.Append(OutputStyle::Star, kStar);

        if (rows && makesRow) {
            rows->EnsureRow();
            CUnParametre* row = rows->pLigneCourante;
            // Appended, not assigned: WriteGroup may already have put "#" or "#(" in this row.
            row->strNom += column->strNom;
            row->nStyleLigne = columnStyle;
            row->strTexteLigne = column->strTypeSQL;
            // A single optional column shows its "*" in the text only; its row records the same
            // fact as bNotNull 0.
            row->bNotNull = star == 0 ? 1 : 0;
        }
        written = 1;
    }
    return written;
}

int MldWriter::WriteMldAttributs(const MldTableContent& content, StyledText& text,
                                 int showTypes, GenerationRows* rows) const
{
    int written = 0;
    for (const auto& column : content.lstIndex) {
        if (written) {
            text.Append(OutputStyle::Column, kSeparator);
            if (rows && column->bFictif)
                rows->NewRow();
        }
        int columnStyle = OutputStyle::Column;
        // nUtilisationGras selects one property to emphasise: with 1, a column that is unique but
        // nullable keeps the ordinary style.
        if (column->bUnique && nUtilisationGras == 0)
            columnStyle = OutputStyle::ColumnUnique;
        else if (column->bNotNull && nUtilisationGras == 1)
            columnStyle = OutputStyle::ColumnNotNull;

        text.Append(columnStyle, column->strNom);
        if (showTypes == 1) {
            // Unlike the name, the type is emphasised for either property, whatever
            // nUtilisationGras says.
            const bool emphasised = column->bNotNull || column->bUnique;
            const int typeStyle = emphasised ? OutputStyle::TypeBold : OutputStyle::Type;
            text.Append(typeStyle, kBlank);
            text.Append(typeStyle, column->strType);
        }

        // Only fictive columns get a row; the others appear in the text alone.
        if (rows && column->bFictif) {
            rows->EnsureRow();
            CUnParametre* row = rows->pLigneCourante;
            row->strNom += column->strNom;
            row->nStyleLigne = columnStyle;
            row->strTexteLigne = column->strTypeSQL;
            row->bNotNull = 0;
        }
        written = 1;
    }
    // The foreign keys go to the same rows next. With no current row, their first group starts a
    // fresh one instead of being appended to the last fictive column.
    if (rows)
        rows->pLigneCourante = nullptr;
    return written;
}

int MldWriter::WriteMldClesEtrangeres(MldTableContent& content, StyledText& text,
                                      GenerationRows* rows) const
{
    int written = 0;
    for (const auto& groupPtr : content.lstSousTables2) {
        MldTableContent& group = *groupPtr;
        if (group.CountColonnes() == 0)
            continue;
        if (written) {
            text.Append(OutputStyle::ForeignKey, kSeparator);
            if (rows)
                rows->NewRow();
        }

        int groupStyle = OutputStyle::ForeignKey;
        if (group.bUnique && nUtilisationGras == 0)
            groupStyle = OutputStyle::ForeignKeyUnique;
        else if (group.bNotNull && nUtilisationGras == 1)
            groupStyle = OutputStyle::ForeignKeyNotNull;
        // Applied after the emphasis is chosen, so that it survives: ForeignKeyUnique becomes
        // ForeignKeyUniqueExternal.
        if (IsExternalGroup(group))
            groupStyle = ExternalVariant(groupStyle);

        const bool bracketed = IsBracketed(group);
        // Each column of a single optional foreign key gets its own "*"; a bracketed one
        // gets one after its closing bracket.
        const int star = !bracketed && !group.bNotNull ? 1 : 0;
        WriteGroup(group, text, groupStyle, bracketed, star, rows);
        // An optional group of a and b reads "#(a, b)*" in the text. The "*" joins the group's
        // last row, giving "b)*", or "b*" when the rows show no "#", and that row then takes the
        // group's style in place of its column's.
        if (bracketed && !group.bNotNull) {
            text.Append(OutputStyle::Star, kStar);
            if (rows) {
                rows->EnsureRow();
                rows->pLigneCourante->strNom += kStar;
                rows->pLigneCourante->nStyleLigne = groupStyle;
            }
        }
        written = 1;
    }
    return written;
}
