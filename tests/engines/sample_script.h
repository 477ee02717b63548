#pragma once
// What the tests that run a shared sample script share: reading the script, the engine it
// runs on, and the sequences it creates.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <memory>

#include "sql_engine.h"
#include "support/shared_dir.h"

namespace engines {

// Reads sql-samples/`file` into `script` and makes the engine of `kind`. Skips the test when
// the samples or the engine are absent, fails it when the engine's server failed: the
// caller returns when IsSkipped() or HasFatalFailure() says so.
inline void OpenSample(const char* file, EngineKind kind, QString& script, std::unique_ptr<SqlEngine>& engine)
{
    const QString shared = testsupport::sharedDir();
    if (shared.isEmpty())
        GTEST_SKIP() << "shared sample scripts absent";
    QFile sample(shared + QStringLiteral("/sql-samples/") + QLatin1String(file));
    if (!sample.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "sample absent: " << file;
    script = QString::fromUtf8(sample.readAll());

    QString why;
    bool failed = false;
    engine = MakeEngine(kind, &why, &failed);
    if (!engine) {
        if (failed)
            FAIL() << why.toStdString();
        GTEST_SKIP() << why.toStdString();
    }
}

// The sequences a script creates, in lower case, which MariaDB's catalogue lists among the
// tables.
inline QStringList Sequences(const QString& script)
{
    static const QRegularExpression sequence(QStringLiteral("CREATE\\s+SEQUENCE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?(\\w+)"),
                                             QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    for (auto it = sequence.globalMatch(script); it.hasNext();)
        names << it.next().captured(1).toLower();
    return names;
}

} // namespace engines
