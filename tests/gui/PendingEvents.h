#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <functional>

// True when `call` let pending window messages run: an event queued just
// before it has been handled by the time it returns.
inline bool RunsPendingEvents(const std::function<void()> &call)
{
    bool ran = false;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&ran] { ran = true; }, Qt::QueuedConnection);
    call();
    const bool result = ran;
    QCoreApplication::processEvents(); // never leave the queued call behind
    return result;
}
