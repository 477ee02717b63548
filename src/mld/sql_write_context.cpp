/*
 * Copies the settings into writer options, adapts names and comments to the database system, and
 * keeps the state of the script being written. BeginTable resets what belongs to one table,
 * SeparateForeignKeys may then split its ALTER TABLE statement, and AppendAlterStatements joins
 * the gathered texts once the tables are done.
 */
#include "mld/sql_write_context.h"

#include <QStringList>

#include "mld/sql_script_form.h"
#include "sql_rules/sql_names.h"
#include "sql_rules/sql_system_words.h"
#include "sql_rules/sql_types.h"
#include "model/model_settings.h"

MldWriteOptions MldWriteOptions::FromSettings(const ModelSettings& settings, bool exportSql)
{
    MldWriteOptions o;
    o.bExportSql = exportSql ? 1 : 0;
    o.bAccess = settings.FormatSGBD == SGBD_ACCESS ? 1 : 0;
    o.bCascade = settings.AfficherCascade != 0 ? 1 : 0;
    o.nUtilisationGras = settings.UtilisationGras;
    o.nNomContrainteCle = settings.NomContrainteCle;
    o.strProtection = settings.GetCaracteresProtection();
    o.bDiezeGraphique = settings.DiezeDansMLDGraphique;
    o.nPositionContrainte = settings.PositionContrainteCle;
    o.nSgbd = settings.FormatSGBD;
    return o;
}

QString MldWriteOptions::QuoteName(const QString& name) const
{
    // Quotes chosen in the document win; the reserved-word test matters only when there are none.
    if (strProtection.isEmpty() && IsSystemReservedWord(name, nSgbd))
        return QuoteSqlName(name, SystemIdentifierQuotes(nSgbd));
    return QuoteSqlName(name, strProtection);
}

bool MldWriteOptions::IsMySqlFamily() const
{
    return nSgbd == SGBD_MYSQL || nSgbd == SGBD_MARIADB;
}

QString SqlCommentText(const QString& comment, const MldWriteOptions& options)
{
    if (!options.IsMySqlFamily() || !comment.contains(QLatin1String("--")))
        return comment;
    // Only a line that is a line comment is touched: the text of a block comment stays as
    // the user wrote it.
    if (comment.trimmed().startsWith(QLatin1String("/*")))
        return comment;
    QStringList lines = comment.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        qsizetype i = 0;
        while (i < line.size() && (line[i] == QLatin1Char(' ') || line[i] == QLatin1Char('\t')))
            ++i;
        // "--note" becomes "-- note" and "-----" becomes "-- ---"; a bare "--" or one already
        // followed by a blank is unchanged.
        if (line.mid(i, 2) == QLatin1String("--") && i + 2 < line.size() && !line[i + 2].isSpace())
            line.insert(i + 2, QLatin1Char(' '));
    }
    return lines.join(QLatin1Char('\n'));
}

// Starts on the plain form, so pForme is never null. A form given to SetForme is kept by address
// and must outlive its use here.
SqlWriteContext::SqlWriteContext() : pForme(&SqlScriptForm::Plain()) {}

void SqlWriteContext::AppendText(int style, const QString& text)
{
    Sortie().Append(style, text);
}

void SqlWriteContext::AppendNewline()
{
    Sortie().AppendNewline();
}

// The script texts and lstTablesCle are not reset: they run across tables, and IsKeyInPlace needs
// the keys of earlier ones.
void SqlWriteContext::BeginTable(const QString& quotedTableName, int commentMode)
{
    bEnAttenteCreate = 0;
    bEnAttenteAlter = 0;
    strCommentaireCreate.clear();
    strCommentaireAlter.clear();
    bCommentairesEnLigne = (commentMode == SQL_COMMENT_BLOCK || commentMode == SQL_COMMENT_LINE) ? 1 : 0;
    strNomTable = quotedTableName;
    strNomTableQuote = quotedTableName;
    bAlterEtrangeres = 0;
    bCleDansAlter = 0;
    lstNomsContraintes.clear();
    SetCreate();
}

void SqlWriteContext::SeparateForeignKeys()
{
    if (bAlterEtrangeres)
        return;
    SetAlter();
    // An empty name means the header is out, so the open statement needs its tail. This must
    // precede the flag change, which redirects Sortie to the other text.
    if (strNomTable.isEmpty())
        Forme().WriteAlterTail(*this);
    bAlterEtrangeres = 1;
    bEnAttenteAlter = 0;
    strCommentaireAlter.clear();
    strNomTable = strNomTableQuote;
}

void SqlWriteContext::AppendAlterStatements()
{
    // Foreign keys come last, so the keys they refer to are created before them.
    txtCreate.Append(txtAlter);
    txtCreate.Append(txtAlterEtrangeres);
    txtAlter = StyledText();
    txtAlterEtrangeres = StyledText();
}
