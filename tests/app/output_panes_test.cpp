// The output panes: one tab per document in each pane, the generator's styled text, the
// search (Ctrl+F, F3), copy, the context menu and "Masquer", the zoom by Ctrl+wheel and the
// zoom a generation result brings back into range, the script font.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QWheelEvent>

#include <memory>

#include "app/output_edit_mld.h"
#include "app/output_edit_sql.h"
#include "app/output_panes.h"
#include "app/output_wnd_mld.h"
#include "app/output_wnd_sql.h"
#include "dialogs/dlg_recherche.h"
#include "mld/generation_result.h"
#include "mld/generation_service.h"
#include "mld/styled_text.h"
#include "model/zizarir_doc.h"
#include "platform/gdi_qt.h"
#include "support/fake_services.h"

namespace {

// Wraps the text in a single run of the Column style, for the tests where only the characters
// count and not their look.
StyledText Plain(const QString& text)
{
    StyledText styled;
    styled.Append(OutputStyle::Column, text);
    return styled;
}

// Joins one document to a real pair of panes and a fake prompt. The document knows the panes only
// as its output service, so a test can act on the document and read the result in the edits, or
// call the panes directly. Messages shown to the user pile up in `prompt.messages`.
class OutputPanesTest : public ::testing::Test {
protected:
    // The services are filled in before the document is built, because its constructor takes them.
    // The title is set before CreateTabs, which receives it as an argument and labels the tabs
    // with it.
    OutputPanesTest()
    {
        DocumentServices services;
        services.prompt = &prompt;
        services.output = &panes;
        doc = std::make_unique<CZizarirDoc>(services);
        doc->m_settings.Reset();
        doc->SetTitle(QStringLiteral("modele.duz"));
        panes.CreateTabs(doc.get(), doc->GetTitle());
    }

    // The edit is looked up on each call and not kept, since it lives only as long as the
    // document's tab: once the tabs are removed the lookup gives null.
    COutputEditMLD* Mld() const { return panes.MldEdit(doc.get()); }
    COutputEditSQL* Sql() const { return panes.SqlEdit(doc.get()); }

    // Runs "Recherche" from the edit: types `text` and confirms (or cancels) it.
    static void Find(COutputEditBase* edit, const QString& text, bool confirm = true)
    {
        // OnRechercher returns while its dialog is still open, so the dialog can be found as a
        // child of the edit and driven from here.
        edit->OnRechercher();
        auto* dialog = edit->findChild<CDlgRecherche*>();
        // A failed ASSERT leaves only this helper, not the calling test, which goes on with its
        // own checks. It also requires the helper to return void.
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QLineEdit*>(QStringLiteral("texteRecherche"))->setText(text);
        QTest::mouseClick(dialog->findChild<QPushButton*>(confirm ? QStringLiteral("ok") : QStringLiteral("annuler")),
                          Qt::LeftButton);
        // Carries out pending deletions at once, as no event loop runs between the steps of a
        // test. A closed dialog still waiting for its deletion would remain a child of the edit,
        // and the next findChild could return it instead of the new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // `angle` is in eighths of a degree, as Qt counts it: 120 is one notch of an ordinary wheel,
    // positive when turned away from the user. The event goes to the viewport, where a scroll area
    // receives its wheel events, and sendEvent returns only once it has been handled.
    static void Wheel(COutputEditBase* edit, int angle, Qt::KeyboardModifiers modifiers)
    {
        QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, angle), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(edit->viewport(), &event);
    }

    // Start and end come in document order, whichever way the selection was made. Without a
    // selection both equal the cursor position, so (0, 0) means an empty selection at the start of
    // the text.
    static std::pair<int, int> Selection(const COutputEditBase* edit)
    {
        const QTextCursor cursor = edit->textCursor();
        return {cursor.selectionStart(), cursor.selectionEnd()};
    }

    COutputWndMLD mldPane;
    COutputWndSQL sqlPane;
    // Holds the addresses of the two panes, which are therefore declared before it and destroyed
    // after it.
    OutputPanes panes{&mldPane, &sqlPane};
    FakeUserPrompt prompt;
    // Declared last so that it is destroyed first: a document that goes away takes its tabs out of
    // the panes, which must still exist at that moment.
    std::unique_ptr<CZizarirDoc> doc;
};

// ---- Tabs ---------------------------------------------------------------------------------

TEST_F(OutputPanesTest, EachDocumentHasOneTabInEachPaneNamedAfterItsTitle)
{
    CZizarirDoc* first = doc.get();
    auto second = std::make_unique<CZizarirDoc>();
    panes.CreateTabs(second.get(), QStringLiteral("autre.duz"));
    panes.CreateTabs(second.get(), QStringLiteral("autre.duz")); // already there: nothing more

    // The casts give both pointers the same type, without which the list of the loop could not be
    // deduced.
    for (COutputWndBase* pane : {static_cast<COutputWndBase*>(&mldPane), static_cast<COutputWndBase*>(&sqlPane)}) {
        ASSERT_EQ(pane->Tabs()->count(), 2);
        EXPECT_EQ(pane->Tabs()->tabText(0), QStringLiteral("modele.duz"));
        EXPECT_EQ(pane->Tabs()->tabText(1), QStringLiteral("autre.duz"));
        EXPECT_EQ(pane->Tabs()->tabPosition(), QTabWidget::South);
        EXPECT_EQ(pane->Tabs()->currentIndex(), 1); // the newest tab is shown
    }
    // The accessible name joins a prefix for the pane and the document's title. The SQL pane's
    // prefix is LDD, not SQL.
    EXPECT_EQ(panes.MldEdit(first)->accessibleName(), QStringLiteral("MLD modele.duz"));
    EXPECT_EQ(panes.SqlEdit(second.get())->accessibleName(), QStringLiteral("LDD autre.duz"));

    // The second document's tabs are current at this point, so one call has to switch both panes.
    panes.ActivateDocument(first);
    EXPECT_EQ(mldPane.Tabs()->currentWidget(), panes.MldEdit(first));
    EXPECT_EQ(sqlPane.Tabs()->currentWidget(), panes.SqlEdit(first));

    panes.RelabelTabs(first, QStringLiteral("renomme.duz"));
    EXPECT_EQ(sqlPane.Tabs()->tabText(0), QStringLiteral("renomme.duz"));
    EXPECT_EQ(panes.MldEdit(first)->accessibleName(), QStringLiteral("MLD renomme.duz"));

    panes.RemoveTabs(first);
    EXPECT_EQ(panes.MldEdit(first), nullptr);
    EXPECT_EQ(mldPane.Tabs()->count(), 1);
    // With the first document's tab gone, the other one moves from index 1 to index 0.
    EXPECT_EQ(sqlPane.Tabs()->tabText(0), QStringLiteral("autre.duz"));

    // A document that goes away without closing its windows takes its tabs along.
    second.reset();
    EXPECT_EQ(mldPane.Tabs()->count(), 0);
    EXPECT_EQ(sqlPane.Tabs()->count(), 0);
}

// ShowOutputs is called without CreateTabs before it: it has to make the missing tabs itself and
// label them with the document's own title. The new tab has index 1 because the fixture's document
// holds index 0.
TEST_F(OutputPanesTest, OutputsOfADocumentWithoutTabsCreateThem)
{
    CZizarirDoc other;
    other.SetTitle(QStringLiteral("sans_onglet.duz"));
    panes.ShowOutputs(&other, Plain(QStringLiteral("Client = (id)")), Plain(QStringLiteral("CREATE TABLE Client")));
    ASSERT_NE(panes.MldEdit(&other), nullptr);
    EXPECT_EQ(mldPane.Tabs()->tabText(1), QStringLiteral("sans_onglet.duz"));
    EXPECT_EQ(panes.MldEdit(&other)->toPlainText(), QStringLiteral("Client = (id)"));
    EXPECT_EQ(panes.SqlEdit(&other)->toPlainText(), QStringLiteral("CREATE TABLE Client"));
    panes.RemoveTabs(&other);
}

// ---- Styled text --------------------------------------------------------------------------

TEST_F(OutputPanesTest, RunsAreShownInTheirStylesAtThePaneZoom)
{
    StyledText mld;
    mld.Append(OutputStyle::Title, QStringLiteral("Client"));
    mld.Append(OutputStyle::Error, QStringLiteral(" Erreur"));
    mld.AppendNewline();
    // Set before ShowOutputs, so that the runs are laid out at this zoom. A value other than 100
    // is needed to tell a scaled font from an unscaled one: 12 points at 150 % give 18.
    doc->m_settings.ZoomMLD = 150;
    panes.ShowOutputs(doc.get(), mld, Plain(QString()));

    EXPECT_EQ(Mld()->toPlainText(), QStringLiteral("Client Erreur\n"));
    QTextCursor cursor(Mld()->document());
    // charFormat describes the character before the cursor. "Client" fills indexes 0 to 5 and "
    // Erreur" 6 to 12, so position 9 reads index 8, well within the second run.
    cursor.setPosition(9); // inside " Erreur"
    const QTextCharFormat error = cursor.charFormat();
    EXPECT_EQ(error.foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(error.fontWeight(), QFont::Bold);
    EXPECT_TRUE(error.fontUnderline());
    // The attribute font of a new model is 12 points; the pane shows it at 150 %.
    EXPECT_DOUBLE_EQ(error.fontPointSize(), 18.0);
    cursor.setPosition(3); // inside "Client": the entity title font, bold
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
    // The title font's colour of a new model: 9, the stored form of "Par défaut".
    EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(9, 0, 0));
    EXPECT_EQ(Mld()->ShownZoom(), 150);
    EXPECT_EQ(Selection(Mld()), std::make_pair(0, 0));
}

// The MLD pane keeps the application's font while the SQL pane takes the one in the document's
// settings. SetPoliceScriptLDD brings the open tab up to date without any further call.
TEST_F(OutputPanesTest, TheSqlPaneUsesTheDocumentsScriptFontAndFollowsItsChanges)
{
    EXPECT_EQ(Mld()->document()->defaultFont().family(), QApplication::font().family());
    EXPECT_EQ(Sql()->document()->defaultFont().family(), faceNameOf(doc->m_settings.PoliceScriptLDD));

    LOGFONTW courier = doc->m_settings.PoliceScriptLDD;
    setFaceName(courier, QStringLiteral("Courier New"));
    doc->SetPoliceScriptLDD(courier, 0);
    EXPECT_EQ(Sql()->document()->defaultFont().family(), QStringLiteral("Courier New"));

    // A change of look gives every tab its own document's font again.
    doc->m_settings.PoliceScriptLDD = doc->m_settings.PoliceRetro;
    // The setting was written straight into the field here, not through SetPoliceScriptLDD, so
    // ApplyScriptFont is the step that makes the tab read it again.
    sqlPane.ApplyScriptFont();
    EXPECT_EQ(Sql()->document()->defaultFont().family(), faceNameOf(doc->m_settings.PoliceRetro));
}

// ---- Zoom ---------------------------------------------------------------------------------

struct WheelCase {
    // True turns the wheel over the SQL pane and checks ZoomLDD, false uses the MLD pane and
    // ZoomMLD.
    bool sql;
    // The percentage in the settings before the wheel turns; it may lie outside the range the
    // wheel allows.
    int stored;
    int angle;
    int expected;
};

TEST_F(OutputPanesTest, CtrlWheelStepsTheZoomOfItsPaneWithinItsBounds)
{
    // One step is 1 in the MLD pane (100 to 101) and 2 in the SQL pane (100 to 102), whatever the
    // distance turned. The result stays between 50 and 150: 50 turned down remains 50, and 400
    // turned up falls to 150. A value far too low does not stop at 50 but returns to 100, as 0 and
    // 10 show, while 49 turned up simply reaches 50.
    const WheelCase cases[] = {
        {false, 100, 120, 101}, {false, 100, -120, 99}, {false, 50, -120, 50}, {false, 400, 120, 150},
        {false, 49, 120, 50},   {false, 0, 120, 100},   {false, 10, -120, 100},
        {true, 100, 120, 102},  {true, 100, -120, 98},  {true, 50, -120, 50},  {true, 400, 120, 150},
        {true, 0, -120, 100},   {true, 100, 15, 102}, // a small distance still makes one step
    };
    for (const WheelCase& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.sql ? "SQL " : "MLD ") << c.stored << " " << c.angle);
        // References, not copies, so that the checks below read what the wheel handler has written
        // into the settings.
        std::int32_t& setting = c.sql ? doc->m_settings.ZoomLDD : doc->m_settings.ZoomMLD;
        std::int32_t& other = c.sql ? doc->m_settings.ZoomMLD : doc->m_settings.ZoomLDD;
        setting = c.stored;
        other = 100;
        // Cleared on each turn, so that the last check speaks of this case alone. The document
        // counts as modified even when the zoom ends where it began, as with 50 turned down.
        doc->SetModifiedFlag(false);
        COutputEditBase* edit = c.sql ? static_cast<COutputEditBase*>(Sql()) : Mld();
        Wheel(edit, c.angle, Qt::ControlModifier);
        EXPECT_EQ(setting, c.expected);
        EXPECT_EQ(edit->ShownZoom(), c.expected);
        EXPECT_EQ(other, 100);
        EXPECT_TRUE(doc->IsModified());
    }
}

TEST_F(OutputPanesTest, TheWheelWithoutCtrlScrollsAndLeavesTheZoom)
{
    QString lines;
    for (int i = 0; i < 300; ++i)
        lines += QStringLiteral("ligne %1\n").arg(i);
    // A low pane and 300 lines give the scroll bar some range; with all the text in view its value
    // would stay at 0 and the last check could not hold.
    mldPane.resize(400, 200);
    mldPane.show();
    panes.ShowOutputs(doc.get(), Plain(lines), Plain(QString()));
    doc->m_settings.ZoomMLD = 100;
    doc->SetModifiedFlag(false);
    Wheel(Mld(), -120, Qt::NoModifier);
    EXPECT_EQ(doc->m_settings.ZoomMLD, 100);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_GT(Mld()->verticalScrollBar()->value(), 0);
}

TEST_F(OutputPanesTest, AGenerationResultBringsBothZoomsBackIntoRange)
{
    // The range here is wider than the wheel's: 400 is kept, whereas the wheel brings it to 150.
    // Above the range, 500 becomes 150. Below it the result depends on how low the value is: 20
    // and 35 rise to 50, but 10 and 19 return to 100.
    const std::pair<int, int> cases[] = {{10, 100}, {35, 50}, {500, 150}, {50, 50}, {400, 400}, {19, 100}, {20, 50}};
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored);
        doc->m_settings.ZoomMLD = stored;
        doc->m_settings.ZoomLDD = stored;
        // Only the MLD text is filled in; the zoom of the SQL pane is brought back into range all
        // the same.
        GenerationResult result;
        result.mld = Plain(QStringLiteral("Client = (id)"));
        ApplyGenerationResult(*doc, result);
        EXPECT_EQ(doc->m_settings.ZoomMLD, expected);
        EXPECT_EQ(doc->m_settings.ZoomLDD, expected);
        EXPECT_EQ(Mld()->ShownZoom(), expected);
        EXPECT_EQ(Sql()->ShownZoom(), expected);
    }
}

// ---- Search -------------------------------------------------------------------------------

TEST_F(OutputPanesTest, FindIgnoresCaseAndAccentsAndSelectsTheMatch)
{
    // The first line ends with two characters, but a line break takes one position in a
    // QTextDocument. An offset counted in the raw text would select one character too far, so the
    // match must be counted in the shown text.
    panes.ShowOutputs(doc.get(), Plain(QStringLiteral("Client = (id)\r\nune entité\n")), Plain(QString()));
    Find(Mld(), QStringLiteral("ENTITE"));
    EXPECT_EQ(doc->m_strRecherche, QStringLiteral("ENTITE"));
    EXPECT_EQ(Mld()->textCursor().selectedText(), QStringLiteral("entité"));
    EXPECT_EQ(Mld()->SearchPosition(), Selection(Mld()).first);
    EXPECT_TRUE(prompt.messages.isEmpty());

    // The document's search text is the default of the next search in any pane; Cancel
    // keeps it and searches nothing.
    panes.ShowOutputs(doc.get(), Plain(QString()), Plain(QStringLiteral("-- entite\nCREATE TABLE")));
    Sql()->OnRechercher();
    auto* dialog = Sql()->findChild<CDlgRecherche*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("texteRecherche"))->text(), QStringLiteral("ENTITE"));
    dialog->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // "table" does occur in this text, so the empty selection proves that Cancel ran no search,
    // and not merely that nothing was found.
    Find(Sql(), QStringLiteral("table"), false);
    EXPECT_EQ(doc->m_strRecherche, QStringLiteral("ENTITE"));
    EXPECT_EQ(Selection(Sql()), std::make_pair(0, 0));
}

TEST_F(OutputPanesTest, FindWithoutMatchSaysSoAndEmptiesTheSelection)
{
    panes.ShowOutputs(doc.get(), Plain(QStringLiteral("Client = (id)")), Plain(QString()));
    // A successful search comes first, so that there is a selection, 0 to 6, for the failed one to
    // empty.
    Find(Mld(), QStringLiteral("Client"));
    ASSERT_EQ(Selection(Mld()), std::make_pair(0, 6));
    Find(Mld(), QStringLiteral("Commande"));
    EXPECT_EQ(Mld()->SearchPosition(), -1);
    EXPECT_EQ(Selection(Mld()), std::make_pair(0, 0));
    // The whole list is compared: the failed search adds exactly one message and the successful
    // one before it none.
    EXPECT_EQ(prompt.messages, QStringList{QStringLiteral("Impossible de trouver Commande")});
}

TEST_F(OutputPanesTest, FindNextWrapsAndNeverSpeaks)
{
    // Positions: "id" at 0, 8 and 16.
    panes.ShowOutputs(doc.get(), Plain(QStringLiteral("id = (a\nid = (b\nid")), Plain(QString()));
    // Written directly into the document, so that F3 is pressed with a search text but before any
    // search has run in this edit.
    doc->m_strRecherche = QStringLiteral("ID");

    // Before any find the search starts at 1: the match at 0 comes only by wrapping.
    std::vector<int> starts;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(Mld(), Qt::Key_F3);
        starts.push_back(Selection(Mld()).first);
        EXPECT_EQ(Selection(Mld()).second - Selection(Mld()).first, 2);
    }
    // Each search starts one position after the last match: from 1 it finds 8, from 9 it finds 16,
    // from 17 it finds nothing and wraps to 0, then from 1 it finds 8 again.
    EXPECT_EQ(starts, (std::vector<int>{8, 16, 0, 8}));

    // Ctrl+F3 is not "find next".
    QTest::keyClick(Mld(), Qt::Key_F3, Qt::ControlModifier);
    EXPECT_EQ(Selection(Mld()).first, 8);

    // No match anywhere: an empty selection at the start, and no message.
    doc->m_strRecherche = QStringLiteral("xyz");
    QTest::keyClick(Mld(), Qt::Key_F3);
    EXPECT_EQ(Selection(Mld()), std::make_pair(0, 0));
    EXPECT_EQ(Mld()->SearchPosition(), -1);
    EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(OutputPanesTest, AnEmptySearchTextWalksOneCharacterAtATime)
{
    panes.ShowOutputs(doc.get(), Plain(QStringLiteral("abc")), Plain(QString()));
    // An empty text matches at once where the search begins, with a length of zero, so the cursor
    // stays at 0.
    Find(Mld(), QString());
    EXPECT_EQ(Selection(Mld()), std::make_pair(0, 0));
    std::vector<int> positions;
    for (int i = 0; i < 4; ++i) {
        Mld()->OnRechercherSuivant();
        positions.push_back(Selection(Mld()).first);
        EXPECT_EQ(Selection(Mld()).first, Selection(Mld()).second);
    }
    // Each step starts one further than the last match. Position 3, the end of "abc", still counts
    // as a match of zero length; from 4 there is nothing left and the search wraps to 0.
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 3, 0}));
}

TEST_F(OutputPanesTest, CtrlFOpensTheSearchAndCtrlCCopiesTheSelection)
{
    panes.ShowOutputs(doc.get(), Plain(QString()), Plain(QStringLiteral("CREATE TABLE Entité(\n  id INT\n);")));
    QTest::keyClick(Sql(), Qt::Key_F, Qt::ControlModifier);
    auto* dialog = Sql()->findChild<CDlgRecherche*>();
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QLineEdit*>(QStringLiteral("texteRecherche"))->setText(QStringLiteral("entite"));
    dialog->accept();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // An ASSERT, because the copies below mean nothing unless this word is selected.
    ASSERT_EQ(Sql()->textCursor().selectedText(), QStringLiteral("Entité"));

    QApplication::clipboard()->clear();
    QTest::keyClick(Sql(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Entité"));
    // Emptied again, so that the text found next can only come from Ctrl+Insert, the second
    // shortcut for copying.
    QApplication::clipboard()->clear();
    QTest::keyClick(Sql(), Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Entité"));
}

// ---- Context menu -------------------------------------------------------------------------

TEST_F(OutputPanesTest, TheContextMenuOffersCopySearchAndHide)
{
    for (COutputEditBase* edit : {static_cast<COutputEditBase*>(Mld()), static_cast<COutputEditBase*>(Sql())}) {
        // The menu is created without a parent, so the caller owns it and has to delete it.
        std::unique_ptr<QMenu> menu(edit->CreateContextMenu(nullptr));
        QStringList texts;
        for (QAction* action : menu->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        EXPECT_EQ(texts, (QStringList{QStringLiteral("&Copier (Ctrl+C)"), QStringLiteral("-"),
                                      QStringLiteral("Rechercher (Ctrl+F)"), QStringLiteral("Suivant (F3)"),
                                      QStringLiteral("-"), QStringLiteral("&Masquer")}));
    }

    QSignalSpy mldHidden(&mldPane, &COutputWndBase::hideRequested);
    QSignalSpy sqlHidden(&sqlPane, &COutputWndBase::hideRequested);
    std::unique_ptr<QMenu> menu(Sql()->CreateContextMenu(nullptr));
    // The last entry is "Masquer", as the order checked above establishes. An entry added after it
    // would make this trigger the wrong action.
    menu->actions().last()->trigger();
    // Hiding is asked for by a signal of the pane that holds the edit; the other pane must stay
    // silent.
    EXPECT_EQ(sqlHidden.count(), 1);
    EXPECT_EQ(mldHidden.count(), 0);
}

} // namespace
