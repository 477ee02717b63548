#pragma once
// The words each database system refuses as a bare table or column name, and the quote
// characters its scripts delimit such a name with. The SQL reserved words that every name
// is checked against when it is made (sql_names.h) are common to all systems; these are the
// words of one system, looked up when its script is written.
#include <QString>
#include <QStringList>

// Whether database system `sgbd` (SgbdCode) refuses `name` as a bare identifier, ignoring
// case: LINENO for SQL Server, KEY for MySQL and MariaDB, LIMIT for PostgreSQL, LEVEL for
// Oracle. False for the systems without a list of their own (Access, DB2, the custom
// profile, the XML export).
bool IsSystemReservedWord(const QString& name, int sgbd);

// The words of that system's list, in lower case and sorted; empty for the others.
QStringList SystemReservedWords(int sgbd);

// The quote characters of that system's delimited identifiers, in the form of
// ModelSettings::CaracteresProtection: "[]" for SQL Server and Sybase, "`" for MySQL and
// MariaDB, "\"" for the others.
QString SystemIdentifierQuotes(int sgbd);
