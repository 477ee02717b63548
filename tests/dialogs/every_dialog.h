/*
 * Fills a document with one linked set of entities, associations, inheritance, rules and shapes,
 * then returns a named factory for each dialog over those elements. Nothing is shown or even
 * constructed until a factory is called, and each call gives a new dialog over the same model. The
 * factories keep pointers to the model's elements and to the fixture, which also holds the plain
 * values some dialogs edit. The fixture must therefore outlive both the factories and the dialogs
 * they return.
 */
#pragma once
// Every dialog of the program, Qt's own that it shows included, each made over a model that
// holds what it edits, for the tests that open them all in turn.
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/about_dlg.h"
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


// Derives from the link fixture for its document and view, t, and its Entity, Relation and Link
// helpers. A test calls EveryDialog once and runs through the pairs; a second call would add a
// second set of elements to the same document.
class EveryDialogTest : public LinkDialogTest {
protected:
    using Maker = std::pair<const char*, std::function<std::unique_ptr<QDialog>()>>;

    // Builds the model, then answers how to make each dialog, by name.
    std::vector<Maker> EveryDialog()
    {
        // Named before any factory can run, so that the attribute dialog opens on an attribute
        // that has a name.
        attribute.strNom = QStringLiteral("quantite");
        CDrawEntite* client = Entity(0);
        CDrawEntite* commande = Entity(300);
        CDrawRelation* passer = Relation(150);
        // The "Patte" factory opens on the head of this leg, or on the leg itself when GetHead
        // returns null. The choice is made when the factory runs, not here.
        CDrawArc* leg = Link(client, passer);
        Link(commande, passer);
        CDrawHeritage* node = AddNewHeritage(t.doc, &t.view, CPoint(600, 150));
        // The template argument gives a typed inheritance arc, the pointer that CLienHeritageDlg
        // is given below.
        auto* toParent = Link<CDrawArcHeritage>(node, client);
        CDrawRegle* rule = AddNewRegle(t.doc, &t.view, CPoint(700, 100));
        CDrawObj* cif = AddNewCif(t.doc, &t.view, CPoint(450, 250));
        CDrawArc* toRule = Link(rule, client);
        CDrawObj* contrainte = AddNewContrainte(t.doc, &t.view, CPoint(450, 350));
        // Ellipse and text block go through the same three steps as a shape drawn with the mouse:
        // add at the first corner, drag to the opposite one, end.
        CDrawObj* ellipse = AddNewIllustration(t.doc, &t.view, DrawType::Ellipse, CPoint(500, 500));
        DragNewIllustration(ellipse, &t.view, CPoint(560, 540));
        EndNewIllustration(ellipse, &t.view);
        CDrawObj* titre = AddNewIllustration(t.doc, &t.view, DrawType::Titre, CPoint(10, 500));
        DragNewIllustration(titre, &t.view, CPoint(130, 540));
        EndNewIllustration(titre, &t.view);
        // Rectangle and image skip the drawing steps: their constructor takes the finished frame,
        // and AddObject puts them in the document.
        auto* rectangle = new CDrawRectangle(&t.doc, CRect(0, 600, 80, 640));
        t.doc.AddObject(rectangle);
        // The last argument makes this a thumbnail, the kind of image whose dialog has a field for
        // a model's path.
        auto* image = new CDrawImage(&t.doc, CRect(300, 600, 380, 640), true);
        t.doc.AddObject(image);
        // Comes after the last element, so that the factories work over the completed model.
        Settle();

        // [=, this] copies the local element pointers, which is why the factories still work after
        // this method has returned. The fixture's members are reached through this instead, so
        // they are read as they stand when the dialog is made.
        return {
            {"Rubrique", [=, this] { return std::make_unique<CDlgRubrique>(attribute, DrawType::Entite, &t.doc, false); }},
            {"SGBD personnalisé", [=, this] { return std::make_unique<CDlgSgbdPerso>(&profile); }},
            {"Entité", [=, this] { return std::make_unique<CEntiteDlg>(&t.view, client, nullptr); }},
            {"Association", [=, this] { return std::make_unique<CRelationDlg>(&t.view, passer, nullptr); }},
            {"Patte", [=, this] { return std::make_unique<CLienDlg>(&t.view, leg->GetHead() ? static_cast<CDrawArc*>(leg->GetHead()) : leg, nullptr); }},
            {"Lien d'héritage", [=, this] { return std::make_unique<CLienHeritageDlg>(&t.view, toParent); }},
            {"Lien de règle", [=, this] { return std::make_unique<CLienObjetLibreDlg>(&t.view, toRule, DrawType::ArcRegle); }},
            {"CIF", [=, this] { return std::make_unique<CCifDlg>(&t.view, cif); }},
            {"Héritage", [=, this] { return std::make_unique<CHeritageDlg>(&t.view, node); }},
            {"Règle", [=, this] { return std::make_unique<CRegleDlg>(&t.view, rule); }},
            {"Texte", [=, this] { return std::make_unique<CTitreDlg>(&t.view, titre); }},
            {"Rectangle", [=, this] { return std::make_unique<CRectangleDlg>(&t.view, rectangle); }},
            {"Image", [=, this] { return std::make_unique<CImageDlg>(&t.view, image); }},
            {"Couleurs", [=, this] { return std::make_unique<CDlgTexteFormeCouleurUrbanisme>(&t.view, client, DrawType::Entite); }},
            {"Vues", [=, this] { return std::make_unique<CVuesUrbanismeDlg>(&t.doc, &t.view); }},
            {"Types libres", [=, this] { return std::make_unique<CDlgTypesLibres>(&t.doc); }},
            {"Compléments", [=, this] { return std::make_unique<CDlgComplementScriptSQL>(&t.doc); }},
            {"Rechercher", [=, this] { return std::make_unique<CDlgRecherche>(&searched); }},
            {"Renommer", [=, this] { return std::make_unique<CDlgRenommer>(&searched, &replacement); }},
            {"Police", [=, this] { return std::make_unique<CFontColourDialog>(LOGFONTW{}, COLORREF(0)); }},
            {"Corriger", [=, this] { return std::make_unique<CDlgMessageCorrigerIgnorer>(QStringLiteral("Message")); }},
            {"Progression", [=, this] { return std::make_unique<CBargraph>(); }},
            {"Contrainte", [=, this] { return std::make_unique<CContrainteDlg>(&t.view, contrainte); }},
            {"Ellipse", [=, this] { return std::make_unique<CEllipseDlg>(&t.view, ellipse); }},
            {"Rétroconception", [=, this] { return std::make_unique<CDlgRetro>(QStringLiteral("CREATE TABLE t (id INT);"), RetroWindow{}); }},
            {"Une vue", [=, this] { return std::make_unique<CDlgUneVue>(QStringLiteral("Vue 1")); }},
            {"A propos", [=, this] { return std::make_unique<CAboutDlg>(false); }},
            {"Fichier", [=, this] {
                 auto dialog = std::make_unique<QFileDialog>(nullptr, QStringLiteral("Ouvrir"), QDir::tempPath(),
                                                             QStringLiteral("Fichiers Zizarir (*.duz)"));
                 // Keeps Qt's own widget dialog. A native one is drawn by the platform and would
                 // leave a test no Qt widgets to look at.
                 dialog->setOption(QFileDialog::DontUseNativeDialog);
                 return dialog;
             }},
            {"Imprimer", [=, this] { return std::make_unique<QPrintDialog>(&printer); }},
            {"Mise en page", [=, this] { return std::make_unique<QPageSetupDialog>(&printer); }},
            {"Couleur", [=, this] {
                 auto dialog = std::make_unique<QColorDialog>();
                 // Same choice as for the file dialog: the colour dialog must consist of Qt
                 // widgets.
                 dialog->setOption(QColorDialog::DontUseNativeDialog);
                 return dialog;
             }},
        };
    }

    // Edited through its address by the custom DBMS dialog, so it has to live as long as that
    // dialog.
    SgbdPerso profile;
    CUnParametre attribute;
    // Targets of the search and rename dialogs, which receive their addresses. Both dialogs share
    // searched, so a text confirmed in one can show up in the other.
    QString searched, replacement;
    // Shared by the print and page setup dialogs, neither of which takes ownership. Qt needs the
    // application object before a QPrinter is constructed, hence before this fixture is.
    QPrinter printer;
};
