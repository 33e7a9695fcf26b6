/*
 * Shows the currency table of the options as rows of edit fields and turns the rows back into a
 * table on OK. The constructor fills m_names and m_factors in row order, and accept reads both by
 * the same index, so the two lists must stay parallel. Nothing is written to the options before
 * accept, so Cancel leaves the table as it was.
 */
#include "ui/CurrenciesDlg.h"

#include "calc/CurrencyTable.h"
#include "calc/FixedPoint.h"
#include "core/CarStore.h"
#include "core/Options.h"
#include "core/StringTable.h"
#include "ui/MessagePrompt.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <vector>

QString CCurrenciesDlg::FactorText(uint32_t factor) {
    return factor == 1 ? FormatFixed(1, 0, 3) : CCurrencyTable::FormatFactor(factor);
}

CCurrenciesDlg::CCurrenciesDlg(QWidget* parent, CCarStore& store, COptions& options)
    : CPlainDialog(kTemplate, parent), m_options(options) {
    setWindowTitle(CText::tr("Currencies"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(CText::tr("Define additional currencies:"), this), 0, 0, 1, 5);
    const CCurrencyTable* table = options.CurrencyTable();
    const QString home = store.Currency();
    for (int i = 0; i < kRows; ++i) {
        // Without a table each row starts from a default CCurrencyRow, so the dialog still shows
        // all its rows.
        const CCurrencyRow row = table ? table->GetAt(i) : CCurrencyRow();
        auto* one = new QLineEdit(QStringLiteral("1"), this);
        SetControlNumber(one, kOne + i);
        one->setReadOnly(true);
        // A read-only field could still take the focus; this keeps Tab and clicks out of the fixed
        // "1".
        one->setFocusPolicy(Qt::NoFocus);
        one->setAlignment(Qt::AlignRight);
        one->setFixedWidth(one->fontMetrics().horizontalAdvance(QStringLiteral("00")) + 12);
        auto* name = new QLineEdit(row.name, this);
        SetControlNumber(name, kName + i);
        auto* factor = new QLineEdit(this);
        SetControlNumber(factor, kFactor + i);
        factor->setAlignment(Qt::AlignRight);
        factor->setText(FactorText(row.factor));
        auto* homeText = new QLabel(home, this);
        SetControlNumber(homeText, kHomeCurrency + i);

        grid->addWidget(one, i + 1, 0);
        grid->addWidget(name, i + 1, 1);
        grid->addWidget(new QLabel(QStringLiteral("="), this), i + 1, 2);
        grid->addWidget(factor, i + 1, 3);
        grid->addWidget(homeText, i + 1, 4);
        m_names << name;
        m_factors << factor;
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // Row 0 is the heading and rows 1 to 4 are the currencies. The empty row 5 takes the spare
    // height, which pushes the buttons in row 6 to the bottom.
    grid->setRowStretch(kRows + 1, 1);

    QDialogButtonBox* buttons = AddOkCancel();
    grid->addWidget(buttons, kRows + 2, 0, 1, 5);

    m_names.front()->setFocus();
}

void CCurrenciesDlg::accept() {
    std::vector<CCurrencyRow> rows;
    QStringList changed;
    for (int i = 0; i < kRows; ++i) {
        const QString name = m_names[i]->text();
        // A row without a name is dropped together with its factor, and the later ones move up:
        // names in rows 0 and 2 become entries 0 and 1.
        if (name.isEmpty())
            continue;
        FactorFit fit = FactorFit::Exact;
        const uint32_t factor = CCurrencyTable::ParseFactor(m_factors[i]->text(), &fit);
        rows.push_back({name, factor});
        // A factor that had to be rounded, clamped or refused is not what the user typed.
        if (fit != FactorFit::Exact)
            changed << QStringLiteral("1 %1 = %2").arg(name, FactorText(factor));
    }
    // The rebuild comes before the message, which speaks of the factors as already stored.
    if (CCurrencyTable* table = m_options.CurrencyTable())
        table->Rebuild(rows);
    // The message only informs: it offers no way back to the fields, and the dialog closes after
    // it.
    if (!changed.isEmpty())
        CMessagePrompt::Show(this,
                             CText::tr("These factors could not be kept as typed and were stored as:\n%1")
                                 .arg(changed.join(QLatin1Char('\n'))),
                             CPrompt::Buttons::Ok, CPrompt::Icon::Warning);
    CPlainDialog::accept();
}
