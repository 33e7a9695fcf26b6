#include "app/FirstPaintLog.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>

void CFirstPaintLog::InstallWhenAsked() {
    if (!qEnvironmentVariableIsSet(kVariable))
        return;
    qApp->installEventFilter(new CFirstPaintLog(qApp));
}

bool CFirstPaintLog::eventFilter(QObject* watched, QEvent* event) {
    if (m_done || event->type() != QEvent::Paint)
        return false;
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (!widget || !widget->window()->inherits("CMainDlg"))
        return false;
    m_done = true;
    // Told once the paint that is about to run has been drawn and handed to the window system.
    QTimer::singleShot(0, this, [this] {
        std::fprintf(stderr, "gravelynth: first paint %lld\n", QDateTime::currentMSecsSinceEpoch());
        std::fflush(stderr);
        qApp->removeEventFilter(this);
    });
    return false;
}
