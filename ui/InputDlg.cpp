/*
 * Lets the user enter a new log entry or change a stored one, and saves it to the car store.
 * Initialise loads the entry or a template for it once, before the dialog shows. After that each
 * tap, typed number or changed date goes into m_figures, whose rules adjust the other rows;
 * ShowFigures writes the result to the digit buttons and ShowMoves explains what was moved. Store
 * and the refuel picture read the buttons, not m_figures, so ShowFigures has to run before either
 * of them.
 */
#include "ui/InputDlg.h"

#include "calc/CurrencyTable.h"
#include "calc/Date.h"
#include "calc/FixedPoint.h"
#include "core/CarStore.h"
#include "core/Options.h"
#include "core/StringTable.h"
#include "ui/BigInputDlg.h"
#include "ui/CategoriesDlg.h"
#include "ui/CurrenciesDlg.h"
#include "ui/DigitButton.h"
#include "ui/DigitRow.h"
#include "ui/EntryNeighbours.h"
#include "ui/InputLayout.h"
#include "ui/MessagePrompt.h"
#include "core/Mnemonics.h"
#include "ui/PictureButton.h"

#include <QAbstractItemView>
#include <QApplication>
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

// Decimals of each row, from the odometer to the price.
constexpr int kRowDecimals[CEntryFigures::kRowCount] = {1, 1, 2, 3, 3};

// The default is the picture for no fuel; UpdateRefuelPicture does not ask for a path when the
// picture is hidden.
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
    // Existing CR LF pairs are reduced to LF first. Without that step the second replacement would
    // put another CR in front of each LF that already has one.
    return QString(text)
        .replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

} // namespace

// The title set here is provisional: Initialise sets it again once it knows whether this is a
// first entry or a credit.
CInputDlg::CInputDlg(CCarStore& store, COptions& options, QWidget* parent)
    : CPlainDialog(kTemplate, parent), m_store(store), m_options(options) {
    setWindowTitle(WindowTitle());
    CreateControls();
    // As on the handheld, the dialog covers the window it was opened from.
    resize(parent ? parent->size() : QSize(480, 640));
}

CInputDlg::~CInputDlg() = default;

// The control number also serves as the object name, by which Text, Initialise and ApplyLayout
// find the control again.
QLabel* CInputDlg::AddText(int number, const QString& text) {
    auto* label = new QLabel(text, this);
    SetControlNumber(label, number);
    return label;
}

// The side of a square digit button, taken from the font so that it grows with the text. With an
// average character width of 7 and a height of 16, the width rule gives (77 + 2) / 4 = 19 and the
// height rule (224 + 4) / 8 = 28, so the side is 28 pixels.
int CInputDlg::DigitSide(const QFont& font) {
    // Dialog units: a quarter of the font's average character width, an eighth of its height.
    const QFontMetrics metrics(font);
    // Adding 26 before dividing by the 52 letters rounds the average to the nearest pixel instead
    // of down.
    const int baseX =
        (metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) +
         26) /
        52;
    const int baseY = metrics.height();
    // The template's 11 units were square on the handheld's screen; on a desktop font the
    // height of a push button, 14 vertical units, is what keeps the digit readable and tappable.
    return std::max((11 * baseX + 2) / 4, (14 * baseY + 4) / 8);
}

// The modes are tested in order of precedence: a stored entry is titled as an edit even when it is
// a credit, and a first entry comes before a credit.
QString CInputDlg::WindowTitle() const {
    const QString car = m_store.CurrentCarName();
    QString mode;
    if (m_recordId != 0)
        mode = CText::tr("Edit Entry");
    else if (m_firstEntry)
        mode = CText::tr("First Entry");
    else if (m_credit)
        mode = CText::tr("Credit");
    else
        mode = CText::tr("New Entry");
    return car.isEmpty() ? mode : CText::tr("%1 – %2").arg(mode, car);
}

QString CInputDlg::RowNote(CEntryFigures::Row row) const {
    return m_notes[row] ? m_notes[row]->text() : QString();
}

// Makes the controls and their connections without any entry data. Texts that depend on the car or
// the locale are filled in by Initialise, and positions are set by ApplyLayout.
void CInputDlg::CreateControls() {
    m_digitSide = DigitSide(font());

    m_dateEdit = new QDateEdit(this);
    SetControlNumber(m_dateEdit, kDate);
    m_dateEdit->setCalendarPopup(true);
    m_dateEdit->setDisplayFormat(ShortDateFormat());
    connect(m_dateEdit, &QDateEdit::dateChanged, this, [this] { DateChanged(); });

    m_category = new QComboBox(this);
    SetControlNumber(m_category, kCategory);
    m_category->setEditable(true);
    // By default Enter would append a typed name to the list. The command to edit categories must
    // stay the last item, because CategoryChanged recognises it by its index.
    m_category->setInsertPolicy(QComboBox::NoInsert);
    m_category->setMinimumContentsLength(10);
    // Wide enough for the longest name it offers, and a name too long for the window loses its
    // end, not its beginning ("Main...", never "ntenance").
    m_category->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_category->view()->setTextElideMode(Qt::ElideRight);
    // This signal comes only from a choice by the user, so filling the list or setting the text in
    // code does not run CategoryChanged.
    connect(m_category, &QComboBox::activated, this, &CInputDlg::CategoryChanged);
    // Choosing the command puts its text into the field before CategoryChanged runs. Leaving that
    // text out here keeps the last real name, which CategoryChanged then restores.
    connect(m_category, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (text != CMnemonics::Plain(LoadStringRes(Str::EditCategories)))
            m_categoryText = text;
    });

    const QString labelTexts[CEntryFigures::kRowCount] = {CText::tr("Odometer"), CText::tr("Distance"),
                                                          CText::tr("Cost"), CText::tr("Fuel"),
                                                          CText::tr("Price")};
    QFont noteFont = font();
    // A font sized in pixels reports a point size of -1; its size is left as it is.
    if (noteFont.pointSizeF() > 0)
        noteFont.setPointSizeF(noteFont.pointSizeF() * 0.9);
    for (const CInputLayout::RowPlan& plan : CInputLayout::Rows()) {
        for (int i = 0; i < plan.digits; ++i) {
            // The digits of a row have consecutive numbers from the left, which
            // CInputLayout::DigitPlace turns back into row and position when a button is used.
            auto* button = new CDigitButton(this, plan.first + i);
            button->SetArrowKeys(true);
            // The button hands its digit to the dialog, so that the figures decide what the whole
            // row shows.
            button->SetDigitSetter([this](CDigitButton& b, int digit) { SetDigitFromButton(b, digit); });
            m_rows[plan.row] << button;
        }
        const Row row = plan.row;
        auto* digitRow = new CDigitRow(this, m_rows[row], kRowDecimals[row]);
        m_digitRows[row] = digitRow;
        connect(digitRow, &CDigitRow::Typed, this, [this, row](uint32_t value) { RowTyped(row, value); });
        connect(digitRow, &CDigitRow::Finished, this, [this, row] { RowFinished(row); });
        connect(digitRow, &CDigitRow::Refused, this, [this, row] { RowRefused(row); });

        m_labels[row] = AddText(CInputLayout::LabelOf(row), labelTexts[row]);
        m_labels[row]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_labels[row]->setBuddy(digitRow->TabStop());
        m_notes[row] = AddText(CInputLayout::NoteOf(row), QString());
        m_notes[row]->setFont(noteFont);
        m_notes[row]->setWordWrap(true);
        m_notes[row]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }

    // The dots here and below are placeholders that Initialise replaces when the locale supplies
    // its own separators.
    for (int number : {kOdometerThousands, kDistanceThousands, kCostThousands})
        AddText(number, QStringLiteral("."))->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    for (int number : {kOdometerDecimal, kDistanceDecimal, kCostDecimal, kFuelDecimal, kPriceDecimal})
        AddText(number, QStringLiteral("."))->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);

    m_distanceUnit = AddText(kDistanceUnit, QString());
    m_distanceRowUnit = AddText(kDistanceRowUnit, QString());
    m_volumeUnit = AddText(kVolumeUnit, QString());
    m_priceUnit = AddText(kPriceUnit, QString());
    for (QLabel* unit : {m_distanceUnit, m_distanceRowUnit, m_volumeUnit, m_priceUnit})
        unit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_currency = new QComboBox(this);
    SetControlNumber(m_currency, kCurrency);
    m_currency->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // As with the category, only a choice by the user arrives here, so FillCurrencies can select
    // an item without starting a conversion.
    connect(m_currency, &QComboBox::activated, this, &CInputDlg::CurrencyChanged);

    m_picture = new CPictureButton(this, kRefuelPicture, QSize(20, 10));
    // Reached by Tab after the fuel row, so the keyboard can set the mark with Space.
    m_picture->setFocusPolicy(Qt::TabFocus);
    m_picture->setCursor(Qt::PointingHandCursor);
    m_picture->setToolTip(CText::tr("Refuel mark: full, missing refuel, partial refuel"));
    connect(m_picture, &QAbstractButton::clicked, this, &CInputDlg::ToggleRefuelMark);

    // Hidden until Initialise knows the mode, as are the hint and the Remove button below.
    m_creditSign = AddText(kCreditSign, QStringLiteral("-"));
    m_creditSign->setAlignment(Qt::AlignCenter);
    m_creditSign->hide();

    m_hint = AddText(
        kFirstEntryHint,
        CText::tr("This is the first entry of the car: enter the date and the odometer reading of a "
                  "full refuel (type the reading, or tap the digits above).\nThe next full refuel then "
                  "gives the first consumption figure."));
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
    // Enter stores from every row (OK is the default, a digit button never is); Ctrl+Enter
    // stores from anywhere, the note field included.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &CInputDlg::Store);

    // Tab goes from number to number first, the way a refuel is typed: odometer, distance,
    // cost, fuel, price (each row one stop), then the date, the category, the currency, the
    // refuel mark, the note, "Big" and the buttons.
    QWidget* previous = m_rows[CEntryFigures::kOdometer].front();
    // Each call links the widget to the one before it, so the order of the calls is the Tab order.
    auto chain = [&previous](QWidget* next) {
        setTabOrder(previous, next);
        previous = next;
    };
    // The first odometer button starts the chain and must not be linked to itself.
    for (const auto& row : m_rows)
        for (CDigitButton* b : row)
            if (b != previous)
                chain(b);
    for (QWidget* w : std::initializer_list<QWidget*>{m_dateEdit, m_category, m_currency, m_picture,
                                                      m_noteEdit, m_big, m_ok, m_cancel, m_remove})
        chain(w);
}

// Loads the entry into the controls, once. Both exec and showEvent call it, so it works whether or
// not the dialog was started through exec; later calls return the first result.
bool CInputDlg::Initialise() {
    if (m_initialised)
        return m_initialisedOk;
    // Set before the work starts, so a failed attempt is not repeated and a call made while one of
    // the prompts below is open does not start the loading again. m_initialisedOk is set at the
    // very end.
    m_initialised = true;

    const LocaleSeparatorTexts& separators = LocaleSeparators();
    if (!separators.thousands.isEmpty())
        for (int number : {kOdometerThousands, kDistanceThousands, kCostThousands})
            Text(number)->setText(separators.thousands);
    if (!separators.decimal.isEmpty())
        for (int number : {kOdometerDecimal, kDistanceDecimal, kCostDecimal, kFuelDecimal, kPriceDecimal})
            Text(number)->setText(separators.decimal);

    // Must come before PriceUnitText, which reads the selected currency from this list.
    FillCurrencies();
    m_distanceUnit->setText(m_store.DistanceUnitText());
    m_distanceRowUnit->setText(m_store.DistanceUnitText());
    m_volumeUnit->setText(m_store.VolumeUnitText());
    m_priceUnit->setText(PriceUnitText());
    // The shown cost starts out in the home currency; CurrencyChanged converts from this one.
    m_previousCurrency = m_store.Currency();

    if (m_recordId != 0) {
        if (!m_store.ReadEntry(m_recordId, m_entry)) {
            // The prompt belongs to the parent, because this dialog is not on the screen yet.
            CMessagePrompt::Show(parentWidget(),
                                 CText::tr("The entry cannot be read; it may have been removed."),
                                 CPrompt::Buttons::Ok, CPrompt::Icon::Error);
            return false;
        }
        m_remove->show();
        // For a stored entry its own kind decides, whatever mode was set before.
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
        // A new entry starts as a copy of the last entry up to today, which brings its odometer
        // along. What belongs to that one refuel is then cleared. When there is no such entry, the
        // dialog goes into first-entry mode.
        CLogEntry last;
        if (m_store.LastEntryUpTo(TodayDate(), last))
            m_entry = last;
        else
            m_firstEntry = true;
        m_entry.SetDate(TodayDate());
        // The copy must not keep the record id of the entry it was taken from.
        m_entry.ClearRecordId();
        m_entry.SetFuel(0);
        m_entry.SetCost(0);
        m_entry.SetNote(m_presetNote);
        // The fallback is the category of the last entry stored through this dialog; see the end
        // of Store.
        if (m_presetCategory.isEmpty())
            m_presetCategory = m_options.inputcat;
        m_entry.SetCategory(m_presetCategory);
        m_entry.ClearRefuelMarks();
        m_entry.SetCredit(m_credit);
    }
    // When an entry carries both marks, partial wins.
    m_mark = m_entry.IsPartialRefuel()   ? CEntryFigures::Mark::Partial
             : m_entry.IsMissingRefuel() ? CEntryFigures::Mark::Missing
                                         : CEntryFigures::Mark::None;

    // The list is filled before the text is set, since filling it can change the text in the
    // field.
    FillCategories();
    m_date = m_entry.Date();
    m_note = m_entry.Note();
    m_category->setEditText(m_entry.Category());
    // Shows the start of a name that is longer than the field.
    m_category->lineEdit()->setCursorPosition(0);

    m_figures.SetValue(CEntryFigures::kOdometer, m_entry.Odometer());
    m_figures.SetValue(CEntryFigures::kDistance, 0);
    m_figures.SetValue(CEntryFigures::kCost, m_entry.Cost());
    m_figures.SetValue(CEntryFigures::kFuel, m_entry.Fuel());
    // For a new entry the base is the last entry's reading, so the distance starts at 0 and grows
    // as the odometer does. For an edited entry it is the entry's own stored reading.
    m_figures.SetBase(m_entry.Odometer());
    // The price is worked out from cost and fuel, and the rule about the last digit applies here
    // too: a stored 50.00 for 40.000 shows 1.249. No note appears, as ShowMoves is not called.
    m_figures.ComputePrice();
    // Needs m_date, which was set above.
    UpdateMinimum();
    if (m_recordId == 0 && m_options.presetinput)
        PresetLastInput(m_entry.Category());
    ShowFigures();

    // Each number in this list must belong to an existing child, because the result is used
    // without a check.
    for (int number : CInputLayout::HiddenControls(m_firstEntry, m_credit, m_recordId != 0))
        findChild<QWidget*>(QString::number(number))->hide();
    m_hint->setVisible(m_firstEntry);
    m_creditSign->setVisible(m_credit);
    if (m_credit)
        m_labels[CEntryFigures::kCost]->setText(CText::tr("Credit"));
    setWindowTitle(WindowTitle());

    {
        // Without the blocker DateChanged would run now and read the note field, which is still
        // empty, over the note just loaded into m_note. It could also move the stored odometer
        // before the user has touched anything.
        const QSignalBlocker block(m_dateEdit);
        m_dateEdit->setDate(m_date.ToQDate());
    }
    m_noteEdit->setPlainText(NoteForField(m_note));
    // Comes after ShowFigures, because it reads the fuel from the buttons.
    UpdateRefuelPicture();
    ApplyLayout();
    // The odometer comes first in every mode, so typing can start at once.
    m_digitRows[CEntryFigures::kOdometer]->TabStop()->setFocus(Qt::OtherFocusReason);
    m_initialisedOk = true;
    return true;
}

// When the entry cannot be loaded, the caller gets the same answer as for Cancel and the dialog
// never appears.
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
        // Showing the dialog again must not open the big input a second time.
        m_bigPosted = true;
        // As a posted click: the big input opens once this dialog runs.
        QTimer::singleShot(0, m_big, &QAbstractButton::click);
    }
}

void CInputDlg::resizeEvent(QResizeEvent* event) {
    CPlainDialog::resizeEvent(event);
    ApplyLayout();
}

// Null when no label has that number.
QLabel* CInputDlg::Text(int number) const {
    return findChild<QLabel*>(QString::number(number));
}

// CurrencyChanged relies on this order: the home currency at index 0 and the item that opens the
// currency dialog at the end.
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

// The store's walk through its categories ends with an empty name. The command has to come last.
void CInputDlg::FillCategories() {
    m_category->clear();
    for (QString name = m_store.FirstCategory(); !name.isEmpty(); name = m_store.NextCategory())
        m_category->addItem(name);
    m_category->addItem(CMnemonics::Plain(LoadStringRes(Str::EditCategories)));
}

QString CInputDlg::PriceUnitText() const {
    return QStringLiteral("%1/%2").arg(m_currency->currentText(), m_store.VolumeUnitText());
}

// The pattern for every change to the figures: clear the old moves, change, show the rows, then
// the picture, which reads the fuel from the rows, and last the notes on what was moved.
void CInputDlg::SetDigitFromButton(CDigitButton& button, int digit) {
    Row row;
    int position;
    if (!CInputLayout::DigitPlace(button.objectName().toInt(), &row, &position))
        return;
    m_figures.ClearMoves();
    m_figures.SetDigit(row, position, digit);
    ShowFigures();
    UpdateRefuelPicture();
    ShowMoves();
}

// Runs while the user is typing, so the odometer may still be below its lower bound here;
// RowFinished applies it.
void CInputDlg::RowTyped(Row row, uint32_t value) {
    m_figures.ClearMoves();
    m_figures.Type(row, value);
    ShowFigures();
    UpdateRefuelPicture();
    ShowMoves();
}

// Applies the bound that was held back during typing. When no rule moved a row, the display is
// already right and nothing is redrawn.
void CInputDlg::RowFinished(Row row) {
    m_figures.ClearMoves();
    m_figures.FinishTyping(row);
    bool moved = false;
    for (int r = 0; r < CEntryFigures::kRowCount; ++r)
        moved = moved || m_figures.Moved(Row(r)) != CEntryFigures::Move::None;
    if (!moved)
        return;
    // Tells FinishTyping, and through it Store, that the shown figures are no longer the ones
    // typed.
    m_finishMoved = true;
    ShowFigures();
    UpdateRefuelPicture();
    ShowMoves();
}

// The figures stay unchanged, so the note remains until the row gets another value.
void CInputDlg::RowRefused(Row row) {
    QApplication::beep();
    SetNote(row, CText::tr("No more digits fit here"));
}

// Ends typing in all rows and returns true when that moved a figure. The flag is cleared first and
// read last, because RowFinished sets it while the rows finish.
bool CInputDlg::FinishTyping() {
    m_finishMoved = false;
    for (CDigitRow* row : m_digitRows)
        row->FinishTyping();
    return m_finishMoved;
}

// Remembers the row's value along with the text; ShowMoves compares against it to see whether the
// note is outdated. The tooltip gives the full text when the label is too small for it.
void CInputDlg::SetNote(Row row, const QString& text) {
    m_notes[row]->setText(text);
    m_notes[row]->setToolTip(text);
    m_noteValues[row] = m_figures.Value(row);
}

// Turns the reasons recorded by the last change into the notes beside the rows. Call it after the
// change and before the next ClearMoves.
void CInputDlg::ShowMoves() {
    for (int r = 0; r < CEntryFigures::kRowCount; ++r) {
        const Row row = Row(r);
        const QString value = FormatFixed(m_figures.Value(row), kRowDecimals[row], -1);
        QString text;
        switch (m_figures.Moved(row)) {
        case CEntryFigures::Move::None:
            // A note stays until its row changes again.
            if (m_figures.Value(row) != m_noteValues[row])
                SetNote(row, QString());
            // Goes on to the next row; SetNote at the end of the loop would otherwise wipe a note
            // that still applies.
            continue;
        case CEntryFigures::Move::RaisedToMinimum:
            // Without an earlier entry there is no date to name: the bound is then 1, a reading of
            // 0.1.
            text = m_minimumFrom.IsValid()
                       ? CText::tr("Limited to %1 by the entry of %2").arg(value, FormatDate(m_minimumFrom))
                       : CText::tr("Raised to %1, the lowest reading").arg(value);
            break;
        case CEntryFigures::Move::LoweredToLater:
            // Only DateChanged lowers the odometer, and it sets m_laterFrom before the rule runs.
            text = CText::tr("Limited to %1 by the entry of %2").arg(value, FormatDate(m_laterFrom));
            break;
        case CEntryFigures::Move::PulledToNine:
            text = CText::tr("Rounded to %1: pump prices end in 9").arg(value);
            break;
        case CEntryFigures::Move::TooLarge:
            text = CText::tr("Too large for this row: only the last digits show");
            break;
        }
        SetNote(row, text);
    }
}

// Finds both the lowest reading and the date of the entry it comes from. The day before must match
// the one used in MinimumOdometer, or the note would name a different entry from the one that sets
// the bound.
void CInputDlg::UpdateMinimum() {
    CLogEntry before;
    const bool found = Neighbours().LastEntryUpTo(m_date.AddDays(-1), before);
    m_minimumFrom = found ? before.Date() : CDate();
    m_figures.SetMinimum(Neighbours().MinimumOdometer(m_date));
}

// Brings the buttons in line with m_figures. Until this has run, code that reads the rows still
// sees the old digits.
void CInputDlg::ShowFigures() {
    for (int row = 0; row < CEntryFigures::kRowCount; ++row)
        CDigitButton::WriteRow(m_rows[row], m_figures.Value(Row(row)));
}

// Call it after ShowFigures whenever the fuel may have changed, as zero and non-zero fuel have
// different pictures.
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

// Made anew for each use, so it passes over the entry that is being edited at that moment.
CEntryNeighbours CInputDlg::Neighbours() {
    return CEntryNeighbours(m_store, m_recordId);
}

// Moves the odometer into the range the new date allows and, for a new entry, measures the
// distance from another previous entry. The fuel is not touched, so the refuel picture needs no
// update.
void CInputDlg::DateChanged() {
    // A number being typed is done once something else moves the rows.
    FinishTyping();
    TakeDateAndNote();
    CEntryNeighbours neighbours = Neighbours();
    CLogEntry e;
    UpdateMinimum();
    const uint32_t minimum = m_figures.Minimum();
    // Entries of the next day do not lower the reading here: with the 10th chosen, only those from
    // the 12th on count. Store is stricter and compares with the entry from the 11th on.
    const uint32_t later = neighbours.EntryAfter(m_date.AddDays(1), e) ? e.Odometer() : 0;
    // Must be read before the search below, which uses the same variable for its result.
    m_laterFrom = later != 0 ? e.Date() : CDate();
    uint32_t base = 0;
    // An edited entry keeps its base; a null pointer tells the figures so.
    const bool rebase = m_recordId == 0 && neighbours.LastEntryUpTo(m_date, e);
    if (rebase)
        base = e.Odometer();
    m_figures.ClearMoves();
    m_figures.DateChanged(minimum, later, rebase ? &base : nullptr);
    ShowFigures();
    ShowMoves();
}

// Changes the currency the cost is shown in. For an edited entry the amount is converted; for a
// new one the typed number stays and counts as an amount in the chosen currency, which Store
// converts.
void CInputDlg::CurrencyChanged(int index) {
    FinishTyping();
    if (index == m_currency->count() - 1) {
        // The last item edits the currencies; the list then starts again at the home currency.
        CCurrenciesDlg currencies(this, m_store, m_options);
        currencies.exec();
        // Refilled whatever the dialog returned, and selected at index 0, so index has to follow.
        FillCurrencies();
        index = 0;
    }
    const QString currency = m_currency->itemText(index);
    if (m_recordId != 0 && !m_previousCurrency.isEmpty() && currency != m_previousCurrency) {
        if (const CCurrencyTable* table = m_options.CurrencyTable()) {
            const uint32_t shown = CDigitButton::ReadRow(m_rows[CEntryFigures::kCost]);
            m_figures.ClearMoves();
            // The conversion goes through the home currency: from the previous one to home, then
            // from home to the new one.
            m_figures.SetValue(CEntryFigures::kCost,
                               table->FromHome(table->ToHome(shown, m_previousCurrency), currency));
            // The fuel stays and the price follows the converted cost. The direct call does not
            // count as touching a row.
            m_figures.ComputePrice();
            ShowFigures();
            UpdateRefuelPicture();
            ShowMoves();
        }
    }
    m_priceUnit->setText(PriceUnitText());
    // Updated only after the conversion, which needs the old currency.
    m_previousCurrency = currency;
    // The price unit contains the currency name, so its width may have changed.
    ApplyLayout();
}

void CInputDlg::CategoryChanged(int index) {
    if (index == m_category->count() - 1) {
        // "Edit Categories..." is a command, not a name: the field keeps the category it had.
        const QString kept = m_categoryText;
        CCategoriesDlg categories(m_store, this);
        if (categories.exec() == kOk)
            FillCategories();
        // Needed after Cancel as well, since the field then still shows the command's text.
        m_category->setEditText(kept);
        return;
    }
    if (m_options.presetinput)
        PresetLastInput(m_category->itemText(index));
}

// Fills in the price or cost from the last entry of the category. It leaves an edited entry alone,
// and also a cost other than zero, so an amount already entered is not replaced. The search runs
// up to today, not up to the date chosen in the dialog.
void CInputDlg::PresetLastInput(const QString& category) {
    FinishTyping();
    if (category.isEmpty() || m_recordId != 0 || CDigitButton::ReadRow(m_rows[CEntryFigures::kCost]) != 0)
        return;
    CLogEntry e;
    // When Preset returns false it has changed no figure, so there is nothing to show.
    if (Neighbours().LastOfCategory(TodayDate(), category, e) && m_figures.Preset(e.Cost(), e.Fuel())) {
        ShowFigures();
        UpdateRefuelPicture();
    }
}

void CInputDlg::BigInput() {
    // The values passed on below are read from the rows, so a number being typed has to be
    // finished first.
    FinishTyping();
    TakeDateAndNote();
    CBigInputDlg big(this);
    big.SetDate(m_date);
    big.SetMileage(CDigitButton::ReadRow(m_rows[CEntryFigures::kOdometer]));
    big.SetFuel(CDigitButton::ReadRow(m_rows[CEntryFigures::kFuel]));
    big.SetCost(CDigitButton::ReadRow(m_rows[CEntryFigures::kCost]));
    if (big.exec() != kOk)
        return;
    if (big.Date().IsValid()) {
        // With the signal blocked, the call below is the only run of DateChanged. It is made
        // explicitly because setting the same date again would send no signal.
        const QSignalBlocker block(m_dateEdit);
        m_dateEdit->setDate(big.Date().ToQDate());
    }
    // Has to come before TakeBigInput: the new reading is then checked against the bound and base
    // of the new date, and a short mileage is added to the odometer as adjusted for that date.
    DateChanged();
    m_figures.ClearMoves();
    m_figures.TakeBigInput(big.Mileage(), big.Fuel(), big.Cost());
    ShowFigures();
    UpdateRefuelPicture();
    ShowMoves();
}

// The dialog closes with its own result code only after the store has deleted the entry; after a
// failure it stays open.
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
    // A number still being typed is bounded first; when that moves it, the note says so and
    // the next OK stores what is shown.
    if (FinishTyping())
        return;
    TakeDateAndNote();
    const uint32_t odometer = CDigitButton::ReadRow(m_rows[CEntryFigures::kOdometer]);
    CLogEntry later;
    // An equal reading is accepted; only a later entry with a lower one stops the storing.
    if (Neighbours().EntryAfter(m_date, later) && later.Odometer() < odometer) {
        CMessagePrompt::Show(this, LoadStringRes(Str::OdometerUpTo).arg(FormatFixed(later.Odometer(), 1, -1)),
                             CPrompt::Buttons::Ok, CPrompt::Icon::Warning);
        return;
    }

    // Work on a copy: m_entry stays as loaded if a step below fails, and fields this dialog does
    // not set are carried over.
    CLogEntry entry = m_entry;
    entry.SetDate(m_date);
    const QString category = m_category->currentText();
    entry.SetCategory(category);
    entry.SetOdometer(odometer);
    uint32_t cost = CDigitButton::ReadRow(m_rows[CEntryFigures::kCost]);
    const QString currency = m_currency->currentText();
    // Entries hold their cost in the home currency, so an amount in another one is converted
    // first.
    if (currency != m_store.Currency()) {
        if (const CCurrencyTable* table = m_options.CurrencyTable()) {
            bool clamped = false;
            cost = table->ToHome(cost, currency, &clamped);
            // A cut amount is never stored; the dialog stays open so that the user can change it.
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
    // m_mark is the only record of a tap on the picture; it reaches the entry here.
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
    // Becomes the category of the next new entry that is given none; see Initialise.
    m_options.inputcat = category;
    done(kOk);
}

// Measures the controls, lets CInputLayout work out the rectangles and applies them. It has to run
// again whenever a text that affects a width changes, not only on a resize.
void CInputDlg::ApplyLayout() {
    // There is nothing to measure until CreateControls has made the controls.
    if (!m_ok)
        return;
    CInputLayout::Input in;
    in.client = size();
    in.w = m_digitSide;
    in.s = fontMetrics().horizontalAdvance(QLatin1Char(' '));
    in.date = m_dateEdit->sizeHint();
    // In a window 480 wide with a date of 110 and a character width of 7, the category gets at
    // most 363: a hint of 500 is cut to that, one of 200 stays. It never goes below the control's
    // minimum width, even in a very narrow window.
    in.category = m_category->sizeHint();
    // A long category name takes the room beside the date, never the date's own.
    in.category.setWidth(std::max(
        std::min(in.category.width(), in.client.width() - in.date.width() - fontMetrics().averageCharWidth()),
        m_category->minimumSizeHint().width()));
    // Both fields share a line, so they get the same height.
    in.date.setHeight(in.category.height());
    in.distanceUnitWidth = m_distanceUnit->sizeHint().width();
    in.volumeUnitWidth = m_volumeUnit->sizeHint().width();
    in.priceUnitWidth = m_priceUnit->sizeHint().width();
    in.currencyWidth = m_currency->sizeHint().width();
    in.buttonHeight = m_ok->sizeHint().height();
    // Asks for hidden and not for visible: before the dialog is on the screen no child counts as
    // visible, and the button would be left out of the first layout.
    in.removeShown = !m_remove->isHidden();
    // The widest label sets the width for all rows.
    for (const QLabel* label : m_labels)
        in.labelWidth = std::max(in.labelWidth, label->sizeHint().width());
    // Ten lines of note, and a form some ninety characters wide: on a large window the form
    // stays together instead of spreading over it.
    in.noteMaxHeight = 10 * fontMetrics().lineSpacing() + 2 * m_noteEdit->frameWidth() + 8;
    // With an average character of 7 pixels this gives 630; with 5 it would be 450, and the lower
    // limit of 480 applies.
    in.formMaxWidth = std::max(90 * fontMetrics().averageCharWidth(), 480);
    // A number without a control is skipped.
    for (const auto& [number, rect] : CInputLayout::Rects(in))
        if (QWidget* control = findChild<QWidget*>(QString::number(number)))
            control->setGeometry(rect);
}
