/*
 * Builds and queries the tree of columns and groups that makes up a table. New records take their
 * memory from Arena(), which climbs pParent, so a group is linked to its parent before it is
 * filled. Name checks run from the naming scope downwards and belong before the column is added,
 * or the name would meet itself. Counts are cached and additions do not reset them, so counting
 * belongs after filling.
 */
#include "tables/mld_table_content.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>
#include <type_traits>
#include <utility>

#include "common/number_helpers.h"

namespace {

// Columns of fictive entities sort first, then by order number. The number is compared
// as the zero-padded text the model has always used (FormatZeroPadded), so that negative
// numbers keep their historical place too; the text is made on the stack, as a table
// compares it with each of its columns.
struct SortKey {
    // Sixteen characters suffice: one flag plus at most 11 for the smallest 32-bit int, sign
    // included.
    std::array<char, 16> text {};
    std::size_t size = 0;

    explicit SortKey(const MldColonne& c)
    {
        std::array<char, 12> digits {};
        const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), c.nOrdre).ptr;
        const std::size_t count = std::size_t(end - digits.data());
        text[size++] = c.bFictif != 0 ? '0' : '1';
        // Pads to ten characters in front of any sign: 12 gives 10000000012 and -5 gives
        // 100000000-5. As '-' sorts before the digits, negatives precede 0, but -3 precedes -5.
        for (std::size_t pad = count; pad < 10; ++pad)
            text[size++] = '0';
        for (std::size_t i = 0; i < count; ++i)
            text[size++] = digits[i];
    }

    bool operator>(const SortKey& other) const
    {
        return std::string_view(text.data(), size) > std::string_view(other.text.data(), other.size);
    }
};

// ToLowerCase of one character, accents kept.
char16_t LowerUnit(char16_t c)
{
    // In these ranges a capital lies 0x20 below its small letter: 0xC9 becomes 0xE9. 0x178 has its
    // small letter at 0xFF, hence its own case; other characters are compared as they are.
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xD6) || (c >= 0xD9 && c <= 0xDD))
        return char16_t(c + 0x20);
    return c == 0x178 ? char16_t(0xFF) : c;
}

// ToLowerCase(a) == ToLowerCase(b) without making either text: a name is compared with
// every column of its table.
bool SameLowerCase(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (LowerUnit(a.at(i).unicode()) != LowerUnit(b.at(i).unicode()))
            return false;
    return true;
}

} // namespace

MldColonne* MldTableContent::AddColonne(QString name, QString type, QString typeSQL,
                                        QString groupesCleAlt, CUnParametre* source,
                                        int erreur, int avertissement, QString nomContrainte,
                                        QString complement, QString commentaire, int externe,
                                        int fictif, int ordre)
{
    auto col = MakeMldRecord<MldColonne>(Arena());
    col->strNom = std::move(name);
    col->strNomContrainte = std::move(nomContrainte);
    col->strGroupesCleAlt = std::move(groupesCleAlt);
    col->strType = std::move(type);
    col->strTypeSQL = std::move(typeSQL);
    col->pSource = source;
    col->bErreur = erreur;
    col->bAvertissement = avertissement;
    col->strComplement = std::move(complement);
    col->strCommentaire = std::move(commentaire);
    col->bExterne = externe;
    col->bFictif = fictif;
    col->nOrdre = ordre;

    // The key reads bFictif and nOrdre, so both must be set first. The search relies on the list
    // being in key order already, which a later change to either field of a stored column would
    // break.
    const SortKey key(*col);
    auto at = std::find_if(lstColonnes.begin(), lstColonnes.end(),
                           [&key](const MldRecordPtr<MldColonne>& other) {
                               return SortKey(*other) > key;
                           });
    // Taken before the move empties col. The pointer stays good when the vector grows, since only
    // the owning pointers move, not the record.
    MldColonne* raw = col.get();
    lstColonnes.insert(at, std::move(col));
    return raw;
}

MldIndex* MldTableContent::AddIndex(QString name, QString type, QString typeSQL,
                                    QString groupesCleAlt, int notNull, int unique,
                                    QString complement, QString commentaire, int fictif)
{
    auto idx = MakeMldRecord<MldIndex>(Arena());
    idx->strNom = std::move(name);
    idx->strGroupesCleAlt = std::move(groupesCleAlt);
    idx->strType = std::move(type);
    idx->strTypeSQL = std::move(typeSQL);
    idx->bNotNull = notNull;
    idx->bUnique = unique;
    idx->strComplement = std::move(complement);
    idx->strCommentaire = std::move(commentaire);
    idx->bFictif = fictif;
    MldIndex* raw = idx.get();
    lstIndex.push_back(std::move(idx));
    return raw;
}

MldTableContent* MldTableContent::AddSousTable(MldTableContent* parent, int ordre)
{
    if (!parent)
        return nullptr;
    // The new group has no pParent yet, so its memory comes through the parent; setting pParent
    // next lets the group's own Arena() find the same resource.
    auto sub = MakeMldRecord<MldTableContent>(parent->Arena());
    sub->pParent = parent;
    sub->nOrdre = ordre;
    auto& list = parent->lstSousTables;
    auto at = std::find_if(list.begin(), list.end(),
                           [ordre](const MldRecordPtr<MldTableContent>& other) {
                               return other->nOrdre > ordre;
                           });
    MldTableContent* raw = sub.get();
    list.insert(at, std::move(sub));
    return raw;
}

bool MldTableContent::HasColonneName(const QString& name, int depth) const
{
    for (const auto& col : lstColonnes)
        if (SameLowerCase(col->strNom, name))
            return true;
    for (const auto& idx : lstIndex)
        if ((depth == 0 || idx->bFictif == 0) && SameLowerCase(idx->strNom, name))
            return true;
    for (const auto& sub : lstSousTables)
        if (sub->HasColonneName(name, depth + 1))
            return true;
    if (depth == 0) {
        for (const auto& sub : lstSousTables2)
            if (sub->HasColonneName(name, 1))
                return true;
        for (const auto& sub : lstSousTables3)
            if (sub->HasColonneName(name, 1))
                return true;
    }
    return false;
}

void MldTableContent::MakeColonneNameUnique(MldTableContent* content, QString& name,
                                            QString* suffix)
{
    if (!content)
        return;
    const MldTableContent* scope = content;
    while (scope->pParent && scope->bPorteeNom == 0)
        scope = scope->pParent;
    // Depth 0 makes the scope count as a top level even when it is itself a nested group, so its
    // foreign-key and alternate-key groups are searched too.
    if (!scope->HasColonneName(name, 0))
        return;

    // The number always goes on the name as given, never on a previous candidate.
    const QString base = name;
    // If CODE and code_1 are taken, CODE becomes CODE_2, and a suffix A becomes A_2 while an empty
    // one becomes 2. The loop ends because the scope holds a finite number of names.
    int n = 1;
    QString candidate;
    for (;; ++n) {
        candidate = base + QLatin1Char('_') + IntToText(n);
        if (!scope->HasColonneName(candidate, 0))
            break;
    }
    name = candidate;
    if (suffix) {
        if (!suffix->isEmpty())
            suffix->append(QLatin1Char('_'));
        suffix->append(IntToText(n));
    }
}

int MldTableContent::CountColonnes(int* counter)
{
    // The cache holds no external count, so a call with a counter walks the tree again. The
    // counter is added to and not reset here, so the caller sets its starting value.
    if (!counter && nNbColonnes != -1)
        return nNbColonnes;
    int count = int(lstColonnes.size());
    if (counter)
        for (const auto& col : lstColonnes)
            if (col->bExterne != 0)
                ++*counter;
    // A group adds one however many columns it holds: two columns, a group of three and an empty
    // group give 3.
    for (const auto& sub : lstSousTables)
        if (sub->CountColonnes(counter) > 0)
            ++count;
    nNbColonnes = count;
    return count;
}

int MldTableContent::CountSousTables()
{
    if (nNbSousTables != -1)
        return nNbSousTables;
    int count = 0;
    for (const auto& sub : lstSousTables)
        if (sub->CountColonnes() > 0)
            ++count;
    nNbSousTables = count;
    return count;
}

MldColonne* MldTableContent::FindColonneBySource(const CUnParametre* attribute) const
{
    if (!attribute)
        return nullptr; // messages have no source; they are never what a caller looks for
    for (const auto& col : lstColonnes)
        if (col->pSource == attribute)
            return col.get();
    for (const auto& sub : lstSousTables)
        if (MldColonne* found = sub->FindColonneBySource(attribute))
            return found;
    return nullptr;
}

bool MldTableContent::IsEmpty() const
{
    return lstColonnes.empty() && lstIndex.empty() && lstSousTables.empty()
        && lstSousTables2.empty() && lstSousTables3.empty();
}

void MldTableContent::ReleaseWrittenParts()
{
    // Swapping with an empty temporary also gives back the vector's buffer, which clear() would
    // keep.
    const auto release = [](auto& list) { std::remove_reference_t<decltype(list)>().swap(list); };
    release(lstCleAlt1);
    release(lstCleAlt2);
    release(lstIndex);
    release(lstSousTables2);
    release(lstSousTables3);
}

std::pmr::memory_resource* MldTableContent::Arena() const
{
    // The nearest content with an arena wins, so setting pArena on the table's content serves the
    // groups linked below it.
    for (const MldTableContent* content = this; content; content = content->pParent)
        if (content->pArena)
            return content->pArena;
    return nullptr;
}
