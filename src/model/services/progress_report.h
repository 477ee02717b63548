#pragma once
// What long work on the user-interface thread reports of its progress (reading a large
// model, reverse engineering a script). The user interface shows it in a small window with
// three bars under three labels; tests may pass nothing or a recorder.
#include <QString>

class ProgressReport
{
public:
    virtual ~ProgressReport() = default;

    // The window opens with this caption.
    virtual void Open(const QString& caption) = 0;
    // Bars are numbered 1 to 3.
    virtual void SetLabel(int bar, const QString& label) = 0;
    virtual void SetTotal(int bar, qint64 total) = 0;
    virtual void SetValue(int bar, qint64 value) = 0;
};
