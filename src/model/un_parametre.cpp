/*
 * Gives an attribute record its default values and current times, reads and writes it in binary
 * form, chooses its name, and deletes or copies lists of such records. Writing produces a single
 * layout, while reading accepts older files by testing the file version before items added later
 * and filling in the missing ones. Both directions rely on the same item order, so a change on one
 * side has to be matched on the other. The list functions treat a list as the owner of its
 * records.
 */
#include "model/un_parametre.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "common/constants.h"
#include "common/text_helpers.h"
#include "platform/archive.h"
#include "platform/fixed_block.h"

StoredDateTime StoredDateTime::CurrentLocal()
{
    // The local zone is looked up in the zone file at every call, and reading a model makes
    // thousands of records: its offset is taken at most once a second on each thread.
    thread_local qint64 offsetSecond = std::numeric_limits<qint64>::min();
    thread_local int offset = 0;
    const QDateTime utc = QDateTime::currentDateTimeUtc();
    // Testing for a different second, not a later one, also refreshes the offset when the clock is
    // set back.
    if (utc.toSecsSinceEpoch() != offsetSecond) {
        offsetSecond = utc.toSecsSinceEpoch();
        offset = QDateTime::currentDateTime().offsetFromUtc();
    }
    // A UTC value whose fields read as the local wall-clock time.
    const QDateTime now = utc.addSecs(offset);
    constexpr double msPerDay = 24.0 * 60 * 60 * 1000;
    StoredDateTime value;
    // Whole days since 30 December 1899 plus the elapsed fraction of the day: 1 January 1900 at
    // 18:00 gives 2.75.
    value.dJours = double(QDate(1899, 12, 30).daysTo(now.date()))
                 + now.time().msecsSinceStartOfDay() / msPerDay;
    return value;
}

CUnParametre::CUnParametre()
{
    Reset();
}

// Assigns a record built with the KeepTimes constructor; the default constructor calls Reset, so
// using it here would recurse without end.
void CUnParametre::Reset()
{
    *this = CUnParametre(KeepTimes{});
    dtCreation = StoredDateTime::CurrentLocal();
    dtModification = StoredDateTime::CurrentLocal();
}

namespace {

// Status first, then days: the order in which Serialize writes each time.
StoredDateTime ReadDateTime(Archive& ar)
{
    StoredDateTime value;
    value.nStatus = ar.ReadInt();
    value.dJours = ar.ReadDouble();
    return value;
}

// Two flags whose default is set are stored inverted, so that files older than them
// read 0, which means set.
qint32 Inverted(int flag)
{
    // Applied on writing and again on reading, it restores 0 and 1; another non-zero flag comes
    // back as 1.
    return flag == 0 ? 1 : 0;
}

} // namespace

void CUnParametre::Serialize(Archive& ar)
{
    if (ar.IsStoring()) {
        // The runs of fixed-size values go in one write each.
        ar << qint32(bIdentifiant) << strNom << qint32(nFamille) << qint32(nGenreTexte)
           << qint32(nJeuCaracteres) << strCollation[COLLATION_VARIABLE]
           << strCollation[COLLATION_FIXE] << strCollation[COLLATION_VOLUMINEUX]
           << qint32(bFuseauHoraire) << strNomLogique << strComplement << strAutreIndex;
        // Twelve 4-byte integers; the size given here has to follow the number of values chained
        // below.
        FixedBlock<12 * 4> flags;
        flags.Int(bEntiteCibleeCif).Int(bCleDansIndex).Int(nPlaceCle).Int(bRecupCle).Int(nGenreNumerique)
            .Int(nTailleEntier).Int(nPrecisionReel).Int(nGenreDate).Int(bIdentifiantRelatif).Int(bNotNull)
            .Int(bUnique).Int(nReserve1);
        flags.WriteTo(ar);
        ar << strReserve;
        // 80 bytes: a double and an integer, two times of 12 bytes, an integer, six lengths and
        // four more integers. Reading takes the same values one by one in this order.
        FixedBlock<8 + 4 + 2 * 12 + 4 + 6 * 4 + 4 * 4> sizes;
        sizes.Double(dReserve).Int(nReserve2);
        for (const StoredDateTime& time : {dtCreation, dtModification})
            sizes.Int(time.nStatus).Double(time.dJours);
        sizes.Int(nReserve3);
        for (const int length : nLongueur)
            sizes.Int(length);
        sizes.Int(nChiffres).Int(nDecimales).Int(nGenre).Int(nCardinalite);
        sizes.WriteTo(ar);
        ar << strCardMin << strCardMax << strRole << Inverted(bAfficherRole)
           << Inverted(bSuffixerCles) << qint32(bRenommerCle) << strCommentaire
           << strCardOpposee << qint32(nCardOpposee1) << qint32(nCardOpposee2)
           << qint32(nTypeContrainte) << qint32(bCible) << strLibelle << strTypeLibre
           << qint32(bLissageCassure);
        return;
    }

    // Version 0 counts as the current one, so the record is then read with the tests for
    // MODEL_FILE_VERSION.
    int version = ar.GetFileVersion();
    if (version == 0)
        version = MODEL_FILE_VERSION;
    // Items a version does not hold take their defaults, whatever the record held before.
    const CUnParametre defaults{KeepTimes{}};

    // From here on, items are read in the order they were written. One read too many or too few
    // would shift the values after it, as nothing in the record marks where an item starts.
    bIdentifiant = ar.ReadInt();
    strNom = ar.ReadString();
    nFamille = ar.ReadInt();
    nGenreTexte = ar.ReadInt();
    if (version >= 16) {
        nJeuCaracteres = ar.ReadInt();
        strCollation[COLLATION_VARIABLE] = ar.ReadString();
        strCollation[COLLATION_FIXE] = ar.ReadString();
        strCollation[COLLATION_VOLUMINEUX] = ar.ReadString();
        bFuseauHoraire = ar.ReadInt();
        strNomLogique = ar.ReadString();
        strComplement = ar.ReadString();
    } else {
        nJeuCaracteres = defaults.nJeuCaracteres;
        strCollation = defaults.strCollation;
        bFuseauHoraire = defaults.bFuseauHoraire;
        strNomLogique = defaults.strNomLogique;
        strComplement = defaults.strComplement;
    }
    if (version >= 20) {
        strAutreIndex = ar.ReadString();
        bEntiteCibleeCif = ar.ReadInt();
        bCleDansIndex = ar.ReadInt();
    } else {
        strAutreIndex = defaults.strAutreIndex;
        bEntiteCibleeCif = defaults.bEntiteCibleeCif;
        bCleDansIndex = defaults.bCleDansIndex;
    }
    // An item's place does not follow its version: this one, from version 40, stands before one
    // from version 26.
    nPlaceCle = version >= 40 ? ar.ReadInt() : defaults.nPlaceCle;
    bRecupCle = version >= 26 ? ar.ReadInt() : defaults.bRecupCle;
    nGenreNumerique = ar.ReadInt();
    nTailleEntier = ar.ReadInt();
    nPrecisionReel = ar.ReadInt();
    nGenreDate = ar.ReadInt();
    bIdentifiantRelatif = ar.ReadInt();
    bNotNull = ar.ReadInt();
    bUnique = version >= 14 ? ar.ReadInt() : defaults.bUnique;
    nReserve1 = ar.ReadInt();
    strReserve = ar.ReadString();
    dReserve = ar.ReadDouble();
    nReserve2 = ar.ReadInt();
    dtCreation = ReadDateTime(ar);
    dtModification = ReadDateTime(ar);
    nReserve3 = ar.ReadInt();
    nLongueur[LONGUEUR_FIXE_ASCII] = ar.ReadInt();
    // The first length has already been read, so LONGUEUR_FIXE_ASCII must be index 0. Before
    // version 36 it is the only one stored and serves for the others: a stored 50 gives 50
    // everywhere.
    for (std::size_t i = 1; i < nLongueur.size(); ++i)
        nLongueur[i] = version >= 36 ? ar.ReadInt() : nLongueur[LONGUEUR_FIXE_ASCII];
    nChiffres = ar.ReadInt();
    nDecimales = ar.ReadInt();
    nGenre = ar.ReadInt();
    nCardinalite = ar.ReadInt();
    strCardMin = ar.ReadString();
    strCardMax = ar.ReadString();
    strRole = ar.ReadString();
    // A stored 0 becomes 1 here. Before version 17 nothing may be read, since the next value in
    // the file belongs to another item.
    bAfficherRole = version >= 17 ? Inverted(ar.ReadInt()) : defaults.bAfficherRole;
    bSuffixerCles = version >= 18 ? Inverted(ar.ReadInt()) : defaults.bSuffixerCles;
    bRenommerCle = version >= 31 ? ar.ReadInt() : defaults.bRenommerCle;
    strCommentaire = ar.ReadString();
    if (version >= 4) {
        strCardOpposee = ar.ReadString();
        nCardOpposee1 = ar.ReadInt();
    } else {
        strCardOpposee = defaults.strCardOpposee;
        nCardOpposee1 = defaults.nCardOpposee1;
    }
    nCardOpposee2 = version >= 5 ? ar.ReadInt() : defaults.nCardOpposee2;
    if (version >= 6) {
        nTypeContrainte = ar.ReadInt();
        bCible = ar.ReadInt();
        strLibelle = ar.ReadString();
    } else {
        nTypeContrainte = defaults.nTypeContrainte;
        bCible = defaults.bCible;
        strLibelle = defaults.strLibelle;
    }
    strTypeLibre = version >= 7 ? ar.ReadString() : defaults.strTypeLibre;
    bLissageCassure = version >= 11 ? ar.ReadInt() : defaults.bLissageCassure;
}

QString CUnParametre::GetNomEffectif(int* usedConceptualName) const
{
    // A logical name made of spaces alone counts as absent; otherwise it is returned untrimmed.
    const bool logical = !TrimSpaces(strNomLogique).isEmpty();
    // The caller may pass null when it does not need to know which name was used.
    if (usedConceptualName)
        *usedConceptualName = logical ? 0 : 1;
    return logical ? strNomLogique : strNom;
}

void DeleteParametreList(CPtrListParametre& list)
{
    // Most lists are empty or hold one record: no repeat to look for.
    if (list.size() <= 1) {
        // The list is emptied before the record is deleted, so it holds no dangling pointer;
        // deleting a null entry does nothing.
        CUnParametre* only = list.isEmpty() ? nullptr : list.first();
        list.clear();
        delete only;
        return;
    }
    // A record listed twice must be deleted once.
    std::vector<CUnParametre*> records(list.cbegin(), list.cend());
    list.clear();
    // std::less gives a total order even for pointers to unrelated objects, which a plain < does
    // not promise. Sorting brings repeats together for std::unique: a, b, a becomes a, a, b, then
    // a, b.
    std::sort(records.begin(), records.end(), std::less<>());
    records.erase(std::unique(records.begin(), records.end()), records.end());
    for (CUnParametre* record : records)
        delete record;
}

void CopyParametreList(CPtrListParametre& destination, const CPtrListParametre& source)
{
    // Without this test, a list copied onto itself would have its records replaced by copies, and
    // pointers to them held elsewhere would dangle.
    if (&destination == &source)
        return;
    // Most lists are empty: nothing to copy nor to reserve room for.
    if (source.isEmpty()) {
        DeleteParametreList(destination);
        return;
    }
    // The copies are made before the destination's records go, so that a record the two
    // lists share is still whole when it is copied.
    std::vector<std::unique_ptr<CUnParametre>> copies;
    // Until they are handed over, the copies belong to unique_ptrs, so a failure while copying
    // frees them and leaves the destination as it was.
    copies.reserve(std::size_t(source.size()));
    for (const CUnParametre* record : source) {
        // Null entries are skipped, so the destination may end up shorter than the source. A
        // record listed twice gives two separate copies.
        if (record)
            copies.push_back(std::make_unique<CUnParametre>(*record));
    }
    DeleteParametreList(destination);
    destination.reserve(qsizetype(copies.size()));
    // Ownership passes to the destination here, in source order; from then on DeleteParametreList
    // has to free the records.
    for (auto& copy : copies)
        destination.append(copy.release());
}
