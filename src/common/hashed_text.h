#pragma once
// A text with its hash worked out once, as the key of a table of hundreds of thousands of
// texts (the widths of a large model's lines, its names): the table grows and is searched
// without reading the characters of the texts it holds again, each in memory of its own,
// but for a text with the same hash.
#include <QHash>
#include <QString>

#include <utility>

struct HashedText {
    QString text;
    size_t hash = 0;

    HashedText() = default;
    explicit HashedText(QString t) : text(std::move(t)), hash(qHash(text)) {}

    friend bool operator==(const HashedText& a, const HashedText& b) { return a.hash == b.hash && a.text == b.text; }
    friend size_t qHash(const HashedText& key, size_t seed) noexcept { return key.hash ^ seed; }
};
