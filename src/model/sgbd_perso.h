#pragma once
// The custom database profile: a display name and the SQL type names the user gives the
// 27 data types of the attribute record.
#include <QString>
#include <QStringList>

#include <array>

class SgbdPerso {
public:
    // Slot 0 the display name; 1..27 the type names (1-9 variable, fixed and large texts
    // in ASCII, Unicode and binary; 10-13 integers of 8 to 64 bits; 14 decimal; 15-16
    // reals; 17 money; 18 counter; 19 foreign key to a counter; 20-23 date, time,
    // date-time, with time zone; 24 boolean; 25 XML; 26 geometric; 27 geographic);
    // 28..32 kept and stored, read by nothing.
    static constexpr int kSlotCount = 33;
    static constexpr int kNameSlot = 0;

    // An empty text outside 0..32.
    QString Slot(int slot) const;
    // Ignored outside 0..32.
    void SetSlot(int slot, const QString& text);

    // The name shown for the custom database: slot 0 as it is when it holds more than
    // spaces, else "Personnalisé".
    QString DisplayName() const;
    // Whether a database name chosen by the user names this profile (slot 0 compared in
    // lower case, accents kept).
    bool IsNamed(const QString& name) const;

    // The texts as the model file stores them: the 33 slots in order (read from files of
    // version 16 on).
    QStringList StoredTexts() const;
    // Takes texts back in stored order; slots beyond the texts given keep their values.
    void RestoreStoredTexts(const QStringList& texts);

    bool operator==(const SgbdPerso&) const = default;

private:
    std::array<QString, kSlotCount> m_slots;
};

// The name of the custom database when its profile has none.
inline const QString SGBD_PERSO_DEFAULT_NAME = QStringLiteral("Personnalisé");
