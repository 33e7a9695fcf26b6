#pragma once
// Test helper: acts on the next modal dialog of a type as soon as it runs, for dialogs that
// open other dialogs from inside a command. The action must end the dialog.

#include <QApplication>
#include <QTimer>
#include <QVariant>
#include <functional>
#include <memory>

template <typename Dialog> class ModalDriver {
public:
    explicit ModalDriver(std::function<void(Dialog&)> action) : m_action(std::move(action)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
                // Each dialog once, even when a new one takes the place of the last in memory.
                if (dialog->property("driven").toBool())
                    return;
                dialog->setProperty("driven", true);
                ++runs;
                m_action(*dialog);
            }
        });
        m_timer.start(5);
    }
    // How many dialogs of the type it acted on.
    int runs = 0;

private:
    std::function<void(Dialog&)> m_action;
    QTimer m_timer;
};
