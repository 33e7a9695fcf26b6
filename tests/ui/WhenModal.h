#pragma once
// Test helper: acts on the first modal dialog of a type once it is up, from inside the
// dialog's own event loop, so a test can drive a dialog that another one runs with exec().

#include <QApplication>
#include <QTimer>
#include <functional>

template <typename T> void WhenModal(std::function<void(T&)> act) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        act(*dialog);
    });
    timer->start();
}
