// Every dialog opens whole on a 1366 x 768 screen (a panel and a title bar taken off), and
// the entity dialog's attribute list shows all its columns at its opening size.
// With ZIZARIR_DIALOG_SHOTS naming a folder, a picture of each dialog as it opens goes there
// (a PNG per dialog), to be looked at.
#include <QDir>
#include <QHeaderView>
#include <QScrollBar>
#include <QTranslator>

#include <algorithm>

#include <functional>
#include <memory>

#include "app/zizarir_app.h"
#include "every_dialog.h"
#include "view/zizarir_view.h"
#include "widgets/ctrl_header_zizarir.h"
#include "widgets/list_ctrl_zizarir.h"

namespace {

// 768 pixels less a 40-pixel panel and a 30-pixel title bar.
constexpr int kScreenWidth = 1366;
constexpr int kUsableHeight = 698;

class DialogSizesTest : public EveryDialogTest {};

// The picture of `dialog` in the shots folder, when there is one.
void WriteShot(QWidget* dialog, const char* name)
{
    const QString folder = qEnvironmentVariable("ZIZARIR_DIALOG_SHOTS");
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return;
    QCoreApplication::processEvents();
    const QString file = QString::fromUtf8(name).replace(QLatin1Char(' '), QLatin1Char('_')).replace(QLatin1Char('\''), QLatin1Char('_'));
    EXPECT_TRUE(dialog->grab().save(QDir(folder).filePath(file + QStringLiteral(".png")))) << name;
}

} // namespace

TEST_F(DialogSizesTest, EveryDialogFitsASmallLaptopScreen)
{
    // Qt's own dialogs, in French as the program shows them.
    QTranslator* french = CZizarirApp::InstallQtTranslations();
    for (const auto& [name, make] : EveryDialog()) {
        std::unique_ptr<QDialog> dialog = make();
        dialog->show();
        WriteShot(dialog.get(), name);
        // A dialog opens at its preferred size, cut to two thirds of the screen, but never
        // below its minimum size.
        const int opening = std::max(dialog->minimumSizeHint().height(), std::min(dialog->sizeHint().height(), 768 * 2 / 3));
        EXPECT_LE(opening, kUsableHeight) << name;
        EXPECT_LE(dialog->minimumSizeHint().width(), kScreenWidth) << name;
        if (auto* list = dialog->findChild<CListCtrlZizarir*>(QStringLiteral("rubriques"))) {
            // Every column, "NOT NULL" and "UNIQUE" the last two, is seen whole.
            QHeaderView* header = list->header();
            const int last = header->count() - 1;
            EXPECT_EQ(header->model()->headerData(last, Qt::Horizontal).toString(), QStringLiteral("UNIQUE")) << name;
            EXPECT_LE(header->sectionViewportPosition(last) + header->sectionSize(last), list->viewport()->width())
                << name;
            // Each caption is read whole in the header's bold font.
            QFont bold = header->font();
            bold.setWeight(QFont::Bold);
            const QFontMetrics metrics(bold);
            for (int c = 0; c < header->count(); ++c) {
                const QString caption = header->model()->headerData(c, Qt::Horizontal).toString();
                const QRect section(0, 0, header->sectionSize(c), header->height());
                EXPECT_LE(metrics.horizontalAdvance(caption), CCtrlHeaderZizarir::CaptionRect(section).width())
                    << name << " " << caption.toStdString();
            }
        }
        std::printf("%-20s min %4d x %4d  hint %4d x %4d\n", name, dialog->minimumSizeHint().width(),
                    dialog->minimumSizeHint().height(), dialog->sizeHint().width(), dialog->sizeHint().height());
        dialog->reject();
    }
    if (french) {
        QCoreApplication::removeTranslator(french);
        delete french;
    }
}
