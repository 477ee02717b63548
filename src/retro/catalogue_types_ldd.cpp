/*
 * Recognises the data type that opens an SQL column definition and fills a type description from
 * it. The lookup tables are built by asking GetSqlType how a system writes the numbered types, so
 * reading back follows what is written out; some standard spellings are added by hand. One table
 * of the built-in systems is shared by all catalogues, while each catalogue holds a second one for
 * its custom profile. Recognise collects the names that match the text, picks one by system and
 * length, then lets Choose use the arguments to settle between candidates of the same system and
 * name. Insertion order carries meaning throughout: the earlier candidate wins a tie.
 */
#include "retro/catalogue_types_ldd.h"

#include "common/number_helpers.h"
#include "common/text_helpers.h"
#include "sql_rules/sql_types.h"
#include "model/sgbd_perso.h"
#include "model/un_parametre.h"
#include "retro/element_ldd.h"
#include "retro/sql_text_scan.h"

#include <QVarLengthArray>

#include <algorithm>
#include <climits>

namespace {

// Systems tried after the document's own, in this order; the custom profile last.
constexpr int kSystemCodes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};

// As ToLowerCase folds one character.
char16_t FoldChar(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return char16_t(c + 0x20);
    // The gap leaves 0xD7 and 0xD8 as they are, and 0xDE is outside the range too. This has to
    // agree with ToLowerCase: the first-word keys are folded there, while Recognise folds the text
    // here, so a difference would make a name impossible to find.
    if ((c >= 0xC0 && c <= 0xD6) || (c >= 0xD9 && c <= 0xDD))
        return char16_t(c + 0x20);
    if (c == 0x178)
        return 0xFF;
    return c;
}

// Arguments compared as written by any hand: without blanks, any letter case.
QString FoldArgs(const QString& args)
{
    // "10, 0" and "10,0" both give "10,0", so fixed arguments can be compared with a plain
    // equality.
    QString folded;
    folded.reserve(args.size());
    for (const QChar c : args) {
        if (!IsSqlBlank(c))
            folded += c;
    }
    return ToLowerCase(folded);
}

// Gives an empty string when the name opens with a character that can't belong to a name; Insert
// relies on that to set such names apart.
QString FirstWord(const QString& foldedName)
{
    int end = 0;
    while (end < foldedName.size() && IsSqlNameChar(foldedName.at(end)))
        ++end;
    return foldedName.left(end);
}

// A length, or a precision and a scale: one or two numbers separated by a comma.
bool AreSizes(const QString& args)
{
    // Only the first comma splits, so "1,2,3" fails on its second part "2,3". "10, 2" passes
    // thanks to the trimming; an empty text, "100 BYTE" and "*,0" don't.
    const qsizetype comma = args.indexOf(u',');
    const auto isNumber = [](QStringView part) {
        part = part.trimmed();
        return !part.isEmpty() && std::all_of(part.begin(), part.end(), [](QChar c) { return c.isDigit(); });
    };
    if (comma < 0)
        return isNumber(args);
    return isNumber(QStringView(args).first(comma)) && isNumber(QStringView(args).sliced(comma + 1));
}

// No trimming is needed, as the arguments passed in have already lost their blanks in FoldArgs.
// "10,0" is refused because of its comma.
bool IsSingleNumber(const QString& args)
{
    if (args.isEmpty())
        return false;
    for (const QChar c : args) {
        if (!c.isDigit())
            return false;
    }
    return true;
}

} // namespace

// Writes the family and the fields that belong to it, and leaves the others as they were. A caller
// reusing the same parameter for several numbers therefore keeps leftovers from earlier ones,
// which have no meaning for the new family.
void SetParametreTypeFromNumber(int number, CUnParametre& p)
{
    switch (number) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9:
        p.nFamille = TYPE_TEXTE;
        // Number 5, for example, gives 4 % 3 = 1, variable, and 4 / 3 = 1, Unicode. Both lines
        // depend on the numeric order of the constants they stand for.
        p.nGenreTexte = (number - 1) % 3;      // fixed, variable, large
        p.nJeuCaracteres = (number - 1) / 3;   // ASCII, Unicode, binary
        break;
    case 10:
    case 11:
        p.nFamille = TYPE_NUMERIQUE;
        p.nGenreNumerique = NUMERIQUE_ENTIER;
        p.nTailleEntier = number == 10 ? ENTIER_8_BITS : ENTIER_16_BITS;
        break;
    case 13:
    case 14:
        p.nFamille = TYPE_NUMERIQUE;
        p.nGenreNumerique = NUMERIQUE_ENTIER;
        p.nTailleEntier = number == 13 ? ENTIER_32_BITS : ENTIER_64_BITS;
        break;
    case 15:
        p.nFamille = TYPE_NUMERIQUE;
        p.nGenreNumerique = NUMERIQUE_DECIMAL;
        break;
    case 16:
    case 17:
        p.nFamille = TYPE_NUMERIQUE;
        p.nGenreNumerique = NUMERIQUE_REEL;
        p.nPrecisionReel = number == 16 ? REEL_SIMPLE : REEL_DOUBLE;
        break;
    case 18:
        p.nFamille = TYPE_NUMERIQUE;
        p.nGenreNumerique = NUMERIQUE_MONETAIRE;
        break;
    case 19:
        p.nFamille = TYPE_NUMERIQUE;
        p.nGenreNumerique = NUMERIQUE_COMPTEUR;
        break;
    case 20:
    case 21:
    case 22:
        p.nFamille = TYPE_DATE;
        p.nGenreDate = number - 20;
        break;
    case 23:
        p.nFamille = TYPE_BOOLEEN;
        break;
    case 24:
        p.nFamille = TYPE_XML;
        break;
    case 25:
        p.nFamille = TYPE_GEOMETRIQUE;
        break;
    case 26:
    case 27:
        p.nFamille = TYPE_GEOGRAPHIQUE;
        break;
    default:
        break; // 12 and any other number change nothing
    }
}

const CCatalogueTypesLDD::Table& CCatalogueTypesLDD::Systems()
{
    // Built at the first call and kept for the life of the program; the language makes this
    // initialisation happen once even with several threads.
    static const Table table = [] {
        Table systems;
        const SgbdPerso none;
        for (const int code : kSystemCodes)
            systems.AddSystem(code, none);
        return systems;
    }();
    return table;
}

CCatalogueTypesLDD::CCatalogueTypesLDD(const SgbdPerso& perso)
{
    // Holds a single system code, so it can be rebuilt from one profile without touching the
    // shared table.
    m_perso.AddSystem(SGBD_PERSO, perso);
}

// The order number rises at each attempt, even one that adds nothing, so it ranks candidates but
// may have gaps. Number 22 takes four attempts: two forms without a time zone, then two with it.
void CCatalogueTypesLDD::Table::AddSystem(int code, const SgbdPerso& perso)
{
    CUnParametre scratch;
    int ordre = 0;
    for (int number = 1; number <= 27; ++number) {
        SetParametreTypeFromNumber(number, scratch);
        // A date-time is tried with and without time zone: the longer name wins.
        const int variants = number == 22 ? 2 : 1;
        for (int v = 0; v < variants; ++v) {
            scratch.bFuseauHoraire = v;
            for (const int form : {1, 0})
                Add(code, ordre++, number, v == 1, scratch, form, perso);
        }
        // The parameter serves the next number too, so the zone flag must not leak into it.
        scratch.bFuseauHoraire = 0;
    }
    if (code == SGBD_PERSO)
        return;
    // The standard spellings of several words that the systems accept besides the names
    // they write themselves, read as the same types by every system.
    struct Spelling {
        const char* name;
        int number;
        bool zone;
        bool length;
    };
    static const Spelling spellings[] = {
        {"CHARACTER VARYING(", 2, false, true},          {"CHAR VARYING(", 2, false, true},
        {"CHARACTER(", 1, false, true},                  {"NATIONAL CHARACTER VARYING(", 5, false, true},
        {"NATIONAL CHAR VARYING(", 5, false, true},      {"NCHAR VARYING(", 5, false, true},
        {"NATIONAL CHARACTER(", 4, false, true},         {"NATIONAL CHAR(", 4, false, true},
        {"BIT VARYING(", 8, false, true},                {"DOUBLE PRECISION", 17, false, false},
        {"TIMESTAMP WITH TIME ZONE", 22, true, false},   {"TIMESTAMP WITHOUT TIME ZONE", 22, false, false},
        {"TIME WITHOUT TIME ZONE", 21, false, false},
    };
    // These come after the system's own names and so lose to them when both read the same. A fresh
    // parameter is used each time, with no leftovers from the loop above.
    for (const Spelling& spelling : spellings) {
        CUnParametre alias;
        SetParametreTypeFromNumber(spelling.number, alias);
        alias.bFuseauHoraire = spelling.zone ? 1 : 0;
        AddSpelling(code, ordre++, spelling.number, spelling.zone, alias, QString::fromLatin1(spelling.name));
    }
}

void CCatalogueTypesLDD::Table::AddSpelling(int code, int ordre, int numero, bool fuseau, const CUnParametre& scratch,
                                            const QString& spelling)
{
    // A trailing parenthesis in the spelling marks a type that takes sizes: "CHAR VARYING(" is
    // stored as "CHAR VARYING" with variable arguments. Nothing is asked of GetSqlType here.
    Candidat c;
    c.code = code;
    c.ordre = ordre;
    c.numero = numero;
    c.fuseau = fuseau;
    c.parentheses = spelling.endsWith(u'(');
    c.argsVariables = c.parentheses;
    c.nom = c.parentheses ? spelling.chopped(1) : spelling;
    Insert(std::move(c), scratch);
}

// Writes the type out as SQL and learns from the result. An empty text adds no candidate: this
// form has no name to recognise.
void CCatalogueTypesLDD::Table::Add(int code, int ordre, int numero, bool fuseau, const CUnParametre& scratch,
                                    int form, const SgbdPerso& perso)
{
    const QString text = GetSqlType(scratch, form, code, perso, QString(), QString());
    if (TrimSqlBlanks(text).isEmpty())
        return;
    // The same type with other sizes tells whether the arguments are the sizes.
    CUnParametre other = scratch;
    // Unusual sizes, so that a type which writes its sizes gives another text. If both texts are
    // equal, whatever stands in parentheses belongs to the type itself and is kept as fixed
    // arguments.
    other.nLongueur.fill(7777);
    other.nChiffres = 17;
    other.nDecimales = 3;
    const QString otherText = GetSqlType(other, form, code, perso, QString(), QString());

    Candidat c;
    c.code = code;
    c.ordre = ordre;
    c.numero = numero;
    c.fuseau = fuseau;
    const qsizetype paren = text.indexOf(u'(');
    c.nom = TrimSqlBlanks(paren >= 0 ? text.left(paren) : text);
    if (c.nom.isEmpty())
        return;
    c.parentheses = paren >= 0;
    c.argsVariables = text != otherText;
    if (c.parentheses && !c.argsVariables) {
        // The last closing parenthesis is taken, so that arguments holding parentheses of their
        // own are kept whole.
        const qsizetype close = text.lastIndexOf(u')');
        if (close > paren)
            c.argsFixes = FoldArgs(text.sliced(paren + 1, close - paren - 1));
    }
    Insert(std::move(c), scratch);
}

void CCatalogueTypesLDD::Table::Insert(Candidat c, const CUnParametre& scratch)
{
    const int code = c.code;
    noms.insert(ToUpperCase(c.nom));
    c.nomPlie = ToLowerCase(c.nom);
    c.nFamille = scratch.nFamille;
    c.nGenreTexte = scratch.nGenreTexte;
    c.nJeuCaracteres = scratch.nJeuCaracteres;
    c.nGenreNumerique = scratch.nGenreNumerique;
    c.nTailleEntier = scratch.nTailleEntier;
    c.nPrecisionReel = scratch.nPrecisionReel;
    c.nGenreDate = scratch.nGenreDate;

    // A candidate that reads exactly like an earlier one of the same system can never be
    // chosen: the earlier one always wins.
    for (auto it = candidats.rbegin(); it != candidats.rend() && it->code == code; ++it) {
        if (it->nomPlie == c.nomPlie && it->parentheses == c.parentheses
            && it->argsVariables == c.argsVariables && it->argsFixes == c.argsFixes)
            return;
    }
    const int index = int(candidats.size());
    // Code and name together, such as "2 decimal", so a group never mixes two systems. Choose
    // works inside one such group.
    const QString groupKey = QString::number(code) + u' ' + c.nomPlie;
    // Groups, names and candidates refer to each other by index, which stays valid while the
    // vectors grow; pointers would not.
    auto group = groupeParNom.constFind(groupKey);
    if (group == groupeParNom.cend()) {
        group = groupeParNom.insert(groupKey, int(groupes.size()));
        groupes.emplace_back();
    }
    c.groupe = *group;
    groupes[std::size_t(c.groupe)].push_back(index);
    candidats.push_back(c);
    // Names that read the same whatever their letter case are looked for once.
    QString folded = c.nom;
    // One entry serves all the systems that share the name, so the text is compared with it once.
    // Its candidates stay in the order of insertion, by system and then by attempt, which
    // Recognise counts on.
    for (QChar& ch : folded)
        ch = QChar(FoldChar(ch.unicode()));
    auto nom = nomParTexte.constFind(folded);
    if (nom == nomParTexte.cend()) {
        const int nomIndex = int(nomsDistincts.size());
        nom = nomParTexte.insert(folded, nomIndex);
        nomsDistincts.push_back({folded, {}});
        const QString first = FirstWord(c.nomPlie);
        // A name without a leading word can't be found through the first-word index, so it goes to
        // a list tried against every text. The empty test comes first and protects the access to
        // character 0.
        if (first.isEmpty() || !IsSqlNameChar(c.nomPlie.at(0)))
            sansMot.push_back(nomIndex);
        else
            parPremierMot[first].push_back(nomIndex);
    }
    nomsDistincts[std::size_t(*nom)].candidats.push_back(index);
}

// Settles between the candidates that share the system and name of best. Without arguments, a form
// written without parentheses is preferred, then one whose sizes are merely left out. With
// arguments, an exact fixed match comes first, then the numeric rules, then a form taking sizes.
// If nothing fits, best itself is returned, so there is always an answer.
const CCatalogueTypesLDD::Candidat& CCatalogueTypesLDD::Table::Choose(const Candidat& best,
                                                                     const QString& args, bool hasArgs) const
{
    QVarLengthArray<const Candidat*, 32> same;
    for (const int index : groupes[std::size_t(best.groupe)])
        same.push_back(&candidats[std::size_t(index)]);
    if (!hasArgs) {
        for (const Candidat* c : same) {
            if (!c->parentheses)
                return *c;
        }
        for (const Candidat* c : same) {
            if (c->argsVariables)
                return *c;
        }
        return best;
    }

    const QString folded = FoldArgs(args);
    // Must precede the numeric rules, so that a type the system writes with exactly these
    // arguments is read back as itself.
    for (const Candidat* c : same) {
        if (c->parentheses && !c->argsVariables && c->argsFixes == folded)
            return *c;
    }

    const bool numeric = std::any_of(same.begin(), same.end(),
                                     [](const Candidat* c) { return c->nFamille == TYPE_NUMERIQUE; });
    // The same name may stand for integers and decimals, told apart by precision and scale alone.
    // A missing scale counts as 0.
    if (numeric) {
        const qsizetype comma = args.indexOf(u',');
        const int precision = TextToInt(TrimSqlBlanks(comma >= 0 ? args.left(comma) : args));
        const int scale = comma >= 0 ? TextToInt(TrimSqlBlanks(args.sliced(comma + 1))) : 0;
        const Candidat* decimal = nullptr;
        for (const Candidat* c : same) {
            if (c->nFamille == TYPE_NUMERIQUE && c->nGenreNumerique == NUMERIQUE_DECIMAL && c->argsVariables) {
                decimal = c;
                break;
            }
        }
        if (scale > 0 && decimal)
            return *decimal;
        // With fixed precisions 3, 5 and 10, for instance, a precision of 4 selects 5, and 12
        // exceeds them all and falls to the decimal. Fixed arguments with a scale, such as "10,0",
        // take no part here.
        if (scale <= 0) {
            // The smallest integer of the system that holds that many digits.
            const Candidat* integer = nullptr;
            int digits = INT_MAX;
            for (const Candidat* c : same) {
                if (c->nFamille != TYPE_NUMERIQUE || c->nGenreNumerique != NUMERIQUE_ENTIER
                    || !c->parentheses || c->argsVariables || !IsSingleNumber(c->argsFixes))
                    continue;
                const int held = TextToInt(c->argsFixes);
                if (held >= precision && held < digits) {
                    integer = c;
                    digits = held;
                }
            }
            if (integer)
                return *integer;
            if (decimal)
                return *decimal;
        }
    }
    for (const Candidat* c : same) {
        if (c->parentheses && c->argsVariables)
            return *c;
    }
    return best;
}

// On false, type, start and end are left untouched. On true, end stops after the name, or after
// the arguments if the chosen type takes them.
bool CCatalogueTypesLDD::Recognise(const QString& text, int formatSgbd, const SqlQuotes& quotes,
                                   CTypeLDD& type, int& start, int& end) const
{
    // Each distinct name is looked for once; its first occurrence counts.
    struct Hit {
        const Table* table;
        int nom;
        int pos;
        int end;
    };
    QVarLengthArray<Hit, 16> hits;
    // A column's type begins its definition: a type name further on (in a default, an
    // expression, a type's arguments) is no type of the column.
    const auto record = [&](const Table& table, int nom) {
        for (const Hit& hit : hits) {
            if (hit.table == &table && hit.nom == nom)
                return;
        }
        // Matching is tried at position 0 and nowhere else, and a negative result means no match.
        const int matchEnd = SqlKeywordAt(text, 0, table.nomsDistincts[std::size_t(nom)].texte, quotes);
        if (matchEnd >= 0)
            hits.push_back({&table, nom, 0, matchEnd});
    };
    const Table* const tables[] = {&Systems(), &m_perso};

    const int n = int(text.size());
    // An empty text, or one opening on a span that SqlSpanAt reports, can't begin with a type
    // name.
    if (n == 0 || SqlSpanAt(text, 0, quotes, SPAN_TOUS).kind != SqlSpanKind::Aucun)
        return false;
    for (const Table* table : tables) {
        for (const int nom : table->sansMot)
            record(*table, nom);
    }
    if (IsSqlNameChar(text.at(0))) {
        // The folded word is looked up in place: most words are short.
        int wordEnd = 0;
        while (wordEnd < n && IsSqlNameChar(text.at(wordEnd)))
            ++wordEnd;
        QVarLengthArray<char16_t, 64> folded(wordEnd);
        for (int k = 0; k < wordEnd; ++k)
            folded[k] = FoldChar(text.at(k).unicode());
        // The string borrows the buffer instead of copying it, so it must not outlive folded; it
        // serves for the lookups just below.
        const QString word = QString::fromRawData(reinterpret_cast<const QChar*>(folded.constData()), folded.size());
        for (const Table* table : tables) {
            const auto it = table->parPremierMot.constFind(word);
            if (it == table->parPremierMot.cend())
                continue;
            for (const int nom : *it)
                record(*table, nom);
        }
    }
    if (hits.empty())
        return false;

    // Three steps: the document's system, the other systems, the custom profile. Within a
    // step the longest name wins, then the earlier system, the earlier attempt: a name's
    // candidates are in that order, so its first one of the step stands for it.
    const auto stepOf = [formatSgbd](int code) {
        if (code == formatSgbd)
            return 0;
        return code == SGBD_PERSO ? 2 : 1;
    };
    const Hit* best = nullptr;
    const Candidat* bestCandidat = nullptr;
    // A step with any hit ends the search, so a short name of the document's system beats a longer
    // one from another system. Inside a step, "NATIONAL CHARACTER VARYING", 26 characters, beats
    // "NATIONAL CHARACTER", 18.
    for (int step = 0; step < 3 && !best; ++step) {
        for (const Hit& hit : hits) {
            const Candidat* first = nullptr;
            for (const int index : hit.table->nomsDistincts[std::size_t(hit.nom)].candidats) {
                const Candidat& c = hit.table->candidats[std::size_t(index)];
                if (stepOf(c.code) == step) {
                    first = &c;
                    break;
                }
            }
            if (!first)
                continue;
            if (!best) {
                best = &hit;
                bestCandidat = first;
                continue;
            }
            const Candidat& c = *first;
            const Candidat& b = *bestCandidat;
            if (c.nom.size() != b.nom.size()) {
                if (c.nom.size() > b.nom.size()) {
                    best = &hit;
                    bestCandidat = first;
                }
            } else if (c.code != b.code ? c.code < b.code : c.ordre < b.ordre) {
                best = &hit;
                bestCandidat = first;
            }
        }
    }
    if (!best)
        return false;

    QString args;
    bool hasArgs = false;
    int groupEnd = best->end;
    // The parenthesis must stand right where the match ends. If its group is not closed, the type
    // is read as if it had no arguments.
    if (best->end < n && text.at(best->end) == u'(') {
        const SqlGroupEnd group = SqlGroupEndAt(text, best->end, quotes);
        if (group.closed) {
            hasArgs = true;
            groupEnd = group.end;
            // Drops both parentheses: in "CHAR(10)" the name ends at 4 and the group at 8, so two
            // characters are taken from position 5.
            args = text.sliced(best->end + 1, group.end - best->end - 2);
        }
    }
    const Candidat& chosen = best->table->Choose(*bestCandidat, args, hasArgs);
    // Arguments that are no sizes ("(100 BYTE)", "(*,0)") are not the chosen type's: they
    // stay after its name, where the caller finds them.
    if (hasArgs && chosen.parentheses && !(!chosen.argsVariables && chosen.argsFixes == FoldArgs(args))
        && !AreSizes(args)) {
        hasArgs = false;
        groupEnd = best->end;
    }

    // Lengths, digits and decimals are not reset here: they keep the caller's values unless sizes
    // are read further down.
    type.nFamille = chosen.nFamille;
    type.nGenreTexte = chosen.nGenreTexte;
    type.nJeuCaracteres = chosen.nJeuCaracteres;
    type.nGenreNumerique = chosen.nGenreNumerique;
    type.nTailleEntier = chosen.nTailleEntier;
    type.nPrecisionReel = chosen.nPrecisionReel;
    type.nGenreDate = chosen.nGenreDate;
    type.bFuseauHoraire = chosen.fuseau ? 1 : 0;
    start = best->pos;
    end = best->end;
    // Arguments after a type that takes none are left outside end, for the caller to deal with.
    if (!hasArgs || !chosen.parentheses)
        return true;

    end = groupEnd;
    // Fixed arguments are part of the type, so they are covered by end but give no size. The same
    // goes for an integer chosen by its precision.
    if (!chosen.argsVariables)
        return true;
    const qsizetype comma = args.indexOf(u',');
    const QString first = TrimSqlBlanks(comma >= 0 ? args.left(comma) : args);
    const QString second = comma >= 0 ? TrimSqlBlanks(args.sliced(comma + 1)) : QString();
    if (chosen.nFamille == TYPE_TEXTE && chosen.nGenreTexte != TEXTE_VOLUMINEUX) {
        // The three lengths of a kind lie side by side in the order ASCII, Unicode, binary:
        // variable Unicode text goes to LONGUEUR_VARIABLE_ASCII + 1. The bound keeps the index
        // within these three.
        const int index = (chosen.nGenreTexte == TEXTE_FIXE ? LONGUEUR_FIXE_ASCII : LONGUEUR_VARIABLE_ASCII)
                          + qBound(0, chosen.nJeuCaracteres, 2);
        type.nLongueur[std::size_t(index)] = TextToInt(first);
    } else if (chosen.nFamille == TYPE_NUMERIQUE && chosen.nGenreNumerique == NUMERIQUE_DECIMAL) {
        type.nChiffres = TextToInt(first);
        // Without a comma, second is empty and the decimals are whatever TextToInt makes of an
        // empty text.
        type.nDecimales = TextToInt(second);
    }
    return true;
}
