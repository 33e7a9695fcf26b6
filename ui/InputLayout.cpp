#include "ui/InputLayout.h"

#include "ui/InputDlg.h"

namespace {

using Row = CEntryFigures::Row;

constexpr CInputLayout::RowPlan kRowPlans[] = {
    {CEntryFigures::kOdometer, CInputDlg::kFirstOdometerDigit, 7},
    {CEntryFigures::kDistance, CInputDlg::kFirstDistanceDigit, 5},
    {CEntryFigures::kCost, CInputDlg::kFirstCostDigit, 8},
    {CEntryFigures::kFuel, CInputDlg::kFirstFuelDigit, 6},
    {CEntryFigures::kPrice, CInputDlg::kFirstPriceDigit, 6},
};

bool IsSeparator(int number) {
    return number >= CInputDlg::kOdometerThousands && number <= CInputDlg::kPriceDecimal;
}

void AddRow(std::vector<int>& numbers, Row row) {
    const CInputLayout::RowPlan& plan = kRowPlans[row];
    for (int i = 0; i < plan.digits; ++i)
        numbers.push_back(plan.first + i);
}

} // namespace

std::span<const CInputLayout::RowPlan> CInputLayout::Rows() {
    return kRowPlans;
}

bool CInputLayout::DigitPlace(int number, CEntryFigures::Row* row, int* position) {
    for (const RowPlan& plan : kRowPlans) {
        if (number >= plan.first && number < plan.first + plan.digits) {
            *row = plan.row;
            *position = number - plan.first;
            return true;
        }
    }
    return false;
}

std::map<int, QRect> CInputLayout::Rects(const Input& in) {
    using D = CInputDlg;
    std::map<int, QRect> r;
    const int W = in.client.width();
    const int H = in.client.height();
    const int w = in.w;
    const int h = w / 2;
    const int s = in.s;

    r[D::kDate] = QRect(QPoint(0, 0), in.date);
    r[D::kCategory] = QRect(QPoint(W - in.category.width(), 0), in.category);

    // Within a row each control starts one pixel before the right edge of the one before.
    auto place = [&](int x, int y, const std::vector<int>& controls) {
        for (int number : controls) {
            const int width = IsSeparator(number) ? h : w;
            r[number] = QRect(x, y, width, w);
            x += width - 1;
        }
        return r[controls.back()].x() + r[controls.back()].width(); // right edge of the last
    };

    const int y1 = in.category.height() + 5;
    int right = place(12, y1, {1002, 1003, 1004, D::kOdometerThousands, 1005, 1006, 1007, D::kOdometerDecimal, 1008});
    r[D::kDistanceUnit] = QRect(right + s, y1, in.distanceUnitWidth, w);
    r[D::kBig] = QRect(r[D::kDistanceUnit].x() + in.distanceUnitWidth, y1, 37, 37);

    const int y2 = y1 + w - 1;
    place(2 * w + 10, y2, {1009, D::kDistanceThousands, 1010, 1011, 1012, D::kDistanceDecimal, 1013});

    const int y3 = y2 + w + 4;
    r[D::kCreditSign] = QRect(2, y3, 12, 10);
    right = place(12, y3, {1014, 1015, 1016, D::kCostThousands, 1017, 1018, 1019, D::kCostDecimal, 1020, 1021});
    r[D::kCurrency] = QRect(right + s, y3, in.currencyWidth, w);

    const int y4 = y3 + w + 4;
    const int fuelX = 3 * w + h + 8;
    right = place(fuelX, y4, {1022, 1023, 1024, D::kFuelDecimal, 1025, 1026, 1027});
    r[D::kVolumeUnit] = QRect(right + s, y4, in.volumeUnitWidth, w);
    r[D::kRefuelPicture] = QRect(3 * w - 13, y4 + (w - 10) / 2, 20, 10);

    const int y5 = y4 + w + 4;
    right = place(fuelX, y5, {1028, 1029, 1030, D::kPriceDecimal, 1031, 1032, 1033});
    r[D::kPriceUnit] = QRect(right + s, y5, in.priceUnitWidth, w);

    // The hint of the first entry stands where the rows it replaces would be.
    r[D::kFirstEntryHint] = QRect(s, y2 + 4, std::max(W - 2 * s, 0), std::max(y5 + w - y2 - 4, 0));

    const int b = in.buttonHeight;
    const int noteY = y5 + w + 4;
    r[D::kNote] = QRect(0, noteY, W, std::max(H - noteY - b - 10, 0));

    const int buttonY = H - b - 5;
    if (in.removeShown) {
        const int v = (W - 4 * s) / 3;
        r[D::kOk] = QRect(s, buttonY, v, b);
        r[D::kCancel] = QRect(v + 2 * s, buttonY, v, b);
        r[D::kRemove] = QRect(2 * v + 3 * s, buttonY, v, b);
    } else {
        const int v = (W - 3 * s) / 2;
        r[D::kOk] = QRect(s, buttonY, v, b);
        r[D::kCancel] = QRect(v + 2 * s, buttonY, v, b);
    }
    return r;
}

std::vector<int> CInputLayout::HiddenControls(bool firstEntry, bool credit, bool editing) {
    using D = CInputDlg;
    std::vector<int> hidden;
    if (firstEntry) {
        for (Row row : {CEntryFigures::kDistance, CEntryFigures::kCost, CEntryFigures::kFuel, CEntryFigures::kPrice})
            AddRow(hidden, row);
        hidden.insert(hidden.end(), {D::kDistanceThousands, D::kCostThousands, D::kDistanceDecimal, D::kCostDecimal,
                                     D::kFuelDecimal, D::kPriceDecimal, D::kVolumeUnit, D::kPriceUnit, D::kCurrency,
                                     D::kBig, D::kCategory});
    }
    if (credit) {
        AddRow(hidden, CEntryFigures::kFuel);
        AddRow(hidden, CEntryFigures::kPrice);
        // The big input would fill the hidden fuel row, which a credit must not store unseen.
        hidden.insert(hidden.end(), {D::kFuelDecimal, D::kPriceDecimal, D::kVolumeUnit, D::kPriceUnit, D::kBig});
    }
    if (editing) {
        AddRow(hidden, CEntryFigures::kDistance);
        hidden.insert(hidden.end(), {D::kDistanceThousands, D::kDistanceDecimal});
    }
    return hidden;
}
