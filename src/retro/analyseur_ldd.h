#pragma once
// The analyser of an SQL data-definition script for reverse engineering. It reads the
// script into statement records (CREATE TABLE, CREATE UNIQUE INDEX, ALTER TABLE, with the
// COMMENT ON statements and the comments that document them), splits every body into
// columns and constraints, recognises the data types of every supported database system,
// merges the ALTER TABLE and index statements into their tables and cross-checks every name
// that a statement refers to. The first error stops the analysis; what it did not
// understand is kept as the untreated text.
//
// The working text is never shortened while it is parsed: everything a parser recognises is
// overwritten with blanks, so positions stay valid and what is left at the end of the first
// pass is exactly the part of the script that nothing understood.
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>

#include <algorithm>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "model/sgbd_perso.h"
#include "model/un_parametre.h"
#include "retro/catalogue_types_ldd.h"
#include "retro/instruction_ldd.h"
#include "retro/retro_progress.h"
#include "retro/sql_text_scan.h"

struct ModelSettings;

class CAnalyseurLDD
{
public:
    // Options of MatchKeyword and ScanTo: the spans stepped over (SqlSpanFlag), parenthesised
    // groups stepped over, and, for the scans of a statement's name, a stop at the first ";";
    // SCAN_LOT: a line holding GO alone ends the statement as a ";" does (it stops the scan
    // like a ";" with SCAN_ARRET_POINT_VIRGULE, else it is taken as the first keyword).
    // Letter case is always ignored and a keyword that begins or ends with a letter must
    // begin or end a word.
    enum ScanOption : unsigned {
        SCAN_RIEN = 0,
        SCAN_SPANS = SPAN_TOUS,
        SCAN_PARENTHESES = 0x10,
        SCAN_ARRET_POINT_VIRGULE = 0x20,
        SCAN_LOT = 0x40,
        // A line that begins with a statement's key word (IsStatementLineAt) ends the scan
        // before it: SQL Server's and Sybase's statements need no ";" between them.
        SCAN_LIGNE_INSTRUCTION = 0x80,
    };
    // Results of ScanTo besides the index of the keyword found.
    static constexpr int SCAN_FIN = -1;          // the text (or the analysis) ended first
    static constexpr int SCAN_POINT_VIRGULE = -2; // stopped on a ";" (cursor on it)
    static constexpr int SCAN_INSTRUCTION = -3;   // stopped before a statement's line (cursor on its line feed)

    // The script, with the document's database code (ModelSettings::FormatSGBD), identifier
    // quotes (ModelSettings::CaracteresProtection) and custom profile.
    CAnalyseurLDD(const QString& script, const ModelSettings& settings, const SgbdPerso& perso);
    CAnalyseurLDD(const QString& script, int formatSgbd, const QString& caracteresProtection,
                  const SgbdPerso& perso);
    ~CAnalyseurLDD();
    CAnalyseurLDD(const CAnalyseurLDD&) = delete;
    CAnalyseurLDD& operator=(const CAnalyseurLDD&) = delete;

    // Progress of the next Run (not owned; may be null).
    void SetProgress(RetroProgress* progress) { m_progress = progress; }

    // Reads and checks the whole script: 1 when no error was found, else 0 with the error
    // in strErreur and strContexteErreur (ErrorText gives what the user is shown). Afterwards
    // lstInstructions holds the CREATE TABLE statements only.
    int Run();

    // The error as the user reads it: the message, an empty line, the context; empty when
    // no error was recorded.
    QString ErrorText() const;

    // ---- State (read by the model generation and the dialog) ------------------------------
    QString strScript;        // the script as analysed (line ends CR LF)
    QString strSource;        // the text being parsed when it was loaded
    QString strTravail;       // the working text
    QString strNonTraite;     // the untreated statements
    int nDebut = 0;           // current span [nDebut, nFin)
    int nFin = 0;
    int nCurseur = 0;
    QString strDernierMot;    // the text matched by the last successful keyword match
    int bMotTrouve = 0;
    SqlQuotes guillemets;     // identifier quote pair
    QString strContexteErreur;
    QString strErreur;
    QString strCommentaireEnAttente; // last comment read, for the next statement
    QString strContrainteEnAttente;  // name read after CONSTRAINT, for the next key record
    CCleLDD* pCle = nullptr;
    CContrainteLDD* pContrainte = nullptr;
    CUniqueLDD* pUnique = nullptr;
    CElementLDD* pElement = nullptr;
    CInstructionLDD* pInstruction = nullptr;
    std::vector<std::unique_ptr<CInstructionLDD>> lstInstructions;
    // The type definitions that columns may name (PostgreSQL's CREATE TYPE ... AS ENUM),
    // each as the script wrote it, with its ";".
    QStringList lstTypes;

    // ---- Tokenizer -----------------------------------------------------------------------
    // Loads a piece of text to parse: white space outside quoted names, strings and
    // comments collapsed to single blanks (none before "("); cursor, spans, pending texts
    // reset. A recorded error stays.
    void Normalise(const QString& text);
    // Tries `keyword` at the cursor after white space; with the options, quoted names,
    // strings, comments and parenthesised groups in front are stepped over. On success the
    // keyword is blanked and the cursor stands after it; on failure the cursor is unchanged.
    bool MatchKeyword(const QString& keyword, unsigned options);
    // Advances until one of the keywords matches, trying them in order at each position and
    // stepping over what the options name. Returns the index of the keyword (consumed), or
    // SCAN_FIN, or SCAN_POINT_VIRGULE.
    int ScanTo(const QStringList& keywords, unsigned options);
    void MarkSpanStart();
    // The span ends before the keyword matched last, or at the cursor when none matched.
    void MarkSpanEnd();
    // The span's text without leading blanks; the span is blanked.
    QString TakeToken();
    // Writes the keyword matched last back in front of the cursor, which moves onto it.
    void RestoreKeyword();
    // The cursor stands on "(": moves it past the matching ")". False (and an error) when
    // the group is not closed.
    bool SkipParentheses();
    // Removes white space around the name, then a schema qualifier ("dbo.t", "[dbo].[t]"
    // give t), then one pair of quotes (a doubled closer inside becomes one). True when the
    // name was quoted.
    bool UnquoteName(QString& name) const;
    // Records an error unless one is recorded already: the first one wins.
    void SetError(const QString& context, const QString& message);
    bool HasError() const { return !strErreur.isEmpty(); }

    // ---- First pass (whole script) -------------------------------------------------------
    void ReadStatements();

    // ---- Second pass ---------------------------------------------------------------------
    // Cuts one element (the text between two separating commas of a body) and appends it
    // to pInstruction.
    void ParseColumnDefinition(const QString& elementText, int line = 0);
    void ParseColumnDefinition(QString&& elementText, int line = 0);
    // A plain column ("name type[(arguments)] [words] [PRIMARY KEY] [words] [NOT NULL]",
    // blanks collapsed, no quote, string, comment or other key word) appended to
    // pInstruction as the general reading would leave it after ParseElement, but for its
    // name, which ParseColumnType reads in its text (in the text less PRIMARY KEY, kept as
    // the name meanwhile, when it has one); false, with nothing done, for any other element.
    bool ReadPlainColumn(QString&& elementText, int line);
    // Reads the name and type of the column pElement, whose type is still the default one
    // it was created with.
    void ParseColumnType();
    // Reads the ALTER operation and the key clauses of pElement.
    void ParseElement();
    // The same for a plain named key ("[ADD] CONSTRAINT n PRIMARY KEY(a, b)", "... UNIQUE(a,
    // b)", "... FOREIGN KEY(a) REFERENCES t(b)" followed by ON DELETE and ON UPDATE clauses
    // (CASCADE, SET NULL, SET DEFAULT, RESTRICT, NO ACTION), bare names only); false, with
    // nothing done, for any other element.
    bool ReadPlainConstraint();
    // Reads `text` (collapsed) into `element` when it is such a plain named key of
    // pInstruction; false, with nothing done, otherwise.
    bool ReadPlainKey(CElementLDD& element, QStringView text) const;
    // A plain named key cut from a body, appended to pInstruction as ParseColumnDefinition
    // then ParseElement would leave it; false, with nothing done, for any other element.
    bool ReadPlainKeyElement(QString&& elementText, int line);
    // Applies the COMMENT ON text loaded in the working text; true when it named a table or
    // a column of the script.
    bool ParseCommentTarget();

    // The reserved words that TakeReservedWords pulls out of a definition (upper case).
    const QSet<QString>& ReservedWords() const { return m_motsReserves; }
    // Takes the SQL reserved words (with their parenthesised arguments) out of `text`, any
    // letter case, outside quoted names and strings; returns them joined by blanks.
    QString TakeReservedWords(QString& text) const;

private:
    struct CommentOn {
        QString texte;
        int ligne = 0;
    };

    void Init(const QString& script, int formatSgbd, const QString& caracteresProtection,
              const SgbdPerso& perso);
    void LoadRaw(const QString& text);
    void Blank(int from, int to);
    void ReportProgress(int bar, qint64 value, bool force = false);
    void Tick();
    // Line of a position of the script; positions asked in increasing order cost one pass.
    int LineAt(int pos);
    // "Ligne N :" and about 200 characters of the script from `pos`.
    QString Excerpt(int pos);
    // The text being parsed, cut to about 200 characters.
    QString CappedSource() const;
    // An error whose context is the statement being read (first pass; `pos` when given) or
    // the text being parsed with its line (second pass).
    void ErrorHere(const QString& message, int pos = -1);
    // "Ligne N :" then the text; the text alone when the line is unknown (0).
    static QString LineContext(int line, const QString& text);
    void SpanError(SqlSpanKind kind, int pos);
    // Skips a span or a group opening at `pos` as the options allow: the new position, or
    // -1 when nothing opens there; records an error for an unclosed one.
    int SkipAt(int pos, unsigned options);
    int MatchHere(const QStringList& keywords, int from);
    int MatchHere(const QString* keywords, int count, int from);

    void ReadCommentOn();
    void ReadBlockComment();
    void ReadLineComment();
    void ReadCreateTable();
    void ReadCreateIndex();
    // CREATE TABLE and CREATE INDEX: the name up to `nameEnd`, the body up to `bodyEnd` (one
    // keyword each); `noBodyEnd` holds %1 for the name.
    void ReadNamedStatement(int kind, const QStringList& nameEnd, const QStringList& bodyEnd, const QString& noNameEnd,
                            const QString& noBodyEnd);
    // After a CREATE TABLE body: SQL Server's filegroups ("ON [PRIMARY]", "TEXTIMAGE_ON x")
    // and storage options ("WITH (...)"), which say nothing of the model, are stepped over.
    void SkipStorageClauses();
    void ReadAlterTable();
    // CREATE TYPE name AS ENUM (...): kept whole in lstTypes; any other type definition
    // stays untreated.
    void ReadCreateType();
    // The scan options that end a statement where the document's system ends it without
    // ";": SCAN_LIGNE_INSTRUCTION for SQL Server and Sybase, nothing else.
    unsigned StatementEndOptions() const;
    // Whether a statement body scanned with those options ended where the system ends one.
    bool EndsStatement(int found) const;
    void LeaveUntreated();
    CInstructionLDD* AddInstruction(int type, int line, int bodyLine);
    bool AddContrainte();

    void ParseConstraintName();
    void ParsePrimaryKey();
    void ParseUnique();
    void ParseForeignKey();
    void ParseReferences();
    // A foreign key written on a column ("a INT [CONSTRAINT n] REFERENCES t [(c)] ..."):
    // taken out of the column's text into m_fkColonne, whose column the driver fills in.
    void ReadColumnReferences();
    // The foreign key columns of "REFERENCES t" without a list: t's primary key.
    void ResolveReferencedKeys();
    bool ParseCommentOn(bool table);
    // The comment of a COMMENT ON given to the table, or to the column, of that name; true
    // when it named one.
    bool ApplyComment(bool table, const QString& tableName, bool tableQuoted, const QString& columnName,
                      bool columnQuoted, const QString& comment);
    // A plain COMMENT ON text ("TABLE t IS 'x'", "COLUMN t.c IS 'x'") applied as
    // ParseCommentTarget would: 1 when it named something, 0 when not, -1 (nothing done)
    // for any other text.
    int ApplyPlainCommentOn(const QString& text);
    // Cuts a key's column list into names: `add` receives each non-empty name and whether
    // it was quoted.
    void SplitColumnList(const QString& list, const std::function<void(const QString&, bool)>& add);
    // The same for a list of bare names only; false (nothing added) for any other list.
    bool SplitPlainColumnList(const QString& list, const std::function<void(const QString&, bool)>& add) const;
    // The CREATE TABLE statements of that name, in script order.
    void IndexTables();
    std::vector<CInstructionLDD*> TablesNamed(const QString& name, bool quoted) const;
    // The first of them, or null.
    CInstructionLDD* FirstTableNamed(const QString& name, bool quoted) const;
    // The CREATE TABLE statements whose lower-cased name is that of `name`, or null.
    // Most names are those of one table: held in place, without a list of their own.
    using TablesDeNom = QVarLengthArray<CInstructionLDD*, 1>;
    const TablesDeNom* TablesFolded(const QString& name) const;
    CElementLDD* FindColumn(CInstructionLDD& table, const QString& name, bool quoted) const;
    QString QuotedTableName(const CInstructionLDD& table) const;

    // CCatalogueTypesLDD::Recognise for a column whose type is still the default one.
    bool RecogniseType(const QString& text, CTypeLDD& type, int& start, int& end);

    void SplitBodies();
    // Cuts `body` into its elements (the texts between the separating commas), each with
    // `prefix` in front; `line` is the line of the body's first character.
    void SplitElements(const QString& body, int line, const QString& prefix);
    void MergeAlterTables();
    void MergeIndexes();
    // Whether the script creates `name` as an object that is no table of the model: a view,
    // a materialized view, a foreign table or a partition.
    bool CreatesUnmodelledObject(const QString& name) const;
    void CompleteTables();
    void ApplyCommentOns();
    void AppendUntreated(const QString& text);

    int m_nFormatSgbd = 0;
    SgbdPerso m_perso;
    std::unique_ptr<CCatalogueTypesLDD> m_types;
    QSet<QString> m_motsReserves;
    bool m_bPremierePasse = false;
    bool m_bClesVersCleReferencee = false; // a foreign key was read as "REFERENCES t" without columns
    int m_nDebutMot = 0;                // where the keyword matched last begins
    int m_nLignePos = 0;                // LineAt's cache
    int m_nLigne = 1;
    unsigned m_nPas = 0;
    int m_nDebutInstruction = 0;        // where the statement being read begins in the script
    int m_nLigneTexte = 0;              // second pass: line of the text being parsed
    std::unique_ptr<CElementLDD> m_fkColonne; // the foreign key read on the column last parsed
    // The element whose name ParseElement left as its collapsed text (nothing taken out).
    const CElementLDD* m_elementReduit = nullptr;
    std::vector<CommentOn> m_commentOns;
    // The look-ups below are made once or twice for each column and key: a plain hash of
    // the UTF-16 units costs a fraction of QHash's keyed one, and the texts are the script's.
    struct TexteHash {
        std::size_t operator()(const QString& text) const noexcept
        {
            std::size_t hash = 14695981039346656037ULL;
            for (const QChar c : text)
                hash = (hash ^ c.unicode()) * 1099511628211ULL;
            return hash;
        }
    };
    struct TexteEgal {
        bool operator()(const QString& a, const QString& b) const noexcept
        {
            return a.size() == b.size()
                   && std::equal(a.constData(), a.constData() + a.size(), b.constData());
        }
    };
    std::unordered_map<QString, TablesDeNom, TexteHash, TexteEgal> m_tables; // by lower-cased name
    struct TypeLu {
        bool trouve = false;
        int debut = 0;
        int fin = 0;
        CTypeLDD type;
    };
    std::unordered_map<QString, TypeLu, TexteHash, TexteEgal> m_typesLus; // what RecogniseType made of each text
    struct TypeColonne {
        CTypeLDD type;
        int trouve = 0;
    };
    std::unordered_map<QString, TypeColonne, TexteHash, TexteEgal> m_typesColonnes; // what ParseColumnType made of each type text
    RetroProgress* m_progress = nullptr;
    QElapsedTimer m_horloge;
    qint64 m_dernierRapport = -1;
};
