#pragma once
// The text of a script file as the user's editors and database tools save it: UTF-16 in
// either byte order and UTF-8, each with its byte-order mark, UTF-8 without one, and older
// 8-bit files, read as Latin-1.
#include <QByteArray>
#include <QString>

struct DecodedScript {
    QString text;
    // False when the bytes are no text in any of those forms (a picture, a document, an
    // archive): `text` is then empty.
    bool isText = true;
};

// The text of a file's bytes: after a byte-order mark in its encoding (UTF-8, UTF-16 little
// or big endian; the mark itself is dropped), else UTF-8 when the bytes are valid UTF-8,
// else Latin-1. A text holding control characters other than tabs, line and page ends (the
// zero bytes of UTF-16 without its mark, the bytes of a binary file) is no text; an
// end-of-file character at the very end, as old editors wrote it, is dropped.
DecodedScript DecodeScriptBytes(const QByteArray& bytes);
