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

// Lays the texts of `e` out again after a move or a change of size.
void RedoTextLayout(CDrawObj* e, ViewContext* view);
// The centre of an entity, an association or any other element.
CPoint ElementCentre(CDrawObj* e);

// The bounds of the elements already laid out, in square buckets of the drawing, so that
// a new element can be kept clear of them.
class Occupied {
public:
    void Add(const CRect& r)
    {
        const int index = int(m_rects.size());
        m_rects.push_back(r);
        ForBuckets(r, [&](qint64 key) {
            m_buckets[key].append(index);
            return false;
        });
    }

    bool Intersects(const CRect& r) const
    {
        return ForBuckets(r, [&](qint64 key) {
            const auto it = m_buckets.constFind(key);
            if (it == m_buckets.cend())
                return false;
            for (int i : *it) {
                const CRect& o = m_rects[std::size_t(i)];
                if (r.left < o.right && o.left < r.right && r.top < o.bottom && o.top < r.bottom)
                    return true;
            }
            return false;
        });
    }

private:
    static constexpr int kBucket = 256;

    static int BucketOf(int v) { return v >= 0 ? v / kBucket : -((-v + kBucket - 1) / kBucket); }

    // Calls `f` with the key of every bucket `r` touches, until it answers true.
    template <typename F>
    static bool ForBuckets(const CRect& r, F f)
    {
        for (int bx = BucketOf(r.left); bx <= BucketOf(r.right); ++bx)
            for (int by = BucketOf(r.top); by <= BucketOf(r.bottom); ++by)
                if (f((qint64(bx) << 32) ^ qint64(quint32(by))))
                    return true;
        return false;
    }

    std::vector<CRect> m_rects;
    QHash<qint64, QList<int>> m_buckets;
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
    void PlaceWalked();
    void Spread();
    void Clear(CDrawObj* e);
    void ClearOthers();
    void PlaceOthers();
    void SnapToGrid();
    void Align();
    void KeepVisible();

    // The attributes and the legs.
    QString WithOwnUniqueGroup(const QString& label, const CElementLDD& column, const CInstructionLDD& t) const;
    QString WithOwnUniqueGroup(const QString& label, const CContrainteLDD& key, const CInstructionLDD& t) const;
    QString WithOwnUniqueGroup(const QString& label, const QString& name, const std::vector<CRefIndexLDD>& refs,
                               const CInstructionLDD& t) const;
    void FillAttributes(CInstructionLDD& t);
    void SetRole(CDrawObj* head, const CContrainteLDD& f);
    void Links();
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
    Occupied m_occupied;          // what the links pass keeps new elements clear of
    int m_width = 0;
    int m_rows = 0;
    qint64 m_step = 0;
};

} // namespace mcd_generation
