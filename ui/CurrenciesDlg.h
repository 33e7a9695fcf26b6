#pragma once
// CCurrenciesDlg: the up to four additional currencies and their factors against the home
// currency of the current car, one row each: 1 name = factor home currency. OK rebuilds the
// currency table of the options from the rows that have a name; the table is saved with the
// options later. Borrows the car store (for the home currency) and the options.

#include "ui/PlainDialog.h"

#include <QList>
#include <cstdint>

class CCarStore;
class COptions;
class QLineEdit;

class CCurrenciesDlg final : public CPlainDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 151;
    static constexpr int kRows = 4;
    // Controls of row i are the number plus i.
    static constexpr int kName = 1093;
    static constexpr int kFactor = 1097;
    static constexpr int kHomeCurrency = 1101;
    static constexpr int kOne = 1105;

    CCurrenciesDlg(QWidget* parent, CCarStore& store, COptions& options);

    // A packed factor as the rows show it; the factor 1 with three decimals ("1.000").
    static QString FactorText(uint32_t factor);

public slots:
    void accept() override;

private:
    COptions& m_options;
    QList<QLineEdit*> m_names;
    QList<QLineEdit*> m_factors;
};
