/*
 * Exercises a text built from styled pieces in three stages. Plain tests first append strings,
 * line feeds and whole texts to a StyledText and compare its Text() and Runs(), where a run is
 * {start, end, style} with an exclusive end. Script then generates large texts for ChangedParts,
 * whose result is replayed on the old text to get the new one. The fixture tests finally put runs
 * or single ranges into a QTextDocument, with fonts and colours from ModelSettings, and read them
 * back through FormatAt.
 */
#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "mld/styled_text.h"
#include "model/model_settings.h"
#include "platform/gdi_qt.h"
#include "styled_run_printer.h"
#include "support/qt_printers.h"

namespace {

using Runs = std::vector<StyledRun>;

// The character format at a position, as a reader of the pane sees the character after it.
QTextCharFormat FormatAt(QTextDocument& document, int position)
{
    // A cursor without a selection reports the format of the character before it, hence the step
    // of one: FormatAt(document, 5) sets the cursor to 6 and so reads character 5. The position
    // must be below the length of the text.
    QTextCursor cursor(&document);
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

TEST(StyledTextTest, SameStyleMergesAcrossLineFeeds)
{
    // The second append has the style of the last run, so that run grows from 0..1 to 0..3 and
    // takes in the line feed at index 1.
    StyledText text;
    text.Append(22, QStringLiteral("A"));
    text.AppendNewline();
    text.Append(22, QStringLiteral("B"));
    EXPECT_EQ(text.Text(), QStringLiteral("A\nB"));
    EXPECT_EQ(text.Runs(), (Runs{{0, 3, 22}}));
}

TEST(StyledTextTest, NewStyleStartsRunAndLineFeedsStayUncovered)
{
    StyledText text;
    text.Append(1, QStringLiteral("T = ("));
    text.Append(2, QStringLiteral("#id"));
    EXPECT_EQ(text.Runs(), (Runs{{0, 5, 1}, {5, 8, 2}}));

    // The line feed takes index 8. The next piece has style 1 while the last run has style 2, so a
    // run starts at 9 and index 8 belongs to none.
    text.AppendNewline();
    text.Append(1, QStringLiteral("U"));
    EXPECT_EQ(text.Text(), QStringLiteral("T = (#id\nU"));
    EXPECT_EQ(text.Runs(), (Runs{{0, 5, 1}, {5, 8, 2}, {9, 10, 1}}));
}

TEST(StyledTextTest, EmptyAppend)
{
    StyledText text;
    text.Append(7, QStringLiteral("ab"));
    text.Append(7, QString());
    EXPECT_EQ(text.Runs(), (Runs{{0, 2, 7}}));

    // A new style makes an empty run, which the next append of that style extends.
    text.Append(16, QString());
    EXPECT_EQ(text.Runs(), (Runs{{0, 2, 7}, {2, 2, 16}}));
    text.Append(16, QStringLiteral("*"));
    EXPECT_EQ(text.Runs(), (Runs{{0, 2, 7}, {2, 3, 16}}));
}

TEST(StyledTextTest, AppendingAnotherTextShiftsItsRuns)
{
    // "CREATE" and its line feed are 7 characters, so the runs of the other text move by 7: {0, 2,
    // 23} arrives as {7, 9, 23} and {2, 5, 22} as {9, 12, 22}.
    StyledText body;
    body.Append(22, QStringLiteral("CREATE"));
    body.AppendNewline();

    StyledText alter;
    alter.Append(23, QStringLiteral("AL"));
    alter.Append(22, QStringLiteral("TER"));
    alter.AppendNewline();

    body.Append(alter);
    EXPECT_EQ(body.Text(), QStringLiteral("CREATE\nALTER\n"));
    EXPECT_EQ(body.Runs(), (Runs{{0, 6, 22}, {7, 9, 23}, {9, 12, 22}}));

    // The last copied run is the one a later append extends.
    body.Append(22, QStringLiteral(";"));
    // The line feed at 12 is swallowed by the extension and ";" lands at 13, which makes the end
    // 14.
    EXPECT_EQ(body.Runs(), (Runs{{0, 6, 22}, {7, 9, 23}, {9, 14, 22}}));

    // Joining a text to itself doubles it.
    StyledText twice;
    twice.Append(4, QStringLiteral("ab"));
    // Source and target are one object here, so the append must cope with its input growing as it
    // writes. The copied run also stays separate from the one before it, although both have style
    // 4.
    twice.Append(twice);
    EXPECT_EQ(twice.Text(), QStringLiteral("abab"));
    EXPECT_EQ(twice.Runs(), (Runs{{0, 2, 4}, {2, 4, 4}}));
}

// A script of `tables` CREATE TABLE statements, less those of `removed`, with the columns of
// `renamed` renamed.
StyledText Script(int tables, const std::vector<int>& removed = {}, const std::vector<int>& renamed = {})
{
    // Tables keep their number when others are left out, so two scripts differ at the listed
    // tables alone and not in the numbering behind them.
    StyledText text;
    for (int i = 0; i < tables; ++i) {
        if (std::find(removed.begin(), removed.end(), i) != removed.end())
            continue;
        const bool rename = std::find(renamed.begin(), renamed.end(), i) != renamed.end();
        text.Append(23, QStringLiteral("CREATE TABLE Table_%1(").arg(i));
        text.AppendNewline();
        text.Append(22, QStringLiteral("   id_%1 INT,").arg(i));
        text.AppendNewline();
        text.Append(22, QStringLiteral("   %1_%2 VARCHAR(50),").arg(rename ? u"libelle" : u"nom").arg(i));
        text.AppendNewline();
        text.Append(22, QStringLiteral("   PRIMARY KEY(id_%1)").arg(i));
        text.AppendNewline();
        text.Append(23, QStringLiteral(");"));
        text.AppendNewline();
        text.AppendNewline();
    }
    return text;
}

TEST(StyledTextTest, TheChangedPartsOfALargeScriptAreTheTablesChanged)
{
    // Tables removed, put back or changed far apart, as a deletion, its undo or a rename give
    // them: a few small parts, which made from the one text give the other.
    const StyledText whole = Script(5000);
    // Tables 10 and 11 are neighbours, so four removed tables leave three gaps. The renamed script
    // differs in three places as well, which the limit of four parts below allows for.
    const StyledText fewer = Script(5000, {10, 11, 2000, 4990});
    const StyledText renamed = Script(5000, {}, {3, 2500, 4999});
    for (const auto& [before, after] : {std::pair{&whole, &fewer}, {&fewer, &whole}, {&whole, &renamed}}) {
        const std::optional<std::vector<StyledTextChange>> parts = ChangedParts(*before, *after);
        ASSERT_TRUE(parts.has_value());
        EXPECT_LE(parts->size(), 4u);
        qsizetype changed = 0;
        QString made = before->Text();
        // Starts as the old text. The parts are applied from last to first, because a replacement
        // shifts whatever follows it: the offsets of the parts still to come, counted in the old
        // text, stay valid.
        for (auto part = parts->rbegin(); part != parts->rend(); ++part) {
            changed += part->aEnd - part->aStart + part->bEnd - part->bStart;
            made.replace(part->aStart, part->aEnd - part->aStart, after->Text().mid(part->bStart, part->bEnd - part->bStart));
        }
        // Counts characters on both sides. One table takes about 94, so four need fewer than 400,
        // while replacing everything between the first and last change would run to hundreds of
        // thousands.
        EXPECT_LT(changed, 1000);
        EXPECT_EQ(made, after->Text());
    }
    // Equal texts give a list with nothing in it, which is a different answer from nullopt, where
    // there is no list to apply.
    EXPECT_EQ(ChangedParts(whole, Script(5000)), std::vector<StyledTextChange>{});
    // Mostly new: built afresh.
    EXPECT_EQ(ChangedParts(whole, Script(1000)), std::nullopt);
}

// Gives each test its own settings with four fonts that differ in face, so a wrong choice of font
// shows up in the family read back.
class StyledTextFormatTest : public ::testing::Test {
protected:
    // Negative heights are character heights in pixels; at 96 dpi a pixel is 0.75 point, so -16,
    // -12 and -20 become 12, 9 and 15 points.
    void SetUp() override
    {
        SetFont(settings.PoliceTitreEntite, u"Carlito", -16);
        SetFont(settings.PoliceRubriqueEntite, u"Liberation Sans", -12);
        SetFont(settings.PoliceTypeEntite, u"Liberation Serif", -20);
        SetFont(settings.PoliceScriptLDD, u"Liberation Mono", -16);
        settings.CouleurPoliceTitreEntite = 0xFFFFFF; // white, shown black
        // Colours are stored with red in the lowest byte: 0x123456 is red 0x56, green 0x34 and
        // blue 0x12, the order the test of the key expects.
        settings.CouleurPoliceRubriqueEntite = 0x123456;
        settings.CouleurCleEtrangere = 0x00FF00;
    }

    static void SetFont(LOGFONTW& font, std::u16string_view face, int height)
    {
        setFaceName(font, QStringView(face));
        font.lfHeight = height;
        // Normal weight in the font itself means that bold seen in a test was added by the style.
        font.lfWeight = FW_NORMAL;
    }

    ModelSettings settings{};
};

TEST_F(StyledTextFormatTest, RunsTakeTheirStyleFromTheSettings)
{
    StyledText text;
    text.Append(1, QStringLiteral("T = ("));  // 0..5 title font, white
    text.Append(2, QStringLiteral("id"));     // 5..7 key: bold underlined attribute font
    text.Append(4, QStringLiteral(", #fk"));  // 7..12 foreign key: italic, FK colour
    text.Append(16, QStringLiteral("*"));     // 12..13 raised blue star in the type font
    text.Append(1, QStringLiteral(");"));
    text.AppendNewline();

    QTextDocument document;
    // The text ends in a line feed, which becomes an empty last paragraph; toPlainText gives it
    // back as the final line feed, so the two texts can be compared whole.
    SetStyledText(document, text, settings);
    EXPECT_EQ(document.toPlainText(), text.Text());

    const QTextCharFormat title = FormatAt(document, 0);
    EXPECT_EQ(title.fontFamilies().toStringList(), QStringList{QStringLiteral("Carlito")});
    EXPECT_EQ(title.fontPointSize(), 12.0); // 16 pixels at 96 dpi
    EXPECT_FALSE(title.font().bold());
    EXPECT_EQ(title.foreground().color(), QColor(0, 0, 0));

    const QTextCharFormat key = FormatAt(document, 5);
    EXPECT_EQ(key.fontFamilies().toStringList(), QStringList{QStringLiteral("Liberation Sans")});
    EXPECT_EQ(key.fontPointSize(), 9.0);
    EXPECT_EQ(key.fontWeight(), QFont::Bold);
    EXPECT_TRUE(key.fontUnderline());
    EXPECT_FALSE(key.fontItalic());
    EXPECT_EQ(key.foreground().color(), QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(key.baselineOffset(), 0.0);

    // Index 8 is the blank after the comma, inside the run 7..12, so the style is seen to cover
    // the separator too and not just the name.
    const QTextCharFormat foreignKey = FormatAt(document, 8);
    EXPECT_TRUE(foreignKey.fontItalic());
    EXPECT_NE(foreignKey.fontWeight(), QFont::Bold);
    EXPECT_EQ(foreignKey.foreground().color(), QColor(0, 0xFF, 0));

    const QTextCharFormat star = FormatAt(document, 12);
    // The 20 pixels of the type font are 15 points, or 300 twips at 20 to the point.
    EXPECT_EQ(star.fontPointSize(), 15.0);
    EXPECT_EQ(star.foreground().color(), QColor(0, 0, 0xFF));
    EXPECT_EQ(star.baselineOffset(), 10.0); // 30 twips of a 300-twips font
}

TEST_F(StyledTextFormatTest, UnsetFlagsAndColourLeaveTheRangeAsItIs)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("abcdef"));
    // Gives the whole text bold, italic and underline, 240 twips (12 points) and red, since
    // 0x0000FF has its set byte in the red position.
    ApplyCharFormat(document, 0, 6, true, true, true, QStringLiteral("Carlito"), 240, 0x0000FF, false);
    // Formatting b..d without effects and without colour keeps what they had.
    ApplyCharFormat(document, 1, 4, false, false, false, QStringLiteral("Liberation Mono"), 200,
                    std::nullopt, false);

    // Character 2 lies in the second range 1..4, so it has the new face and 200 twips (10 points),
    // but the effects and the red of the first call: false means leave alone, not switch off.
    const QTextCharFormat inner = FormatAt(document, 2);
    EXPECT_EQ(inner.fontFamilies().toStringList(), QStringList{QStringLiteral("Liberation Mono")});
    EXPECT_EQ(inner.fontPointSize(), 10.0);
    EXPECT_EQ(inner.fontWeight(), QFont::Bold);
    EXPECT_TRUE(inner.fontItalic());
    EXPECT_TRUE(inner.fontUnderline());
    EXPECT_EQ(inner.foreground().color(), QColor(0xFF, 0, 0));
    // Character 4 is the first one behind the range 1..4, so it still has 12 points; the end is
    // exclusive.
    EXPECT_EQ(FormatAt(document, 4).fontPointSize(), 12.0);

    // A range past the end is cut to the text; an inverted one does nothing.
    ApplyCharFormat(document, 4, 100, false, false, false, QStringLiteral("X"), 300, 0xFF0000, false);
    EXPECT_EQ(FormatAt(document, 5).foreground().color(), QColor(0, 0, 0xFF));
    // Character 2 lies between the two swapped ends and would turn green if they were put in order
    // instead of ignored.
    ApplyCharFormat(document, 3, 1, false, false, false, QStringLiteral("Y"), 300, 0x00FF00, false);
    EXPECT_EQ(FormatAt(document, 2).foreground().color(), QColor(0xFF, 0, 0));
}

TEST_F(StyledTextFormatTest, LongFaceNameIsCutToAFontRecord)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("ab"));
    // A LOGFONTW face name has room for 32 UTF-16 units including the terminating zero, so 31 of
    // the 40 letters remain.
    const QString face(40, QLatin1Char('F'));
    ApplyCharFormat(document, 0, 2, false, false, false, face, 240, std::nullopt, false);
    EXPECT_EQ(FormatAt(document, 0).fontFamilies().toStringList(), QStringList{face.left(31)});
}

} // namespace
