#pragma once
// The user's preference profile (sections and entries of texts). The application backs it
// with QSettings("Zizarir", "Zizarir"); tests use an in-memory fake.
#include <QString>

class ProfileService {
public:
    virtual ~ProfileService() = default;

    // The stored text, or an empty text when the entry is absent.
    virtual QString ReadString(const QString& section, const QString& entry) const = 0;
    virtual void WriteString(const QString& section, const QString& entry, const QString& value) = 0;
};
