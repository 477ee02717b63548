// A file named .duz that is no model (a program, a database, a picture, a document, noise)
// is refused with one message before anything of it reaches the open model; so is a model
// cut short, followed by other bytes, or holding a setting no model can hold.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>

#include "model/model_file_fixture.h"
#include "support/fake_services.h"
#include "support/png_bytes.h"

namespace {

const QString kNotAModel = QStringLiteral("Impossible de lire le fichier « m.duz » : ce fichier n'est pas un modèle Zizarir.");
const QString kTruncated = QStringLiteral("Impossible de lire le fichier « m.duz » : fin de fichier inattendue.");
const QString kMalformed = QStringLiteral("Impossible de lire le fichier « m.duz » : format de fichier inattendu.");

QByteArray FileContents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray ProgramBinary()
{
    return FileContents(QStandardPaths::findExecutable(QStringLiteral("true")));
}

// A database with a table and a row, as the SQLite shell writes it.
QByteArray SqliteDatabase()
{
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    QTemporaryDir dir;
    if (shell.isEmpty() || !dir.isValid())
        return {};
    const QString path = dir.filePath(QStringLiteral("base.duz"));
    QProcess::execute(shell, {path, QStringLiteral("CREATE TABLE client (id INTEGER PRIMARY KEY, nom TEXT);"
                                                   "INSERT INTO client VALUES (1, 'Dupont');")});
    return FileContents(path);
}

QByteArray PdfDocument()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        painter.drawText(100, 100, QStringLiteral("Compte rendu"));
    }
    return bytes;
}

QByteArray RandomBytes()
{
    QRandomGenerator random(88);
    QByteArray bytes(6000, Qt::Uninitialized);
    for (char& c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

QByteArray SqlText()
{
    QByteArray text;
    for (int i = 0; i < 60; ++i)
        text += "CREATE TABLE client_" + QByteArray::number(i) + " (id INT PRIMARY KEY, nom VARCHAR(50));\n";
    return text;
}

class ForeignFileTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterModelFileTestClasses(); }
};

TEST_F(ForeignFileTest, WhatIsNoModelIsRefusedBeforeAnythingOfItIsApplied)
{
    TestDocument source;
    FillRichModel(source.doc);
    const QByteArray model = SaveModel(source.doc);
    source.doc.m_settings.EpaisseurLien = 149360;
    const QByteArray thickLinks = SaveModel(source.doc);
    source.doc.m_settings.EpaisseurLien = 1;

    const struct {
        const char* what;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"a program", ProgramBinary(), kNotAModel},
        {"an SQLite database", SqliteDatabase(), kNotAModel},
        {"a PNG picture", PngBytes(64, 48), kNotAModel},
        {"a PDF document", PdfDocument(), kNotAModel},
        {"random bytes", RandomBytes(), kNotAModel},
        {"an SQL script", SqlText(), kNotAModel},
        {"a few bytes", QByteArray("duz\n"), kNotAModel},
        {"a model cut within its elements", model.left(model.size() - 40), kTruncated},
        {"a model cut within its settings", model.left(600), kNotAModel},
        {"a model followed by other bytes", model + PngBytes(64, 48), kMalformed},
        {"a model whose links are 149360 pixels thick", thickLinks, kNotAModel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.bytes.isEmpty()) {
            ADD_FAILURE() << "could not make " << c.what;
            continue;
        }
        TestDocument open;
        FillRichModel(open.doc);
        open.view.m_zoomNum = CSize(150, 150);
        const QStringList before = Describe(open.doc);
        const QByteArray bytesBefore = SaveModel(open.doc);
        const ModelSettings settingsBefore = open.doc.m_settings;

        EXPECT_FALSE(open.doc.LoadModel(c.bytes, QStringLiteral("m.duz")));
        // One message, and no "newer version" warning before it.
        EXPECT_EQ(open.prompt.messages, QStringList{c.message});
        EXPECT_EQ(Describe(open.doc), before);
        EXPECT_EQ(open.doc.m_settings, settingsBefore);
        EXPECT_EQ(open.view.m_zoomNum, CSize(150, 150));
        EXPECT_EQ(FirstDifference(SaveModel(open.doc), bytesBefore), -1);
    }
}

TEST_F(ForeignFileTest, TheSettingsOnlyTheProgramWritesAreRefusedOutsideTheirRanges)
{
    TestDocument source;
    source.doc.ResetSettings();
    const struct {
        const char* what;
        std::int32_t ModelSettings::*field;
        int low, high;
    } ranges[] = {
        {"text outline", &ModelSettings::EpaisseurContourTexte, 1, 10},
        {"entity outline", &ModelSettings::EpaisseurContourEntite, 1, 10},
        {"association outline", &ModelSettings::EpaisseurContourRelation, 1, 10},
        {"link", &ModelSettings::EpaisseurLien, 1, 10},
        {"text shadow", &ModelSettings::EpaisseurOmbreTexte, 0, 20},
        {"entity shadow", &ModelSettings::EpaisseurOmbreEntite, 0, 20},
        {"association shadow", &ModelSettings::EpaisseurOmbreRelation, 0, 20},
        {"arrow size", &ModelSettings::TailleFleche, 0, 2},
        {"arrow shape", &ModelSettings::FormeFleche, 0, 50},
        {"rounded bends", &ModelSettings::CassureArrondie, 0, 30},
        {"comments in the script", &ModelSettings::CommentaireDansScript, 0, 3},
        {"type column", &ModelSettings::NatureType, 0, 1},
        {"text block corners", &ModelSettings::TitreArrondi, 0, 100},
        {"automatic identifier", &ModelSettings::IdentifiantAutomatique, 0, 3},
    };
    for (const auto& r : ranges) {
        SCOPED_TRACE(r.what);
        const std::int32_t kept = source.doc.m_settings.*r.field;
        for (const int value : {r.low - 1, r.low, r.high, r.high + 1, -1000000, 149360}) {
            const bool inRange = value >= r.low && value <= r.high;
            source.doc.m_settings.*r.field = value;
            TestDocument open;
            EXPECT_EQ(open.doc.LoadModel(SaveModel(source.doc), QStringLiteral("m.duz")), inRange) << value;
            EXPECT_EQ(open.prompt.messages, inRange ? QStringList() : QStringList{kNotAModel}) << value;
            if (inRange) {
                EXPECT_EQ(open.doc.m_settings.*r.field, value);
            }
        }
        source.doc.m_settings.*r.field = kept;
    }
    // The custom identifier pattern is code 10.
    source.doc.m_settings.IdentifiantAutomatique = 10;
    TestDocument open;
    EXPECT_TRUE(open.doc.LoadModel(SaveModel(source.doc), QStringLiteral("m.duz")));
}

TEST_F(ForeignFileTest, AVersionNoWriterReachedIsNoModelWhileANewerOneIsReadWithItsWarning)
{
    TestDocument source;
    source.doc.ResetSettings();
    constexpr int kVersionOffset = 8 + 4 + 4 + 2 + 2 + 4;
    const QByteArray model = SaveModel(source.doc);
    for (const int version : {-5, 0, 51, 52, 100, 101, 4160, 33554432}) {
        SCOPED_TRACE(version);
        QByteArray bytes = model;
        qToLittleEndian<qint32>(version, bytes.data() + kVersionOffset);
        TestDocument open;
        const bool read = version >= 1 && version <= 100;
        EXPECT_EQ(open.doc.LoadModel(bytes, QStringLiteral("m.duz")), read);
        if (!read) {
            EXPECT_EQ(open.prompt.messages, QStringList{kNotAModel});
        } else if (version > 51) {
            EXPECT_EQ(open.prompt.messages, QStringList{QStringLiteral(
                "Attention, ce fichier a été enregistré par une version plus récente de Zizarir, sa lecture sera aléatoire !")});
        }
    }
}

} // namespace
