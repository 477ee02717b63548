#include "mld/mld_generation_rows.h"

#include <utility>

GenerationRows::GenerationRows(GenerationRows&& other) noexcept
    : nIdObjet(other.nIdObjet),
      nIdJob(other.nIdJob),
      pLigneCourante(std::exchange(other.pLigneCourante, nullptr)),
      nNiveau(other.nNiveau),
      lstLignes(std::move(other.lstLignes)),
      m_stamp(other.m_stamp)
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
        m_stamp = other.m_stamp;
    }
    return *this;
}

void GenerationRows::NewRow()
{
    pLigneCourante = nullptr;
    // The rows of one set share the times of its first row, or the stamp they were given:
    // reading the clock twice per row cost more than building the rest of it.
    static const CUnParametre blank; // every field at its default; its times are replaced
    auto row = std::make_unique<CUnParametre>(blank);
    if (m_stamp) {
        row->dtCreation = *m_stamp;
        row->dtModification = *m_stamp;
    } else if (lstLignes.empty()) {
        row->dtCreation = StoredDateTime::CurrentLocal();
        row->dtModification = StoredDateTime::CurrentLocal();
    } else {
        row->dtCreation = lstLignes.front()->dtCreation;
        row->dtModification = lstLignes.front()->dtModification;
    }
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
