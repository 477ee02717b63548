// "Types libres prédéfinis": a copy of the document's 40 free types, written back on OK only.
#include <QLineEdit>

#include "dialogs/dlg_types_libres.h"
#include "dialog_fixture.h"

namespace {

class TypesLibresTest : public DialogTest {
protected:
    // Entries 1 to 7 get visible texts. The leading text and entries 0 and 45 lie outside the
    // forty editors, so the tests can check that they are neither shown nor lost.
    void SetUp() override
    {
        DialogTest::SetUp();
        TypesLibres& types = t.doc.m_typesLibres;
        types.SetLeadingText(QStringLiteral("nom"));
        types.SetEntry(0, QStringLiteral("zéro"));
        for (int i = 1; i <= 7; ++i)
            types.SetEntry(i, QStringLiteral("TYPE%1").arg(i));
        types.SetEntry(45, QStringLiteral("caché"));
    }
};

TEST_F(TypesLibresTest, ShowsTheFortyOfferedTypesInOrder)
{
    CDlgTypesLibres dialog(&t.doc);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Types libres prédéfinis"));
    EXPECT_EQ(dialog.TypeEdit(1)->text(), QStringLiteral("TYPE1"));
    EXPECT_EQ(dialog.TypeEdit(7)->text(), QStringLiteral("TYPE7"));
    // Entries 8 to 40 were never set and show as empty fields.
    EXPECT_EQ(dialog.TypeEdit(40)->text(), QString());
    // TypeEdit counts from 1 as the entries do, and gives null on either side of 1 to 40.
    EXPECT_EQ(dialog.TypeEdit(0), nullptr);
    EXPECT_EQ(dialog.TypeEdit(41), nullptr);
    EXPECT_EQ(dialog.findChildren<QLineEdit*>().size(), 40);
    EXPECT_EQ(dialog.TypeEdit(12)->accessibleName(), QStringLiteral("Type libre 12"));
}

TEST_F(TypesLibresTest, CancelWritesNothing)
{
    const QByteArray before = ModelBytes();
    CDlgTypesLibres dialog(&t.doc);
    dialog.show();
    // One text is replaced and one cleared, so both kinds of edit are seen to stay in the copy.
    dialog.TypeEdit(1)->setText(QStringLiteral("VARCHAR2(30)"));
    dialog.TypeEdit(5)->clear();
    Press(dialog, false);
    EXPECT_EQ(ModelBytes(), before);
    EXPECT_EQ(t.doc.m_typesLibres.Entry(1), QStringLiteral("TYPE1"));
    EXPECT_FALSE(t.doc.IsModified());
}

TEST_F(TypesLibresTest, OkWritesTheWholeCopyAndLeavesHolesWhereTextsWereCleared)
{
    const QByteArray before = ModelBytes();
    CDlgTypesLibres dialog(&t.doc);
    dialog.show();
    dialog.TypeEdit(1)->setText(QStringLiteral("VARCHAR2(30)"));
    // Clearing 5 and 6 leaves holes and does not move later entries up: TYPE7 stays entry 7.
    // OfferedTypes passes over the empty ones, so entries 1, 2, 3, 4, 7 and 40 give a list of six.
    dialog.TypeEdit(5)->clear();
    dialog.TypeEdit(6)->clear();
    dialog.TypeEdit(40)->setText(QStringLiteral("GEOMETRY"));
    Press(dialog, true);

    EXPECT_NE(ModelBytes(), before);
    // The document needs saving even though the change cannot be undone.
    EXPECT_TRUE(t.doc.IsModified());
    const TypesLibres& types = t.doc.m_typesLibres;
    EXPECT_EQ(types.OfferedTypes(), (QStringList{QStringLiteral("VARCHAR2(30)"), QStringLiteral("TYPE2"),
                                                 QStringLiteral("TYPE3"), QStringLiteral("TYPE4"),
                                                 QStringLiteral("TYPE7"), QStringLiteral("GEOMETRY")}));
    // The texts without an edit travel unchanged.
    EXPECT_EQ(types.LeadingText(), QStringLiteral("nom"));
    EXPECT_EQ(types.Entry(0), QStringLiteral("zéro"));
    EXPECT_EQ(types.Entry(45), QStringLiteral("caché"));
    // Free types shape no script: no generation, no undo step.
    EXPECT_TRUE(t.launcher.jobs.empty());
    EXPECT_TRUE(t.doc.m_undoStack.isEmpty());
}

TEST_F(TypesLibresTest, OkWithoutChangeLeavesTheDocumentAsItWas)
{
    // Writing the whole copy back must reproduce the same bytes, with the empty entries still
    // empty, or an untouched OK would mark the document as modified.
    const QByteArray before = ModelBytes();
    CDlgTypesLibres dialog(&t.doc);
    dialog.show();
    Press(dialog, true);
    EXPECT_EQ(ModelBytes(), before);
    EXPECT_FALSE(t.doc.IsModified());
}

} // namespace
