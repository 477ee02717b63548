#pragma once
// The "Traitement" window of a large model being opened: the file read, its windows made,
// its logical model derived, one bar each. Each bar's step lets the screen repaint; what
// the user types or clicks meanwhile waits until the model is open.
#include <QString>

#include <memory>

#include "model/services/progress_report.h"

class CBargraph;
class QWidget;

// Shows everything a window has to paint before long work starts on this thread.
void ShowPaintedNow(QWidget* window);

class OpenProgress : public ProgressReport {
public:
    // Files under this size open faster than a window could show.
    static constexpr qint64 kShownFromBytes = 4 * 1024 * 1024;

    OpenProgress(QWidget* parent, const QString& path);
    ~OpenProgress() override;

    // What the document reports the file's reading to: null when no window is shown.
    ProgressReport* Report() { return m_window ? this : nullptr; }
    // A step of one unit on `bar` begins, or is over.
    void Begin(int bar);
    void End(int bar);

    void Open(const QString& caption) override;
    void SetLabel(int bar, const QString& label) override;
    void SetTotal(int bar, qint64 total) override;
    void SetValue(int bar, qint64 value) override;

private:
    std::unique_ptr<CBargraph> m_window;
};
