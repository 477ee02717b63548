// The export commands of the ribbon reach the active diagram window, and only while one is open.
#include <gtest/gtest.h>

#include <QAction>
#include <QImageReader>

#include "app/action_table.h"
#include "shell_fixture.h"

// Runs the commands through the frame's actions: all five are off without a document, on once a
// model is opened and pending events have run. Then the picture command is triggered with a preset
// answer from the file chooser, and the written file is decoded again.
TEST(ExportCommands, ThePictureCommandWritesTheActiveModelsDrawing)
{
    ShellFixture s;
    using namespace cmd;
    const int exports[] = {ID_EDIT_EXPORT_MENU, ID_EDIT_EXPORT_CLIPBOARD, ID_EDIT_EXPORT_JPG, ID_EDIT_EXPORT_MLD,
                           ID_EDIT_EXPORT_SQL};
    for (int id : exports)
        EXPECT_FALSE(s.frame->Action(id)->isEnabled()) << id;

    ASSERT_NE(s.docs->OpenDocumentFile(s.WriteModel(QStringLiteral("ventes.duz"))), nullptr);
    QCoreApplication::processEvents();
    for (int id : exports)
        EXPECT_TRUE(s.frame->Action(id)->isEnabled()) << id;

    s.chooser.answer = s.Path(QStringLiteral("ventes.png"));
    s.frame->Action(ID_EDIT_EXPORT_JPG)->trigger();
    ASSERT_EQ(s.chooser.calls.size(), 1);
    // Fields 0 to 2 are the mode, the title and the suggested path, which carries no extension.
    EXPECT_EQ(s.chooser.calls.at(0).section(QLatin1Char('|'), 0, 2),
              QStringLiteral("save|Exporter le modèle|") + s.Path(QStringLiteral("ventes")));
    QImageReader reader(s.chooser.answer);
    EXPECT_EQ(reader.format(), QByteArray("png"));
    EXPECT_FALSE(reader.read().isNull());
    EXPECT_TRUE(s.prompt.messages.isEmpty());
}
