// The urbanisation views dialog: numbers from 1 to 20, the lowest free one first, the
// limit message, duplicates refused, deleted views leaving every element and window,
// Cancel writing nothing.
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include "dialog_fixture.h"
#include "dialogs/vues_urbanisme_dlg.h"
#include "mcd/draw_entite.h"
#include "mcd/new_elements.h"
#include "model/une_vue_urbanisme.h"

namespace {

// Answers the name questions from a queue instead of opening the name dialog.
class TestVuesDlg : public CVuesUrbanismeDlg {
public:
    using CVuesUrbanismeDlg::CVuesUrbanismeDlg;
    // Answers are taken from the front, so a test lists them in the order of its clicks on
    // "ajouter". What a test doesn't use stays queued for the next question.
    QStringList names;
    // Counts calls, refused ones included, so zero proves the dialog never got as far as asking
    // for a name.
    int asked = 0;

protected:
    // An empty queue answers false, as a user who cancels the name question, and leaves `name`
    // untouched.
    bool EditerNom(QString& name) override
    {
        ++asked;
        if (names.isEmpty())
            return false;
        name = names.takeFirst();
        return true;
    }
};

class VuesUrbanismeDlgTest : public DialogTest {
protected:
    // Writes straight into the document with no commit, so a test that looks at the undo stack or
    // the modified flag must call CommitEdit itself after its setup.
    void AddView(int number, const QString& name)
    {
        auto* vue = new CUneVueUrbanisme;
        vue->nNumero = number;
        vue->strNom = name;
        t.doc.m_vuesUrbanisme.append(vue);
    }

    static QStringList Rows(QDialog& dialog)
    {
        QStringList rows;
        auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("vues"));
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows.append(list->topLevelItem(i)->text(0));
        return rows;
    }

    // ASSERT_NE leaves only this helper when the button is missing; the calling test runs on with
    // the failure recorded.
    static void Click(QDialog& dialog, const char* name)
    {
        auto* button = dialog.findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // visualItemRect answers in viewport coordinates, hence the click on the viewport and not on
    // the tree itself. The row must exist: topLevelItem gives null for an index out of range.
    static void SelectRow(QDialog& dialog, int row)
    {
        auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("vues"));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(row)).center());
    }

    // The numbers come in list order, so a comparison checks the order of the views as well as
    // which numbers are in use.
    QList<int> DocNumbers() const
    {
        QList<int> numbers;
        for (const CUneVueUrbanisme* vue : t.doc.m_vuesUrbanisme)
            numbers.append(vue->nNumero);
        return numbers;
    }
};

TEST_F(VuesUrbanismeDlgTest, ANewViewTakesTheLowestFreeNumber)
{
    struct Case {
        QList<int> existing;
        int expected;
    };
    // A gap counts wherever it lies: {1, 2, 4} gives 3 and {2, 3} gives 1, while {1, 2, 3} has no
    // gap and goes on to 4.
    const Case cases[] = {{{}, 1}, {{1, 2, 4}, 3}, {{2, 3}, 1}, {{5}, 1}, {{1, 2, 3}, 4}};
    for (const Case& c : cases) {
        // All cases share one document. qDeleteAll frees the views but leaves their pointers in
        // the list, so clear() has to follow before anything reads it.
        qDeleteAll(t.doc.m_vuesUrbanisme);
        t.doc.m_vuesUrbanisme.clear();
        for (int n : c.existing)
            AddView(n, QStringLiteral("Vue %1").arg(n));
        TestVuesDlg dialog(&t.doc, &t.view);
        dialog.show();
        dialog.names = {QStringLiteral("Nouvelle")};
        Click(dialog, "ajouter");
        Press(dialog, true);
        ASSERT_EQ(t.doc.m_vuesUrbanisme.size(), c.existing.size() + 1);
        EXPECT_EQ(t.doc.m_vuesUrbanisme.back()->nNumero, c.expected);
        EXPECT_EQ(t.doc.m_vuesUrbanisme.back()->strNom, QStringLiteral("Nouvelle"));
    }
}

TEST_F(VuesUrbanismeDlgTest, TheTwentyFirstViewIsRefused)
{
    for (int n = 1; n <= 20; ++n)
        AddView(n, QStringLiteral("Vue %1").arg(n));
    TestVuesDlg dialog(&t.doc, &t.view);
    dialog.show();
    dialog.names = {QStringLiteral("De trop")};
    Click(dialog, "ajouter");
    EXPECT_EQ(t.prompt.messages, QStringList{QStringLiteral("Vous avez atteint le nombre maximal de vues (20)")});
    // The limit is checked before the name is asked for, so "De trop" is still queued and names
    // the view added further down.
    EXPECT_EQ(dialog.asked, 0);
    EXPECT_EQ(Rows(dialog).size(), 20);

    // View 1 deleted, one added: number 1 again, never 21.
    SelectRow(dialog, 0);
    Click(dialog, "supprimer");
    Click(dialog, "ajouter");
    Press(dialog, true);
    EXPECT_EQ(t.doc.m_vuesUrbanisme.size(), 20);
    // The 19 views left hold 2 to 20, which makes 1 the only number free within the limit.
    EXPECT_TRUE(DocNumbers().contains(1));
    EXPECT_FALSE(DocNumbers().contains(21));
}

TEST_F(VuesUrbanismeDlgTest, DeletingAViewTakesItOutOfEveryElementAndWindow)
{
    AddView(1, QStringLiteral("Ventes"));
    AddView(2, QStringLiteral("Achats"));
    CDrawEntite* entite = AddNewEntite(t.doc, &t.view, CRect(10, 10, 110, 60));
    // Bit n of a mask stands for view number n: here 2 | 4 = 6, the element being in both views.
    // The window below shows view 2 only, mask 4.
    entite->m_nMasqueVues = (1 << 1) | (1 << 2);
    t.view.m_nMasqueVues = 1 << 2;
    // The setup becomes a snapshot of its own, so the undo count taken next grows only by what the
    // dialog commits.
    t.doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
    const qsizetype undo = t.doc.m_undoStack.size();

    TestVuesDlg dialog(&t.doc, &t.view);
    dialog.show();
    SelectRow(dialog, 1);
    Click(dialog, "supprimer");
    EXPECT_EQ(Rows(dialog), QStringList{QStringLiteral("Ventes")});
    // The freed number goes to the next view, which starts empty.
    dialog.names = {QStringLiteral("Stocks")};
    Click(dialog, "ajouter");
    Press(dialog, true);

    EXPECT_EQ(DocNumbers(), (QList<int>{1, 2}));
    EXPECT_EQ(t.doc.m_vuesUrbanisme[1]->strNom, QStringLiteral("Stocks"));
    // Mask 6 loses bit 2 and keeps 2. Number 2 is in use again by "Stocks", so a bit left behind
    // would have put the element in a view it was never added to.
    EXPECT_EQ(entite->m_nMasqueVues, 1 << 1);
    EXPECT_EQ(t.view.m_nMasqueVues, 0);
    EXPECT_EQ(t.doc.m_nVueMax, 2);
    // The deletion and the addition, confirmed together, make a single undo step.
    EXPECT_EQ(t.doc.m_undoStack.size(), undo + 1);
    EXPECT_TRUE(t.doc.IsModified());
}

TEST_F(VuesUrbanismeDlgTest, DuplicateNamesKeepTheDialogOpen)
{
    struct Case {
        QString first, second;
        bool duplicate;
    };
    // Names are compared without outer spaces or case, so "Vue A" equals " vue a ". Accents do
    // count, so "é" and "e" differ. Two views without a name are duplicates too.
    const Case cases[] = {
        {QStringLiteral("Vue A"), QStringLiteral(" vue a "), true},
        {QStringLiteral("Vue é"), QStringLiteral("Vue e"), false},
        {QString(), QString(), true},
    };
    for (const Case& c : cases) {
        qDeleteAll(t.doc.m_vuesUrbanisme);
        t.doc.m_vuesUrbanisme.clear();
        t.prompt.messages.clear();
        TestVuesDlg dialog(&t.doc, &t.view);
        dialog.show();
        dialog.names = {c.first, c.second};
        Click(dialog, "ajouter");
        Click(dialog, "ajouter");
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
        EXPECT_EQ(dialog.isVisible(), c.duplicate) << c.second.toStdString();
        if (c.duplicate) {
            EXPECT_EQ(t.prompt.messages, QStringList{QStringLiteral("Il existe des doublons dans la liste des vues.")});
            // The check comes before any writing: a refused OK leaves the document's list empty,
            // not half filled.
            EXPECT_TRUE(t.doc.m_vuesUrbanisme.isEmpty());
            // The dialog is still open after the refusal and has to be closed before the next case
            // replaces the views.
            dialog.reject();
        } else {
            EXPECT_EQ(t.doc.m_vuesUrbanisme.size(), 2);
        }
    }
}

TEST_F(VuesUrbanismeDlgTest, RowsMoveAndTheButtonsFollowTheSelection)
{
    AddView(1, QStringLiteral("A"));
    AddView(2, QStringLiteral("B"));
    AddView(3, QStringLiteral("C"));
    TestVuesDlg dialog(&t.doc, &t.view);
    dialog.show();
    const auto enabled = [&](const char* name) {
        return dialog.findChild<QAbstractButton*>(QString::fromLatin1(name))->isEnabled();
    };
    SelectRow(dialog, 0);
    EXPECT_FALSE(enabled("monter"));
    EXPECT_TRUE(enabled("descendre"));
    // The button is disabled on the first row, so the click must have no effect on the order.
    Click(dialog, "monter"); // the first row stays
    EXPECT_EQ(Rows(dialog), (QStringList{"A", "B", "C"}));
    Click(dialog, "descendre");
    EXPECT_EQ(Rows(dialog), (QStringList{"B", "A", "C"}));
    // A new view goes just after the selected row.
    dialog.names = {QStringLiteral("D")};
    Click(dialog, "ajouter");
    EXPECT_EQ(Rows(dialog), (QStringList{"B", "A", "D", "C"}));
    // Deleting the last row selects the new last one.
    SelectRow(dialog, 3);
    Click(dialog, "supprimer");
    // Row 3 is gone and rows 0 to 2 remain, so the selection falls back to 2, where there is
    // nothing to move down to.
    EXPECT_EQ(dialog.SelectedRow(), 2);
    EXPECT_FALSE(enabled("descendre"));
    Press(dialog, true);
    // The document takes the order of the rows B, A, D with their numbers unchanged. D has 4
    // because 1 to 3 were in use when it was added; deleting C later renumbers nothing.
    EXPECT_EQ(DocNumbers(), (QList<int>{2, 1, 4}));
}

TEST_F(VuesUrbanismeDlgTest, CancelLeavesTheModelAsItWas)
{
    AddView(1, QStringLiteral("Ventes"));
    CDrawEntite* entite = AddNewEntite(t.doc, &t.view, CRect(10, 10, 110, 60));
    entite->m_nMasqueVues = 1 << 1;
    t.doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
    t.doc.SetModifiedFlag(false);
    // Taken after the commit and before the dialog exists, so any difference at the end comes from
    // the dialog.
    const QByteArray before = ModelBytes();
    TestVuesDlg dialog(&t.doc, &t.view);
    dialog.show();
    SelectRow(dialog, 0);
    Click(dialog, "supprimer");
    dialog.names = {QStringLiteral("Autre")};
    Click(dialog, "ajouter");
    Press(dialog, false);
    EXPECT_EQ(ModelBytes(), before);
    EXPECT_FALSE(t.doc.IsModified());
}

} // namespace
