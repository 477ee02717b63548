/*
 * Checks how a CUnParametre record is stored, defaulted, copied and named, and how lists of such
 * records are freed and copied. Most storage tests start from Filled, get bytes from Stored or
 * from WrittenByHand, load them with ReadAt and compare through ExpectStoredFieldsEqual.
 * WrittenByHand spells out the layout of a file version without calling Serialize, and ExpectedAt
 * gives the record that should come out of it, so their version gates have to stay in step. A new
 * stored field needs a value in Filled, an item in WrittenByHand, a fallback in ExpectedAt and a
 * line in ExpectStoredFieldsEqual.
 */
#include <gtest/gtest.h>

#include <QDate>

#include <cstring>

#include "common/constants.h"
#include "model/un_parametre.h"
#include "platform/archive.h"
#include "support/mutation.h"

namespace {

// Doubles are compared by bit pattern because == is too lax for a storage test: it takes -0.0 and
// 0.0 as equal, and it never finds a NaN equal to itself.
quint64 Bits(double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Every stored field different from its default and from every other field, so that an
// item read in the wrong place shows.
CUnParametre Filled()
{
    // The run-time fields stay at their defaults here, since they are not stored; SetRunTimeFields
    // fills them where a test needs them.
    CUnParametre p;
    p.bIdentifiant = 1;
    p.strNom = QStringLiteral("Numéro client");
    p.nFamille = 11;
    p.nGenreTexte = 12;
    p.nJeuCaracteres = 13;
    p.strCollation = {QStringLiteral("coll-var"), QStringLiteral("coll-fixe"), QStringLiteral("coll-vol")};
    p.bFuseauHoraire = 14;
    p.strNomLogique = QStringLiteral("num_client");
    p.strComplement = QStringLiteral("DEFAULT 0");
    p.strAutreIndex = QStringLiteral("idx_autre");
    p.bEntiteCibleeCif = 15;
    p.bCleDansIndex = 16;
    p.nPlaceCle = 17;
    p.bRecupCle = 18;
    p.nGenreNumerique = 19;
    p.nTailleEntier = 20;
    p.nPrecisionReel = 21;
    p.nGenreDate = 22;
    p.bIdentifiantRelatif = 23;
    p.bNotNull = 24;
    p.bUnique = 25;
    p.nReserve1 = 26;
    p.strReserve = QStringLiteral("réservé");
    p.dReserve = -1234.5625;
    p.nReserve2 = 27;
    p.dtCreation = {1, 45000.25};
    p.dtModification = {2, 45001.75};
    p.nReserve3 = 28;
    p.nLongueur = {31, 32, 33, 34, 35, 36};
    p.nChiffres = 37;
    p.nDecimales = 38;
    p.nGenre = 39;
    p.nCardinalite = 40;
    p.strCardMin = QStringLiteral("2");
    p.strCardMax = QStringLiteral("n");
    p.strRole = QStringLiteral("gère");
    // These two flags are stored inverted as a plain 0 or 1, so a distinctive number would not
    // survive a round trip; 0 is the value that differs from their default.
    p.bAfficherRole = 0;
    p.bSuffixerCles = 0;
    p.bRenommerCle = 46;
    p.strCommentaire = QString(300, QChar(u'é')); // a length that needs the long form
    p.strCardOpposee = QStringLiteral("1..*");
    p.nCardOpposee1 = 49;
    p.nCardOpposee2 = 50;
    p.nTypeContrainte = 51;
    p.bCible = 52;
    p.strLibelle = QStringLiteral("critère");
    p.strTypeLibre = QStringLiteral("SERIAL # INTEGER");
    p.bLissageCassure = 55;
    return p;
}

// The record's items written by hand for file version `v`, item after item.
QByteArray WrittenByHand(const CUnParametre& p, int v)
{
    // Each integer is cast to qint32 so that its stored width is fixed at four bytes. The
    // statements follow the stream order, not the order of versions: an item added later sits in
    // the middle of the record, as nPlaceCle (version 40) does before bRecupCle (version 26).
    // Moving a block changes the layout being tested.
    return StoreToBytes([&](Archive& ar) {
        ar << qint32(p.bIdentifiant) << p.strNom << qint32(p.nFamille) << qint32(p.nGenreTexte);
        if (v >= 16)
            ar << qint32(p.nJeuCaracteres) << p.strCollation[0] << p.strCollation[1]
               << p.strCollation[2] << qint32(p.bFuseauHoraire) << p.strNomLogique
               << p.strComplement;
        if (v >= 20)
            ar << p.strAutreIndex << qint32(p.bEntiteCibleeCif) << qint32(p.bCleDansIndex);
        if (v >= 40)
            ar << qint32(p.nPlaceCle);
        if (v >= 26)
            ar << qint32(p.bRecupCle);
        ar << qint32(p.nGenreNumerique) << qint32(p.nTailleEntier) << qint32(p.nPrecisionReel)
           << qint32(p.nGenreDate) << qint32(p.bIdentifiantRelatif) << qint32(p.bNotNull);
        if (v >= 14)
            ar << qint32(p.bUnique);
        ar << qint32(p.nReserve1) << p.strReserve << p.dReserve << qint32(p.nReserve2)
           << qint32(p.dtCreation.nStatus) << p.dtCreation.dJours
           << qint32(p.dtModification.nStatus) << p.dtModification.dJours
           << qint32(p.nReserve3) << qint32(p.nLongueur[0]);
        // Before version 36 the stream holds the first length alone; from 36 on the other five
        // follow it directly.
        if (v >= 36)
            for (int i = 1; i < 6; ++i)
                ar << qint32(p.nLongueur[i]);
        ar << qint32(p.nChiffres) << qint32(p.nDecimales) << qint32(p.nGenre)
           << qint32(p.nCardinalite) << p.strCardMin << p.strCardMax << p.strRole;
        // The stream holds the opposite of the field: 1 means the role is not shown. With Filled,
        // whose flag is 0, a 1 is written. The next flag works the same way.
        if (v >= 17)
            ar << qint32(p.bAfficherRole ? 0 : 1);
        if (v >= 18)
            ar << qint32(p.bSuffixerCles ? 0 : 1);
        if (v >= 31)
            ar << qint32(p.bRenommerCle);
        ar << p.strCommentaire;
        if (v >= 4)
            ar << p.strCardOpposee << qint32(p.nCardOpposee1);
        if (v >= 5)
            ar << qint32(p.nCardOpposee2);
        if (v >= 6)
            ar << qint32(p.nTypeContrainte) << qint32(p.bCible) << p.strLibelle;
        if (v >= 7)
            ar << p.strTypeLibre;
        if (v >= 11)
            ar << qint32(p.bLissageCassure);
    });
}

// What a record written as `p` reads as from a file of version `v`.
CUnParametre ExpectedAt(CUnParametre p, int v)
{
    // The record comes in by value, so the caller's copy stays as written. Each block undoes one
    // gate of WrittenByHand, putting in the value a reader must supply when the item is not in the
    // stream. That value is not zero throughout: nPlaceCle falls back to 1, nTypeContrainte to 3
    // and the two inverted flags to 1.
    if (v < 16) {
        p.nJeuCaracteres = 0;
        p.strCollation = {};
        p.bFuseauHoraire = 0;
        p.strNomLogique.clear();
        p.strComplement.clear();
    }
    if (v < 20) {
        p.strAutreIndex.clear();
        p.bEntiteCibleeCif = 0;
        p.bCleDansIndex = 0;
    }
    if (v < 40)
        p.nPlaceCle = 1;
    if (v < 26)
        p.bRecupCle = 0;
    if (v < 14)
        p.bUnique = 0;
    // The fallback comes from the stream, not from the default of 50: lengths written as 31 to 36
    // read back from version 35 as six times 31.
    if (v < 36)
        p.nLongueur.fill(p.nLongueur[0]);
    if (v < 17)
        p.bAfficherRole = 1;
    if (v < 18)
        p.bSuffixerCles = 1;
    if (v < 31)
        p.bRenommerCle = 0;
    if (v < 4) {
        p.strCardOpposee.clear();
        p.nCardOpposee1 = 0;
    }
    if (v < 5)
        p.nCardOpposee2 = 0;
    if (v < 6) {
        p.nTypeContrainte = 3;
        p.bCible = 0;
        p.strLibelle.clear();
    }
    if (v < 7)
        p.strTypeLibre.clear();
    if (v < 11)
        p.bLissageCassure = 0;
    return p;
}

// The first argument is the record under test, the second the expected one. The checks do not stop
// at a mismatch, so one run lists every differing field, which helps to see where a reader lost
// its place. Run-time fields are left out because a reload does not bring them back.
void ExpectStoredFieldsEqual(const CUnParametre& a, const CUnParametre& e)
{
    EXPECT_EQ(a.bIdentifiant, e.bIdentifiant);
    EXPECT_EQ(a.strNom, e.strNom);
    EXPECT_EQ(a.strNomLogique, e.strNomLogique);
    EXPECT_EQ(a.nFamille, e.nFamille);
    EXPECT_EQ(a.nGenreTexte, e.nGenreTexte);
    EXPECT_EQ(a.nJeuCaracteres, e.nJeuCaracteres);
    EXPECT_EQ(a.nGenreNumerique, e.nGenreNumerique);
    EXPECT_EQ(a.nTailleEntier, e.nTailleEntier);
    EXPECT_EQ(a.nPrecisionReel, e.nPrecisionReel);
    EXPECT_EQ(a.nGenreDate, e.nGenreDate);
    EXPECT_EQ(a.strTypeLibre, e.strTypeLibre);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(a.strCollation[i], e.strCollation[i]) << "collation " << i;
    EXPECT_EQ(a.bFuseauHoraire, e.bFuseauHoraire);
    EXPECT_EQ(a.nLongueur, e.nLongueur);
    EXPECT_EQ(a.nChiffres, e.nChiffres);
    EXPECT_EQ(a.nDecimales, e.nDecimales);
    EXPECT_EQ(a.bIdentifiantRelatif, e.bIdentifiantRelatif);
    EXPECT_EQ(a.bNotNull, e.bNotNull);
    EXPECT_EQ(a.bUnique, e.bUnique);
    EXPECT_EQ(a.nReserve1, e.nReserve1);
    EXPECT_EQ(a.strReserve, e.strReserve);
    // Compared as bits, so that a lost sign on a zero is noticed.
    EXPECT_EQ(Bits(a.dReserve), Bits(e.dReserve));
    EXPECT_EQ(a.nReserve2, e.nReserve2);
    EXPECT_EQ(a.dtCreation.nStatus, e.dtCreation.nStatus);
    EXPECT_EQ(Bits(a.dtCreation.dJours), Bits(e.dtCreation.dJours));
    EXPECT_EQ(a.dtModification.nStatus, e.dtModification.nStatus);
    EXPECT_EQ(Bits(a.dtModification.dJours), Bits(e.dtModification.dJours));
    EXPECT_EQ(a.nReserve3, e.nReserve3);
    EXPECT_EQ(a.nGenre, e.nGenre);
    EXPECT_EQ(a.nCardinalite, e.nCardinalite);
    EXPECT_EQ(a.strCardMin, e.strCardMin);
    EXPECT_EQ(a.strCardMax, e.strCardMax);
    EXPECT_EQ(a.strRole, e.strRole);
    EXPECT_EQ(a.strCommentaire, e.strCommentaire);
    EXPECT_EQ(a.strCardOpposee, e.strCardOpposee);
    EXPECT_EQ(a.nCardOpposee1, e.nCardOpposee1);
    EXPECT_EQ(a.nCardOpposee2, e.nCardOpposee2);
    EXPECT_EQ(a.nTypeContrainte, e.nTypeContrainte);
    EXPECT_EQ(a.bCible, e.bCible);
    EXPECT_EQ(a.strComplement, e.strComplement);
    EXPECT_EQ(a.strLibelle, e.strLibelle);
    EXPECT_EQ(a.bLissageCassure, e.bLissageCassure);
    EXPECT_EQ(a.bAfficherRole, e.bAfficherRole);
    EXPECT_EQ(a.bSuffixerCles, e.bSuffixerCles);
    EXPECT_EQ(a.bRenommerCle, e.bRenommerCle);
    EXPECT_EQ(a.strAutreIndex, e.strAutreIndex);
    EXPECT_EQ(a.bEntiteCibleeCif, e.bEntiteCibleeCif);
    EXPECT_EQ(a.bCleDansIndex, e.bCleDansIndex);
    EXPECT_EQ(a.bRecupCle, e.bRecupCle);
    EXPECT_EQ(a.nPlaceCle, e.nPlaceCle);
}

// Gives each field that is not stored a value other than its default, so that a test can tell
// whether it was written by mistake, missed by Reset or forgotten by a copy.
void SetRunTimeFields(CUnParametre& p)
{
    p.strTexteLigne = QStringLiteral("VARCHAR(50)");
    p.nStyleLigne = 7;
    p.nNiveauLigne = 2;
    p.bRaccordLigne = 1;
    p.nExtremites = {1, 2, 3, 4};
    p.bRaccordNiveau = {0, 1, 1, 0, 0, 1};
}

// The empty braces build arrays of zeros, so each element has to be 0.
void ExpectRunTimeFieldsAtDefault(const CUnParametre& p)
{
    EXPECT_EQ(p.strTexteLigne, QString());
    EXPECT_EQ(p.nStyleLigne, 0);
    EXPECT_EQ(p.nNiveauLigne, 0);
    EXPECT_EQ(p.bRaccordLigne, 0);
    EXPECT_EQ(p.nExtremites, (std::array<int, 4>{}));
    EXPECT_EQ(p.bRaccordNiveau, (std::array<int, 6>{}));
}

// Loads one record as file version `version` and checks that the whole input was used up; a reader
// that skips an item at the end of the record leaves bytes over even if the other fields look
// right. `into` is a copy, so a caller can pass a used record to see which old values survive, and
// gets the result back by value.
CUnParametre ReadAt(const QByteArray& bytes, int version, CUnParametre into = CUnParametre())
{
    Archive ar(bytes);
    ar.SetFileVersion(version);
    into.Serialize(ar);
    EXPECT_TRUE(ar.AtEnd()) << ar.BytesLeft() << " bytes left at version " << version;
    return into;
}

// Taken by value because Serialize also fills the record when loading and so needs one it may
// modify; this lets callers pass a const record.
QByteArray Stored(CUnParametre p)
{
    return StoreToBytes([&](Archive& ar) { p.Serialize(ar); });
}

} // namespace

TEST(UnParametre, NewRecordHoldsTheDefaults)
{
    // The date is taken before and after the record is built, so the test still holds if midnight
    // passes in between. Day 0 is 30 December 1899, which makes 1 January 1900 day 2.
    const qint64 dayBefore = QDate(1899, 12, 30).daysTo(QDate::currentDate());
    const CUnParametre p;
    const qint64 dayAfter = QDate(1899, 12, 30).daysTo(QDate::currentDate());

    EXPECT_EQ(p.nGenreTexte, TEXTE_VARIABLE);
    EXPECT_EQ(p.nTailleEntier, ENTIER_32_BITS);
    EXPECT_EQ(p.nPrecisionReel, REEL_DOUBLE);
    EXPECT_EQ(p.nLongueur, (std::array<int, 6>{50, 50, 50, 50, 50, 50}));
    EXPECT_EQ(p.nChiffres, 15);
    EXPECT_EQ(p.nDecimales, 2);
    EXPECT_EQ(p.nCardinalite, CARD_0_N);
    EXPECT_EQ(p.nTypeContrainte, CONTRAINTE_S);
    EXPECT_EQ(p.bAfficherRole, 1);
    EXPECT_EQ(p.bSuffixerCles, 1);
    EXPECT_EQ(p.nPlaceCle, 1);
    EXPECT_EQ(p.nGenre, PARAM_RUBRIQUE);
    EXPECT_EQ(p.nFamille, TYPE_TEXTE);
    ExpectRunTimeFieldsAtDefault(p);

    // Both times are now, in days since 30 December 1899 with the time as the fraction.
    for (const StoredDateTime& t : {p.dtCreation, p.dtModification}) {
        EXPECT_EQ(t.nStatus, 0);
        EXPECT_GE(t.dJours, double(dayBefore));
        // The upper bound is the start of the following day, because the time adds a fraction
        // below 1: 18:00 on day 45000 is 45000.75, which is less than 45001.
        EXPECT_LT(t.dJours, double(dayAfter + 1));
    }

    // Reset brings a used record back to the defaults, the times to now.
    CUnParametre used = Filled();
    // Reset has to clear these as well, though they never reach a file.
    SetRunTimeFields(used);
    used.Reset();
    CUnParametre expected;
    // `expected` is built a moment after the reset, so its times can differ. They are taken over
    // from `used` to keep the clock out of the comparison, and the creation time is checked by
    // itself below.
    expected.dtCreation = used.dtCreation;
    expected.dtModification = used.dtModification;
    ExpectStoredFieldsEqual(used, expected);
    ExpectRunTimeFieldsAtDefault(used);
    EXPECT_GE(used.dtCreation.dJours, double(dayBefore));
}

TEST(UnParametre, CurrentVersionRoundTripsEveryStoredField)
{
    CUnParametre written = Filled();
    // Filled in before storing so that the byte comparison fails if one of them gets into the
    // stream.
    SetRunTimeFields(written);
    const QByteArray bytes = Stored(written);

    // The layout is the current version's, item by item.
    EXPECT_EQ(bytes, WrittenByHand(written, MODEL_FILE_VERSION));

    // The round trip and the comparison with the handwritten bytes complete each other: a reader
    // and a writer sharing the same wrong order would pass the round trip alone.
    const CUnParametre read = ReadAt(bytes, MODEL_FILE_VERSION);
    ExpectStoredFieldsEqual(read, written);
    ExpectRunTimeFieldsAtDefault(read);

    // The default record (the two inverted flags set) survives too, and so do odd values
    // of the reserved double.
    CUnParametre plain;
    // An ordinary comparison would accept 0.0 here; the check through Bits does not.
    plain.dReserve = -0.0;
    ExpectStoredFieldsEqual(ReadAt(Stored(plain), MODEL_FILE_VERSION), plain);
}

TEST(UnParametre, WritingAlwaysUsesTheCurrentLayout)
{
    const CUnParametre p = Filled();
    const QByteArray bytes = StoreToBytes([&](Archive& ar) {
        // Version 5 lacks many items, among them the constraint type and the collations. The
        // version set on a storing archive must have no effect on what is written.
        ar.SetFileVersion(5);
        CUnParametre copy = p;
        copy.Serialize(ar);
    });
    EXPECT_EQ(bytes, WrittenByHand(p, MODEL_FILE_VERSION));

    // An archive whose version is not set yet reads the current layout.
    ExpectStoredFieldsEqual(ReadAt(bytes, 0), p);
}

TEST(UnParametre, OlderVersionsReadTheirItemsAndDefaultTheRest)
{
    // Each version just below and at a gate.
    const int versions[] = {1,  3,  4,  5,  6,  7,  10, 11, 13, 14, 15, 16, 17, 18, 19,
                            20, 25, 26, 30, 31, 35, 36, 39, 40, 50, 51, 52};
    // Pairs such as 15 and 16 stand on either side of a gate, so a gate off by one shows in one of
    // the two. The last gate is at 40; from there on the expected layout no longer changes.
    const CUnParametre written = Filled();
    for (const int v : versions) {
        SCOPED_TRACE(testing::Message() << "version " << v);
        // Read over a used record: the items a version lacks must not keep old values.
        CUnParametre used = Filled();
        // These differ from the stored 31 to 36, which shows that the first length really comes
        // from the stream and that the other five are overwritten: at version 35 no 92 to 96 may
        // remain.
        used.nLongueur = {91, 92, 93, 94, 95, 96};
        const CUnParametre read = ReadAt(WrittenByHand(written, v), v, used);
        ExpectStoredFieldsEqual(read, ExpectedAt(written, v));
    }
}

TEST(UnParametre, OlderVersionEdgeCases)
{
    CUnParametre p = Filled();

    // Version 35: one stored length for all six.
    EXPECT_EQ(ReadAt(WrittenByHand(p, 35), 35).nLongueur,
              (std::array<int, 6>{31, 31, 31, 31, 31, 31}));

    // Version 16: neither inverted flag is in the stream, both read as set.
    CUnParametre v16 = ReadAt(WrittenByHand(p, 16), 16);
    EXPECT_EQ(v16.bAfficherRole, 1);
    EXPECT_EQ(v16.bSuffixerCles, 1);

    // Version 17: "show the role" read inverted, "suffix the keys" still set.
    p.bAfficherRole = 0;
    p.bSuffixerCles = 0;
    CUnParametre v17 = ReadAt(WrittenByHand(p, 17), 17);
    EXPECT_EQ(v17.bAfficherRole, 0);
    EXPECT_EQ(v17.bSuffixerCles, 1);

    // Version 5: constraint type 3, no target, no label; version 3 also no opposite texts.
    CUnParametre v5 = ReadAt(WrittenByHand(p, 5), 5);
    EXPECT_EQ(v5.nTypeContrainte, 3);
    EXPECT_EQ(v5.bCible, 0);
    EXPECT_EQ(v5.strLibelle, QString());
    // The opposite text has its gate at 4, so version 5 still carries it while the three items
    // gated at 6 fall back.
    EXPECT_EQ(v5.strCardOpposee, QStringLiteral("1..*"));
    CUnParametre v3 = ReadAt(WrittenByHand(p, 3), 3);
    EXPECT_EQ(v3.strCardOpposee, QString());
    EXPECT_EQ(v3.nCardOpposee1, 0);
}

TEST(UnParametre, InvertedItemsReadAnyNonZeroAsCleared)
{
    // Both flags cleared are stored as 1, 1, then "rename the key" holds a marker that
    // finds them in the stream.
    CUnParametre p;
    p.bAfficherRole = 0;
    p.bSuffixerCles = 0;
    // The marker directly follows the two flags in the current layout, and its four equal bytes
    // read the same in either byte order.
    p.bRenommerCle = 0x5A5A5A5A;
    const QByteArray bytes = Stored(p);
    // Integers are stored low byte first, so each cleared flag appears as 01 00 00 00. The match
    // covers twelve bytes and `at` is the start of the first flag.
    const qsizetype at = bytes.indexOf(QByteArray::fromHex("01000000" "01000000" "5A5A5A5A"));
    ASSERT_GE(at, 0);

    // The last two rows are -1 and 7 as stored integers: the reader must test for zero, not for 1.
    const struct { const char* stored; int flag; } cases[] = {
        {"00000000", 1}, {"01000000", 0}, {"FFFFFFFF", 0}, {"07000000", 0}};
    for (const auto& c : cases) {
        QByteArray damaged = bytes;
        // The eight hex digits are doubled to give eight bytes, overwriting both flags at once.
        // The length stays the same, so the marker remains in its place.
        damaged.replace(at, 8, QByteArray::fromHex(QByteArray(c.stored) + c.stored));
        const CUnParametre read = ReadAt(damaged, MODEL_FILE_VERSION);
        EXPECT_EQ(read.bAfficherRole, c.flag) << c.stored;
        EXPECT_EQ(read.bSuffixerCles, c.flag) << c.stored;
        // An intact marker shows that reading odd flag values did not shift the items after them.
        EXPECT_EQ(read.bRenommerCle, 0x5A5A5A5A);
    }
}

TEST(UnParametre, TruncatedRecordRaisesEndOfFile)
{
    const QByteArray bytes = Stored(Filled());
    // The loop stops short of the full size, so every length tried is a real truncation, including
    // the empty input and cuts in the middle of an item.
    for (qsizetype length = 0; length < bytes.size(); ++length) {
        Archive ar(bytes.left(length));
        ar.SetFileVersion(MODEL_FILE_VERSION);
        CUnParametre p;
        try {
            p.Serialize(ar);
            // Reached only if Serialize returned normally, which would mean a cut record passed
            // for a whole one.
            ADD_FAILURE() << "read " << length << " bytes without error";
        } catch (const ArchiveError& error) {
            EXPECT_EQ(error.GetKind(), ArchiveError::Kind::EndOfFile) << length;
        }
    }

    // What was read before the end stays.
    Archive ar(bytes.left(10));
    ar.SetFileVersion(MODEL_FILE_VERSION);
    CUnParametre partial;
    EXPECT_THROW(partial.Serialize(ar), ArchiveError);
    // Of the ten bytes, the first four are the complete bIdentifiant; the cut falls inside strNom.
    // The fields read so far are not rolled back, so after an error the caller holds a partly
    // filled record.
    EXPECT_EQ(partial.bIdentifiant, 1);
}

TEST(UnParametre, DamagedRecordsAreReadOrRefused)
{
    // Version 15 is the last one before the items gated at 16, so an older layout is damaged as
    // well as the current one.
    for (const int version : {MODEL_FILE_VERSION, 15}) {
        const QByteArray original = WrittenByHand(Filled(), version);
        const testsupport::MutationStats stats =
            testsupport::forEachMutation(original, [version](const QByteArray& damaged) {
                Archive ar(damaged);
                ar.SetFileVersion(version);
                CUnParametre p;
                // Both outcomes are acceptable for a damaged record, but a refusal has to be an
                // ArchiveError; no other exception is caught here.
                try {
                    p.Serialize(ar);
                    return true;
                } catch (const ArchiveError&) {
                    return false;
                }
            });
        // Some damage must get through, since a changed number or letter can still form a readable
        // record.
        EXPECT_GT(stats.accepted, 0) << version;
        // A record of n bytes has n shorter prefixes, of 0 to n - 1 bytes, so the strict
        // comparison asks for at least one refusal more than that.
        EXPECT_GT(stats.refused, original.size()) << version; // every truncation at least
    }
}

TEST(UnParametre, CopyTakesEveryFieldRunTimeOnesToo)
{
    CUnParametre source = Filled();
    SetRunTimeFields(source);

    const CUnParametre constructed(source);
    CUnParametre assigned;
    assigned = source;
    // The cast gives both pointers the same type, without which the braced list would not compile.
    for (const CUnParametre* copy : {&constructed, static_cast<const CUnParametre*>(&assigned)}) {
        ExpectStoredFieldsEqual(*copy, source);
        EXPECT_EQ(copy->strTexteLigne, source.strTexteLigne);
        EXPECT_EQ(copy->nStyleLigne, 7);
        EXPECT_EQ(copy->nNiveauLigne, 2);
        EXPECT_EQ(copy->bRaccordLigne, 1);
        EXPECT_EQ(copy->nExtremites, source.nExtremites);
        EXPECT_EQ(copy->bRaccordNiveau, source.bRaccordNiveau);
    }

    // The copy's texts are its own.
    assigned.strNom[0] = QChar(u'X');
    assigned.strCollation[1].append(QStringLiteral("!"));
    EXPECT_EQ(source.strNom, QStringLiteral("Numéro client"));
    EXPECT_EQ(source.strCollation[1], QStringLiteral("coll-fixe"));
}

TEST(UnParametre, NomEffectifPrefersANonBlankLogicalName)
{
    // A logical name of spaces alone counts as blank and gives way to strNom. One that is used
    // comes back untrimmed: " A " keeps both spaces. The flag is 1 when strNom was returned and 0
    // otherwise.
    const struct { const char* logical; const char* expected; int usedConceptual; } cases[] = {
        {"", "Client", 1},
        {"   ", "Client", 1},
        {" A ", " A ", 0},
        {"cli_nom", "cli_nom", 0},
    };
    for (const auto& c : cases) {
        CUnParametre p;
        p.strNom = QStringLiteral("Client");
        p.strNomLogique = QString::fromUtf8(c.logical);
        // Starts at a value that is neither result, so a flag left unwritten is noticed.
        int flag = -1;
        EXPECT_EQ(p.GetNomEffectif(&flag), QString::fromUtf8(c.expected)) << c.logical;
        EXPECT_EQ(flag, c.usedConceptual) << c.logical;
        // The flag pointer is optional and leaving it out must not change the name.
        EXPECT_EQ(p.GetNomEffectif(), QString::fromUtf8(c.expected));
    }
}

TEST(ParametreList, DeleteFreesEachRecordOnceAndEmptiesTheList)
{
    CPtrListParametre list;
    // The same record is put in the list twice, next to a null entry: the list owns its records,
    // yet each must be freed once and the null skipped.
    auto* shared = new CUnParametre;
    list << new CUnParametre << nullptr << shared << shared;
    DeleteParametreList(list); // the sanitizers catch a leak or a double delete
    EXPECT_TRUE(list.isEmpty());

    DeleteParametreList(list);
    EXPECT_TRUE(list.isEmpty());
}

TEST(ParametreList, CopyIsDeepAndReplacesTheDestination)
{
    CPtrListParametre source;
    auto* first = new CUnParametre(Filled());
    auto* second = new CUnParametre;
    second->strNom = QStringLiteral("Deuxième");
    second->nGenre = PARAM_ROLE;
    source << first << nullptr << second;

    CPtrListParametre destination;
    // The destination starts with two records of its own, which the copy has to free before
    // replacing them.
    destination << new CUnParametre << new CUnParametre;
    CopyParametreList(destination, source);

    // Three source entries give two copies because the null one is dropped, so positions may
    // shift: `second` moves from index 2 to index 1.
    ASSERT_EQ(destination.size(), 2);
    EXPECT_NE(destination[0], first);
    EXPECT_NE(destination[1], second);
    ExpectStoredFieldsEqual(*destination[0], *first);
    EXPECT_EQ(destination[1]->strNom, QStringLiteral("Deuxième"));
    EXPECT_EQ(destination[1]->nGenre, PARAM_ROLE);

    // The copies live on their own.
    DeleteParametreList(source);
    // The source records are gone by now; a copy of the pointers alone would read freed memory
    // here.
    EXPECT_EQ(destination[0]->strNom, QStringLiteral("Numéro client"));

    // An empty source empties the destination.
    CopyParametreList(destination, source);
    // This last copy must also free the two earlier ones, as the test deletes nothing itself
    // afterwards.
    EXPECT_TRUE(destination.isEmpty());
}

TEST(ParametreList, CopyIntoItselfKeepsTheList)
{
    CPtrListParametre list;
    auto* a = new CUnParametre;
    a->strNom = QStringLiteral("a");
    auto* b = new CUnParametre;
    b->strNom = QStringLiteral("b");
    list << a << b;

    // Freeing the destination first would destroy the source too. The pointers are compared below
    // because the records must stay the same objects, not be replaced by equal ones.
    CopyParametreList(list, list);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0], a);
    EXPECT_EQ(list[1], b);
    EXPECT_EQ(list[0]->strNom, QStringLiteral("a"));
    EXPECT_EQ(list[1]->strNom, QStringLiteral("b"));

    // A second list sharing the records copies them before the old ones go.
    CPtrListParametre alias = list;
    // `alias` is a separate list object holding the same pointers, so comparing the two lists'
    // addresses would not detect the overlap. Once this returns, its pointers refer to freed
    // records and must not be used or deleted.
    CopyParametreList(list, alias);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0]->strNom, QStringLiteral("a"));
    EXPECT_EQ(list[1]->strNom, QStringLiteral("b"));
    // Only `list` is freed: it owns the new copies, and the records `alias` points to are already
    // gone.
    DeleteParametreList(list);
}
