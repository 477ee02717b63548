// The analysis driver: statements, elements, merges of ALTER TABLE and CREATE UNIQUE INDEX,
// keys, unique keys, foreign keys and comments, with the cross-checks of every name.
#include "retro/analyseur_ldd.h"

#include "common/text_helpers.h"
#include "retro/clause_scan.h"
#include "retro/sql_text_scan.h"

#include <QRegularExpression>
#include <QVarLengthArray>

#include <algorithm>
#include <array>

namespace {

// Compares by SameSqlName, so each name goes in with its own quoted flag. `quoted` runs parallel
// to `names`, and value(i) yields false where the flag list is shorter, which makes such a name
// count as unquoted.
bool ContainsName(const QStringList& names, const QList<bool>& quoted, const QString& name,
                  bool nameQuoted)
{
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (SameSqlName(names.at(i), quoted.value(i), name, nameQuoted))
            return true;
    }
    return false;
}

// The letters, digits, underscore and white space: nothing that ends an element of a body
// or opens a span or a group there.
constexpr std::array<bool, 128> kPlainBodyChars = [] {
    // Starts all false, so the comma, both parentheses, every quote sign and the comment openers
    // stay stopping characters unless the loop below marks them.
    std::array<bool, 128> plain{};
    for (char16_t c = 0; c < 128; ++c)
        plain[c] = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'
                   || c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
    return plain;
}();

// Takes `word` (any letter case) off the end of `text` when it ends the text as a word of
// its own after something else.
bool TakeTrailingWord(QString& text, QLatin1StringView word)
{
    const QString trimmed = TrimSqlBlanks(text);
    const qsizetype start = trimmed.size() - word.size();
    // The test on `start` rejects a text made of the word alone and also keeps at(start - 1)
    // within bounds. "ID AUTOINCREMENT" has 16 characters and the word 13, so start is 3, the
    // character before it is a blank, and "ID" remains. "MYAUTOINCREMENT" is refused because a
    // name character touches the word. On refusal `text` is left exactly as it came, blanks
    // included.
    if (start < 1 || !trimmed.endsWith(word, Qt::CaseInsensitive) || IsSqlNameChar(trimmed.at(start - 1)))
        return false;
    text = TrimSqlBlanks(trimmed.first(start));
    return true;
}

// The comparison is exact, letter case included: the names looked for are the Index_x_y ones that
// CompleteTables generates itself.
bool HoldsIndex(const std::vector<CRefIndexLDD>& refs, const QString& name)
{
    return std::any_of(refs.begin(), refs.end(),
                       [&name](const CRefIndexLDD& ref) { return ref.strIndex == name; });
}

} // namespace

// Returns 1 on success and 0 when any step has set an error. The script is first cut into
// statements, then every later step works on lstInstructions in place: bodies become elements,
// ALTER TABLE and index statements are folded into their tables and removed, and the tables left
// are completed and checked. Each step stops at the first error, and the following ones find it
// through HasError().
int CAnalyseurLDD::Run()
{
    m_horloge.start();
    m_dernierRapport = -1;
    if (m_progress) {
        m_progress->Open(QStringLiteral("Rétroconception"));
        m_progress->SetLabel(1, QStringLiteral("Analyse LDD :"));
        m_progress->SetTotal(1, strScript.size());
        m_progress->SetValue(1, 0);
    }
    ReadStatements();
    // The second reading happens only for a string left open, and at most once, since the flag is
    // set before it. Any other error of the first reading stands.
    if (HasError() && strErreur == UnclosedSpanMessage(SqlSpanKind::Chaine) && !guillemets.backslashEscapes
        && ScriptNeedsBackslashEscapes(strScript)) {
        // A string left open to the end of the script closes when a backslash escapes its
        // apostrophes: the script is read again as MySQL reads it.
        strErreur.clear();
        strContexteErreur.clear();
        // The first reading may have stored statements before it failed; left in place, they would
        // appear twice after the second one.
        lstInstructions.clear();
        guillemets.backslashEscapes = true;
        ReadStatements();
    }
    ReportProgress(1, strScript.size(), true);
    if (!HasError()) {
        pInstruction = nullptr;
        pElement = nullptr;
        if (m_progress) {
            m_progress->SetLabel(2, QStringLiteral("Création des tables :"));
            m_progress->SetTotal(2, qint64(lstInstructions.size()));
            m_progress->SetValue(2, 0);
        }
        // The order matters. IndexTables must come before any look-up of a table by name. Both
        // merges precede ResolveReferencedKeys because a primary key may only arrive through an
        // ALTER TABLE or an index, and CompleteTables needs the elements and referenced columns in
        // their final state. When B has "REFERENCES A" and A gets its key from "ALTER TABLE A ADD
        // PRIMARY KEY (ID)", the key is already in A when B asks for it.
        SplitBodies();
        IndexTables();
        MergeAlterTables();
        MergeIndexes();
        ResolveReferencedKeys();
        CompleteTables();
        ApplyCommentOns();
        ReportProgress(2, qint64(lstInstructions.size()), true);
    }
    // Cleared on both paths: a step that stops on an error returns with these still set to the
    // item it was working on.
    pInstruction = nullptr;
    pElement = nullptr;
    pCle = nullptr;
    pContrainte = nullptr;
    pUnique = nullptr;
    return HasError() ? 0 : 1;
}

// Collects what the model has no place for, one piece after another, separated by a line break. An
// empty text adds nothing, not even the separator.
void CAnalyseurLDD::AppendUntreated(const QString& text)
{
    if (text.isEmpty())
        return;
    if (!strNonTraite.isEmpty())
        strNonTraite += QStringLiteral("\r\n");
    strNonTraite += text;
}

// Gives the name as it has to be written in SQL put back together for the untreated text. Quotes
// are added only when the script quoted the name and the document has a quote sign.
QString CAnalyseurLDD::QuotedTableName(const CInstructionLDD& table) const
{
    if (!table.bTableProtegee || guillemets.open.isEmpty())
        return table.strTable;
    QString inner = table.strTable;
    // A closing quote within the name is doubled so that it does not end the name early: with
    // brackets, a]b is written [a]]b].
    inner.replace(guillemets.close, guillemets.close + guillemets.close);
    return guillemets.open + inner + guillemets.close;
}

// ---- Elements ------------------------------------------------------------------------------

void CAnalyseurLDD::SplitElements(const QString& body, int line, const QString& prefix)
{
    // Room for the usual table at once rather than growing one element at a time.
    pInstruction->lstElements.reserve(pInstruction->lstElements.size() + 16);
    // The end of the body closes the last element just as a comma does. In "a INT, b DEC(5,2)", 17
    // characters long, the comma at 5 ends the first element, the parenthesis at 12 is jumped with
    // its group, so the comma at 14 separates nothing, and position 17 ends the second element.
    const int n = int(body.size());
    int start = 0;
    int counted = 0; // lines are counted up to here
    bool comment = false; // the element holds a comment outside parentheses
    const char16_t* data = reinterpret_cast<const char16_t*>(body.constData());
    // The document's quote opens a span even where it is a plain character.
    std::array<bool, 128> plain = kPlainBodyChars;
    // The bound protects the table of 128 entries: a quote sign beyond ASCII has no entry to
    // change.
    if (!guillemets.open.isEmpty() && guillemets.open.front().unicode() < 128)
        plain[guillemets.open.front().unicode()] = false;
    int i = 0;
    // The bound is i <= n so that position n is visited once to hand over the last element; `start
    // = ++i` then makes i n + 1 and ends the loop. An empty body therefore still gives one call,
    // with an empty text.
    while (i <= n && !HasError()) {
        // Most characters neither end an element nor open a span or a group.
        i = SkipPlainChars(data, i, n, plain);
        if (i == n || body.at(i) == u',') {
            int first = start;
            while (first < i && IsSqlBlank(body.at(first)))
                ++first;
            line += CountLineFeeds(QStringView(body).sliced(counted, first - counted));
            counted = first;
            if (prefix.isEmpty() && !comment) {
                // The blanks around an element without comments say nothing: without them
                // the text is usually collapsed already.
                int last = i;
                while (last > first && IsSqlBlank(body.at(last - 1)))
                    --last;
                ParseColumnDefinition(body.sliced(first, last - first), line);
            } else {
                // With a prefix, each element of the group receives the operation in front, as if
                // it had been written with its own ADD, MODIFY or DROP. With a comment, the text
                // goes on as written, blanks included.
                const QString text = body.sliced(start, i - start);
                ParseColumnDefinition(prefix.isEmpty() ? text : prefix + text, line);
            }
            comment = false;
            start = ++i;
            continue;
        }
        // Spans are tested before the parenthesis, so one inside a string, a quoted name or a
        // comment opens no group. Jumping to the end of the span also keeps the commas within it
        // from ending the element.
        const SqlSpan span = SqlSpanAt(body, i, guillemets, SPAN_TOUS);
        if (span.kind != SqlSpanKind::Aucun) {
            comment = comment || span.kind == SqlSpanKind::CommentaireBloc
                      || span.kind == SqlSpanKind::CommentaireLigne;
            i = span.end;
        } else if (body.at(i) == u'(') {
            // The whole group is jumped, nested ones included. A comment inside it is never seen
            // here and does not set `comment`.
            i = SqlGroupEndAt(body, i, guillemets).end;
        } else {
            ++i;
        }
    }
}

// Works statement by statement: SplitElements cuts the body, then each element is parsed, its
// column lists are split into names, and its type is read if it is a column. pInstruction,
// pElement, pCle, pContrainte and pUnique tell the parsing methods, which get no arguments, what
// they are working on, so they must be set before each call.
void CAnalyseurLDD::SplitBodies()
{
    qint64 number = 0;
    for (const auto& statement : lstInstructions) {
        if (HasError())
            return;
        ReportProgress(2, ++number);
        pInstruction = statement.get();
        pElement = nullptr;
        m_nLigneTexte = statement->nLigneScript;

        // The body's elements are the texts between the commas outside quoted names,
        // strings, comments and parenthesised groups. Oracle writes several changes of an
        // ALTER TABLE in one group after the operation: "ADD (a INT, CONSTRAINT ...)".
        const QString& body = statement->strCorps;
        bool grouped = false;
        // Finds the operation word and the first character after its blanks. Only a parenthesis
        // directly after ADD, MODIFY or DROP can open a group of changes; "ADD COLUMN (" does not
        // qualify, since a letter follows the word.
        if (statement->nType == INSTRUCTION_ALTER_TABLE) {
            int word = 0;
            while (word < body.size() && IsSqlNameChar(body.at(word)))
                ++word;
            int open = word;
            while (open < body.size() && IsSqlBlank(body.at(open)))
                ++open;
            const QStringView operation = QStringView(body).first(word);
            if (open < body.size() && body.at(open) == u'('
                && (operation.compare(QLatin1StringView("ADD"), Qt::CaseInsensitive) == 0
                    || operation.compare(QLatin1StringView("MODIFY"), Qt::CaseInsensitive) == 0
                    || operation.compare(QLatin1StringView("DROP"), Qt::CaseInsensitive) == 0)) {
                const SqlGroupEnd group = SqlGroupEndAt(body, open, guillemets);
                // The group must be closed and end the body. "ADD (a INT), ADD (b INT)" has text
                // after its first group, so it is cut at its commas like any other body.
                if (group.closed && TrimSqlBlanks(body.sliced(group.end)).isEmpty()) {
                    // The elements start after the parenthesis, so the line feeds up to it are
                    // added to the line of the body.
                    const int line = statement->nLigneCorps
                                     + int(QStringView(body).first(open + 1).count(u'\n'));
                    // group.end lies one past the closing parenthesis, hence the 2 taken off for
                    // both signs. In "ADD (a INT, b INT)" open is 4 and end is 18, so 12
                    // characters are taken from position 5: "a INT, b INT".
                    SplitElements(body.sliced(open + 1, group.end - open - 2), line,
                                  operation.toString() + u' ');
                    grouped = true;
                }
            }
        }
        if (!grouped)
            SplitElements(body, statement->nLigneCorps, QString());

        auto& elements = statement->lstElements;
        // The index advances inside the loop because elements are erased and inserted on the way.
        // `element` stays valid through an insertion: the list moves its owning pointers, not the
        // elements they own.
        for (std::size_t index = 0; index < elements.size() && !HasError();) {
            CElementLDD* element = elements[index].get();
            pElement = element;
            m_nLigneTexte = element->nLigneScript;
            // A column that was already read while the body was cut skips both parsers.
            // m_fkColonne is emptied so that no key of an earlier element can be taken for this
            // one's.
            if (element->bColonneLue) {
                // Nothing to take out: the name stays the text it was cut as.
                m_fkColonne.reset();
                m_elementReduit = element;
            } else if (!ReadPlainConstraint()) {
                ParseElement();
            }
            // Taken out of the member at once, which leaves it empty for the next element. The key
            // goes into the list only after the element has proved to be a column; otherwise it is
            // released at the end of this pass.
            std::unique_ptr<CElementLDD> columnKey = std::move(m_fkColonne);
            for (const auto& key : element->lstCles) {
                pCle = key.get();
                // Must come before the split: from "(ID AUTOINCREMENT)" the word would otherwise
                // stay attached to the last name of the list, and no column would match it.
                key->bAutoIncrement = TakeTrailingWord(key->strColonnes, QLatin1StringView("AUTOINCREMENT"));
                SplitColumnList(key->strColonnes,
                                [key = key.get()](const QString& name, bool quoted) { key->AddColonne(name, quoted); });
            }
            for (const auto& key : element->lstContraintes) {
                pContrainte = key.get();
                SplitColumnList(key->strColonnes,
                                [key = key.get()](const QString& name, bool quoted) { key->AddColonne(name, quoted); });
                SplitColumnList(key->strColonnesRef,
                                [key = key.get()](const QString& name, bool quoted) { key->AddColonneRef(name, quoted); });
            }
            for (const auto& unique : element->lstUniques) {
                pUnique = unique.get();
                SplitColumnList(unique->strColonnes,
                                [unique = unique.get()](const QString& name, bool quoted) { unique->AddColonne(name, quoted); });
            }
            pCle = nullptr;
            pContrainte = nullptr;
            pUnique = nullptr;
            if (HasError())
                return;
            if (element->IsColumn()) {
                ParseColumnType();
                if (HasError())
                    return;
                // The name can be judged only after ParseColumnType has run on the element.
                if (IsSqlBlankOnly(element->strNom)) {
                    // Not a column after all (a CHECK constraint, an option...): kept as
                    // untreated text, with its table when it came from an ALTER TABLE.
                    if (statement->nType == INSTRUCTION_ALTER_TABLE)
                        AppendUntreated(QStringLiteral("ALTER TABLE ") + QuotedTableName(*statement)
                                        + u' ' + element->strTexte + u';');
                    else
                        AppendUntreated(element->strTexte);
                    elements.erase(elements.begin() + std::ptrdiff_t(index));
                    // The erasure has moved the next element to this index, so the index must not
                    // advance.
                    continue;
                }
            }
            ++index;
            // A foreign key written on the column is the same key as a FOREIGN KEY
            // constraint of its table, which follows the column.
            if (columnKey && element->IsColumn()) {
                // "ID_CLIENT INT REFERENCES CLIENT(ID)" gives the column, then an element holding
                // the key from ID_CLIENT to ID of CLIENT. The column name is filled in only now,
                // because the type step above may still change it or leave it blank.
                CContrainteLDD& key = *columnKey->lstContraintes.front();
                key.strColonnes = element->strNom;
                key.AddColonne(element->strNom, element->bNomProtege);
                // A REFERENCES without columns has no list to split; ResolveReferencedKeys fills
                // it once the keys of all tables are known.
                if (!key.bVersCleReferencee) {
                    SplitColumnList(key.strColonnesRef, [&key](const QString& name, bool quoted) {
                        key.AddColonneRef(name, quoted);
                    });
                }
                columnKey->strTexte = element->strTexte;
                elements.insert(elements.begin() + std::ptrdiff_t(index), std::move(columnKey));
                // Steps over the key just inserted: its columns are already split, and another
                // pass would add them a second time.
                ++index;
            }
        }
    }
    pInstruction = nullptr;
    pElement = nullptr;
    m_nLigneTexte = 0;
}

// ---- Name look-ups -----------------------------------------------------------------------

void CAnalyseurLDD::IndexTables()
{
    // The map holds plain pointers to statements owned by lstInstructions. They stay valid through
    // the merges, which remove only ALTER TABLE and CREATE INDEX statements.
    m_tables.clear();
    m_tables.reserve(lstInstructions.size());
    for (const auto& statement : lstInstructions) {
        if (statement->nType != INSTRUCTION_CREATE_TABLE)
            continue;
        // A name of ASCII characters in lower case already is its own key.
        const QString& name = statement->strTable;
        const bool folded = std::all_of(name.cbegin(), name.cend(), [](QChar c) {
            return c.unicode() < 128 && !(c.unicode() >= u'A' && c.unicode() <= u'Z');
        });
        // Names that differ only in letter case share one entry, in script order: Client and
        // "CLIENT" both stand under client. Whether quoting makes them different is decided at
        // look-up by SameSqlName.
        m_tables[folded ? name : ToLowerCase(name)].push_back(statement.get());
    }
}

// Returns the tables whose names are equal once folded, or null when there are none. These are
// candidates only: the caller still has to compare with SameSqlName. The folding must give the
// same result as the keys built by IndexTables, or existing tables would not be found.
const CAnalyseurLDD::TablesDeNom* CAnalyseurLDD::TablesFolded(const QString& name) const
{
    // The name is folded in place (as ToLowerCase folds it): looked up once per key.
    QVarLengthArray<char16_t, 64> folded(name.size());
    for (qsizetype i = 0; i < name.size(); ++i)
        folded[i] = FoldSqlChar(name.at(i).unicode());
    // fromRawData copies nothing, so the key refers to the local buffer. That holds because find()
    // needs it only during the call and the map does not store it.
    const auto it = m_tables.find(
        QString::fromRawData(reinterpret_cast<const QChar*>(folded.constData()), folded.size()));
    return it == m_tables.cend() ? nullptr : &it->second;
}

// Returns every table that answers to the name, in script order, where FirstTableNamed stops at
// the first one. The list is empty when nothing matches.
std::vector<CInstructionLDD*> CAnalyseurLDD::TablesNamed(const QString& name, bool quoted) const
{
    std::vector<CInstructionLDD*> found;
    if (const TablesDeNom* tables = TablesFolded(name)) {
        for (CInstructionLDD* table : *tables) {
            if (SameSqlName(table->strTable, table->bTableProtegee, name, quoted))
                found.push_back(table);
        }
    }
    return found;
}

// When several tables answer to the name, the one written first in the script is taken.
// IndexTables must have run. The result is null when no table matches, which the callers turn into
// an error or into untreated text.
CInstructionLDD* CAnalyseurLDD::FirstTableNamed(const QString& name, bool quoted) const
{
    if (const TablesDeNom* tables = TablesFolded(name)) {
        for (CInstructionLDD* table : *tables) {
            if (SameSqlName(table->strTable, table->bTableProtegee, name, quoted))
                return table;
        }
    }
    return nullptr;
}

// Walks the elements in order and passes over keys and constraints, which share the list with the
// columns. Returns null when the table has no such column; the pointer belongs to the table's list
// and ends with the element.
CElementLDD* CAnalyseurLDD::FindColumn(CInstructionLDD& table, const QString& name, bool quoted) const
{
    for (const auto& element : table.lstElements) {
        if (element->IsColumn() && SameSqlName(element->strNom, element->bNomProtege, name, quoted))
            return element.get();
    }
    return nullptr;
}

// ---- ALTER TABLE -------------------------------------------------------------------------

void CAnalyseurLDD::MergeAlterTables()
{
    pInstruction = nullptr;
    pElement = nullptr;
    for (const auto& statement : lstInstructions) {
        if (HasError())
            break;
        if (statement->nType != INSTRUCTION_ALTER_TABLE)
            continue;
        CInstructionLDD& alter = *statement;
        pInstruction = &alter;
        // The index covers the whole script, so an ALTER TABLE finds its table even when the
        // CREATE TABLE is written after it.
        CInstructionLDD* const found = FirstTableNamed(alter.strTable, alter.bTableProtegee);
        if (!found) {
            SetError(LineContext(alter.nLigneScript, QStringLiteral("ALTER TABLE ") + alter.strTable),
                     QStringLiteral("La table ") + alter.strTable
                         + QStringLiteral(" ciblée dans l'ALTER n'existe pas"));
            break;
        }
        CInstructionLDD& target = *found;
        auto& elements = target.lstElements;
        for (auto& owned : alter.lstElements) {
            if (HasError())
                break;
            CElementLDD& element = *owned;
            pElement = &element;
            // Keys and constraints are matched by constraint name and columns by column name, so
            // the two kinds take separate paths. This one ends with `continue` and does not reach
            // the column part.
            if (!element.IsColumn()) {
                auto match = elements.end();
                // An added key needs no match: the table's keys are not read for it.
                if (element.nOperation != ALTER_ADD && !element.strContrainte.isEmpty()) {
                    match = std::find_if(elements.begin(), elements.end(), [&element](const auto& e) {
                        return !e->IsColumn() && SameNameNoCase(e->strContrainte, element.strContrainte);
                    });
                }
                // A MODIFY or DROP must name a constraint the table holds. One without a name was
                // never searched for and ends here too.
                if (match == elements.end() && element.nOperation != ALTER_ADD) {
                    SetError(LineContext(element.nLigneScript, element.strTexte),
                             QStringLiteral("La contrainte ") + element.strContrainte
                                 + QStringLiteral(" de l'ALTER pour la table ") + alter.strTable
                                 + QStringLiteral(" existe pas dans la table d'origine"));
                    break;
                }
                if (element.nOperation == ALTER_ADD) {
                    // Moved rather than copied: the ALTER TABLE statements are dropped below.
                    std::unique_ptr<CElementLDD> added(new CElementLDD);
                    // The new element receives only the constraints; the rest of the ALTER element
                    // is left behind and goes with its statement.
                    added->TakeConstraintsFrom(std::move(element));
                    elements.push_back(std::move(added));
                } else if (element.nOperation == ALTER_MODIFY) {
                    (*match)->CopyConstraintsFrom(element);
                } else {
                    elements.erase(match);
                }
                continue;
            }

            // A change whose type was not understood (SET DEFAULT, DROP NOT NULL...) changes
            // nothing and is kept as untreated text.
            if (element.nOperation == ALTER_MODIFY && !element.bTypeTrouve) {
                AppendUntreated(QStringLiteral("ALTER TABLE ") + QuotedTableName(alter) + u' '
                                + element.strTexte + u';');
                continue;
            }
            // Searched for an ADD as well, but the result is used only by MODIFY and DROP, for
            // which a missing column is an error.
            const auto match = std::find_if(elements.begin(), elements.end(), [&element](const auto& e) {
                return e->IsColumn() && SameSqlName(e->strNom, e->bNomProtege, element.strNom, element.bNomProtege);
            });
            if (match == elements.end() && element.nOperation != ALTER_ADD) {
                SetError(LineContext(element.nLigneScript, element.strTexte),
                         QStringLiteral("La rubrique ") + element.strNom
                             + QStringLiteral(" de l'ALTER pour la table ") + alter.strTable
                             + QStringLiteral(" existe pas dans la table d'origine"));
                break;
            }
            // Inserting at the front reverses the order of several additions: a table with x that
            // receives a and then b ends as b, a, x. The move leaves a null pointer in the ALTER's
            // list, which the loop does not visit again.
            if (element.nOperation == ALTER_ADD) {
                // The added column comes first in its table, whole.
                elements.insert(elements.begin(), std::move(owned));
            } else if (element.nOperation == ALTER_MODIFY) {
                // Only the data type is taken from the ALTER; the column keeps its place in the
                // list, its name and its key marks.
                CopyDataType((*match)->parametre, element.parametre);
                (*match)->bTypeTrouve = 1;
            } else {
                elements.erase(match);
            }
        }
    }
    pInstruction = nullptr;
    pElement = nullptr;
    // Done after the loop because the loop walks this very list. From here on the content of the
    // ALTER statements lives only in the tables that took it over.
    std::erase_if(lstInstructions, [](const auto& s) { return s->nType == INSTRUCTION_ALTER_TABLE; });
}

// ---- CREATE UNIQUE INDEX -----------------------------------------------------------------

void CAnalyseurLDD::MergeIndexes()
{
    for (const auto& statement : lstInstructions) {
        if (HasError())
            break;
        if (statement->nType != INSTRUCTION_CREATE_INDEX)
            continue;
        pInstruction = statement.get();
        // Copied from the script by its recorded bounds, so the text keeps the form in which it
        // was written.
        if (statement->bNonTraitee) {
            AppendUntreated(TrimSqlBlanks(strScript.sliced(statement->nDebutScript,
                                                           statement->nFinScript - statement->nDebutScript)));
            continue;
        }
        for (const auto& element : statement->lstElements) {
            // An index is held as a constraint: strTableRef is the indexed table and
            // lstColonnesRef holds its columns.
            for (const auto& on : element->lstContraintes) {
                CInstructionLDD* const table = FirstTableNamed(on->strTableRef, on->bTableRefProtegee);
                // Asked only when no table matches, so the search through the whole script is
                // spared for ordinary indexes.
                if (!table && CreatesUnmodelledObject(on->strTableRef)) {
                    // An index of a view or of a partition: nothing of the model.
                    AppendUntreated(TrimSqlBlanks(strScript.sliced(statement->nDebutScript,
                                                                   statement->nFinScript - statement->nDebutScript)));
                    break;
                }
                if (!table) {
                    SetError(LineContext(statement->nLigneScript, QStringLiteral("CREATE INDEX ON ") + on->strTableRef),
                             QStringLiteral("La table ") + on->strTableRef
                                 + QStringLiteral(" ciblée dans le CREATE INDEX n'existe pas"));
                    break;
                }
                // A unique index is a unique key of its table.
                auto merged = std::make_unique<CElementLDD>();
                merged->strNom = element->strNom;
                merged->strTexte = element->strTexte;
                merged->nLigneScript = statement->nLigneScript;
                // Such a statement becomes a primary key of the table rather than a unique one.
                // CompleteTables then checks its columns and numbers them like those of a PRIMARY
                // KEY clause.
                if (statement->bClePrimaire) {
                    auto key = std::make_unique<CCleLDD>();
                    key->strColonnes = on->strColonnes;
                    // The names come from the reference side, where the index keeps its columns.
                    // Their quoted flags are copied along, as both lists are read by the same
                    // position.
                    key->lstColonnes = on->lstColonnesRef;
                    key->lstColonnesProtegees = on->lstColonnesRefProtegees;
                    merged->lstCles.push_back(std::move(key));
                    table->lstElements.push_back(std::move(merged));
                    continue;
                }
                // Added to the table's own elements, so that the unique-key pass of CompleteTables
                // checks the columns and names the index.
                auto unique = std::make_unique<CUniqueLDD>();
                unique->strColonnes = on->strColonnes;
                unique->lstColonnes = on->lstColonnesRef;
                unique->lstColonnesProtegees = on->lstColonnesRefProtegees;
                merged->lstUniques.push_back(std::move(unique));
                table->lstElements.push_back(std::move(merged));
            }
            if (HasError())
                break;
        }
    }
    pInstruction = nullptr;
    std::erase_if(lstInstructions, [](const auto& s) { return s->nType == INSTRUCTION_CREATE_INDEX; });
}

// Tells an index on something outside the model from an index on a table that is really absent,
// which is an error. The script text is searched because lstInstructions gives no table of that
// name.
bool CAnalyseurLDD::CreatesUnmodelledObject(const QString& name) const
{
    // "CREATE [OR REPLACE] [MATERIALIZED] VIEW name" or "CREATE [FOREIGN] TABLE name
    // PARTITION OF ...", the name possibly qualified and quoted.
    const QString quotedName = QStringLiteral("(?:[\\w$]+\\.|\"[^\"]*\"\\.|\\[[^\\]]*\\]\\.)*[\"`\\[]?")
                               + QRegularExpression::escape(name) + QStringLiteral("[\"`\\]]?");
    // The name is escaped so that a sign such as $ is matched literally. PARTITION OF stands first
    // among the endings: if the plain blank came first, the match would stop there and the
    // captured text would lack the word tested below.
    const QRegularExpression pattern(
        QStringLiteral("\\bCREATE\\s+(?:OR\\s+REPLACE\\s+)?(?:(?:MATERIALIZED\\s+)?VIEW|(?:FOREIGN\\s+)?TABLE)"
                       "\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?")
            + quotedName + QStringLiteral("(?:\\s+PARTITION\\s+OF\\b|\\s|\\()"),
        QRegularExpression::CaseInsensitiveOption);
    for (QRegularExpressionMatchIterator it = pattern.globalMatch(strScript); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString text = match.captured(0);
        // A match without TABLE is a view. With it, only a partition or a foreign table counts:
        // "CREATE TABLE v PARTITION OF" returns true, while "CREATE TABLE v (" lets the search go
        // on to the next match.
        if (!text.contains(QStringLiteral("TABLE"), Qt::CaseInsensitive)
            || text.contains(QStringLiteral("PARTITION"), Qt::CaseInsensitive)
            || text.contains(QStringLiteral("FOREIGN"), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// ---- REFERENCES without columns -----------------------------------------------------------

void CAnalyseurLDD::ResolveReferencedKeys()
{
    // Most scripts name the referenced columns of every key: nothing to walk through.
    if (!m_bClesVersCleReferencee)
        return;
    for (const auto& statement : lstInstructions) {
        for (const auto& element : statement->lstElements) {
            for (const auto& key : element->lstContraintes) {
                if (HasError())
                    return;
                // Only keys written without referenced columns, and not yet filled, are completed;
                // an explicit list stays as the script gave it.
                if (!key->bVersCleReferencee || !key->lstColonnesRef.isEmpty())
                    continue;
                const CInstructionLDD* const table = FirstTableNamed(key->strTableRef, key->bTableRefProtegee);
                if (!table)
                    continue; // the foreign-key check says so
                // The primary key: its constraint's columns, then the columns marked PRIMARY KEY.
                const CInstructionLDD& target = *table;
                // Has to run before CompleteTables, which also puts the columns marked PRIMARY KEY
                // into lstCles: afterwards both loops here would come across the same column.
                for (const auto& e : target.lstElements) {
                    for (const auto& pk : e->lstCles) {
                        for (qsizetype c = 0; c < pk->lstColonnes.size(); ++c)
                            key->AddColonneRef(pk->lstColonnes.at(c), pk->lstColonnesProtegees.value(c));
                    }
                }
                for (const auto& e : target.lstElements) {
                    if (e->bClePrimaire && e->IsColumn())
                        key->AddColonneRef(e->strNom, e->bNomProtege);
                }
                // The table exists but neither loop found a key column, so the reference has
                // nothing to point to.
                if (key->lstColonnesRef.isEmpty()) {
                    SetError(LineContext(element->nLigneScript, QStringLiteral("REFERENCES ") + key->strTableRef),
                             QStringLiteral("La table de référence ") + key->strTableRef
                                 + QStringLiteral(" n'a pas de clé primaire"));
                    return;
                }
                // Keeps the text form in step with the list: names A and B give "A, B".
                key->strColonnesRef = key->lstColonnesRef.join(QStringLiteral(", "));
            }
        }
    }
}

// ---- Keys of each table ------------------------------------------------------------------

void CAnalyseurLDD::CompleteTables()
{
    // Counts the tables from 1 in list order and serves in the generated index names.
    int tableNumber = 0;
    for (const auto& statement : lstInstructions) {
        if (HasError())
            return;
        CInstructionLDD& table = *statement;
        auto& elements = table.lstElements;
        ++tableNumber;

        // Columns marked PRIMARY KEY join the last PRIMARY KEY( ... ) of the table.
        CElementLDD* keyElement = nullptr;
        // The loop runs to the end on purpose, so the last element holding a key wins. It stays
        // null when the table has no PRIMARY KEY clause.
        for (const auto& element : elements) {
            if (!element->lstCles.empty())
                keyElement = element.get();
        }
        // The count is taken before anything is added, so the key element created below is not
        // walked. `element` stays valid across push_back because it refers to the owned object,
        // not to a slot of the list.
        const std::size_t columnCount = elements.size();
        for (std::size_t i = 0; i < columnCount; ++i) {
            CElementLDD& element = *elements[i];
            if (!element.bClePrimaire)
                continue;
            // Created at most once, for the first marked column; later ones join it. Columns A and
            // B both marked PRIMARY KEY give one element with two keys of one column each, which
            // the position pass numbers 1 and 2.
            if (!keyElement) {
                elements.push_back(std::make_unique<CElementLDD>());
                keyElement = elements.back().get();
                keyElement->nLigneScript = element.nLigneScript;
            }
            auto key = std::make_unique<CCleLDD>();
            key->AddColonne(elements[i]->strNom, elements[i]->bNomProtege);
            keyElement->lstCles.push_back(std::move(key));
        }

        // Each column marked UNIQUE gets a unique key of its own.
        for (std::size_t i = 0; i < elements.size(); ++i) {
            // This pass must precede the unique-key pass below, which sets bUnique on every column
            // of a unique key: run later, it would give each column of UNIQUE (A, B) a key of its
            // own. It walks by index because push_back may move the list's storage.
            if (!elements[i]->bUnique)
                continue;
            auto unique = std::make_unique<CUniqueLDD>();
            unique->AddColonne(elements[i]->strNom, elements[i]->bNomProtege);
            auto holder = std::make_unique<CElementLDD>();
            holder->nLigneScript = elements[i]->nLigneScript;
            holder->lstUniques.push_back(std::move(unique));
            elements.push_back(std::move(holder));
        }

        pInstruction = &table;

        // Primary-key positions.
        for (const auto& element : elements) {
            // Starts again for each element but runs on through all its keys, so key columns
            // gathered from separate PRIMARY KEY marks get successive places.
            int position = 0;
            for (const auto& key : element->lstCles) {
                for (qsizetype c = 0; c < key->lstColonnes.size(); ++c) {
                    const QString& name = key->lstColonnes.at(c);
                    if (name.isEmpty())
                        continue;
                    CElementLDD* column = FindColumn(table, name, key->lstColonnesProtegees.value(c));
                    if (!column) {
                        SetError(LineContext(element->nLigneScript, QStringLiteral("PRIMARY KEY (") + key->strColonnes + u')'),
                                 QStringLiteral("La clé primaire ") + name
                                     + QStringLiteral(" n'est pas référencée dans les rubriques"));
                        return;
                    }
                    column->parametre.bIdentifiant = 1;
                    // Places start at 1. The foreign-key pass reads them, so it has to come after
                    // this one.
                    column->nPlaceCle = ++position;
                    // Read as the column's own AUTOINCREMENT: the model makes it a counter.
                    if (key->bAutoIncrement)
                        clause_scan::AppendWithBlank(column->parametre.strComplement, QStringLiteral("AUTOINCREMENT"));
                }
            }
        }

        // Unique keys.
        int uniqueNumber = 0;
        for (const auto& element : elements) {
            if (element->lstUniques.empty())
                continue;
            // Counts the elements that hold unique keys, not the keys: several in one element
            // share a number.
            ++uniqueNumber;
            for (const auto& unique : element->lstUniques) {
                const QStringList& names = unique->lstColonnes;
                const QList<bool>& quoted = unique->lstColonnesProtegees;
                // The tables concerned and the CIF target are worked out only for a unique key of
                // two columns or more.
                if (names.size() >= 2) {
                    // Primary-key columns that belong to a foreign key.
                    QStringList keyColumns;
                    QList<bool> keyQuoted;
                    for (const auto& e : elements) {
                        for (const auto& key : e->lstCles) {
                            for (qsizetype c = 0; c < key->lstColonnes.size(); ++c) {
                                const QString& name = key->lstColonnes.at(c);
                                const bool q = key->lstColonnesProtegees.value(c);
                                if (name.isEmpty())
                                    continue;
                                // Searches all the foreign keys of the table, so keyColumns ends
                                // up with the primary-key columns that are foreign at the same
                                // time.
                                const bool inForeignKey = std::any_of(elements.begin(), elements.end(), [&](const auto& f) {
                                    return std::any_of(f->lstContraintes.begin(), f->lstContraintes.end(), [&](const auto& fk) {
                                        return ContainsName(fk->lstColonnes, fk->lstColonnesProtegees, name, q);
                                    });
                                });
                                if (inForeignKey) {
                                    keyColumns.append(name);
                                    keyQuoted.append(q);
                                }
                            }
                        }
                    }
                    unique->lstTablesRef.clear();
                    int removed = 0;
                    bool outsideForeignKeys = false;
                    for (qsizetype c = 0; c < names.size(); ++c) {
                        const QString& name = names.at(c);
                        const bool q = quoted.value(c);
                        const CContrainteLDD* holder = nullptr;
                        // The first foreign key that contains the column gives its table. The flag
                        // test after the inner loop is needed to leave the outer one too.
                        for (const auto& e : elements) {
                            for (const auto& fk : e->lstContraintes) {
                                if (ContainsName(fk->lstColonnes, fk->lstColonnesProtegees, name, q)) {
                                    holder = fk.get();
                                    break;
                                }
                            }
                            if (holder)
                                break;
                        }
                        if (!holder) {
                            outsideForeignKeys = true;
                            continue;
                        }
                        if (!unique->lstTablesRef.contains(holder->strTableRef))
                            unique->lstTablesRef.append(holder->strTableRef);
                        // Runs backwards so that a removal does not shift the entries still to be
                        // read. Both lists lose the same position, which keeps each name beside
                        // its flag.
                        for (qsizetype k = keyColumns.size() - 1; k >= 0; --k) {
                            if (SameSqlName(keyColumns.at(k), keyQuoted.at(k), name, q)) {
                                keyColumns.removeAt(k);
                                keyQuoted.removeAt(k);
                                ++removed;
                            }
                        }
                    }
                    // A column outside every foreign key belongs to the table itself, which is
                    // therefore listed with the referenced ones.
                    if (outsideForeignKeys && !unique->lstTablesRef.contains(table.strTable))
                        unique->lstTablesRef.append(table.strTable);
                    // The unique key covers every primary-key foreign-key column but one, and
                    // one column more: the remaining key's leg is the target of a CIF.
                    if (removed + 1 == names.size() && keyColumns.size() == 1) {
                        for (const auto& e : elements) {
                            for (const auto& fk : e->lstContraintes) {
                                if (ContainsName(fk->lstColonnes, fk->lstColonnesProtegees,
                                                 keyColumns.front(), keyQuoted.front()))
                                    fk->bCibleCifUnique = 1;
                            }
                        }
                    }
                }

                // The second element with unique keys in the third table gives Index_3_2.
                const QString indexName = QStringLiteral("Index_%1_%2").arg(tableNumber).arg(uniqueNumber);
                int position = 0;
                for (qsizetype c = 0; c < names.size(); ++c) {
                    ++position;
                    CElementLDD* column = FindColumn(table, names.at(c), quoted.value(c));
                    if (!column) {
                        SetError(LineContext(element->nLigneScript, QStringLiteral("UNIQUE (") + unique->strColonnes + u')'),
                                 QStringLiteral("La clé unique ") + names.at(c)
                                     + QStringLiteral(" n'est pas référencée dans les rubriques"));
                        return;
                    }
                    column->bUnique = 1;
                    column->parametre.bUnique = 1;
                    // A key of one column is told by the bUnique marks alone; only a composite one
                    // gets an index entry, with the column's place counted from 1. The test keeps
                    // one entry per index name on a column, even when two keys of the same element
                    // share it.
                    if (names.size() >= 2 && !HoldsIndex(column->lstIndex, indexName))
                        column->lstIndex.push_back({indexName, position});
                }
            }
        }

        // Foreign keys.
        for (const auto& element : elements) {
            for (const auto& key : element->lstContraintes) {
                // The table's own name is in the index as well, so a key that refers to its own
                // table passes.
                if (!FirstTableNamed(key->strTableRef, key->bTableRefProtegee)) {
                    SetError(LineContext(element->nLigneScript, QStringLiteral("FOREIGN KEY (") + key->strColonnes
                                 + QStringLiteral(") REFERENCES ") + key->strTableRef),
                             QStringLiteral("La table de référence ") + key->strTableRef
                                 + QStringLiteral(" n'existe pas dans la liste des tables"));
                    return;
                }
                for (qsizetype c = 0; c < key->lstColonnes.size(); ++c) {
                    const QString& name = key->lstColonnes.at(c);
                    if (name.isEmpty())
                        continue;
                    CElementLDD* column = FindColumn(table, name, key->lstColonnesProtegees.value(c));
                    if (!column) {
                        SetError(LineContext(element->nLigneScript, QStringLiteral("FOREIGN KEY (") + key->strColonnes + u')'),
                                 QStringLiteral("La clé secondaire ") + name
                                     + QStringLiteral(" n'est pas référencée dans les rubriques"));
                        return;
                    }
                    column->bRubrique = 0;
                    // The column's index entries were filled by the unique-key pass, which must
                    // therefore come first. With UNIQUE (A, B) as Index_1_1 and A in this foreign
                    // key, the key receives Index_1_1 with place 1. An index that covers several
                    // columns of the key is entered once, with the place of the first one met.
                    for (const CRefIndexLDD& ref : column->lstIndex) {
                        if (!HoldsIndex(key->lstIndex, ref.strIndex))
                            key->lstIndex.push_back(ref);
                    }
                    // Only places after the first are passed on to the key. When several of its
                    // columns have one, the last column read decides.
                    if (column->nPlaceCle > 1)
                        key->nPlaceCle = column->nPlaceCle;
                }
            }
        }
    }
    pInstruction = nullptr;
}

// ---- COMMENT ON --------------------------------------------------------------------------

void CAnalyseurLDD::ApplyCommentOns()
{
    // Applied once every table is complete, wherever they stood in the script; one that
    // names nothing of the script is kept as untreated text.
    for (const CommentOn& commentOn : m_commentOns) {
        if (HasError())
            return;
        // Set before either parser runs, so that the current line is that of this comment and not
        // of an earlier text.
        m_nLigneTexte = commentOn.ligne;
        // A positive result means the comment is dealt with, zero that it goes to the untreated
        // text as it is, and a negative one that the full parsing below is needed.
        const int plain = ApplyPlainCommentOn(commentOn.texte);
        if (plain > 0)
            continue;
        if (plain < 0)
            Normalise(commentOn.texte + u';');
        // ParseCommentTarget relies on the Normalise call just above, so a result of zero bypasses
        // it. After an error nothing is added: the analysis stops at the next turn, and the text
        // kept is the original one, not the normalised form.
        if ((plain == 0 || !ParseCommentTarget()) && !HasError())
            AppendUntreated(QStringLiteral("COMMENT ON ") + commentOn.texte + u';');
    }
}
