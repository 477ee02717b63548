#pragma once
// The association's share of the logical model. An association whose legs are all "many"
// (or that asks for a correspondence table) becomes a table of its own: its attributes,
// and for each leg the key of the entity at the far end of the leg as a group of columns;
// the legs' options and the candidate keys of its CIFs decide which groups form the
// primary key, which stay outside it and which form alternate keys. Any other association
// yields no table: the entities' tables receive its foreign keys.
#include <QString>

#include <vector>

#include "common/constants.h"
#include "model/draw_obj.h"

class CDrawArc;
class CDrawEntite;
class CDrawRelation;
class MldTableContent;
struct MldContext;

// One leg of an association as the table builder, the association's rebuild and the
// association transformation see it. The callers set the first five fields;
// FillPatteMld fills the others.
struct MldPatte {
    CDrawArc* leg = nullptr;        // any node of the leg's chain
    CDrawEntite* entity = nullptr;  // the entity at its far end
    CDrawObj* cif = nullptr;        // a CIF whose target links decide the leg, or null
    const std::vector<CDrawEntite*>* key = nullptr; // the candidate key being built, or null
    const ObjectList* legs = nullptr;               // every leg of the association
    const ObjectList* extra = nullptr;              // the caller's own; not read here

    int suffix = 0;             // "Suffixer clés étrangères"
    int rename = 0;             // "Renommer clé étrangère"
    int inKey = 0;              // the leg's group belongs to the key being built
    int zeroOneOutsideKey = 0;  // a (0,1) leg outside the key of a correspondence table
    QString indexName;          // the foreign key's index name, SUPPRESS_MARK when none
    QString role;               // the leg's role label
};

// The warning of an association with CIFs and too many legs to search its keys.
QString MldAvertissementTropDePattes();

// Fills suffix, rename, role, indexName, inKey and zeroOneOutsideKey of `patte` for
// `association`.
void FillPatteMld(CDrawRelation& association, MldPatte& patte);

// The links of a CIF that reach an entity (chain heads), in the CIF's order.
ObjectList CifEntityLinks(CDrawObj* cif);

// Fills `content`, the content of the association's table. With `checkKnown`, an entity
// may give its key only once it is settled in `context` (its table is built); otherwise
// the answer is 0 and the caller drops the table. `fewLegs` is set to 1 for an
// association of fewer than two legs (the table then says so), else 0. `commentMode` goes
// to the comments and to the entities' key builder. Answers 1 otherwise, also when the
// association yields no table (the content is then left empty).
int BuildMldAssociation(CDrawRelation& association, MldContext& context, MldTableContent& content, bool checkKnown,
                        int& fewLegs, int commentMode);
