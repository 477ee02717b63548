/*
 * Chooses and builds the engine for a test, and holds the text helpers the engines use to read a
 * catalogue and translate declared types. The two server engines are built on the folder their
 * server reports, SQLite on the path of its shell program. An empty folder or path gives a null
 * engine.
 */
#include "sql_engine.h"

#include <QRegularExpression>

#include "engine_servers.h"
#include "process_runner.h"

namespace engines {

std::unique_ptr<SqlEngine> MakeEngine(EngineKind kind, QString* why, bool* failed)
{
    *failed = false;
    switch (kind) {
    case EngineKind::Postgres: {
        const QString folder = EngineServers::Folder(ServerKind::Postgres, why, failed);
        return folder.isEmpty() ? nullptr : MakePostgresEngine(folder);
    }
    case EngineKind::MariaDb: {
        const QString folder = EngineServers::Folder(ServerKind::MariaDb, why, failed);
        return folder.isEmpty() ? nullptr : MakeMariaDbEngine(folder);
    }
    case EngineKind::Sqlite: {
        const QString program = FindProgram(QStringLiteral("sqlite3"));
        if (program.isEmpty()) {
            *why = QStringLiteral("SQLite is not installed (no sqlite3): run scripts/setup");
            // `failed` is still false here, so a missing sqlite3 reads as a skip, not as a
            // failure.
            return nullptr;
        }
        return MakeSqliteEngine(program);
    }
    }
    return nullptr;
}

QList<QStringList> CatalogueRows(const QString& output)
{
    QList<QStringList> rows;
    for (const QString& line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        rows << line.split(QLatin1Char(kFieldSeparator));
    return rows;
}

QString MapType(const QString& sqlType, const TypeRule* rules, std::size_t count)
{
    const QString type = sqlType.simplified();
    for (std::size_t i = 0; i < count; ++i) {
        // The non-capturing group keeps both anchors around a pattern with alternatives, and
        // leaves the numbering of the rule's own captures as it is.
        const QRegularExpression re(QStringLiteral("^(?:%1)$").arg(QLatin1String(rules[i].pattern)),
                                    QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = re.match(type);
        if (!m.hasMatch())
            continue;
        QString out = QString::fromLatin1(rules[i].catalogue);
        // Going from the highest number down keeps "\1" from eating the start of "\10".
        for (int n = m.lastCapturedIndex(); n >= 1; --n)
            out.replace(QStringLiteral("\\%1").arg(n), m.captured(n));
        return out;
    }
    return QStringLiteral("unknown declaration ") + sqlType;
}

} // namespace engines
