#pragma once
// What the reverse-engineering tests on the engines share: the script a document of the
// script's own system generates back from the model built from it, and the run of a script
// in a fresh place of an engine with the reading of what it created.
#include <QString>

#include "schema.h"
#include "sql_engine.h"

namespace engines {

// The model built as the dialog builds it, in a new document set to `sgbd` with the quote
// setting `quotes` and the "Position contrainte clé" `keyPosition`, then its SQL script; empty, with the reason in `error`, when the
// analysis stopped or nothing was generated.
QString RegeneratedScript(const QString& script, int sgbd, const QString& quotes, QString* error,
                          int keyPosition = 0);

// Runs `script` in a fresh place `space` and reads its catalogue into `schema`: false (with
// the test's failures recorded) when the engine reported an error.
bool RunAndRead(SqlEngine& engine, EngineKind kind, const QString& space, const QString& script, Schema& schema);

} // namespace engines
