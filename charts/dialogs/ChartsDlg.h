#pragma once
// CChartsDlg: shows one chart of the current car at a time. The chart type is chosen from a
// drop-down label at the top; Zoom+ and Zoom- on the command bar stretch the chart
// sideways, the arrow keys scroll and zoom. Opened modally by the main dialog on the car
// store and the options, which it borrows; the option chartviewtype keeps the last type.

#include "ui/CommandDlg.h"

#include <QRect>

class CCarStore;
class CChartCanvas;
class CDropDownLabel;
class COptions;
class QAction;
class QMenu;

class CChartsDlg final : public CCommandDlg {
    Q_OBJECT
public:
    static constexpr int kTemplate = 143;
    // Controls.
    static constexpr int kCanvas = 100;
    static constexpr int kTypeLabel = 7999;
    // Commands.
    static constexpr int kZoomIn = 1079;
    static constexpr int kZoomOut = 1080;
    static constexpr int kSaveImage = 1081; // "Save Image...": PNG or SVG
    static constexpr int kCopyImage = 1082; // "Copy Image": the picture to the clipboard

    // The command of a chart type's menu item, and back; 0 and -1 when there is none.
    static int CommandOfType(int type);
    static int TypeOfCommand(int command);

    // Where the controls go for a client area of that size (below the command bar).
    struct Layout {
        QRect typeLabel;
        QRect canvas;
    };
    static Layout LayoutFor(const QSize& client);

    // Zoom+ while a line chart can grow, Zoom- while it is zoomed; pies have neither.
    struct ZoomButtons {
        bool zoomIn = false;
        bool zoomOut = false;
    };
    static ZoomButtons ZoomButtonsFor(int chartType, int zoom);

    CChartsDlg(CCarStore& store, COptions& options, QWidget* parent = nullptr);
    ~CChartsDlg() override;

    // Handles a chart-type command of the label's menu or a zoom command. The zoom commands
    // run whatever the buttons' state; the arrow keys rely on that.
    void OnCommand(int command) override;

    CChartCanvas* Canvas() const { return m_canvas; }

public slots:
    void done(int code) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void ApplyLayout() override;

private:
    void UpdateZoomButtons();
    void FillChart();
    void SaveImage();
    void CopyImage();
    QAction* AddPictureButton(int position, int command, const QString& picture, const QString& text);

    CCarStore& m_store;
    COptions& m_options;
    CDropDownLabel* m_typeLabel = nullptr;
    QMenu* m_typeMenu = nullptr;
    QAction* m_zoomIn = nullptr;
    QAction* m_zoomOut = nullptr;
    CChartCanvas* m_canvas = nullptr;
};
