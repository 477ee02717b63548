/*
 * Checks what a script export leaves on disk and what it tells the user. WriteSqlScriptFile turns
 * a given text into 8-bit bytes with CR LF line ends, and ExportSqlScript first makes that text
 * from a set of tables, or refuses or stops before writing. The cases compare raw bytes, because
 * line ends and encoding are part of the result. Each case works in a temporary directory of its
 * own.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "mld/export_files.h"
#include "sql_writer_fixture.h"

using namespace sqltest;

namespace {

// A file that cannot be opened gives a marker text, not an empty array, so that an empty file and
// a missing one can be told apart.
QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<absent>");
}

QString Done(const QString& path)
{
    return QStringLiteral("Exportation du script vers ") + path + QStringLiteral(" terminée");
}

MldWriteOptions AccessOptions()
{
    MldWriteOptions o = Options();
    o.bAccess = 1;
    return o;
}

} // namespace

TEST(ExportFiles, SqlFileIsEightBitWithCrLfLineEnds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("script.sql"));
    // The text mixes the three kinds of line end. Each becomes one CR LF, and an existing CR LF is
    // not doubled, so the blank line after "d" stays a single blank line.
    ExportOutcome outcome = WriteSqlScriptFile(path, QStringLiteral("a\nb\r\nc\rd\r\n\r\n-- é ÿ"));
    EXPECT_EQ(outcome.message, Done(path));
    EXPECT_FALSE(outcome.failed);
    EXPECT_EQ(ReadBytes(path), QByteArray("a\r\nb\r\nc\r\nd\r\n\r\n-- \xE9 \xFF"));

    // Characters without an 8-bit form become "?" (one per character, surrogate pairs
    // too) and the message says so; the existing file is replaced.
    outcome = WriteSqlScriptFile(path, QStringLiteral("-- 5 € 😀\n"));
    EXPECT_EQ(outcome.message,
              Done(path) + QStringLiteral(" (des caractères non représentables ont été remplacés par « ? »)"));
    EXPECT_FALSE(outcome.failed);
    // The emoji is two UTF-16 units but gives a single "?". The new content is shorter than the
    // old, so the exact comparison also shows that nothing of the old file remains.
    EXPECT_EQ(ReadBytes(path), QByteArray("-- 5 ? ?\r\n"));
}

TEST(ExportFiles, UnwritableTargetsReportTheError)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("fichier"));
    ASSERT_FALSE(WriteSqlScriptFile(file, QStringLiteral("x")).failed);
    // Two ways to fail: a path that uses a regular file as a directory, and a path that is itself
    // a directory.
    for (const QString& path : {file + QStringLiteral("/script.sql"), dir.path()}) {
        const ExportOutcome outcome = WriteSqlScriptFile(path, QStringLiteral("CREATE TABLE T(a INT);"));
        EXPECT_EQ(outcome.message, QStringLiteral("ERREUR à la création du fichier ") + path);
        EXPECT_TRUE(outcome.failed);
    }
    // The failed attempts must leave the existing file as it was and add no other file beside it.
    EXPECT_EQ(ReadBytes(file), QByteArray("x"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("fichier")});
}

TEST(ExportFiles, EmptyModelScripts)
{
    QTemporaryDir dir;
    MldContext mld;
    const QString access = dir.filePath(QStringLiteral("access.txt"));
    EXPECT_EQ(ExportSqlScript(access, mld, AccessOptions(), {}).message, Done(access));
    // With no table at all the Access export still writes the frame of the procedure.
    EXPECT_EQ(ReadBytes(access), QByteArray("Sub Create_Tables()\r\n\r\n\r\nEnd Sub"));

    const QString plain = dir.filePath(QStringLiteral("mysql.sql"));
    EXPECT_EQ(ExportSqlScript(plain, mld, Options(), {}).message, Done(plain));
    // Plain SQL has no frame, so the file is created with no bytes; a missing file would read as
    // the marker text.
    EXPECT_EQ(ReadBytes(plain), QByteArray());
}

TEST(ExportFiles, AccessScriptFileIsTheVbaProcedure)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("commandes.txt"));
    OrderModel m(SGBD_ACCESS);
    // Only CLIENT is kept, which removes the foreign key too and lets the whole file be compared.
    m.model.mld.lstTables.erase(m.model.mld.lstTables.begin() + 1);
    m.client->contenu.lstIndex[0]->strComplement = QStringLiteral("DEFAULT 'Hélène'");
    SqlScriptSettings s;
    s.complements.SetText(ComplementsScript::DebutScript, QStringLiteral("' début\r\n' ∑"));
    const ExportOutcome outcome = ExportSqlScript(path, m.model.mld, AccessOptions(), s);
    EXPECT_EQ(outcome.message,
              Done(path) + QStringLiteral(" (des caractères non représentables ont été remplacés par « ? »)"));
    // The opening text is copied as it is, while each line of the statement becomes a quoted VBA
    // string joined by a continuation. The literal is split after \xE9 because a hexadecimal
    // escape would otherwise swallow the "b" that follows.
    EXPECT_EQ(ReadBytes(path), QByteArray("Sub Create_Tables()\r\n"
                                          "\r\n"
                                          "' d\xE9" "but\r\n"
                                          "' ?\r\n"
                                          "DoCmd.RunSQL \"CREATE TABLE CLIENT(\" & _\r\n"
                                          "   \"num_client INT,\" & _\r\n"
                                          "   \"nom VARCHAR(50) DEFAULT 'H\xE9l\xE8ne',\" & _\r\n"
                                          "   \"PRIMARY KEY(num_client)\" & _\r\n"
                                          "\");\"   \r\n"
                                          "\r\n"
                                          "End Sub"));

    // Another database system's file, like the pane, is plain SQL.
    const QString mysql = dir.filePath(QStringLiteral("commandes.sql"));
    ExportSqlScript(mysql, m.model.mld, Options(), {});
    EXPECT_TRUE(ReadBytes(mysql).startsWith("CREATE TABLE CLIENT(\r\n   num_client INT,\r\n"));
}

TEST(ExportFiles, RefusedAndStoppedScriptExportsWriteNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("script.sql"));
    OrderModel m;
    SqlScriptSettings faulty;
    // The error count passed in the settings is enough to refuse the export, although the tables
    // themselves are still intact.
    faulty.nErreurs = 3;
    ExportOutcome outcome = ExportSqlScript(path, m.model.mld, Options(), faulty);
    EXPECT_EQ(outcome.message,
              QStringLiteral("Impossible de générer le script SQL : voir les erreurs dans le MLD textuel"));
    EXPECT_TRUE(outcome.failed);

    // A foreign key whose referenced column is gone makes the model faulty too.
    m.fk->lstColonnes.front()->pSource = nullptr;
    // The settings are empty here, so the refusal comes from the model alone.
    EXPECT_TRUE(ExportSqlScript(path, m.model.mld, Options(), {}).failed);

    OrderModel clean;
    // The last argument asks whether to stop, and here always says yes. A stopped export has an
    // empty message, unlike a refused one, which explains itself.
    outcome = ExportSqlScript(path, clean.model.mld, Options(), {}, [] { return true; });
    EXPECT_EQ(outcome.message, QString());
    // The three attempts share one path, so this covers them all.
    EXPECT_FALSE(QFile::exists(path));
}
