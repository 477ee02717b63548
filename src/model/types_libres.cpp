/*
 * Keeps the free type texts, filters those offered, and converts them to and from the stored list,
 * where the leading text takes the place of entry 0.
 */
#include "model/types_libres.h"

QString TypesLibres::Entry(int index) const
{
    return index >= 0 && index < kEntryCount ? m_entries[std::size_t(index)] : QString();
}

void TypesLibres::SetEntry(int index, const QString& text)
{
    if (index >= 0 && index < kEntryCount)
        m_entries[std::size_t(index)] = text;
}

QStringList TypesLibres::OfferedTypes() const
{
    QStringList types;
    for (int i = kFirstOffered; i <= kLastOffered; ++i)
        if (!m_entries[std::size_t(i)].isEmpty())
            types.append(m_entries[std::size_t(i)]);
    return types;
}

QStringList TypesLibres::StoredTexts() const
{
    QStringList texts;
    texts.reserve(kStoredCount);
    texts.append(m_leading);
    // Starting at 1 keeps stored position i equal to entry i, as RestoreStoredTexts expects.
    for (int i = 1; i < kEntryCount; ++i)
        texts.append(m_entries[std::size_t(i)]);
    return texts;
}

void TypesLibres::RestoreStoredTexts(const QStringList& texts)
{
    // first() needs an element; an empty list changes nothing.
    if (texts.isEmpty())
        return;
    m_leading = texts.first();
    for (qsizetype i = 1; i < texts.size() && i < kEntryCount; ++i)
        m_entries[std::size_t(i)] = texts.at(i);
}
