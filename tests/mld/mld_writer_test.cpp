/*
 * Checks how a logical-model table becomes one line of styled text, and which row records are
 * derived from it on the way. Each test builds a table by hand with the small helpers, runs the
 * writer over it once it is complete, and compares the result with a flat form of the expected
 * output. Style numbers are written into the compared string, so wording, separators and styling
 * are checked together. Rows are collected in two records, one for the key part and one for the
 * columns and foreign keys that follow it. The last test exercises the row record alone, including
 * who owns its rows after a move or a handover.
 */
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <vector>

#include "mld/mld_generation_rows.h"
#include "mld/mld_writer.h"
#include "mld/styled_text.h"
#include "styled_run_printer.h"
#include "support/qt_printers.h"
#include "tables/mld_table.h"

namespace {

// ---- Records built by hand ------------------------------------------------------------

struct Col {
    QString name{};
    QString type{};
    QString typeSql{};
    int erreur = 0;
    int avertissement = 0;
    int externe = 0;
    int fictif = 0;
    int ordre = 1;
};

// Serves for a table's own key columns and for the columns of any group, because a group is itself
// a MldTableContent. Errors and warnings are also entered this way, as columns whose name is the
// message.
MldColonne* AddKey(MldTableContent& content, const Col& c)
{
    return content.AddColonne(c.name, c.type, c.typeSql, QString(), nullptr, c.erreur,
                              c.avertissement, QString(), QString(), QString(), c.externe,
                              c.fictif, c.ordre);
}

// The names are read as UTF-8 and every other field keeps its Col default, so these columns have
// no type and no mark.
void AddKeys(MldTableContent& content, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        AddKey(content, {.name = QString::fromUtf8(name)});
}

struct Attr {
    QString name{};
    QString type{};
    QString typeSql{};
    int notNull = 0;
    int unique = 0;
    int fictif = 0;
};

// Adds a column outside the key. It goes through AddIndex, not AddColonne, and so carries its own
// NOT NULL and UNIQUE flags, where a foreign key has them on its group.
void AddAttr(MldTableContent& content, const Attr& a)
{
    content.AddIndex(a.name, a.type, a.typeSql, QString(), a.notNull, a.unique, QString(),
                     QString(), a.fictif);
}

// A key group borrowed from another table.
MldTableContent& AddBorrowed(MldTableContent& content, int ordre = 1)
{
    // Passing a group instead of a table's content nests the new group inside it.
    return *MldTableContent::AddSousTable(&content, ordre);
}

// A foreign-key group outside the key.
MldTableContent& AddForeignKey(MldTableContent& content, int notNull = 0, int unique = 0)
{
    // Built by hand, so the parent link must be set here. The optional mark "*" depends on the
    // group's bNotNull, not on its columns.
    auto group = std::make_unique<MldTableContent>();
    group->pParent = &content;
    group->bNotNull = notNull;
    group->bUnique = unique;
    content.lstSousTables2.push_back(std::move(group));
    // The group lives on the heap behind its unique_ptr, so this reference survives later
    // additions to the list.
    return *content.lstSousTables2.back();
}

// ---- What the pane shows ----------------------------------------------------------------

// The text with each run written {style:text}; characters no run covers stand bare.
QString Styled(const StyledText& text)
{
    // The variable position holds the end of the last run. Text between runs is copied bare, which
    // is how the final newline shows up outside the braces in the expected lines. Runs must come
    // in ascending order without overlap for this to hold.
    QString out;
    int position = 0;
    for (const StyledRun& run : text.Runs()) {
        out += text.Text().mid(position, run.start - position);
        // The text is substituted last, so a percent sign in it cannot be taken for a placeholder.
        out += QStringLiteral("{%1:%2}").arg(run.style).arg(text.Text().mid(run.start, run.end - run.start));
        position = run.end;
    }
    return out + text.Text().mid(position);
}

// The first writer argument is the bold setting, the second asks for "#" in the derived rows;
// neither changes the wording of the line. The table is not const because writing stores results
// in it, such as the number of foreign-key groups written.
QString Line(MldTable& table, const MldWriter& writer = MldWriter(0, 0), int showTypes = 0,
             GenerationRows* before = nullptr, GenerationRows* after = nullptr)
{
    StyledText text;
    writer.WriteMldTable(table, text, showTypes, before, after);
    return Styled(text);
}

// A copy of the row fields under test, with defaults matching a plain row at level 0. A new field
// also has to be filled in Rows and printed in PrintTo, or a mismatch would be hard to read.
struct Row {
    QString nom;
    int style = 0;
    QString type{};
    int notNull = 1;
    int niveau = 0;
    int raccord = 0;
    // Indexed by nesting level: entry 1 is set on the row that opens a bracketed group of level 1.
    // Entry 0 stays 0 in every expected row.
    std::array<int, 6> ouvre = {};

    // Compares field by field, which lets whole vectors of rows be compared in one expectation.
    bool operator==(const Row&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Row.
void PrintTo(const Row& row, std::ostream* os)
{
    *os << "{\"" << row.nom.toStdString() << "\" style " << row.style << " type \""
        << row.type.toStdString() << "\" notNull " << row.notNull << " niveau " << row.niveau
        << " raccord " << row.raccord << " ouvre";
    for (int flag : row.ouvre)
        *os << ' ' << flag;
    *os << '}';
}

std::vector<Row> Rows(const GenerationRows& rows)
{
    std::vector<Row> out;
    // The values are matched to Row by position, so their order must follow the declaration of its
    // fields.
    for (const auto& p : rows.lstLignes)
        out.push_back({p->strNom, p->nStyleLigne, p->strTexteLigne, p->bNotNull, p->nNiveauLigne,
                       p->bRaccordLigne, p->bRaccordNiveau});
    return out;
}

// The level must lie between 0 and 5, since the array access is not checked.
std::array<int, 6> Opens(int level)
{
    std::array<int, 6> flags = {};
    flags[std::size_t(level)] = 1;
    return flags;
}

// ---- Lines of the relational notation ---------------------------------------------------

TEST(MldWriterTest, KeyColumnsOtherColumnsAndForeignKeys)
{
    MldTable table;
    table.strNom = QStringLiteral("COMMANDE");
    AddKeys(table.contenu, {"num_commande"});
    AddAttr(table.contenu, {.name = QStringLiteral("date_commande")});
    AddAttr(table.contenu, {.name = QStringLiteral("reference")});
    AddKey(AddForeignKey(table.contenu, 1), {.name = QStringLiteral("num_client")});
    AddKey(AddForeignKey(table.contenu, 0), {.name = QStringLiteral("num_vendeur")});

    // Neighbouring pieces of one style share a run, so ", #num_client, #num_vendeur" is a single
    // run of style 4. The star has its own style 16 and follows only the group built with NOT NULL
    // 0.
    EXPECT_EQ(Line(table),
              QStringLiteral("{1:COMMANDE = (}{2:num_commande}{7:, date_commande, reference}"
                             "{4:, #num_client, #num_vendeur}{16:*}{1:);}\n"));
}

TEST(MldWriterTest, BorrowedCompositeKeyIsBracketed)
{
    MldTable table;
    table.strNom = QStringLiteral("LIGNE");
    AddKeys(AddBorrowed(table.contenu), {"num_commande", "num_produit"});
    AddAttr(table.contenu, {.name = QStringLiteral("quantite")});
    EXPECT_EQ(Line(table), QStringLiteral("{1:LIGNE = (}{3:#(num_commande, num_produit)}"
                                          "{7:, quantite}{1:);}\n"));

    // One borrowed column and no nested group: no brackets; the table's own key column
    // follows in the key style.
    MldTable single;
    single.strNom = QStringLiteral("EXEMPLAIRE");
    AddKeys(AddBorrowed(single.contenu), {"isbn"});
    AddKeys(single.contenu, {"num_exemplaire"});
    EXPECT_EQ(Line(single),
              QStringLiteral("{1:EXEMPLAIRE = (}{3:#isbn}{2:, num_exemplaire}{1:);}\n"));

    // A borrowed group whose only content is a nested group is bracketed too, and empty
    // groups are skipped.
    MldTable nested;
    nested.strNom = QStringLiteral("N");
    // An empty group placed first: it must leave neither brackets nor a separator behind.
    AddBorrowed(nested.contenu, 0);
    // The outer group has no column of its own, yet its nested group is enough to bracket it. The
    // inner one holds a single column and stays bare, giving #(#a).
    AddKeys(AddBorrowed(AddBorrowed(nested.contenu, 1)), {"a"});
    EXPECT_EQ(Line(nested), QStringLiteral("{1:N = (}{3:#(#a)}{1:);}\n"));
}

TEST(MldWriterTest, TableWithoutKeyStartsWithItsColumns)
{
    MldTable table;
    table.strNom = QStringLiteral("JOURNAL");
    AddAttr(table.contenu, {.name = QStringLiteral("date")});
    AddAttr(table.contenu, {.name = QStringLiteral("texte")});
    // The first column written gets no separator, whichever kind it is; here no key comes before
    // it.
    EXPECT_EQ(Line(table), QStringLiteral("{1:JOURNAL = (}{7:date, texte}{1:);}\n"));

    MldTable onlyForeign;
    onlyForeign.strNom = QStringLiteral("T");
    AddKeys(AddForeignKey(onlyForeign.contenu), {"a", "b"});
    AddForeignKey(onlyForeign.contenu); // holds no column: not written
    AddKeys(AddForeignKey(onlyForeign.contenu, 1), {"c", "d"});
    // The star stands after the closing bracket, once for the whole group. The empty group between
    // the two adds nothing, so a single ", " separates them.
    EXPECT_EQ(Line(onlyForeign), QStringLiteral("{1:T = (}{4:#(a, b)}{16:*}{4:, #(c, d)}{1:);}\n"));
    // The count covers the groups written, 2 of the 3 in the list.
    EXPECT_EQ(onlyForeign.contenu.nNbSousTables2, 2);
}

TEST(MldWriterTest, OptionalForeignKeysAreStarred)
{
    struct Case {
        int columns;
        int notNull;
        const char* expected;
    };
    const Case cases[] = {
        {1, 0, "{4:#a}{16:*}"},
        {1, 1, "{4:#a}"},
        {2, 0, "{4:#(a, b)}{16:*}"},
        {2, 1, "{4:#(a, b)}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << " columns, NOT NULL " << c.notNull);
        MldTable table;
        table.strNom = QStringLiteral("T");
        MldTableContent& group = AddForeignKey(table.contenu, c.notNull);
        AddKeys(group, {"a"});
        if (c.columns == 2)
            AddKeys(group, {"b"});
        EXPECT_EQ(Line(table), QStringLiteral("{1:T = (}") + QString::fromUtf8(c.expected)
                                   + QStringLiteral("{1:);}\n"));
    }
}

TEST(MldWriterTest, EmphasisFollowsTheBoldSetting)
{
    // With bold off, UNIQUE alone picks the style: 4 becomes 5 and 7 becomes 8. With bold on, NOT
    // NULL alone picks it: 4 becomes 6 and 7 becomes 9, and UNIQUE no longer counts.
    struct Case {
        int gras;
        int notNull;
        int unique;
        int foreignStyle;
        int columnStyle;
    };
    const Case cases[] = {
        {0, 0, 0, 4, 7}, {0, 0, 1, 5, 8}, {0, 1, 0, 4, 7}, {0, 1, 1, 5, 8},
        {1, 0, 0, 4, 7}, {1, 0, 1, 4, 7}, {1, 1, 0, 6, 9}, {1, 1, 1, 6, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gras " << c.gras << " NOT NULL " << c.notNull
                                        << " UNIQUE " << c.unique);
        MldTable table;
        table.strNom = QStringLiteral("T");
        AddAttr(table.contenu, {.name = QStringLiteral("c"), .notNull = c.notNull, .unique = c.unique});
        AddKeys(AddForeignKey(table.contenu, c.notNull, c.unique), {"f"});
        // Built piece by piece, so that pieces of one style share a run as in the pane.
        StyledText expected;
        expected.Append(1, QStringLiteral("T = ("));
        expected.Append(c.columnStyle, QStringLiteral("c"));
        // The separator keeps style 4 whatever the emphasis of the key after it, so it shares a
        // run with "#f" only when that is style 4 too.
        expected.Append(4, QStringLiteral(", "));
        expected.Append(c.foreignStyle, QStringLiteral("#f"));
        if (!c.notNull)
            expected.Append(16, QStringLiteral("*"));
        expected.Append(1, QStringLiteral(");"));
        expected.AppendNewline();
        EXPECT_EQ(Line(table, MldWriter(c.gras, 0)), Styled(expected));
    }
}

TEST(MldWriterTest, TypesWhenTheSettingAsksForThem)
{
    MldTable table;
    table.strNom = QStringLiteral("CLIENT");
    // A type takes style 11 after a key column or a UNIQUE column, and style 10 after an ordinary
    // one.
    AddKey(table.contenu, {.name = QStringLiteral("id"), .type = QStringLiteral("Entier")});
    AddKey(AddBorrowed(table.contenu), {.name = QStringLiteral("pays"), .type = QStringLiteral("Texte")});
    AddAttr(table.contenu, {.name = QStringLiteral("nom"), .type = QStringLiteral("Texte (50)")});
    AddAttr(table.contenu, {.name = QStringLiteral("mail"), .type = QStringLiteral("Texte (80)"), .unique = 1});
    AddKey(AddForeignKey(table.contenu, 1), {.name = QStringLiteral("ville"), .type = QStringLiteral("Entier")});

    // Group columns, written through the recursion, never show their types.
    EXPECT_EQ(Line(table, MldWriter(0, 0), 1),
              QStringLiteral("{1:CLIENT = (}{3:#pays}{2:, id}{11: Entier}{7:, nom}{10: Texte (50)}"
                             "{7:, }{8:mail}{11: Texte (80)}{4:, #ville}{1:);}\n"));
    // Without types, nothing stands between "nom" and the next separator, so both fall into one
    // run of style 7, where the line above has two.
    EXPECT_EQ(Line(table, MldWriter(0, 0), 0),
              QStringLiteral("{1:CLIENT = (}{3:#pays}{2:, id}{7:, nom, }{8:mail}{4:, #ville}{1:);}\n"));
}

TEST(MldWriterTest, ErrorAndWarningMessages)
{
    MldTable table;
    table.strNom = QStringLiteral("CIF1");
    AddKeys(table.contenu, {"id"});
    // An error is joined by ", " inside its own run of style 12, whereas a warning is set off by "
    // / " in style 14 before its text in style 13.
    AddKey(table.contenu, {.name = QStringLiteral("Erreur : identifiant"), .erreur = 1, .ordre = 2});
    AddKey(table.contenu, {.name = QStringLiteral("Attention : CIF"), .avertissement = 1, .ordre = 3});
    EXPECT_EQ(Line(table), QStringLiteral("{1:CIF1 = (}{2:id}{12:, Erreur : identifiant}"
                                          "{14: / }{13:Attention : CIF}{1:);}\n"));

    // A message first in the line has no separator before it.
    MldTable alone;
    alone.strNom = QStringLiteral("C");
    AddKey(alone.contenu, {.name = QStringLiteral("Avertissement"), .avertissement = 1});
    EXPECT_EQ(Line(alone), QStringLiteral("{1:C = (}{13:Avertissement}{1:);}\n"));
}

TEST(MldWriterTest, TableWarningsFollowTheLine)
{
    MldTable table;
    table.strNom = QStringLiteral("A");
    AddKeys(table.contenu, {"id"});
    // Each flag adds one sentence after the line, in this fixed order, and the table names passed
    // to the writer come last. All share one run of style 15 ahead of the newline.
    table.bDernierePasse = 1;
    table.bErreurPattes = 1;
    StyledText text;
    // Called directly because Line has no parameter for the tables whose referenced column was not
    // found.
    MldWriter(0, 0).WriteMldTable(table, text, 0, nullptr, nullptr, {QStringLiteral("CLIENT")});
    EXPECT_EQ(Styled(text),
              QStringLiteral("{1:A = (}{2:id}{1:);}{15: Attention ! Références circulaires"
                             " Attention ! Une association doit posséder au moins 2 pattes"
                             " Attention ! Colonne référencée introuvable dans la table CLIENT}\n"));
}

TEST(MldWriterTest, ExternalColumnsAndGroups)
{
    MldTable table;
    table.strNom = QStringLiteral("T");
    // A group whose columns all come from an external model, and a local one beside it.
    MldTableContent& external = AddBorrowed(table.contenu, 1);
    // Both columns are external, so the whole group takes style 18, brackets included. The local
    // group after it keeps style 3.
    AddKey(external, {.name = QStringLiteral("x1"), .externe = 1});
    AddKey(external, {.name = QStringLiteral("x2"), .externe = 1});
    AddKeys(AddBorrowed(table.contenu, 2), {"l"});
    // An external key column of the table itself.
    AddKey(table.contenu, {.name = QStringLiteral("e"), .externe = 1});
    AddKey(AddForeignKey(table.contenu), {.name = QStringLiteral("f"), .externe = 1});
    AddKey(AddForeignKey(table.contenu, 0, 1), {.name = QStringLiteral("u"), .externe = 1});
    // External columns keep the usual separators in their local styles and change only the name:
    // 17 for an own key column, 19 for a foreign key, 21 for a UNIQUE one. The star is unaffected.
    EXPECT_EQ(Line(table),
              QStringLiteral("{1:T = (}{18:#(x1, x2)}{3:, #l}{2:, }{17:e}{4:, }{19:#f}{16:*}"
                             "{4:, }{21:#u}{16:*}{1:);}\n"));

    MldTable notNull;
    notNull.strNom = QStringLiteral("U");
    AddKey(AddForeignKey(notNull.contenu, 1), {.name = QStringLiteral("f"), .externe = 1});
    // With bold on, a NOT NULL external foreign key takes style 20, and no star follows it.
    EXPECT_EQ(Line(notNull, MldWriter(1, 0)), QStringLiteral("{1:U = (}{20:#f}{1:);}\n"));
}

TEST(MldWriterTest, NestedGroupIsExternalOnlyWhenAllItsColumnsAre)
{
    // Two external columns in a nested group and one external column beside it: all
    // external.
    MldTable all;
    all.strNom = QStringLiteral("A");
    MldTableContent& outer = AddBorrowed(all.contenu);
    AddKey(outer, {.name = QStringLiteral("c"), .externe = 1});
    MldTableContent& inner = AddBorrowed(outer);
    AddKey(inner, {.name = QStringLiteral("a"), .externe = 1});
    AddKey(inner, {.name = QStringLiteral("b"), .externe = 1});
    // Nested groups are written before the group's own columns, so c comes last although it was
    // added first.
    EXPECT_EQ(Line(all), QStringLiteral("{1:A = (}{18:#(#(a, b), c)}{1:);}\n"));

    // One local column beside a nested group of two external ones: not external.
    MldTable mixed;
    mixed.strNom = QStringLiteral("M");
    MldTableContent& outer2 = AddBorrowed(mixed.contenu);
    // This single local column decides for the outer group. The two external columns below it must
    // not outweigh it, so the outer pieces stay in style 3 and only the inner group takes 18.
    AddKey(outer2, {.name = QStringLiteral("c")});
    MldTableContent& inner2 = AddBorrowed(outer2);
    AddKey(inner2, {.name = QStringLiteral("a"), .externe = 1});
    AddKey(inner2, {.name = QStringLiteral("b"), .externe = 1});
    EXPECT_EQ(Line(mixed), QStringLiteral("{1:M = (}{3:#(}{18:#(a, b)}{3:, c)}{1:);}\n"));
}

// ---- Derived rows of the logical-model presentation --------------------------------------

TEST(MldWriterTest, RowsOfABorrowedCompositeKey)
{
    // Fills a fresh table for each pass, so nothing stored by the first writing can affect the
    // second.
    auto build = [](MldTable& table) {
        table.strNom = QStringLiteral("LIGNE");
        MldTableContent& group = AddBorrowed(table.contenu);
        AddKey(group, {.name = QStringLiteral("num_commande"), .typeSql = QStringLiteral("INT")});
        AddKey(group, {.name = QStringLiteral("num_produit"), .typeSql = QStringLiteral("BIGINT")});
        AddKeys(table.contenu, {"num_ligne"});
        AddAttr(table.contenu, {.name = QStringLiteral("quantite")});
    };

    // Without "#" in the rows, the first row of the bracketed group opens it.
    MldTable plain;
    build(plain);
    GenerationRows before(7, 3);
    GenerationRows after(7, 3);
    EXPECT_EQ(Line(plain, MldWriter(0, 0), 0, &before, &after),
              QStringLiteral("{1:LIGNE = (}{3:#(num_commande, num_produit)}{2:, num_ligne}"
                             "{7:, quantite}{1:);}\n"));
    // Both rows are at level 1 and joined to the group, but only the first opens it. The own key
    // column num_ligne and the column quantite have no row.
    EXPECT_EQ(Rows(before), (std::vector<Row>{
                                {"num_commande", 3, "INT", 1, 1, 1, Opens(1)},
                                {"num_produit", 3, "BIGINT", 1, 1, 1, {}},
                            }));
    // The current row is a plain pointer to the last row in the list, while the list owns it.
    EXPECT_EQ(before.pLigneCourante, before.lstLignes.back().get());
    // The level must be back to 0 once the group is closed, or the rows that follow would be
    // indented as its members.
    EXPECT_EQ(before.nNiveau, 0);
    EXPECT_TRUE(after.lstLignes.empty());
    EXPECT_EQ(after.pLigneCourante, nullptr);

    // With "#" in the rows, they carry the mark and the brackets instead.
    MldTable marked;
    build(marked);
    GenerationRows before2;
    Line(marked, MldWriter(0, 1), 0, &before2);
    // The opening bracket is now part of the first row's text, so that row stays at level 0 and
    // opens nothing. The second is still at level 1.
    EXPECT_EQ(Rows(before2), (std::vector<Row>{
                                 {"#(num_commande", 3, "INT", 1, 0, 0, {}},
                                 {"num_produit)", 3, "BIGINT", 1, 1, 1, {}},
                             }));
}

TEST(MldWriterTest, RowsOfForeignKeys)
{
    MldTable table;
    table.strNom = QStringLiteral("COMMANDE");
    AddKeys(table.contenu, {"num_commande"});
    AddAttr(table.contenu, {.name = QStringLiteral("date_commande")});
    AddKey(AddForeignKey(table.contenu, 1), {.name = QStringLiteral("num_client"), .typeSql = QStringLiteral("INT")});
    AddKey(AddForeignKey(table.contenu, 0), {.name = QStringLiteral("num_vendeur"), .typeSql = QStringLiteral("INT")});
    MldTableContent& pair = AddForeignKey(table.contenu, 0);
    AddKey(pair, {.name = QStringLiteral("a"), .typeSql = QStringLiteral("CHAR(2)")});
    AddKey(pair, {.name = QStringLiteral("b"), .typeSql = QStringLiteral("INT")});

    for (int diese : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "# in rows " << diese);
        GenerationRows before;
        GenerationRows after;
        Line(table, MldWriter(0, diese), 0, &before, &after);
        // The table's own key columns are shown from the element's attributes.
        EXPECT_TRUE(before.lstLignes.empty());
        const QString hash = diese ? QStringLiteral("#") : QString();
        // A single optional key shows it through notNull 0, without a star. In the bracketed pair
        // both rows keep notNull 1 and the star goes on the last one, giving "b*" or "b)*".
        const std::vector<Row> expected = {
            {hash + "num_client", 4, "INT", 1, 0, 0, {}},
            {hash + "num_vendeur", 4, "INT", 0, 0, 0, {}},
            {hash + (diese ? "(a" : "a"), 4, "CHAR(2)", 1, diese ? 0 : 1, diese ? 0 : 1,
             diese ? std::array<int, 6>{} : Opens(1)},
            // The "*" of a bracketed optional key goes into its last row in any case.
            {QString(diese ? "b)*" : "b*"), 4, "INT", 1, 1, 1, {}},
        };
        EXPECT_EQ(Rows(after), expected);
    }
}

TEST(MldWriterTest, RowsOfFictiveColumnsAndMessages)
{
    MldTable table;
    table.strNom = QStringLiteral("E");
    AddKey(table.contenu, {.name = QStringLiteral("id"), .ordre = 1});
    // Fictive columns get rows here, while the ordinary id and libelle get none.
    AddKey(table.contenu, {.name = QStringLiteral("code"), .typeSql = QStringLiteral("INT"), .fictif = 1, .ordre = 2});
    AddKeys(AddBorrowed(table.contenu), {"ext"});
    AddKey(table.contenu, {.name = QStringLiteral("Erreur 1"), .erreur = 1, .ordre = 0});
    AddKey(table.contenu, {.name = QStringLiteral("Erreur 2"), .erreur = 1, .ordre = 0});
    AddAttr(table.contenu, {.name = QStringLiteral("libelle")});
    AddAttr(table.contenu, {.name = QStringLiteral("f1"), .typeSql = QStringLiteral("DATE"), .notNull = 1, .fictif = 1});
    AddAttr(table.contenu, {.name = QStringLiteral("f2"), .typeSql = QStringLiteral("TEXT"), .fictif = 1});

    GenerationRows before;
    GenerationRows after;
    // The own key columns do not follow insertion order: code comes first although its ordre is 2,
    // then the messages with 0, then id with 1. The borrowed group stands ahead of them all.
    EXPECT_EQ(Line(table, MldWriter(1, 0), 0, &before, &after),
              QStringLiteral("{1:E = (}{3:#ext}{2:, code}{12:, Erreur 1, Erreur 2}{2:, id}"
                             "{7:, libelle, }{9:f1}{7:, f2}{1:);}\n"));
    // Each message and each fictive column has a row of its own, never appended to the
    // row of the group or of the message before it.
    EXPECT_EQ(Rows(before), (std::vector<Row>{
                                {"ext", 3, "", 1, 0, 0, {}},
                                {"code", 2, "INT", 1, 0, 0, {}},
                                {"Erreur 1", 12, "", 1, 0, 0, {}},
                                {"Erreur 2", 12, "", 1, 0, 0, {}},
                            }));
    // Both rows carry notNull 0, although f1 was built NOT NULL; with bold on, the difference
    // shows in the style, 9 against 7.
    EXPECT_EQ(Rows(after), (std::vector<Row>{
                               {"f1", 9, "DATE", 0, 0, 0, {}},
                               {"f2", 7, "TEXT", 0, 0, 0, {}},
                           }));
    // No current row is left although rows exist, so a later EnsureRow starts a new one.
    EXPECT_EQ(after.pLigneCourante, nullptr);
}

TEST(MldWriterTest, NestingDeeperThanFiveLevels)
{
    MldTable table;
    table.strNom = QStringLiteral("T");
    MldTableContent* group = &table.contenu;
    QString expected;
    for (int level = 1; level <= 7; ++level) {
        // Moves one level down on each turn, so every group holds one column c and, except the
        // last, one nested group.
        group = &AddBorrowed(*group);
        AddKeys(*group, {"c"});
        // The text put in for %1 contains %1 again, so the next level finds its place. After two
        // levels the pattern is #(#(%1c), c).
        expected = level == 1 ? QStringLiteral("#(%1c)") : expected.arg(QStringLiteral("#(%1c), "));
    }
    // The innermost group has one column only and no nested group: no brackets.
    expected = expected.arg(QString()).replace(QStringLiteral("#(c)"), QStringLiteral("#c"));

    GenerationRows rows;
    EXPECT_EQ(Line(table, MldWriter(0, 0), 0, &rows),
              QStringLiteral("{1:T = (}{3:%1}{1:);}\n").arg(expected));
    // The first row opens the six bracketed groups; only levels 1 to 5 are flagged.
    ASSERT_EQ(rows.lstLignes.size(), 7u);
    EXPECT_EQ(rows.lstLignes[0]->strNom, QStringLiteral("c"));
    EXPECT_EQ(rows.lstLignes[0]->nNiveauLigne, 6);
    // The flags have six entries, 0 to 5, so opening level 6 leaves no flag. The row's level still
    // records the full depth of 6.
    EXPECT_EQ(rows.lstLignes[0]->bRaccordNiveau, (std::array<int, 6>{0, 1, 1, 1, 1, 1}));
    // The last row is the outermost group's own column, written after everything nested in it.
    EXPECT_EQ(rows.lstLignes[6]->nNiveauLigne, 1);
    EXPECT_EQ(rows.nNiveau, 0);
}

// ---- The row record ---------------------------------------------------------------------

TEST(GenerationRowsTest, NewAndEnsureRow)
{
    GenerationRows rows(42, 9);
    EXPECT_EQ(rows.nIdObjet, 42);
    EXPECT_EQ(rows.nIdJob, 9u);

    // With no current row, EnsureRow creates one; called again it keeps that row, as the unchanged
    // pointer below shows.
    rows.EnsureRow();
    CUnParametre* first = rows.pLigneCourante;
    ASSERT_NE(first, nullptr);
    rows.EnsureRow();
    EXPECT_EQ(rows.pLigneCourante, first);
    EXPECT_EQ(first->nGenre, PARAM_RUBRIQUE);
    EXPECT_EQ(first->bNotNull, 1);
    EXPECT_EQ(first->nNiveauLigne, 0);
    EXPECT_EQ(first->bRaccordLigne, 0);

    // A new row takes the level in force when it is created, and any level above 0 joins it to its
    // group. At level 0, the first row has bRaccordLigne 0.
    rows.nNiveau = 2;
    rows.NewRow();
    EXPECT_NE(rows.pLigneCourante, first);
    EXPECT_EQ(rows.pLigneCourante->nNiveauLigne, 2);
    EXPECT_EQ(rows.pLigneCourante->bRaccordLigne, 1);
    EXPECT_EQ(rows.pLigneCourante->strNom, QString());
    EXPECT_EQ(rows.pLigneCourante->nStyleLigne, 0);
    ASSERT_EQ(rows.lstLignes.size(), 2u);

    // Moved with the job's result, the record keeps its rows and current row.
    CUnParametre* current = rows.pLigneCourante;
    // The rows stay at the same addresses because only their owning pointers move, so the current
    // row remains valid in the new record. The old record must lose its pointer as well, or it
    // would refer to a row it no longer owns.
    GenerationRows moved(std::move(rows));
    EXPECT_EQ(moved.pLigneCourante, current);
    EXPECT_EQ(rows.pLigneCourante, nullptr);
    EXPECT_TRUE(rows.lstLignes.empty());

    // The element text takes the rows over.
    CPtrListParametre taken = moved.TakeLignes();
    ASSERT_EQ(taken.size(), 2);
    EXPECT_EQ(taken.front(), first);
    EXPECT_TRUE(moved.lstLignes.empty());
    EXPECT_EQ(moved.pLigneCourante, nullptr);
    // Frees the rows, which no longer have any other owner.
    DeleteParametreList(taken);
}

} // namespace
