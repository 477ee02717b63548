#pragma once
// What every writer of the logical model receives: the options read once from the
// document's settings, and the SQL writing context that holds the two script texts (the
// CREATE TABLE body and the ALTER TABLE statements gathered for after the tables) with the
// per-statement state that lets each item be closed by the separator of the next one.
#include <QSet>
#include <QString>

#include "mld/styled_text.h"

struct ModelSettings;
class SqlScriptForm;

// Values of MldWriteOptions::nNomContrainteCle.
enum ConstraintNaming : int {
    CONSTRAINT_NAME_NONE = 0,   // "Non défini"
    CONSTRAINT_NAME_PREFIX = 1, // "Préfixé (PK_ / FK_ / AK_)"
    CONSTRAINT_NAME_SUFFIX = 2, // "Suffixé (_PK / _FK / _AK)"
};

// Values of MldWriteOptions::nPositionContrainte.
enum ConstraintPosition : int {
    CONSTRAINT_IN_CREATE = 0,  // "Dans CREATE TABLE"
    CONSTRAINT_IN_ALTER = 1,   // "Dans ALTER TABLE": every key
    CONSTRAINT_FK_IN_ALTER = 2, // "FK dans ALTER TABLE": only the foreign keys
};

// Values of the comment mode of a generation (ModelSettings::CommentaireDansScript, or
// the XML export's own mode).
enum SqlCommentMode : int {
    SQL_COMMENT_NONE = 0,
    SQL_COMMENT_BLOCK = 1,      // "Oui avec /* */": inline, after each item
    SQL_COMMENT_LINE = 2,       // "Oui avec --": inline, after each item
    SQL_COMMENT_ON = 3,         // "Oui avec COMMENT ON": statements after each table
    SQL_COMMENT_XML = 10,       // plain comments for the XML export
};

// The writers' options, copied from the settings when a generation starts so that a
// running job never reads the live document.
struct MldWriteOptions {
    int bExportSql = 0;          // the job writes an SQL file
    int bAccess = 0;             // the database is Access (SGBD_ACCESS)
    int bCascade = 0;            // "Proposer cascade": cascade clauses are written
    int nUtilisationGras = 0;    // "Usage du gras": 0 UNIQUE, 1 NOT NULL columns in bold
    int nNomContrainteCle = CONSTRAINT_NAME_NONE;
    QString strProtection;       // the identifier quote characters (QuoteSqlName)
    int bDiezeGraphique = 0;     // "# dans MLD graphique"
    int nPositionContrainte = CONSTRAINT_IN_CREATE;
    // The database system (ModelSettings::FormatSGBD); -1 for none in particular. It
    // matters only where a system refuses the common syntax (MySQL and MariaDB).
    int nSgbd = -1;

    // The options of a job; exportSql tells whether it writes an SQL file.
    static MldWriteOptions FromSettings(const ModelSettings& settings, bool exportSql);

    // Access's own file form (a VBA procedure) applies to an SQL file for Access only.
    bool IsAccessExport() const { return bExportSql != 0 && bAccess != 0; }

    // A table, column or constraint name as the script writes it: between the document's
    // quote characters; without them, bare, unless the system refuses the name bare, when
    // it gets the system's own quotes ([LineNo] for SQL Server, `key` for MySQL).
    QString QuoteName(const QString& name) const;

    // MySQL and MariaDB: "--" opens a comment only when a blank follows, and a foreign key
    // needs the key it refers to in place before its own ALTER TABLE statement runs.
    bool IsMySqlFamily() const;
};

// An SQL comment of the model (a table's or a column's comment block, a note's) as the
// script writes it: for MySQL and MariaDB every line comment gets its blank after "--".
QString SqlCommentText(const QString& comment, const MldWriteOptions& options);

// The SQL text of one generation and the state of the statement being written. Writers
// append to the current output (the CREATE TABLE body or the ALTER TABLE text); the table
// loop switches the output and resets the per-table state.
class SqlWriteContext {
public:
    SqlWriteContext();
    SqlWriteContext(const SqlWriteContext&) = delete;
    SqlWriteContext& operator=(const SqlWriteContext&) = delete;

    // Point the writers at the CREATE TABLE body or at the ALTER TABLE text (the foreign
    // keys' own text once the table's foreign keys were set apart).
    void SetCreate() { bModeAlter = 0; }
    void SetAlter() { bModeAlter = 1; }

    // The current output and its pending state.
    StyledText& Sortie() { return bModeAlter ? (bAlterEtrangeres ? txtAlterEtrangeres : txtAlter) : txtCreate; }
    int& EnAttente() { return bModeAlter ? bEnAttenteAlter : bEnAttenteCreate; }
    QString& Commentaire() { return bModeAlter ? strCommentaireAlter : strCommentaireCreate; }

    void AppendText(int style, const QString& text);
    void AppendNewline();

    // Per-table reset: both outputs have no pending item or comment, the table's quoted
    // name waits for its ALTER TABLE header, inline comments follow the comment mode, no
    // constraint name is taken yet; the output is the CREATE TABLE body.
    void BeginTable(const QString& quotedTableName, int commentMode);

    // From here on the table's ALTER TABLE items go to a statement of their own in
    // txtAlterEtrangeres: the statement open in txtAlter is closed and the table's name
    // waits again for its header. Done once per table.
    void SeparateForeignKeys();

    // Whether the primary key of `table` (unquoted name) is in place when the current
    // table's ALTER TABLE statement runs: written in a CREATE TABLE statement, or in the
    // ALTER TABLE statement of a table before it.
    bool IsKeyInPlace(const QString& table, const QString& currentTable) const
    {
        return lstTablesCle.contains(table) && !(table == currentTable && bCleDansAlter);
    }

    // Appends the ALTER TABLE statements to the body, in their order, and empties them.
    void AppendAlterStatements();

    // The constraint name made unique within the current table: the first free one of
    // core, core_2, core_3... as composed by `compose`, compared without case.
    template <typename Compose>
    QString TakeConstraintName(const QString& core, Compose compose)
    {
        QString name = compose(core);
        for (int n = 2; lstNomsContraintes.contains(name.toLower()); ++n)
            name = compose(core + QLatin1Char('_') + QString::number(n));
        lstNomsContraintes.insert(name.toLower());
        return name;
    }

    // The statement framing (plain SQL unless another form is set).
    const SqlScriptForm& Forme() const { return *pForme; }
    void SetForme(const SqlScriptForm& forme) { pForme = &forme; }

    int bModeAlter = 0;             // the ALTER TABLE text is the current output
    StyledText txtCreate;           // the body of the script
    StyledText txtAlter;            // the ALTER TABLE statements, appended after the tables
    StyledText txtAlterEtrangeres;  // foreign keys set apart, appended after txtAlter
    int bAlterEtrangeres = 0;       // the table's ALTER items go to txtAlterEtrangeres
    int bEnAttenteCreate = 0;       // an item of the CREATE TABLE body waits for its separator
    int bEnAttenteAlter = 0;        // the same for the ALTER TABLE statement
    QString strCommentaireCreate;   // inline comment of the last body item
    QString strCommentaireAlter;    // inline comment of the last ALTER item
    int bCommentairesEnLigne = 0;   // comment mode 1 or 2
    QString strNomTable;            // quoted table name; emptied once its ALTER header is out
    QString strNomTableQuote;       // the current table's quoted name, kept
    QSet<QString> lstNomsContraintes; // constraint names of the current table, lower-cased
    QSet<QString> lstTablesCle;     // tables whose primary key is written so far
    int bCleDansAlter = 0;          // the current table's primary key is in its ALTER TABLE

private:
    const SqlScriptForm* pForme;
};
