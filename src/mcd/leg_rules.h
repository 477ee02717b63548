#pragma once
// What the rest of a leg's association allows the leg: which cardinalities it may take,
// what the other legs and entities imply for its options, whether the foreign-key options
// apply to it, and how a free cardinality is read. Shared by the leg dialog and the leg's
// cardinality menu, so that both refuse the same choices.
#include <QList>
#include <QString>

#include "model/un_parametre.h"
#include "mcd/complement_cle_etrangere.h"
#include "mcd/draw_arc.h"

class CDrawObj;

// Cardinality code of a leg given as any node of its chain: its head's first cardinality
// item; 0 without body text or item.
int LegCardinaliteCode(CDrawObj* leg);
// A leg of code (1,1) whose item has the relative identifier.
bool LegIsRelative(CDrawObj* leg);

struct LegContext {
    bool b01Autorise = true;
    bool b11Autorise = true;
    QString message11 = QStringLiteral("Une association ne peut pas avoir des cardinalités 1,1 de part et d'autre");
    QString message1 = QStringLiteral("Une association ne peut pas avoir des cardinalités 1 de part et d'autre");
    bool aAssociation = false;        // the leg reaches an association
    bool porteuse = false;            // that association carries attributes
    bool tableCorrespondance = false; // it generates a correspondence table
    bool autre01 = false;             // another leg is (0,1)
    bool autre11 = false;             // another leg is (1,1)
    bool autre11Relatif = false;      // the last other (1,1) leg is relative
    bool autre11NonRelatif = false;   // some other (1,1) leg is not relative
    bool entiteFictive = false;
    bool assoAvecCif = false;
    int entitesFictives = 0;          // fictive entities that bear on the key's place
    bool cibleCifPossible = false;
    CComplementCleEtrangere complement;
};

// Reads the context of a leg given as any node of its chain. Not a leg: the defaults
// (every cardinality allowed).
LegContext ReadLegContext(CDrawObj* leg);

// The values of a leg being edited that the rules read.
struct LegChoice {
    int cardinalite = CARD_0_N;
    QString minimum;
    QString maximum;
    bool recupCle = false;
    bool uml = false;
    QString maxClique; // UML: the maximum text of the leg that was clicked
};

// Whether the composite index and the SQL complement of the foreign key apply to the leg.
bool ForeignKeyApplies(const LegContext& context, const LegChoice& choice);

// Reads a free cardinality ("n" or "*", the many-letter of the presentation, for many):
// the texts normalised, a standard pair turned into its code with empty texts. Answers
// the message of a refusal, or an empty text.
// A cardinality text that reads as a whole number (blanks around it allowed).
bool IsCardinaliteNumber(const QString& text);
QString NormaliseFreeCardinalite(const LegContext& context, LegChoice& choice, const QString& plusieurs);

// The entries of a leg's menu with what its association allows: no (1,1) when the rules
// refuse it.
QList<LinkMenuItem> LegMenuItems(CDrawArc* leg, bool onHandle);
