#include "mld/mld_generation_rows.h"

#include <utility>

GenerationRows::GenerationRows(GenerationRows&& other) noexcept
    : nIdObjet(other.nIdObjet),
      nIdJob(other.nIdJob),
      pLigneCourante(std::exchange(other.pLigneCourante, nullptr)),
      nNiveau(other.nNiveau),
      lstLignes(std::move(other.lstLignes))
{
    other.lstLignes.clear();
}

GenerationRows& GenerationRows::operator=(GenerationRows&& other) noexcept
{
    if (this != &other) {
        nIdObjet = other.nIdObjet;
        nIdJob = other.nIdJob;
        pLigneCourante = std::exchange(other.pLigneCourante, nullptr);
        nNiveau = other.nNiveau;
        lstLignes = std::move(other.lstLignes);
        other.lstLignes.clear();
    }
    return *this;
}

void GenerationRows::NewRow()
{
    pLigneCourante = nullptr;
    auto row = std::make_unique<CUnParametre>();
    row->strNom.clear();
    row->strTexteLigne.clear();
    row->nStyleLigne = 0;
    row->nNiveauLigne = nNiveau;
    row->bRaccordLigne = nNiveau > 0 ? 1 : 0;
    row->bNotNull = 1;
    pLigneCourante = row.get();
    lstLignes.push_back(std::move(row));
}

void GenerationRows::EnsureRow()
{
    if (!pLigneCourante)
        NewRow();
}

CPtrListParametre GenerationRows::TakeLignes()
{
    CPtrListParametre rows;
    rows.reserve(qsizetype(lstLignes.size()));
    for (auto& row : lstLignes)
        rows.append(row.release());
    lstLignes.clear();
    pLigneCourante = nullptr;
    return rows;
}
