#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

// Waits until `done()` holds, at most `ms`, with this thread's events going on meanwhile: a
// server of the test in this process serves while its client waits. Whether it holds.
template <typename Done>
bool waitWithEvents(Done done, int ms = 20000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return done();
}
