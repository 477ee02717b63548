// Writes the sample model the end-to-end test opens: two entities joined by an
// association, made with the model's own classes.
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

#include "elements/serial_classes.h"
#include "mcd/draw_entite.h"
#include "mcd/draw_relation.h"
#include "model/draw_texte.h"
#include "model/un_parametre.h"
#include "model/zizarir_doc.h"
#include "platform/archive.h"
#include "mcd/draw_arc.h"
#include "support/link_chain.h"

namespace {

// Each text is both pointed to by its element and added to the document as an object of its own.
// The element's body must exist before AddAttribute, which writes into it.
void AddTexts(CZizarirDoc& doc, CDrawObj* e, const QString& title)
{
    e->m_pTitre = new CDrawTexte(&doc, title, e, TEXT_TITLE);
    e->m_pCorps = new CDrawTexte(&doc, QString(), e, TEXT_BODY);
    e->m_pCommentaire = new CDrawTexte(&doc, QString(), e, TEXT_COMMENT);
    for (CDrawTexte* t : {e->m_pTitre, e->m_pCorps, e->m_pCommentaire})
        doc.AddObject(t);
}

// `identifier` is 1 or 0 and also sets the NOT NULL flag, so an identifying attribute is mandatory
// and the others are optional.
void AddAttribute(CDrawObj* owner, const QString& name, int identifier)
{
    auto* a = new CUnParametre;
    a->strNom = name;
    a->bIdentifiant = identifier;
    a->bNotNull = identifier;
    owner->m_pCorps->lstParametres.append(a);
}

// The steps have an order: the entity enters the document, then gets its texts, and only then its
// attributes, because these go into the body text.
CDrawEntite* AddEntity(CZizarirDoc& doc, const CRect& r, const QString& name, const QString& id, const QString& other)
{
    auto* e = new CDrawEntite(&doc, r);
    doc.AddObject(e);
    AddTexts(doc, e, name);
    AddAttribute(e, id, 1);
    AddAttribute(e, other, 0);
    return e;
}

// The body of the chain's head holds parameters of several kinds, so the cardinality is set only
// on those marked PARAM_CARDINALITE.
void AddLeg(CZizarirDoc& doc, CDrawEntite* entity, CDrawRelation* association, int card)
{
    auto* head = MakeLinkChain<CDrawArc>(doc, entity, association);
    for (CUnParametre* item : head->m_pCorps->lstParametres)
        if (item->nGenre == PARAM_CARDINALITE)
            item->nCardinalite = card;
}

} // namespace

int main(int argc, char** argv)
{
    // The model is written without a window: no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    registerSerialClasses();
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_sample_model FILE\n");
        return 2;
    }
    CZizarirDoc doc;
    doc.ResetSettings();
    CDrawEntite* client = AddEntity(doc, CRect(40, 40, 200, 160), QStringLiteral("Client"),
                                    QStringLiteral("id_client"), QStringLiteral("nom"));
    CDrawEntite* order = AddEntity(doc, CRect(440, 40, 600, 160), QStringLiteral("Commande"),
                                   QStringLiteral("id_commande"), QStringLiteral("date_commande"));
    auto* passes = new CDrawRelation(&doc, CPoint(320, 100));
    doc.AddObject(passes);
    AddTexts(doc, passes, QStringLiteral("Passer"));
    // Read from the entities' side: a client takes part in zero or more orders, and an order
    // belongs to exactly one client.
    AddLeg(doc, client, passes, CARD_0_N);
    AddLeg(doc, order, passes, CARD_1_1);

    Archive ar;
    doc.Serialize(ar);
    QFile file(QString::fromLocal8Bit(argv[1]));
    const QByteArray bytes = ar.TakeData();
    // A short write counts as a failure like a file that does not open, so the caller never gets
    // exit code 0 for a truncated model. Code 2 is kept for a missing argument.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
