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

    // The options of a job; exportSql tells whether it writes an SQL file.
    static MldWriteOptions FromSettings(const ModelSettings& settings, bool exportSql);

    // Access's own file form (a VBA procedure) applies to an SQL file for Access only.
    bool IsAccessExport() const { return bExportSql != 0 && bAccess != 0; }
};

// The SQL text of one generation and the state of the statement being written. Writers
// append to the current output (the CREATE TABLE body or the ALTER TABLE text); the table
// loop switches the output and resets the per-table state.
class SqlWriteContext {
public:
    SqlWriteContext();
    SqlWriteContext(const SqlWriteContext&) = delete;
    SqlWriteContext& operator=(const SqlWriteContext&) = delete;

    // Point the writers at the CREATE TABLE body or at the ALTER TABLE text.
    void SetCreate() { bModeAlter = 0; }
    void SetAlter() { bModeAlter = 1; }

    // The current output and its pending state.
    StyledText& Sortie() { return bModeAlter ? txtAlter : txtCreate; }
    int& EnAttente() { return bModeAlter ? bEnAttenteAlter : bEnAttenteCreate; }
    QString& Commentaire() { return bModeAlter ? strCommentaireAlter : strCommentaireCreate; }

    void AppendText(int style, const QString& text);
    void AppendNewline();

    // Per-table reset: both outputs have no pending item or comment, the table's quoted
    // name waits for its ALTER TABLE header, inline comments follow the comment mode, no
    // constraint name is taken yet; the output is the CREATE TABLE body.
    void BeginTable(const QString& quotedTableName, int commentMode);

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
    int bEnAttenteCreate = 0;       // an item of the CREATE TABLE body waits for its separator
    int bEnAttenteAlter = 0;        // the same for the ALTER TABLE statement
    QString strCommentaireCreate;   // inline comment of the last body item
    QString strCommentaireAlter;    // inline comment of the last ALTER item
    int bCommentairesEnLigne = 0;   // comment mode 1 or 2
    QString strNomTable;            // quoted table name; emptied once its ALTER header is out
    QSet<QString> lstNomsContraintes; // constraint names of the current table, lower-cased

private:
    const SqlScriptForm* pForme;
};
