// "Remplacement de caractères dans les noms de rubriques" and "Recherche": copies of the
// caller's texts, written back on OK only.
#include <QLabel>
#include <QLineEdit>

#include "dialogs/dlg_recherche.h"
#include "dialogs/dlg_renommer.h"
#include "dialog_fixture.h"

namespace {

using TextDialogsTest = DialogTest;

// The dialog receives pointers to the document's own strings, so what it stores is read straight
// from the document afterwards.
TEST_F(TextDialogsTest, RenameDialogStoresBothTextsOnOkOnly)
{
    t.doc.m_strDialogue1 = QStringLiteral("client");
    t.doc.m_strDialogue2 = QStringLiteral("acheteur");
    // Cancel has to come first: it leaves "client" and "acheteur" in place for the second pass,
    // which opens by checking them. After an OK those checks would find "cli" and an empty text.
    for (bool ok : {false, true}) {
        CDlgRenommer dialog(&t.doc.m_strDialogue1, &t.doc.m_strDialogue2);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Remplacement de caractères dans les noms de rubriques"));
        auto* searched = dialog.findChild<QLineEdit*>(QStringLiteral("caracteresARemplacer"));
        auto* replacement = dialog.findChild<QLineEdit*>(QStringLiteral("remplacerPar"));
        EXPECT_EQ(searched->text(), QStringLiteral("client"));
        EXPECT_EQ(replacement->text(), QStringLiteral("acheteur"));
        searched->setText(QStringLiteral("cli"));
        // An empty replacement is a valid entry and must be stored, not ignored. A null QString
        // compares equal to an empty one, so the check below accepts either.
        replacement->clear();
        Press(dialog, ok);
        EXPECT_EQ(t.doc.m_strDialogue1, ok ? QStringLiteral("cli") : QStringLiteral("client"));
        EXPECT_EQ(t.doc.m_strDialogue2, ok ? QString() : QStringLiteral("acheteur"));
    }
    QStringList labels;
    // This dialog is not shown, as its labels can be found once it is constructed.
    CDlgRenommer dialog(&t.doc.m_strDialogue1, &t.doc.m_strDialogue2);
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Caractères à remplacer :"), QStringLiteral("par :")}));
}

TEST_F(TextDialogsTest, SearchDialogKeepsThePreviousTextOnCancel)
{
    t.doc.m_strRecherche = QStringLiteral("entité");
    CDlgRecherche cancelled(&t.doc.m_strRecherche);
    cancelled.show();
    EXPECT_EQ(cancelled.windowTitle(), QStringLiteral("Recherche"));
    // findChild() without a name returns the first match, which is enough while the dialog has one
    // label and one line edit.
    EXPECT_EQ(cancelled.findChild<QLabel*>()->text(), QStringLiteral("Texte à rechercher :"));
    cancelled.findChild<QLineEdit*>()->setText(QStringLiteral("client"));
    Press(cancelled, false);
    EXPECT_EQ(t.doc.m_strRecherche, QStringLiteral("entité"));

    // A second dialog on the same string must open with "entité", not with the "client" typed into
    // the cancelled one, which still exists at this point.
    CDlgRecherche confirmed(&t.doc.m_strRecherche);
    confirmed.show();
    EXPECT_EQ(confirmed.findChild<QLineEdit*>()->text(), QStringLiteral("entité"));
    confirmed.findChild<QLineEdit*>()->setText(QStringLiteral("client"));
    Press(confirmed, true);
    EXPECT_EQ(t.doc.m_strRecherche, QStringLiteral("client"));
}

} // namespace
