#pragma once
// Where each document's window placements and window count are remembered.
#include <QByteArray>
#include <QString>

class WindowPlacementStore {
public:
    virtual ~WindowPlacementStore() = default;

    virtual void SaveViewCount(const QString& documentPath, int count) = 0;
    virtual void SavePlacement(const QString& documentPath, int index, const QByteArray& record) = 0;
};
