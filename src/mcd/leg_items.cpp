/*
 * Finds the property items of a link and translates cardinality codes into bounds, display texts
 * and menu commands, and menu commands back into codes. Lists are searched but not changed, and
 * the item found still belongs to its list. Codes without a case of their own read as (0,n) in
 * both text functions.
 */
#include "mcd/leg_items.h"

#include "common/constants.h"
#include "common/text_helpers.h"

CUnParametre* FirstItemOfKind(const CPtrListParametre& list, int genre)
{
    // Null entries are skipped; when a kind occurs twice, the earlier item wins.
    for (CUnParametre* item : list)
        if (item && item->nGenre == genre)
            return item;
    return nullptr;
}

QString LegRoleText(const CPtrListParametre& list)
{
    const CUnParametre* role = FirstItemOfKind(list, PARAM_ROLE);
    return role ? TrimSpaces(role->strRole) : QString();
}

void CardinaliteBornes(const CUnParametre* item, QString& minimum, QString& maximum)
{
    if (!item) {
        // Both outputs are written on every path, so nothing of the caller's earlier texts
        // remains.
        minimum.clear();
        maximum.clear();
        return;
    }
    switch (item->nCardinalite) {
    case CARD_0_1:
        minimum = QStringLiteral("0");
        maximum = QStringLiteral("1");
        break;
    case CARD_1_1:
        minimum = QStringLiteral("1");
        maximum = QStringLiteral("1");
        break;
    case CARD_1_N:
        minimum = QStringLiteral("1");
        maximum = CARDINALITY_MANY;
        break;
    case CARD_LIBRE:
        minimum = item->strCardMin;
        maximum = item->strCardMax;
        break;
    default:
        minimum = QStringLiteral("0");
        maximum = CARDINALITY_MANY;
        break;
    }
}

QString CardinaliteTexte(const CUnParametre& item, int formatIdRelatif)
{
    switch (item.nCardinalite) {
    case CARD_0_1:
        return QStringLiteral("0,1");
    case CARD_1_1:
        if (item.bIdentifiantRelatif) {
            if (formatIdRelatif == 0)
                return QStringLiteral("1,1(R)");
            if (formatIdRelatif == 1)
                return QStringLiteral("(1,1)");
        }
        return QStringLiteral("1,1");
    case CARD_1_N:
        return QStringLiteral("1,n");
    case CARD_LIBRE:
        // "2" and "5" give "2,5"; "2" alone gives "2" without a comma.
        if (!item.strCardMin.isEmpty() && !item.strCardMax.isEmpty())
            return item.strCardMin + QLatin1Char(',') + item.strCardMax;
        return item.strCardMin.isEmpty() ? item.strCardMax : item.strCardMin;
    default:
        return QStringLiteral("0,n");
    }
}

QList<int> CardinaliteMenuItems(int code, bool relatif, bool allow01, bool allow11, int formatIdRelatif)
{
    // Plain and relative (1,1) share one code but are two choices, so each is offered while the
    // other is current. A plain (1,1) leg with everything allowed and format 0 gets 01, 11R, 0N,
    // 1N.
    const bool relativeOneOne = code == CARD_1_1 && relatif;
    QList<int> items;
    if (code != CARD_0_1 && allow01)
        items.append(ID_ARC_CARD_01);
    if (allow11 && (code != CARD_1_1 || relativeOneOne))
        items.append(ID_ARC_CARD_11);
    if (allow11 && !relativeOneOne) {
        switch (formatIdRelatif) {
        case 0: items.append(ID_ARC_CARD_11R); break;
        case 1: items.append(ID_ARC_CARD_11P); break;
        case 2: items.append(ID_ARC_CARD_11U); break;
        default: break;
        }
    }
    if (code != CARD_0_N)
        items.append(ID_ARC_CARD_0N);
    if (code != CARD_1_N)
        items.append(ID_ARC_CARD_1N);
    return items;
}

bool CardinaliteFromMenuCommand(int command, int& code, int& relatif)
{
    switch (command) {
    case ID_ARC_CARD_01: code = CARD_0_1; relatif = 0; return true;
    case ID_ARC_CARD_11: code = CARD_1_1; relatif = 0; return true;
    // The three ids differ only by display format; the choice stored is the same.
    case ID_ARC_CARD_11R:
    case ID_ARC_CARD_11P:
    case ID_ARC_CARD_11U: code = CARD_1_1; relatif = 1; return true;
    case ID_ARC_CARD_0N: code = CARD_0_N; relatif = 0; return true;
    case ID_ARC_CARD_1N: code = CARD_1_N; relatif = 0; return true;
    // The outputs keep their old values here, so the caller must test the result first.
    default: return false;
    }
}
