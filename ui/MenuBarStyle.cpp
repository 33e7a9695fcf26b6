#include "ui/MenuBarStyle.h"

#include <QApplication>
#include <QStyleFactory>

// A fresh copy of the application's style: a proxy takes ownership of its base.
CMenuBarStyle::CMenuBarStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

int CMenuBarStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                             QStyleHintReturn* returnData) const {
    if (hint == SH_MenuBar_AltKeyNavigation)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
