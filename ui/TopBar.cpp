/*
 * Both calls go through the widget's top-level window; null sets nothing and reads as empty.
 */
#include "ui/TopBar.h"

#include <QWidget>

void CTopBar::SetTitle(QWidget* window, const QString& title) {
    if (window)
        window->window()->setWindowTitle(title);
}

QString CTopBar::Title(const QWidget* window) {
    return window ? window->window()->windowTitle() : QString();
}
