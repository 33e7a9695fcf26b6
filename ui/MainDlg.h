#pragma once
// CMainDlg: the program's main window. Shows the summary of the current car for a time span
// and a category, switches car, category and span through three drop-down labels, and
// opens every other dialog from its command bar. Built and run modally by CLogbookApp on
// the car store and the options, which it borrows for its whole life.

#include "calc/Date.h"
#include "calc/Statistics.h"
#include "core/CarStore.h"
#include "core/SettingsStore.h"
#include "ui/CommandDlg.h"

#include <QRect>
#include <QSize>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class CBackupCommands;
class CCategoryChoice;
class CDropDownLabel;
class CMenuListCtrl;
class COptions;
class QFontMetrics;
class QLabel;
class QMenu;

class CMainDlg final : public CCommandDlg {
    Q_OBJECT
public:
    static constexpr int kTemplate = 102;
    // Controls.
    static constexpr int kSummaryList = 1000;
    static constexpr int kNoDataText = 1055;
    static constexpr int kCategoryLabel = 6999;
    static constexpr int kCarLabel = 7999;
    static constexpr int kSpanLabel = 8499;
    // Commands.
    static constexpr int kAbout = 32773;
    static constexpr int kNew = 32777;
    static constexpr int kLog = 32782;
    static constexpr int kCharts = 32784;
    static constexpr int kImport = 32798;
    static constexpr int kSettings = 32807;
    static constexpr int kExport = 32809;
    static constexpr int kCopy = 32816;
    static constexpr int kRecurringCosts = 32832;
    static constexpr int kReminders = 32834;
    static constexpr int kCurrencies = 32848;
    static constexpr int kBackUpAllData = 32890;
    static constexpr int kRestoreAllData = 32891;
    static constexpr int kReport = 32895;
    static constexpr int kAllEntries = 32856;
    static constexpr int kEnterCredit = 32857;
    static constexpr int kThisQuarter = 32860;
    static constexpr int kLastQuarter = 32864;
    static constexpr int kThisYear = 32866;
    static constexpr int kLastYear = 32868;
    static constexpr int kAllCategories = 7000;
    static constexpr int kFirstCategory = 7001;
    static constexpr int kLastCategory = 7099;
    static constexpr int kEditCategories = 7100;
    static constexpr int kEditCars = 8000;
    static constexpr int kFirstCar = 8001;
    static constexpr int kLastCar = 8100;

    // The size the window opens at the first time, and the smallest it can be made, in which
    // the command bar, the labels and a few rows still fit.
    static constexpr QSize kStandardSize{480, 640};
    static constexpr QSize kMinimumSize{220, 160};

    // Where the controls go for a client area of that size (below the command bar).
    struct Layout {
        QRect carLabel;
        QRect categoryLabel;
        QRect spanLabel;
        QRect summaryList;
    };
    // The sizes the layout takes from the fonts: the height of a label's row, and the widest the
    // labels and the list grow. Wider windows keep them in a column of that width in the
    // middle, so that a value stays next to its name instead of a screen's width away.
    struct Sizes {
        int labelHeight = 22;
        int widest = 1 << 20;
    };
    static Layout LayoutFor(const QSize& client, const Sizes& sizes);
    static Layout LayoutFor(const QSize& client); // the handheld's sizes, no bound
    // The sizes for the window's fonts: labels as tall as their bold text plus a margin, the
    // column 72 average characters of the list's font wide, never narrower than the standard
    // window.
    static Sizes SizesFor(const QFontMetrics& labelFont, const QFontMetrics& listFont);
    // Span of a fixed time span command seen from today; invalid dates for other commands.
    static std::pair<CDate, CDate> FixedSpan(int command, CDate today);
    // Widths of the title and value columns: the value column fits its texts, the title
    // column takes the rest less 2 pixels and, when the rows overflow, a scroll bar.
    static std::pair<int, int> ColumnWidths(int listWidth, int valueWidth, int scrollBarWidth);

    CMainDlg(CCarStore& store, COptions& options, QWidget* parent = nullptr);
    ~CMainDlg() override;

    // Shows one due reminder of the open car by its position and answers the end code.
    // By default the reminder-due dialog; tests put their own answer in its place.
    void SetDueReminderShower(CCarStore::ShowDueReminder shower) { m_showDueReminder = std::move(shower); }

    // Handles a command of the command bar, the labels' menus or the summary list's menu.
    void OnCommand(int command) override;

    // The daily snapshot, on a worker thread; the program starts it once the window is shown.
    void StartDailySnapshot();
    CBackupCommands& BackupCommands() { return *m_backup; }

    CDate SpanStart() const { return m_spanStart; }
    CDate SpanEnd() const { return m_spanEnd; }
    bool IsAllEntries() const { return m_allEntries; }

protected:
    void ApplyLayout() override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void RebuildCars();
    void RebuildCategories();
    void SpanToAllEntries();
    void Refresh();
    void ApplyColumnWidths();
    void CategorySelected();
    // Opens the car named by curcar; a failure is shown.
    void OpenCurrentCar();
    void CarSelected();
    // The cars dialog, then the car named by curcar.
    void EditCars();
    void ShowLog();
    // File commands: the file ending chooses CSV or Palm.
    void ImportLog();
    void ExportLog();
    // After the cars changed under the window (the cars dialog, a restore, also a failed one
    // that closed the car): the car named by curcar, with its lists filled anew.
    void ShowCarsAfresh();
    void RunStartChecks();
    // The desktop's keys for the commands, and the ones without a menu item (Quit, Copy).
    void AddShortcuts();
    CCarStore::ShowDueReminder DueReminderShower();
    // "New" and "Enter Credit...": the input dialog, then the views again on OK.
    void EnterEntry(bool credit);
    int ShowDueReminder(int position);
    // After a command and its dialogs: the options, currencies and window place in the
    // settings file at once when any of them changed, so a kill or a logout loses none.
    void KeepSettings();
    std::vector<SettingValue> CurrentSettings() const;

    CCarStore& m_store;
    COptions& m_options;
    CStatistics m_statistics;
    CDate m_spanStart;
    CDate m_spanEnd;
    bool m_allEntries = true;
    bool m_startChecksDone = false;
    CCarStore::ShowDueReminder m_showDueReminder;
    CBackupCommands* m_backup = nullptr;      // a child QObject
    std::vector<SettingValue> m_keptSettings; // what the settings file holds by KeepSettings
    bool m_settingsWarned = false;            // a settings file that cannot be written is told once

    CMenuListCtrl* m_list = nullptr;
    QLabel* m_noData = nullptr;
    CDropDownLabel* m_carLabel = nullptr;
    CDropDownLabel* m_categoryLabel = nullptr;
    std::unique_ptr<CCategoryChoice> m_categories;
    CDropDownLabel* m_spanLabel = nullptr;
    QMenu* m_carMenu = nullptr;
    QMenu* m_categoryMenu = nullptr;
    QMenu* m_spanMenu = nullptr;
};
