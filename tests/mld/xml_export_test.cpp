/*
 * Checks the XML export from the single writer call up to the finished file. The CWriteXML tests
 * write to a QBuffer and cover layout, escaping and the reporting of failed writes. The
 * MldXmlExport tests call ExportMldXml with a path in a temporary folder, then look at the message
 * and failure flag it returns and at the bytes on disk. One of them parses the file again, so that
 * user text is compared after a full round trip.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "mld/mld_xml_export.h"
#include "mld/xml_writer.h"
#include "sql_writer_fixture.h"

using namespace sqltest;

namespace {

// A file that cannot be opened gives a marker instead of an empty array, so a missing file does
// not look like an empty one and the failure message tells which it was.
QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<absent>");
}

// What a writer produced in memory, as text (every byte one character).
QString Written(const QBuffer& buffer)
{
    return QString::fromLatin1(buffer.data());
}

} // namespace

TEST(CWriteXML, IndentsNestsAndClosesElements)
{
    QBuffer buffer;
    // The test opens the device itself; the writer only checks whether it can write to it, as the
    // read-only case further down shows.
    buffer.open(QIODevice::WriteOnly);
    CWriteXML xml;
    ASSERT_TRUE(xml.Open(buffer));
    xml.WriteDeclaration();
    xml.StartElement(QStringLiteral("Database"));
    xml.WriteTextElement(QStringLiteral("Name"), QStringLiteral("Model"));
    xml.StartElement(QStringLiteral("Table"));
    xml.WriteTextElement(QStringLiteral("Name"), QStringLiteral("T"));
    // Nothing is written between start and end, so the element shrinks to <Vide/> instead of a
    // pair of tags.
    xml.StartElement(QStringLiteral("Vide"));
    xml.EndElement(QStringLiteral("Vide"));
    xml.EndElement(QStringLiteral("Table"));
    // Text after child elements goes on a line of its own.
    xml.StartElement(QStringLiteral("Mixte"));
    // The child has already put a line end after the start tag of Mixte, so the text that follows
    // is indented like a child. WriteTextElement, in contrast, keeps text and both tags on one
    // line.
    xml.StartElement(QStringLiteral("Enfant"));
    xml.EndElement(QStringLiteral("Enfant"));
    xml.WriteElement(QStringLiteral("suite"));
    xml.EndElement(QStringLiteral("Mixte"));
    xml.EndElement(QStringLiteral("Database"));
    EXPECT_TRUE(xml.Close());
    EXPECT_EQ(Written(buffer), QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
                                              "\r\n"
                                              "<Database>\r\n"
                                              "   <Name>Model</Name>\r\n"
                                              "   <Table>\r\n"
                                              "      <Name>T</Name>\r\n"
                                              "      <Vide/>\r\n"
                                              "   </Table>\r\n"
                                              "   <Mixte>\r\n"
                                              "      <Enfant/>\r\n"
                                              "      suite\r\n"
                                              "   </Mixte>\r\n"
                                              "</Database>\r\n"));
}

TEST(CWriteXML, EscapesWithNumericReferences)
{
    // The file is declared as 8-bit, so characters outside it must become decimal references: the
    // euro sign is &#8364;, and a surrogate pair gives one reference for the whole character,
    // 0x1F600 = 128512. Letters from 0xA1 to 0xFF that are shown here are referenced too, while
    // 0x80 and 0xA0 pass unchanged. XML 1.0 does not allow control characters other than tab,
    // carriage return and line feed, nor lone surrogates or 0xFFFF, not even as references; these
    // turn into U+FFFD, 65533. A zero character ends the text.
    const struct {
        QString text;
        QString escaped;
    } cases[] = {
        {QStringLiteral("A & B < D"), QStringLiteral("A &#38; B &#60; D")},
        // "&" is always escaped, also before "#": user text is never taken as markup.
        {QStringLiteral("AT&amp;T &#233;"), QStringLiteral("AT&#38;amp;T &#38;#233;")},
        {QStringLiteral("\"$+>'"), QStringLiteral("&#34;&#36;&#43;&#62;'")},
        {QStringLiteral("é ÿ ¡"), QStringLiteral("&#233; &#255; &#161;")},
        {QString(QChar(0xA0)) + QChar(0x80), QString(QChar(0xA0)) + QChar(0x80)},
        {QStringLiteral("€ ƒ ™ Ω"), QStringLiteral("&#8364; &#402; &#8482; &#937;")},
        {QStringLiteral("😀"), QStringLiteral("&#128512;")},
        {QStringLiteral("a\tb\r\nc"), QStringLiteral("a\tb\r\nc")},
        {QStringLiteral("a\x01" "b\x1F"), QStringLiteral("a&#65533;b&#65533;")},
        {QString(QChar(0xD800)) + QChar(0xFFFF), QStringLiteral("&#65533;&#65533;")},
        {QString(QStringLiteral("ab")) + QChar(0) + QStringLiteral("cd"), QStringLiteral("ab")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CWriteXML::Escape(c.text), c.escaped);
}

TEST(CWriteXML, WriteFailuresAreReported)
{
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    CWriteXML refused;
    EXPECT_FALSE(refused.Open(readOnly));
    // Writing after a refused Open must do no harm, and the refusal is remembered: Close still
    // answers false, so a caller that checks only at the end learns of it.
    refused.WriteDeclaration();
    EXPECT_FALSE(refused.Close());

    // Buffered bytes that cannot be flushed make the close fail.
    QFile full(QStringLiteral("/dev/full"));
    // The device is missing on some systems. The skip leaves the test here, after the read-only
    // half has run.
    if (!full.open(QIODevice::WriteOnly))
        GTEST_SKIP() << "/dev/full is not available";
    CWriteXML xml;
    // Opening works, because /dev/full refuses writes and not the open itself. The few bytes
    // written next fit in the buffer of QFile, so the error does not surface before Close flushes
    // them.
    ASSERT_TRUE(xml.Open(full));
    xml.WriteDeclaration();
    xml.StartElement(QStringLiteral("Database"));
    xml.EndElement(QStringLiteral("Database"));
    EXPECT_FALSE(xml.Close());
    EXPECT_TRUE(xml.HasFailed());
}

TEST(MldXmlExport, OrderModelFile)
{
    // The folder and its contents are deleted when this object goes out of scope, also when an
    // assertion ends the test early.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("commandes.xml"));
    OrderModel m;
    // The line break has to split the comment into two Comment elements, as the expected file
    // shows below the name of COMMANDE.
    m.commande->strCommentaire = QStringLiteral("Commandes\r\ndes clients");
    // The second argument is the path of the model, from which the database name is derived: the
    // folder goes and only the last suffix is cut, so Gestion.v2.duz gives Gestion.v2.
    const ExportOutcome outcome =
        ExportMldXml(path, QStringLiteral("/home/u/Modèles/Gestion.v2.duz"), m.model.mld, Options(), {});
    EXPECT_EQ(outcome.message, QStringLiteral("Exportation MLD textuel vers ") + path + QStringLiteral(" terminée"));
    EXPECT_FALSE(outcome.failed);
    // Compared as bytes, so indentation, line ends and the order of elements are all fixed.
    // Constraints are listed after the columns of a table. A unique column appears twice, as a
    // Property of the column and under AK, while a primary key column carries no Property and is
    // named under PK alone.
    EXPECT_EQ(ReadBytes(path), QByteArray("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
                                          "\r\n"
                                          "<Database>\r\n"
                                          "   <Name>Gestion.v2</Name>\r\n"
                                          "   <Table>\r\n"
                                          "      <Name>CLIENT</Name>\r\n"
                                          "      <Column>\r\n"
                                          "         <Name>num_client</Name>\r\n"
                                          "         <Type>INT</Type>\r\n"
                                          "      </Column>\r\n"
                                          "      <Column>\r\n"
                                          "         <Name>nom</Name>\r\n"
                                          "         <Type>VARCHAR(50)</Type>\r\n"
                                          "      </Column>\r\n"
                                          "      <PK>\r\n"
                                          "         <Key>num_client</Key>\r\n"
                                          "      </PK>\r\n"
                                          "   </Table>\r\n"
                                          "   <Table>\r\n"
                                          "      <Name>COMMANDE</Name>\r\n"
                                          "      <Comment>Commandes</Comment>\r\n"
                                          "      <Comment>des clients</Comment>\r\n"
                                          "      <Column>\r\n"
                                          "         <Name>num_commande</Name>\r\n"
                                          "         <Type>INT</Type>\r\n"
                                          "      </Column>\r\n"
                                          "      <Column>\r\n"
                                          "         <Name>date_commande</Name>\r\n"
                                          "         <Type>DATE</Type>\r\n"
                                          "         <Property>NOT NULL</Property>\r\n"
                                          "      </Column>\r\n"
                                          "      <Column>\r\n"
                                          "         <Name>reference</Name>\r\n"
                                          "         <Type>VARCHAR(50)</Type>\r\n"
                                          "         <Property>UNIQUE</Property>\r\n"
                                          "      </Column>\r\n"
                                          "      <Column>\r\n"
                                          "         <Name>num_client</Name>\r\n"
                                          "         <Type>INT</Type>\r\n"
                                          "         <Property>NOT NULL</Property>\r\n"
                                          "      </Column>\r\n"
                                          "      <PK>\r\n"
                                          "         <Key>num_commande</Key>\r\n"
                                          "      </PK>\r\n"
                                          "      <AK>\r\n"
                                          "         <Key>reference</Key>\r\n"
                                          "      </AK>\r\n"
                                          "      <FK>\r\n"
                                          "         <Key>num_client</Key>\r\n"
                                          "         <Reference>CLIENT(num_client)</Reference>\r\n"
                                          "      </FK>\r\n"
                                          "   </Table>\r\n"
                                          "</Database>\r\n"));
}

TEST(MldXmlExport, EmptyModelFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vide.xml"));
    // A context without tables is not an error: the file still has its root element with the name
    // in it. The name given here has neither folder nor suffix and is used whole.
    MldContext mld;
    EXPECT_FALSE(ExportMldXml(path, QStringLiteral("Sans titre"), mld, Options(), {}).failed);
    EXPECT_EQ(ReadBytes(path), QByteArray("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
                                          "\r\n"
                                          "<Database>\r\n"
                                          "   <Name>Sans titre</Name>\r\n"
                                          "</Database>\r\n"));
}

TEST(MldXmlExport, UserTextsReadBackFromAWellFormedFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("textes.xml"));
    OrderModel m;
    // Gathers the hard cases in one text: markup characters, a euro sign outside the 8-bit set,
    // quotes, something that looks like a reference but was typed by the user, and a control
    // character that XML does not allow.
    const QString comment = QStringLiteral("Prix & taxes < 5 € pour l'élève \"A\" &#233;") + QChar(0x07);
    m.client->strCommentaire = comment;
    m.client->contenu.lstIndex[0]->strCommentaire = QStringLiteral("é\r\nç");
    ASSERT_FALSE(ExportMldXml(path, QStringLiteral("R&D <2024>"), m.model.mld, Options(), {}).failed);

    // The raw bytes are needed for the count below. A character that the 8-bit encoding lacks
    // would be stored as "?" if it were not written as a reference, and a parser would accept that
    // without complaint.
    const QByteArray bytes = ReadBytes(path);
    // Nothing became "?" in the 8-bit file: the only ones are the declaration's.
    EXPECT_EQ(bytes.count('?'), 2);
    QXmlStreamReader reader(bytes);
    QStringList texts;
    QString encoding;
    // Collects the texts in file order and skips the blanks and line ends that only indent the
    // elements. The loop also ends on a parse error, so hasError has to be checked afterwards.
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartDocument)
            encoding = reader.documentEncoding().toString();
        else if (token == QXmlStreamReader::Characters && !reader.isWhitespace())
            texts << reader.text().toString();
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_EQ(encoding, QStringLiteral("iso-8859-1"));
    // An assertion rather than an expectation, because the lines below index into the list and
    // would read past its end if it were too short.
    ASSERT_GE(texts.size(), 4);
    EXPECT_EQ(texts[0], QStringLiteral("R&D <2024>"));
    // Entry 0 is the database name, 1 the table name and 2 the comment of the table. The control
    // character at the end comes back as U+FFFD, and the typed "&#233;" is still six characters
    // and not an é.
    EXPECT_EQ(texts[2], comment.chopped(1) + QChar(0xFFFD));
    // Each line of the column comment is an entry of its own. They are looked up by value, so the
    // test does not depend on how many texts come before them.
    EXPECT_TRUE(texts.contains(QStringLiteral("é")));
    EXPECT_TRUE(texts.contains(QStringLiteral("ç")));
}

TEST(MldXmlExport, RefusedOrFailedExportsNeverSayFinished)
{
    QTemporaryDir dir;
    OrderModel m;

    // A model with errors: the message, and the previous file stays as it was.
    const QString kept = dir.filePath(QStringLiteral("ancien.xml"));
    {
        // The inner block closes the file at its end, which flushes the bytes before the export is
        // tried on the same path.
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("ancien");
    }
    SqlScriptSettings faulty;
    faulty.nErreurs = 1;
    // The error count in the settings is enough to refuse the export. The model itself is the one
    // that other tests export without trouble.
    ExportOutcome outcome = ExportMldXml(kept, QStringLiteral("m"), m.model.mld, Options(), faulty);
    EXPECT_EQ(outcome.message, QStringLiteral("Erreur dans le MLD : impossible d'exporter le MLD textuel "));
    EXPECT_TRUE(outcome.failed);
    // The refusal has to come before the target is opened for writing, since opening would already
    // have emptied it.
    EXPECT_EQ(ReadBytes(kept), QByteArray("ancien"));

    // Targets that cannot be written: a path below a regular file, a folder.
    for (const QString& path : {kept + QStringLiteral("/sous.xml"), dir.path()}) {
        // Both targets fail by their nature and not through permissions, which would not stop a
        // test run as root. The outcome is overwritten on each pass, so it is checked inside the
        // loop.
        outcome = ExportMldXml(path, QStringLiteral("m"), m.model.mld, Options(), {});
        EXPECT_EQ(outcome.message, QStringLiteral("ERREUR à la création du fichier ") + path);
        EXPECT_TRUE(outcome.failed);
    }
    // A failed export must not remove or replace what stands at the target path, here the folder
    // itself.
    EXPECT_TRUE(QFileInfo(dir.path()).isDir());

    // A job stopped because its document closes writes nothing and says nothing.
    const QString stopped = dir.filePath(QStringLiteral("arrete.xml"));
    // The last argument is a callback that tells whether to stop; this one says yes from the first
    // time it is asked.
    outcome = ExportMldXml(stopped, QStringLiteral("m"), m.model.mld, Options(), {}, [] { return true; });
    EXPECT_EQ(outcome.message, QString());
    EXPECT_FALSE(QFile::exists(stopped));
    // Looks at the folder after the refused, failed and stopped exports together: the old file is
    // the only one listed, so none of them left a partial file behind under another name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("ancien.xml")});
}
