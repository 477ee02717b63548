/*
 * Writes fill one public hash, and reads answer from it.
 */
#pragma once
// In-memory preference profile for tests.
#include <QHash>
#include <QString>

#include "common/services/profile_service.h"

class FakeProfile : public ProfileService {
public:
    QString ReadString(const QString& section, const QString& entry) const override
    {
        return values.value(section + QLatin1Char('/') + entry);
    }
    void WriteString(const QString& section, const QString& entry, const QString& value) override
    {
        values.insert(section + QLatin1Char('/') + entry, value);
    }

    // Keyed by section and entry: "View" and "Zoom" give "View/Zoom"; an absent key reads as a
    // null QString.
    QHash<QString, QString> values;
};
