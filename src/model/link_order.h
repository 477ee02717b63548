// Whether the elements' lists of linked elements are those registering every element's links
// in list order gives, as reading a model does; and what an undo needs to make again only the
// lists around what it changes (zizarir_doc_undo_links.cpp).
#pragma once

#include <QSet>

#include <array>
#include <cstddef>
#include <vector>

#include "model/draw_obj.h"

class CZizarirDoc;

// The lists are in list order, but for those of the elements `changed`, which had an element
// added or taken out since (an element taken out of the model leaves the set; an undo,
// which replaces elements without, compares them, never follows them). Not known to be,
// every list is made again by the next undo.
struct LinkOrder {
    bool inListOrder = false;
    QSet<const CDrawObj*> changed;
};

// Makes the lists of linked elements of `elements` again from their neighbours, in list
// order, as reading them gives.
void RegisterLinksOf(const ObjectList& elements);

// An element's title, body, comment, previous and next nodes and owner.
using Neighbours = std::array<const CDrawObj*, 6>;
constexpr std::size_t kOwnerNeighbour = 5;
Neighbours NeighboursOf(const CDrawObj* e);

// A kept element whose link record an undo read, with the neighbours it had.
struct RelinkedElement {
    CDrawObj* element;
    Neighbours before;
};

// What an undo did with the model's elements: kept `kept` (in list order, in the order they
// stood before when `inOrder`), read `fresh`, read the link records of `relinked` too, left
// `gone` out; `edited` are the elements listed whose lists changed since they were in list
// order.
struct RestoredLinks {
    const std::vector<CDrawObj*>& kept;
    bool inOrder;
    const ObjectList& fresh;
    const std::vector<RelinkedElement>& relinked;
    const ObjectList& gone;
    const std::vector<CDrawObj*>& edited;
};

// Once an undo has listed the state read in the model (places told): registers the elements'
// links as reading the state whole would, and answers the elements whose neighbours or linked
// elements may differ from before, in list order. Only around the elements read, relinked,
// gone or edited do the lists change, when the others kept their order and their lists were
// in list order.
ObjectList RegisterRestoredLinks(CZizarirDoc& doc, const RestoredLinks& restored);

// Once elements are taken out of the model, and the ordering has moved nothing since: makes
// again the lists of linked elements that the removal changed, or every list when they were
// not all in list order before.
void RegisterLinksAfterRemoval(CZizarirDoc& doc);
