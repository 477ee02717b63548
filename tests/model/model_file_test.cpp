/*
 * Checks how a model is saved to bytes and loaded back: the exact layout, the values older files
 * receive, the limits applied on reading and the refusal of damaged input. A typical test saves
 * the fixture's document, or writes the bytes field by field, loads them into a second document
 * held by a Reader, and compares settings, elements, messages or a second save. Hand-written bytes
 * pin the layout itself, which a round trip alone can't do, because a matching mistake in saving
 * and loading would cancel out. The damage tests load into a document that already holds a model,
 * since a refused load must leave it in place.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "model/model_file_fixture.h"
#include "model/rattach.h"
#include "mcd/draw_arc.h"
#include "support/fake_profile.h"
#include "support/fake_services.h"
#include "support/fake_shell.h"
#include "support/mutation.h"

namespace {

// These texts are compared whole with what the prompt received, so the file name inside them must
// stay the "m.duz" that the tests pass to LoadModel.
const QString kTruncated = QStringLiteral("Impossible de lire le fichier « m.duz » : fin de fichier inattendue.");
const QString kMalformed = QStringLiteral("Impossible de lire le fichier « m.duz » : format de fichier inattendu.");
const QString kNotAModel = QStringLiteral("Impossible de lire le fichier « m.duz » : ce fichier n'est pas un modèle Zizarir.");

class ModelFileTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterModelFileTestClasses(); }

    // A second document to read into, wired like the first.
    struct Reader {
        TestDocument t;
        FakeProfile profile;
        FakeKeyboard keyboard;
        Reader()
        {
            // The current services are copied and only two of them replaced, so the others keep
            // the wiring that TestDocument gave them. Each Reader has its own profile and
            // keyboard, which lets a test preset a stored value or hold shift without touching the
            // first document.
            DocumentServices s = t.doc.Services();
            s.profile = &profile;
            s.keyboard = &keyboard;
            t.doc.SetServices(s);
        }
    };

    TestDocument t;
    CZizarirDoc& doc = t.doc;
};

TEST_F(ModelFileTest, AModelReadsBackEqualAndWritesTheSameBytesAgain)
{
    FillRichModel(doc);
    // Values other than the new-model ones (zoom 100/100, type switch 1) are set on the view, not
    // in the document. Finding them in the second view proves that saving takes them from the
    // window and that loading hands them back.
    t.view.m_zoomNum = CSize(150, 150);
    t.view.m_zoomDen = CSize(100, 100);
    t.view.m_bAfficherType = 0;
    const QByteArray saved = SaveModel(doc);

    Reader r;
    r.t.doc.LoadModel(saved, QStringLiteral("m.duz"));
    ASSERT_EQ(r.t.prompt.messages, QStringList());
    EXPECT_EQ(Describe(r.t.doc), Describe(doc));
    EXPECT_EQ(r.t.doc.m_settings, doc.m_settings);
    EXPECT_EQ(r.t.view.m_zoomNum, CSize(150, 150));
    EXPECT_EQ(r.t.view.m_bAfficherType, 0);
    // Loading does more than fill the document: it leaves a regeneration pending and posts the
    // zoom to the view once.
    EXPECT_EQ(r.t.doc.PendingCommit(), CZizarirDoc::Commit::Regenerate);
    EXPECT_EQ(r.t.view.zoomPosts, 1);
    // FirstDifference gives -1 when both byte arrays are equal, otherwise a failure shows where
    // they part. Saving what was just read must therefore lose nothing, not even a value that
    // Describe might leave out.
    EXPECT_EQ(FirstDifference(SaveModel(r.t.doc), saved), -1);

    // No window open: the zoom read is what is written again.
    Reader windowless;
    windowless.t.doc.DetachView(&windowless.t.view);
    windowless.t.doc.LoadModel(saved, QStringLiteral("m.duz"));
    EXPECT_EQ(FirstDifference(SaveModel(windowless.t.doc), saved), -1);
}

TEST_F(ModelFileTest, AModelSavedBeforeItsWindowsFirstDisplayKeepsTheSwitchesOff)
{
    // A window shows no illustration, attribute nor data type until its first display
    // takes the document's switches; a model saved before stores what it shows.
    ViewContext window;
    // The fixture's view is swapped for a fresh one, so the switches saved are those of a window
    // never displayed. ResetSettings puts AfficherType to 1 in the document, so the 0 read back
    // below can only come from the window.
    doc.DetachView(&t.view);
    doc.AttachView(&window);
    doc.ResetSettings();
    const QByteArray saved = SaveModel(doc);
    // The window is a local object and dies before the fixture's document, so it is detached while
    // both still exist.
    doc.DetachView(&window);
    Reader r;
    r.t.doc.LoadModel(saved, QStringLiteral("m.duz"));
    EXPECT_EQ(r.t.doc.m_settings.AfficherType, 0);
    EXPECT_EQ(r.t.doc.m_settings.AfficherRubrique, 0);
    EXPECT_EQ(r.t.doc.m_settings.AfficherTitre, 0);
}

TEST_F(ModelFileTest, AnEmptyModelIsItsItemsInOrder)
{
    doc.ResetSettings();
    const QByteArray saved = SaveModel(doc);

    // The copy is taken after the save because saving itself changes the settings in memory: the
    // window's switches go in, and a colour of zero is replaced. A copy taken before could differ
    // from the block in the file.
    ModelSettings block = doc.m_settings;
    ASSERT_EQ(block.nVersion, 51);
    FileBytes expected;
    // Int writes four bytes and Word two, so these seven items take 4+4+4+4+2+2+4 = 24 bytes. The
    // settings block therefore starts at byte 24, an offset that other tests here rely on too.
    expected.Int(10000).Int(10000).Int(0xF0F0F0).Int(10).Word(0).Word(1).Int(0x80C0C0);
    expected.Raw(block.ToBytes());
    // The four numbers are the zoom, 100 over 100 in both directions. Then come the half-grid
    // switch, the script text and the number of views, here zero.
    expected.Int(100).Int(100).Int(100).Int(100);
    expected.Word(0).Text(QString()).Word(0);
    // 33 slots of the custom database, 51 free types and 5 script complements make 89 texts,
    // written even when they are empty. The word after them is the element count.
    for (int i = 0; i < 33 + 51 + 5; ++i)
        expected.Text(QString());
    expected.Word(0);
    EXPECT_EQ(FirstDifference(saved, expected.Bytes()), -1);
    // The block of a new model starts with the version, and holds the window's switches.
    EXPECT_EQ(saved.mid(24, 4), QByteArray("\x33\0\0\0", 4));
    EXPECT_EQ(block.AfficherType, 1);
}

// The common record of an element: kind, colour flags, three pens and fills, identifier,
// switches, margin, second fills, view mask.
void CommonRecord(FileBytes& f, int kind, int id, int views)
{
    // The values vary with the loop index so that a field read from the wrong place shows. The
    // second pen gets colour 0x0000FF + 1 = 0x000100 and the third second fill 0xFF0000 + 2 =
    // 0xFF0002; the test below expects them in m_logpenUML and m_logbrush2MLD.
    f.Int(kind);
    for (int i = 0; i < 6; ++i)
        f.Word(i % 2);
    for (int p = 0; p < 3; ++p) {
        f.Int(PS_DASH).Int(2).Int(2).Int(0x0000FF + p); // pen: style, width x and y, colour
        f.Int(0).Int(0x00FF00 + p).Int(0);               // fill: style, colour, hatch
    }
    f.Int(id).Int(1).Int(0).Int(1).Int(0).Int(8);
    f.Word(1).Word(0).Word(1);
    for (int p = 0; p < 3; ++p)
        f.Int(0).Int(0xFF0000 + p).Int(0);
    f.Int(views);
}

void LogFont(FileBytes& f, int height, const QString& face)
{
    // Fields go out one by one in the order of LOGFONTW: five integers, eight bytes, then the face
    // name. The name always fills its LF_FACESIZE units, padded with zeros, so a record is 20 + 8
    // + 64 = 92 bytes whatever the name's length.
    f.Int(height).Int(0).Int(0).Int(0).Int(700);
    f.Byte(1).Byte(0).Byte(0).Byte(0).Byte(4).Byte(0).Byte(2).Byte(0x22);
    for (int i = 0; i < LF_FACESIZE; ++i)
        f.Word(i < face.size() ? face.at(i).unicode() : 0);
}

// A text record after its common record.
void TextRecord(FileBytes& f, const QStringList& lines, int nature, const QString& logicalName)
{
    // The second number is the vertical shift, read back below as nDecalageY = -3. A negative
    // value also shows that the sign survives.
    f.Int(5).Int(-3);
    f.Word(quint16(lines.size()));
    for (const QString& line : lines)
        f.Text(line);
    f.Word(0).Int(0).Text(logicalName);
    f.Int(0).Int(0).Int(0);
    // Each text carries two font blocks, and each block holds two fonts around a colour. The
    // heights differ by block, -16 then -17.
    for (int block = 0; block < 2; ++block) {
        f.Int(block);
        LogFont(f, -16 - block, QStringLiteral("Arial"));
        f.Int(0x000009);
        LogFont(f, -16 - block, QStringLiteral("Arial"));
    }
    f.Word(quint16(nature)).Int(0);
}

TEST_F(ModelFileTest, AnElementWithItsTextsIsItsRecordsThenTheLinksPass)
{
    doc.ResetSettings();
    // Starting from a real empty save keeps this test about elements only: the header, settings
    // and texts are pinned by the empty-model test. The count dropped from its end is a two-byte
    // word.
    const QByteArray empty = SaveModel(doc);

    FileBytes f;
    f.Raw(empty.left(empty.size() - 2)); // everything but the element count
    // Texts are elements in their own right, so the entity and its title, body and comment count
    // as four.
    f.Word(4);
    f.NewClass("CDrawObj");
    CommonRecord(f, DrawKind::Entite, 1, 1 << 3);
    f.NewClass("CDrawTexte");
    CommonRecord(f, DrawKind::Texte, 2, 0);
    TextRecord(f, {QStringLiteral("Client"), QStringLiteral("fidèle")}, TEXT_TITLE, QStringLiteral("CLIENT"));
    // A class name is written only at its first use. Afterwards a word with the high bit set and
    // the class's number stands for it. Classes and objects share one numbering from 1: CDrawObj
    // is 1, the entity 2, CDrawTexte 3, hence 0x8003.
    f.Word(0x8003); // the class read third in the archive: CDrawTexte
    CommonRecord(f, DrawKind::Texte, 3, 0);
    TextRecord(f, {}, TEXT_BODY, QString());
    f.Word(0x8003);
    CommonRecord(f, DrawKind::Texte, 4, 0);
    TextRecord(f, {QStringLiteral("Un commentaire")}, TEXT_COMMENT, QString());
    // Links pass: title, body, comment, previous, next, owner.
    f.Int(2).Int(3).Int(4).Int(0).Int(0).Int(0);
    // The three texts link to nothing but their owner, the entity with identifier 1.
    for (int i = 0; i < 3; ++i)
        f.Int(0).Int(0).Int(0).Int(0).Int(0).Int(1);

    Reader r;
    ASSERT_TRUE(r.t.doc.LoadModel(f.Bytes(), QStringLiteral("m.duz"))) << r.t.prompt.messages.join(QLatin1Char('\n')).toStdString();
    const ObjectList& read = r.t.doc.m_objets;
    ASSERT_EQ(read.size(), 4);
    const CDrawObj* entity = read.at(0);
    EXPECT_EQ(entity->GetType(), DrawType::Entite);
    EXPECT_EQ(entity->m_nId, 1);
    // The mask was written as 1 << 3, which is 8: bit 3 alone.
    EXPECT_EQ(entity->m_nMasqueVues, 8);
    EXPECT_EQ(entity->m_nMarge, 8);
    EXPECT_EQ(entity->m_logpenUML.lopnColor, 0x000100u);
    EXPECT_EQ(entity->m_logbrush2MLD.lbColor, 0xFF0002u);
    // This check stops the test on a null title, because the lines after it dereference the
    // pointer.
    ASSERT_NE(entity->m_pTitre, nullptr);
    EXPECT_EQ(entity->m_pTitre->lstLignes, (QStringList{QStringLiteral("Client"), QStringLiteral("fidèle")}));
    EXPECT_EQ(entity->m_pTitre->strNomLogique, QStringLiteral("CLIENT"));
    EXPECT_EQ(entity->m_pTitre->nDecalageY, -3);
    EXPECT_EQ(entity->m_pTitre->m_pProprietaire, entity);
    EXPECT_EQ(entity->m_pCorps, read.at(2));
    EXPECT_EQ(entity->m_pCommentaire->lstLignes, QStringList{QStringLiteral("Un commentaire")});
    EXPECT_EQ(entity->m_pCommentaire->nNature, TEXT_COMMENT);
    EXPECT_TRUE(entity->m_liens.contains(entity->m_pCorps));

    // What was read is written back byte for byte.
    EXPECT_EQ(FirstDifference(SaveModel(r.t.doc), f.Bytes()), -1);
}

// A file of `version` with every item its version stores, and a settings block holding a
// marker in each field that some version gate resets.
QByteArray OldFile(int version, int viewNumber = 3)
{
    // Reset gives the values of the current version, then the version number is overwritten and
    // the markers are set. A marker that survives loading shows that its gate left the field
    // alone; a changed one shows that the gate applied.
    ModelSettings s;
    s.Reset();
    s.nVersion = version;
    s.CommentaireDansScript = 2;
    s.CouleurModeleExterne = 0x123456;
    s.RectangleCouleurOmbre = 0xC0C0C0;
    s.TitreAlignementH = 2;
    s.CouleurFondTitreEntite = 0x111111;
    s.LargeursColonnes[0] = 99;
    s.PoliceRetro.lfHeight = -50;
    s.PoliceLienIllustration.lfHeight = -77;
    s.RetourOutilSelection = 1;
    s.HauteurAutoMaximumEntite = 300;

    FileBytes f;
    f.Int(8000).Int(6000).Int(0xFFFFFF).Int(10).Word(1).Word(0).Int(0);
    f.Raw(s.ToBytes());
    f.Int(100).Int(100).Int(100).Int(100);
    // Items follow their place in the file, not the version that introduced them: the text of
    // version 49 stands before the views of version 44. A file of version 44 simply skips that
    // text and goes on with its views.
    if (version >= 29)
        f.Word(1);
    if (version >= 49)
        f.Text(QStringLiteral("SELECT"));
    if (version >= 44)
        f.Word(1).NewClass("CUneVueUrbanisme").Int(viewNumber).Text(QStringLiteral("Vue"));
    if (version >= 16)
        for (int i = 0; i < 33; ++i)
            f.Text(QStringLiteral("S%1").arg(i));
    if (version >= 19) {
        for (int i = 0; i < 51; ++i)
            f.Text(QStringLiteral("T%1").arg(i));
        // Version 19 stores complements 0, 1 and 4, and version 36 adds 2 and 3 behind them. The
        // order in the file is thus 0, 1, 4, 2, 3, and a reader that took them in index order
        // would put C4 into slot 2.
        for (int i : {0, 1, 4})
            f.Text(QStringLiteral("C%1").arg(i));
    }
    if (version >= 36)
        for (int i : {2, 3})
            f.Text(QStringLiteral("C%1").arg(i));
    f.Word(0);
    return f.Bytes();
}

TEST_F(ModelFileTest, OlderFilesGetTheValuesOfTheirVersionGates)
{
    // Each gate checked below has a version of this list on either side. The gate at 24, for
    // example, falls between 19, which gets the replacement colour 0xFFFFFF, and 28, which keeps
    // the marker 0x123456. A new gate needs a listed version on both sides too.
    for (int v : {15, 16, 19, 28, 30, 35, 36, 44, 49, 51, 60}) {
        SCOPED_TRACE(v);
        Reader r;
        CZizarirDoc& d = r.t.doc;
        // Files before version 43 take this maximum height from the user's profile, so 250 must
        // appear for them and the stored 300 from version 43 on.
        r.profile.values.insert(QStringLiteral("Entite/HauteurAutoMaximumEntite"), QStringLiteral("250"));
        // The texts are filled beforehand to tell "not in the file" from "read as empty". When a
        // version lacks these items, loading leaves what the document held, so "avant" must still
        // be there.
        for (int i = 0; i < 33; ++i)
            d.m_sgbdPerso.SetSlot(i, QStringLiteral("avant"));
        d.m_typesLibres.SetEntry(1, QStringLiteral("avant"));
        for (int i = 0; i < 5; ++i)
            d.m_complementsScript.SetText(i, QStringLiteral("avant"));

        ASSERT_TRUE(d.LoadModel(OldFile(v), QStringLiteral("m.duz")));
        const ModelSettings& s = d.m_settings;
        // Whatever the file said, the settings in memory carry the current version after loading,
        // even for a file of version 60.
        EXPECT_EQ(s.nVersion, 51);
        EXPECT_EQ(d.m_bDemiGrille, v >= 29 ? 1 : 0);
        EXPECT_EQ(d.m_strScriptRetro, v >= 49 ? QStringLiteral("SELECT") : QString());
        EXPECT_EQ(d.m_vuesUrbanisme.size(), v >= 44 ? 1 : 0);
        // The highest view number comes from the views read: the single view is numbered 3. With
        // no view in the file it is 0.
        EXPECT_EQ(d.m_nVueMax, v >= 44 ? 3 : 0);
        EXPECT_EQ(d.m_sgbdPerso.Slot(1), v >= 16 ? QStringLiteral("S1") : QStringLiteral("avant"));
        EXPECT_EQ(d.m_typesLibres.Entry(1), v >= 19 ? QStringLiteral("T1") : QStringLiteral("avant"));
        EXPECT_EQ(d.m_complementsScript.Text(ComplementsScript::Reserve), v >= 19 ? QStringLiteral("C4") : QStringLiteral("avant"));
        EXPECT_EQ(d.m_complementsScript.Text(ComplementsScript::AvantTable), v >= 36 ? QStringLiteral("C2") : QStringLiteral("avant"));

        EXPECT_EQ(s.CommentaireDansScript, v < 19 ? 0 : 2);
        EXPECT_EQ(s.CouleurModeleExterne, v < 24 ? 0xFFFFFFu : 0x123456u);
        EXPECT_EQ(s.RectangleCouleurOmbre, v < 28 ? 0xFFFFFFu : 0xC0C0C0u);
        // No marker is set for this thickness: 5 is the value that Reset gives, and files before
        // version 28 get 0 instead.
        EXPECT_EQ(s.RectangleEpaisseurOmbre, v < 28 ? 0 : 5);
        EXPECT_EQ(s.TitreAlignementH, v < 32 ? 6 : 2);
        // Before version 33 this font becomes a copy of PoliceNomLien. Later files keep the marker
        // height -77, so the two structures must differ.
        EXPECT_EQ(std::memcmp(&s.PoliceLienIllustration, &s.PoliceNomLien, sizeof(LOGFONTW)) == 0, v < 33);
        EXPECT_EQ(s.CouleurFondTitreEntite, v < 35 ? 0x80DFFFu : 0x111111u);
        EXPECT_EQ(s.RetourOutilSelection, v < 37 ? 0 : 1);
        EXPECT_EQ(s.HauteurAutoMaximumEntite, v < 43 ? 250 : 300);
        EXPECT_EQ(s.LargeursColonnes[0], v < 48 ? 40 : 99);
        // Before version 50 the font takes the height of the script font in place of the marker
        // -50.
        EXPECT_EQ(s.PoliceRetro.lfHeight, v < 50 ? s.PoliceScriptLDD.lfHeight : -50);
        // A newer version is not refused: LoadModel returned true above, and the user only gets
        // this warning. Version 51 itself must stay silent.
        EXPECT_EQ(r.t.prompt.messages, v > 51 ? QStringList{QStringLiteral(
                      "Attention, ce fichier a été enregistré par une version plus récente de Zizarir, sa lecture sera aléatoire !")}
                                              : QStringList());
    }
}

TEST_F(ModelFileTest, ValuesOutOfRangeAreBroughtBackWhenRead)
{
    doc.ResetSettings();
    const QByteArray good = SaveModel(doc);
    // Each case is a name for the failure message, a change made before saving and a test on the
    // document and view that read the file. Numbers past a limit go to the nearest one: a
    // resolution of 72 becomes 96 and 2400 becomes 1200. An unknown database falls back to 0,
    // while 20 is kept. Some limits depend on another field: with an ellipse of 60 high, a title
    // height of 10 becomes 30. A single zero in the zoom resets both of its sizes to 100.
    const struct {
        const char* what;
        std::function<void(CZizarirDoc&)> damage;
        std::function<bool(const CZizarirDoc&, const ViewContext&)> check;
    } cases[] = {
        {"custom database kept", [](CZizarirDoc& d) { d.m_settings.FormatSGBD = 20; }, [](const CZizarirDoc& d, const ViewContext&) { return d.m_settings.FormatSGBD == 20; }},
        {"unknown database", [](CZizarirDoc& d) { d.m_settings.FormatSGBD = 9; }, [](const CZizarirDoc& d, const ViewContext&) { return d.m_settings.FormatSGBD == 0; }},
        {"negative database", [](CZizarirDoc& d) { d.m_settings.FormatSGBD = -1; }, [](const CZizarirDoc& d, const ViewContext&) { return d.m_settings.FormatSGBD == 0; }},
        {"low resolution", [](CZizarirDoc& d) { d.m_settings.ResolutionExport = 72; }, [](const CZizarirDoc& d, const ViewContext&) { return d.m_settings.ResolutionExport == 96; }},
        {"high resolution", [](CZizarirDoc& d) { d.m_settings.ResolutionExport = 2400; }, [](const CZizarirDoc& d, const ViewContext&) { return d.m_settings.ResolutionExport == 1200; }},
        {"negative backups", [](CZizarirDoc& d) { d.m_settings.NbCopiesSauvegarde = -3; }, [](const CZizarirDoc& d, const ViewContext&) { return d.m_settings.NbCopiesSauvegarde == 0; }},
        {"many backups", [](CZizarirDoc& d) { d.m_settings.NbCopiesSauvegarde = 15; }, [](const CZizarirDoc& d, const ViewContext&) { return d.m_settings.NbCopiesSauvegarde == 9; }},
        {"choice", [](CZizarirDoc& d) { d.m_settings.PositionContrainteCle = 3; }, [](const CZizarirDoc& d, const ViewContext&) { return d.m_settings.PositionContrainteCle == 0; }},
        {"blank mask", [](CZizarirDoc& d) { ModelSettings::WriteFixedText(d.m_settings.MasqueCleEtrangere, QStringLiteral("   ")); },
         [](const CZizarirDoc& d, const ViewContext&) { return d.m_settings.GetMasqueCleEtrangere() == QStringLiteral("[FK]"); }},
        {"grid 0", [](CZizarirDoc& d) { d.m_nGrille = 0; }, [](const CZizarirDoc& d, const ViewContext&) { return d.m_nGrille == 5; }},
        {"grid 500", [](CZizarirDoc& d) { d.m_nGrille = 500; }, [](const CZizarirDoc& d, const ViewContext&) { return d.m_nGrille == 50; }},
        {"small drawing", [](CZizarirDoc& d) { d.m_nLargeur = 100; d.m_nHauteur = -5; }, [](const CZizarirDoc& d, const ViewContext&) { return d.m_nLargeur == 500 && d.m_nHauteur == 500; }},
        {"huge drawing", [](CZizarirDoc& d) { d.m_nLargeur = 99999; }, [](const CZizarirDoc& d, const ViewContext&) { return d.m_nLargeur == 20000; }},
        {"zoom 0", [](CZizarirDoc& d) { d.m_zoomDen = CSize(0, 100); d.m_zoomNum = CSize(50, 50); },
         [](const CZizarirDoc&, const ViewContext& v) { return v.m_zoomNum == CSize(100, 100) && v.m_zoomDen == CSize(100, 100); }},
        {"title below half the ellipse", [](CZizarirDoc& d) { d.m_settings.HauteurTitreRelation = 10; d.m_settings.HauteurEllipse = 60; },
         [](const CZizarirDoc& d, const ViewContext&) { return d.m_settings.HauteurTitreRelation == 30; }},
        {"automatic height below minimum", [](CZizarirDoc& d) { d.m_settings.HauteurAutoMaximumEntite = 10; d.m_settings.HauteurMiniEntite = 60; },
         [](const CZizarirDoc& d, const ViewContext&) { return d.m_settings.HauteurAutoMaximumEntite == 60; }},
        {"reserve", [](CZizarirDoc& d) { d.m_settings.GroupesProprietesOuverts = 0; }, [](const CZizarirDoc& d, const ViewContext&) { return d.m_settings.GroupesProprietesOuverts == 255; }},
    };
    for (const auto& c : cases) {
        // Every case starts from a new document loaded from the same good bytes, so the damage of
        // one case can't reach the next.
        TestDocument source;
        source.doc.LoadModel(good, QStringLiteral("m.duz"));
        source.doc.DetachView(&source.view); // the zoom case writes the document's own zoom
        c.damage(source.doc);
        Reader r;
        ASSERT_TRUE(r.t.doc.LoadModel(SaveModel(source.doc), QStringLiteral("m.duz"))) << c.what;
        EXPECT_TRUE(c.check(r.t.doc, r.t.view)) << c.what;
    }
}

TEST_F(ModelFileTest, AColourOfZeroRevertsInMemoryButTheFileKeepsIt)
{
    doc.ResetSettings();
    doc.m_settings.CouleurCif = 0;
    const QByteArray saved = SaveModel(doc);
    // The replacement in memory is already visible after the save, before anything is read. The
    // zero is still in the bytes, as the next check shows, and loading them gives the replacement
    // colour again.
    EXPECT_EQ(doc.m_settings.CouleurCif, 0xFFu);
    // The items before the settings block add up to 24 bytes. Adding the field's offset works
    // because the block has the memory layout of ModelSettings; inserting an item in front of it
    // means changing this sum.
    constexpr int kBlockStart = 8 + 4 + 4 + 2 + 2 + 4;
    EXPECT_EQ(saved.mid(kBlockStart + int(offsetof(ModelSettings, CouleurCif)), 4), QByteArray(4, '\0'));
    Reader r;
    r.t.doc.LoadModel(saved, QStringLiteral("m.duz"));
    EXPECT_EQ(r.t.doc.m_settings.CouleurCif, 0xFFu);
}

TEST_F(ModelFileTest, ReadingOnlyTheSettingsTakesViewsAndRecordsButNoElement)
{
    FillRichModel(doc);
    const QByteArray saved = SaveModel(doc);

    Reader r;
    CZizarirDoc& d = r.t.doc;
    d.ResetSettings();
    // An element is put in beforehand so that the empty list proves two things: the old drawing is
    // dropped, and no element of the file is taken.
    AddNamedElement(d, DrawKind::Entite, QStringLiteral("Ancienne"));
    // LoadModel consults this flag on the document, so it has to be set before the call. It is put
    // back to 1 afterwards, as it stays in force for later loads.
    d.m_bFullLoad = 0;
    ASSERT_TRUE(d.LoadModel(saved, QStringLiteral("m.duz")));
    d.m_bFullLoad = 1;
    EXPECT_TRUE(d.m_objets.isEmpty());
    EXPECT_EQ(d.m_settings.FormatSGBD, 3);
    EXPECT_EQ(d.m_vuesUrbanisme.size(), 3);
    EXPECT_EQ(d.m_nVueMax, 7);
    EXPECT_EQ(d.m_sgbdPerso, doc.m_sgbdPerso);
    EXPECT_EQ(d.m_complementsScript, doc.m_complementsScript);
}

TEST_F(ModelFileTest, LoneLinkSegmentsDisappearWhenRead)
{
    FillRichModel(doc);
    TestSegment* lone = AddSegment(doc);
    // Two segments without links are added, and only the value 1 tells them apart. The one
    // carrying it survives reading, the other doesn't.
    TestSegment* stubborn = AddSegment(doc);
    stubborn->value = 1;
    const int stubbornId = stubborn->m_nId;
    const qsizetype count = doc.m_objets.size();

    Reader r;
    ASSERT_TRUE(r.t.doc.LoadModel(SaveModel(doc), QStringLiteral("m.duz")));
    // Four elements go for one segment: the segment itself and its three texts, which are elements
    // of the list as well.
    EXPECT_EQ(r.t.doc.m_objets.size(), count - 4); // the segment and its texts
    EXPECT_EQ(r.t.doc.FindByNumber(lone->m_nId), nullptr);
    EXPECT_NE(r.t.doc.FindByNumber(stubbornId), nullptr);
}

TEST_F(ModelFileTest, ALoneLinkSegmentOfTheLinkClassesDisappearsToo)
{
    doc.ResetSettings();
    TestElement* a = AddNamedElement(doc, DrawKind::Entite, QStringLiteral("A"));
    auto* lone = new CDrawArc(&doc);
    doc.AddObject(lone);
    // An owner alone doesn't save the segment from removal. The last check makes sure that
    // removing it leaves the owning entity in place.
    lone->SetOwner(a);
    Reader r;
    ASSERT_TRUE(r.t.doc.LoadModel(SaveModel(doc), QStringLiteral("m.duz")));
    for (const CDrawObj* e : r.t.doc.m_objets)
        EXPECT_EQ(dynamic_cast<const CDrawArc*>(e), nullptr);
    EXPECT_NE(r.t.doc.FindByNumber(a->m_nId), nullptr);
}

TEST_F(ModelFileTest, HoldingShiftWhileReadingClearsTheRefusedNewsPicture)
{
    doc.ResetSettings();
    const QByteArray saved = SaveModel(doc);
    Reader r;
    r.profile.values.insert(QStringLiteral("ZadivIdidiza/Numero"), QStringLiteral("12"));
    // The first load runs without shift and must leave the number alone, so the change after the
    // second load is due to the key.
    r.t.doc.LoadModel(saved, QStringLiteral("m.duz"));
    EXPECT_EQ(r.profile.values.value(QStringLiteral("ZadivIdidiza/Numero")), QStringLiteral("12"));
    r.keyboard.shift = true;
    r.t.doc.LoadModel(saved, QStringLiteral("m.duz"));
    // The default "absent" tells an emptied entry from a missing one: the key must still exist,
    // with an empty value.
    EXPECT_EQ(r.profile.values.value(QStringLiteral("ZadivIdidiza/Numero"), QStringLiteral("absent")), QString());
}

TEST(AnchorRecord, KeepsTheLowHalfOfItsStateAndRefusesACutPoint)
{
    CRattach anchor;
    // 300000 is 0x493E0, and only its low 16 bits, 0x93E0, are stored. They read back as 37856,
    // not -27680, so the word is taken as unsigned. The coordinates keep their full 32 bits, which
    // is why 70000 survives.
    anchor.nAncre = 300000;
    anchor.pt = CPoint(-5, 70000);
    const QByteArray bytes = StoreToBytes([&anchor](Archive& ar) { anchor.Serialize(ar); });
    EXPECT_EQ(bytes, QByteArray("\xE0\x93\xFB\xFF\xFF\xFF\x70\x11\x01\x00\0\0\0\0", 14));
    CRattach read;
    Archive ar(bytes);
    read.Serialize(ar);
    EXPECT_EQ(read.nAncre, 37856);
    EXPECT_EQ(read.pt, CPoint(-5, 70000));

    // Four bytes hold the state word and only half of the first coordinate, so reading runs out in
    // the middle of a number.
    Archive cut(bytes.left(4));
    EXPECT_THROW(read.Serialize(cut), ArchiveError);
}

// ---- Damaged files ----------------------------------------------------------------------

class DamagedFileTest : public ModelFileTest {
protected:
    // Loads `damaged` into a document holding the rich model; a refused file must leave
    // it exactly as it was, with one of the two messages.
    void ExpectRefused(const QByteArray& damaged, const QString& message)
    {
        Reader r;
        FillRichModel(r.t.doc);
        // The model is described before the load and again after it, so a loader that replaces
        // parts before finding the damage fails here.
        const QStringList before = Describe(r.t.doc);
        EXPECT_FALSE(r.t.doc.LoadModel(damaged, QStringLiteral("m.duz")));
        EXPECT_EQ(r.t.prompt.messages, QStringList{message});
        EXPECT_EQ(Describe(r.t.doc), before);
    }
};

TEST_F(DamagedFileTest, UnknownClassesCyclesAndImpossibleCountsAreRefused)
{
    FillRichModel(doc);
    QByteArray saved = SaveModel(doc);
    QByteArray unknown = saved;
    // The wrong name has the same length as the right one, so the length stored before it stays
    // valid and only the class lookup can fail.
    unknown.replace("CTestSegment", "CTestSegmenX");
    ExpectRefused(unknown, kMalformed);
    // A registered class that is no element, where an element goes.
    TestDocument plain;
    plain.doc.ResetSettings();
    plain.doc.AddObject(new TestSegment(&plain.doc));
    QByteArray misplaced = SaveModel(plain.doc);
    // A name is stored behind its length in two bytes: 0x0c for the 12 letters of CTestSegment.
    // The check stops the test if this pattern is missing, since the replacement would then change
    // nothing. The new name has 16 letters, so its length becomes 0x10.
    ASSERT_TRUE(misplaced.contains(QByteArray("\x0c\0CTestSegment", 14)));
    misplaced.replace(QByteArray("\x0c\0CTestSegment", 14), QByteArray("\x10\0CUneVueUrbanisme", 18));
    ExpectRefused(misplaced, kMalformed);

    // An element owning itself, and two owning each other.
    CDrawObj* client = doc.m_objets.at(2);
    CDrawObj* commande = doc.m_objets.at(6);
    // The pointer is set directly instead of through SetOwner, to get a cycle into the saved file.
    client->m_pProprietaire = client;
    ExpectRefused(SaveModel(doc), kMalformed);
    client->m_pProprietaire = commande;
    commande->m_pProprietaire = client;
    ExpectRefused(SaveModel(doc), kMalformed);
    // The cycles are undone before the fixture's document is destroyed.
    client->m_pProprietaire = commande->m_pProprietaire = nullptr;

    TestDocument empty;
    empty.doc.ResetSettings();
    // The first file derived from it swaps the final count for 0xFFFF, which announces a four-byte
    // count, followed by 0x7FFFFFFF. The loader must refuse such a number against the bytes that
    // remain.
    const QByteArray emptyFile = SaveModel(empty.doc);
    // An element count far beyond the bytes left.
    ExpectRefused(emptyFile.left(emptyFile.size() - 2) + QByteArray("\xFF\xFF\xFF\xFF\xFF\x7F", 6), kMalformed);
    // A version below 1 is no model; a view numbered beyond the mask is a damaged one.
    QByteArray version = emptyFile;
    // The version is the first field of the settings block at byte 24. Its value 51 fits in the
    // lowest byte, so clearing that byte makes it 0.
    version[24] = 0;
    ExpectRefused(version, kNotAModel);
    ExpectRefused(OldFile(51, 31), kMalformed);

    // An empty file is reported as no model, while one that lacks just its last byte is reported
    // as truncated.
    ExpectRefused(QByteArray(), kNotAModel);
    ExpectRefused(saved.left(saved.size() - 1), kTruncated);
}

TEST_F(DamagedFileTest, NoDamageCrashesLeaksOrHalfReplacesTheOpenModel)
{
    // A small model: one entity with its texts and an attribute, links, a view.
    TestDocument small;
    small.doc.ResetSettings();
    TestElement* e = AddNamedElement(small.doc, DrawKind::Entite, QStringLiteral("E"));
    AddAttribute(e->m_pCorps, QStringLiteral("a"), TYPE_TEXTE);
    AddSegment(small.doc)->SetOwner(e);
    auto* arc = new CDrawArc(&small.doc); // a lone segment of the link classes: it goes
    small.doc.AddObject(arc);
    arc->SetOwner(e);
    auto* view = new CUneVueUrbanisme;
    view->nNumero = 2;
    small.doc.m_vuesUrbanisme.append(view);
    const QByteArray original = SaveModel(small.doc);

    Reader r;
    FillRichModel(r.t.doc);
    int count = 0;
    testsupport::MutationOptions options;
    options.byteValues = {0x00, 0x80, 0xFF};
    options.ffRunLengths = {2, 6};
    options.randomMutations = 1000;
    // The callback returns true when the damaged bytes still load and false when they are refused.
    // An accepted file replaces the model in r, so later mutations meet that model instead of the
    // rich one; the state to compare with is therefore taken afresh on each call.
    const testsupport::MutationStats stats = testsupport::forEachMutation(original, [&](const QByteArray& damaged) {
        r.t.prompt.messages.clear();
        // A refused file must leave the very same elements, views and settings; the whole
        // model is compared byte for byte on a sample.
        const bool sample = ++count % 101 == 0;
        // This save has to come before the settings are copied below, because saving can change
        // them in memory. In the other order a sampled refusal could look like a changed setting.
        const QByteArray before = sample ? SaveModel(r.t.doc) : QByteArray();
        // The list holds pointers, so equality afterwards means the very same objects, not rebuilt
        // copies that look alike.
        const ObjectList elements = r.t.doc.m_objets;
        const QList<CUneVueUrbanisme*> views = r.t.doc.m_vuesUrbanisme;
        const ModelSettings settings = r.t.doc.m_settings;
        if (r.t.doc.LoadModel(damaged, QStringLiteral("m.duz")))
            return true;
        EXPECT_EQ(r.t.prompt.messages.size(), 1);
        if (!r.t.prompt.messages.isEmpty()) {
            EXPECT_TRUE(r.t.prompt.messages.first() == kTruncated || r.t.prompt.messages.first() == kMalformed
                        || r.t.prompt.messages.first() == kNotAModel)
                << r.t.prompt.messages.first().toStdString();
        }
        EXPECT_EQ(r.t.doc.m_objets, elements);
        EXPECT_EQ(r.t.doc.m_vuesUrbanisme, views);
        EXPECT_EQ(r.t.doc.m_settings, settings);
        if (sample) {
            EXPECT_EQ(FirstDifference(SaveModel(r.t.doc), before), -1);
        }
        return false;
    }, options);
    // Cutting the file at each length from 0 to size - 1 gives as many refusals as it has bytes;
    // other damage has to add at least one more.
    EXPECT_GT(stats.refused, original.size()); // every truncation at least
}

} // namespace
