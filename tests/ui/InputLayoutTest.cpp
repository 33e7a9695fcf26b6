// CInputLayout without a dialog: the rectangles of the input dialog's controls for a client
// size, and where each digit button stands in its row.
#include "ui/InputLayout.h"
#include "ui/InputDlg.h"

#include <gtest/gtest.h>

TEST(InputLayout, RowsStandAsTheTemplateHasThem) {
    CInputLayout::Input in;
    in.client = QSize(240, 300);
    in.w = 16;
    in.s = 4;
    in.date = QSize(90, 22);
    in.category = QSize(100, 22);
    in.distanceUnitWidth = 20;
    in.volumeUnitWidth = 10;
    in.priceUnitWidth = 30;
    in.currencyWidth = 50;
    in.buttonHeight = 24;
    auto r = CInputLayout::Rects(in);
    EXPECT_EQ(r[CInputDlg::kCategory], QRect(140, 0, 100, 22));
    EXPECT_EQ(r[CInputDlg::kDate], QRect(0, 0, 90, 22));
    // Odometer row at y1 = 27 from x = 12, each control one pixel into the one before.
    EXPECT_EQ(r[1002], QRect(12, 27, 16, 16));
    EXPECT_EQ(r[1004], QRect(42, 27, 16, 16));
    EXPECT_EQ(r[CInputDlg::kOdometerThousands], QRect(57, 27, 8, 16));
    EXPECT_EQ(r[1005], QRect(64, 27, 16, 16));
    EXPECT_EQ(r[1008], QRect(116, 27, 16, 16));
    EXPECT_EQ(r[CInputDlg::kDistanceUnit], QRect(136, 27, 20, 16));
    EXPECT_EQ(r[CInputDlg::kBig], QRect(156, 27, 37, 37));
    // Distance row below 1004.
    EXPECT_EQ(r[1009], QRect(42, 42, 16, 16));
    EXPECT_EQ(r[1013], r[1008].translated(0, 15));
    // Cost row.
    EXPECT_EQ(r[CInputDlg::kCreditSign], QRect(2, 62, 12, 10));
    EXPECT_EQ(r[1014], QRect(12, 62, 16, 16));
    EXPECT_EQ(r[1021], QRect(131, 62, 16, 16));
    EXPECT_EQ(r[CInputDlg::kCurrency], QRect(151, 62, 50, 16));
    // Fuel and price rows from 3w + h + 8 = 64; the picture at 3w - 13.
    EXPECT_EQ(r[1022], QRect(64, 82, 16, 16));
    EXPECT_EQ(r[CInputDlg::kVolumeUnit], QRect(166, 82, 10, 16));
    EXPECT_EQ(r[CInputDlg::kRefuelPicture], QRect(35, 85, 20, 10));
    EXPECT_EQ(r[1028], QRect(64, 102, 16, 16));
    EXPECT_EQ(r[CInputDlg::kPriceUnit], QRect(166, 102, 30, 16));
    // Every decimal separator in one column at 6w + h + 5 = 109.
    for (int n : {CInputDlg::kOdometerDecimal, CInputDlg::kDistanceDecimal, CInputDlg::kCostDecimal,
                  CInputDlg::kFuelDecimal, CInputDlg::kPriceDecimal})
        EXPECT_EQ(r[n].x(), 109) << n;
    EXPECT_EQ(r[CInputDlg::kNote], QRect(0, 122, 240, 300 - 122 - 24 - 10));
    // Two buttons, or three with Remove.
    EXPECT_EQ(r[CInputDlg::kOk], QRect(4, 271, 114, 24));
    EXPECT_EQ(r[CInputDlg::kCancel], QRect(122, 271, 114, 24));
    EXPECT_EQ(r.count(CInputDlg::kRemove), 0u);
    in.removeShown = true;
    r = CInputLayout::Rects(in);
    EXPECT_EQ(r[CInputDlg::kOk], QRect(4, 271, 74, 24));
    EXPECT_EQ(r[CInputDlg::kCancel], QRect(82, 271, 74, 24));
    EXPECT_EQ(r[CInputDlg::kRemove], QRect(160, 271, 74, 24));
}

TEST(InputLayout, DigitPlaces) {
    const struct {
        int number;
        CEntryFigures::Row row;
        int position;
    } cases[] = {{1002, CEntryFigures::kOdometer, 0}, {1008, CEntryFigures::kOdometer, 6},
                 {1009, CEntryFigures::kDistance, 0}, {1021, CEntryFigures::kCost, 7},
                 {1022, CEntryFigures::kFuel, 0},     {1033, CEntryFigures::kPrice, 5}};
    for (const auto& c : cases) {
        CEntryFigures::Row row;
        int position = -1;
        ASSERT_TRUE(CInputLayout::DigitPlace(c.number, &row, &position)) << c.number;
        EXPECT_EQ(row, c.row) << c.number;
        EXPECT_EQ(position, c.position) << c.number;
    }
    CEntryFigures::Row row;
    int position;
    EXPECT_FALSE(CInputLayout::DigitPlace(1001, &row, &position));
    EXPECT_FALSE(CInputLayout::DigitPlace(1034, &row, &position));
}

TEST(InputLayout, DesktopLabelsBoundedNoteAndCentredForm) {
    CInputLayout::Input in;
    in.client = QSize(1280, 1000);
    in.w = 26;
    in.s = 4;
    in.date = QSize(100, 26);
    in.category = QSize(120, 26);
    in.distanceUnitWidth = 20;
    in.volumeUnitWidth = 10;
    in.priceUnitWidth = 40;
    in.currencyWidth = 60;
    in.buttonHeight = 30;
    in.labelWidth = 64;
    in.noteMaxHeight = 180;
    in.formMaxWidth = 600;
    auto r = CInputLayout::Rects(in);
    const QRect form(340, 0, 600, 1000); // centred across the window
    for (const auto& [number, rect] : r)
        EXPECT_TRUE(form.contains(rect) || rect.isEmpty()) << number;
    EXPECT_EQ(r[CInputDlg::kDate].topLeft(), QPoint(340, 0));
    EXPECT_EQ(r[CInputDlg::kCategory].right(), 939);
    // Each label stands before its row, on its line.
    for (const auto& plan : CInputLayout::Rows()) {
        const QRect label = r[CInputLayout::LabelOf(plan.row)];
        EXPECT_EQ(label.x(), 344) << plan.row;
        EXPECT_EQ(label.top(), r[plan.first].top()) << plan.row;
        EXPECT_LT(label.right(), r[plan.first].left()) << plan.row;
        EXPECT_LT(label.right(), r[CInputDlg::kCreditSign].left());
        // The note beside the row starts right of everything on its line.
        const QRect note = r[CInputLayout::NoteOf(plan.row)];
        EXPECT_GT(note.width(), 100) << plan.row;
        for (const auto& [number, rect] : r)
            if (number != CInputLayout::NoteOf(plan.row) && number != CInputDlg::kFirstEntryHint &&
                rect.intersects(note))
                ADD_FAILURE() << "note of row " << plan.row << " covers " << number;
    }
    // The decimal separators still stand in one column.
    const int column = r[CInputDlg::kOdometerDecimal].x();
    for (int n : {CInputDlg::kDistanceDecimal, CInputDlg::kCostDecimal, CInputDlg::kFuelDecimal,
                  CInputDlg::kPriceDecimal})
        EXPECT_EQ(r[n].x(), column) << n;
    // The note field grows no higher than its bound, and the buttons follow it.
    EXPECT_EQ(r[CInputDlg::kNote].height(), 180);
    EXPECT_EQ(r[CInputDlg::kOk].top(), r[CInputDlg::kNote].bottom() + 1 + 5);
    // In a small window the note takes what is left and the buttons stand at the foot.
    in.client = QSize(480, 640);
    in.noteMaxHeight = 1000;
    r = CInputLayout::Rects(in);
    EXPECT_EQ(r[CInputDlg::kOk].bottom(), 640 - 5 - 1);
    EXPECT_EQ(r[CInputDlg::kDate].x(), 0);
}
