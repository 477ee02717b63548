/*
 * Turns the raw bytes of a script file into text, or reports that they are not text. A byte-order
 * mark settles the encoding; without one, UTF-8 is tried first and Latin-1 takes what it refuses.
 * The decoded text then passes one check for control characters, whichever branch produced it.
 */
#include "common/script_decoding.h"

#include <QStringDecoder>

#include <algorithm>

namespace {

bool StartsWithBytes(const QByteArray& bytes, std::initializer_list<unsigned char> mark)
{
    if (bytes.size() < qsizetype(mark.size()))
        return false;
    return std::equal(mark.begin(), mark.end(), bytes.constBegin(),
                      [](unsigned char m, char b) { return m == static_cast<unsigned char>(b); });
}

QString DecodeWith(QStringDecoder::Encoding encoding, QByteArrayView bytes, bool* error)
{
    // Stateless makes a sequence cut off at the end an error, instead of a remainder kept for a
    // next call.
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    *error = decoder.hasError();
    if (encoding != QStringDecoder::Utf8) {
        // UTF-16 comes in pairs of bytes, and its surrogates in pairs of units.
        *error = *error || bytes.size() % 2 != 0;
        // A sound surrogate pair is stepped over whole; a lone half or a U+FFFD, even one stored
        // in the file, counts as an error.
        for (qsizetype i = 0; i < text.size() && !*error; ++i) {
            const QChar c = text.at(i);
            if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                ++i;
            else if (c.isSurrogate() || c == QChar::ReplacementCharacter)
                *error = true;
        }
    }
    return text;
}

// A character that no text file holds: a C0 control other than tab, line feed, vertical
// tab, form feed and carriage return.
bool IsBinaryChar(char16_t c)
{
    return c < 0x20 && c != u'\t' && c != u'\n' && c != 0x0B && c != 0x0C && c != u'\r';
}

} // namespace

DecodedScript DecodeScriptBytes(const QByteArray& bytes)
{
    DecodedScript result;
    bool error = false;
    if (StartsWithBytes(bytes, {0xEF, 0xBB, 0xBF})) {
        result.text = DecodeWith(QStringDecoder::Utf8, QByteArrayView(bytes).sliced(3), &error);
    } else if (StartsWithBytes(bytes, {0xFF, 0xFE})) {
        result.text = DecodeWith(QStringDecoder::Utf16LE, QByteArrayView(bytes).sliced(2), &error);
    } else if (StartsWithBytes(bytes, {0xFE, 0xFF})) {
        result.text = DecodeWith(QStringDecoder::Utf16BE, QByteArrayView(bytes).sliced(2), &error);
    } else {
        result.text = DecodeWith(QStringDecoder::Utf8, bytes, &error);
        // Latin-1 gives every byte a character and cannot fail, so the error is cleared: a lone
        // 0xE9 becomes é. Marked files get no such second try.
        if (error) {
            result.text = QString::fromLatin1(bytes);
            error = false;
        }
    }
    // Must precede the check below: 0x1A is under 0x20 and would reject the whole text.
    if (result.text.endsWith(QChar(0x1A)))
        result.text.chop(1);
    const char16_t* data = reinterpret_cast<const char16_t*>(result.text.constData());
    if (error || std::any_of(data, data + result.text.size(), IsBinaryChar)) {
        result.text.clear();
        result.isText = false;
    }
    return result;
}
