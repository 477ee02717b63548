// Illustrations as elements: names and counters, records of the current and older file
// versions, model files holding them, geometry of their handles and their visibility.
#include "illustration_fixture.h"

#include "model/element_geometry.h"
#include "model/services/view_context.h"

namespace {

// The visibility test reads its expected results by position in this list, with the presenter at
// index 4 and the thumbnail at 5. A new kind or another order must be carried over to its `shown`
// table.
const int kAllTools[] = {DrawType::Titre, DrawType::Rectangle, DrawType::Ellipse, DrawType::Image, DrawType::Prof,
                         TOOL_VIGNETTE, DrawType::Crayon};

} // namespace

TEST(IllustrationNames, TextBlocksRectanglesAndEllipsesCountApartAndPicturesHaveABlankBase)
{
    IllustrationDocument d;
    // The cases share one document and depend on their order, since each creation advances a
    // counter. The picture and the thumbnail draw on the same one (\" 1\", then \" 2\"), while the
    // presenter has its own and starts at \" 1\" again.
    const struct {
        int kind;
        const char* title;
    } cases[] = {
        {DrawType::Titre, "Texte 1"}, {DrawType::Titre, "Texte 2"}, {DrawType::Rectangle, "Texte 1"},
        {DrawType::Ellipse, "Texte 1"}, {DrawType::Rectangle, "Texte 2"}, {DrawType::Image, " 1"},
        {TOOL_VIGNETTE, " 2"}, {DrawType::Prof, " 1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TitleOf(d.Add<CDrawObj>(c.kind, CPoint(100, 100))), QString::fromUtf8(c.title)) << c.title;
    // A pencil stroke has no texts.
    auto* stroke = d.Add<CDrawCrayon>(DrawType::Crayon, CPoint(10, 10));
    EXPECT_EQ(stroke->m_pTitre, nullptr);
}

TEST(IllustrationNames, LoadingAModelKeepsTheNamesCounting)
{
    IllustrationDocument source;
    // Three rectangles and one text block, so that the next names after loading differ: 4 for a
    // rectangle, 2 for a text block. A counter that restarted at zero, or one shared by both
    // kinds, would show.
    for (int i = 0; i < 3; ++i)
        source.Add<CDrawRectangle>(DrawType::Rectangle, CPoint(100 * i, 0));
    source.Add<CDrawTitre>(DrawType::Titre, CPoint(0, 300));
    source.Stroke({CPoint(0, 400), CPoint(20, 420), CPoint(50, 450)});
    const QByteArray file = SaveModelFile(source.doc);

    IllustrationDocument d;
    ASSERT_TRUE(d.doc.LoadModel(file, QStringLiteral("m.duz")));
    EXPECT_EQ(TitleOf(d.Add<CDrawObj>(DrawType::Rectangle, CPoint())), QStringLiteral("Texte 4"));
    EXPECT_EQ(TitleOf(d.Add<CDrawObj>(DrawType::Titre, CPoint())), QStringLiteral("Texte 2"));
    // The stroke has no title to read a number from, so its counter is checked directly.
    EXPECT_EQ(d.doc.m_compteurs[CZizarirDoc::CompteurCrayon], 1);
}

TEST(IllustrationRecords, EveryShapeSurvivesAModelFileByteForByte)
{
    IllustrationDocument d;
    // Fields are set away from their defaults before saving; a field lost on the way would
    // otherwise come back with the right value by chance.
    auto* block = d.Drawn<CDrawTitre>(DrawType::Titre, CPoint(10, 10), CPoint(200, 80));
    block->m_pTitre->lstLignes = QStringList{QStringLiteral("Bloc"), QStringLiteral("de texte")};
    block->bArrondiDefaut = 0;
    block->nArrondi = 30;
    block->nAlignVertical = 8;
    auto* rectangle = d.Drawn<CDrawRectangle>(DrawType::Rectangle, CPoint(300, 10), CPoint(400, 90));
    rectangle->nArrondi = 12;
    rectangle->nStyle = 3;
    d.Drawn<CDrawEllipse>(DrawType::Ellipse, CPoint(500, 10), CPoint(600, 70))->crOmbre = 0x123456;
    auto* picture = d.Drawn<CDrawImage>(DrawType::Image, CPoint(10, 200), CPoint(200, 300));
    // LoadImage is not called after this, so the Windows path reaches the file as it stands.
    picture->strFichier = QStringLiteral("C:\\images\\absente.png");
    auto* thumbnail = d.Drawn<CDrawImage>(TOOL_VIGNETTE, CPoint(300, 200), CPoint(310, 210));
    thumbnail->strModele = QStringLiteral("sous-modèle.duz");
    // The tip is dragged away from where the presenter was placed, so that tip and frame have to
    // be stored separately.
    auto* presenter = d.Drawn<CDrawProf>(DrawType::Prof, CPoint(700, 10), CPoint(640, 0));
    presenter->bDroite = 1;
    d.Stroke({CPoint(10, 500), CPoint(40, 510), CPoint(80, 520)});
    // A click with a short drag leaves no stroke behind.
    auto* stroke = d.Add<CDrawCrayon>(DrawType::Crayon, CPoint(10, 600));
    DragNewIllustration(stroke, &d.view, CPoint(20, 600));
    ASSERT_EQ(stroke->polyligne.GetPointCount(), 2);
    // The placing and one drag make two points, one too few: the release returns false and takes
    // the stroke out of the document. `stroke` must not be used after this.
    EXPECT_FALSE(EndNewIllustration(stroke, &d.view));
    EXPECT_EQ(OfClass<CDrawCrayon>(d.doc.m_objets).size(), 1);

    const QByteArray file = SaveModelFile(d.doc);
    IllustrationDocument reloaded;
    ASSERT_TRUE(reloaded.doc.LoadModel(file, QStringLiteral("m.duz"))) << reloaded.prompt.messages.join(u'\n').toStdString();
    const QByteArray again = SaveModelFile(reloaded.doc);
    // FirstDifference gives -1 for equal arrays. The streamed part is evaluated just on failure
    // and prints 80 bytes of both files, starting 40 before the place where they part.
    EXPECT_EQ(FirstDifference(again, file), -1) << again.mid(FirstDifference(again, file) - 40, 80).toHex(' ').toStdString() << "\n" << file.mid(FirstDifference(again, file) - 40, 80).toHex(' ').toStdString();
    const ObjectList& all = reloaded.doc.m_objets;
    EXPECT_EQ(OfClass<CDrawTitre>(all).size(), 1);
    EXPECT_EQ(OfClass<CDrawRectangle>(all).size(), 1);
    EXPECT_EQ(OfClass<CDrawEllipse>(all).size(), 1);
    // The picture and the thumbnail are the same class, hence 2. The picture was drawn first and
    // the file keeps the order, so first() below is the picture.
    EXPECT_EQ(OfClass<CDrawImage>(all).size(), 2);
    EXPECT_EQ(OfClass<CDrawProf>(all).size(), 1);
    ASSERT_EQ(OfClass<CDrawCrayon>(all).size(), 1);
    EXPECT_EQ(OfClass<CDrawTitre>(all).first()->m_pTitre->lstLignes.join(u'|'), QStringLiteral("Bloc|de texte"));
    EXPECT_EQ(OfClass<CDrawImage>(all).first()->strFichier, QStringLiteral("C:\\images\\absente.png"));
    EXPECT_EQ(OfClass<CDrawCrayon>(all).first()->polyligne.GetPointCount(), 3);

    // An undo snapshot (the point list twice for a stroke) reads back as it was.
    reloaded.doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
    reloaded.doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
    reloaded.doc.UndoRedo(true);
    EXPECT_EQ(FirstDifference(SaveModelFile(reloaded.doc), file), -1);
    // The picture's file doesn't exist, yet neither the loading nor the undo reports it.
    EXPECT_TRUE(reloaded.prompt.messages.isEmpty());
}

TEST(IllustrationRecords, ATextBlockKeepsItsHorizontalAlignment)
{
    IllustrationDocument d;
    QList<CDrawTitre*> blocks;
    for (const std::uint32_t code : {TA_LEFT, TA_RIGHT, TA_CENTER}) {
        // The number of blocks made so far sets the height: y 10 to 80, 110 to 180, 210 to 280.
        auto* block = d.Drawn<CDrawTitre>(DrawType::Titre, CPoint(10, 10 + 100 * int(blocks.size())),
                                          CPoint(200, 80 + 100 * int(blocks.size())));
        block->nAlignement = int(code);
        blocks.append(block);
    }
    // Reads the codes in list order, so a comparison also fails if two blocks have changed places.
    const auto alignments = [](const ObjectList& all) {
        QList<int> codes;
        for (CDrawTitre* t : OfClass<CDrawTitre>(all))
            codes.append(t->nAlignement);
        return codes;
    };
    const QList<int> expected{int(TA_LEFT), int(TA_RIGHT), int(TA_CENTER)};

    // A model file, an undo step and a paste bring each block back as it was.
    const QByteArray file = SaveModelFile(d.doc);
    IllustrationDocument reloaded;
    ASSERT_TRUE(reloaded.doc.LoadModel(file, QStringLiteral("m.duz")));
    EXPECT_EQ(alignments(reloaded.doc.m_objets), expected);
    // The first commit records the state to come back to and the one after the change records the
    // change; UndoRedo(true) steps back from the second to the first. The blocks are then looked
    // up again in the document, because pointers from before the undo may no longer be good.
    reloaded.doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
    for (CDrawTitre* t : OfClass<CDrawTitre>(reloaded.doc.m_objets))
        t->nAlignement = int(TA_CENTER);
    reloaded.doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
    reloaded.doc.UndoRedo(true);
    EXPECT_EQ(alignments(reloaded.doc.m_objets), expected);
    // Moved, a block writes another record and its text the same one: undone, the move
    // gives the blocks back with their alignments all the same.
    for (CDrawTitre* t : OfClass<CDrawTitre>(reloaded.doc.m_objets))
        t->rect.OffsetRect(0, 30);
    reloaded.doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
    reloaded.doc.UndoRedo(true);
    EXPECT_EQ(alignments(reloaded.doc.m_objets), expected);
    // Copy takes the selection, so the centred block stays behind and two codes are expected after
    // the paste.
    d.view.m_lstSelection = QList<CDrawObj*>{blocks[0], blocks[1]};
    IllustrationDocument pasted;
    ASSERT_TRUE(pasted.doc.Paste(&pasted.view, d.doc.Copy(&d.view)));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(alignments(pasted.doc.m_objets), (QList<int>{int(TA_LEFT), int(TA_RIGHT)}));

    // The code rides in the first spare integer of the title's record, tagged, for a left
    // or right block; a centred one writes 0 there, as every older file has it.
    const auto spares = [&d](CDrawTitre* block) {
        Archive out;
        out.SetDocument(&d.doc);
        block->m_pTitre->Serialize(out);
        const QByteArray title = out.TakeData();
        // The title's record ends with two fonts of 192 bytes and 6 more bytes. The slice is the
        // three integers just before the fonts.
        const qsizetype fonts = title.size() - 6 - 2 * 192;
        return title.mid(fonts - 12, 12);
    };
    // The middle integer is 0x100 plus the alignment code, little-endian: TA_LEFT is 0 and gives
    // 00 01 00 00, TA_RIGHT is 2 and gives 02 01 00 00. The tag is what tells a left block, whose
    // code is 0, from a record holding no code.
    EXPECT_EQ(spares(blocks[0]), QByteArray::fromHex("000000000001000000000000"));
    EXPECT_EQ(spares(blocks[1]), QByteArray::fromHex("000000000201000000000000"));
    EXPECT_EQ(spares(blocks[2]), QByteArray::fromHex("000000000000000000000000"));
    QByteArray older = file;
    for (CDrawTitre* block : blocks) {
        Archive record;
        record.SetDocument(&d.doc);
        block->m_pTitre->Serialize(record);
        const QByteArray bytes = record.TakeData();
        // Each title has its own text (\"Texte 1\", \"Texte 2\", \"Texte 3\"), so its bytes lead
        // to its own record in the file.
        const qsizetype at = older.indexOf(bytes);
        // A failed search gives -1, and the replacement would then land in the wrong place.
        ASSERT_GE(at, 0);
        // Zeroes the tagged integer, 8 bytes before the fonts. Four bytes replace four, so the
        // rest of the file keeps its place.
        older.replace(at + bytes.size() - 6 - 2 * 192 - 8, 4, QByteArray(4, '\0'));
    }
    IllustrationDocument old;
    // The blocks saved left and right now carry 0 like the centred one, and 0 reads as centred.
    ASSERT_TRUE(old.doc.LoadModel(older, QStringLiteral("m.duz")));
    for (CDrawTitre* t : OfClass<CDrawTitre>(old.doc.m_objets))
        EXPECT_EQ(t->nAlignement, int(TA_CENTER));
    // Such a file, its blocks centred, is written again byte for byte.
    EXPECT_EQ(FirstDifference(SaveModelFile(old.doc), older), -1);
}

TEST(IllustrationRecords, OlderFilesKeepTheDefaultsOfWhatTheyLack)
{
    IllustrationDocument d;
    const QByteArray box = LeInts({10, 20, 110, 80});
    {
        // A text block before version 9 and 10: rounding, width and shadow follow the
        // document.
        Archive in(CommonRecord(8, DrawKind::Titre, 1) + LeWord(0) + box);
        in.SetDocument(&d.doc);
        in.SetFileVersion(8);
        CDrawTitre t;
        t.Serialize(in);
        // Together with the values, this shows that the reader took exactly the fields of that
        // version. One too many would run past the data, one too few would leave bytes over.
        EXPECT_TRUE(in.AtEnd());
        EXPECT_EQ(t.rect, CRect(10, 20, 110, 80));
        EXPECT_EQ(t.nAlignVertical, 0);
        EXPECT_EQ((std::array{t.bArrondiDefaut, t.nArrondi, t.bEpaisseurDefaut, t.nEpaisseur, t.bOmbreDefaut, t.nOmbre,
                              t.bCouleurOmbreDefaut}),
                  (std::array{1, 0, 1, 1, 1, 5, 1}));
        EXPECT_EQ(t.crOmbre, COLORREF(0xC0C0C0));
    }
    {
        // A text block of version 9 has its rounding, not yet its own style.
        Archive in(CommonRecord(9, DrawKind::Titre, 1) + LeWord(6) + box + LeInts({0, 40}));
        in.SetDocument(&d.doc);
        in.SetFileVersion(9);
        CDrawTitre t;
        t.Serialize(in);
        EXPECT_TRUE(in.AtEnd());
        EXPECT_EQ((std::array{t.bArrondiDefaut, t.nArrondi, t.bEpaisseurDefaut}), (std::array{0, 40, 1}));
    }
    // A string as the archive stores it: the marker ff fe ff, the length 3, then \"a.b\" in
    // little-endian UTF-16. The size 6 is given because the text holds zero bytes, at which a
    // plain conversion would stop.
    const QByteArray path = QByteArray::fromHex("fffeff03") + QByteArray("a\0.\0b\0", 6);
    Archive emptyText;
    emptyText << QString();
    const QByteArray noModel = emptyText.TakeData();
    // Version 45 ends with the path, 46 adds width, style, shadow size and shadow colour, and 47
    // adds the model's name and the thumbnail flag. What a version lacks is expected at its
    // default: 1, 0, 5 and no thumbnail.
    const struct {
        int version;
        QByteArray tail;
        int width, style, shadow;
        int thumbnail;
    } pictures[] = {
        {45, box + path, 1, 0, 5, 0},
        {46, box + path + LeInts({3, 2, 9, 0x102030}), 3, 2, 9, 0},
        {47, box + path + LeInts({3, 2, 9, 0x102030}) + noModel + LeInts({1}), 3, 2, 9, 1},
    };
    for (const auto& c : pictures) {
        Archive in(CommonRecord(c.version, DrawKind::Image, 1) + LeWord(0) + c.tail);
        in.SetDocument(&d.doc);
        in.SetFileVersion(c.version);
        CDrawImage p;
        p.Serialize(in);
        EXPECT_TRUE(in.AtEnd()) << c.version;
        EXPECT_EQ(p.strFichier, QStringLiteral("a.b")) << c.version;
        EXPECT_EQ((std::array{p.nEpaisseur, p.nStyle, p.nOmbre, p.bVignette}),
                  (std::array{c.width, c.style, c.shadow, c.thumbnail}))
            << c.version;
        EXPECT_EQ(p.crOmbre, COLORREF(c.version >= 46 ? 0x102030 : 0xC0C0C0)) << c.version;
    }
    // The presentation comes with version 27; a record of 26 ends one integer earlier and reads as
    // 0.
    for (const int version : {26, 27}) {
        const QByteArray tail = box + LeInts({5, 6, 1}) + (version >= 27 ? LeInts({1}) : QByteArray());
        Archive in(CommonRecord(version, DrawKind::Prof, 1) + LeWord(0) + tail);
        in.SetDocument(&d.doc);
        in.SetFileVersion(version);
        CDrawProf p;
        p.Serialize(in);
        EXPECT_TRUE(in.AtEnd()) << version;
        EXPECT_EQ(p.ptPointe, CPoint(5, 6));
        EXPECT_EQ(p.nPresentation, version >= 27 ? 1 : 0) << version;
    }
}

TEST(IllustrationRecords, RectanglesAndEllipsesKeepTheOrderOfTheirOutline)
{
    // After the common record: a reserved word, the box, the outline width and style, a
    // reserved zero, the rounding (a rectangle's only), the shadow size and colour.
    IllustrationDocument d;
    const QByteArray box = LeInts({10, 20, 110, 80});
    // The values differ from one another, so two fields read in the wrong order can't pass. In the
    // ellipse's tail the shadow size 7 comes straight after the reserved zero, where the rectangle
    // has its rounding 12.
    const QByteArray rectangleTail = LeWord(0) + box + LeInts({3, 2, 0, 12, 9, 0x102030});
    const QByteArray ellipseTail = LeWord(0) + box + LeInts({4, 1, 0, 7, 0x405060});
    const int version = 47;
    {
        Archive in(CommonRecord(version, DrawKind::Rectangle, 1) + rectangleTail);
        in.SetDocument(&d.doc);
        in.SetFileVersion(version);
        CDrawRectangle r;
        r.Serialize(in);
        EXPECT_TRUE(in.AtEnd());
        EXPECT_EQ(r.rect, CRect(10, 20, 110, 80));
        EXPECT_EQ((std::array{r.nEpaisseur, r.nStyle, r.nArrondi, r.nOmbre}), (std::array{3, 2, 12, 9}));
        EXPECT_EQ(r.crOmbre, COLORREF(0x102030));
        Archive out;
        out.SetDocument(&d.doc);
        r.Serialize(out);
        // Just the tail is compared, since the order of the shape's own fields is what matters
        // here.
        EXPECT_TRUE(out.TakeData().endsWith(rectangleTail));
    }
    {
        Archive in(CommonRecord(version, DrawKind::Ellipse, 1) + ellipseTail);
        in.SetDocument(&d.doc);
        in.SetFileVersion(version);
        CDrawEllipse e;
        e.Serialize(in);
        EXPECT_TRUE(in.AtEnd());
        EXPECT_EQ(e.rect, CRect(10, 20, 110, 80));
        EXPECT_EQ((std::array{e.nEpaisseur, e.nStyle, e.nOmbre}), (std::array{4, 1, 7}));
        EXPECT_EQ(e.crOmbre, COLORREF(0x405060));
        Archive out;
        out.SetDocument(&d.doc);
        e.Serialize(out);
        EXPECT_TRUE(out.TakeData().endsWith(ellipseTail));
    }
}

TEST(IllustrationGeometry, HandlesKeepTheirMinimumsAndPicturesTheirProportions)
{
    IllustrationDocument d;
    // A rectangle's left handle dragged past its right edge stops 10 units short of it.
    auto* rectangle = d.Drawn<CDrawRectangle>(DrawType::Rectangle, CPoint(100, 100), CPoint(110, 150));
    // The right edge is at 110, so the left one may go no further than 100, where it already is:
    // the box comes out unchanged.
    rectangle->MoveHandleTo(3, CPoint(160, 150), &d.view);
    rectangle->OnDisplayChanged(&d.view, 3);
    EXPECT_EQ(rectangle->rect, CRect(100, 100, 110, 150));

    // A corner of a 200 × 100 picture keeps the proportions.
    auto* picture = d.Add<CDrawImage>(DrawType::Image, CPoint(0, 0));
    picture->rect = CRect(0, 0, 200, 100);
    // The width follows the pointer to 300 and the height follows the width, 300 / 2 = 150; the
    // pointer's y of 100 is not used. The top-left corner stays.
    picture->MoveHandleTo(1, CPoint(300, 100), &d.view);
    EXPECT_EQ(picture->rect, CRect(0, 0, 300, 150));
    // Handle 5 is the opposite corner, so (300, 150) stays. The width becomes 300 - 250 = 50, the
    // height 25, and the top 150 - 25 = 125.
    picture->MoveHandleTo(5, CPoint(250, 140), &d.view);
    EXPECT_EQ(picture->rect, CRect(250, 125, 300, 150));

    // A text block is never narrower than its text plus 5 nor lower than it.
    auto* block = d.Add<CDrawTitre>(DrawType::Titre, CPoint(0, 0));
    block->m_pTitre->lstLignes = QStringList{QStringLiteral("Bonjour")};
    block->ResetTextLayout(&d.view);
    DragNewIllustration(block, &d.view, CPoint(5, 5));
    const CSize text = MeasuredTextSize(block->m_pTitre, &d.view, 0, false);
    // With a text of no width the minimum below would prove nothing.
    ASSERT_GT(text.cx, 0);
    EXPECT_EQ(block->rect, CRect(0, 0, text.cx + 5, text.cy));

    // A presenter placed at (x, y): the tip there, the frame right of it, with room for the
    // picture; dragging the handle moves the tip alone.
    auto* presenter = d.Add<CDrawProf>(DrawType::Prof, CPoint(40, 60));
    EXPECT_EQ(presenter->ptPointe, CPoint(40, 60));
    // The frame starts 100 units right of the tip at the same height: left 40 + 100 = 140, width
    // 144, height 185.
    EXPECT_EQ(presenter->rect, CRect(140, 60, 284, 245));
    DragNewIllustration(presenter, &d.view, CPoint(20, 30));
    EXPECT_EQ(presenter->ptPointe, CPoint(20, 30));
    EXPECT_EQ(presenter->rect, CRect(140, 60, 284, 245));
    // The reverse of the drag: moving the element shifts the frame by 10 and leaves the tip where
    // it points.
    presenter->MoveBy(CSize(10, 0), &d.view);
    EXPECT_EQ(presenter->ptPointe, CPoint(20, 30));
    EXPECT_EQ(presenter->rect, CRect(150, 60, 294, 245));
}

TEST(IllustrationGeometry, PencilSkipsPointsWithinOneUnitAndMovesByItsEnds)
{
    IllustrationDocument d;
    auto* stroke = d.Add<CDrawCrayon>(DrawType::Crayon, CPoint(100, 100));
    // The counts are running totals, starting from the point set by the placing. A point one unit
    // left of or above the last one is skipped, while one unit to the right or below is added:
    // (99, 100) leaves 1, (101, 100) gives 2, and (101, 101), measured from there, gives 3.
    const struct {
        CPoint point;
        int count;
    } drags[] = {
        {CPoint(100, 100), 1}, {CPoint(100, 100), 1}, {CPoint(99, 100), 1}, {CPoint(100, 99), 1},
        {CPoint(101, 100), 2}, {CPoint(101, 101), 3}, {CPoint(130, 120), 4},
    };
    for (const auto& c : drags) {
        DragNewIllustration(stroke, &d.view, c.point);
        EXPECT_EQ(stroke->polyligne.GetPointCount(), c.count) << c.point.x << "," << c.point.y;
    }
    // No handles while it is drawn; afterwards on its first and last points.
    EXPECT_TRUE(IsSentinel(stroke->GetHandle(2)));
    ASSERT_TRUE(EndNewIllustration(stroke, &d.view));
    EXPECT_EQ(stroke->GetHandle(2), CPoint(100, 100));
    EXPECT_EQ(stroke->GetHandle(3), CPoint(130, 120));
    // Handle 3 moves the whole stroke so that its end follows.
    stroke->MoveControlPoint(3, CPoint(230, 220), &d.view);
    EXPECT_EQ(stroke->GetHandle(2), CPoint(200, 200));
    EXPECT_EQ(stroke->GetHandle(3), CPoint(230, 220));
}

TEST(IllustrationVisibility, TheIllustrationsSwitchHidesAllButThumbnailsAndPresenters)
{
    IllustrationDocument d;
    QList<CDrawObj*> shapes;
    // A pencil stroke can't be made with Drawn: one drag gives it two points, and the release
    // would drop it while the list kept its pointer.
    for (const int kind : kAllTools)
        shapes.append(kind == DrawType::Crayon ? d.Stroke({CPoint(100, 100), CPoint(150, 150), CPoint(200, 200)})
                                               : d.Drawn<CDrawObj>(kind, CPoint(100, 100), CPoint(200, 200)));
    d.view.m_bAfficherTitre = 0;
    // In the order of kAllTools.
    const bool shown[] = {false, false, false, false, true, true, false};
    for (int i = 0; i < shapes.size(); ++i) {
        EXPECT_EQ(shapes[i]->IsVisible(&d.view), shown[i]) << i;
        EXPECT_EQ(shapes[i]->IsSelectable(&d.view), shown[i]) << i;
    }
    // A presenter shows only in the presentation it was placed in.
    d.view.m_bUML = 1;
    // Index 4 is the presenter, placed while both m_bUML and m_bMLD were 0.
    EXPECT_FALSE(shapes[4]->IsVisible(&d.view));
}

TEST(IllustrationGeometry, HitTestsFollowTheShapes)
{
    IllustrationDocument d;
    auto* rectangle = d.Drawn<CDrawRectangle>(DrawType::Rectangle, CPoint(100, 100), CPoint(200, 150));
    auto* presenter = d.Add<CDrawProf>(DrawType::Prof, CPoint(0, 0));
    // Tip (0, 0), bend at the frame's top-left corner (100, 0), end above the picture.
    const CPoint end = presenter->PointerEnd();
    // The frame is (100, 0, 244, 185) and the picture its bottom-right 100 × 100, from (144, 85).
    // The pointer ends on the picture's top edge, 5 units in from its left.
    ASSERT_EQ(end, CPoint(149, 85));
    auto* stroke = d.Stroke({CPoint(300, 300), CPoint(340, 300), CPoint(380, 300)});
    // The queries sit close to the limits. The second starts one unit past the rectangle's right
    // edge, and the third overlaps its corner by one unit. The pointer runs level at y 0 up to x
    // 100 and is still hit from 4 units below, not from 6. The picture begins at x 144, so x 110
    // is in the frame but hits nothing.
    const struct {
        CDrawObj* element;
        CRect query;
        bool hit;
        const char* what;
    } cases[] = {
        {rectangle, CRect(150, 120, 151, 121), true, "inside the box"},
        {rectangle, CRect(201, 120, 210, 130), false, "right of the box"},
        {rectangle, CRect(90, 90, 101, 101), true, "over a corner"},
        {presenter, CRect(50, 4, 60, 14), true, "4 units below the pointer"},
        {presenter, CRect(50, 6, 60, 16), false, "6 units below the pointer"},
        {presenter, CRect(200, 150, 201, 151), true, "on the picture"},
        {presenter, CRect(110, 150, 111, 151), false, "in the frame, beside the picture"},
        {stroke, CRect(295, 295, 296, 296), true, "near the stroke's start"},
        {stroke, CRect(360, 303, 361, 304), true, "close to the line"},
        {stroke, CRect(360, 320, 361, 321), false, "away from the line"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.element->IntersectsRect(c.query, &d.view), c.hit) << c.what;
    // Facing the other way, the picture moves to the frame's left.
    presenter->Mirror();
    // The picture's left goes from 144 to the frame's own 100; its size and height in the frame
    // stay.
    EXPECT_EQ(presenter->PictureRect(), CRect(100, 85, 200, 185));
}

TEST(IllustrationGeometry, TextBlockAnchorsItsTextByItsAlignments)
{
    IllustrationDocument d;
    auto* block = d.Drawn<CDrawTitre>(DrawType::Titre, CPoint(100, 100), CPoint(300, 200));
    // The anchors below are worked out from this default, so the test stops here if it changes.
    ASSERT_EQ(d.doc.m_settings.HauteurLargeurArrondi, 10);
    // The margin is 5 + 10 / 12 = 5 in whole numbers. In the box (100, 100, 300, 200) that gives
    // 105 at the left and top, 300 - 5 = 295 at the right and 200 - 5 = 195 at the bottom; centred
    // text is anchored at the middle, (200, 150).
    const struct {
        int horizontal, vertical;
        CPoint anchor;
    } cases[] = {
        {int(TA_LEFT), 0, CPoint(105, 105)},  // margin 5 + rounding 10 / 12
        {int(TA_CENTER), 6, CPoint(200, 150)},
        {int(TA_RIGHT), 8, CPoint(295, 195)},
        {1, 3, CPoint(105, 105)},              // other codes: 5 from the top-left corner
    };
    for (const auto& c : cases) {
        block->nAlignement = c.horizontal;
        block->nAlignVertical = std::int16_t(c.vertical);
        TextAlignments alignments{};
        TextAnchors anchors{};
        // Fills both arrays: the anchor in the first place, the horizontal code and then the
        // vertical one as alignments. Codes it doesn't know are handed on unchanged.
        block->CalcSize(&d.view, TEXT_TITLE, alignments, anchors);
        EXPECT_EQ(anchors[0], c.anchor) << c.horizontal;
        EXPECT_EQ(alignments[0], c.horizontal);
        EXPECT_EQ(alignments[1], c.vertical);
    }
    // Its own rounding of 60 widens the margin by 5.
    block->bArrondiDefaut = 0;
    block->nArrondi = 60;
    block->nAlignement = int(TA_LEFT);
    block->nAlignVertical = 0;
    TextAlignments alignments{};
    TextAnchors anchors{};
    block->CalcSize(&d.view, TEXT_TITLE, alignments, anchors);
    EXPECT_EQ(anchors[0], CPoint(110, 110));
}
