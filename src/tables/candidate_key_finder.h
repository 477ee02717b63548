#pragma once
// The candidate keys of an association that becomes a table: its legs are named by letters,
// each CIF attached to it becomes a functional dependency between sets of letters, and the
// keys are the minimal sets of letters from which every leg follows. The association's
// table takes the first key as its primary key and the others as alternate keys.
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class CDrawEntite;

// One lettered leg: the entity at its far end and its letter.
struct CandidateKeyLeg {
    CDrawEntite* pEntite = nullptr; // not owned
    QString strLettre;              // one character
};

// Source letters determine target letters.
struct CandidateKeyDependency {
    QString strSource;
    QString strCible;
};

// Whether every character of `x` occurs in `y` (counting pairs of equal characters, so
// that for letter sets it is inclusion).
bool ContainsAllLetters(const QString& x, const QString& y);

class CandidateKeyFinder {
public:
    // Beyond this many lettered legs the search (which grows as two to the power of the
    // number of legs) is not run; the association's table says so in a warning.
    static constexpr int MAX_PATTES = 20;

    // Appends a leg with the next letter ('A' first).
    void AddLeg(CDrawEntite* entity);

    // Appends the dependency of one CIF from its links that reach an entity, in the CIF's
    // order: each link's entity and whether the link leads to the CIF's target. A link to
    // an entity of no lettered leg adds no letter. When no letter went to the source, the
    // legs the links did not reach (each link removes its entity once) are the source.
    // Nothing is appended when both sides are empty.
    void AddCifDependency(const std::vector<std::pair<CDrawEntite*, bool>>& links);

    // Computes the keys. Dependencies with an empty target say nothing and are ignored.
    void FindKeys();

    // The keys found, in key order: the entities of the legs of each key.
    const std::vector<std::vector<CDrawEntite*>>& Keys() const { return m_keys; }
    // The keys as letter texts, in leg order.
    const QStringList& Candidates() const { return m_candidates; }
    // FindKeys found more lettered legs than it searches keys for; no key was computed.
    bool TooManyLegs() const { return m_bTropDePattes; }

    std::vector<CandidateKeyLeg> lstPattes;
    std::vector<CandidateKeyDependency> lstDependances;

private:
    void ComputeKeys();

    QString m_lettres;
    QStringList m_candidates;
    std::vector<std::vector<CDrawEntite*>> m_keys;
    bool m_bTropDePattes = false;
};
