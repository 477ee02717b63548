#include "mld/sql_write_context.h"

#include "mld/sql_script_form.h"
#include "mld/sql_types.h"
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
    return o;
}

SqlWriteContext::SqlWriteContext() : pForme(&SqlScriptForm::Plain()) {}

void SqlWriteContext::AppendText(int style, const QString& text)
{
    Sortie().Append(style, text);
}

void SqlWriteContext::AppendNewline()
{
    Sortie().AppendNewline();
}

void SqlWriteContext::BeginTable(const QString& quotedTableName, int commentMode)
{
    bEnAttenteCreate = 0;
    bEnAttenteAlter = 0;
    strCommentaireCreate.clear();
    strCommentaireAlter.clear();
    bCommentairesEnLigne = (commentMode == SQL_COMMENT_BLOCK || commentMode == SQL_COMMENT_LINE) ? 1 : 0;
    strNomTable = quotedTableName;
    lstNomsContraintes.clear();
    SetCreate();
}
