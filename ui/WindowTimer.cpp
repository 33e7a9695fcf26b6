/*
 * Translates between the caller's timer numbers and Qt's ids, which timerEvent looks up to emit
 * Timer.
 */
#include "ui/WindowTimer.h"

#include <QTimerEvent>

void CWindowTimer::SetTimer(int id, int milliseconds) {
    KillTimer(id);
    const int qtId = startTimer(milliseconds < 0 ? 0 : milliseconds);
    if (qtId != 0)
        m_timers[id] = qtId;
}

void CWindowTimer::KillTimer(int id) {
    const auto it = m_timers.find(id);
    if (it == m_timers.end())
        return;
    killTimer(it->second);
    m_timers.erase(it);
}

void CWindowTimer::timerEvent(QTimerEvent* event) {
    for (const auto& [id, qtId] : m_timers) {
        if (qtId == event->timerId()) {
            // Returning straight after the emit matters: a slot may set or kill timers and change
            // the map.
            emit Timer(id);
            return;
        }
    }
    QObject::timerEvent(event);
}
