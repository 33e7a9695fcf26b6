#pragma once
// CAboutDlg: the About box with the program's picture, name, version and the date of the
// program file. Opened modally by the main dialog's "About..."; changes nothing.

#include "ui/PlainDialog.h"

class CAboutDlg final : public CPlainDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 140;
    static constexpr int kVersionText = 1061;
    static constexpr int kDateText = 1092;

    explicit CAboutDlg(QWidget* parent = nullptr);

    // The modification date of the file in the user's date format; "" when it cannot be read.
    static QString FileDateText(const QString& path);
};
