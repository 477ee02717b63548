// The generation of a conceptual model from the tables of an analysis, step by step, and
// the state its steps share: the order of the tables and the untreated block, the layout,
// the attributes and the legs each have a file of their own.
#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <vector>

#include "model/un_parametre.h"
#include "platform/geometry.h"
#include "retro/generation_mcd.h"

class CContrainteLDD;
class CElementLDD;
class CInstructionLDD;
struct CRefIndexLDD;

namespace mcd_generation {

// Between a leg's label and what stands around it.
constexpr int kLabelClearance = 6;
// Between the two legs of a reference to a table's own key, on either side of the middle.
constexpr int kSelfLegsApart = 20;

// Lays the texts of `e` out again after a move or a change of size.
void RedoTextLayout(CDrawObj* e, ViewContext* view);
// The centre of an entity, an association or any other element.
CPoint ElementCentre(CDrawObj* e);
// An element with the texts it shows, in `view`.
CRect BoundsOf(CDrawObj* e, ViewContext* view);
// The room the label of a leg takes, as `view` lays it out, with some clearance.
CSize LabelSize(CDrawObj* leg, ViewContext* view);

// One foreign key as the legs pass makes it: between two entities an association
// ("Asso_n") that stands beside the referring table's entity; from an entity to a table
// that became an association, one leg (with a CIF for the target of a CIF).
struct PlannedKey {
    CInstructionLDD* t = nullptr; // the referring table
    CContrainteLDD* f = nullptr;  // its key
    CInstructionLDD* p = nullptr; // the referenced table
    CDrawObj* relation = nullptr; // the association made for a key between two entities
    CDrawObj* cif = nullptr;      // the CIF the key's leg is the target of
    CDrawObj* own = nullptr;        // the leg of the referring table (between two entities, or to an association)
    CDrawObj* referenced = nullptr; // the leg of the referenced table
    CDrawObj* cifTarget = nullptr;  // the link from the CIF to the referenced table
};

class Generation {
public:
    Generation(CAnalyseurLDD& a, McdBuilder& b, RetroProgress* progress)
        : m_a(a), m_b(b), m_doc(b.Document()), m_view(b.View()), m_progress(progress)
    {
    }

    void Run();

private:
    // The order of the tables and the untreated statements.
    void Advance();
    void Classify();
    void Walk();
    void KeepLinksBetweenAssociationsUntreated();
    void UntreatedBlock();
    void Finish();

    // The layout.
    CRect CellRect(int column, int row) const;
    void NextCell();
    void PlaceInNextCell(CInstructionLDD& t);
    void PlaceWalked();
    void PlaceOthers();
    void PlanKeys();
    CSize BesideSize(CDrawObj* e) const;
    CSize BelowSize(CDrawObj* e) const;
    void Spread();
    void SnapToGrid();
    void Align();
    void KeepVisible();
    void PlaceBesideOwners();
    void MeasureChannels();
    void FitEntitiesToTheirLegs();
    void RouteLegs();
    void CountChannelLegs();
    int LaneX(int column);
    int LaneY(int row);
    int LabelZone(CDrawObj* entity) const;
    int ExitX(CDrawObj* entity, const CRect& box, int exit) const;
    void Route(CDrawObj* leg, CDrawObj* entity, CDrawObj* relation, int offset = 0);
    void RouteToCifTarget(CDrawObj* link, CDrawObj* cif, CDrawObj* entity);

    // The attributes and the legs.
    QString WithOwnUniqueGroup(const QString& label, const CElementLDD& column, const CInstructionLDD& t) const;
    QString WithOwnUniqueGroup(const QString& label, const CContrainteLDD& key, const CInstructionLDD& t) const;
    QString WithOwnUniqueGroup(const QString& label, const QString& name, const std::vector<CRefIndexLDD>& refs,
                               const CInstructionLDD& t) const;
    void FillAttributes(CInstructionLDD& t);
    void SetRole(CDrawObj* head, const CContrainteLDD& f);
    void Links();
    void AddBends(CDrawObj* head, const std::vector<CPoint>& points);
    static void KeepKeyOn(CDrawObj* own, CDrawObj* referenced);
    void TakeClauses(CDrawObj* leg, const CContrainteLDD& f);
    void KeyDetails(CDrawObj* leg, const CContrainteLDD& f, const CInstructionLDD& t, bool indexName);

    CAnalyseurLDD& m_a;
    McdBuilder& m_b;
    CZizarirDoc& m_doc;
    ViewContext* m_view;
    RetroProgress* m_progress;
    std::vector<CInstructionLDD*> m_tables;
    QHash<QString, QList<int>> m_byLowerName;
    QHash<const CInstructionLDD*, int> m_numeros; // numbers of the tables in the analysis
    bool m_bClauses = false;                      // a foreign key came with its clauses
    CUnParametre m_vierge;
    CDrawObj* m_block = nullptr; // the block of untreated statements
    std::vector<PlannedKey> m_keys;
    // The associations made for the keys of an entity, one under the other on its right,
    // and the CIFs of an association, in a row under it.
    QHash<CDrawObj*, std::vector<CDrawObj*>> m_beside;
    QHash<CDrawObj*, std::vector<CDrawObj*>> m_below;
    QHash<CDrawObj*, CDrawObj*> m_ownerOf;   // an element of m_beside or m_below -> its table's element
    QHash<CDrawObj*, CInstructionLDD*> m_tableOf; // a table's element -> its table
    // The free lanes between the cells: the middle of the channel right of each column
    // and under each row, and how many legs each already carries.
    std::vector<int> m_channelX, m_channelY, m_usesX, m_usesY;
    // How many legs run along the channel right of each column and under each row.
    std::vector<int> m_countX, m_countY;
    std::vector<int> m_besideLeft;           // where the associations beside the entities of a column start
    // The legs leaving each entity for a channel: the size of each one's label, in the
    // order the legs are made, and how many are made.
    QHash<CDrawObj*, std::vector<CSize>> m_exitLabels;
    QHash<CDrawObj*, int> m_exitsUsed;
    QHash<CDrawObj*, int> m_arrivals; // legs routed through the channels to each association
    int m_width = 0;
    int m_rows = 0;
    int m_column = 0; // the next cell of the serpentine
    int m_row = 0;
    bool m_right = true;
    qint64 m_step = 0;
};

} // namespace mcd_generation
