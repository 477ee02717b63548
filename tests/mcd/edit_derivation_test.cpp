// An edit that says what it changed is derived around it: the model comes out as a
// derivation of the whole model leaves it, its undo step gives back the model as it was, and
// an edit whose checks change something or take an element out is derived whole.
#include "circle_fixture.h"
#include "model/chain_walk.h"
#include "model/layout_scope.h"
#include "support/byte_difference.h"

namespace {

class EditDerivationTest : public CircleTest {
protected:
    // A ternary "Passer" with a CIF, and a line of entities joined by binary associations,
    // long enough for its far end to be out of the checks' reach. The entity at 6 comes from
    // another model.
    void SetUp() override
    {
        CircleTest::SetUp();
        passer = Ternary(QStringLiteral("Passer"), ends);
        cif = Cif();
        CifLink(cif, passer);
        CifLink(cif, ends[0], true);
        CifLink(cif, ends[1]);
        CDrawEntite* previous = ends[2];
        for (int i = 0; i < 30; ++i) {
            CDrawEntite* next = Entity(QStringLiteral("L%1").arg(i));
            AddAttribute(next, QStringLiteral("code_%1").arg(i))->bIdentifiant = 1;
            CDrawRelation* r = Association(QStringLiteral("R%1").arg(i));
            Leg(previous, r);
            Leg(next, r, i % 2 ? CARD_0_1 : CARD_1_1);
            line.push_back(next);
            joins.push_back(r);
            previous = next;
        }
        line[6]->m_bModeleExterne = 1;
        doc.CommitEdit(CZizarirDoc::Commit::Regenerate);
    }

    // The undo state of the model as it stands, written whole, after a derivation of the
    // whole model when `derived`.
    QByteArray WholeState(bool derived)
    {
        doc.CommitEdit(derived ? CZizarirDoc::Commit::Regenerate : CZizarirDoc::Commit::Snapshot);
        return doc.m_undoStack.last().bytes;
    }

    CDrawObj* Named(const QString& title)
    {
        for (CDrawObj* e : doc.m_objets)
            if (e->m_pTitre && e->m_nKind != DrawKind::Texte && e->m_pTitre->lstLignes == QStringList{title})
                return e;
        return nullptr;
    }

    // What the user sees of each element: its kind, its texts' lines and items, and what the
    // checks set; in no order, as an undo arranges the list and numbers the elements anew.
    QStringList Content()
    {
        QStringList content;
        for (const CDrawObj* e : doc.m_objets) {
            QList<int> checked;
            e->AppendCheckedState(checked);
            QString seen = QString::fromLatin1(typeid(*e).name());
            for (const int value : checked)
                seen += QLatin1Char(' ') + QString::number(value);
            if (const CDrawTexte* text = const_cast<CDrawObj*>(e)->AsText()) {
                seen += QLatin1Char(' ') + text->lstLignes.join(QLatin1Char('|'));
                for (const CUnParametre* item : text->lstParametres)
                    seen += QLatin1Char(' ') + item->strNom + QString::number(item->nCardinalite);
            }
            content.append(seen);
        }
        content.sort();
        return content;
    }

    QList<int> CheckedState()
    {
        QList<int> state;
        for (const CDrawObj* e : doc.m_objets)
            e->AppendCheckedState(state);
        return state;
    }

    // The step just committed left the model as a whole derivation does, and undoing the
    // whole derivation then the step gives back the model as it was `before`.
    void ExpectAsWholeAndUndone(const QStringList& before)
    {
        const QByteArray after = doc.m_undoStack.last().bytes;
        const QList<int> checked = CheckedState();
        EXPECT_EQ(FirstDifference(WholeState(true), after), -1);
        EXPECT_EQ(CheckedState(), checked);
        doc.UndoRedo(true); // the whole model derived again
        doc.UndoRedo(true); // the step
        EXPECT_EQ(Content(), before);
    }

    // The edit of `element` committed as a dialog's OK commits i
    void Commit(CDrawObj* element)
    {
        Changed();
        const ObjectList edited = LayoutNeighbourhood(doc, {element});
        doc.CommitEdit(CZizarirDoc::Commit::Regenerate, &edited);
    }

    std::vector<CDrawEntite*> ends;
    std::vector<CDrawEntite*> line;
    std::vector<CDrawRelation*> joins;
    CDrawRelation* passer = nullptr;
    CDrawCif* cif = nullptr;
};

int CifLinks(const CZizarirDoc& doc)
{
    return int(std::count_if(doc.m_objets.cbegin(), doc.m_objets.cend(),
                             [](const CDrawObj* e) { return e->GetType() == DrawType::ArcCif && !e->m_pPrecedent; }));
}

TEST_F(EditDerivationTest, TheModelComesOutAsTheWholeDerivationLeavesItAndUndoGivesItBack)
{
    // Each edit starts from the model as SetUp made it, the one before undone.
    const struct {
        const char* what;
        std::function<CDrawObj*()> edit;
        std::function<void()> expect;
    } cases[] = {
        {"an attribute renamed beside the CIF",
         [this] {
             CDrawObj* a = Named(QStringLiteral("A"));
             AddAttribute(a, QStringLiteral("libelle"));
             return a;
         },
         [this] { EXPECT_EQ(CifLinks(doc), 3); }},
        {"an entity renamed at the line's far end",
         [this] {
             CDrawObj* last = Named(QStringLiteral("L29"));
             last->m_pTitre->lstLignes = QStringList{QStringLiteral("Dernière")};
             return last;
         },
         [this] { EXPECT_NE(Named(QStringLiteral("Dernière")), nullptr); }},
        {"an entity taken from another model beside one that is", // their association is too
         [this] {
             auto* entity = static_cast<CDrawEntite*>(Named(QStringLiteral("L5")));
             entity->m_bModeleExterne = 1;
             return entity;
         },
         [this] {
             EXPECT_TRUE(Named(QStringLiteral("R6"))->IsDerived());
             EXPECT_FALSE(Named(QStringLiteral("R5"))->IsDerived());
         }},
        {"a leg of the CIF's association made (1,1)", // the CIF is unlinked
         [this] {
             ObjectList legs;
             static_cast<CDrawRelation*>(Named(QStringLiteral("Passer")))->GetLiens(legs);
             legs.first()->GetBodyText()->lstParametres.first()->nCardinalite = CARD_1_1;
             return legs.first();
         },
         [this] { EXPECT_EQ(CifLinks(doc), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList before = Content();
        Commit(c.edit());
        c.expect();
        ExpectAsWholeAndUndone(before);
    }
}

TEST_F(EditDerivationTest, AnEditIsCheckedAroundItWithinTheChecksReachAndNoFurther)
{
    line[29]->m_pTitre->lstLignes = QStringList{QStringLiteral("Dernière")};
    Changed();
    const std::optional<QSet<const CDrawObj*>> around = doc.DeriveAround(LayoutNeighbourhood(doc, {line[29]}));
    ASSERT_TRUE(around.has_value());
    EXPECT_TRUE(around->contains(line[29]->m_pTitre));
    EXPECT_TRUE(around->contains(joins[28]));
    EXPECT_TRUE(around->contains(line[27]));
    EXPECT_FALSE(around->contains(joins[26]));
    EXPECT_FALSE(around->contains(passer));

    // Near the CIF, a leg made (1,1) takes the CIF's links out: the whole model is derived.
    ObjectList legs;
    passer->GetLiens(legs);
    legs.first()->GetBodyText()->lstParametres.first()->nCardinalite = CARD_1_1;
    Changed();
    EXPECT_FALSE(doc.DeriveAround(LayoutNeighbourhood(doc, {legs.first()})).has_value());
    EXPECT_EQ(CifLinks(doc), 3);
}

TEST_F(EditDerivationTest, ADeletionThatNamesWhatItWasJoinedToIsDerivedAroundThat)
{
    // Each deletion starts from the model as SetUp made it, the one before undone; the
    // elements named are those still in the model that were joined to what went.
    const struct {
        const char* title;
        bool around;
    } cases[] = {
        {"L29", true}, // the line's far end and its leg
        {"L15", true}, // the line cut in two
        {"A", false},  // the CIF's association loses a leg: its checks change, the whole model is derived
    };
    for (const auto& c : cases) {
        const QString title = QString::fromLatin1(c.title);
        SCOPED_TRACE(c.title);
        const QStringList before = Content();
        CDrawObj* going = Named(title);
        ASSERT_NE(going, nullptr);
        QSet<const CDrawObj*> near;
        for (CDrawObj* linked : going->m_liens) {
            for (CDrawObj* node : ChainFromLast(linked)) {
                near.insert(node->m_pProprietaire);
                for (CDrawObj* far : node->m_liens)
                    near.insert(far);
            }
        }
        const qsizetype count = doc.m_objets.size();
        doc.RemoveObject(nullptr, going, false);
        ASSERT_LT(doc.m_objets.size(), count);
        for (CDrawObj* e : doc.m_objets)
            e->m_liens.clear();
        for (CDrawObj* e : doc.m_objets)
            e->RegisterLinks(true);
        for (CDrawObj* e : doc.m_objets)
            e->InvalidateCaches();
        ObjectList joined;
        for (CDrawObj* e : doc.m_objets)
            if (near.contains(e))
                joined.append(e);
        ASSERT_FALSE(joined.isEmpty());
        const quint64 derivations = doc.Derivations();
        doc.RequestCommit(CZizarirDoc::Commit::Regenerate, joined);
        doc.FlushCommit();
        // Derived around, a debug build checks that against a whole derivation besides.
#ifndef NDEBUG
        EXPECT_EQ(doc.Derivations() - derivations, c.around ? 2U : 1U);
#endif
        ExpectAsWholeAndUndone(before);
    }

    // Another edit in the same step, which does not say what it changed: the whole model.
    CDrawObj* last = Named(QStringLiteral("L29"));
    last->m_pTitre->lstLignes = QStringList{QStringLiteral("Dernière")};
    const quint64 derivations = doc.Derivations();
    doc.RequestCommit(CZizarirDoc::Commit::Regenerate, {last});
    doc.RequestCommit(CZizarirDoc::Commit::Regenerate);
    doc.FlushCommit();
    EXPECT_EQ(doc.Derivations() - derivations, 1U);
}

} // namespace
