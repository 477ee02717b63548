/*
 * Finds minimal keys by testing sets of leg letters against the dependencies. Legs come first,
 * because AddCifDependency looks letters up in lstPattes; FindKeys then joins the letters, lets
 * ComputeKeys fill m_candidates, and maps each text back to entities. Inside ComputeKeys a set of
 * letters is a bit mask whose bit i stands for position i of m_lettres.
 */
#include "tables/candidate_key_finder.h"

#include <algorithm>
#include <bit>
#include <cstdint>

bool ContainsAllLetters(const QString& x, const QString& y)
{
    qsizetype pairs = 0;
    for (QChar a : x)
        for (QChar b : y)
            if (a == b)
                ++pairs;
    return pairs >= x.size();
}

void CandidateKeyFinder::AddLeg(CDrawEntite* entity)
{
    // The letter comes from the number of legs so far, so removing a leg before adding another
    // could give a letter out twice.
    lstPattes.push_back({entity, QString(QChar(char16_t(u'A' + lstPattes.size())))});
}

void CandidateKeyFinder::AddCifDependency(const std::vector<std::pair<CDrawEntite*, bool>>& links)
{
    CandidateKeyDependency dependency;
    // Legs whose entity no link of the CIF has reached yet, in leg order.
    std::vector<const CandidateKeyLeg*> remaining;
    for (const CandidateKeyLeg& leg : lstPattes)
        remaining.push_back(&leg);
    for (const auto& link : links) {
        // Plain names, not a structured binding: clang 14 lets no lambda capture one.
        CDrawEntite* const entity = link.first;
        const bool toTarget = link.second;
        const auto leg = std::find_if(lstPattes.begin(), lstPattes.end(),
                                      [entity](const CandidateKeyLeg& l) { return l.pEntite == entity; });
        if (leg != lstPattes.end())
            (toTarget ? dependency.strCible : dependency.strSource) += leg->strLettre;
        const auto left = std::find_if(remaining.begin(), remaining.end(),
                                       [entity](const CandidateKeyLeg* l) { return l->pEntite == entity; });
        if (left != remaining.end())
            remaining.erase(left);
    }
    // With legs A, B and C and a single link to C's entity as target, the dependency becomes AB to
    // C.
    if (dependency.strSource.isEmpty())
        for (const CandidateKeyLeg* leg : remaining)
            dependency.strSource += leg->strLettre;
    if (!dependency.strSource.isEmpty() || !dependency.strCible.isEmpty())
        lstDependances.push_back(std::move(dependency));
}

void CandidateKeyFinder::FindKeys()
{
    m_keys.clear();
    m_candidates.clear();
    m_lettres.clear();
    m_bTropDePattes = lstPattes.size() > MAX_PATTES;
    if (m_bTropDePattes)
        return;
    for (const CandidateKeyLeg& leg : lstPattes)
        m_lettres += leg.strLettre;
    ComputeKeys();
    for (const QString& candidate : m_candidates) {
        // Empty when there are no legs, or when a lone dependency determines them all; no key is
        // reported then.
        if (candidate.isEmpty())
            break;
        std::vector<CDrawEntite*> entities;
        for (QChar letter : candidate) {
            const auto leg = std::find_if(lstPattes.begin(), lstPattes.end(), [letter](const CandidateKeyLeg& l) {
                return l.strLettre.size() == 1 && l.strLettre[0] == letter;
            });
            // Inserting at the front reverses the order: text AC gives C's entity, then A's.
            if (leg != lstPattes.end())
                entities.insert(entities.begin(), leg->pEntite);
        }
        if (!entities.empty())
            m_keys.push_back(std::move(entities));
    }
}

namespace {

using Mask = std::uint32_t;

// Whether the letters of `a` (as ascending positions) come before those of `b` in text
// order; both hold the same number of letters.
bool LettersBefore(Mask a, Mask b)
{
    // Compares the lowest letters, then drops them from both: for AC and BC it ends at once with A
    // before B. Equal masks give false, as std::sort requires.
    while (a && b) {
        const int la = std::countr_zero(a);
        const int lb = std::countr_zero(b);
        if (la != lb)
            return la < lb;
        a &= a - 1;
        b &= b - 1;
    }
    return b != 0;
}

} // namespace

void CandidateKeyFinder::ComputeKeys()
{
    const int count = int(m_lettres.size());
    const Mask all = count >= 32 ? ~Mask(0) : (Mask(1) << count) - 1;
    auto maskOf = [this](const QString& letters) {
        Mask m = 0;
        for (QChar c : letters)
            if (const qsizetype at = m_lettres.indexOf(c); at >= 0)
                m |= Mask(1) << at;
        return m;
    };
    auto textOf = [this](Mask m) {
        QString text;
        for (int i = 0; m; ++i, m >>= 1)
            if (m & 1)
                text += m_lettres[i];
        return text;
    };

    // A dependency without target determines nothing; it must not hide the others.
    std::vector<std::pair<Mask, Mask>> dependencies;
    int shortestSource = 255;
    for (const CandidateKeyDependency& d : lstDependances) {
        if (d.strCible.isEmpty())
            continue;
        dependencies.emplace_back(maskOf(d.strSource), maskOf(d.strCible));
        shortestSource = std::min(shortestSource, int(d.strSource.size()));
    }
    Mask determined = 0;
    for (const auto& d : dependencies)
        determined |= d.second;
    // The legs no dependency determines belong to every key.
    const Mask required = all & ~determined;
    // No closure is tested here: with no dependency all the letters form the key, and with A to C
    // over legs A, B and C the key is AB.
    if (dependencies.size() <= 1) {
        m_candidates.append(textOf(required));
        return;
    }
    const int minimum = std::max(std::popcount(required), shortestSource);

    // Every superset of the required legs long enough, shortest first, then in text order.
    std::vector<Mask> candidates;
    const Mask free = all & ~required;
    // Walks down through the subsets of free, for example 101, 100, 001, 000. The end test follows
    // the body so that the empty subset, meaning the required legs alone, is tried too.
    for (Mask sub = free;; sub = (sub - 1) & free) {
        const Mask candidate = required | sub;
        if (std::popcount(candidate) >= minimum)
            candidates.push_back(candidate);
        if (sub == 0)
            break;
    }
    std::sort(candidates.begin(), candidates.end(), [](Mask a, Mask b) {
        const int la = std::popcount(a);
        const int lb = std::popcount(b);
        return la != lb ? la < lb : LettersBefore(a, b);
    });

    std::vector<Mask> retained;
    for (Mask candidate : candidates) {
        // Shorter sets come first, so a set that contains a retained key is not minimal and is
        // skipped.
        if (std::any_of(retained.begin(), retained.end(), [candidate](Mask r) { return (r & candidate) == r; }))
            continue;
        Mask closure = candidate;
        // Repeats until nothing is added, since one target can complete another source; ~closure
        // merely makes the first round run. With A to B, B to A and legs A, B and C, C alone stays
        // C, while AC and BC both reach ABC and are retained.
        for (Mask before = ~closure; before != closure;) {
            before = closure;
            for (const auto& [source, target] : dependencies)
                if ((source & closure) == source)
                    closure |= target;
        }
        if ((closure & all) != all)
            continue;
        retained.push_back(candidate);
        // Every other candidate contains the required legs, so no other minimal key is left.
        if (candidate == required)
            break;
    }
    for (Mask key : retained)
        m_candidates.append(textOf(key));
}
