#include "retro/element_ldd.h"

#include <mutex>
#include <new>
#include <vector>

namespace {

constexpr std::size_t kCacheLine = 64;

// Records of one size, cut from blocks that are kept for good: freed ones are kept for the
// next analysis. Their addresses are stacked apart: taking one reads no cold record. One
// lock, taken for a few instructions: records may be freed by another thread than the one
// that made them (the model generation).
class ElementPool
{
public:
    void* Allocate()
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        if (m_free.empty()) {
            constexpr std::size_t perBlock = 256;
            auto* block = static_cast<Slot*>(::operator new(perBlock * sizeof(Slot), std::align_val_t(alignof(Slot))));
            // Handed out in address order.
            for (std::size_t i = perBlock; i-- > 0;)
                m_free.push_back(&block[i]);
        }
        void* slot = m_free.back();
        m_free.pop_back();
        // A kept record is cold by the time it is taken again: the next one is fetched
        // while this one is filled, so that writing it waits for no memory.
        if (!m_free.empty()) {
            const char* next = static_cast<const char*>(m_free.back());
            for (std::size_t offset = 0; offset < sizeof(Slot); offset += kCacheLine)
                __builtin_prefetch(next + offset, 1);
        }
        return slot;
    }

    void Free(void* record)
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_free.push_back(record);
    }

private:
    struct Slot {
        alignas(CElementLDD) unsigned char record[sizeof(CElementLDD)];
    };

    std::mutex m_lock;
    std::vector<void*> m_free;
};

ElementPool& Pool()
{
    // Never destroyed: a record may be freed while the program ends.
    static auto* const pool = new ElementPool();
    return *pool;
}

} // namespace

void* CElementLDD::operator new(std::size_t size)
{
    return size == sizeof(CElementLDD) ? Pool().Allocate() : ::operator new(size);
}

void CElementLDD::operator delete(void* record, std::size_t size)
{
    if (size == sizeof(CElementLDD))
        Pool().Free(record);
    else
        ::operator delete(record);
}

void CElementLDD::CopyConstraintsFrom(const CElementLDD& other)
{
    if (&other == this)
        return;
    strNom = other.strNom;
    bNomProtege = other.bNomProtege;
    strTexte = other.strTexte;
    strContrainte = other.strContrainte;
    nLigneScript = other.nLigneScript;
    lstCles.clear();
    lstContraintes.clear();
    lstUniques.clear();
    for (const auto& key : other.lstCles)
        lstCles.push_back(std::make_unique<CCleLDD>(*key));
    for (const auto& key : other.lstContraintes) {
        auto copy = std::make_unique<CContrainteLDD>();
        copy->CopyFrom(*key);
        lstContraintes.push_back(std::move(copy));
    }
    for (const auto& unique : other.lstUniques) {
        auto copy = std::make_unique<CUniqueLDD>();
        copy->strColonnes = unique->strColonnes;
        copy->lstColonnes = unique->lstColonnes;
        copy->lstColonnesProtegees = unique->lstColonnesProtegees;
        copy->lstTablesRef = unique->lstTablesRef;
        lstUniques.push_back(std::move(copy));
    }
}

void CElementLDD::TakeConstraintsFrom(CElementLDD&& other)
{
    if (&other == this)
        return;
    strNom = std::move(other.strNom);
    bNomProtege = other.bNomProtege;
    strTexte = std::move(other.strTexte);
    strContrainte = std::move(other.strContrainte);
    nLigneScript = other.nLigneScript;
    lstCles = std::move(other.lstCles);
    lstContraintes = std::move(other.lstContraintes);
    lstUniques = std::move(other.lstUniques);
}

int CElementLDD::ReferencesTable(const QString& table) const
{
    for (const auto& key : lstContraintes) {
        if (key->strTableRef == table)
            return 1;
    }
    return 0;
}
