#pragma once
// Helpers over the property items of links (records of a link head's body text): finding
// them, the cardinality texts of a leg, and the cardinality choices of a leg's menu.
#include <QList>
#include <QString>

#include "model/un_parametre.h"

// The first item of a kind in list order, or null.
CUnParametre* FirstItemOfKind(const CPtrListParametre& list, int genre);

// The role label of a leg (its first role item, trimmed at both ends); empty without one.
QString LegRoleText(const CPtrListParametre& list);

// Minimum and maximum texts of a cardinality item: (0,1) "0" "1", (1,1) "1" "1", (0,n)
// "0" "n", (1,n) "1" "n", free: its two texts. Without item: both empty.
void CardinaliteBornes(const CUnParametre* item, QString& minimum, QString& maximum);

// The text of a cardinality item in the MCD and the MLD. A relative (1,1) is written after
// the document's format: 0 "1,1(R)", 1 "(1,1)", any other "1,1" (format 2 underlines it
// when drawn). A free cardinality shows "min,max", or the one text given, or nothing; a
// code outside 0..4 reads as (0,n).
QString CardinaliteTexte(const CUnParametre& item, int formatIdRelatif);

// Commands of a leg's menu.
enum MenuArcCommand {
    ID_ARC_CARD_01 = 1003,
    ID_ARC_CARD_11 = 1004,
    ID_ARC_CARD_11R = 1005,
    ID_ARC_CARD_11P = 1006,
    ID_ARC_CARD_11U = 1007,
    ID_ARC_CARD_0N = 1008,
    ID_ARC_CARD_1N = 1009,
    ID_ARC_SUPPR_CASSURE = 1010,
};

// The cardinalities a leg's menu offers, in menu order, for a leg of cardinality code
// `code` (0 without item): never the current one, (0,1) and (1,1) only when allowed; the
// relative (1,1) under the id of the document's format (none for an unknown format).
QList<int> CardinaliteMenuItems(int code, bool relatif, bool allow01, bool allow11, int formatIdRelatif);

// The cardinality code and relative flag a menu command chooses; false for another id.
bool CardinaliteFromMenuCommand(int command, int& code, int& relatif);
