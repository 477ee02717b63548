#pragma once
// The window records of each model file in the profile: under "Workspace/Fichiers/" and
// the file's name, the count "NbView" and, per window, "VersionMainFrame<i>" and
// "WindowPlacement<i>".
#include "model/services/window_placement_store.h"

class PlacementStore : public WindowPlacementStore {
public:
    // A damaged count never opens a flood of windows.
    static constexpr int kMaxWindows = 20;

    void SaveViewCount(const QString& documentPath, int count) override;
    void SavePlacement(const QString& documentPath, int index, const QByteArray& record) override;

    // The number of windows last open on the file: 1 when none was recorded or the value
    // is out of range.
    int LoadViewCount(const QString& documentPath) const;
    QByteArray LoadPlacement(const QString& documentPath, int index) const;
    // The version record `index` was written with: 0 when none was stored.
    int LoadVersion(const QString& documentPath, int index) const;
};
