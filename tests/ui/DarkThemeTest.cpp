// Readable under a dark desktop theme: the contrast measure, and the colours the program picks
// for itself (striped rows, the chart and its read-out, the reminder link, the pictures)
// against the grounds they are drawn on, under the light Fusion palette, a dark one and a dark
// one whose text colour is too dim.
#include "DarkPalette.h"
#include "UiTestSupport.h"

#include "charts/ChartPainter.h"
#include "items/dialogs/ReminderDueDlg.h"
#include "ui/ColourContrast.h"
#include "ui/PictureButton.h"
#include "ui/StripedListCtrl.h"

#include <QPainter>
#include <QStyle>

namespace {

// Applies light, dark and dim-text palettes to the code that picks colours and measures how well
// ink and ground stay apart. ChartColours and the reminder link are judged on the colours they
// return, while the striped list, the read-out and the picture button are painted into an image
// and judged by sampled pixels. Text has to reach kMinimumTextContrast; the trend line and the
// picture are held to 3.0. The loops over Themes() put the palette's name into their messages,
// which tells the failing pass.
struct NamedPalette {
    const char* name;
    QPalette palette;
};

// Built afresh on each call. The light palette comes from the running style, so a QApplication has
// to exist by then.
std::vector<NamedPalette> Themes() {
    QPalette dim = DarkFusionPalette();
    // Without a colour group, setColor writes all groups, so the disabled grey of 127 goes too.
    // Text of 70 on the list ground of 42 has a contrast of only about 1.5, which forces the code
    // under test to mend it.
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        dim.setColor(role, QColor(70, 70, 70));
    dim.setColor(QPalette::Link, QColor(0, 0, 160));
    return {{"light Fusion", QApplication::style()->standardPalette()},
            {"dark Fusion", DarkFusionPalette()},
            {"dark with dim text", dim}};
}

} // namespace

TEST(ColourContrast, RatiosOfKnownPairs) {
    const struct {
        QColor a;
        QColor b;
        double ratio;
    } cases[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::black, 21.0}, // symmetric
        {QColor(118, 118, 118), Qt::white, 4.54}, // the darkest grey that passes on white
        {QColor(119, 119, 119), Qt::white, 4.48}, // and the one that just fails
        {QColor(0, 0, 255), Qt::white, 8.59},
        {QColor(53, 53, 53), QColor(53, 53, 53), 1.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01) << c.a.name().toStdString() << " on "
                                                            << c.b.name().toStdString();
}

TEST(ColourContrast, ReadableTextKeepsAGoodColourAndMendsAPoorOne) {
    const struct {
        QColor preferred;
        QColor background;
        bool kept;
    } cases[] = {
        {Qt::black, Qt::white, true},
        {Qt::white, QColor(42, 42, 42), true},
        {Qt::black, QColor(42, 42, 42), false},
        {QColor(0, 0, 255), QColor(53, 53, 53), false},
        {QColor(160, 160, 160), Qt::white, false},
        {QColor(128, 128, 128), QColor(128, 128, 128), false}, // text the colour of its ground
    };
    // Whether kept or mended, the result must reach the minimum. On the 128 grey, white would give
    // about 3.9 and black about 5.3, so the direction of the mending matters.
    for (const auto& c : cases) {
        const QColor text = ReadableTextColour(c.preferred, c.background);
        const std::string what = c.preferred.name().toStdString() + " on " + c.background.name().toStdString();
        EXPECT_EQ(text == c.preferred, c.kept) << what;
        EXPECT_GE(ContrastRatio(text, c.background), kMinimumTextContrast) << what;
    }
    // A mended colour keeps its tint rather than jumping to black or white.
    const QColor blue = ReadableTextColour(QColor(0, 0, 255), QColor(53, 53, 53));
    // Black, white and any grey have equal red and blue, so the strict comparison fails for all of
    // them.
    EXPECT_GT(blue.blue(), blue.red()) << blue.name().toStdString();
}

namespace {

// The list gets no palette of its own: it inherits the one a test sets on the window, which is
// also its parent and owner.
class StripedListContrast : public ::testing::Test {
protected:
    QWidget window;
    CStripedListCtrl* list = nullptr;

    void SetUp() override {
        window.resize(300, 200);
        list = new CStripedListCtrl(&window);
        list->setGeometry(0, 0, 300, 200);
        list->InsertColumn(0, QString());
        // Solid blocks: the middle of the glyph is the pure text colour, free of smoothing.
        for (int row = 0; row < 3; ++row)
            list->InsertItem(row, QString(12, QChar(0x2588)));
        // Narrower than the 300 pixel list, so the right edge stays free of text for reading the
        // ground.
        list->SetColumnWidth(0, 200);
    }
    // The ground at the right edge, where no text is drawn, and the ink: the pixel across the
    // blocks that differs most from the ground (the seams between two blocks are smoothed).
    std::pair<QColor, QColor> GroundAndInk(const QImage& image, int row) {
        const QRect r = list->RowRect(row);
        // Row rectangles are in logical pixels, the image in device pixels; at a ratio of 2, x =
        // 10 is read at 20.
        const qreal dpr = image.devicePixelRatio();
        const QColor ground = image.pixelColor(QPoint(list->viewport()->width() - 2, r.center().y()) * dpr);
        QColor ink = ground;
        // The ink starts as the ground, a contrast of 1.0, and gives way to any stronger pixel. If
        // no text was painted it stays the ground, and the contrast check in the test fails.
        for (int x = r.left(); x < r.left() + 100; ++x) {
            const QColor pixel = image.pixelColor(QPoint(x, r.center().y()) * dpr);
            if (ContrastRatio(pixel, ground) > ContrastRatio(ink, ground))
                ink = pixel;
        }
        return {ground, ink};
    }
};

} // namespace

TEST_F(StripedListContrast, RowTextStandsOutFromBothStripes) {
    for (const NamedPalette& theme : Themes()) {
        window.setPalette(theme.palette);
        window.show();
        QApplication::processEvents();
        const QImage image = list->viewport()->grab().toImage();
        // Rows 0 and 1 cover one even and one odd stripe.
        for (int row = 0; row < 2; ++row) {
            const auto [ground, ink] = GroundAndInk(image, row);
            EXPECT_EQ(ground, row == 0 ? list->EvenColor() : list->OddColor()) << theme.name << " row " << row;
            EXPECT_EQ(ink, list->TextColor()) << theme.name << " row " << row;
            EXPECT_GE(ContrastRatio(ink, ground), kMinimumTextContrast) << theme.name << " row " << row;
        }
        EXPECT_NE(list->EvenColor(), list->OddColor()) << theme.name << ": the stripes must differ";
    }
}

// The window is not shown here: the list's getters have to follow a palette change without a
// paint, and the second palette must leave nothing of the first behind.
TEST_F(StripedListContrast, StripesFollowTheThemesLightness) {
    window.setPalette(DarkFusionPalette());
    EXPECT_TRUE(IsDarkColour(list->EvenColor())) << "no light stripes glaring out of a dark theme";
    EXPECT_TRUE(IsDarkColour(list->OddColor()));
    EXPECT_EQ(list->EvenColor(), QColor(42, 42, 42)) << "the theme's own list ground";
    EXPECT_EQ(list->TextColor(), QColor(Qt::white));

    window.setPalette(QApplication::style()->standardPalette());
    EXPECT_EQ(list->TextColor(), QColor(Qt::black)) << "black rows on the light stripes";
}

TEST(ChartColours, TextsReadableOnTheirGrounds) {
    for (const NamedPalette& theme : Themes()) {
        const ChartColours colours = ChartColours::FromPalette(theme.palette);
        EXPECT_GE(ContrastRatio(colours.text, colours.background), kMinimumTextContrast) << theme.name;
        EXPECT_GE(ContrastRatio(colours.faceText, colours.face), kMinimumTextContrast)
            << theme.name << ": the read-out box";
        EXPECT_EQ(colours.background, theme.palette.color(QPalette::Base)) << theme.name;
        EXPECT_GE(ContrastRatio(colours.trend, colours.background), 3.0) << theme.name << ": the trend line";
        // A trend colour mended for contrast may get lighter or darker but must not turn grey,
        // where green equals red.
        EXPECT_GT(colours.trend.green(), colours.trend.red()) << theme.name << ": still green";
    }
}

TEST(ChartColours, ReadoutTextIsDrawnInTheFaceTextColour) {
    QPalette palette = DarkFusionPalette();
    palette.setColor(QPalette::Text, QColor(255, 255, 0)); // told apart from the box's text
    ChartView view;
    view.client = QSize(200, 100);
    view.font.setPixelSize(14);
    view.colours = ChartColours::FromPalette(palette);
    CChartPainter::Readout readout;
    readout.box = ChartBox{10, 10, 190, 90};
    readout.line1 = QString(4, QChar(0x2588));
    // The read-out is filled in by hand, so its line height has to be given here, from the font
    // the view draws with.
    readout.height1 = QFontMetrics(view.font).height();
    QImage image(view.client, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    CChartPainter::DrawReadout(painter, readout, view);
    painter.end();
    // Half the line's height below its top, inside the first solid block: with a height of 16, y
    // is 10 + 3 + 8 = 21. A pixel the painter missed would still be black.
    EXPECT_EQ(image.pixelColor(18, 10 + 3 + readout.height1 / 2), view.colours.faceText);
}

TEST(ChartColours, TheTrendLineKeepsItsGreenOnALightTheme) {
    EXPECT_EQ(ChartColours::FromPalette(QApplication::style()->standardPalette()).trend.rgb(),
              CChartGeometry::kTrendColour);
}

TEST(ReminderLink, BlueOnALightThemeAndReadableOnEveryTheme) {
    EXPECT_EQ(CReminderDueDlg::LinkPalette(QApplication::style()->standardPalette()).color(QPalette::WindowText),
              QColor(0, 0, 255));
    for (const NamedPalette& theme : Themes()) {
        // The link colour travels in the WindowText role, and is measured against the window
        // ground of the theme it was made from.
        const QPalette link = CReminderDueDlg::LinkPalette(theme.palette);
        EXPECT_GE(ContrastRatio(link.color(QPalette::WindowText), theme.palette.color(QPalette::Window)),
                  kMinimumTextContrast)
            << theme.name;
    }
}

TEST(PictureButton, InkStandsOutOnADarkWindow) {
    for (const NamedPalette& theme : Themes()) {
        // A new window for each palette, set before the button is created, so no picture drawn for
        // the last theme can be left over.
        QWidget window;
        window.setPalette(theme.palette);
        auto* button = new CPictureButton(&window, 1, QSize(40, 20));
        button->SetPictures(QStringLiteral(":/gravelynth/refuel-full.svg"));
        window.resize(60, 40);
        window.show();
        QApplication::processEvents();
        const QImage image = button->grab().toImage();
        // Inside the filled can.
        const QColor ink = image.pixelColor(QPoint(24, 14) * image.devicePixelRatio());
        EXPECT_GE(ContrastRatio(ink, theme.palette.color(QPalette::Window)), 3.0)
            << theme.name << ": " << ink.name().toStdString();
    }
}
