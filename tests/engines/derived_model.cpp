// A conceptual model drawn in code and derived by the program's table builders, for the
// engine tests: what the user draws, not records made by hand.
#include <QStringList>

#include "support/link_chain.h"
#include "engine_models.h"
#include "mcd/draw_entite.h"
#include "mcd/draw_relation.h"
#include "mld/mld_tables.h"
#include "model/draw_texte.h"
#include "model/zizarir_doc.h"
#include "mcd/draw_arc.h"
#include "support/fake_services.h"

namespace engines {

namespace {

CUnParametre Typed(int family, int kind, int size = ENTIER_32_BITS)
{
    CUnParametre p;
    p.nFamille = family;
    if (family == TYPE_NUMERIQUE) {
        p.nGenreNumerique = kind;
        p.nTailleEntier = size;
    } else if (family == TYPE_TEXTE) {
        p.nGenreTexte = kind;
        p.nLongueur[kind == TEXTE_FIXE ? LONGUEUR_FIXE_ASCII : LONGUEUR_VARIABLE_ASCII] = size;
    } else if (family == TYPE_DATE) {
        p.nGenreDate = kind;
    }
    return p;
}

const CUnParametre kCounter = Typed(TYPE_NUMERIQUE, NUMERIQUE_COMPTEUR);
const CUnParametre kInt = Typed(TYPE_NUMERIQUE, NUMERIQUE_ENTIER);
const CUnParametre kSmallInt = Typed(TYPE_NUMERIQUE, NUMERIQUE_ENTIER, ENTIER_16_BITS);
const CUnParametre kDate = Typed(TYPE_DATE, DATE_DATE);

CUnParametre Varchar(int length)
{
    return Typed(TYPE_TEXTE, TEXTE_VARIABLE, length);
}

CUnParametre Char(int length)
{
    return Typed(TYPE_TEXTE, TEXTE_FIXE, length);
}

class DerivedModel : public LogicalModel {
public:
    DerivedModel(int sgbd, int commentMode) : LogicalModel(sgbd, commentMode)
    {
        doc.m_settings.Reset();
        doc.m_settings.FormatSGBD = sgbd;
        doc.m_settings.CommentaireDansScript = commentMode;
    }

    // An element with its three texts; `comment` is its comment text.
    template <typename T>
    T* Add(T* element, const QString& title, const QStringList& comment = {})
    {
        doc.AddObject(element);
        element->m_pTitre = new CDrawTexte(&doc, title, element, TEXT_TITLE);
        element->m_pCorps = new CDrawTexte(&doc, QString(), element, TEXT_BODY);
        element->m_pCommentaire = new CDrawTexte(&doc, QString(), element, TEXT_COMMENT);
        element->m_pCommentaire->lstLignes = comment;
        for (CDrawTexte* text : {element->m_pTitre, element->m_pCorps, element->m_pCommentaire})
            doc.AddObject(text);
        return element;
    }

    CUnParametre* Attribute(CDrawObj* owner, const QString& name, const CUnParametre& type, bool identifier = false,
                            bool notNull = false, const QString& comment = QString())
    {
        auto* a = new CUnParametre(type);
        a->strNom = name;
        a->bIdentifiant = identifier ? 1 : 0;
        a->bNotNull = notNull ? 1 : 0;
        a->strCommentaire = comment;
        owner->m_pCorps->lstParametres.append(a);
        return a;
    }

    CDrawEntite* Entity(const QString& name, const QStringList& comment = {})
    {
        return Add(new CDrawEntite(&doc, CRect(0, 0, 100, 100)), name, comment);
    }

    CDrawRelation* Association(const QString& name) { return Add(new CDrawRelation(&doc, CPoint(300, 300)), name); }

    // A leg from the entity to the association, its cardinality item set.
    CDrawArc* Leg(CDrawEntite* entity, CDrawRelation* association, int code, int place = 1, bool relative = false)
    {
        auto* head = MakeLinkChain<CDrawArc>(doc, entity, association);
        for (CUnParametre* item : head->GetBodyText()->lstParametres) {
            if (item->nGenre == PARAM_CARDINALITE) {
                item->nCardinalite = code;
                item->nPlaceCle = place;
                item->bIdentifiantRelatif = relative ? 1 : 0;
            }
        }
        return head;
    }

    void Derive(int commentMode)
    {
        for (CDrawObj* e : doc.m_objets)
            e->InvalidateCaches();
        BuildMldTables(mld, std::vector<CDrawObj*>(doc.m_objets.begin(), doc.m_objets.end()), commentMode);
    }

    TestDocument owner;
    CZizarirDoc& doc = owner.doc;
};

} // namespace

std::unique_ptr<LogicalModel> BuildDerivedModel(int sgbd, int commentMode)
{
    auto m = std::make_unique<DerivedModel>(sgbd, commentMode);

    CDrawEntite* client = m->Entity(QStringLiteral("Client"), {QStringLiteral("Clients de la boutique")});
    m->Attribute(client, QStringLiteral("id_client"), kCounter, true, false, QStringLiteral("Numéro donné"));
    m->Attribute(client, QStringLiteral("nom"), Varchar(50), false, true, QStringLiteral("Nom d'usage"));
    m->Attribute(client, QStringLiteral("email"), Varchar(120));

    CDrawEntite* commande = m->Entity(QStringLiteral("Commande"));
    m->Attribute(commande, QStringLiteral("num_commande"), kInt, true);
    m->Attribute(commande, QStringLiteral("date_commande"), kDate, false, true);

    CDrawEntite* produit = m->Entity(QStringLiteral("Produit"));
    m->Attribute(produit, QStringLiteral("ref_produit"), Char(8), true);
    m->Attribute(produit, QStringLiteral("libelle"), Varchar(80), false, true);

    CDrawEntite* facture = m->Entity(QStringLiteral("Facture"));
    m->Attribute(facture, QStringLiteral("num_facture"), kInt, true);

    // Identified relatively to its invoice.
    CDrawEntite* ligne = m->Entity(QStringLiteral("Ligne"));
    // Its own number a counter: second in the key, after the invoice.
    m->Attribute(ligne, QStringLiteral("num_ligne"), kCounter, true);
    m->Attribute(ligne, QStringLiteral("montant"), Typed(TYPE_NUMERIQUE, NUMERIQUE_ENTIER));

    CDrawEntite* carte = m->Entity(QStringLiteral("Carte"));
    m->Attribute(carte, QStringLiteral("num_carte"), kInt, true);

    // (1,1)-(0,n): a mandatory foreign key in Commande.
    CDrawRelation* passer = m->Association(QStringLiteral("Passer"));
    m->Leg(commande, passer, CARD_1_1);
    m->Leg(client, passer, CARD_0_N);

    // (1,n)-(0,n) with an attribute: a table keyed by both legs.
    CDrawRelation* contenir = m->Association(QStringLiteral("Contenir"));
    m->Attribute(contenir, QStringLiteral("quantite"), kSmallInt, false, true);
    m->Leg(commande, contenir, CARD_1_N, 1);
    m->Leg(produit, contenir, CARD_0_N, 2);

    // A relative identifier: Ligne's key holds its invoice's.
    CDrawRelation* composer = m->Association(QStringLiteral("Composer"));
    m->Leg(ligne, composer, CARD_1_1, 1, true);
    m->Leg(facture, composer, CARD_1_N);

    // (0,1)-(0,n): an optional foreign key in Carte (its leg takes the key, as the
    // association's rebuild marks it).
    CDrawRelation* detenir = m->Association(QStringLiteral("Detenir"));
    m->Leg(carte, detenir, CARD_0_1)->SetRecupCle(1);
    m->Leg(client, detenir, CARD_0_N);

    // (1,1)-(0,1): one invoice per order at most, a unique foreign key in Facture.
    CDrawRelation* facturer = m->Association(QStringLiteral("Facturer"));
    m->Leg(facture, facturer, CARD_1_1);
    m->Leg(commande, facturer, CARD_0_1);

    m->Derive(commentMode);
    return m;
}

} // namespace engines
