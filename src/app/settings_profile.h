#pragma once
// The user's profile "Zizarir" kept by QSettings: texts for the documents, integers for
// the shell (the look, the window counts).
#include <QVariant>

#include "common/services/profile_service.h"

class SettingsProfile : public ProfileService {
public:
    QString ReadString(const QString& section, const QString& entry) const override;
    void WriteString(const QString& section, const QString& entry, const QString& value) override;

    // The stored integer, or `fallback` when the entry is absent or not a number.
    int ReadInt(const QString& section, const QString& entry, int fallback) const;
    void WriteInt(const QString& section, const QString& entry, int value);
};

// The framework's section of window and look preferences.
inline const QString kWorkspaceSection = QStringLiteral("Workspace");
