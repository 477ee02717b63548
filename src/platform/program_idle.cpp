/*
 * Turns the end of work and the application's input events into one idle signal. Starting work
 * stops a single-shot timer; the end of the last work, or input after it, starts the timer again
 * from zero. A count of running work and a flag for ended work decide whether a timeout is
 * reported, and the flag is cleared with each report.
 */
#include "platform/program_idle.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>

namespace {

// Long enough that edits in a row do not give back what the next one reuses.
constexpr std::chrono::milliseconds DefaultDelay{2000};

QPointer<ProgramIdle> instance;

bool IsInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

} // namespace

ProgramIdle& ProgramIdle::Instance()
{
    // The QPointer reads null once the application has deleted its child, so a dangling instance
    // is not returned.
    if (!instance) {
        instance = new ProgramIdle;
        // Destroyed with the application, whose input it watches.
        if (QCoreApplication* app = QCoreApplication::instance()) {
            instance->setParent(app);
            app->installEventFilter(instance);
        }
    }
    return *instance;
}

ProgramIdle* ProgramIdle::Existing()
{
    return instance.data();
}

ProgramIdle::ProgramIdle()
{
    m_wait.setSingleShot(true);
    m_wait.setInterval(DefaultDelay);
    connect(&m_wait, &QTimer::timeout, this, &ProgramIdle::Elapsed);
}

void ProgramIdle::WorkStarted()
{
    Q_ASSERT(QThread::currentThread() == thread());
    ++m_work;
    m_wait.stop();
}

void ProgramIdle::WorkEnded()
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (m_work > 0)
        --m_work;
    m_workEnded = true;
    Restart();
}

void ProgramIdle::SetDelay(std::chrono::milliseconds delay)
{
    m_wait.setInterval(delay);
}

std::chrono::milliseconds ProgramIdle::Delay() const
{
    return m_wait.intervalAsDuration();
}

bool ProgramIdle::eventFilter(QObject* watched, QEvent* event)
{
    if (IsInput(event->type()))
        Restart();
    return QObject::eventFilter(watched, event);
}

void ProgramIdle::Restart()
{
    // Input by itself does not begin a wait: it can only prolong one that ended work has made due.
    if (m_work == 0 && m_workEnded)
        m_wait.start();
}

void ProgramIdle::Elapsed()
{
    if (m_work > 0 || !m_workEnded)
        return;
    // Cleared before the signal, so that work ended inside a slot counts towards the next idle
    // moment.
    m_workEnded = false;
    Q_EMIT idle();
}
