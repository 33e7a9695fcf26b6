#include "ui/InputDlg.h"

#include "calc/CurrencyTable.h"
#include "calc/FixedPoint.h"
#include "core/CarStore.h"
#include "core/Options.h"
#include "core/StringTable.h"
#include "ui/BigInputDlg.h"
#include "ui/CategoriesDlg.h"
#include "ui/CurrenciesDlg.h"
#include "ui/DigitButton.h"
#include "ui/EntryNeighbours.h"
#include "ui/InputLayout.h"
#include "ui/MessagePrompt.h"
#include "ui/Mnemonics.h"
#include "ui/PictureButton.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <algorithm>

namespace {

using Row = CEntryFigures::Row;

QString PicturePath(CEntryFigures::Picture picture) {
    switch (picture) {
    case CEntryFigures::kFull:
        return QStringLiteral(":/gravelynth/refuel-full.svg");
    case CEntryFigures::kPartial:
        return QStringLiteral(":/gravelynth/refuel-partial.svg");
    case CEntryFigures::kMissing:
        return QStringLiteral(":/gravelynth/refuel-missing.svg");
    default:
        return QStringLiteral(":/gravelynth/refuel-none.svg");
    }
}

// Notes keep the handheld's line ends; the edit field wants plain ones.
QString NoteForField(const QString& note) {
    return QString(note).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}
QString NoteFromField(const QString& text) {
    return QString(text)
        .replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

} // namespace

CInputDlg::CInputDlg(CCarStore& store, COptions& options, QWidget* parent)
    : CPlainDialog(kTemplate, parent), m_store(store), m_options(options) {
    setWindowTitle(LoadStringRes(Str::ProgramName));
    CreateControls();
    // As on the handheld, the dialog covers the window it was opened from.
    resize(parent ? parent->size() : QSize(480, 640));
}

CInputDlg::~CInputDlg() = default;

QLabel* CInputDlg::AddText(int number, const QString& text) {
    auto* label = new QLabel(text, this);
    SetControlNumber(label, number);
    return label;
}

void CInputDlg::CreateControls() {
    // The side of a digit button: 11 dialog units of the dialog's font, as its template had it.
    const QFontMetrics metrics(font());
    const int baseUnit =
        (metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) +
         26) /
        52;
    m_digitSide = std::max((11 * baseUnit + 2) / 4, metrics.height() + 4);

    m_dateEdit = new QDateEdit(this);
    SetControlNumber(m_dateEdit, kDate);
    m_dateEdit->setCalendarPopup(true);
    m_dateEdit->setDisplayFormat(ShortDateFormat());
    connect(m_dateEdit, &QDateEdit::dateChanged, this, [this] { DateChanged(); });

    m_category = new QComboBox(this);
    SetControlNumber(m_category, kCategory);
    m_category->setEditable(true);
    m_category->setInsertPolicy(QComboBox::NoInsert);
    m_category->setMinimumContentsLength(10);
    // Wide enough for the longest name it offers, and a name too long for the window loses its
    // end, not its beginning ("Main...", never "ntenance").
    m_category->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_category->view()->setTextElideMode(Qt::ElideRight);
    connect(m_category, &QComboBox::activated, this, &CInputDlg::CategoryChanged);
    connect(m_category, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (text != CMnemonics::Plain(LoadStringRes(Str::EditCategories)))
            m_categoryText = text;
    });

    for (const CInputLayout::RowPlan& plan : CInputLayout::Rows())
        for (int i = 0; i < plan.digits; ++i) {
            auto* button = new CDigitButton(this, plan.first + i);
            button->SetArrowKeys(true);
            button->SetDigitSetter([this](CDigitButton& b, int digit) { SetDigitFromButton(b, digit); });
            m_rows[plan.row] << button;
        }
    // After the last price digit the keys go back to the odometer; hidden rows are passed over.
    QList<CDigitButton*> all;
    for (const auto& row : m_rows)
        all << row;
    CDigitButton::ChainInOrder(all);

    for (int number : {kOdometerThousands, kDistanceThousands, kCostThousands})
        AddText(number, QStringLiteral("."))->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    for (int number : {kOdometerDecimal, kDistanceDecimal, kCostDecimal, kFuelDecimal, kPriceDecimal})
        AddText(number, QStringLiteral("."))->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);

    m_distanceUnit = AddText(kDistanceUnit, QString());
    m_volumeUnit = AddText(kVolumeUnit, QString());
    m_priceUnit = AddText(kPriceUnit, QString());
    for (QLabel* unit : {m_distanceUnit, m_volumeUnit, m_priceUnit})
        unit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_currency = new QComboBox(this);
    SetControlNumber(m_currency, kCurrency);
    m_currency->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(m_currency, &QComboBox::activated, this, &CInputDlg::CurrencyChanged);

    m_picture = new CPictureButton(this, kRefuelPicture, QSize(20, 10));
    // Reached by Tab after the fuel row, so the keyboard can set the mark with Space.
    m_picture->setFocusPolicy(Qt::TabFocus);
    m_picture->setCursor(Qt::PointingHandCursor);
    m_picture->setToolTip(CText::tr("Refuel mark: full, missing refuel, partial refuel"));
    connect(m_picture, &QAbstractButton::clicked, this, &CInputDlg::ToggleRefuelMark);

    m_creditSign = AddText(kCreditSign, QStringLiteral("-"));
    m_creditSign->setAlignment(Qt::AlignCenter);
    m_creditSign->hide();

    m_hint = AddText(kFirstEntryHint,
                     CText::tr("Please enter your start date and odometer value by tapping on the "
                               "buttons above.\nThis should be at a full refuel."));
    m_hint->setWordWrap(true);
    m_hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_hint->hide();

    m_noteEdit = new QPlainTextEdit(this);
    SetControlNumber(m_noteEdit, kNote);
    // Enter starts a new line in the note; Tab moves on, as everywhere else in the dialog.
    m_noteEdit->setTabChangesFocus(true);
    m_noteEdit->setPlaceholderText(LoadStringRes(Str::Note));

    m_big = new CPictureButton(this, kBig, QSize(37, 37));
    m_big->SetPictures(QStringLiteral(":/gravelynth/big.svg"),
                       QStringLiteral(":/gravelynth/big-pressed.svg"));
    m_big->setToolTip(CText::tr("Big Input"));
    connect(m_big, &QAbstractButton::clicked, this, &CInputDlg::BigInput);

    m_ok = new QPushButton(CText::tr("OK"), this);
    SetControlNumber(m_ok, kOk);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &CInputDlg::Store);
    m_cancel = new QPushButton(CText::tr("Cancel"), this);
    SetControlNumber(m_cancel, kCancel);
    connect(m_cancel, &QPushButton::clicked, this, &CInputDlg::reject);
    m_remove = new QPushButton(CText::tr("Remove"), this);
    SetControlNumber(m_remove, kRemove);
    connect(m_remove, &QPushButton::clicked, this, &CInputDlg::Remove);
    m_remove->hide();
    // Enter taps the digit button tapped or typed last; Ctrl+Enter stores from anywhere.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &CInputDlg::Store);

    // The keyboard walks the dialog as it is read, line by line: date, category, the odometer
    // and the big-input button beside it, distance, cost and currency, the refuel mark and fuel,
    // price, note, buttons.
    QWidget* previous = m_dateEdit;
    auto chain = [&previous](QWidget* next) {
        setTabOrder(previous, next);
        previous = next;
    };
    chain(m_category);
    for (CDigitButton* b : m_rows[CEntryFigures::kOdometer])
        chain(b);
    chain(m_big);
    for (CDigitButton* b : m_rows[CEntryFigures::kDistance])
        chain(b);
    for (CDigitButton* b : m_rows[CEntryFigures::kCost])
        chain(b);
    chain(m_currency);
    chain(m_picture);
    for (CDigitButton* b : m_rows[CEntryFigures::kFuel])
        chain(b);
    for (CDigitButton* b : m_rows[CEntryFigures::kPrice])
        chain(b);
    chain(m_noteEdit);
    chain(m_ok);
    chain(m_cancel);
    chain(m_remove);
}

bool CInputDlg::Initialise() {
    if (m_initialised)
        return m_initialisedOk;
    m_initialised = true;

    const LocaleSeparatorTexts& separators = LocaleSeparators();
    if (!separators.thousands.isEmpty())
        for (int number : {kOdometerThousands, kDistanceThousands, kCostThousands})
            Text(number)->setText(separators.thousands);
    if (!separators.decimal.isEmpty())
        for (int number : {kOdometerDecimal, kDistanceDecimal, kCostDecimal, kFuelDecimal, kPriceDecimal})
            Text(number)->setText(separators.decimal);

    FillCurrencies();
    m_distanceUnit->setText(m_store.DistanceUnitText());
    m_volumeUnit->setText(m_store.VolumeUnitText());
    m_priceUnit->setText(PriceUnitText());
    m_previousCurrency = m_store.Currency();

    if (m_recordId != 0) {
        if (!m_store.ReadEntry(m_recordId, m_entry)) {
            CMessagePrompt::Show(parentWidget(),
                                 CText::tr("The entry cannot be read; it may have been removed."),
                                 CPrompt::Buttons::Ok, CPrompt::Icon::Error);
            return false;
        }
        m_remove->show();
        m_credit = m_entry.IsCredit();
        // Imported entries may hold more digits than the rows: say so before OK stores less.
        if (m_entry.Odometer() != CEntryFigures::Fit(CEntryFigures::kOdometer, m_entry.Odometer()) ||
            m_entry.Cost() != CEntryFigures::Fit(CEntryFigures::kCost, m_entry.Cost()) ||
            m_entry.Fuel() != CEntryFigures::Fit(CEntryFigures::kFuel, m_entry.Fuel()))
            CMessagePrompt::Show(
                parentWidget(),
                CText::tr("This entry has values with more digits than the input shows. OK stores only "
                          "the digits shown; Cancel keeps the entry as it is."),
                CPrompt::Buttons::Ok, CPrompt::Icon::Warning);
    } else {
        CLogEntry last;
        if (m_store.LastEntryUpTo(TodayDate(), last))
            m_entry = last;
        else
            m_firstEntry = true;
        m_entry.SetDate(TodayDate());
        m_entry.ClearRecordId();
        m_entry.SetFuel(0);
        m_entry.SetCost(0);
        m_entry.SetNote(m_presetNote);
        if (m_presetCategory.isEmpty())
            m_presetCategory = m_options.inputcat;
        m_entry.SetCategory(m_presetCategory);
        m_entry.ClearRefuelMarks();
        m_entry.SetCredit(m_credit);
    }
    m_mark = m_entry.IsPartialRefuel()   ? CEntryFigures::Mark::Partial
             : m_entry.IsMissingRefuel() ? CEntryFigures::Mark::Missing
                                         : CEntryFigures::Mark::None;

    FillCategories();
    m_date = m_entry.Date();
    m_note = m_entry.Note();
    m_category->setEditText(m_entry.Category());
    m_category->lineEdit()->setCursorPosition(0);

    m_figures.SetValue(CEntryFigures::kOdometer, m_entry.Odometer());
    m_figures.SetValue(CEntryFigures::kDistance, 0);
    m_figures.SetValue(CEntryFigures::kCost, m_entry.Cost());
    m_figures.SetValue(CEntryFigures::kFuel, m_entry.Fuel());
    m_figures.SetBase(m_entry.Odometer());
    m_figures.ComputePrice();
    m_figures.SetMinimum(Neighbours().MinimumOdometer(m_date));
    if (m_recordId == 0 && m_options.presetinput)
        PresetLastInput(m_entry.Category());
    ShowFigures();

    for (int number : CInputLayout::HiddenControls(m_firstEntry, m_credit, m_recordId != 0))
        findChild<QWidget*>(QString::number(number))->hide();
    m_hint->setVisible(m_firstEntry);
    m_creditSign->setVisible(m_credit);

    {
        const QSignalBlocker block(m_dateEdit);
        m_dateEdit->setDate(m_date.ToQDate());
    }
    m_noteEdit->setPlainText(NoteForField(m_note));
    UpdateRefuelPicture();
    ApplyLayout();
    // The odometer comes first in every mode, so typing can start at once.
    m_rows[CEntryFigures::kOdometer].front()->setFocus(Qt::OtherFocusReason);
    m_initialisedOk = true;
    return true;
}

int CInputDlg::exec() {
    if (!Initialise())
        return kCancel;
    return CPlainDialog::exec();
}

void CInputDlg::showEvent(QShowEvent* event) {
    Initialise();
    CPlainDialog::showEvent(event);
    // Not where "Big" is hidden: the big input would fill rows the user cannot see.
    if (!m_bigPosted && m_initialisedOk && m_recordId == 0 && m_options.usebigbuttonform &&
        !m_big->isHidden()) {
        m_bigPosted = true;
        // As a posted click: the big input opens once this dialog runs.
        QTimer::singleShot(0, m_big, &QAbstractButton::click);
    }
}

void CInputDlg::resizeEvent(QResizeEvent* event) {
    CPlainDialog::resizeEvent(event);
    ApplyLayout();
}

QLabel* CInputDlg::Text(int number) const {
    return findChild<QLabel*>(QString::number(number));
}

void CInputDlg::FillCurrencies() {
    m_currency->clear();
    m_currency->addItem(m_store.Currency());
    if (const CCurrencyTable* table = m_options.CurrencyTable())
        for (int i = 0; i < table->Count(); ++i) {
            const QString name = table->GetAt(i).name;
            if (!name.isEmpty())
                m_currency->addItem(name);
        }
    m_currency->addItem(QStringLiteral("..."));
    m_currency->setCurrentIndex(0);
}

void CInputDlg::FillCategories() {
    m_category->clear();
    for (QString name = m_store.FirstCategory(); !name.isEmpty(); name = m_store.NextCategory())
        m_category->addItem(name);
    m_category->addItem(CMnemonics::Plain(LoadStringRes(Str::EditCategories)));
}

QString CInputDlg::PriceUnitText() const {
    return QStringLiteral("%1/%2").arg(m_currency->currentText(), m_store.VolumeUnitText());
}

void CInputDlg::SetDigitFromButton(CDigitButton& button, int digit) {
    Row row;
    int position;
    if (!CInputLayout::DigitPlace(button.objectName().toInt(), &row, &position))
        return;
    m_figures.SetDigit(row, position, digit);
    ShowFigures();
    UpdateRefuelPicture();
}

void CInputDlg::ShowFigures() {
    for (int row = 0; row < CEntryFigures::kRowCount; ++row)
        CDigitButton::WriteRow(m_rows[row], m_figures.Value(Row(row)));
}

void CInputDlg::UpdateRefuelPicture() {
    const auto picture = CEntryFigures::RefuelPicture(m_firstEntry || m_credit, m_mark,
                                                      CDigitButton::ReadRow(m_rows[CEntryFigures::kFuel]));
    m_picture->setVisible(picture != CEntryFigures::kHidden);
    if (picture != CEntryFigures::kHidden)
        m_picture->SetPictures(PicturePath(picture));
}

void CInputDlg::ToggleRefuelMark() {
    m_mark = CEntryFigures::ToggledMark(m_mark, CDigitButton::ReadRow(m_rows[CEntryFigures::kFuel]));
    UpdateRefuelPicture();
}

void CInputDlg::TakeDateAndNote() {
    m_date = CDate::FromQDate(m_dateEdit->date());
    m_note = NoteFromField(m_noteEdit->toPlainText());
}

CEntryNeighbours CInputDlg::Neighbours() {
    return CEntryNeighbours(m_store, m_recordId);
}

void CInputDlg::DateChanged() {
    TakeDateAndNote();
    CEntryNeighbours neighbours = Neighbours();
    CLogEntry e;
    const uint32_t minimum = neighbours.MinimumOdometer(m_date);
    const uint32_t later = neighbours.EntryAfter(m_date.AddDays(1), e) ? e.Odometer() : 0;
    uint32_t base = 0;
    const bool rebase = m_recordId == 0 && neighbours.LastEntryUpTo(m_date, e);
    if (rebase)
        base = e.Odometer();
    m_figures.DateChanged(minimum, later, rebase ? &base : nullptr);
    ShowFigures();
}

void CInputDlg::CurrencyChanged(int index) {
    if (index == m_currency->count() - 1) {
        // The last item edits the currencies; the list then starts again at the home currency.
        CCurrenciesDlg currencies(this, m_store, m_options);
        currencies.exec();
        FillCurrencies();
        index = 0;
    }
    const QString currency = m_currency->itemText(index);
    if (m_recordId != 0 && !m_previousCurrency.isEmpty() && currency != m_previousCurrency) {
        if (const CCurrencyTable* table = m_options.CurrencyTable()) {
            const uint32_t shown = CDigitButton::ReadRow(m_rows[CEntryFigures::kCost]);
            m_figures.SetValue(CEntryFigures::kCost,
                               table->FromHome(table->ToHome(shown, m_previousCurrency), currency));
            m_figures.ComputePrice();
            ShowFigures();
            UpdateRefuelPicture();
        }
    }
    m_priceUnit->setText(PriceUnitText());
    m_previousCurrency = currency;
    ApplyLayout();
}

void CInputDlg::CategoryChanged(int index) {
    if (index == m_category->count() - 1) {
        // "Edit Categories..." is a command, not a name: the field keeps the category it had.
        const QString kept = m_categoryText;
        CCategoriesDlg categories(m_store, this);
        if (categories.exec() == kOk)
            FillCategories();
        m_category->setEditText(kept);
        return;
    }
    if (m_options.presetinput)
        PresetLastInput(m_category->itemText(index));
}

void CInputDlg::PresetLastInput(const QString& category) {
    if (category.isEmpty() || m_recordId != 0 || CDigitButton::ReadRow(m_rows[CEntryFigures::kCost]) != 0)
        return;
    CLogEntry e;
    if (Neighbours().LastOfCategory(TodayDate(), category, e) && m_figures.Preset(e.Cost(), e.Fuel())) {
        ShowFigures();
        UpdateRefuelPicture();
    }
}

void CInputDlg::BigInput() {
    TakeDateAndNote();
    CBigInputDlg big(this);
    big.SetDate(m_date);
    big.SetMileage(CDigitButton::ReadRow(m_rows[CEntryFigures::kOdometer]));
    big.SetFuel(CDigitButton::ReadRow(m_rows[CEntryFigures::kFuel]));
    big.SetCost(CDigitButton::ReadRow(m_rows[CEntryFigures::kCost]));
    if (big.exec() != kOk)
        return;
    if (big.Date().IsValid()) {
        const QSignalBlocker block(m_dateEdit);
        m_dateEdit->setDate(big.Date().ToQDate());
    }
    DateChanged();
    m_figures.TakeBigInput(big.Mileage(), big.Fuel(), big.Cost());
    ShowFigures();
    UpdateRefuelPicture();
}

void CInputDlg::Remove() {
    if (CMessagePrompt::Show(this, LoadStringRes(Str::RemoveRecord), CPrompt::Buttons::OkCancel,
                             CPrompt::Icon::Warning) != CPrompt::Answer::Ok)
        return;
    if (!m_store.DeleteEntry(m_recordId)) {
        CMessagePrompt::Show(this, CText::tr("The entry could not be removed.\n%1").arg(m_store.LastError()),
                             CPrompt::Buttons::Ok, CPrompt::Icon::Error);
        return;
    }
    done(kRemoved);
}

void CInputDlg::Store() {
    TakeDateAndNote();
    const uint32_t odometer = CDigitButton::ReadRow(m_rows[CEntryFigures::kOdometer]);
    CLogEntry later;
    if (Neighbours().EntryAfter(m_date, later) && later.Odometer() < odometer) {
        CMessagePrompt::Show(this,
                             LoadStringRes(Str::OdometerUpTo)
                                 .replace(QLatin1String("%s"), FormatFixed(later.Odometer(), 1, -1)),
                             CPrompt::Buttons::Ok, CPrompt::Icon::Warning);
        return;
    }

    CLogEntry entry = m_entry;
    entry.SetDate(m_date);
    const QString category = m_category->currentText();
    entry.SetCategory(category);
    entry.SetOdometer(odometer);
    uint32_t cost = CDigitButton::ReadRow(m_rows[CEntryFigures::kCost]);
    const QString currency = m_currency->currentText();
    if (currency != m_store.Currency()) {
        if (const CCurrencyTable* table = m_options.CurrencyTable()) {
            bool clamped = false;
            cost = table->ToHome(cost, currency, &clamped);
            if (clamped) {
                CMessagePrompt::Show(
                    this, CText::tr("The cost is too large to be kept in %1.").arg(m_store.Currency()),
                    CPrompt::Buttons::Ok, CPrompt::Icon::Warning);
                return;
            }
        }
    }
    entry.SetCost(cost);
    entry.SetFuel(CDigitButton::ReadRow(m_rows[CEntryFigures::kFuel]));
    entry.SetNote(m_note);
    switch (m_mark) {
    case CEntryFigures::Mark::None:
        entry.ClearRefuelMarks();
        break;
    case CEntryFigures::Mark::Partial:
        entry.SetPartialRefuel();
        break;
    case CEntryFigures::Mark::Missing:
        entry.SetMissingRefuel();
        break;
    }
    entry.SetCredit(m_credit);

    if (!m_store.SaveEntry(entry)) {
        // The typed values stay in the dialog, so OK can be tried again once the cause is gone.
        // A store that lost its file cannot say whether the commit reached the disk, so it must
        // not be told as "nothing was changed".
        const QString text =
            m_store.RecordStore().IsOpen()
                ? CText::tr("The entry could not be saved; nothing was changed.\n%1")
                : CText::tr(
                      "The entry could not be saved, and the data file can no longer be opened; the next "
                      "start shows whether the entry was stored.\n%1");
        CMessagePrompt::Show(this, text.arg(m_store.LastError()), CPrompt::Buttons::Ok, CPrompt::Icon::Error);
        return;
    }
    m_entry = entry;
    m_options.inputcat = category;
    done(kOk);
}

void CInputDlg::ApplyLayout() {
    if (!m_ok)
        return;
    CInputLayout::Input in;
    in.client = size();
    in.w = m_digitSide;
    in.s = fontMetrics().horizontalAdvance(QLatin1Char(' '));
    in.date = m_dateEdit->sizeHint();
    in.category = m_category->sizeHint();
    // A long category name takes the room beside the date, never the date's own.
    in.category.setWidth(std::max(
        std::min(in.category.width(), in.client.width() - in.date.width() - fontMetrics().averageCharWidth()),
        m_category->minimumSizeHint().width()));
    in.date.setHeight(in.category.height());
    in.distanceUnitWidth = m_distanceUnit->sizeHint().width();
    in.volumeUnitWidth = m_volumeUnit->sizeHint().width();
    in.priceUnitWidth = m_priceUnit->sizeHint().width();
    in.currencyWidth = m_currency->sizeHint().width();
    in.buttonHeight = m_ok->sizeHint().height();
    in.removeShown = !m_remove->isHidden();
    for (const auto& [number, rect] : CInputLayout::Rects(in))
        if (QWidget* control = findChild<QWidget*>(QString::number(number)))
            control->setGeometry(rect);
}
