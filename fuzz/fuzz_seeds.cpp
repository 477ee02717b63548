// Writes the seed corpora of the fuzz targets: fuzz_seeds FOLDER writes FOLDER/model_file
// (a model of every kind of conceptual element, and an empty one), FOLDER/edit_walk (that
// model with a run of choices of the edit walk), FOLDER/paste (clipboard
// streams of that model: everything, then the entities alone) and FOLDER/retro (the model's
// script for each database system, behind the byte that picks the system in the target).
// Each seed is read back first, as the target would read it, and must be accepted without a
// message; otherwise the program says which and ends with 1.
#include <QDir>
#include <QFile>

#include <atomic>
#include <cstdio>

#include "fuzz_support.h"
#include "mcd/draw_cif.h"
#include "mcd/draw_contrainte.h"
#include "mcd/draw_entite.h"
#include "mcd/draw_heritage.h"
#include "mcd/draw_regle.h"
#include "mcd/draw_relation.h"
#include "mld/generation_runner.h"
#include "mld/generation_service.h"
#include "model/draw_kinds.h"
#include "model/draw_texte.h"
#include "model/un_parametre.h"
#include "platform/archive.h"
#include "retro/analyseur_ldd.h"
#include "mcd/draw_arc.h"
#include "mcd/draw_arc_cif.h"
#include "mcd/draw_arc_contrainte.h"
#include "mcd/draw_arc_heritage.h"
#include "mcd/draw_arc_regle.h"
#include "support/link_chain.h"
#include "support/model_builder.h"

namespace {

// Entities with identifiers and a relative one, a binary and a ternary association, a CIF,
// a constraint, an inheritance node and a rule, each linked.
class RichModel : ModelBuilder {
public:
    explicit RichModel(CZizarirDoc& doc)
        : ModelBuilder(doc)
    {
    }

    void Build()
    {
        CDrawEntite* client = Entity(QStringLiteral("Client"), QStringLiteral("id_client"));
        CDrawEntite* commande = Entity(QStringLiteral("Commande"), QStringLiteral("num"));
        CDrawEntite* produit = Entity(QStringLiteral("Produit"), QStringLiteral("ref"));
        CDrawEntite* ligne = Entity(QStringLiteral("Ligne"), QStringLiteral("num_ligne"));
        CDrawEntite* societe = Entity(QStringLiteral("Societe"), QString());
        Attribute(client, QStringLiteral("nom"), 0);

        CDrawRelation* passer = Association(QStringLiteral("Passer"));
        Leg(commande, passer, CARD_1_1, 1)->SetRole(QStringLiteral("acheteur"), 1, 1, 0);
        Leg(client, passer, CARD_0_N, 1);

        CDrawRelation* contenir = Association(QStringLiteral("Contenir"));
        Attribute(contenir, QStringLiteral("quantite"), 0);
        Leg(commande, contenir, CARD_1_N, 1);
        Leg(produit, contenir, CARD_0_N, 2);
        Leg(client, contenir, CARD_0_N, 3);
        auto* cif = Add(new CDrawCif(&doc, CPoint(0, 0)), QStringLiteral("CIF"));
        MakeLinkChain<CDrawArcCif>(doc, cif, contenir);
        MakeLinkChain<CDrawArcCif>(doc, cif, commande);
        MakeLinkChain<CDrawArcCif>(doc, cif, produit);
        MakeLinkChain<CDrawArcCif>(doc, cif, client)->SetCible(1);

        CDrawRelation* composer = Association(QStringLiteral("Composer"));
        Leg(ligne, composer, CARD_1_1, 1)->SetRecupCle(1);
        Leg(commande, composer, CARD_1_N, 1);

        auto* contrainte = Add(new CDrawContrainte(&doc, CPoint(500, 500)), QStringLiteral("X"));
        MakeLinkChain<CDrawArcContrainte>(doc, contrainte, passer);
        MakeLinkChain<CDrawArcContrainte>(doc, contrainte, contenir);

        auto* heritage = Add(new CDrawHeritage(&doc, CPoint(700, 100)), QStringLiteral("H"));
        heritage->BuildParameters();
        MakeLinkChain<CDrawArcHeritage>(doc, client, heritage)->SetSurtype(1);
        MakeLinkChain<CDrawArcHeritage>(doc, societe, heritage);

        auto* regle = Add(new CDrawRegle(&doc, CPoint(900, 100)), QStringLiteral("R"));
        regle->m_pCorps->lstScript = {QStringLiteral("-- règle")};
        MakeLinkChain<CDrawArcRegle>(doc, regle, client);
    }
};

QByteArray Saved(CZizarirDoc& doc)
{
    Archive ar;
    doc.Serialize(ar);
    return ar.TakeData();
}

class SeedWriter {
public:
    explicit SeedWriter(const QString& root)
        : root(root)
    {
    }

    // Writes one seed; false (and a message) when the reading that precedes failed or the
    // file cannot be written.
    bool Put(const char* target, const QString& name, const QByteArray& bytes, bool readBack)
    {
        const QString what = QLatin1String(target) + u'/' + name;
        if (!readBack)
            return Fail(what + QStringLiteral(": not read back without a message"));
        const QString folder = root + u'/' + QLatin1String(target);
        QFile file(folder + u'/' + name);
        if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(bytes) != bytes.size())
            return Fail(what + QStringLiteral(": cannot be written in ") + folder);
        ++written;
        return true;
    }

    static bool Fail(const QString& message)
    {
        std::fprintf(stderr, "fuzz_seeds: %s\n", qPrintable(message));
        return false;
    }

    int written = 0;

private:
    QString root;
};

bool ReadsAsModel(const QByteArray& bytes)
{
    fuzzsupport::Document opened;
    return opened.doc.LoadModel(bytes, QStringLiteral("m.duz")) && opened.prompt.messages == 0;
}

bool PastesElements(const QByteArray& stream)
{
    fuzzsupport::Document target;
    return target.doc.Paste(&target.view, stream) && target.prompt.messages == 0 && !target.doc.m_objets.isEmpty();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds FOLDER\n");
        return 2;
    }
    fuzzsupport::StartQt();
    SeedWriter seeds(QString::fromLocal8Bit(argv[1]));
    bool ok = true;

    fuzzsupport::Document source;
    source.doc.m_settings.Reset();
    RichModel(source.doc).Build();
    const QByteArray model = Saved(source.doc);
    fuzzsupport::Document empty;
    empty.doc.m_settings.Reset();
    const QByteArray emptyModel = Saved(empty.doc);
    ok &= seeds.Put("model_file", QStringLiteral("rich.duz"), model, ReadsAsModel(model));
    ok &= seeds.Put("model_file", QStringLiteral("empty.duz"), emptyModel, ReadsAsModel(emptyModel));

    // The rich model walked: its choices run through every edit, undo, redo and burst.
    QByteArray choices;
    for (int k = 0; k < 240; ++k)
        choices.append(char((k * 37 + k / 12) & 0xFF));
    ok &= seeds.Put("edit_walk", QStringLiteral("rich.walk"), fuzzsupport::WalkInput(model, choices),
                    ReadsAsModel(fuzzsupport::SplitWalkInput(fuzzsupport::WalkInput(model, choices)).first));

    // Everything, then the entities alone.
    for (const bool entitiesOnly : {false, true}) {
        source.view.ClearSelectionLists();
        for (CDrawObj* e : source.doc.m_objets)
            if (!entitiesOnly || e->m_nKind == DrawKind::Entite)
                source.view.m_lstSelection.append(e);
        const QByteArray stream = source.doc.Copy(&source.view);
        ok &= seeds.Put("paste", QStringLiteral("stream%1").arg(entitiesOnly ? 1 : 0), stream, PastesElements(stream));
    }
    source.view.ClearSelectionLists();

    std::atomic<quint64> newest{0};
    std::atomic<bool> closing{false};
    for (int sgbd = 0; sgbd <= 8; ++sgbd) {
        source.launcher.jobs.clear();
        source.doc.m_settings.FormatSGBD = sgbd;
        source.doc.Regenerate();
        if (source.launcher.jobs.size() != 1) {
            ok = SeedWriter::Fail(QStringLiteral("no script generated for system %1").arg(sgbd));
            continue;
        }
        const GenerationJob& job = *source.launcher.jobs.front();
        newest.store(job.id);
        const QString script = RunGenerationJob(job, StopToken(newest, closing, job.id, false)).sql.Text();
        CAnalyseurLDD analyser(script, sgbd, QString(), SgbdPerso());
        const bool analysed = !script.isEmpty() && analyser.Run() == 1;
        if (!analysed)
            SeedWriter::Fail(QStringLiteral("system %1: %2").arg(sgbd).arg(analyser.ErrorText()));
        ok &= seeds.Put("retro", QStringLiteral("sgbd%1.sql").arg(sgbd), char(sgbd) + script.toUtf8(), analysed);
    }

    if (ok)
        std::printf("fuzz_seeds: %d seeds in %s\n", seeds.written, argv[1]);
    return ok ? 0 : 1;
}
