/*
 * Shows the statistics of one car for a chosen category and time span, and runs the dialogs that
 * change them. Commands go through OnCommand, which opens a dialog or changes the choice and then
 * brings the views up to date. That update keeps an order: open the car, rebuild the menus, take
 * the span from the store's dates, and call Refresh last, since it reads both span and category.
 * The chosen car and category live in the options, the span in the window. After a command the
 * settings are compared with the copy last kept, and written when they differ.
 */
#include "ui/MainDlg.h"

#include "calc/Date.h"
#include "calc/TimeSpan.h"
#include "charts/dialogs/ChartsDlg.h"
#include "core/Options.h"
#include "core/StringTable.h"
#include "exchange/foreign/CarExchange.h"
#include "items/dialogs/RecurringCostsDlg.h"
#include "items/dialogs/ReminderDueDlg.h"
#include "items/dialogs/RemindersDlg.h"
#include "ui/AboutDlg.h"
#include "ui/BackupCommands.h"
#include "ui/CarsDlg.h"
#include "ui/CategoriesDlg.h"
#include "ui/CategoryChoice.h"
#include "ui/Clipboard.h"
#include "ui/CurrenciesDlg.h"
#include "ui/DropDownLabel.h"
#include "ui/FileDialog.h"
#include "ui/InputDlg.h"
#include "ui/LogListDlg.h"
#include "ui/MenuListCtrl.h"
#include "ui/MenuTable.h"
#include "ui/MessagePrompt.h"
#include "ui/ReportDlg.h"
#include "ui/SettingsDlg.h"
#include "ui/TopBar.h"
#include "ui/WaitCursor.h"
#include "ui/WindowPlacement.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <algorithm>

// Two label rows lie above the list, all in one centred column. A client of 1000 x 700 with labels
// 24 high and a widest of 600 gives x = 200: the car label is 600 wide, category and span take 300
// each at x 200 and 500, and the list starts at y 48 with height 652. A client lower than two
// label rows gives the list height 0, never a negative one.
CMainDlg::Layout CMainDlg::LayoutFor(const QSize& client, const Sizes& sizes) {
    const int w = std::min(client.width(), sizes.widest);
    const int x = (client.width() - w) / 2;
    const int h = client.height();
    const int l = sizes.labelHeight;
    Layout layout;
    layout.carLabel = QRect(x, 0, w, l);
    layout.categoryLabel = QRect(x, l, w / 2, l);
    layout.spanLabel = QRect(x + w / 2, l, w / 2, l);
    layout.summaryList = QRect(x, 2 * l, w, std::max(h - 2 * l, 0));
    return layout;
}

CMainDlg::Layout CMainDlg::LayoutFor(const QSize& client) {
    return LayoutFor(client, Sizes());
}

// With an average character 7 pixels wide the column may grow to 504; with 6 the product is 432,
// so the standard 480 applies.
CMainDlg::Sizes CMainDlg::SizesFor(const QFontMetrics& labelFont, const QFontMetrics& listFont) {
    Sizes sizes;
    sizes.labelHeight = labelFont.height() + 6;
    sizes.widest = std::max(kStandardSize.width(), 72 * listFont.averageCharWidth());
    return sizes;
}

// Today is passed in instead of read here, so the answer depends on the arguments alone.
std::pair<CDate, CDate> CMainDlg::FixedSpan(int command, CDate today) {
    switch (command) {
    case kThisQuarter:
        return FixedSpanDates(CTimeSpan::ThisQuarter, today);
    case kLastQuarter:
        return FixedSpanDates(CTimeSpan::LastQuarter, today);
    case kThisYear:
        return FixedSpanDates(CTimeSpan::ThisYear, today);
    case kLastYear:
        return FixedSpanDates(CTimeSpan::LastYear, today);
    default:
        return {CDate::Invalid(), CDate::Invalid()};
    }
}

// A list 480 wide with values 90 wide and a scroll bar of 16 gives the title 372. When the values
// need more than the list has, the title shrinks to 0 and the value column keeps its width.
std::pair<int, int> CMainDlg::ColumnWidths(int listWidth, int valueWidth, int scrollBarWidth) {
    return {std::max(listWidth - valueWidth - 2 - scrollBarWidth, 0), valueWidth};
}

CMainDlg::CMainDlg(CCarStore& store, COptions& options, QWidget* parent)
    : CCommandDlg(kTemplate, parent), m_store(store), m_options(options), m_statistics(&store) {
    setWindowTitle(LoadStringRes(Str::ProgramName));
    // The program's own window, with the minimise button a dialog would lack.
    setWindowFlags(Qt::Window);
    setWindowIcon(QIcon(QStringLiteral(":/gravelynth/gravelynth.svg")));
    setMinimumSize(kMinimumSize);
    resize(kStandardSize);

    // Only a first placing with the default sizes; ApplyLayout at the end of the constructor
    // replaces it with one measured from the real fonts.
    const Layout layout = LayoutFor(QSize(480, 640));
    // Each menu is made before its label, because AddLabel takes it. This one stays empty until
    // RebuildCars fills it.
    m_carMenu = new QMenu(this);
    m_carLabel = AddLabel(layout.carLabel, kCarLabel, CText::tr("Select Car"), m_carMenu);
    m_categoryMenu = new QMenu(this);
    m_categoryLabel =
        AddLabel(layout.categoryLabel, kCategoryLabel, CText::tr("Show Category"), m_categoryMenu);
    m_categories = std::make_unique<CCategoryChoice>(
        m_categoryLabel, m_categoryMenu, m_store, m_options,
        CCategoryChoice::Commands{kAllCategories, kFirstCategory, kLastCategory, true});
    m_spanMenu = CMenuTable::LoadPopup(CMenuTable::kTimeSpans, this);
    m_spanLabel = AddLabel(layout.spanLabel, kSpanLabel, CText::tr("Show Time Span"), m_spanMenu);
    m_spanLabel->SetLeftAligned(false);

    // Needs the span label, whose text it sets, and must come before the first Refresh, which
    // reads the dates.
    SpanToAllEntries();

    CMenuTable::LoadMenuBar(CMenuTable::kMainMenuBar, CommandBar());
    AddNewButton(kNew);

    m_list = AddList(layout.summaryList, kSummaryList, CMenuTable::kSummaryRowMenu);

    m_noData = new QLabel(CText::tr("No data. Please enter some items."), Client());
    SetControlNumber(m_noData, kNoDataText);
    m_noData->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_noData->setWordWrap(true);
    m_noData->hide();

    m_backup = new CBackupCommands(m_store, m_options, this);
    // Comes after LoadMenuBar, since the shortcuts are attached to actions found in the command
    // bar.
    AddShortcuts();
    RebuildCars();
    RebuildCategories();
    Refresh();
    ApplyLayout();
    m_keptSettings = CurrentSettings();
}

void CMainDlg::StartDailySnapshot() {
    m_backup->StartDailySnapshot();
}

// Defined here because the header only declares CCategoryChoice, and the unique_ptr needs the
// complete type to delete it. The menus and m_backup are deleted by Qt as children of the window.
CMainDlg::~CMainDlg() = default;

void CMainDlg::AddShortcuts() {
    const std::pair<int, QList<QKeySequence>> keys[] = {
        {kNew, CMenuTable::StandardKeys(QKeySequence::New, Qt::CTRL | Qt::Key_N)},
        {kAbout, CMenuTable::StandardKeys(QKeySequence::HelpContents, QKeyCombination(Qt::Key_F1))},
        {kLog, {QKeySequence(Qt::CTRL | Qt::Key_L)}},
        {kCharts, {QKeySequence(Qt::CTRL | Qt::Key_G)}},
    };
    // A command that is not in the bar is passed over and gets no shortcut.
    for (const auto& [command, sequences] : keys)
        if (QAction* action = CMenuTable::FindCommand(CommandBar(), command))
            action->setShortcuts(sequences);

    // The value of the selected summary row, as the row's own menu would copy it.
    auto* copy = new QAction(this);
    copy->setShortcuts(CMenuTable::StandardKeys(QKeySequence::Copy, Qt::CTRL | Qt::Key_C));
    // TapSelectedRow makes the selected row the tapped one, which is the row kCopy reads; without
    // it the row of an earlier hold would be copied. The visibility test matters because Refresh
    // hides the list of a car without entries but leaves its old rows in it.
    connect(copy, &QAction::triggered, this, [this] {
        if (m_list->isVisible() && m_list->TapSelectedRow() >= 0)
            OnCommand(kCopy);
    });
    addAction(copy);

    auto* quit = new QAction(this);
    quit->setShortcuts(CMenuTable::StandardKeys(QKeySequence::Quit, Qt::CTRL | Qt::Key_Q));
    // Takes the same way out as the window's close button.
    connect(quit, &QAction::triggered, this, &QWidget::close);
    addAction(quit);
}

// Qt also sends a show event when a minimised window comes back, so the flag keeps the start
// checks to the first one.
void CMainDlg::showEvent(QShowEvent* event) {
    CCommandDlg::showEvent(event);
    if (!m_startChecksDone) {
        m_startChecksDone = true;
        // What was read at start, in its place: only a change is written before the end.
        m_keptSettings = CurrentSettings();
        // After the window is on screen, so the reminders appear over it.
        QTimer::singleShot(0, this, &CMainDlg::RunStartChecks);
    }
}

// The default shower captures this window, so it must not be kept beyond the window's life.
CCarStore::ShowDueReminder CMainDlg::DueReminderShower() {
    return m_showDueReminder ? m_showDueReminder
                             : CCarStore::ShowDueReminder([this](int p) { return ShowDueReminder(p); });
}

// Runs from a timer and not through OnCommand, so it has to call KeepSettings itself. The posted
// kNew does go through OnCommand and keeps its own changes.
void CMainDlg::RunStartChecks() {
    if (m_store.CheckDueRemindersAllCars(DueReminderShower())) {
        // An entry logged from a due reminder may lie outside the span shown so far, as after "New".
        RebuildCategories();
        SpanToAllEntries();
        Refresh();
    }
    KeepSettings();
    // "Start with input" comes after the due reminders, as the posted "New" did.
    if (m_options.startwithinput)
        QTimer::singleShot(0, this, [this] { OnCommand(kNew); });
}

// The position counts within the car open at the moment. One without a reminder is answered like a
// cancelled dialog.
int CMainDlg::ShowDueReminder(int position) {
    CReminder* reminder = m_store.ReminderAt(position);
    if (!reminder)
        return kCancel;
    CReminderDueDlg due(*reminder, m_store, m_options);
    return due.exec();
}

// KeepSettings compares the whole vector, order included, so the copy kept and the values compared
// with it must both be built here.
std::vector<SettingValue> CMainDlg::CurrentSettings() const {
    std::vector<SettingValue> values = m_options.SettingValues();
    const std::vector<SettingValue> window = CWindowPlacement::SettingValues(*this);
    values.insert(values.end(), window.begin(), window.end());
    return values;
}

// Equal values cost no file access. A failed write leaves m_keptSettings as it was, so the next
// call tries again while the values still differ, but the user is warned only once.
void CMainDlg::KeepSettings() {
    std::vector<SettingValue> values = CurrentSettings();
    if (values == m_keptSettings)
        return;
    if (WriteSettings(values)) {
        m_keptSettings = std::move(values);
        return;
    }
    if (!m_settingsWarned) {
        m_settingsWarned = true;
        CMessagePrompt::Show(this,
                             CText::tr("The options could not be saved; they apply until the program ends."),
                             CPrompt::Buttons::Ok, CPrompt::Icon::Warning);
    }
}

void CMainDlg::keyPressEvent(QKeyEvent* event) {
    // This window is the program: a stray Escape must not end it.
    if (event->key() == Qt::Key_Escape) {
        // The key must not reach the base class: QDialog answers Escape by rejecting, which would
        // end the modal run.
        event->ignore();
        return;
    }
    CCommandDlg::keyPressEvent(event);
}

// While the window is minimised, a change of state or activation writes the options at once,
// without the comparison KeepSettings makes. m_keptSettings is not updated, so a later
// KeepSettings may write the same values again.
void CMainDlg::changeEvent(QEvent* event) {
    CCommandDlg::changeEvent(event);
    if ((event->type() == QEvent::ActivationChange || event->type() == QEvent::WindowStateChange) &&
        isMinimized())
        m_options.SaveOptions(CWindowPlacement::SettingValues(*this));
}

// Each control is tested for null, so a call before the constructor has made them all does nothing
// for the rest. The column widths follow the list's geometry because they are computed from its
// new width.
void CMainDlg::ApplyLayout() {
    const Layout layout =
        LayoutFor(Client()->size(), SizesFor(QFontMetrics(CDropDownLabel::LabelFont()),
                                             m_list ? m_list->fontMetrics() : Client()->fontMetrics()));
    if (m_carLabel)
        m_carLabel->setGeometry(layout.carLabel);
    if (m_categoryLabel)
        m_categoryLabel->setGeometry(layout.categoryLabel);
    if (m_spanLabel)
        m_spanLabel->setGeometry(layout.spanLabel);
    if (m_list) {
        m_list->setGeometry(layout.summaryList);
        ApplyColumnWidths();
    }
    if (m_noData)
        m_noData->setGeometry(layout.summaryList.adjusted(8, 12, -8, 0));
}

// The list has no columns until Refresh has once found entries, hence the early return. The rows
// must be in place first: the value column is measured from their texts, and their number decides
// whether a scroll bar takes room.
void CMainDlg::ApplyColumnWidths() {
    if (m_list->ColumnCount() < 2)
        return;
    const int scrollBar = m_list->HasMoreRowsThanPage()
                              ? m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_list)
                              : 0;
    const auto [title, value] = ColumnWidths(m_list->width(), m_list->ContentWidth(1), scrollBar);
    m_list->SetColumnWidth(0, title);
    m_list->SetColumnWidth(1, value);
}

// Numbers follow the store's order, from 8001 for the first car to 8100 for the hundredth, and
// hold only until the next rebuild. The label and curcar are then set from the store, so a caller
// that wants the car named by curcar must open it before calling this.
void CMainDlg::RebuildCars() {
    m_carMenu->clear();
    int command = kFirstCar;
    for (QString name = m_store.FirstCarName(); !name.isEmpty(); name = m_store.NextCarName()) {
        // Commands beyond the last car number could not be told apart; the rest stay off the menu.
        if (command <= kLastCar)
            CMenuTable::AddNameCommand(m_carMenu, command++, name);
    }
    m_carLabel->SetValue(m_store.CurrentCarName());
    m_options.curcar = m_store.CurrentCarName();
    m_carMenu->addSeparator();
    CMenuTable::AddCommand(m_carMenu, kEditCars, CText::tr("&Edit Cars..."));
    CMenuTable::AssignNameMnemonics(m_carMenu);
}

void CMainDlg::RebuildCategories() {
    m_categories->Rebuild();
    m_categoryMenu->addSeparator();
    CMenuTable::AddCommand(m_categoryMenu, kEditCategories, LoadStringRes(Str::EditCategories));
    CMenuTable::AssignNameMnemonics(m_categoryMenu);
}

// Copies the dates as they are now. They do not follow later changes, so it has to be called again
// whenever entries may have been added or removed.
void CMainDlg::SpanToAllEntries() {
    m_spanStart = m_store.FirstEntryDate();
    m_spanEnd = m_store.LastEntryDate();
    m_spanLabel->SetValueFromMenu(kAllEntries);
    m_allEntries = true;
}

// Builds rows and columns anew each time, with redrawing off so the half-filled list is not
// painted. A store without entries shows the text in place of the list.
void CMainDlg::Refresh() {
    if (!m_store.HasEntries()) {
        m_list->hide();
        m_noData->show();
        return;
    }
    m_noData->hide();
    m_list->show();
    m_list->SetRedraw(false);
    m_list->DeleteAllItems();
    m_list->DeleteAllColumns();
    m_list->InsertColumn(0, QString(), Qt::AlignLeft);
    m_list->InsertColumn(1, QString(), Qt::AlignRight);
    for (const CSummaryRow& row : m_statistics.SummaryRows(m_spanStart, m_spanEnd, m_options.curcat)) {
        const int index = m_list->InsertItem(m_list->ItemCount(), row.title);
        m_list->SetItemText(index, 1, row.value);
    }
    ApplyColumnWidths();
    m_list->SetRedraw(true);
}

// With all entries shown the dates are read again; a fixed span stays as the user chose it.
void CMainDlg::CategorySelected() {
    if (m_allEntries)
        SpanToAllEntries();
    Refresh();
}

void CMainDlg::OpenCurrentCar() {
    if (!m_store.OpenCar(m_options.curcar))
        CMessagePrompt::Show(
            this, CText::tr("The car %1 cannot be opened:\n%2").arg(m_options.curcar, m_store.LastError()),
            CPrompt::Buttons::Ok, CPrompt::Icon::Error);
}

// A fixed span chosen for the previous car is dropped: the new car starts with all its entries.
// The car menu needs no rebuild, as the set of cars is the same.
void CMainDlg::CarSelected() {
    OpenCurrentCar();
    RebuildCategories();
    SpanToAllEntries();
    Refresh();
}

void CMainDlg::EditCars() {
    CCarsDlg cars(m_store, m_options, this);
    cars.exec();
    // Also after Cancel: the dialog may have renamed or removed the open car, and the
    // window goes on with the car named by curcar.
    ShowCarsAfresh();
}

void CMainDlg::ShowLog() {
    CLogListDlg log(m_store, m_options, this);
    if (log.exec() != CPlainDialog::kOk)
        return;
    RebuildCategories();
    // Entries cut, pasted or removed there may move the first or last date.
    if (m_allEntries)
        SpanToAllEntries();
    Refresh();
}

void CMainDlg::ImportLog() {
    const QString path = CFileDialog::OpenFileName(this, CFileDialog::ImportFileFilter());
    if (path.isEmpty())
        return;
    bool imported = false;
    {
        CWaitCursor wait;
        CMessagePrompt prompt(this);
        imported = ImportFile(m_store, path, prompt, &m_options);
    }
    // A failed import has said why; menus, span and list stay as they were.
    if (!imported)
        return;
    RebuildCars();
    RebuildCategories();
    SpanToAllEntries();
    Refresh();
}

void CMainDlg::ExportLog() {
    const QString path = CFileDialog::SaveFileName(this, CFileDialog::LogFileFilter(), QStringLiteral("csv"),
                                                   m_store.CurrentCarName() + QStringLiteral(".csv"));
    if (path.isEmpty())
        return;
    bool written = false;
    {
        // The block ends the wait cursor's life before an error message can open.
        CWaitCursor wait;
        written = ExportFile(m_store, path);
    }
    // The user must not believe a backup exists that was never written.
    if (!written)
        CMessagePrompt::Show(this, CText::tr("Error writing file"), CPrompt::Buttons::Ok,
                             CPrompt::Icon::Error);
}

void CMainDlg::ShowCarsAfresh() {
    // Must come before RebuildCars, which overwrites curcar with the store's current car; the
    // other way round, the car to return to would be forgotten.
    OpenCurrentCar();
    RebuildCars();
    RebuildCategories();
    SpanToAllEntries();
    Refresh();
}

void CMainDlg::EnterEntry(bool credit) {
    CInputDlg input(m_store, m_options, this);
    input.SetCredit(credit);
    if (input.exec() != CInputDlg::kOk)
        return;
    RebuildCategories();
    // Goes back to all entries, so the new entry is in view even if a fixed span was shown before.
    // The list is up to date before any reminder opens over it.
    SpanToAllEntries();
    Refresh();
    // A new refuel may bring a reminder due by mileage; one logged from there changes the list.
    if (!credit && m_store.CheckDueReminders(DueReminderShower())) {
        RebuildCategories();
        SpanToAllEntries();
        Refresh();
    }
}

void CMainDlg::OnCommand(int command) {
    // The guard runs at every return below, after the command's dialog has closed, so a new case
    // needs no call of its own.
    const auto keep = qScopeGuard([this] { KeepSettings(); });
    switch (command) {
    case kNew:
    case kEnterCredit:
        EnterEntry(command == kEnterCredit);
        return;
    case kAbout: {
        CAboutDlg about(this);
        about.exec();
        return;
    }
    case kCharts: {
        CChartsDlg charts(m_store, m_options, this);
        charts.exec();
        return;
    }
    case kRecurringCosts: {
        CRecurringCostsDlg costs(this, m_store);
        if (costs.exec() == kOk)
            Refresh();
        return;
    }
    case kReminders: {
        CRemindersDlg reminders(this, m_store);
        reminders.exec();
        return;
    }
    case kCurrencies: {
        CCurrenciesDlg currencies(this, m_store, m_options);
        currencies.exec();
        return;
    }
    case kCopy: {
        // The row comes from the last hold or from TapSelectedRow; negative means none. Only the
        // value column is copied, not the title.
        const int row = m_list->TappedRow();
        if (row >= 0)
            CClipboard::SetText(m_list->ItemText(row, 1));
        return;
    }
    case kSettings: {
        CSettingsDlg settings(m_store, m_options, this);
        if (settings.exec() == kOk)
            Refresh();
        return;
    }
    case kEditCars:
        EditCars();
        return;
    case kEditCategories: {
        CCategoriesDlg categories(m_store, this);
        categories.exec();
        // The store changed with every step, whatever the dialog ended with.
        RebuildCategories();
        CategorySelected();
        return;
    }
    case kLog:
        ShowLog();
        return;
    case kImport:
        ImportLog();
        return;
    case kExport:
        ExportLog();
        return;
    case kBackUpAllData:
        m_backup->BackUp();
        return;
    case kReport: {
        // The span and category shown; a fixed span is offered as the user's own dates.
        CReportDlg report(m_store, m_options.curcat,
                          m_allEntries ? ReportSpan::AllEntries : ReportSpan::Custom, m_spanStart, m_spanEnd,
                          this);
        report.exec();
        return;
    }
    case kRestoreAllData:
        // A failed restore also ends up here, since it may have closed the car; only a cancelled
        // one leaves the views alone.
        if (m_backup->Restore() != CBackupCommands::RestoreResult::Cancelled)
            ShowCarsAfresh();
        return;
    case kAllEntries:
        SpanToAllEntries();
        Refresh();
        return;
    case kThisQuarter:
    case kLastQuarter:
    case kThisYear:
    case kLastYear: {
        // The dates are fixed at the moment of choosing. Clearing m_allEntries keeps
        // CategorySelected and ShowLog from replacing them with the store's first and last dates.
        const auto [start, end] = FixedSpan(command, TodayDate());
        m_spanStart = start;
        m_spanEnd = end;
        m_spanLabel->SetValueFromMenu(command);
        m_allEntries = false;
        Refresh();
        return;
    }
    default:
        break;
    }
    // What the switch did not handle is a category or a car. Their number ranges do not overlap,
    // so the order of the two tests does not matter.
    if (m_categories->Choose(command)) {
        CategorySelected();
    } else if (command >= kFirstCar && command <= kLastCar) {
        // The number alone does not name a car: 8003 is whatever stands third in the menu now. A
        // number without an entry yields no name and changes nothing.
        const QString name = CMenuTable::CommandText(m_carMenu, command);
        if (name.isEmpty())
            return;
        // Set before CarSelected, which opens the car named here.
        m_options.curcar = name;
        m_carLabel->SetValue(name);
        CarSelected();
    }
}
