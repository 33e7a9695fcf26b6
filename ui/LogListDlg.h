#pragma once
// CLogListDlg: every entry of the current car, one row each, with its date, its odometer
// reading and one value column of the user's choice (option logviewtype), filtered by a
// category (option curcat). A tap on a row edits the entry, "New" adds one, and the
// tap-and-hold menu cuts, copies, pastes and removes entries. Opened modally by the main
// dialog on the car store and the options, which it borrows; closing it is its OK.

#include "calc/LogListModel.h"
#include "core/RecordStore.h"
#include "ui/CommandDlg.h"

#include <QRect>
#include <array>
#include <functional>
#include <memory>

class CCarStore;
class CCategoryChoice;
class CDropDownLabel;
class CMenuListCtrl;
class COptions;
class QMenu;

class CLogListDlg final : public CCommandDlg {
    Q_OBJECT
public:
    static constexpr int kTemplate = 131;
    // Controls.
    static constexpr int kEntryList = 1052;
    static constexpr int kCategoryLabel = 6999;
    static constexpr int kColumnLabel = 7999;
    // Commands.
    static constexpr int kNew = 32777;
    static constexpr int kCopy = 32816;
    static constexpr int kRemove = 32818;
    static constexpr int kPaste = 32820;
    static constexpr int kCut = 32822;
    static constexpr int kAllCategories = 7000;
    static constexpr int kFirstCategory = 7001;
    static constexpr int kLastCategory = 7100;
    // The value column commands of menu 133, in the order of logviewtype; 0 for no view.
    static int ViewCommand(int viewType);
    // The logviewtype of a value column command; -1 for other commands.
    static int ViewTypeOf(int command);

    // Where the controls go for a client area of that size (below the command bar). The
    // category label is placed there once, at opening; the others follow every resize.
    struct Layout {
        QRect categoryLabel;
        QRect columnLabel;
        QRect entryList;
    };
    static Layout LayoutFor(const QSize& client);
    // Column widths from the list's width and the widths each column needs: spare room goes
    // in equal thirds to the date and odometer columns, the value column takes the rest less
    // scrollBarWidth (the scroll bar's width when the rows overflow, else 2).
    static std::array<int, 3> ColumnWidths(int listWidth, std::array<int, 3> needed, int scrollBarWidth);

    // Opens the input dialog for the entry with that record id (0: a new entry) and answers
    // its end code: 1 stored, 2 cancelled, 3 the entry was removed.
    using InputOpener = std::function<int(CeOid recordId)>;

    CLogListDlg(CCarStore& store, COptions& options, QWidget* parent = nullptr);
    ~CLogListDlg() override;

    // Replaces the input dialog (tests).
    void SetInputOpener(InputOpener opener) { m_openInput = std::move(opener); }

    // Handles a command of the command bar, the labels' menus or the tap-and-hold menu.
    void OnCommand(int command) override;

    const CLogListModel& Rows() const { return m_rows; }

public slots:
    void done(int code) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void ApplyLayout() override;

private:
    // Ctrl+N, and the row menu's commands on the selected row by the desktop's keys.
    void AddShortcuts();
    void FillList();
    void ScrollToLastRow();
    void ApplyColumnWidths();
    void UpdateRowMenu(QMenu* menu);
    void RowActivated(int row);
    void NewEntry();
    // Copy of the tapped row; false when nothing reached the clipboard.
    bool Copy();
    void Cut();
    void Paste();
    void Remove();
    // Deletes the row's entry and takes the row off the list; false (and said why) on failure.
    bool DeleteRow(int row);
    bool ScrollPageWhenNothingSelected(int key);

    CCarStore& m_store;
    COptions& m_options;
    InputOpener m_openInput;
    CLogListModel m_rows;
    bool m_shown = false;

    CMenuListCtrl* m_list = nullptr;
    CDropDownLabel* m_categoryLabel = nullptr;
    std::unique_ptr<CCategoryChoice> m_categories;
    CDropDownLabel* m_columnLabel = nullptr;
    QMenu* m_categoryMenu = nullptr;
    QMenu* m_columnMenu = nullptr;
};
