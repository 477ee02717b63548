#pragma once
// What a text document shows, character by character: the characters and the format of each,
// a line end with the format its paragraph separator carries (the height of an empty line
// comes from it).
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextDocument>

#include <vector>

struct ShownDocument {
    QString text;
    std::vector<QTextCharFormat> formats;
};

inline ShownDocument DocumentContents(const QTextDocument& document)
{
    ShownDocument shown;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin()) {
            shown.text += QLatin1Char('\n');
            shown.formats.push_back(block.charFormat());
        }
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QString part = fragment.fragment().text();
            shown.text += part;
            shown.formats.insert(shown.formats.end(), std::size_t(part.size()), fragment.fragment().charFormat());
        }
    }
    return shown;
}

inline void ExpectSameContents(const QTextDocument& actual, const QTextDocument& expected)
{
    const ShownDocument a = DocumentContents(actual);
    const ShownDocument e = DocumentContents(expected);
    ASSERT_EQ(a.text, e.text);
    ASSERT_EQ(a.formats.size(), e.formats.size());
    for (std::size_t i = 0; i < a.formats.size(); ++i)
        ASSERT_TRUE(a.formats[i] == e.formats[i]) << "format of character " << i << " ("
                                                  << a.text.mid(qsizetype(i), 1).toStdString() << ")";
}
