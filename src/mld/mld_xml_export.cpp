/*
 * Builds the XML form of a logical model and saves it. The elements come from the SQL script walk,
 * run with an XML writer attached. The document is completed in memory and passed on as a pending
 * export, so the file is written only after the walk and the closing of the writer have succeeded.
 */
#include "mld/mld_xml_export.h"

#include <QBuffer>
#include <QFileInfo>

#include "mld/sql_script_writer.h"
#include "mld/sql_write_context.h"
#include "mld/xml_writer.h"

QString MldXmlDatabaseName(const QString& documentTitle)
{
    // Titles of models read from Windows keep their backslashes.
    QString name = documentTitle.mid(documentTitle.lastIndexOf(QLatin1Char('\\')) + 1);
    // Only the last extension is cut: "C:\models\shop.v2.mld" gives "shop.v2". Without a
    // backslash, lastIndexOf returns -1 and the whole title is kept.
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

ExportOutcome PrepareMldXml(const QString& path, const QString& documentTitle, MldContext& mld,
                            const MldWriteOptions& options, const SqlScriptSettings& settings,
                            const std::function<bool()>& stop, PendingExport& file)
{
    // ExportMldXml takes an empty path to mean that there is nothing to write, so a refusal or a
    // stop must not leave an earlier export here.
    file = PendingExport();
    if (MldHasErrors(mld, settings))
        return {XmlExportModelErrorMessage(), true};
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CWriteXML xml;
    xml.Open(buffer);
    if (!WriteMldXml(xml, documentTitle, mld, options, settings, stop))
        return {};
    if (!xml.Close())
        return {FileCreationErrorMessage(path), true};
    file = PendingExport{path, buffer.data(), XmlExportDoneMessage(path)};
    return {};
}

ExportOutcome ExportMldXml(const QString& path, const QString& documentTitle, MldContext& mld,
                           const MldWriteOptions& options, const SqlScriptSettings& settings,
                           const std::function<bool()>& stop)
{
    PendingExport file;
    const ExportOutcome outcome = PrepareMldXml(path, documentTitle, mld, options, settings, stop, file);
    // Without a path, the outcome holds the error message, or is empty when `stop` ended the walk.
    return file.path.isEmpty() ? outcome : WritePendingExport(file);
}
