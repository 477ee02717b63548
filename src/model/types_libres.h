#pragma once
// The predefined free types: ready-made free type texts that the attribute editor offers.
#include <QString>
#include <QStringList>

#include <array>

class TypesLibres {
public:
    // Entries 0 to 50; the dialog edits and the attribute editor offers entries 1 to 40.
    // The leading text, entry 0 and entries 41 to 50 are only carried.
    static constexpr int kEntryCount = 51;
    static constexpr int kFirstOffered = 1;
    static constexpr int kLastOffered = 40;
    // Texts in the stored form: the leading text and entries 1 to 50.
    static constexpr int kStoredCount = kEntryCount;

    QString LeadingText() const { return m_leading; }
    void SetLeadingText(const QString& text) { m_leading = text; }

    // An empty text outside 0..50.
    QString Entry(int index) const;
    // Ignored outside 0..50.
    void SetEntry(int index, const QString& text);

    // The non-empty entries 1 to 40, in entry order.
    QStringList OfferedTypes() const;

    // The texts as the model file stores them: the leading text, then entries 1 to 50
    // (entry 0 is never stored); read from files of version 19 on.
    QStringList StoredTexts() const;
    // Takes texts back in stored order; texts beyond those given keep their values.
    void RestoreStoredTexts(const QStringList& texts);

    bool operator==(const TypesLibres&) const = default;

private:
    QString m_leading;
    std::array<QString, kEntryCount> m_entries;
};
