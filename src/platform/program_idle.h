#pragma once
// When the program is idle: work has ended (a generation job, in any document), and since
// then a moment has passed without input and without other work. What is kept only for the
// next input (spare buffers, the memory the jobs freed) is given back then, once, rather than
// after each document's own last job or while a person is at work.
#include <QObject>
#include <QTimer>

#include <chrono>

class ProgramIdle : public QObject {
    Q_OBJECT
public:
    // The program's one instance, made on first use on the user-interface thread (the
    // application must exist); it watches the application's input from then on.
    static ProgramIdle& Instance();
    // The instance if it was made and the application still holds it, else null.
    static ProgramIdle* Existing();

    // Work that keeps the program busy (a generation job), from its start to its end, on the
    // user-interface thread; the wait starts at the end of the last one.
    void WorkStarted();
    void WorkEnded();

    // How long the program must go without input and without work (2 s by default).
    std::chrono::milliseconds Delay() const;
    void SetDelay(std::chrono::milliseconds delay);

Q_SIGNALS:
    // On the user-interface thread, once after work has ended, when the program has gone the
    // delay without input and without work.
    void idle();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ProgramIdle();
    // Starts the wait again, if work has ended since the last idle moment and none is under way.
    void Restart();
    void Elapsed();

    QTimer m_wait;
    int m_work = 0;
    bool m_workEnded = false; // since the last idle moment
};
