/*
 * Works out what an association permits one of its legs, and applies that to foreign-key options,
 * typed cardinalities and the leg's menu. ReadLegContext goes from any node to the chain's head,
 * then to the association and its other legs, and collects the findings in a LegContext.
 * ForeignKeyApplies and NormaliseFreeCardinalite judge a LegChoice against that context without
 * looking at the model again, so the context must be read anew after the association changes.
 * LegMenuItems reads it at each call.
 */
#include "mcd/leg_rules.h"

#include <QRegularExpression>

#include "common/number_helpers.h"
#include "common/text_helpers.h"
#include "mcd/draw_cif.h"
#include "mcd/draw_entite.h"
#include "mcd/draw_relation.h"
#include "model/draw_kinds.h"
#include "model/draw_texte.h"
#include "mcd/leg_items.h"

namespace {

CUnParametre* CardinaliteItem(CDrawObj* leg)
{
    if (!leg)
        return nullptr;
    CDrawTexte* body = leg->GetBodyText();
    return body ? FirstItemOfKind(body->lstParametres, PARAM_CARDINALITE) : nullptr;
}

bool IsFictive(CDrawObj* entity)
{
    // A null entity, or an element of another class, fails the cast and counts as not fictive.
    auto* e = dynamic_cast<CDrawEntite*>(entity);
    return e && e->m_bFictive;
}

} // namespace

int LegCardinaliteCode(CDrawObj* leg)
{
    const CUnParametre* item = CardinaliteItem(leg);
    // A leg without an item counts as (0,1), and can therefore set autre01 for its neighbours.
    return item ? item->nCardinalite : CARD_0_1;
}

bool LegIsRelative(CDrawObj* leg)
{
    const CUnParametre* item = CardinaliteItem(leg);
    return item && item->nCardinalite == CARD_1_1 && item->bIdentifiantRelatif;
}

// Filled in stages: the leg's own entity and complement, the association, the other legs, then the
// fictive entities. The last stage depends on the autre11 flags, so it must follow the loops over
// the legs. Without an association only entiteFictive and complement differ from the defaults.
LegContext ReadLegContext(CDrawObj* leg)
{
    LegContext c;
    auto* arc = dynamic_cast<CDrawArc*>(leg);
    if (!arc || !(arc->GetType() & DrawType::Arc))
        return c;
    auto* head = static_cast<CDrawArc*>(arc->GetHead() ? arc->GetHead() : arc);
    CDrawObj* entity = head->GetEntite();
    if (entity)
        c.entiteFictive = IsFictive(entity);
    c.complement = head->complement;
    auto* relation = dynamic_cast<CDrawRelation*>(head->GetRelation());
    if (!relation)
        return c;
    c.aAssociation = true;
    c.cibleCifPossible = relation->CanCibleCif(head);
    ObjectList cifs;
    relation->GetCifs(cifs);
    c.assoAvecCif = !cifs.isEmpty();

    ObjectList legs;
    relation->GetLiens(legs);
    CDrawTexte* body = relation->GetBodyText();
    c.porteuse = body && !body->lstParametres.isEmpty();
    // Either reason rules out (1,1) whatever the other legs are, and replaces both refusal
    // messages. With attributes alone the other legs aren't read, so autre01 and autre11 stay
    // false.
    if (c.porteuse || relation->bTableCorrespondance) {
        c.b11Autorise = false;
        c.message11 = QStringLiteral("Une association générant une table de correspondance ne peut pas avoir de cardinalité 1,1");
        c.message1 = QStringLiteral("Une association générant une table de correspondance ne peut pas avoir de cardinalité 1");
        if (relation->bTableCorrespondance) {
            c.tableCorrespondance = true;
            for (CDrawObj* other : legs) {
                if (other == head)
                    continue;
                const int code = LegCardinaliteCode(other);
                c.autre01 = c.autre01 || code == CARD_0_1;
                c.autre11 = c.autre11 || code == CARD_1_1;
            }
        }
    } else {
        for (CDrawObj* other : legs) {
            if (other == head)
                continue;
            const int code = LegCardinaliteCode(other);
            if (code == CARD_0_1)
                c.autre01 = true;
            if (code == CARD_1_1) {
                c.b11Autorise = false;
                c.autre11 = true;
                // Overwritten by each (1,1) leg, while autre11NonRelatif only accumulates: a
                // relative leg followed by a plain one ends with false here and true there.
                c.autre11Relatif = LegIsRelative(other);
                if (!c.autre11Relatif)
                    c.autre11NonRelatif = true;
            }
        }
    }

    if (!(c.autre11 && c.autre11Relatif)) {
        // The leg itself isn't skipped: fictive entities on two of three legs give 2, even when
        // one of them is its own.
        for (CDrawObj* other : legs)
            c.entitesFictives += IsFictive(LinkEntity(other)) ? 1 : 0;
    } else {
        // An entity identified relatively through this association: the fictive entities
        // of the associations that identify it count.
        for (CDrawObj* other : legs) {
            if (other == head || !LegIsRelative(other))
                continue;
            auto* e = dynamic_cast<CDrawEntite*>(LinkEntity(other));
            if (!e || e->m_bFictive)
                continue;
            ObjectList ownLegs;
            e->GetLiensAssociation(ownLegs);
            for (CDrawObj* l2 : ownLegs) {
                auto* a2 = dynamic_cast<CDrawRelation*>(LinkRelation(l2));
                if (!LegIsRelative(l2) || !a2)
                    continue;
                ObjectList legs2;
                a2->GetLiens(legs2);
                // The leg l2 of the identified entity is left out. An entity with two relative
                // legs, each reaching an association with one other, fictive entity, adds 2.
                for (CDrawObj* l3 : legs2)
                    if (l3 != l2 && IsFictive(LinkEntity(l3)))
                        ++c.entitesFictives;
            }
        }
    }
    return c;
}

bool ForeignKeyApplies(const LegContext& context, const LegChoice& choice)
{
    if (choice.uml) {
        // In UML a maximum of "1" doesn't settle the matter; the test of the code below still
        // follows.
        if (choice.maxClique != QStringLiteral("1"))
            return true;
    } else if (choice.cardinalite == CARD_0_N || choice.cardinalite == CARD_1_N
               || (choice.cardinalite == CARD_LIBRE && choice.maximum != QStringLiteral("1"))) {
        return true;
    }
    if (choice.cardinalite != CARD_0_1)
        return false;
    if (context.tableCorrespondance)
        return true;
    // Another (1,1) leg is enough by itself. Without one, another (0,1) leg is needed and recupCle
    // must be off; with neither, the answer is no.
    return (!context.autre11 && context.autre01 && !choice.recupCle) || context.autre11;
}

bool IsCardinaliteNumber(const QString& text)
{
    // Accepts " 12 " or "+3"; refuses an empty text, "1.5" and "n".
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?\\d+\\s*$"));
    return number.match(text).hasMatch();
}

QString NormaliseFreeCardinalite(const LegContext& context, LegChoice& choice, const QString& plusieurs)
{
    // The pairs are compared as strings further down, so both numbers are first rewritten in the
    // one form IntToText gives.
    choice.minimum = IntToText(TextToInt(choice.minimum));
    // Lets a typed "N" match "n"; `plusieurs` must itself be in lower case.
    choice.maximum = ToLowerCase(choice.maximum);
    const bool many = choice.maximum == plusieurs;
    // Read as a number, a word would become 0 and be refused for a reason the user never gave.
    if (!many && !IsCardinaliteNumber(choice.maximum))
        return QStringLiteral("La cardinalité Max doit être un nombre ou « %1 ».").arg(plusieurs);
    if (!many)
        choice.maximum = IntToText(TextToInt(choice.maximum));
    // These refer to the texts inside `choice`, which standard() empties: don't read them after it
    // has run. Each call of it therefore sits in a return.
    const QString& lo = choice.minimum;
    const QString& hi = choice.maximum;
    auto standard = [&choice](int code) {
        choice.cardinalite = code;
        choice.minimum.clear();
        choice.maximum.clear();
        return QString();
    };
    // Compared as numbers, since as strings "10" would sort before "9".
    if (!many && TextToInt(hi) < TextToInt(lo))
        return QStringLiteral("La cardinalité Max doit être supérieure ou égale à la cardinalité Min.");
    if (lo == QStringLiteral("0") && hi == QStringLiteral("0"))
        return QStringLiteral("Les cardinalités Min et Max sont incohérentes.");
    if (lo == QStringLiteral("0") && hi == QStringLiteral("1"))
        return standard(CARD_0_1);
    if (lo == QStringLiteral("1") && hi == QStringLiteral("1")) {
        // A refusal leaves the cardinality code as it was, with the normalised texts "1" and "1".
        if (!context.b11Autorise)
            return choice.uml ? context.message1 : context.message11;
        return standard(CARD_1_1);
    }
    if (lo == QStringLiteral("0") && many)
        return standard(CARD_0_N);
    if (lo == QStringLiteral("1") && many)
        return standard(CARD_1_N);
    // Accepted as a free cardinality: a pair such as "2" and "5" keeps its texts, and the code
    // isn't touched.
    return {};
}

QList<LinkMenuItem> LegMenuItems(CDrawArc* leg, bool onHandle)
{
    if (!leg)
        return {};
    const LegContext context = ReadLegContext(leg);
    // The menu is asked of the head, whichever node was given.
    auto* head = static_cast<CDrawArc*>(leg->GetHead() ? leg->GetHead() : leg);
    return head->GetContextMenuItems(onHandle, context.b01Autorise, context.b11Autorise);
}
