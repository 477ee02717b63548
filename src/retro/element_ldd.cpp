#include "retro/element_ldd.h"

#include <memory_resource>

namespace {

std::pmr::memory_resource& ElementPool()
{
    // Never destroyed: a record may be freed while the program ends.
    static auto* const pool = new std::pmr::synchronized_pool_resource();
    return *pool;
}

} // namespace

void* CElementLDD::operator new(std::size_t size)
{
    return ElementPool().allocate(size, alignof(CElementLDD));
}

void CElementLDD::operator delete(void* record, std::size_t size)
{
    ElementPool().deallocate(record, size, alignof(CElementLDD));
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

int CElementLDD::ReferencesTable(const QString& table) const
{
    for (const auto& key : lstContraintes) {
        if (key->strTableRef == table)
            return 1;
    }
    return 0;
}
