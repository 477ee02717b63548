// Links drawn in the three presentations on the offscreen platform: each link kind runs
// from an element on the left to one on the right, and the pictures are checked at the
// right end (its marker), along the line (solid, dotted or missing) and beside the label's
// anchor. The pictures are kept in the test output folder for review.
#include "common/render_support.h"
#include "common/text_measurer.h"
#include "mcd/draw_cif.h"
#include "mcd/draw_contrainte.h"
#include "mcd/draw_heritage.h"
#include "mcd/draw_regle.h"
#include "mcd/mcd_fixture.h"
#include "platform/gdi_qt.h"
#include "support/measuring_view.h"
#include "mcd/draw_arc.h"
#include "mcd/draw_arc_cif.h"
#include "mcd/draw_arc_contrainte.h"
#include "mcd/draw_arc_heritage.h"
#include "mcd/draw_arc_heritage_uml.h"
#include "mcd/draw_arc_objet_libre.h"
#include "mcd/draw_arc_regle.h"
#include "mcd/leg_items.h"
#include "mcd/link_creation.h"
#include "support/placed_element.h"
#include "support/link_chain.h"

namespace {

constexpr int kLineY = 150;
constexpr int kCanvasWidth = 480;
constexpr int kCanvasHeight = 300;

const char* Name(Shown p) { return p == Shown::MCD ? "mcd" : (p == Shown::UML ? "uml" : "mld"); }

// Ink of a rectangle area: how many pixels differ from white.
int InkCount(const RenderCanvas& c, QRect area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += c.inked(x, y) ? 1 : 0;
    return n;
}

// Along a row, the share of background pixels between two x: 0 for a solid line, more for
// a dotted one.
int GapCount(const RenderCanvas& c, int y, int x0, int x1)
{
    int gaps = 0;
    for (int x = x0; x <= x1; ++x)
        gaps += (!c.inked(x, y) && !c.inked(x, y - 1) && !c.inked(x, y + 1)) ? 1 : 0;
    return gaps;
}

} // namespace

class LinkDrawingTest : public McdTest {
protected:
    void SetUp() override
    {
        McdTest::SetUp();
        RegisterTestElements();
        doc.m_bMagnetisme = 0;
    }

    // Every link in the body pass, as the view paints them (elements excluded).
    std::unique_ptr<RenderCanvas> Render(Shown presentation, const QString& name)
    {
        Show(view, presentation);
        for (CDrawObj* e : doc.m_objets) {
            e->InvalidateCaches();
            e->ResetLayoutCache(true);
        }
        auto canvas = std::make_unique<RenderCanvas>(QSize(kCanvasWidth, kCanvasHeight));
        for (bool shadow : {true, false})
            for (CDrawObj* e : doc.m_objets)
                if (dynamic_cast<CDrawArc*>(e))
                    e->Draw(&view, *canvas->dc, shadow);
        canvas->save(name + QLatin1Char('_') + QLatin1String(Name(presentation)));
        return canvas;
    }

    // The left and right boxes of a case: the right one's left edge is at x = 360.
    PlacedElement* Left(int kind) { return AddPlacedElement(doc, kind, CPoint(60, kLineY)); }
    PlacedElement* Right(int kind) { return AddPlacedElement(doc, kind, CPoint(410, kLineY)); }

    // Whether something is drawn just left of the right box (a marker there) beyond the
    // line itself: pixels off the line's row.
    static bool MarkerAtRight(const RenderCanvas& c, int border = 360)
    {
        return InkCount(c, QRect(border - 16, kLineY - 7, 15, 5)) + InkCount(c, QRect(border - 16, kLineY + 3, 15, 5))
            > 0;
    }
    static bool LineDrawn(const RenderCanvas& c) { return InkCount(c, QRect(200, kLineY - 2, 40, 5)) > 0; }
    static bool Dotted(const RenderCanvas& c) { return GapCount(c, kLineY, 150, 250) > 10; }
};

// Every typed link: where it shows, whether it is dotted, and its marker at the right end.
TEST_F(LinkDrawingTest, TypedLinksInEachPresentation)
{
    struct Case {
        const char* name;
        int leftKind;
        int rightKind;
        int linkKind;
        int cible;
        // Per presentation MCD, UML, MLD: 0 not drawn, 1 solid, 2 dotted; marker at the right.
        int drawn[3];
        bool marker[3];
    };
    const Case cases[] = {
        {"cif_to_entity_target", DrawKind::Cif, DrawKind::Entite, DrawKind::ArcCif, 1, {1, 0, 0}, {true}},
        {"cif_to_entity", DrawKind::Cif, DrawKind::Entite, DrawKind::ArcCif, 0, {1, 0, 0}, {false}},
        {"cif_to_association", DrawKind::Cif, DrawKind::Relation, DrawKind::ArcCif, 1, {2, 0, 0}, {false}},
        {"rule_to_entity", DrawKind::Regle, DrawKind::Entite, DrawKind::ArcRegle, 0, {2, 2, 0}, {false}},
        {"rule_to_cif", DrawKind::Regle, DrawKind::Cif, DrawKind::ArcRegle, 0, {2, 0, 0}, {false}},
        {"free_between_shapes", DrawKind::Rectangle, DrawKind::Ellipse, DrawKind::ArcObjetLibre, 0, {1, 1, 1},
         {true, true, true}},
        {"free_to_entity", DrawKind::Rectangle, DrawKind::Entite, DrawKind::ArcObjetLibre, 0, {1, 1, 1}, {}},
    };
    doc.m_settings.AfficherFluxEntreRegle = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.DeleteAllObjects();
        auto nodes = [&]() -> std::vector<CDrawArc*> {
            CDrawObj* from = Left(c.leftKind);
            CDrawObj* to = Right(c.rightKind);
            switch (c.linkKind) {
            case DrawKind::ArcCif: {
                auto chain = MakeLinkNodes<CDrawArcCif>(doc, from, to);
                chain.front()->SetCible(c.cible);
                return {chain.begin(), chain.end()};
            }
            case DrawKind::ArcRegle: {
                auto chain = MakeLinkNodes<CDrawArcRegle>(doc, from, to);
                return {chain.begin(), chain.end()};
            }
            default: {
                auto chain = MakeLinkNodes<CDrawArcObjetLibre>(doc, from, to);
                return {chain.begin(), chain.end()};
            }
            }
        }();
        ASSERT_EQ(nodes.size(), 2u);
        for (const Shown p : {Shown::MCD, Shown::UML, Shown::MLD}) {
            SCOPED_TRACE(Name(p));
            const int i = int(p);
            const auto rendered = Render(p, QString::fromLatin1(c.name));
            const RenderCanvas& canvas = *rendered;
            EXPECT_EQ(LineDrawn(canvas), c.drawn[i] != 0);
            if (c.drawn[i] == 0)
                continue;
            EXPECT_EQ(Dotted(canvas), c.drawn[i] == 2);
            EXPECT_EQ(MarkerAtRight(canvas), c.marker[i]);
        }
    }
}

// Legs between real entities and an association: E1 on the left, the association in the
// middle, E2 on the right; the leg to E2 is the one whose right end is checked.
class LegDrawingTest : public LinkDrawingTest {
protected:
    void SetUp() override
    {
        LinkDrawingTest::SetUp();
        e1 = Entity(QStringLiteral("E1"), CRect(20, 110, 120, 190));
        a = Association(QStringLiteral("A"), CPoint(240, kLineY));
        e2 = Entity(QStringLiteral("E2"), CRect(360, 110, 460, 190));
        toE1 = CreateLink(doc, &view, a, CPoint(240, kLineY), e1, CPoint(70, kLineY), {});
        toE2 = CreateLink(doc, &view, a, CPoint(240, kLineY), e2, CPoint(410, kLineY), {});
        CardinalityItem(toE1)->nCardinalite = CARD_1_1;
        CardinalityItem(toE2)->nCardinalite = CARD_0_N;
    }

    CDrawEntite* e1 = nullptr;
    CDrawRelation* a = nullptr;
    CDrawEntite* e2 = nullptr;
    CDrawArc* toE1 = nullptr;
    CDrawArc* toE2 = nullptr;
};

TEST_F(LegDrawingTest, EndMarkersOfALegInEachPresentationAndNotation)
{
    ASSERT_NE(toE1, nullptr);
    ASSERT_NE(toE2, nullptr);
    ModelSettings& s = doc.m_settings;
    const struct {
        const char* name;
        Shown presentation;
        int flecheSiDF;
        int formatMld;
        int opposeRelatif;
        int crowGlyph;
        bool marker;
        bool dashed;
    } cases[] = {
        {"leg_df_arrow", Shown::MCD, 1, 0, 0, 0, true, false},
        {"leg_no_df_arrow", Shown::MCD, 0, 0, 0, 0, false, false},
        {"leg_mld_arrow", Shown::MLD, 0, 0, 0, 0, true, false},
        {"leg_mld_crowsfoot", Shown::MLD, 0, 1, 0, 3, true, false},
        {"leg_mld_crowsfoot_none", Shown::MLD, 0, 1, 0, 0, false, true},
        {"leg_uml_plain", Shown::UML, 1, 0, 0, 0, false, false},
        {"leg_uml_diamond", Shown::UML, 0, 0, 1, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s.AfficherFlecheSiDF = c.flecheSiDF;
        s.ArcFormatLienMLD = c.formatMld;
        toE2->SetCardinaliteOpposee(QStringLiteral("0..*"), c.opposeRelatif, 0);
        toE2->SetCrowFootEnds(c.crowGlyph, c.crowGlyph ? 1 : 0, 0, 0);
        const auto canvas = Render(c.presentation, QString::fromLatin1(c.name));
        EXPECT_EQ(MarkerAtRight(*canvas), c.marker);
        EXPECT_EQ(GapCount(*canvas, kLineY, 290, 340) > 5, c.dashed);
    }
}

TEST_F(LegDrawingTest, SmoothedLegCurvesThroughTheMiddlesOfItsSegments)
{
    doc.DeleteAllObjects();
    doc.m_settings.CassureArrondie = 0;
    e1 = Entity(QStringLiteral("E1"), CRect(20, 110, 120, 190));
    a = Association(QStringLiteral("A"), CPoint(400, kLineY));
    // Two bends, the middle segment at y = 40.
    CDrawArc* leg = CreateLink(doc, &view, e1, CPoint(70, kLineY), a, CPoint(400, kLineY),
                               {CPoint(160, 40), CPoint(320, 40)});
    ASSERT_NE(leg, nullptr);
    const auto straight = Render(Shown::MCD, QStringLiteral("leg_bends"));
    EXPECT_TRUE(straight->inked(160, 40));
    CardinalityItem(leg)->bLissageCassure = 1;
    const auto smooth = Render(Shown::MCD, QStringLiteral("leg_bends_smoothed"));
    EXPECT_FALSE(smooth->inked(160, 40));
    EXPECT_FALSE(smooth->inked(320, 40));
    EXPECT_TRUE(smooth->inked(240, 40) || smooth->inked(240, 41) || smooth->inked(240, 39));
}

TEST_F(LegDrawingTest, LinksNamedFromOneCounterForEveryKind)
{
    doc.DeleteAllObjects();
    CDrawEntite* e = Entity(QStringLiteral("E"), CRect(20, 20, 120, 80));
    CDrawRelation* r = Association(QStringLiteral("R"), CPoint(300, 50));
    CDrawCif* cif = AddNewCif(doc, &view, CPoint(300, 200));
    CDrawEntite* f = Entity(QStringLiteral("F"), CRect(420, 20, 520, 80));
    // A CIF concerns an association of more than two (0,n) legs: three made beforehand,
    // outside the counter.
    for (int i = 0; i < 3; ++i)
        MakeLinkNodes<CDrawArc>(doc, r, Entity(QStringLiteral("G%1").arg(i), CRect(20 + 150 * i, 300, 120 + 150 * i, 360)));
    doc.m_compteurs.fill(0);
    const struct {
        CDrawObj* from;
        CDrawObj* to;
        const char* name;
        int type;
    } cases[] = {
        {r, e, "Lien 1", DrawType::Arc},
        {cif, r, "A_F 2", DrawType::ArcCif},
        {r, f, "Lien 3", DrawType::Arc},
    };
    for (const auto& c : cases) {
        CDrawArc* head = CreateLink(doc, &view, c.from, c.from->GetCentre(&view), c.to, c.to->GetCentre(&view), {});
        ASSERT_NE(head, nullptr) << c.name;
        EXPECT_EQ(head->m_pTitre->lstLignes, QStringList{QString::fromLatin1(c.name)});
        EXPECT_EQ(head->GetType(), c.type) << c.name;
    }
    // An association does not end a link from an association; an element not itself.
    EXPECT_EQ(CreateLink(doc, &view, r, CPoint(300, 50), r, CPoint(300, 50), {}), nullptr);
    EXPECT_EQ(CreateLink(doc, &view, r, CPoint(300, 50), AddNewRelation(doc, &view, CPoint(600, 50)),
                         CPoint(600, 50), {}),
              nullptr);
}

TEST(LinkClassChoice, FirstMatchingRowWins)
{
    using namespace DrawKind;
    const struct {
        int from, to, kind;
        const char* base;
    } cases[] = {
        {Relation, Entite, Arc, "Lien"},       {Cif, Relation, ArcCif, "A_F"},
        {Contrainte, Cif, ArcContrainte, "A_C"}, {Heritage, Entite, ArcHeritage, "A_H"},
        {Regle, Heritage, ArcRegle, "A_R"},    {Rectangle, Regle, ArcObjetLibre, "A_F"},
    };
    for (const auto& c : cases) {
        const LinkClassChoice choice = ChooseLinkClass(c.from, c.to);
        EXPECT_EQ(choice.kind, c.kind) << c.base;
        EXPECT_EQ(choice.baseName, QString::fromLatin1(c.base));
        EXPECT_EQ(choice.text, c.kind == Arc ? QStringLiteral("2") : QString());
    }
    EXPECT_EQ(LinkEndMask(Entite, false) & Entite, 0);
    EXPECT_EQ(LinkEndMask(Entite, true) & Entite, Entite);
    EXPECT_EQ(LinkEndMask(Prof, true), 0);
}

TEST_F(LegDrawingTest, ContextMenuOfEachLegKind)
{
    auto ids = [](const QList<LinkMenuItem>& items) {
        QList<int> out;
        for (const LinkMenuItem& i : items)
            out.append(i.id);
        return out;
    };
    CUnParametre* card = CardinalityItem(toE2);
    const struct {
        int code;
        int relatif;
        int format;
        QList<int> expected;
    } cases[] = {
        {CARD_0_N, 0, 0, {1003, 1004, 1005, 1009}},
        {CARD_1_1, 0, 0, {1003, 1005, 1008, 1009}},
        {CARD_1_1, 1, 0, {1003, 1004, 1008, 1009}},
        {CARD_0_1, 0, 1, {1004, 1006, 1008, 1009}},
        {CARD_1_N, 0, 2, {1003, 1004, 1007, 1008}},
    };
    for (const auto& c : cases) {
        card->nCardinalite = c.code;
        card->bIdentifiantRelatif = c.relatif;
        doc.m_settings.ArcFormatIdRelatif = c.format;
        EXPECT_EQ(ids(toE2->GetContextMenuItems(false, true, true)), c.expected) << c.code << " " << c.format;
    }
    // Texts as shown, the underlined relative form.
    EXPECT_EQ(toE2->GetContextMenuItems(false, true, true),
              (QList<LinkMenuItem>{{1003, QStringLiteral("0,1")}, {1004, QStringLiteral("1,1")},
                                   {1007, QStringLiteral("1,1"), true}, {1008, QStringLiteral("0,n")}}));
    // Drawn in the cardinality font, its height kept readable.
    const struct {
        int height, id, shown, underline;
    } fonts[] = {{-8, 1003, -11, 0}, {-30, 1003, -19, 0}, {-14, 1007, -14, 1}, {-10, 1004, -11, 0}, {-19, 1004, -19, 0}};
    for (const auto& f : fonts) {
        doc.m_settings.PoliceCardinalite.lfHeight = f.height;
        const LOGFONTW font = LinkMenuFont(&doc, f.id);
        EXPECT_EQ(font.lfHeight, f.shown) << f.height;
        EXPECT_EQ(font.lfUnderline, f.underline) << f.id;
    }
    // Only the n cardinalities when neither (0,1) nor (1,1) is allowed.
    card->nCardinalite = CARD_0_N;
    EXPECT_EQ(ids(toE2->GetContextMenuItems(false, false, false)), QList<int>{1009});

    // On a bend's handle, and for the typed links, only the bend item.
    const QList<LinkMenuItem> bend{{ID_ARC_SUPPR_CASSURE, QStringLiteral("Supprimer la cassure")}};
    EXPECT_EQ(toE2->GetContextMenuItems(true, true, true), bend);
    CDrawArc* cifLink = MakeLinkChain<CDrawArcCif>(doc, AddNewCif(doc, &view, CPoint(240, 40)), a);
    EXPECT_EQ(cifLink->GetContextMenuItems(false, true, true), QList<LinkMenuItem>{});
    EXPECT_EQ(cifLink->GetContextMenuItems(true, true, true), bend);
}

TEST_F(LegDrawingTest, LabelAnchorsAndAlignments)
{
    // MCD and MLD: the middle of the part of the first segment outside the elements; UML:
    // 10 from the entity, beside the line.
    TextAlignments alignments;
    alignments.fill(6);
    TextAnchors anchors;
    toE2->CalcSize(&view, 1, alignments, anchors);
    const CRect box = e2->GetRect(&view, false, false, true);
    const CPoint mcd = anchors[std::size_t(TextAnchorIndex(0, true))];
    EXPECT_EQ(mcd.y, kLineY);
    EXPECT_GT(mcd.x, 240);
    EXPECT_LT(mcd.x, box.left);
    EXPECT_EQ(alignments[0], 6);
    EXPECT_EQ(alignments[1], 6);
    // UML: the leg leaves E2 on its left side, horizontally: without role, bottom-aligned
    // and right-aligned, 10 from the entity.
    const CRect uml = e2->GetRect(&view, true, false, true);
    const CPoint umlAnchor = anchors[std::size_t(TextAnchorIndex(1, true))];
    EXPECT_LE(std::abs(umlAnchor.x - (uml.left - 10)), 1) << umlAnchor.x << " " << uml.left;
    EXPECT_EQ(umlAnchor.y, kLineY);
    EXPECT_EQ(alignments[2], 2);
    EXPECT_EQ(alignments[3], 8);
    toE2->SetRole(QStringLiteral("chef"), 1, 0, 0);
    alignments.fill(6);
    toE2->CalcSize(&view, 1, alignments, anchors);
    EXPECT_EQ(alignments[3], 6);
}

TEST_F(LegDrawingTest, TwoLeggedAssociationDrawsOneLineInUml)
{
    Show(view, Shown::UML);
    doc.RebuildDerivedUml();
    ASSERT_TRUE(toE1->bFusionUML && toE2->bFusionUML);
    CDrawArc* principal = toE1->bFusionPrincipal ? toE1 : toE2;
    CDrawArc* secondary = principal == toE1 ? toE2 : toE1;
    Show(view, Shown::UML);
    EXPECT_TRUE(principal->IsVisible(&view));
    EXPECT_FALSE(secondary->IsVisible(&view));
    // The secondary leg's labels follow the principal leg.
    EXPECT_EQ(secondary->GetDisplayedSegment(&view), secondary->pFusionAutre);
    Show(view, Shown::MCD);
    EXPECT_EQ(secondary->GetDisplayedSegment(&view), secondary);
    EXPECT_TRUE(secondary->IsVisible(&view));

    // Only the principal leg draws, from one entity's border to the other's.
    doc.m_objets.removeAll(secondary->GetHead());
    doc.m_objets.removeAll(secondary->GetTail());
    const auto canvas = Render(Shown::UML, QStringLiteral("leg_merged"));
    EXPECT_TRUE(LineDrawn(*canvas));
    EXPECT_TRUE(canvas->inked(130, kLineY));
    EXPECT_TRUE(canvas->inked(350, kLineY));
    doc.m_objets.append(secondary->GetHead());
    doc.m_objets.append(secondary->GetTail());
}

TEST_F(LegDrawingTest, LegHiddenInTheMldForAFictiveEntity)
{
    e2->m_bFictive = 1;
    for (CDrawObj* e : doc.m_objets)
        e->InvalidateCaches();
    Show(view, Shown::MLD);
    EXPECT_FALSE(toE2->IsVisible(&view));
    EXPECT_FALSE(toE2->IsSelectable(&view));
    Show(view, Shown::MCD);
    EXPECT_TRUE(toE2->IsVisible(&view));
    EXPECT_TRUE(toE2->IsSelectable(&view));
}

TEST_F(LinkDrawingTest, ConstraintAndInheritanceLinksInEachPresentation)
{
    // An inclusion constraint targeting an association on the right.
    CDrawContrainte* constraint = AddNewContrainte(doc, &view, CPoint(60, kLineY));
    auto* type = new CUnParametre;
    type->nTypeContrainte = CONTRAINTE_I;
    constraint->m_pCorps->lstParametres.prepend(type);
    CDrawRelation* target = Association(QStringLiteral("R"), CPoint(410, kLineY));
    auto link = MakeLinkNodes<CDrawArcContrainte>(doc, constraint, target);
    link.front()->SetCible(1);
    const struct {
        Shown p;
        bool drawn, dotted, marker;
    } constraintCases[] = {
        {Shown::MCD, true, false, true}, {Shown::UML, true, true, true}, {Shown::MLD, false, false, false}};
    for (const auto& c : constraintCases) {
        SCOPED_TRACE(Name(c.p));
        const auto canvas = Render(c.p, QStringLiteral("constraint_inclusion"));
        EXPECT_EQ(LineDrawn(*canvas), c.drawn);
        if (!c.drawn)
            continue;
        EXPECT_EQ(Dotted(*canvas), c.dotted);
        EXPECT_EQ(MarkerAtRight(*canvas, target->GetRect(&view).left), c.marker);
    }

    // A sub-type on the left, the node in the middle, the super-type on the right.
    doc.DeleteAllObjects();
    CDrawEntite* sub = Entity(QStringLiteral("Sub"), CRect(20, 110, 120, 190));
    CDrawHeritage* node = AddNewHeritage(doc, &view, CPoint(240, kLineY));
    CDrawEntite* super = Entity(QStringLiteral("Super"), CRect(360, 110, 460, 190));
    CDrawArc* toSuper = CreateLink(doc, &view, node, node->GetCentre(&view), super, CPoint(410, kLineY), {});
    CDrawArc* toSub = CreateLink(doc, &view, node, node->GetCentre(&view), sub, CPoint(70, kLineY), {});
    ASSERT_NE(toSuper, nullptr);
    ASSERT_NE(toSub, nullptr);
    EXPECT_EQ(static_cast<CDrawArcHeritage*>(toSuper)->IsSurtype(), 1);
    EXPECT_EQ(static_cast<CDrawArcHeritage*>(toSub)->IsSurtype(), 0);
    // The generalisations are derived for the windows that show UML or the MLD.
    Show(view, Shown::UML);
    doc.RebuildDerivedUml();
    ASSERT_FALSE(OfClass<CDrawArcHeritageUML>(doc.m_objets).isEmpty());
    const struct {
        Shown p;
        int format;
        bool line; // the straight generalisation line from the sub-type to the super-type
        bool marker;
    } inheritanceCases[] = {
        {Shown::MCD, 0, false, true},
        {Shown::UML, 0, true, true},
        {Shown::MLD, 0, true, true},
        {Shown::MLD, 1, true, true},
    };
    for (const auto& c : inheritanceCases) {
        SCOPED_TRACE(Name(c.p));
        doc.m_settings.ArcFormatLienMLD = c.format;
        const auto canvas = Render(c.p, QStringLiteral("inheritance_%1").arg(c.format));
        // In the MCD the inheritance links run through the node, off the straight row.
        if (c.p != Shown::MCD) {
            EXPECT_EQ(LineDrawn(*canvas), c.line);
        }
        EXPECT_EQ(MarkerAtRight(*canvas), c.marker);
    }
}

TEST_F(LinkDrawingTest, LegLabelDrawnBesideItsAnchor)
{
    QtMeasuringView qview;
    doc.AttachView(&qview);
    doc.SetActiveView(&qview);
    CDrawEntite* e = Entity(QStringLiteral("E"), CRect(360, 110, 460, 190));
    CDrawRelation* r = Association(QStringLiteral("R"), CPoint(100, kLineY));
    CDrawArc* leg = CreateLink(doc, &qview, r, CPoint(100, kLineY), e, CPoint(410, kLineY), {});
    ASSERT_NE(leg, nullptr);
    leg->SetCardinaliteOpposee(QStringLiteral("0..*"), 0, 0);
    CDrawTexte* label = leg->GetBodyText();
    const struct {
        Shown p;
        int anchorIndex;
    } cases[] = {{Shown::MCD, 0}, {Shown::UML, 1}, {Shown::MLD, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(Name(c.p));
        Show(qview, c.p);
        for (CDrawObj* element : doc.m_objets) {
            element->InvalidateCaches();
            element->ResetLayoutCache(true);
        }
        TextAlignments alignments;
        alignments.fill(6);
        TextAnchors anchors;
        leg->CalcSize(&qview, 1, alignments, anchors);
        const CPoint anchor = anchors[std::size_t(TextAnchorIndex(c.anchorIndex, qview.m_bAfficherType != 0))];
        RenderCanvas canvas(QSize(kCanvasWidth, kCanvasHeight));
        for (bool shadow : {true, false})
            for (CDrawObj* element : doc.m_objets)
                element->Draw(&qview, *canvas.dc, shadow);
        canvas.save(QStringLiteral("leg_label_%1").arg(QLatin1String(Name(c.p))));
        const CRect bounds = label->GetBoundsRect(&qview);
        // The cardinality is written where its anchor puts it: around it in the MCD and the
        // MLD, beside the line's end in UML (right-aligned, above the line).
        if (c.p == Shown::UML) {
            EXPECT_LE(std::abs(bounds.right - anchor.x), 5) << bounds.right << " " << anchor.x;
            EXPECT_LE(std::abs(bounds.bottom - anchor.y), 5) << bounds.bottom << " " << anchor.y;
        } else {
            EXPECT_TRUE(bounds.PtInRect(anchor)) << anchor.x << "," << anchor.y;
        }
        const QRect inside(bounds.left, bounds.top, bounds.Width(), bounds.Height());
        EXPECT_GT(InkCount(canvas, inside.intersected(QRect(0, 0, kCanvasWidth, kCanvasHeight))), 5);
    }
    doc.DetachView(&qview);
}
