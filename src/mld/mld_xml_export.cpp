#include "mld/mld_xml_export.h"

#include <QFileInfo>

#include "mld/sql_script_writer.h"
#include "mld/sql_write_context.h"
#include "mld/xml_writer.h"

QString MldXmlDatabaseName(const QString& documentTitle)
{
    // Titles of models read from Windows keep their backslashes.
    QString name = documentTitle.mid(documentTitle.lastIndexOf(QLatin1Char('\\')) + 1);
    return QFileInfo(name).completeBaseName();
}

bool WriteMldXml(CWriteXML& xml, const QString& documentTitle, MldContext& mld, const MldWriteOptions& options,
                 const SqlScriptSettings& settings, const std::function<bool()>& stop)
{
    xml.WriteDeclaration();
    xml.StartElement(QStringLiteral("Database"));
    xml.WriteTextElement(QStringLiteral("Name"), MldXmlDatabaseName(documentTitle));

    // The script of this walk is not kept: only its XML elements are.
    MldWriteOptions xmlOptions = options;
    xmlOptions.bExportSql = 0;
    SqlScriptSettings xmlSettings = settings;
    xmlSettings.nModeCommentaire = SQL_COMMENT_XML;
    SqlWriteContext ctx;
    if (!WriteSqlScript(ctx, mld, xmlOptions, xmlSettings, &xml, stop))
        return false;
    xml.EndElement(QStringLiteral("Database"));
    return true;
}

ExportOutcome ExportMldXml(const QString& path, const QString& documentTitle, MldContext& mld,
                           const MldWriteOptions& options, const SqlScriptSettings& settings,
                           const std::function<bool()>& stop)
{
    if (MldHasErrors(mld, settings))
        return {XmlExportModelErrorMessage(), true};
    CWriteXML xml;
    if (!xml.Open(path))
        return {FileCreationErrorMessage(path), true};
    if (!WriteMldXml(xml, documentTitle, mld, options, settings, stop)) {
        xml.Cancel();
        return {};
    }
    if (!xml.Close())
        return {FileCreationErrorMessage(path), true};
    return {XmlExportDoneMessage(path), false};
}
