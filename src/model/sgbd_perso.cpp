/*
 * Gives bounds-checked access to the custom profile's texts, compares its name, and exchanges all
 * slots with the stored form.
 */
#include "model/sgbd_perso.h"

#include "common/text_helpers.h"

QString SgbdPerso::Slot(int slot) const
{
    return slot >= 0 && slot < kSlotCount ? m_slots[std::size_t(slot)] : QString();
}

void SgbdPerso::SetSlot(int slot, const QString& text)
{
    if (slot >= 0 && slot < kSlotCount)
        m_slots[std::size_t(slot)] = text;
}

QString SgbdPerso::DisplayName() const
{
    const QString& name = m_slots[kNameSlot];
    return TrimSpaces(name).isEmpty() ? SGBD_PERSO_DEFAULT_NAME : name;
}

// Compares with the slot itself, not with DisplayName, so the default name does not match an
// unnamed profile.
bool SgbdPerso::IsNamed(const QString& name) const
{
    return ToLowerCase(name) == ToLowerCase(m_slots[kNameSlot]);
}

QStringList SgbdPerso::StoredTexts() const
{
    return QStringList(m_slots.begin(), m_slots.end());
}

void SgbdPerso::RestoreStoredTexts(const QStringList& texts)
{
    // Ten texts fill slots 0 to 9.
    for (qsizetype i = 0; i < texts.size() && i < kSlotCount; ++i)
        m_slots[std::size_t(i)] = texts.at(i);
}
