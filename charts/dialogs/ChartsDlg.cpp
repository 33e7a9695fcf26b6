/*
 * Turns menu choices, button commands and keys into changes of one canvas: its chart type, its
 * zoom and its scroll position. The chart type lives in the borrowed options, the zoom and the
 * chart data live in the canvas, and the dialog reads them from there each time instead of keeping
 * copies. The type and zoom commands meet in OnCommand, which changes the options or the canvas
 * first and sets the zoom buttons last. The constructor makes the label, the buttons and the
 * canvas before it fills the chart and lays out the controls.
 */
#include "charts/dialogs/ChartsDlg.h"

#include "charts/dialogs/ChartCanvas.h"
#include "charts/ChartSeries.h"
#include "core/CarStore.h"
#include "core/Options.h"
#include "core/StringTable.h"
#include "exchange/ChartImageFile.h"
#include "ui/DropDownLabel.h"
#include "ui/FileDialog.h"
#include "ui/MenuTable.h"
#include "ui/MessagePrompt.h"
#include "ui/TopBar.h"

#include <QAction>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <iterator>

namespace {

// The commands of menu 137 in the order of the option chartviewtype.
constexpr int kTypeCommands[] = {32835, 32840, 32842, 32845, 32844, 32859, 32863};

// A 16 x 16 picture from its SVG, at one and at two device pixels per pixel, so the button
// stays sharp on a dense screen.
QIcon Picture(const QString& path) {
    QIcon icon;
    QSvgRenderer renderer(path);
    for (const int ratio : {1, 2}) {
        QPixmap pixmap(16 * ratio, 16 * ratio);
        // Set before painting, so that the painter works in 16 x 16 logical units on both pixmaps;
        // at ratio 2 the same rectangle covers all 32 x 32 device pixels.
        pixmap.setDevicePixelRatio(ratio);
        // A new pixmap holds undefined pixels, which would show wherever the SVG paints nothing.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter, QRectF(0, 0, 16, 16));
        // The painter has to let go of the pixmap before the icon takes it.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

// The type is the index in kTypeCommands: 0 gives 32835 and 6 gives 32863. The range test matters
// because the type may come from stored options.
int CChartsDlg::CommandOfType(int type) {
    if (type < 0 || type >= int(std::size(kTypeCommands)))
        return 0;
    return kTypeCommands[type];
}

int CChartsDlg::TypeOfCommand(int command) {
    // The commands are not in number order (type 3 is 32845, type 4 is 32844), so the type is
    // searched for and not calculated.
    for (int type = 0; type < int(std::size(kTypeCommands)); ++type)
        if (kTypeCommands[type] == command)
            return type;
    return -1;
}

CChartsDlg::Layout CChartsDlg::LayoutFor(const QSize& client) {
    Layout layout;
    layout.typeLabel = QRect(0, 0, client.width(), 22);
    // The label takes the top 22 pixels and the canvas the rest. A client only 10 pixels high
    // would give -12, which becomes 0.
    layout.canvas = QRect(0, 22, client.width(), std::max(client.height() - 22, 0));
    return layout;
}

CChartsDlg::ZoomButtons CChartsDlg::ZoomButtonsFor(int chartType, int zoom) {
    // Types 5 and 6 are the pies. For a line chart, zoom 1 allows only Zoom+, 10 only Zoom-, and 2
    // to 9 both; the numbers must follow the canvas's kMinZoom and kMaxZoom.
    const bool pie = chartType == 5 || chartType == 6;
    return ZoomButtons{!pie && zoom <= 9, !pie && zoom > 1};
}

CChartsDlg::CChartsDlg(CCarStore& store, COptions& options, QWidget* parent)
    : CCommandDlg(kTemplate, parent), m_store(store), m_options(options) {
    setWindowTitle(CText::tr("Charts"));
    // Covers the parent's top-level window; without a parent the size is 480 x 640.
    resize(parent ? parent->window()->size() : QSize(480, 640));

    const Layout layout = LayoutFor(QSize(480, 640));
    m_typeMenu = CMenuTable::LoadPopup(CMenuTable::kChartTypes, this);
    m_typeLabel = AddLabel(layout.typeLabel, kTypeLabel, LoadStringRes(Str::Show), m_typeMenu);
    m_typeLabel->SetLeftAligned(false);
    // A stored type outside the menu shows no name; its chart says "No data".
    m_typeLabel->SetValue(CMenuTable::TextAt(m_typeMenu, m_options.chartviewtype));

    m_zoomIn = AddPictureButton(0, kZoomIn, QStringLiteral(":/gravelynth/zoomin.svg"), CText::tr("Zoom &In"));
    m_zoomOut =
        AddPictureButton(1, kZoomOut, QStringLiteral(":/gravelynth/zoomout.svg"), CText::tr("Zoom &Out"));
    // The picture of the chart shown, as a file or on the clipboard.
    auto* image = new QMenu(CText::tr("Ima&ge"), CommandBar());
    CMenuTable::AddCommand(image, kSaveImage, CText::tr("&Save Image..."))
        ->setShortcuts(CMenuTable::StandardKeys(QKeySequence::Save, Qt::CTRL | Qt::Key_S));
    CMenuTable::AddCommand(image, kCopyImage, CText::tr("&Copy Image"))
        ->setShortcuts(CMenuTable::StandardKeys(QKeySequence::Copy, Qt::CTRL | Qt::Key_C));
    CommandBar()->addMenu(image);

    m_canvas = new CChartCanvas(Client());
    SetControlNumber(m_canvas, kCanvas);
    m_canvas->setWindowTitle(CText::tr("Chart"));
    // A provisional place, like the label's above; ApplyLayout sets both from the real client size
    // at the end.
    m_canvas->setGeometry(10, 10, 100, 100);
    m_canvas->SetCarStore(&m_store);
    m_canvas->SetZoom(1);
    m_canvas->show();
    UpdateZoomButtons();

    FillChart();
    CTopBar::SetTitle(this, m_store.CurrentCarName());
    ApplyLayout();
}

CChartsDlg::~CChartsDlg() = default;

QAction* CChartsDlg::AddPictureButton(int position, int command, const QString& picture,
                                      const QString& text) {
    // The bar shows the picture; the text gives the key (Alt+I) and the tooltip.
    auto* action = new QAction(text, CommandBar());
    action->setData(command);
    action->setIcon(Picture(picture));
    const QList<QAction*> existing = CommandBar()->actions();
    // A null action makes insertAction append, so a position past the end puts the button last;
    // otherwise it goes in front of the action now at that position.
    CommandBar()->insertAction(position < existing.size() ? existing.at(position) : nullptr, action);
    return action;
}

// QDialog's accept and reject both come through here, so the title returns to the program's name
// for either result.
void CChartsDlg::done(int code) {
    CTopBar::SetTitle(this, LoadStringRes(Str::ProgramName));
    CCommandDlg::done(code);
}

void CChartsDlg::ApplyLayout() {
    // A layout asked for before the constructor has made the canvas does nothing. The label is
    // made earlier, so it exists whenever the canvas does.
    if (!m_canvas)
        return;
    const Layout layout = LayoutFor(Client()->size());
    m_typeLabel->setGeometry(layout.typeLabel);
    m_canvas->setGeometry(layout.canvas);
    m_canvas->Repaint();
}

void CChartsDlg::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
        m_canvas->PageLeft();
        return;
    case Qt::Key_Right:
        m_canvas->PageRight();
        return;
    case Qt::Key_Up:
        OnCommand(kZoomOut);
        return;
    case Qt::Key_Down:
        OnCommand(kZoomIn);
        return;
    default:
        CCommandDlg::keyPressEvent(event);
    }
}

// Reads the stored type and the canvas's zoom, so call it after both have been changed.
void CChartsDlg::UpdateZoomButtons() {
    const ZoomButtons state = ZoomButtonsFor(m_options.chartviewtype, m_canvas->GetZoom());
    m_zoomIn->setEnabled(state.zoomIn);
    m_zoomOut->setEnabled(state.zoomOut);
}

void CChartsDlg::FillChart() {
    // The series is written straight into the canvas's own data. The canvas keeps its last image
    // until told otherwise, so Repaint must follow.
    FillSeries(m_store, m_options.chartviewtype, m_canvas->Data());
    m_canvas->Repaint();
}

void CChartsDlg::SaveImage() {
    const QString path =
        CFileDialog::SaveFileName(this, CText::tr("PNG Image (*.png)|*.png|SVG Image (*.svg)|*.svg||"),
                                  QStringLiteral("png"), m_store.CurrentCarName() + QStringLiteral(".png"));
    if (path.isEmpty())
        return;
    QString error;
    // The file is drawn afresh from the data for the window's current zoom and scroll, the same
    // view that CopyImage uses.
    if (!CChartImageFile::Write(m_canvas->Data(), m_canvas->CurrentView(), path, &error))
        CMessagePrompt::Show(this, error, CPrompt::Buttons::Ok, CPrompt::Icon::Error);
}

void CChartsDlg::CopyImage() {
    QImage image = CChartImageFile::Image(m_canvas->Data(), m_canvas->CurrentView());
    QGuiApplication::clipboard()->setImage(image);
}

void CChartsDlg::OnCommand(int command) {
    if (command == kSaveImage) {
        SaveImage();
        return;
    }
    if (command == kCopyImage) {
        CopyImage();
        return;
    }
    if (command == kZoomIn || command == kZoomOut) {
        const int zoom = m_canvas->GetZoom();
        // The limits are tested here because the arrow keys send these commands whatever the
        // buttons' state; at zoom 10 a further Zoom+ changes nothing.
        if (command == kZoomIn && zoom < CChartCanvas::kMaxZoom)
            m_canvas->SetZoom(zoom + 1);
        else if (command == kZoomOut && zoom > CChartCanvas::kMinZoom)
            m_canvas->SetZoom(zoom - 1);
        UpdateZoomButtons();
        return;
    }
    const int type = TypeOfCommand(command);
    if (type < 0)
        return;
    // The option comes first because FillChart and UpdateZoomButtons read the type from it. The
    // zoom goes back to 1 before the buttons are set, so a change from a line chart at zoom 4 to
    // type 0 leaves only Zoom+ enabled.
    m_options.chartviewtype = type;
    m_typeLabel->SetValueFromMenu(command);
    m_canvas->SetZoom(1);
    FillChart();
    UpdateZoomButtons();
}
