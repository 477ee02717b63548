// Associations turned into entities (Ctrl+D and the association dialog's button), and the
// elements the view makes by program through the creation tools.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <tuple>
#include <type_traits>

#include "app/action_table.h"
#include "support/run_command.h"
#include "dialogs/entite_relation_dlg.h"
#include "mcd/draw_cif.h"
#include "model/draw_kinds.h"
#include "platform/archive.h"
#include "mcd/draw_arc.h"
#include "mcd/leg_items.h"
#include "mcd/link_creation.h"
#include "support/fake_services.h"
#include "support/pump_events.h"
#include "dialogs/element_dialogs.h"
#include "view/tools.h"
#include "view_fixture.h"

namespace {

// Runs the document's own serialization into an in-memory archive and hands back the bytes. The
// tests use them in two ways: comparing two states byte for byte, and reloading them into another
// document through DescribeSaved.
QByteArray SaveModel(CZizarirDoc& doc)
{
    Archive ar;
    doc.Serialize(ar);
    return ar.TakeData();
}

// Gives an empty string for a null element and for one without a title, so callers need no check
// of their own. A title of several lines is joined with newlines and so differs from a one-line
// name.
QString Name(const CDrawObj* e) { return e && e->m_pTitre ? e->m_pTitre->lstLignes.join(QLatin1Char('\n')) : QString(); }

QString CardText(const CUnParametre* p)
{
    // A missing cardinality becomes "?" in the compared text, so it shows up as a mismatch in the
    // list instead of a null dereference.
    if (!p)
        return QStringLiteral("?");
    static const char* texts[] = {"0,1", "1,1", "0,n", "1,n", "libre"};
    // The stored code is the index into the texts, so their order must follow the codes. The clamp
    // keeps the index between 0 and 4: a code of 7 would read "libre" and one of -1 would read
    // "0,1".
    QString t = QString::fromLatin1(texts[std::clamp(p->nCardinalite, 0, 4)]);
    return p->bIdentifiantRelatif ? t + QStringLiteral(" rel") : t;
}

// The conceptual model as the saved file holds it: each entity with its attributes, each
// association with its legs ("Client 0,n") in name order.
QStringList Describe(CZizarirDoc& doc)
{
    QStringList lines;
    for (CDrawObj* e : doc.m_objets) {
        // Both tests must pass, the class by the cast and the kind by DrawTypeFromKind. An element
        // that passes the cast with another kind goes on to the association test below.
        if (auto* entity = dynamic_cast<CDrawEntite*>(e); entity && DrawTypeFromKind(e->m_nKind) == DrawType::Entite) {
            QStringList attributes;
            for (const CUnParametre* p : entity->m_pCorps->lstParametres)
                attributes << p->strNom;
            lines << QStringLiteral("entité %1 [%2]").arg(Name(entity), attributes.join(QLatin1Char(',')));
        } else if (auto* relation = dynamic_cast<CDrawRelation*>(e)) {
            ObjectList legs;
            relation->GetLiens(legs);
            QStringList ends;
            for (CDrawObj* leg : legs) {
                // The cast is unchecked and relies on GetLiens filling the list with arcs. The arc
                // itself knows its entity, while the cardinality is an item in the body text of
                // its head node.
                auto* arc = static_cast<CDrawArc*>(leg);
                CDrawObj* head = arc->GetHead();
                ends << Name(arc->GetEntite()) + QLatin1Char(' ')
                        + CardText(FirstItemOfKind(head->GetBodyText()->lstParametres, PARAM_CARDINALITE));
            }
            // Sorting makes the description independent of the order of the legs: Client at 0,n
            // and Produit at 1,n read "Client 0,n / Produit 1,n" whichever was linked first.
            ends.sort();
            QStringList attributes;
            for (const CUnParametre* p : relation->m_pCorps->lstParametres)
                attributes << p->strNom;
            lines << QStringLiteral("association %1 [%2] %3")
                         .arg(Name(relation), attributes.join(QLatin1Char(',')), ends.join(QStringLiteral(" / ")));
        }
    }
    // The order of elements in the document drops out here too, so expected lists can be written
    // alphabetically, with the "association" lines before the "entité" ones.
    lines.sort();
    return lines;
}

// The model read back from its saved bytes.
QStringList DescribeSaved(CZizarirDoc& doc)
{
    // A separate document is loaded, so the description can draw on nothing but the saved bytes. A
    // link that exists in memory and is not written would be absent from it.
    CZizarirDoc copy;
    // The expectation is not fatal: after a failed load the description of whatever the copy holds
    // is still returned, and the caller's comparison then fails as well.
    EXPECT_TRUE(copy.LoadModel(SaveModel(doc), QStringLiteral("m.duz")));
    return Describe(copy);
}

// Runs `action` on the modal dialog titled `title` once it is open.
void WhenModal(const QString& title, std::function<void(QDialog*)> action, int tries = 200)
{
    // The timer must be queued before the call that opens the dialog, because that call blocks and
    // the timer fires from the dialog's own event loop. The first look comes at 0 ms and the later
    // ones 5 ms apart, so 200 retries wait about a second before the failure is reported. The
    // values are captured by copy since the timer outlives this call.
    QTimer::singleShot(tries == 200 ? 0 : 5, [title, action, tries] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog && dialog->windowTitle() == title)
            action(dialog);
        else if (tries > 0)
            WhenModal(title, action, tries - 1);
        else
            ADD_FAILURE() << "no dialog " << title.toStdString();
    });
}

} // namespace

// Starts each test with three unconnected entities, Client, Produit and Catalogue. The usual
// sequence is to build associations with Association, call Open to reach a comparable state, look
// the associations up again with Find, run the command with PressCtrlD, and then compare names,
// descriptions or saved bytes.
class TransformTest : public ViewTest {
protected:
    void SetUp() override
    {
        // The base fixture has to run first, since it provides the document, the view and the
        // elements used or removed below.
        ViewTest::SetUp();
        // The prompt is put into the services before they are handed to the document, so the order
        // holds whether SetServices copies them or not. Messages then collect in
        // `prompt.messages`, where tests can read them.
        services.prompt = &prompt;
        doc.SetServices(services);
        view->OnActivateView(true);
        // "Commande" and "Passer" of the fixture are not needed here.
        for (CDrawObj* e : {static_cast<CDrawObj*>(order), static_cast<CDrawObj*>(passes)})
            doc.RemoveObject(view, e, true);
        product = AddEntity(CRect(600, 40, 760, 160), QStringLiteral("Produit"), QStringLiteral("id_produit"));
        catalogue = AddEntity(CRect(320, 500, 480, 600), QStringLiteral("Catalogue"), QStringLiteral("id_catalogue"));
    }

    // An association centred on `centre` with a leg of cardinality code to each entity; once
    // the model is read back its legs come in the order given.
    CDrawRelation* Association(const QString& name, CPoint centre, const QList<std::pair<CDrawEntite*, int>>& legs)
    {
        auto* relation = new CDrawRelation(&doc, centre);
        doc.AddObject(relation);
        AddTexts(relation, name);
        // Legs are made from the last to the first. For Client, Produit, Catalogue the link to
        // Catalogue is created first, and the order given is what GetLiens yields after Open.
        for (auto it = legs.crbegin(); it != legs.crend(); ++it) {
            const auto& [entity, code] = *it;
            CDrawArc* leg = CreateLink(doc, view, entity, entity->m_rcEntite.CenterPoint(), relation, centre, {});
            EXPECT_NE(leg, nullptr);
            // The function returns a value, so a fatal ASSERT cannot be used in it. A leg that was
            // not created is reported above and skipped here before it is dereferenced.
            if (!leg)
                continue;
            CUnParametre* item = FirstItemOfKind(leg->GetHead()->GetBodyText()->lstParametres, PARAM_CARDINALITE);
            EXPECT_NE(item, nullptr);
            if (item)
                item->nCardinalite = code;
        }
        return relation;
    }

    // The state a model file opens in, as the undo snapshots hold it, so that saved bytes
    // compare: a state read back from a snapshot of itself (element numbers follow the
    // arranged order only then). The elements are found again by name.
    void Open()
    {
        // The selection is dropped before the undo calls below rebuild the elements, and the
        // layout is recalculated so that the first snapshot holds settled positions.
        view->Select(nullptr, false);
        view->RecalcObjects();
        // Emptying both stacks makes the snapshot below the first one, which lets tests count undo
        // steps from a known size of 1.
        doc.m_undoStack.clear();
        doc.m_redoStack.clear();
        doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
        // A round adds a snapshot and undoes it, which reads the document back from the one
        // before. The second round therefore starts from a state that has already been read back
        // once.
        for (int round = 0; round < 2; ++round) {
            doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
            doc.UndoRedo(true);
        }
        // Pointers taken before the undo calls are replaced here. Tests holding an association
        // from before Open have to find it again for the same reason.
        client = Find<CDrawEntite>(QStringLiteral("Client"));
        product = Find<CDrawEntite>(QStringLiteral("Produit"));
        catalogue = Find<CDrawEntite>(QStringLiteral("Catalogue"));
        // A failed ASSERT in a helper leaves the helper and not the test that called it, so the
        // test body would still go on.
        ASSERT_TRUE(client && product && catalogue);
        ASSERT_EQ(doc.m_undoStack.size(), 1);
    }

    // Runs the command by its identifier instead of sending a key event. The selection is cleared
    // first and then extended one element at a time, so the command sees exactly the elements
    // passed.
    void PressCtrlD(QList<CDrawObj*> selection)
    {
        view->Select(nullptr, false);
        for (CDrawObj* e : selection)
            view->Select(e, true);
        ASSERT_TRUE(RunViewCommand(view, cmd::ID_TRANSFORMER_ASSOCIATION));
    }

    // Returns the first element in document order with this name, or null. The kind is part of the
    // match because an entity and an association can bear the same name: after a transformation
    // "Acheter" is found as an entity and no longer as an association. Types other than
    // CDrawEntite are compared with the association kind, so T should be one of those two.
    template <class T>
    T* Find(const QString& name)
    {
        const int type = std::is_same_v<T, CDrawEntite> ? DrawType::Entite : DrawType::Relation;
        for (CDrawObj* e : doc.m_objets)
            if (auto* t = dynamic_cast<T*>(e); t && DrawTypeFromKind(e->m_nKind) == type && Name(t) == name)
                return t;
        return nullptr;
    }

    DocumentServices services;
    FakeUserPrompt prompt;
    CDrawEntite* product = nullptr;
    CDrawEntite* catalogue = nullptr;
};

TEST_F(TransformTest, AcheterBecomesAnEntityJoinedThroughThreeNewAssociationsInOneUndoStep)
{
    CDrawRelation* buy = Association(QStringLiteral("Acheter"), CPoint(380, 250),
                                     {{client, CARD_0_N}, {product, CARD_1_N}, {catalogue, CARD_0_N}});
    auto* quantity = new CUnParametre;
    quantity->strNom = QStringLiteral("Quantité");
    buy->m_pCorps->lstParametres.append(quantity);
    buy->m_pCommentaire->lstLignes = QStringList{QStringLiteral("Un achat")};
    Open();
    buy = Find<CDrawRelation>(QStringLiteral("Acheter"));
    // The reference bytes are taken after Open, since bytes saved before it could differ from
    // those an undo gives back.
    const QByteArray before = SaveModel(doc);
    const auto steps = doc.m_undoStack.size();
    // The legs in the order the example gives them.
    ObjectList legs;
    buy->GetLiens(legs);
    QStringList order;
    for (CDrawObj* leg : legs)
        order << Name(static_cast<CDrawArc*>(leg)->GetEntite());
    // The generated names depend on this order. Client comes first and gets A_C, so Catalogue,
    // which starts with the same letter, has to take one letter more and becomes A_Ca.
    ASSERT_EQ(order, (QStringList{QStringLiteral("Client"), QStringLiteral("Produit"), QStringLiteral("Catalogue")}));

    PressCtrlD({buy});

    // The old cardinalities stay on the side of the old entities, and the new entity gets 1,1 with
    // relative identification in each association. The attribute moves to the entity, leaving the
    // brackets of the associations empty.
    const QStringList expected = {
        QStringLiteral("association A_C [] Acheter 1,1 rel / Client 0,n"),
        QStringLiteral("association A_Ca [] Acheter 1,1 rel / Catalogue 0,n"),
        QStringLiteral("association A_P [] Acheter 1,1 rel / Produit 1,n"),
        QStringLiteral("entité Acheter [Quantité]"),
        QStringLiteral("entité Catalogue [id_catalogue]"),
        QStringLiteral("entité Client [id_client]"),
        QStringLiteral("entité Produit [id_produit]"),
    };
    EXPECT_EQ(Describe(doc), expected);
    EXPECT_EQ(DescribeSaved(doc), expected);
    auto* entity = Find<CDrawEntite>(QStringLiteral("Acheter"));
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->m_pCommentaire->lstLignes, QStringList{QStringLiteral("Un achat")});
    EXPECT_TRUE(prompt.messages.isEmpty());

    // The new associations lie between their entities and the new one.
    for (auto [name, other] : {std::pair{"A_C", client}, std::pair{"A_P", product}, std::pair{"A_Ca", catalogue}}) {
        auto* r = Find<CDrawRelation>(QString::fromLatin1(name));
        ASSERT_NE(r, nullptr) << name;
        // The new association must lie in the rectangle spanned by the two centres, and the last
        // check keeps it out of the old entity's box.
        const CPoint a = other->m_rcEntite.CenterPoint(), b = entity->m_rcEntite.CenterPoint();
        EXPECT_GE(r->ptCentre.x, std::min(a.x, b.x)) << name;
        EXPECT_LE(r->ptCentre.x, std::max(a.x, b.x)) << name;
        EXPECT_GE(r->ptCentre.y, std::min(a.y, b.y)) << name;
        EXPECT_LE(r->ptCentre.y, std::max(a.y, b.y)) << name;
        EXPECT_FALSE(other->m_rcEntite.PtInRect(r->ptCentre)) << name;
    }

    // The undo step is committed from the event loop, not during the command, so the test waits
    // for it. The further round of events gives a second, unwanted step the chance to appear
    // before the size is checked again.
    ASSERT_TRUE(PumpUntil([&] { return doc.m_undoStack.size() == steps + 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(doc.m_undoStack.size(), steps + 1);
    doc.UndoRedo(true);
    EXPECT_TRUE(SaveModel(doc) == before) << "the model differs after undo";
}

TEST_F(TransformTest, OneCommandChoosesEveryNewNameAgainstTheNamesItHasAlreadyGiven)
{
    CDrawRelation* buy = Association(QStringLiteral("Acheter"), CPoint(380, 250), {{client, CARD_0_N}, {product, CARD_0_N}});
    CDrawRelation* like = Association(QStringLiteral("Aimer"), CPoint(200, 400), {{client, CARD_0_N}, {catalogue, CARD_1_N}});
    // A model name the generated one meets is made unique like any other.
    AddEntity(CRect(900, 600, 1000, 700), QStringLiteral("A_Cl"), QStringLiteral("id"));
    Open();
    buy = Find<CDrawRelation>(QStringLiteral("Acheter"));
    like = Find<CDrawRelation>(QStringLiteral("Aimer"));

    // Both associations go through a single command, so names given for one must already count
    // when the other is named.
    PressCtrlD({buy, like});

    const QStringList names = [&] {
        QStringList n;
        for (CDrawObj* e : doc.m_objets)
            if (DrawTypeFromKind(e->m_nKind) == DrawType::Relation)
                n << Name(e);
        n.sort();
        return n;
    }();
    // Client is linked to both associations. The second of them to be treated finds A_C taken and
    // tries A_Cl, which the entity added above holds, so the result is A_Cl_1. Entities and
    // associations thus share one set of names.
    EXPECT_EQ(names, (QStringList{QStringLiteral("A_C"), QStringLiteral("A_Ca"), QStringLiteral("A_Cl_1"),
                                  QStringLiteral("A_P")}));
    EXPECT_NE(Find<CDrawEntite>(QStringLiteral("Acheter")), nullptr);
    EXPECT_NE(Find<CDrawEntite>(QStringLiteral("Aimer")), nullptr);
}

TEST_F(TransformTest, AnAssociationWithoutATableOfItsOwnIsLeftAsItIsAndNamed)
{
    // One row of the table: `what` labels the failures, `codes` are the cardinalities for Client
    // and then Produit, and `table` is copied to bTableCorrespondance. An empty `legs` selects the
    // checks for a refusal.
    struct Case {
        const char* what;
        QList<int> codes;
        int table;
        QStringList legs; // the new associations, none when refused
    };
    // A leg with a maximum of 1 is refused without the correspondence table and accepted with it,
    // while a single leg is refused either way. Free cardinalities are accepted like those with a
    // maximum of n.
    const Case cases[] = {
        {"a (1,1) leg", {CARD_1_1, CARD_0_N}, 0, {}},
        {"a (0,1) leg", {CARD_0_1, CARD_1_N}, 0, {}},
        {"a single leg, even with the table", {CARD_0_N}, 1, {}},
        // The table's key is Client's: the new entity is identified through Client only.
        {"a (0,1) leg with the table",
         {CARD_0_1, CARD_0_N},
         1,
         {QStringLiteral("association L_C [] Client 0,1 / Louer 1,1 rel"),
          QStringLiteral("association L_P [] Louer 1,1 / Produit 0,n")}},
        {"free cardinalities",
         {CARD_LIBRE, CARD_0_N},
         0,
         {QStringLiteral("association L_C [] Client libre / Louer 1,1 rel"),
          QStringLiteral("association L_P [] Louer 1,1 rel / Produit 0,n")}},
    };
    for (const Case& c : cases) {
        QList<std::pair<CDrawEntite*, int>> legs;
        // There are two ends, so a row may hold at most two codes; a third would index past this
        // array.
        CDrawEntite* ends[] = {client, product};
        for (int i = 0; i < c.codes.size(); ++i)
            legs.append({ends[i], c.codes[i]});
        CDrawRelation* r = Association(QStringLiteral("Louer"), CPoint(380, 250), legs);
        // Set before Open so that the snapshots, and the association found again afterwards, carry
        // the flag.
        r->bTableCorrespondance = c.table;
        Open();
        r = Find<CDrawRelation>(QStringLiteral("Louer"));
        ASSERT_NE(r, nullptr);
        // The prompt lives as long as the fixture, so a refusal in an earlier row would otherwise
        // still be in the list.
        prompt.messages.clear();
        const QByteArray before = SaveModel(doc);

        PressCtrlD({r});

        if (!c.legs.isEmpty()) {
            EXPECT_TRUE(prompt.messages.isEmpty()) << c.what;
            EXPECT_NE(Find<CDrawEntite>(QStringLiteral("Louer")), nullptr) << c.what;
            EXPECT_EQ(Find<CDrawRelation>(QStringLiteral("Louer")), nullptr) << c.what;
            // The trailing space in the filter picks the association lines out of the description;
            // the entities are checked by Find above.
            EXPECT_EQ(Describe(doc).filter(QStringLiteral("association ")), c.legs) << c.what;
        } else {
            EXPECT_TRUE(SaveModel(doc) == before) << c.what;
            EXPECT_EQ(prompt.messages,
                      QStringList{QStringLiteral(
                          "L’association « Louer » ne peut pas être transformée en entité : seule une association "
                          "d’au moins deux pattes qui génère une table dans le MLD (pattes de cardinalité maximale "
                          "n, ou table de correspondance) peut l’être.")})
                << c.what;
            // The condition is never true, so this just runs events until the time limit. A commit
            // posted by mistake would land in that time, and the stack would no longer have the
            // size of 1 that Open left.
            PumpUntil([] { return false; }, 50);
            EXPECT_EQ(doc.m_undoStack.size(), 1) << c.what << ": no undo step for nothing";
        }
        // Next case on a clean sheet of the same three entities.
        for (CDrawObj* e : QList<CDrawObj*>(doc.m_objets))
            if (doc.Contains(e) && (DrawTypeFromKind(e->m_nKind) == DrawType::Relation
                                    || (DrawTypeFromKind(e->m_nKind) == DrawType::Entite && Name(e) == QStringLiteral("Louer"))))
                doc.RemoveObject(view, e, true);
    }
}

TEST_F(TransformTest, TheAssociationDialogsButtonConfirmsThenTransforms)
{
    // Has to come before EditObject, which relies on the registered dialogs.
    RegisterElementDialogs();
    CDrawRelation* buy = Association(QStringLiteral("Acheter"), CPoint(380, 250), {{client, CARD_0_N}, {product, CARD_0_N}});
    Open();
    buy = Find<CDrawRelation>(QStringLiteral("Acheter"));
    const auto steps = doc.m_undoStack.size();
    view->Select(buy, false);
    // Queued ahead of EditObject, which returns only once the dialog is done. The lambda runs in
    // between and clicks the button.
    WhenModal(QStringLiteral("Association"), [](QDialog* dialog) {
        auto* button = dialog->findChild<QToolButton*>(QStringLiteral("transformer"));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        EXPECT_EQ(button->toolTip(), QStringLiteral("Transformer l’association en entité"));
        QTest::mouseClick(button, Qt::LeftButton);
    });
    // The association is addressed by a point, its centre, as a double click on the sheet would
    // be.
    view->EditObject(buy->ptCentre);

    EXPECT_EQ(Find<CDrawRelation>(QStringLiteral("Acheter")), nullptr);
    EXPECT_NE(Find<CDrawEntite>(QStringLiteral("Acheter")), nullptr);
    EXPECT_NE(Find<CDrawRelation>(QStringLiteral("A_C")), nullptr);
    EXPECT_NE(Find<CDrawRelation>(QStringLiteral("A_P")), nullptr);
    // The dialog's values changed nothing: the transformation is the one step.
    EXPECT_TRUE(PumpUntil([&] { return doc.m_undoStack.size() == steps + 1; }));
    // Waiting on after the expected step shows that closing the dialog adds no second one.
    PumpUntil([] { return false; }, 50);
    EXPECT_EQ(doc.m_undoStack.size(), steps + 1);
}

TEST_F(TransformTest, ProgrammaticCreationMakesWhatTheToolsMake)
{
    Open();
    const CPoint scroll = view->ScrollPosition();
    // The default name is built from this counter, so it is read before the creation: with a count
    // of 3 the new entity is "Entité 4".
    const int entities = doc.m_compteurs[std::size_t(CZizarirDoc::CompteurEntite)];

    // An empty name keeps the tool's default name; the box spans the two points even far
    // outside the window, which does not scroll.
    CDrawObj* e = view->CreateEntite(view->LPtoDP(CPoint(1500, 1500)), view->LPtoDP(CPoint(1700, 1650)), nullptr, {});
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Name(e), QStringLiteral("Entité %1").arg(entities + 1));
    // The creation functions take device points, hence LPtoDP in the calls, while the stored box
    // is in logical coordinates. The round trip must give back exactly the point passed.
    EXPECT_EQ(static_cast<CDrawEntite*>(e)->m_rcEntite.TopLeft(), CPoint(1500, 1500));
    EXPECT_EQ(view->ScrollPosition(), scroll);
    EXPECT_EQ(view->m_lstSelection.value(0), e);
    // Creation goes through the mouse tools, so the test makes sure that no mouse capture is left
    // behind.
    EXPECT_FALSE(view->HasCapture());

    // A taken name is made unique; a model's texts come along.
    CDrawObj* copy = view->CreateEntite(view->LPtoDP(CPoint(900, 300)), view->LPtoDP(CPoint(1000, 400)), client,
                                        QStringLiteral("Client"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Name(copy), QStringLiteral("Client_1"));
    ASSERT_EQ(copy->m_pCorps->lstParametres.size(), 1);
    EXPECT_EQ(copy->m_pCorps->lstParametres.first()->strNom, QStringLiteral("id_client"));

    CDrawObj* r = view->CreateRelation(view->LPtoDP(CPoint(800, 100)), QStringLiteral("Vendre"));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Name(r), QStringLiteral("Vendre"));
    EXPECT_EQ(static_cast<CDrawRelation*>(r)->ptCentre, CPoint(800, 100));
    CDrawObj* leg = view->CreateLien(product, r, nullptr);
    ASSERT_NE(leg, nullptr);
    EXPECT_EQ(static_cast<CDrawArc*>(leg)->GetEntite(), product);
    // A CIF needs an association of three legs or more.
    ASSERT_NE(view->CreateLien(client, r, nullptr), nullptr);
    ASSERT_NE(view->CreateLien(catalogue, r, nullptr), nullptr);

    CDrawObj* block = view->CreateTitre(view->LPtoDP(CPoint(50, 700)), view->LPtoDP(CPoint(250, 760)),
                                        QStringLiteral("Note\r\nsuite"));
    ASSERT_NE(block, nullptr);
    // The "\r\n" in the text separates lines and is not kept in either of them.
    EXPECT_EQ(block->m_pTitre->lstLignes, (QStringList{QStringLiteral("Note"), QStringLiteral("suite")}));

    CDrawObj* cif = view->CreateCif(view->LPtoDP(CPoint(700, 400)), {});
    ASSERT_NE(cif, nullptr);
    const auto count = doc.m_objets.size();
    // The text block is no valid end for this link, so null is expected. The unchanged count shows
    // that no half-made element stays in the document.
    EXPECT_EQ(view->CreateLienCif(cif, block), nullptr);
    EXPECT_EQ(doc.m_objets.size(), count);
    EXPECT_NE(view->CreateLienCif(cif, r), nullptr);

    // Nothing was posted: the caller regenerates once after its batch.
    PumpUntil([] { return false; }, 50);
    // Open left one state on the stack, and the creations above must not have added to it.
    EXPECT_EQ(doc.m_undoStack.size(), 1);
}

TEST_F(TransformTest, OverlappingBoxesPutTheNewAssociationBetweenTheCentres)
{
    // The association sits inside Client's box: no border crossing between the boxes.
    CDrawRelation* buy = Association(QStringLiteral("Acheter"), CPoint(120, 110), {{client, CARD_0_N}, {product, CARD_0_N}});
    Open();
    buy = Find<CDrawRelation>(QStringLiteral("Acheter"));
    PressCtrlD({buy});
    auto* entity = Find<CDrawEntite>(QStringLiteral("Acheter"));
    auto* toClient = Find<CDrawRelation>(QStringLiteral("A_C"));
    ASSERT_TRUE(entity && toClient);
    // The midpoint is taken from the boxes as they are after the command, so the tolerance of 10
    // below absorbs the shift caused by sizing the entity.
    const CPoint a = client->m_rcEntite.CenterPoint(), b = entity->m_rcEntite.CenterPoint();
    // The entity is sized to its texts after the association was placed.
    EXPECT_NEAR(toClient->ptCentre.x, (a.x + b.x) / 2, 10);
    EXPECT_NEAR(toClient->ptCentre.y, (a.y + b.y) / 2, 10);
}

TEST_F(TransformTest, WithSnappingTheNewElementsEndOnTheGrid)
{
    doc.m_nGrille = 20;
    doc.m_bMagnetisme = 1;
    // The second value is the half-grid flag and the third the step it leads to: 20 with the flag
    // off, 10 with it on. The centre (383, 247) is a multiple of neither, so an unsnapped position
    // would show.
    for (const auto& [name, fine, step] : {std::tuple{"Acheter", 0, 20}, std::tuple{"Vendre", 1, 10}}) {
        doc.m_bDemiGrille = fine;
        Association(QString::fromLatin1(name), CPoint(383, 247), {{client, CARD_0_N}, {product, CARD_1_N}});
        Open();
        PressCtrlD({Find<CDrawRelation>(QString::fromLatin1(name))});
        auto* entity = Find<CDrawEntite>(QString::fromLatin1(name));
        ASSERT_NE(entity, nullptr) << name;
        const CRect r = entity->m_rcEntite;
        // Checking all four edges covers the size as well as the position, since a width between
        // two multiples of the step is itself a multiple.
        for (int v : {r.left, r.top, r.right, r.bottom})
            EXPECT_EQ(v % step, 0) << name << " entity " << v;
        // The first round's associations are still in the document during the second, so the
        // initial separates them: "A_" for Acheter, "V_" for Vendre. The count then proves that
        // the loop really checked two.
        int relations = 0;
        for (CDrawObj* e : doc.m_objets) {
            auto* relation = dynamic_cast<CDrawRelation*>(e);
            if (!relation || DrawTypeFromKind(e->m_nKind) != DrawType::Relation
                || !Name(relation).startsWith(QString::fromLatin1(name).left(1) + QLatin1Char('_')))
                continue;
            ++relations;
            EXPECT_EQ(relation->ptCentre.x % step, 0) << name << " " << Name(relation).toStdString();
            EXPECT_EQ(relation->ptCentre.y % step, 0) << name << " " << Name(relation).toStdString();
        }
        EXPECT_EQ(relations, 2) << name;
    }
}

TEST_F(TransformTest, TheNewEntityAndAssociationsLeaveTheLabelsInSight)
{
    // Attributes that make the new entity much larger than the ellipse it replaces.
    CDrawRelation* buy = Association(QStringLiteral("Acheter"), CPoint(380, 270),
                                     {{client, CARD_0_N}, {product, CARD_1_N}, {catalogue, CARD_0_N}});
    for (const char* name : {"quantite_commandee", "prix_unitaire_negocie", "date_de_livraison", "remise"}) {
        auto* attribute = new CUnParametre;
        attribute->strNom = QString::fromLatin1(name);
        buy->m_pCorps->lstParametres.append(attribute);
    }
    Open();
    PressCtrlD({Find<CDrawRelation>(QStringLiteral("Acheter"))});
    // The window is enlarged and the layout recalculated before the picture is taken and the label
    // positions are read.
    view->resize(900, 800);
    view->RecalcObjects();
    QCoreApplication::processEvents();
    Grab(view, QStringLiteral("transform_labels"));

    auto* entity = Find<CDrawEntite>(QStringLiteral("Acheter"));
    ASSERT_NE(entity, nullptr);
    QList<CDrawTexte*> labels;
    for (CDrawObj* e : doc.m_objets)
        if (DrawTypeFromKind(e->m_nKind) == DrawType::Arc && !e->m_pPrecedent && e->GetBodyText())
            labels.append(e->GetBodyText());
    // Three associations with two legs each make six. Taking only nodes without a predecessor
    // counts a leg once, however many nodes it has.
    ASSERT_EQ(labels.size(), 6);
    // The entity holds its attributes, and none of the six labels lies under it.
    const CSize body = entity->m_pCorps->GetTextSize(view, 0, false);
    EXPECT_GE(entity->m_rcEntite.Width(), body.cx);
    CRect box = entity->GetDrawnBox(view);
    // The box and the labels are both normalized, so that swapped edges cannot make a real overlap
    // look empty.
    box.NormalizeRect();
    for (CDrawTexte* label : labels) {
        CRect r = label->GetRect(view);
        // A sentinel rectangle is not a real position, and comparing it with the box would prove
        // nothing about the label.
        ASSERT_FALSE(IsSentinel(r));
        r.NormalizeRect();
        CRect overlap;
        EXPECT_FALSE(overlap.IntersectRect(r, box)) << "a label at " << r.left << "," << r.top;
    }
}
