#pragma once
// CWindowTimer: numbered timers of one window, as the chart canvas's read-out timer uses
// them. A timer fires every period until it is killed; setting a number again restarts it.
// Owned by the window (pass it as parent); everything runs on the user-interface thread.

#include <QObject>
#include <map>

class CWindowTimer final : public QObject {
    Q_OBJECT
public:
    explicit CWindowTimer(QObject* parent = nullptr) : QObject(parent) {}

    void SetTimer(int id, int milliseconds);
    void KillTimer(int id);
    bool IsActive(int id) const { return m_timers.count(id) != 0; }

signals:
    void Timer(int id);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    std::map<int, int> m_timers; // our number -> Qt's timer id
};
