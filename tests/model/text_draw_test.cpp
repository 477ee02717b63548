// Element texts drawn into a picture: their rows show where the layout put them, with the
// identifier underline, the data-type column, the current row, the generator's connectors,
// the clip of an entity's box and its scroll thumb. The pictures are kept for review.
#include <QDir>
#include <QImage>
#include <QPainter>

#include <functional>

#include "platform/draw_context.h"
#include "support/shared_dir.h"
#include "text_fixture.h"

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;

bool Near(QRgb pixel, COLORREF colour, int tolerance = 60)
{
    return std::abs(qRed(pixel) - int(GetRValue(colour))) <= tolerance
        && std::abs(qGreen(pixel) - int(GetGValue(colour))) <= tolerance
        && std::abs(qBlue(pixel) - int(GetBValue(colour))) <= tolerance;
}

class TextDrawing : public TextFixture {
protected:
    TextDrawing()
    {
        image.fill(kWhite);
        ModelSettings& s = doc.m_settings;
        s.CouleurPoliceTitreEntite = kTitle;
        s.CouleurPoliceRubriqueEntite = kRow;
        s.CouleurPoliceTypeEntite = kType;
        s.CouleurAscenseur = kThumb;
    }

    void Render(std::initializer_list<CDrawTexte*> texts)
    {
        QPainter painter(&image);
        DrawContext dc(&painter, 96, 96);
        for (CDrawTexte* text : texts)
            text->Draw(&view, dc, false);
    }

    void Save(const QString& name) const
    {
        image.save(QDir(testsupport::outputDir()).filePath(name + QStringLiteral(".png")));
    }

    // The box of the pixels of `area` that `match` accepts.
    QRect Ink(const QRect& area, const std::function<bool(QRgb)>& match) const
    {
        QRect box;
        const QRect inside = area.intersected(image.rect());
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                if (match(image.pixel(x, y)))
                    box |= QRect(x, y, 1, 1);
        return box;
    }
    QRect InkOf(const QRect& area, COLORREF colour) const
    {
        return Ink(area, [colour](QRgb p) { return Near(p, colour); });
    }
    QRect AnyInk(const QRect& area) const
    {
        return Ink(area, [](QRgb p) { return p != kWhite; });
    }

    static constexpr COLORREF kTitle = RGB(200, 0, 0);
    static constexpr COLORREF kRow = RGB(0, 0, 200);
    static constexpr COLORREF kType = RGB(0, 160, 0);
    static constexpr COLORREF kThumb = RGB(255, 128, 0);

    QImage image{QSize(320, 180), QImage::Format_ARGB32};
};

} // namespace

TEST_F(TextDrawing, TitleAndRowsWhereTheLayoutPutsThem)
{
    TextOwnerElement* e = AddTextOwner(doc, DrawKind::Entite, QStringLiteral("Client"));
    AddRecord(e->m_pCorps->lstParametres, QStringLiteral("id"), QStringLiteral("INT"), true);
    AddRecord(e->m_pCorps->lstParametres, QStringLiteral("nom"), QStringLiteral("VARCHAR(50)"));
    e->PlaceText(TEXT_TITLE, CPoint(20, 10), 0, 0);
    e->PlaceText(TEXT_BODY, CPoint(20, 40), 0, 0);
    Render({e->m_pTitre, e->m_pCorps});
    Save(QStringLiteral("text_entity"));

    // Title (20, 11, 82, 37); body rows of 21 from y = 41: "id" ends at 62, "nom" at 83;
    // the type column starts at 20 + 10 + 24.
    ASSERT_EQ(e->m_pTitre->GetRect(&view), CRect(20, 11, 82, 37));
    ASSERT_EQ(e->m_pCorps->GetRect(&view), CRect(20, 41, 111, 83));
    const QRect title = InkOf(image.rect(), kTitle);
    ASSERT_FALSE(title.isEmpty());
    EXPECT_TRUE(QRect(20, 11, 62, 26).contains(title)) << title.x() << "," << title.y() << " "
                                                        << title.width() << "x" << title.height();

    const QRect firstRow = InkOf(QRect(20, 38, 34, 24), kRow);
    const QRect secondRow = InkOf(QRect(20, 63, 34, 24), kRow);
    ASSERT_FALSE(firstRow.isEmpty());
    ASSERT_FALSE(secondRow.isEmpty());
    EXPECT_GE(firstRow.top(), 41);
    EXPECT_LT(firstRow.bottom(), 62);
    EXPECT_GE(secondRow.top(), 62);
    EXPECT_LT(secondRow.bottom(), 83);
    EXPECT_EQ(firstRow.left(), 20);

    // The identifier is underlined two units above its row's bottom, from its start; the
    // other row is not.
    for (int x = 20; x < 28; ++x)
        EXPECT_TRUE(Near(image.pixel(x, 60), kRow)) << x;
    EXPECT_TRUE(AnyInk(QRect(20, 81, 30, 1)).isEmpty());

    // Data types in their own colour, in the column after the names, on each row.
    const QRect types = InkOf(QRect(0, 38, 320, 50), kType);
    ASSERT_FALSE(types.isEmpty());
    EXPECT_GE(types.left(), 54);
    EXPECT_FALSE(InkOf(QRect(54, 41, 100, 21), kType).isEmpty());
    EXPECT_FALSE(InkOf(QRect(54, 62, 100, 21), kType).isEmpty());
    EXPECT_TRUE(InkOf(QRect(0, 0, 320, 40), kRow).isEmpty());
}

TEST_F(TextDrawing, ClippedBodyWithItsThumbAndCurrentRow)
{
    // Six rows in a box three rows high (60 wide), from (150, 21); scrolled by one row.
    TextOwnerElement* e = ClippedEntity({"a", "b", "c", "d", "e", "f"}, 63, 60);
    e->PlaceText(TEXT_BODY, CPoint(150, 20), 0, 0);
    CDrawTexte* body = e->m_pCorps;
    body->nDefilement = 21;
    view.m_pTexteRubrique = body;
    view.m_pRubrique = body->lstParametres.at(2); // "c", second visible row
    Render({body});
    Save(QStringLiteral("text_clipped_body"));

    ASSERT_EQ(body->GetVisibleRect(&view), CRect(150, 21, 210, 84));
    // Nothing of the rows outside the box; the thumb to its right, in its colour.
    EXPECT_TRUE(AnyInk(QRect(140, 84, 60, 60)).isEmpty());
    EXPECT_TRUE(AnyInk(QRect(140, 0, 60, 21)).isEmpty());
    const CRect thumb = body->GetScrollRect(&view);
    ASSERT_FALSE(IsSentinel(thumb));
    EXPECT_EQ(thumb.right, 208);
    EXPECT_TRUE(Near(image.pixel(thumb.CenterPoint().x, thumb.CenterPoint().y), kThumb, 10));
    // The thumb sits a third of the way down: the content moved by a third of its overflow.
    EXPECT_EQ(thumb.top, 22 + 11);

    // "b", "c", "d" in the three bands; "c" on the highlight of the current row.
    for (const int bottom : {42, 63, 84}) {
        const QRect row = InkOf(QRect(150, bottom - 21, 20, 21), kRow);
        EXPECT_FALSE(row.isEmpty()) << bottom;
        EXPECT_LT(row.bottom(), bottom) << bottom;
    }
    const QRect highlight = Ink(QRect(150, 42, 40, 21), [](QRgb p) { return Near(p, 0xEFCA9B, 4); });
    ASSERT_FALSE(highlight.isEmpty());
    EXPECT_EQ(highlight.left(), 150);
    EXPECT_EQ(highlight.bottom(), 62);
}

TEST_F(TextDrawing, GeneratedRowsWithConnectors)
{
    TextOwnerElement* e = AddTextOwner(doc, DrawKind::Entite, QStringLiteral("T"));
    CUnParametre* top = AddRecord(e->m_pCorps->lstAvantMld, QStringLiteral("table"));
    top->nStyleLigne = 14; // bold, black
    CUnParametre* nested = AddRecord(e->m_pCorps->lstAvantMld, QStringLiteral("col"));
    nested->nStyleLigne = 12; // bold, underlined, red
    nested->nNiveauLigne = 1;
    nested->bRaccordLigne = 1;
    e->PlaceText(TEXT_BODY, CPoint(20, 20), 0, 0);
    view.m_bMLD = 1;
    view.m_bAfficherType = 0;
    doc.m_settings.DiezeDansMLDGraphique = 0;
    Render({e->m_pCorps});
    Save(QStringLiteral("text_generated_rows"));

    // Second row: band 42 .. 63. Connector at 20 + 10 / 2 from 43 to 64, the text after
    // the indent and a quarter step: from x = 32, underlined at y = 61.
    const QRect bar = InkOf(QRect(20, 42, 10, 22), 0x0000FF);
    ASSERT_FALSE(bar.isEmpty());
    EXPECT_LE(bar.left(), 25);
    EXPECT_GE(bar.right(), 24);
    EXPECT_GE(bar.height(), 19);
    const QRect text = InkOf(QRect(30, 42, 60, 22), 0x0000FF);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_EQ(text.left(), 32); // the underline starts with the text
    EXPECT_TRUE(Near(image.pixel(34, 61), 0x0000FF));
    // The first row in black, at the left edge.
    const QRect first = Ink(QRect(10, 21, 60, 21), [](QRgb p) { return qGray(p) < 60; });
    ASSERT_FALSE(first.isEmpty());
    EXPECT_GE(first.left(), 20);
    EXPECT_LE(first.left(), 22);
}

TEST_F(TextDrawing, AttributeDragFeedback)
{
    TextOwnerElement* e = AddTextOwner(doc, DrawKind::Entite, QStringLiteral("E"));
    CDrawTexte* body = e->m_pCorps;
    CUnParametre* dragged = AddRecord(body->lstParametres, QStringLiteral("aaaa"));
    AddRecord(body->lstParametres, QStringLiteral("bbbb"));
    CUnParametre* target = AddRecord(body->lstParametres, QStringLiteral("cccc"));
    e->PlaceText(TEXT_BODY, CPoint(20, 20), 0, 0);
    view.m_pTexteRubrique = body;
    view.m_pRubrique = dragged;
    AttributeDragMark drag;
    drag.inProgress = true;
    drag.offset = CPoint(150, 0);
    drag.accepted = true;
    drag.targetText = body;
    drag.targetRow = target;
    view.drag = &drag;
    Render({body});
    Save(QStringLiteral("text_attribute_drag"));

    // Rows end at 42, 63, 84. The dragged row is drawn 150 to the right on green, nothing
    // at its place; the row under the drop point on its own colour.
    EXPECT_TRUE(InkOf(QRect(20, 21, 40, 21), kRow).isEmpty());
    const QRect green = Ink(QRect(160, 15, 60, 30), [](QRgb p) { return Near(p, 0x00FF00, 4); });
    ASSERT_FALSE(green.isEmpty());
    EXPECT_EQ(green.left(), 170);
    EXPECT_EQ(green.bottom(), 41);
    EXPECT_FALSE(InkOf(QRect(170, 21, 40, 21), kRow).isEmpty());
    const QRect drop = Ink(QRect(10, 55, 60, 35), [](QRgb p) { return Near(p, 0x80C0FF, 4); });
    ASSERT_FALSE(drop.isEmpty());
    EXPECT_EQ(drop.left(), 20);
    EXPECT_EQ(drop.bottom(), 83);
    EXPECT_FALSE(InkOf(QRect(20, 42, 40, 21), kRow).isEmpty());
}
