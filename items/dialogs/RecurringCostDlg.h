#pragma once
// CRecurringCostDlg: edits one recurring cost of the current car: title, start and end date,
// interval, amount and category. Changes the item only on OK and never saves it; the list
// dialog that opened it does. Borrows the car store (categories, currency) and the item.

#include "ui/PlainDialog.h"

class CCarStore;
class CDatePicker;
class CRecurringCost;
class QComboBox;
class QLabel;
class QLineEdit;

class CRecurringCostDlg final : public CPlainDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 139;
    static constexpr int kTitle = 1065;
    static constexpr int kFrom = 1071;
    static constexpr int kTo = 1073;
    static constexpr int kInterval = 1075;
    static constexpr int kCost = 1069;
    static constexpr int kCurrency = 1048;
    static constexpr int kCategory = 1067;

    // The list index of an interval: 3, 6 and 12 months have their own, every other is "Month".
    static int IntervalIndex(int32_t months);
    // The months of a list index; 0 for no index.
    static int32_t IntervalOfIndex(int index);

    CRecurringCostDlg(QWidget* parent, CCarStore& store, CRecurringCost& item);

public slots:
    void accept() override;

private:
    CRecurringCost& m_item;
    QLineEdit* m_title = nullptr;
    CDatePicker* m_from = nullptr;
    CDatePicker* m_to = nullptr;
    QComboBox* m_interval = nullptr;
    QLineEdit* m_cost = nullptr;
    QLabel* m_currency = nullptr;
    QComboBox* m_category = nullptr;
};
