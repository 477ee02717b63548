/*
 * Checks reading and writing of eight-bit text files through CFichier, then two free functions
 * that rework strings. The fixture writes input and reads output as raw bytes with QFile, so
 * CFichier is measured against what is on disk and not against itself. A CFichier opens its file
 * in the constructor, in the mode it is given. Written files are compared only after it was closed
 * or went out of scope.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "common/fichier.h"

namespace {

class FichierTest : public ::testing::Test {
protected:
    // Each call makes a new file, f1.txt, f2.txt and so on, so cases do not overwrite each other.
    // QFile closes on return, so the bytes are on disk before the path is used.
    QString Write(const QByteArray& bytes)
    {
        const QString path = dir.filePath(QStringLiteral("f%1.txt").arg(++count));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    static QStringList ReadAll(const QString& path)
    {
        CFichier f(path, FICHIER_LECTURE);
        QStringList lines;
        // ReadLine() moves to the next line and GetLigne() gives that line, so the order of the
        // two matters.
        while (f.ReadLine())
            lines.append(f.GetLigne());
        return lines;
    }

    static QByteArray Bytes(const QString& path)
    {
        QFile file(path);
        // The marker keeps a file that cannot be opened apart from an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    QTemporaryDir dir;
    int count = 0;
};

TEST_F(FichierTest, ReadsLinesAtLineFeedsDroppingEveryCarriageReturn)
{
    // A file with n line feeds gives n + 1 lines: "a\nb\n" gives "a", "b" and an empty line, and
    // an empty file gives one empty line. Each byte becomes one character, so E9 reads as "é"
    // while C3 A9 stays two characters. Explicit lengths keep the zero byte inside the data.
    const struct {
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {QByteArray("a\r\nb"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QByteArray("a\nb\n"), {QStringLiteral("a"), QStringLiteral("b"), QString()}},
        {QByteArray(), {QString()}},
        {QByteArray("a\rb\n"), {QStringLiteral("ab"), QString()}},
        {QByteArray("\xE9\n\xC3\xA9", 4), {QStringLiteral("é"), QString::fromUtf16(u"\u00C3\u00A9")}},
        {QByteArray("x\0y", 3), {QString::fromUtf16(u"x\u0000y", 3)}},
    };
    // Failures show the bytes in hexadecimal, since a zero byte would cut the printed text short.
    for (const auto& c : cases)
        EXPECT_EQ(ReadAll(Write(c.bytes)), c.lines) << c.bytes.toHex().constData();
}

TEST_F(FichierTest, AFileThatCannotBeOpenedReadsAndWritesNothing)
{
    CFichier missing(dir.filePath(QStringLiteral("absent.txt")), FICHIER_LECTURE);
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_EQ(missing.GetMode(), FICHIER_FERME);
    EXPECT_FALSE(missing.ReadLine());

    // A folder below a regular file cannot exist.
    const QString blocker = Write("x");
    CFichier impossible(blocker + QStringLiteral("/out.txt"), FICHIER_CREATION);
    EXPECT_FALSE(impossible.IsOpen());
    EXPECT_FALSE(impossible.WriteLine(QStringLiteral("a")));
}

TEST_F(FichierTest, WritesOnlyInCreationMode)
{
    const QString path = Write("kept\n");
    {
        CFichier reader(path, FICHIER_LECTURE);
        EXPECT_FALSE(reader.WriteLine(QStringLiteral("lost")));
        EXPECT_FALSE(reader.WriteText(QStringLiteral("lost"), false));
    }
    // Read after the reader's scope has ended, to show that the refused writes left the file as it
    // was.
    EXPECT_EQ(Bytes(path), QByteArray("kept\n"));

    CFichier writer(path, FICHIER_CREATION);
    ASSERT_TRUE(writer.IsOpen());
    EXPECT_FALSE(writer.ReadLine());
}

TEST_F(FichierTest, WritesEightBitTextWithCrLfLineEnds)
{
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    // Holds a lone carriage return, a lone line feed and a full pair, which the flag of
    // WriteText() treats differently. With true the lone ones are dropped and the pair stays,
    // giving "abc\r\nd"; with false the text is written as it is.
    const QString mixed = QString::fromUtf16(u"a\rb\nc\r\nd");
    {
        CFichier f(path, FICHIER_CREATION);
        ASSERT_TRUE(f.IsOpen());
        EXPECT_TRUE(f.WriteLine(QStringLiteral("é")));
        EXPECT_TRUE(f.WriteText(mixed, true));
        EXPECT_TRUE(f.WriteText(mixed, false));
        // "é" has a place in Latin-1, so nothing was replaced.
        EXPECT_FALSE(f.HasReplacedCharacters());
        EXPECT_TRUE(f.CloseFile());
        EXPECT_EQ(f.GetMode(), FICHIER_FERME);
    }
    EXPECT_EQ(Bytes(path), QByteArray("\xE9\r\nabc\r\nda\rb\nc\r\nd"));
}

TEST_F(FichierTest, CharactersBeyondLatin1AreWrittenAsQuestionMarks)
{
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    CFichier f(path, FICHIER_CREATION);
    EXPECT_TRUE(f.WriteText(QString::fromUtf16(u"5 \u20AC \U0001F600"), false));
    EXPECT_TRUE(f.HasReplacedCharacters());
    f.CloseFile();
    EXPECT_EQ(Bytes(path), QByteArray("5 ? ?")); // one "?" per character, a surrogate pair included
}

TEST(ReplaceAllTest, ReplacesInOnePassWithoutRescanningInsertedText)
{
    // Rescanning would find the inserted dashes again and never end.
    EXPECT_EQ(ReplaceAll(QStringLiteral("a-b-c"), QStringLiteral("-"), QStringLiteral("--")), QStringLiteral("a--b--c"));
    EXPECT_EQ(ReplaceAll(QStringLiteral("aaa"), QStringLiteral("a"), QStringLiteral("ab")), QStringLiteral("ababab"));
    // An empty search text matches nowhere and leaves the input alone.
    EXPECT_EQ(ReplaceAll(QStringLiteral("abc"), QString(), QStringLiteral("x")), QStringLiteral("abc"));
    // The search respects case, and an empty replacement deletes each match.
    EXPECT_EQ(ReplaceAll(QStringLiteral("aAa"), QStringLiteral("a"), QString()), QStringLiteral("A"));
}

TEST(Utf8ToTextTest, DecodesTextWidenedThroughTheWesternCodePage)
{
    // Each input is UTF-8 whose bytes were turned into characters one at a time: "é" is C3 A9 and
    // arrives as "Ã©". Bytes 80 to 9F became characters far above FF, so they must be mapped back
    // before decoding. Input that does not form valid UTF-8 comes back unchanged.
    const struct {
        const char16_t* widened;
        const char16_t* text;
    } cases[] = {
        {u"\u00C3\u00A9cole", u"école"},
        {u"\u00C3\u00B9", u"ù"},
        {u"\u00C3\u00A1", u"á"},
        {u"\u00C3\u0160", u"Ê"},          // second byte 0x8A widened to Š
        {u"\u00C3\u2013", u"Ö"},          // second byte 0x96 widened to –
        {u"\u00E2\u201A\u00AC", u"€"},     // three bytes E2 82 AC
        {u"plain", u"plain"},
        {u"d\u00E9j\u00E0", u"déjà"},     // not UTF-8: unchanged
        {u"\u00C3", u"\u00C3"},           // cut sequence: unchanged
        {u"\u0152uvre", u"\u0152uvre"},   // Œ alone is no UTF-8 lead byte
        {u"\u4E2D", u"\u4E2D"},           // beyond any widened byte
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8ToText(QString::fromUtf16(c.widened)), QString::fromUtf16(c.text));
}

} // namespace
