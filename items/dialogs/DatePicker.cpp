#include "items/dialogs/DatePicker.h"

#include "calc/Date.h"

CDatePicker::CDatePicker(QWidget* parent) : QDateEdit(parent) {
    setCalendarPopup(true);
    setDisplayFormat(ShortDateFormat());
    // The zero date is the first day the car data can hold.
    setMinimumDate(QDate(1899, 12, 30));
}
