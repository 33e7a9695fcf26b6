#pragma once
// CTopBar: the title the program shows above its windows. On the desktop this is the
// title of the top-level window that holds the given widget.

#include <QString>

class QWidget;

class CTopBar final {
public:
    static void SetTitle(QWidget* window, const QString& title);
    static QString Title(const QWidget* window);
};
