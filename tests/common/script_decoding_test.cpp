// The text of an imported script file, whatever encoding the tool that saved it chose.
#include <gtest/gtest.h>

#include <QStringEncoder>

#include "common/script_decoding.h"

namespace {

QByteArray Encoded(QStringEncoder::Encoding encoding, const QString& text, bool mark)
{
    QStringEncoder encoder(encoding, mark ? QStringEncoder::Flag::WriteBom : QStringEncoder::Flag::Default);
    return encoder.encode(text);
}

TEST(ScriptDecoding, EachEncodingWithOrWithoutItsMarkGivesTheSameText)
{
    const QString text = QStringLiteral("-- créé par l'outil\r\nCREATE TABLE [Société] (x NVARCHAR(10) DEFAULT N'€');\r\n");
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"UTF-16 LE with its mark", Encoded(QStringEncoder::Utf16LE, text, true)},
        {"UTF-16 BE with its mark", Encoded(QStringEncoder::Utf16BE, text, true)},
        {"UTF-8 with its mark", Encoded(QStringEncoder::Utf8, text, true)},
        {"UTF-8", Encoded(QStringEncoder::Utf8, text, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedScript decoded = DecodeScriptBytes(c.bytes);
        EXPECT_TRUE(decoded.isText);
        EXPECT_EQ(decoded.text, text);
    }
    // An 8-bit file of another time: Latin-1, and its end-of-file character dropped.
    const DecodedScript latin1 = DecodeScriptBytes(QByteArray("-- cr\xe9\xe9\r\n\x1a"));
    EXPECT_TRUE(latin1.isText);
    EXPECT_EQ(latin1.text, QStringLiteral("-- créé\r\n"));
}

TEST(ScriptDecoding, BytesThatAreNoTextAreSaidSo)
{
    const QByteArray cases[] = {
        QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),                  // a picture
        QByteArray("PK\x03\x04\x14\0\x06\0", 8),                           // an archive (a .docx)
        QByteArray("C\0R\0E\0A\0T\0E\0", 12),                              // UTF-16 without its mark
        QByteArray("\xff\xfe" "C\0R\0\0\xd8", 8),                          // UTF-16 cut in a surrogate pair
    };
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        const DecodedScript decoded = DecodeScriptBytes(bytes);
        EXPECT_FALSE(decoded.isText);
        EXPECT_TRUE(decoded.text.isEmpty());
    }
}

} // namespace
