/*
 * Runs the analyser on a script and turns what it read into short lines of text that tests compare
 * as whole strings. A description is built from the inside out: the type, then the column with its
 * marks, then the table with its keys, then the whole script. The regeneration helper goes the
 * other way round, from a script through the analyser and a new document's model back to SQL.
 * Failures come back as null or empty results or stay in the analyser's error text, so callers
 * check those first.
 */
#include "retro_support.h"

#include <QFile>

#include <atomic>

#include "mld/generation_runner.h"
#include "mld/generation_service.h"
#include "model/generation_job.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"
#include "retro/generation_mcd.h"
#include "support/keep_job.h"
#include "support/shared_dir.h"

namespace retrotest {

std::unique_ptr<CAnalyseurLDD> Analyse(const QString& script, int sgbd, const QString& quotes,
                                       const SgbdPerso& perso)
{
    auto analyser = std::make_unique<CAnalyseurLDD>(script, sgbd, quotes, perso);
    analyser->Run();
    return analyser;
}

namespace {

// The attribute records of the model and the analyser's column types name their fields alike.
template <class Type>
QString DescribeTypeFields(const Type& p)
{
    static const char* const textKinds[] = {"fixe", "variable", "volumineux"};
    static const char* const charSets[] = {"ascii", "unicode", "binaire"};
    switch (p.nFamille) {
    case TYPE_TEXTE: {
        // The clamp keeps an unexpected value inside the word tables: a kind of 5 would read as
        // "volumineux" instead of indexing past the end.
        QString text = QStringLiteral("texte %1 %2").arg(QLatin1String(textKinds[qBound(0, p.nGenreTexte, 2)]),
                                                          QLatin1String(charSets[qBound(0, p.nJeuCaracteres, 2)]));
        if (p.nGenreTexte != TEXTE_VOLUMINEUX) {
            // Lengths lie in six slots, three character sets for fixed text and then three for
            // variable text: variable unicode is 3 + 1 = slot 4. Large text prints no length.
            const int index = (p.nGenreTexte == TEXTE_FIXE ? 0 : 3) + qBound(0, p.nJeuCaracteres, 2);
            text += u' ' + QString::number(p.nLongueur[std::size_t(index)]);
        }
        return text;
    }
    case TYPE_NUMERIQUE:
        switch (p.nGenreNumerique) {
        case NUMERIQUE_ENTIER:
            // The size is a power of two over 8 bits: 0 gives 8, 2 gives 32 and 3 gives 64.
            return QStringLiteral("entier %1").arg(8 << p.nTailleEntier);
        case NUMERIQUE_DECIMAL:
            return QStringLiteral("decimal %1,%2").arg(p.nChiffres).arg(p.nDecimales);
        case NUMERIQUE_REEL:
            return p.nPrecisionReel == REEL_SIMPLE ? QStringLiteral("reel simple") : QStringLiteral("reel double");
        case NUMERIQUE_MONETAIRE:
            return QStringLiteral("monetaire");
        default:
            return QStringLiteral("compteur");
        }
    case TYPE_DATE: {
        static const char* const kinds[] = {"date", "heure", "date-heure"};
        QString text = QLatin1String(kinds[qBound(0, p.nGenreDate, 2)]);
        if (p.nGenreDate == DATE_DATE_HEURE && p.bFuseauHoraire)
            text += QStringLiteral(" fuseau");
        return text;
    }
    case TYPE_BOOLEEN:
        return QStringLiteral("booleen");
    case TYPE_LIBRE:
        return QStringLiteral("libre '%1'").arg(p.strTypeLibre);
    case TYPE_XML:
        return QStringLiteral("xml");
    case TYPE_GEOGRAPHIQUE:
        return QStringLiteral("geographique");
    case TYPE_GEOMETRIQUE:
        return QStringLiteral("geometrique");
    default:
        return QStringLiteral("?");
    }
}

} // namespace

QString DescribeType(const CUnParametre& p)
{
    return DescribeTypeFields(p);
}

QString DescribeType(const CTypeLDD& p)
{
    return DescribeTypeFields(p);
}

QString DescribeColumn(const CElementLDD& e)
{
    QString text = e.strNom + QStringLiteral(" : ") + DescribeType(e.parametre);
    if (e.bNotNull)
        text += QStringLiteral(" NN");
    if (e.bUnique)
        text += QStringLiteral(" U");
    // The number is the column's rank in the key, so the second column of a composite key prints
    // PK2.
    if (e.parametre.bIdentifiant)
        text += QStringLiteral(" PK%1").arg(e.nPlaceCle);
    if (!e.bRubrique)
        text += QStringLiteral(" FK");
    for (const CRefIndexLDD& ref : e.lstIndex)
        text += QStringLiteral(" %1@%2").arg(ref.strIndex).arg(ref.nPosition);
    if (!e.strCommentaire.isEmpty())
        text += QStringLiteral(" {%1}").arg(e.strCommentaire);
    if (!e.parametre.strComplement.isEmpty())
        text += QStringLiteral(" <%1>").arg(e.parametre.strComplement);
    return text;
}

QStringList DescribeTable(const CInstructionLDD& t)
{
    QStringList lines;
    // Columns go first in a pass of their own, so a test can ask for the first n lines and get
    // columns before any key, wherever the script declares its keys.
    for (const auto& e : t.lstElements) {
        if (e->IsColumn())
            lines << DescribeColumn(*e);
    }
    // Every element is visited again, columns included, because a key may hang on either sort.
    // Keys therefore follow element order, and a UQ line can precede the PK line.
    for (const auto& e : t.lstElements) {
        for (const auto& key : e->lstCles)
            lines << QStringLiteral("PK(%1)").arg(key->lstColonnes.join(u','));
        for (const auto& key : e->lstContraintes) {
            // One arg call with three values fills the places in a single pass, so a name that
            // contains "%2" is not expanded again.
            QString text = QStringLiteral("FK(%1)->%2(%3)")
                               .arg(key->lstColonnes.join(u','), key->strTableRef, key->lstColonnesRef.join(u','));
            if (key->complement.bOnDeleteCascade)
                text += QStringLiteral(" ON DELETE CASCADE");
            if (key->complement.bOnUpdateCascade)
                text += QStringLiteral(" ON UPDATE CASCADE");
            if (key->complement.bAutre)
                text += QStringLiteral(" <%1>").arg(key->complement.strAutre);
            lines << text;
        }
        for (const auto& unique : e->lstUniques)
            lines << QStringLiteral("UQ(%1)").arg(unique->lstColonnes.join(u','));
    }
    return lines;
}

QStringList DescribeTables(const CAnalyseurLDD& a)
{
    QStringList lines;
    for (const auto& table : a.lstInstructions) {
        for (const QString& line : DescribeTable(*table))
            lines << table->strTable + QStringLiteral(": ") + line;
    }
    return lines;
}

const CInstructionLDD* FindTable(const CAnalyseurLDD& a, const QString& name)
{
    for (const auto& statement : a.lstInstructions) {
        // The comparison is exact, case included, and the first statement of that name wins.
        if (statement->strTable == name)
            return statement.get();
    }
    return nullptr;
}

QString RegeneratedSql(const QString& script, int sgbd, const QString& quotes)
{
    // Declared before the document that holds a pointer to it, the launcher is destroyed after it.
    KeepJob launcher;
    DocumentServices services;
    services.generation = &launcher;
    CZizarirDoc doc(services);
    doc.ResetSettings();
    doc.m_settings.FormatSGBD = sgbd;
    ViewContext view;
    // The view is destroyed before the document, so each way out below detaches it first.
    doc.AttachView(&view);
    auto a = Analyse(script, sgbd, quotes);
    if (!a->ErrorText().isEmpty()) {
        doc.DetachView(&view);
        return QString();
    }
    McdBuilder builder(doc, &view);
    GenerateMcd(*a, builder);
    doc.DetachView(&view);
    // The model outlives the analysis, as it does when the dialog closes.
    a.reset();
    // Without a kept job there is nothing to run, and the result is empty as for a failed
    // analysis.
    if (!launcher.last)
        return QString();
    return launcher.RunLast().sql.Text();
}

QString ReadSample(const QString& relativePath)
{
    const QString dir = testsupport::sharedDir();
    if (dir.isEmpty())
        return {};
    QFile file(dir + QStringLiteral("/sql-samples/") + relativePath);
    // An unreadable file gives the same empty string as an empty one. The file is opened without
    // text mode, so its line ends reach the analyser unchanged.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace retrotest
