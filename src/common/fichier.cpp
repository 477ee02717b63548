/*
 * Reads or writes one 8-bit text file, and repairs UTF-8 text that was read as if it were 8-bit.
 * The mode is set only when the open succeeds, and every read or write checks it first, so calls
 * on a file that failed to open just return false. All writing goes through WriteBytes, which
 * keeps the replacement and error flags raised once they are set, so a caller may write many lines
 * and check once at the end.
 */
#include "common/fichier.h"

#include "common/text_helpers.h"

#include <QStringDecoder>

#include <array>

CFichier::CFichier(const QString& path, int mode)
    : m_file(path)
{
    QIODevice::OpenMode openMode;
    if (mode == FICHIER_LECTURE)
        openMode = QIODevice::ReadOnly;
    else if (mode == FICHIER_CREATION)
        openMode = QIODevice::WriteOnly | QIODevice::Truncate;
    else
        return;
    m_bOuvert = m_file.open(openMode);
    if (m_bOuvert)
        m_nMode = mode;
}

CFichier::~CFichier()
{
    CloseFile();
}

bool CFichier::ReadLine()
{
    if (m_nMode != FICHIER_LECTURE || m_bFin)
        return false;
    // "a\n" gives "a" and then an empty line, while "a\nb" gives "a" and "b". An empty file gives
    // one empty line.
    QByteArray bytes = m_file.readLine();
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    else
        m_bFin = true; // the file ended before a line feed (or could not be read further)
    bytes.replace('\r', QByteArrayView());
    m_strLigne = QString::fromLatin1(bytes);
    return true;
}

bool CFichier::WriteLine(const QString& text)
{
    if (m_nMode != FICHIER_CREATION)
        return false;
    return WriteBytes(text + QStringLiteral("\r\n"));
}

bool CFichier::WriteText(const QString& text, bool normaliser)
{
    if (m_nMode != FICHIER_CREATION)
        return false;
    // Without any CR the text is written untouched, lone LFs included.
    if (!normaliser || !text.contains(QLatin1Char('\r')))
        return WriteBytes(text);
    QString rebuilt;
    rebuilt.reserve(text.size());
    // For example "a\rb\nc\r\nd" becomes "abc\r\nd".
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
                rebuilt += QStringLiteral("\r\n");
                ++i;
            }
        } else if (c != QLatin1Char('\n')) {
            rebuilt += c;
        }
    }
    return WriteBytes(rebuilt);
}

bool CFichier::WriteBytes(const QString& text)
{
    bool replaced = false;
    const QByteArray bytes = ToEightBitText(text, &replaced);
    m_bRemplacement = m_bRemplacement || replaced;
    if (m_file.write(bytes) == bytes.size())
        return true;
    m_bErreurEcriture = true;
    m_strErreur = m_file.errorString();
    return false;
}

bool CFichier::CloseFile()
{
    bool ok = true;
    if (m_file.isOpen()) {
        // Buffered bytes may fail only now, so they are flushed while the failure can still be
        // reported. An earlier write error also makes the result false.
        if (m_nMode == FICHIER_CREATION && !m_file.flush()) {
            ok = false;
            m_bErreurEcriture = true;
            m_strErreur = m_file.errorString();
        }
        m_file.close();
    }
    m_nMode = FICHIER_FERME;
    return ok && !m_bErreurEcriture;
}

QString ReplaceAll(const QString& text, const QString& search, const QString& replacement)
{
    if (search.isEmpty())
        return text;
    QString result = text;
    result.replace(search, replacement, Qt::CaseSensitive);
    return result;
}

namespace {

// Characters the Western Windows code page gives bytes 0x80 to 0x9F; the five bytes it
// leaves undefined widen to the C1 control of the same value.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The byte a character stands for, or -1 when no byte widens to it.
int ByteOfWidened(char16_t c)
{
    // These characters have the same value as their byte. The others are looked up: U+2122 stands
    // at index 25 and gives 0x99.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (std::size_t i = 0; i < kCp1252High.size(); ++i)
        if (kCp1252High[i] == c)
            return int(0x80 + i);
    return -1;
}

} // namespace

QString Utf8ToText(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    bool highByte = false;
    for (const QChar c : text) {
        const int byte = ByteOfWidened(c.unicode());
        if (byte < 0)
            return text;
        highByte = highByte || byte >= 0x80;
        bytes.append(char(byte));
    }
    // Pure ASCII reads the same in both encodings, so there is nothing to repair.
    if (!highByte)
        return text;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Storing the result in a QString runs the conversion; hasError() means something only after
    // that. "Ã©" gives bytes C3 A9, which decode to "é".
    const QString decoded = decoder.decode(bytes);
    return decoder.hasError() ? text : decoded;
}
