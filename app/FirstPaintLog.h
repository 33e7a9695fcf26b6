#pragma once
// CFirstPaintLog: when the environment variable GRAVELYNTH_LOG_FIRST_PAINT is set, writes one
// line to standard error once the main window has painted for the first time:
// "gravelynth: first paint <milliseconds since the epoch>". A start-up measurement compares it
// with the time it started the program; nothing is polled and nothing changes on the screen.
// The steps before it are marked by CStartPhases.

#include "ui/StartPhases.h"

#include <QObject>

class CFirstPaintLog final : public QObject {
public:
    static constexpr const char* kVariable = CStartPhases::kVariable;
    // Watches the application's events when the variable asks for it; otherwise does nothing.
    static void InstallWhenAsked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    bool m_done = false;
};
