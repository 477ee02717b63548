#pragma once
// The bytes of an SQL script file as the export writes them: CR LF line ends, one byte
// per character, "?" for a character outside Latin-1.
#include <QByteArray>
#include <QString>

#include "expected_schema.h"
#include "mld/sql_script_writer.h"

namespace engines {

inline QByteArray ScriptFileBytes(const QString& script)
{
    return Latin1Form(SqlScriptFileText(script)).toLatin1();
}

} // namespace engines
