#pragma once
// Lets queued work (finished generation jobs, deferred calls) run for at most `ms`
// milliseconds or until `done` holds; answers whether it holds.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

template<class Done>
bool PumpUntil(Done done, int ms = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    QCoreApplication::processEvents();
    return done();
}
