// Second pass of the analyser: the elements of a body, their key clauses, their column
// names and types, and the COMMENT ON statements.
#include "retro/analyseur_ldd.h"

#include "common/text_helpers.h"

namespace {

void AppendWithBlank(QString& target, const QString& text)
{
    if (text.isEmpty())
        return;
    if (!target.isEmpty())
        target += u' ';
    target += text;
}

bool IsWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

} // namespace

// ---- Elements of a body ----------------------------------------------------------------------

void CAnalyseurLDD::ParseColumnDefinition(const QString& elementText)
{
    if (HasError() || !pInstruction || TrimSqlBlanks(elementText).isEmpty())
        return;

    // Comments: one that stands on the element's first line before any of its text (right
    // after the comma of the previous column) is about the previous column; any other one
    // is about this element.
    QString code;
    code.reserve(elementText.size());
    QString previousComment;
    QString ownComment;
    bool seenCode = false;
    bool seenLineEnd = false;
    const int n = int(elementText.size());
    int i = 0;
    while (i < n) {
        const QChar c = elementText.at(i);
        const SqlSpan span = SqlSpanAt(elementText, i, guillemets, SPAN_TOUS);
        const bool comment = (span.kind == SqlSpanKind::CommentaireBloc && span.closed)
                             || span.kind == SqlSpanKind::CommentaireLigne;
        if (comment) {
            const int open = i + 2;
            int close = span.end;
            if (span.kind == SqlSpanKind::CommentaireBloc)
                close -= 2;
            const QString text = TrimSqlBlanks(elementText.sliced(open, close - open));
            AppendWithBlank(seenCode || seenLineEnd ? ownComment : previousComment, text);
            if (span.kind == SqlSpanKind::CommentaireLigne)
                seenLineEnd = true;
            code += u' ';
            i = span.end;
            continue;
        }
        if (span.kind != SqlSpanKind::Aucun) {
            code += QStringView(elementText).sliced(i, span.end - i);
            seenCode = true;
            i = span.end;
            continue;
        }
        if (c == u'\n')
            seenLineEnd = true;
        else if (!IsSqlBlank(c))
            seenCode = true;
        code += c;
        ++i;
    }
    QString text = CollapseSqlBlanks(code, guillemets);
    const QString written = text;

    int count = 0;
    text = ReplaceSqlKeyword(text, QStringLiteral("NOT NULL"), QStringLiteral(" "), guillemets,
                             SPAN_TOUS, &count);
    const int notNull = count > 0;
    int unique = 0;
    if (FindSqlKeyword(text, QStringLiteral("UNIQUE("), guillemets) < 0) {
        text = ReplaceSqlKeyword(text, QStringLiteral("UNIQUE"), QStringLiteral(" "), guillemets,
                                 SPAN_TOUS, &count);
        unique = count > 0;
    }
    int primaryKey = 0;
    if (FindSqlKeyword(text, QStringLiteral("PRIMARY KEY("), guillemets) < 0) {
        text = ReplaceSqlKeyword(text, QStringLiteral("PRIMARY KEY"), QStringLiteral(" "),
                                 guillemets, SPAN_TOUS, &count);
        primaryKey = count > 0;
    }
    text = CollapseSqlBlanks(text, guillemets);

    if (pElement)
        AppendWithBlank(pElement->strCommentaire, previousComment);

    auto element = std::make_unique<CElementLDD>(m_parametreVierge);
    element->strNom = text;
    element->strTexte = written;
    element->bNotNull = notNull;
    element->bUnique = unique;
    element->bClePrimaire = primaryKey;
    element->strCommentaire = ownComment;
    pElement = element.get();
    pInstruction->lstElements.push_back(std::move(element));
}

bool CAnalyseurLDD::AddContrainte()
{
    if (!pInstruction || !pElement)
        return false;
    pElement->lstContraintes.push_back(std::make_unique<CContrainteLDD>());
    pContrainte = pElement->lstContraintes.back().get();
    return true;
}

void CAnalyseurLDD::ParseElement()
{
    if (HasError() || !pElement || !pInstruction)
        return;
    Normalise(pElement->strNom);
    pCle = nullptr;
    pContrainte = nullptr;
    pUnique = nullptr;

    if (pInstruction->nType == INSTRUCTION_CREATE_INDEX) {
        if (AddContrainte()) {
            pContrainte->strColonnes = TrimSqlBlanks(strTravail);
            ParseReferences();
        }
    } else {
        pElement->nOperation = ALTER_AUCUNE;
        // Operation words mean something in an ALTER TABLE only: in a CREATE TABLE a column
        // may be called "add" or "modify".
        if (pInstruction->nType == INSTRUCTION_ALTER_TABLE) {
            static const QStringList operations = {QStringLiteral("ADD"), QStringLiteral("MODIFY"),
                                                   QStringLiteral("ALTER"), QStringLiteral("DROP")};
            static const int codes[] = {ALTER_ADD, ALTER_MODIFY, ALTER_MODIFY, ALTER_DROP};
            for (int i = 0; i < operations.size(); ++i) {
                if (MatchKeyword(operations.at(i), SCAN_SPANS | SCAN_PARENTHESES)) {
                    pElement->nOperation = codes[i];
                    break;
                }
            }
            if (pElement->nOperation == ALTER_AUCUNE) {
                ErrorHere(QStringLiteral("Il manque ADD, MODIFY, ALTER ou DROP dans le ALTER"));
                return;
            }
            MatchKeyword(QStringLiteral("COLUMN"), SCAN_PARENTHESES);
            MatchKeyword(QStringLiteral("IF EXISTS"), SCAN_RIEN);
            MatchKeyword(QStringLiteral("IF NOT EXISTS"), SCAN_RIEN);
        }
        static const QStringList clauses = {QStringLiteral("CONSTRAINT"), QStringLiteral("PRIMARY KEY("),
                                            QStringLiteral("FOREIGN KEY("), QStringLiteral("UNIQUE(")};
        while (!HasError()) {
            const int clause = ScanTo(clauses, SCAN_SPANS | SCAN_PARENTHESES);
            if (clause == 0)
                ParseConstraintName();
            else if (clause == 1)
                ParsePrimaryKey();
            else if (clause == 2)
                ParseForeignKey();
            else if (clause == 3)
                ParseUnique();
            else
                break;
        }
        pElement->strNom = TrimSqlBlanks(strTravail);
    }
    pCle = nullptr;
    pContrainte = nullptr;
    pUnique = nullptr;
}

void CAnalyseurLDD::ParseConstraintName()
{
    MatchKeyword(QStringLiteral("IF NOT EXISTS"), SCAN_RIEN);
    MatchKeyword(QStringLiteral("IF EXISTS"), SCAN_RIEN);
    MarkSpanStart();
    const int found = ScanTo({QStringLiteral("PRIMARY KEY("), QStringLiteral("UNIQUE("),
                              QStringLiteral("FOREIGN KEY(")},
                             SCAN_SPANS | SCAN_PARENTHESES);
    MarkSpanEnd();
    strContrainteEnAttente = TrimSqlBlanks(TakeToken());
    if (found >= 0)
        RestoreKeyword();
}

void CAnalyseurLDD::ParsePrimaryKey()
{
    MarkSpanStart();
    const int found = ScanTo({QStringLiteral(")")}, SCAN_SPANS | SCAN_PARENTHESES);
    MarkSpanEnd();
    const QString columns = TakeToken();
    if (found < 0) {
        ErrorHere(QStringLiteral("Parenthèse fermante manquante à la fin de PRIMARY KEY("));
        return;
    }
    if (HasError() || !pElement || !pInstruction)
        return;
    pElement->lstCles.push_back(std::make_unique<CCleLDD>());
    pCle = pElement->lstCles.back().get();
    pCle->strColonnes = columns;
    pElement->strContrainte = strContrainteEnAttente;
}

void CAnalyseurLDD::ParseUnique()
{
    // The first ")" ends the list: nested groups are not column names.
    MarkSpanStart();
    const int found = ScanTo({QStringLiteral(")")}, SCAN_SPANS);
    MarkSpanEnd();
    const QString columns = TakeToken();
    if (found < 0) {
        ErrorHere(QStringLiteral("Parenthèse fermante manquante à la fin de UNIQUE("));
        return;
    }
    if (HasError() || !pElement || !pInstruction)
        return;
    pElement->lstUniques.push_back(std::make_unique<CUniqueLDD>());
    pUnique = pElement->lstUniques.back().get();
    pUnique->strColonnes = columns;
    pElement->strContrainte = strContrainteEnAttente;
}

void CAnalyseurLDD::ParseForeignKey()
{
    MarkSpanStart();
    int found = ScanTo({QStringLiteral(")")}, SCAN_SPANS);
    MarkSpanEnd();
    const QString columns = TakeToken();
    if (found < 0) {
        ErrorHere(QStringLiteral("Parenthèse fermante manquante à la fin de FOREIGN KEY("));
        return;
    }
    if (HasError())
        return;
    pContrainte = nullptr;
    if (AddContrainte()) {
        pContrainte->strColonnes = columns;
        pElement->strContrainte = strContrainteEnAttente;
    }
    static const QStringList clauses = {QStringLiteral("REFERENCES"), QStringLiteral("ON DELETE CASCADE"),
                                        QStringLiteral("ON UPDATE CASCADE")};
    while (!HasError()) {
        found = ScanTo(clauses, SCAN_SPANS | SCAN_PARENTHESES);
        if (found == 0)
            ParseReferences();
        else if (found == 1 && pContrainte)
            pContrainte->complement.bOnDeleteCascade = 1;
        else if (found == 2 && pContrainte)
            pContrainte->complement.bOnUpdateCascade = 1;
        else if (found < 0)
            break;
    }
    // Whatever no clause consumed (ON DELETE SET NULL...) is kept as the other complement.
    const QString rest = CollapseSqlBlanks(strTravail, guillemets);
    if (!rest.isEmpty() && pContrainte) {
        pContrainte->complement.bAutre = 1;
        pContrainte->complement.strAutre = rest;
    }
    strTravail = rest;
    nCurseur = int(strTravail.size());
}

void CAnalyseurLDD::ParseReferences()
{
    MarkSpanStart();
    int found = ScanTo({QStringLiteral("(")}, SCAN_SPANS);
    MarkSpanEnd();
    QString table = TakeToken();
    const bool quoted = UnquoteName(table);
    if (found < 0) {
        ErrorHere(QStringLiteral("Parenthèse ouvrante manquante après REFERENCES"));
        return;
    }
    MarkSpanStart();
    found = ScanTo({QStringLiteral(")")}, SCAN_SPANS | SCAN_PARENTHESES);
    MarkSpanEnd();
    const QString columns = TakeToken();
    if (found < 0) {
        ErrorHere(QStringLiteral("Parenthèse fermante manquante à la fin REFERENCES ") + table
                  + QStringLiteral("("));
        return;
    }
    if (!HasError() && pContrainte) {
        pContrainte->strTableRef = table;
        pContrainte->bTableRefProtegee = quoted;
        pContrainte->strColonnesRef = columns;
    }
}

void CAnalyseurLDD::SplitColumnList(const QString& list,
                                    const std::function<void(const QString&, bool)>& add)
{
    if (HasError())
        return;
    Normalise(EncloseInCommas(list));
    const int n = int(strTravail.size());
    int start = 0;
    int i = 0;
    while (i <= n && !HasError()) {
        if (i == n || strTravail.at(i) == u',') {
            QString name = strTravail.sliced(start, i - start);
            const bool quoted = UnquoteName(name);
            if (!name.isEmpty())
                add(name, quoted);
            start = ++i;
            continue;
        }
        const int next = SkipAt(i, SCAN_SPANS | SCAN_PARENTHESES);
        i = next >= 0 ? next : i + 1;
    }
}

// ---- Column names and types ------------------------------------------------------------

QString CAnalyseurLDD::TakeReservedWords(QString& text) const
{
    QString taken;
    QString rest;
    QString word;
    const int n = int(text.size());
    int copied = 0;
    int i = 0;
    while (i < n) {
        const SqlSpan span = SqlSpanAt(text, i, guillemets, SPAN_TOUS);
        if (span.kind != SqlSpanKind::Aucun) {
            i = span.end;
            continue;
        }
        if (!IsWordChar(text.at(i)) || !IsSqlBoundaryBefore(text, i - 1, guillemets)) {
            ++i;
            continue;
        }
        int end = i;
        while (end < n && IsWordChar(text.at(end)))
            ++end;
        word.resize(end - i);
        for (int k = i; k < end; ++k) {
            const char16_t c = text.at(k).unicode();
            word[k - i] = QChar(c >= u'a' && c <= u'z' ? char16_t(c - 0x20) : c);
        }
        if (!IsSqlBoundaryAfter(text, end, guillemets) || !m_motsReserves.contains(word)) {
            i = end;
            continue;
        }
        word = text.sliced(i, end - i);
        int after = end;
        while (after < n && IsSqlBlank(text.at(after)))
            ++after;
        if (after < n && text.at(after) == u'(') {
            const SqlGroupEnd group = SqlGroupEndAt(text, after, guillemets);
            word += text.sliced(after, group.end - after);
            end = group.end;
        }
        AppendWithBlank(taken, word);
        rest += QStringView(text).sliced(copied, i - copied);
        rest += u' ';
        copied = i = end;
    }
    if (copied > 0) {
        rest += QStringView(text).sliced(copied);
        text = CollapseSqlBlanks(rest, guillemets);
    }
    return taken;
}

void CAnalyseurLDD::ParseColumnType()
{
    if (HasError() || !pElement)
        return;
    QString text = CollapseSqlBlanks(pElement->strNom, guillemets);

    // A definition led by a reserved word with arguments (CHECK (...)) is no column: its
    // reserved words are taken out, and an element left empty is dropped by the driver.
    QString leading;
    int wordEnd = 0;
    while (wordEnd < text.size() && IsWordChar(text.at(wordEnd)))
        ++wordEnd;
    if (wordEnd > 0 && wordEnd < text.size() && text.at(wordEnd) == u'('
        && m_motsReserves.contains(ToUpperCase(text.left(wordEnd))))
        leading = TakeReservedWords(text);
    if (text.isEmpty()) {
        pElement->strNom.clear();
        return;
    }

    // The name: a quoted name whole, or the first word.
    int nameEnd = -1;
    const SqlSpan quotedName = SqlSpanAt(text, 0, guillemets, SPAN_NOM_PROTEGE);
    if (quotedName.kind != SqlSpanKind::Aucun) {
        nameEnd = quotedName.end;
    } else {
        for (int i = 0; i < text.size();) {
            if (text.at(i) == u' ') {
                nameEnd = i;
                break;
            }
            const SqlSpan span = SqlSpanAt(text, i, guillemets, SPAN_TOUS);
            i = span.kind == SqlSpanKind::Aucun ? i + 1 : span.end;
        }
        if (nameEnd < 0)
            nameEnd = int(text.size());
    }
    QString name = text.left(nameEnd);
    QString rest = TrimSqlBlanks(text.sliced(nameEnd));

    CUnParametre& type = pElement->parametre;
    if (rest.isEmpty()) {
        type.nFamille = TYPE_LIBRE;
        type.strTypeLibre.clear();
    } else {
        CUnParametre found = m_parametreVierge;
        int start = 0;
        int end = 0;
        if (m_types->Recognise(rest, m_nFormatSgbd, guillemets, found, start, end)) {
            rest = CollapseSqlBlanks(rest.left(start) + u' ' + rest.sliced(end), guillemets);
            const QString reserved = TakeReservedWords(rest);
            found.strComplement = rest;
            AppendWithBlank(found.strComplement, reserved);
            type = found;
            pElement->bTypeTrouve = 1;
        } else {
            const QString reserved = TakeReservedWords(rest);
            type.nFamille = TYPE_LIBRE;
            type.strTypeLibre = rest;
            AppendWithBlank(type.strComplement, reserved);
        }
    }
    AppendWithBlank(type.strComplement, leading);
    pElement->bNomProtege = UnquoteName(name);
    pElement->strNom = name;
}

// ---- COMMENT ON --------------------------------------------------------------------------

bool CAnalyseurLDD::ParseCommentTarget()
{
    if (HasError())
        return false;
    bool applied = false;
    static const QStringList targets = {QStringLiteral("TABLE"), QStringLiteral("COLUMN")};
    while (!HasError()) {
        const int found = ScanTo(targets, SCAN_SPANS | SCAN_PARENTHESES);
        if (found < 0)
            break;
        applied = ParseCommentOn(found == 0) || applied;
    }
    return applied && !HasError();
}

bool CAnalyseurLDD::ParseCommentOn(bool table)
{
    MarkSpanStart();
    int found = ScanTo({QStringLiteral("IS")}, SCAN_SPANS);
    MarkSpanEnd();
    QString target = TakeToken();

    // COLUMN names the column after the last point outside quoted names.
    int dot = -1;
    if (!table) {
        for (int i = 0; i < target.size();) {
            const SqlSpan span = SqlSpanAt(target, i, guillemets, SPAN_TOUS);
            if (span.kind != SqlSpanKind::Aucun) {
                i = span.end;
                continue;
            }
            if (target.at(i) == u'.')
                dot = i;
            ++i;
        }
        if (dot < 0) {
            ErrorHere(QStringLiteral("Point manquant entre la table et la rubrique"));
            return false;
        }
    }
    if (found < 0) {
        ErrorHere(QStringLiteral("Symbole IS manquant"));
        return false;
    }

    MarkSpanStart();
    found = ScanTo({QStringLiteral(";")}, SCAN_SPANS);
    MarkSpanEnd();
    QString comment = TrimSqlBlanks(TakeToken());
    if (found < 0) {
        ErrorHere(QStringLiteral("Point virgule manquant à la fin de COMMENT ON"));
        return false;
    }
    if (comment.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) {
        comment.clear();
    } else {
        if (comment.startsWith(u'\''))
            comment.remove(0, 1);
        if (comment.endsWith(u'\''))
            comment.chop(1);
        comment.replace(QStringLiteral("''"), QStringLiteral("'"));
    }

    QString tableName = table ? target : target.left(dot);
    QString columnName = table ? QString() : target.sliced(dot + 1);
    const bool tableQuoted = UnquoteName(tableName);
    const bool columnQuoted = UnquoteName(columnName);

    bool applied = false;
    for (CInstructionLDD* statement : TablesNamed(tableName, tableQuoted)) {
        if (table) {
            statement->strCommentaire = comment;
            applied = true;
            continue;
        }
        for (const auto& element : statement->lstElements) {
            if (element->IsColumn()
                && SameSqlName(element->strNom, element->bNomProtege, columnName, columnQuoted)) {
                element->strCommentaire = comment;
                applied = true;
            }
        }
    }
    return applied;
}
