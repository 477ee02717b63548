// Every dialog opens whole on a 1366 x 768 screen (a panel and a title bar taken off), and
// the entity dialog's attribute list shows all its columns at its opening size.
// With ZIZARIR_DIALOG_SHOTS naming a folder, a picture of each dialog as it opens goes there
// (a PNG per dialog), to be looked at.
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTranslator>

#include <algorithm>

#include <functional>
#include <memory>

#include "app/about_dlg.h"
#include "app/zizarir_app.h"
#include "dialogs/dlg_complement_script_sql.h"
#include "dialogs/dlg_elements_mcd.h"
#include "dialogs/dlg_recherche.h"
#include "dialogs/dlg_renommer.h"
#include "dialogs/dlg_retro.h"
#include "dialogs/dlg_rubrique.h"
#include "dialogs/dlg_sgbd_perso.h"
#include "dialogs/dlg_texte_forme_couleur_urbanisme.h"
#include "dialogs/dlg_types_libres.h"
#include "dialogs/entite_relation_dlg.h"
#include "dialogs/illustration_shape_dlg.h"
#include "dialogs/image_dlg.h"
#include "dialogs/lien_autres_dlg.h"
#include "dialogs/lien_dlg.h"
#include "dialogs/titre_dlg.h"
#include "dialogs/vues_urbanisme_dlg.h"
#include "link_test_model.h"
#include "mcd/draw_contrainte.h"
#include "mcd/draw_heritage.h"
#include "mcd/draw_regle.h"
#include "mld/sgbd_perso_base.h"
#include "mcd/draw_arc_heritage.h"
#include "shapes/draw_image.h"
#include "shapes/draw_rectangle.h"
#include "shapes/new_illustrations.h"
#include "view/zizarir_view.h"
#include "widgets/bargraph.h"
#include "widgets/ctrl_header_zizarir.h"
#include "widgets/dlg_message_corriger_ignorer.h"
#include "widgets/font_colour_dialog.h"
#include "widgets/list_ctrl_zizarir.h"

namespace {

// 768 pixels less a 40-pixel panel and a 30-pixel title bar.
constexpr int kScreenWidth = 1366;
constexpr int kUsableHeight = 698;

class DialogSizesTest : public LinkDialogTest {};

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
    CDrawEntite* client = Entity(0);
    CDrawEntite* commande = Entity(300);
    CDrawRelation* passer = Relation(150);
    CDrawArc* leg = Link(client, passer);
    Link(commande, passer);
    CDrawHeritage* node = AddNewHeritage(t.doc, &t.view, CPoint(600, 150));
    auto* toParent = Link<CDrawArcHeritage>(node, client);
    CDrawRegle* rule = AddNewRegle(t.doc, &t.view, CPoint(700, 100));
    CDrawObj* cif = AddNewCif(t.doc, &t.view, CPoint(450, 250));
    CDrawArc* toRule = Link(rule, client);
    CDrawObj* contrainte = AddNewContrainte(t.doc, &t.view, CPoint(450, 350));
    CDrawObj* ellipse = AddNewIllustration(t.doc, &t.view, DrawType::Ellipse, CPoint(500, 500));
    DragNewIllustration(ellipse, &t.view, CPoint(560, 540));
    EndNewIllustration(ellipse, &t.view);
    CDrawObj* titre = AddNewIllustration(t.doc, &t.view, DrawType::Titre, CPoint(10, 500));
    DragNewIllustration(titre, &t.view, CPoint(130, 540));
    EndNewIllustration(titre, &t.view);
    auto* rectangle = new CDrawRectangle(&t.doc, CRect(0, 600, 80, 640));
    t.doc.AddObject(rectangle);
    auto* image = new CDrawImage(&t.doc, CRect(300, 600, 380, 640), true);
    t.doc.AddObject(image);
    Settle();
    SgbdPerso profile;
    CUnParametre attribute;
    attribute.strNom = QStringLiteral("quantite");
    QString searched, replacement;
    // Qt's own dialogs, in French as the program shows them.
    QTranslator* french = CZizarirApp::InstallQtTranslations();
    QPrinter printer;

    const std::pair<const char*, std::function<std::unique_ptr<QDialog>()>> dialogs[] = {
        {"Rubrique", [&] { return std::make_unique<CDlgRubrique>(attribute, DrawType::Entite, &t.doc, false); }},
        {"SGBD personnalisé", [&] { return std::make_unique<CDlgSgbdPerso>(&profile); }},
        {"Entité", [&] { return std::make_unique<CEntiteDlg>(&t.view, client, nullptr); }},
        {"Association", [&] { return std::make_unique<CRelationDlg>(&t.view, passer, nullptr); }},
        {"Patte", [&] { return std::make_unique<CLienDlg>(&t.view, leg->GetHead() ? static_cast<CDrawArc*>(leg->GetHead()) : leg, nullptr); }},
        {"Lien d'héritage", [&] { return std::make_unique<CLienHeritageDlg>(&t.view, toParent); }},
        {"Lien de règle", [&] { return std::make_unique<CLienObjetLibreDlg>(&t.view, toRule, DrawType::ArcRegle); }},
        {"CIF", [&] { return std::make_unique<CCifDlg>(&t.view, cif); }},
        {"Héritage", [&] { return std::make_unique<CHeritageDlg>(&t.view, node); }},
        {"Règle", [&] { return std::make_unique<CRegleDlg>(&t.view, rule); }},
        {"Texte", [&] { return std::make_unique<CTitreDlg>(&t.view, titre); }},
        {"Rectangle", [&] { return std::make_unique<CRectangleDlg>(&t.view, rectangle); }},
        {"Image", [&] { return std::make_unique<CImageDlg>(&t.view, image); }},
        {"Couleurs", [&] { return std::make_unique<CDlgTexteFormeCouleurUrbanisme>(&t.view, client, DrawType::Entite); }},
        {"Vues", [&] { return std::make_unique<CVuesUrbanismeDlg>(&t.doc, &t.view); }},
        {"Types libres", [&] { return std::make_unique<CDlgTypesLibres>(&t.doc); }},
        {"Compléments", [&] { return std::make_unique<CDlgComplementScriptSQL>(&t.doc); }},
        {"Rechercher", [&] { return std::make_unique<CDlgRecherche>(&searched); }},
        {"Renommer", [&] { return std::make_unique<CDlgRenommer>(&searched, &replacement); }},
        {"Police", [&] { return std::make_unique<CFontColourDialog>(LOGFONTW{}, COLORREF(0)); }},
        {"Corriger", [&] { return std::make_unique<CDlgMessageCorrigerIgnorer>(QStringLiteral("Message")); }},
        {"Progression", [&] { return std::make_unique<CBargraph>(); }},
        {"Contrainte", [&] { return std::make_unique<CContrainteDlg>(&t.view, contrainte); }},
        {"Ellipse", [&] { return std::make_unique<CEllipseDlg>(&t.view, ellipse); }},
        {"Rétroconception", [&] { return std::make_unique<CDlgRetro>(QStringLiteral("CREATE TABLE t (id INT);"), RetroWindow{}); }},
        {"Une vue", [&] { return std::make_unique<CDlgUneVue>(QStringLiteral("Vue 1")); }},
        {"A propos", [&] { return std::make_unique<CAboutDlg>(false); }},
        {"Fichier", [&] {
             auto dialog = std::make_unique<QFileDialog>(nullptr, QStringLiteral("Ouvrir"), QDir::tempPath(),
                                                         QStringLiteral("Fichiers Zizarir (*.duz)"));
             dialog->setOption(QFileDialog::DontUseNativeDialog);
             return dialog;
         }},
        {"Imprimer", [&] { return std::make_unique<QPrintDialog>(&printer); }},
        {"Mise en page", [&] { return std::make_unique<QPageSetupDialog>(&printer); }},
        {"Couleur", [&] {
             auto dialog = std::make_unique<QColorDialog>();
             dialog->setOption(QColorDialog::DontUseNativeDialog);
             return dialog;
         }},
    };
    for (const auto& [name, make] : dialogs) {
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
