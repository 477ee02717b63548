#pragma once
// The textual logical model exported as XML:
//
//   <?xml version="1.0" encoding="iso-8859-1"?>
//
//   <Database>
//      <Name>model</Name>
//      <Table>
//         <Name>COMMANDE</Name>
//         <Column> Name, Type, Property?, Comment* </Column>
//         <PK>, <AK>, <FK> ...
//      </Table>
//   </Database>
//
// The tables, their columns and keys come from the SQL writers, in the same walk and the
// same order as the script; tables the script leaves out (external, faulty) are left out
// here too. Column types are the textual model's type texts, as the tables were built for
// the document's database system: the export changes only the output form.
#include <QString>

#include <functional>

#include "mld/export_files.h"

struct MldContext;
struct MldWriteOptions;
struct SqlScriptSettings;
class CWriteXML;

// The model's name as the Database element gives it: the document title without its
// folder and its extension.
QString MldXmlDatabaseName(const QString& documentTitle);

// Writes the whole XML document into an opened writer. False when `stop` ended the walk
// early; the document is then incomplete and the caller discards it.
bool WriteMldXml(CWriteXML& xml, const QString& documentTitle, MldContext& mld, const MldWriteOptions& options,
                 const SqlScriptSettings& settings, const std::function<bool()>& stop = {});

// The XML export of a generation made ready: with an empty outcome, `file` holds the whole
// XML document for `path`. A model with errors is refused: its message, no file. When
// `stop` ends the walk (the document is closing), neither.
ExportOutcome PrepareMldXml(const QString& path, const QString& documentTitle, MldContext& mld,
                            const MldWriteOptions& options, const SqlScriptSettings& settings,
                            const std::function<bool()>& stop, PendingExport& file);

// The XML export of a generation into `path`. A model with errors is refused and no file is
// touched; a file that cannot be created or written gives the creation error; when `stop`
// ends the walk (the document is closing), nothing is written and the outcome is empty.
ExportOutcome ExportMldXml(const QString& path, const QString& documentTitle, MldContext& mld,
                           const MldWriteOptions& options, const SqlScriptSettings& settings,
                           const std::function<bool()>& stop = {});
