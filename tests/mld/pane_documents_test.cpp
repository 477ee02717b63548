// The panes' documents built on threads of their own while a job writes its texts: the
// document built piece by piece holds what the pane would build from the whole text, and
// a job builds one only where the pane would lay its text out whole.
#include <gtest/gtest.h>

#include <QThread>

#include <memory>

#include "mld/pane_documents.h"
#include "support/document_contents.h"

namespace {

// Lines of a textual logical model: the title's closing ")" and the next line's title are in
// the same style, so each line feed, written with no style, joins the title's run once the
// next line is written.
void AppendLines(StyledText& text, int from, int count, int columnStyle = OutputStyle::Column)
{
    for (int i = from; i < from + count; ++i) {
        text.Append(OutputStyle::Title, QStringLiteral("Table_%1 = (").arg(i));
        text.Append(OutputStyle::Key, QStringLiteral("id_%1").arg(i));
        text.Append(columnStyle, QStringLiteral(", nom_%1").arg(i));
        text.Append(OutputStyle::Title, QStringLiteral(")"));
        text.AppendNewline();
    }
}

StyledText Lines(int count)
{
    StyledText text;
    AppendLines(text, 0, count);
    return text;
}

class PaneDocumentsTest : public ::testing::Test {
protected:
    PaneDocumentsTest() { settings.Reset(); }

    std::unique_ptr<QTextDocument> Direct(const StyledText& text, int zoom = 100) const
    {
        auto document = std::make_unique<QTextDocument>();
        SetStyledText(*document, text, settings, zoom);
        return document;
    }

    ModelSettings settings{};
};

TEST_F(PaneDocumentsTest, ADocumentBuiltAsTheTextGrowsHoldsWhatTheWholeTextGives)
{
    for (const int zoom : {100, 150}) {
        SCOPED_TRACE(zoom);
        StyledDocumentBuilder builder(settings, zoom, QThread::currentThread());
        StyledText text;
        for (int written = 0; written < 300; written += 7) {
            AppendLines(text, written, 7);
            builder.Follow(text, false);
        }
        // The end of the text: a line feed no run will cover, then text in no style.
        text.AppendNewline();
        text.Append(OutputStyle::Sql, QString());
        text.AppendNewline();
        const PreparedDocument prepared = builder.Finish(text);
        ASSERT_NE(prepared.document, nullptr);
        EXPECT_EQ(prepared.document->thread(), QThread::currentThread());
        EXPECT_EQ(prepared.zoom, zoom);
        EXPECT_TRUE(prepared.look == settings);
        EXPECT_FALSE(prepared.document->isUndoRedoEnabled());
        ExpectSameContents(*prepared.document, *Direct(text, zoom));
    }
}

TEST_F(PaneDocumentsTest, ATextWrittenAgainAfterItsPiecesWereGivenGetsNoDocument)
{
    // A script that gave way to an error message, and the same characters in other styles.
    StyledText message;
    message.Append(OutputStyle::SqlError, QStringLiteral("Impossible de générer le script SQL"));
    StyledText restyled;
    AppendLines(restyled, 0, 40, OutputStyle::ColumnNotNull);
    for (const StyledText& whole : {message, restyled}) {
        StyledDocumentBuilder builder(settings, 100, QThread::currentThread());
        builder.Follow(Lines(40), false);
        EXPECT_EQ(builder.Finish(whole).document, nullptr);
    }
}

TEST_F(PaneDocumentsTest, AJobBuildsTheDocumentsOfTextsThePanesWouldLayOutWhole)
{
    ModelSettings zoomed = settings;
    zoomed.ZoomLDD = 150;
    const StyledText shown = Lines(100);
    StyledText changed = shown;
    AppendLines(changed, 100, 1);
    const StyledText large = Lines(400);
    struct Case {
        const char* name;
        std::optional<ModelSettings> shownLook;
        StyledText shownText;
        StyledText written;
        bool built;
    };
    const Case cases[] = {
        {"nothing shown yet", std::nullopt, {}, shown, true},
        {"a small change", settings, shown, changed, false},
        {"another look", zoomed, shown, changed, true},
        {"more than three times the text shown", settings, shown, large, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto outputs = std::make_shared<ShownOutputs>();
        outputs->mld = c.shownText;
        outputs->sql = c.shownText;
        outputs->look = c.shownLook;
        outputs->owner = QThread::currentThread();
        PaneDocumentsFeed feed(outputs, settings);
        // The texts as a job writes them, table after table.
        StyledText mld;
        StyledText sql;
        for (int from = 0; from < c.written.Text().size(); from += 500) {
            mld = c.written.Mid(0, from);
            sql = c.written.Mid(0, from);
            feed.Written(mld, sql);
        }
        PreparedDocument mldDocument;
        PreparedDocument sqlDocument;
        feed.Finish(c.written, c.written, mldDocument, sqlDocument);
        EXPECT_EQ(mldDocument.document != nullptr, c.built);
        EXPECT_EQ(sqlDocument.document != nullptr, c.built);
        if (c.built) {
            ExpectSameContents(*mldDocument.document, *Direct(c.written));
            ExpectSameContents(*sqlDocument.document, *Direct(c.written));
        }
    }
}

} // namespace
