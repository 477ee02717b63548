#include "app/open_progress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProgressBar>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include "widgets/bargraph.h"

namespace {

// Lets the window system map and paint what was shown; user input waits.
void Repaint()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

void ShowPaintedNow(QWidget* window)
{
    if (!window || !window->isVisible())
        return;
    // A window manager takes a moment to map a new window: a short wait, never a long one.
    QElapsedTimer waited;
    waited.start();
    while (window->windowHandle() && !window->windowHandle()->isExposed() && waited.elapsed() < 500) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(5);
    }
    Repaint();
    window->repaint();
}

OpenProgress::OpenProgress(QWidget* parent, const QString& path)
{
    const QFileInfo file(path);
    if (file.size() < kShownFromBytes)
        return;
    m_window = std::make_unique<CBargraph>(parent);
    Open(QStringLiteral("Ouverture de « %1 »").arg(file.fileName()));
    SetLabel(1, QStringLiteral("Lecture du fichier"));
    SetLabel(2, QStringLiteral("Fenêtres"));
    SetLabel(3, QStringLiteral("Modèle logique"));
    ShowPaintedNow(m_window.get());
}

OpenProgress::~OpenProgress() = default;

void OpenProgress::Begin(int bar)
{
    SetTotal(bar, 1);
    Repaint();
}

void OpenProgress::End(int bar)
{
    SetValue(bar, 1);
}

void OpenProgress::Open(const QString& caption)
{
    if (m_window)
        m_window->Open(caption);
}

void OpenProgress::SetLabel(int bar, const QString& label)
{
    if (m_window)
        m_window->SetLabel(bar, label);
}

void OpenProgress::SetTotal(int bar, qint64 total)
{
    if (m_window)
        m_window->SetTotal(bar, total);
}

void OpenProgress::SetValue(int bar, qint64 value)
{
    if (!m_window)
        return;
    QProgressBar* shown = m_window->Bar(bar);
    const int before = shown ? shown->value() : 0;
    m_window->SetValue(bar, value);
    // A new percentage: the screen catches up (the bar, and the main window behind it).
    if (shown && shown->value() != before)
        Repaint();
}
