#pragma once
// CDatePicker: the date picker of the item dialogs: a date field in the user's short date
// format (four-digit year) with a calendar that drops down. Owned by its dialog.

#include "calc/Date.h"

#include <QDateEdit>

class CDatePicker final : public QDateEdit {
    Q_OBJECT
public:
    explicit CDatePicker(QWidget* parent = nullptr);

    CDate Date() const { return CDate::FromQDate(date()); }
    void SetDate(CDate value) { setDate(value.ToQDate()); }
};
