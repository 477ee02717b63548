// A new result shown over the previous one: the pane then holds exactly what it would hold had
// it shown the new result alone (the characters, the format of each of them, the line ends
// included), whether the change is replaced in place or the text rebuilt; the reader's scroll
// position and selection stay.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>

#include <functional>
#include <vector>

#include "app/output_edit_mld.h"
#include "mld/pane_documents.h"
#include "mld/styled_text.h"
#include "model/zizarir_doc.h"
#include "support/document_contents.h"

namespace {

// One line of a textual logical model: "Table_<n> = (id_<n>, nom_<n>)", the title, the key
// and the columns in their styles, the line feed in none.
struct Line {
    QString table;
    QString key;
    QString columns;
    int columnStyle = OutputStyle::Column;
};

using Lines = std::vector<Line>;

Lines Model(int count)
{
    Lines lines;
    for (int i = 0; i < count; ++i)
        lines.push_back({QStringLiteral("Table_%1").arg(i), QStringLiteral("id_%1").arg(i),
                         QStringLiteral(", nom_%1").arg(i)});
    return lines;
}

void AppendLine(StyledText& text, const Line& line)
{
    text.Append(OutputStyle::Title, line.table + QStringLiteral(" = ("));
    text.Append(OutputStyle::Key, line.key);
    text.Append(line.columnStyle, line.columns);
    text.Append(OutputStyle::Title, QStringLiteral(")"));
    text.AppendNewline();
}

StyledText Styled(const Lines& lines)
{
    StyledText text;
    for (const Line& line : lines)
        AppendLine(text, line);
    return text;
}

class OutputEditUpdateTest : public ::testing::Test {
protected:
    OutputEditUpdateTest() { doc.m_settings.Reset(); }

    CZizarirDoc doc;
};

struct UpdateCase {
    const char* name;
    std::function<StyledText()> before;
    std::function<StyledText()> after;
    bool inPlace; // the change is a small part of the text
};

TEST_F(OutputEditUpdateTest, AChangedResultShowsAsIfShownAlone)
{
    const auto changed = [](const std::function<void(Lines&)>& change) {
        return [change] {
            Lines lines = Model(100);
            change(lines);
            return Styled(lines);
        };
    };
    const auto unchanged = changed([](Lines&) {});
    const auto withText = [](const Lines& lines, const std::function<void(StyledText&, int)>& write) {
        // The model's lines with something written after line 50.
        return [lines, write] {
            StyledText text;
            for (int i = 0; i < int(lines.size()); ++i) {
                AppendLine(text, lines[std::size_t(i)]);
                write(text, i);
            }
            return text;
        };
    };
    const UpdateCase cases[] = {
        {"first table renamed", unchanged, changed([](Lines& l) { l[0].table = QStringLiteral("Premiere"); }), true},
        {"a column renamed in the middle", unchanged,
         changed([](Lines& l) { l[50].columns = QStringLiteral(", libelle_50"); }), true},
        {"last table renamed", unchanged, changed([](Lines& l) { l[99].table = QStringLiteral("Derniere"); }), true},
        {"a line added at the end", unchanged, changed([](Lines& l) { l.push_back(Model(101)[100]); }), true},
        {"the first line removed", unchanged, changed([](Lines& l) { l.erase(l.begin()); }), true},
        {"the style of one run changed, not its text", unchanged,
         changed([](Lines& l) { l[50].columnStyle = OutputStyle::ColumnNotNull; }), true},
        {"the same style over a renamed run", changed([](Lines& l) { l[50].columnStyle = OutputStyle::ColumnNotNull; }),
         changed([](Lines& l) {
             l[50].columnStyle = OutputStyle::ColumnNotNull;
             l[50].columns = QStringLiteral(", nom_50bis");
         }),
         true},
        {"lines added in the middle", unchanged,
         changed([](Lines& l) {
             const Lines added = Model(3);
             l.insert(l.begin() + 40, added.begin(), added.end());
         }),
         true},
        {"lines removed in the middle", unchanged, changed([](Lines& l) { l.erase(l.begin() + 40, l.begin() + 43); }),
         true},
        {"a line repeated", unchanged, changed([](Lines& l) { l.insert(l.begin() + 50, l[50]); }), true},
        {"a line no longer repeated", changed([](Lines& l) { l.insert(l.begin() + 50, l[50]); }), unchanged, true},
        // The key grows by a character its own style extends, or the next run's style takes.
        {"a run boundary moved, the text the same", unchanged, changed([](Lines& l) {
             l[50].key = QStringLiteral("id_50,");
             l[50].columns = QStringLiteral(" nom_50");
         }),
         true},
        {"text added at a run's end in its style", unchanged,
         changed([](Lines& l) { l[50].key = QStringLiteral("id_50x"); }), true},
        {"text added at a run's start in its style", unchanged,
         changed([](Lines& l) { l[50].columns = QStringLiteral("x, nom_50"); }), true},
        // Empty lines: a line end that gains a style, and one that loses its line.
        {"an empty line whose end takes a style", withText(Model(100), [](StyledText& t, int i) {
             if (i == 50)
                 t.AppendNewline();
         }),
         withText(Model(100),
                  [](StyledText& t, int i) {
                      if (i == 50)
                          t.Append(OutputStyle::Error, QStringLiteral("\n"));
                  }),
         true},
        {"an empty line removed", withText(Model(100), [](StyledText& t, int i) {
             if (i == 50)
                 t.AppendNewline();
         }),
         unchanged, true},
        // Two changes far apart: the text between them is kept when it is the same in the
        // same styles, whatever the shift between its old and new place.
        {"a line removed near the top and a table renamed near the end", unchanged, changed([](Lines& l) {
             l.erase(l.begin() + 3);
             l[90].table = QStringLiteral("Renommee");
         }),
         true},
        {"a line added near the top and a run restyled near the end", unchanged, changed([](Lines& l) {
             l.insert(l.begin() + 3, Line{QStringLiteral("Nouvelle"), QStringLiteral("id"), QStringLiteral(", nom")});
             l[95].columnStyle = OutputStyle::ColumnNotNull;
         }),
         true},
        {"a run restyled between two changes far apart", unchanged, changed([](Lines& l) {
             l.erase(l.begin() + 3);
             l[50].columnStyle = OutputStyle::ColumnNotNull;
             l[95].table = QStringLiteral("Renommee");
         }),
         true},
        // Changes in more places than two, or a block of lines removed, as a deletion or
        // its undo gives: the text between each two of them is kept.
        {"three tables removed far apart", unchanged, changed([](Lines& l) {
             l.erase(l.begin() + 95);
             l.erase(l.begin() + 50);
             l.erase(l.begin() + 3);
         }),
         true},
        {"three tables added far apart", changed([](Lines& l) {
             l.erase(l.begin() + 95);
             l.erase(l.begin() + 50);
             l.erase(l.begin() + 3);
         }),
         unchanged, true},
        {"five lines removed near the top and a table renamed near the end", unchanged, changed([](Lines& l) {
             l.erase(l.begin() + 3, l.begin() + 8);
             l[90].table = QStringLiteral("Renommee");
         }),
         true},
        {"a table renamed, a run restyled and lines added, far apart", unchanged, changed([](Lines& l) {
             l[2].table = QStringLiteral("Renommee");
             l[30].columnStyle = OutputStyle::ColumnUnique;
             const Lines added = Model(6);
             l.insert(l.begin() + 60, added.begin(), added.end());
             l[97].columns = QStringLiteral(", libelle_97");
         }),
         true},
        // A carriage return and its line feed make one line end in the pane.
        {"carriage returns before line feeds", unchanged, withText(Model(100), [](StyledText& t, int i) {
             if (i == 50)
                 t.Append(OutputStyle::Error, QStringLiteral("erreur\r\n"));
         }),
         false},
        {"the new text empty", unchanged, [] { return StyledText(); }, false},
        {"the old text empty", [] { return StyledText(); }, unchanged, false},
        {"a text mostly new", unchanged, [] {
             Lines lines = Model(100);
             for (int i = 10; i < 90; ++i)
                 lines[std::size_t(i)].table = QStringLiteral("Autre_%1").arg(i);
             return Styled(lines);
         },
         false},
    };
    for (const UpdateCase& c : cases) {
        SCOPED_TRACE(c.name);
        COutputEditMLD updated(&doc);
        updated.ShowOutput(c.before());
        const QTextDocument* first = updated.document();
        updated.ShowOutput(c.after());
        COutputEditMLD direct(&doc);
        direct.ShowOutput(c.after());
        ExpectSameContents(*updated.document(), *direct.document());
        EXPECT_EQ(updated.document() == first, c.inPlace);
        EXPECT_FALSE(updated.document()->isUndoAvailable());
    }
}

TEST_F(OutputEditUpdateTest, ATextLaidOutWholeTakesTheDocumentBuiltForItUnderTheLookShown)
{
    // Built as a generation job builds it, for the pane's zoom or for another one.
    const auto prepare = [&](const StyledText& text, int zoom) {
        StyledDocumentBuilder builder(doc.m_settings, zoom, QThread::currentThread());
        return builder.Finish(text);
    };
    const StyledText first = Styled(Model(100));
    const StyledText large = Styled(Model(400));
    Lines lines = Model(400);
    lines[50].columns = QStringLiteral(", libelle_50");
    const StyledText changed = Styled(lines);
    COutputEditMLD direct(&doc);
    direct.ShowOutput(changed);

    COutputEditMLD edit(&doc);
    PreparedDocument atOtherZoom = prepare(first, 150);
    edit.ShowOutput(first, &atOtherZoom);
    EXPECT_NE(atOtherZoom.document, nullptr) << "a document styled at another zoom is left";
    PreparedDocument whole = prepare(large, 100);
    const QTextDocument* built = whole.document.get();
    edit.ShowOutput(large, &whole);
    EXPECT_EQ(edit.document(), built);
    EXPECT_EQ(edit.document()->parent(), &edit);
    EXPECT_EQ(edit.textCursor().position(), 0);
    // A small change is still replaced in place, in the document taken.
    PreparedDocument unused = prepare(changed, 100);
    edit.ShowOutput(changed, &unused);
    EXPECT_EQ(edit.document(), built);
    EXPECT_NE(unused.document, nullptr);
    ExpectSameContents(*edit.document(), *direct.document());
    EXPECT_EQ(edit.document()->defaultFont(), direct.document()->defaultFont());
    EXPECT_FALSE(edit.document()->isUndoAvailable());
}

TEST_F(OutputEditUpdateTest, AResultThatComesBackAfterAnotherShowsAsIfShownAlone)
{
    // A script, an error message in its place, then the script again with a change: the
    // script's document comes back, edited, in the font the pane has taken meanwhile.
    Lines lines = Model(100);
    StyledText message;
    message.Append(OutputStyle::Error, QStringLiteral("Erreur : une association doit posséder au moins 2 pattes"));
    COutputEditMLD updated(&doc);
    updated.ShowOutput(Styled(lines));
    const QTextDocument* script = updated.document();
    updated.ShowOutput(message);
    EXPECT_EQ(updated.toPlainText(), message.Text());
    // A new user-interface font (a change of look) while the message is shown.
    const QFont previousLook = QApplication::font();
    const auto restoreLook = qScopeGuard([&] { QApplication::setFont(previousLook); });
    QFont look(QStringLiteral("DejaVu Sans"));
    look.setPointSizeF(15.0);
    QApplication::setFont(look);
    lines[50].columns = QStringLiteral(", libelle_50");
    updated.ShowOutput(Styled(lines));

    COutputEditMLD direct(&doc);
    direct.ShowOutput(Styled(lines));
    ExpectSameContents(*updated.document(), *direct.document());
    EXPECT_EQ(updated.document(), script);
    EXPECT_EQ(updated.document()->defaultFont(), direct.document()->defaultFont());
    EXPECT_EQ(updated.textCursor().position(), 0);

    // The message again at another zoom: the script's document, kept styled at the former
    // zoom, is not brought back.
    doc.m_settings.ZoomMLD = 150;
    updated.ShowOutput(message);
    lines[50].columns = QStringLiteral(", nom_50");
    updated.ShowOutput(Styled(lines));
    COutputEditMLD zoomed(&doc);
    zoomed.ShowOutput(Styled(lines));
    ExpectSameContents(*updated.document(), *zoomed.document());
    EXPECT_EQ(updated.document()->defaultFont(), zoomed.document()->defaultFont());
}

TEST_F(OutputEditUpdateTest, AChangedResultKeepsTheScrollPositionAndTheSelection)
{
    COutputEditMLD edit(&doc);
    edit.resize(150, 200);
    edit.show();
    Lines lines = Model(300);
    edit.ShowOutput(Styled(lines));
    const QString selected = QStringLiteral("Table_250");
    edit.setTextCursor(edit.document()->find(selected));
    edit.verticalScrollBar()->setValue(edit.verticalScrollBar()->maximum() / 2);
    edit.horizontalScrollBar()->setValue(20);
    const int vertical = edit.verticalScrollBar()->value();
    ASSERT_GT(vertical, 0);
    ASSERT_EQ(edit.horizontalScrollBar()->value(), 20);

    // A line added well before the selection.
    lines.insert(lines.begin() + 10, Line{QStringLiteral("Nouvelle"), QStringLiteral("id"), QStringLiteral(", nom")});
    edit.ShowOutput(Styled(lines));

    EXPECT_EQ(edit.verticalScrollBar()->value(), vertical);
    EXPECT_EQ(edit.horizontalScrollBar()->value(), 20);
    EXPECT_EQ(edit.textCursor().selectedText(), selected);
    EXPECT_EQ(edit.textCursor().selectionStart(), Styled(lines).Text().indexOf(selected));
}

TEST_F(OutputEditUpdateTest, TheVerticalBarComesWithALongTextAndGoesWithAShortOne)
{
    // The bar a long text brings is shown before its lines are laid out; it then goes with the
    // text, as a bar shown only when needed does, and the lines still do not wrap.
    COutputEditMLD edit(&doc);
    edit.resize(150, 200);
    edit.show();
    const auto barShown = [&] {
        QCoreApplication::processEvents();
        return edit.verticalScrollBar()->isVisibleTo(&edit);
    };
    ASSERT_FALSE(barShown());
    for (const auto& [lines, shown] : {std::pair{400, true}, {2, false}, {400, true}}) {
        const StyledText text = Styled(Model(lines));
        PreparedDocument prepared;
        prepared.document = std::make_unique<QTextDocument>();
        SetStyledText(*prepared.document, text, doc.m_settings);
        prepared.look = doc.m_settings;
        // Built afresh, or given built.
        edit.ShowOutput(text, lines == 400 ? &prepared : nullptr);
        EXPECT_EQ(barShown(), shown) << lines << " lines";
        EXPECT_EQ(edit.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        EXPECT_EQ(edit.document()->defaultTextOption().wrapMode(), QTextOption::NoWrap);
        EXPECT_EQ(edit.toPlainText(), text.Text());
    }
}

} // namespace
