/*
 * Reads and writes user settings under "section/entry" keys, building a short-lived QSettings for
 * each call. That object finds its store through the organization and application names set on
 * QCoreApplication, so both names must be set before the first read or write.
 */
#include "app/settings_profile.h"

#include <QSettings>

namespace {

QString Key(const QString& section, const QString& entry)
{
    return section + QLatin1Char('/') + entry;
}

} // namespace

QString SettingsProfile::ReadString(const QString& section, const QString& entry) const
{
    return QSettings().value(Key(section, entry)).toString();
}

void SettingsProfile::WriteString(const QString& section, const QString& entry, const QString& value)
{
    QSettings().setValue(Key(section, entry), value);
}

int SettingsProfile::ReadInt(const QString& section, const QString& entry, int fallback) const
{
    bool ok = false;
    const int value = QSettings().value(Key(section, entry)).toInt(&ok);
    return ok ? value : fallback;
}

void SettingsProfile::WriteInt(const QString& section, const QString& entry, int value)
{
    QSettings().setValue(Key(section, entry), value);
}
