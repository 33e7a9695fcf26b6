#pragma once
// CMenuBarStyle: the program's style for its menu bars, which lets Alt alone take the keyboard
// to the bar (then Left, Right, Down and the items' letters) whatever the desktop's style says;
// Fusion, the style of a bare X desktop, leaves that out. Everything else comes from the
// application's own style. Set on each bar by CMenuTable::OpenWithKeys, which owns it.

#include <QProxyStyle>

class CMenuBarStyle final : public QProxyStyle {
    Q_OBJECT
public:
    CMenuBarStyle();

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};
