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

int CInputLayout::LabelOf(CEntryFigures::Row row) {
    return CInputDlg::kFirstRowLabel + int(row);
}

int CInputLayout::NoteOf(CEntryFigures::Row row) {
    return CInputDlg::kFirstRowNote + int(row);
}

std::map<int, QRect> CInputLayout::Rects(const Input& in) {
    using D = CInputDlg;
    std::map<int, QRect> r;
    const int W = in.formMaxWidth > 0 ? std::min(in.client.width(), in.formMaxWidth) : in.client.width();
    const int H = in.client.height();
    // A form narrower than the window stands in its middle.
    const int ox = (in.client.width() - W) / 2;
    const int w = in.w;
    const int h = w / 2;
    const int s = in.s;
    // The rows move right by the label column; without labels they start at 12 as on the handheld.
    const int dx = ox + (in.labelWidth > 0 ? s + in.labelWidth + h + 2 - 12 : 0);

    r[D::kDate] = QRect(QPoint(ox, 0), in.date);
    r[D::kCategory] = QRect(QPoint(ox + W - in.category.width(), 0), in.category);

    // Within a row each control starts one pixel before the right edge of the one before.
    auto place = [&](int x, int y, const std::vector<int>& controls) {
        x += dx;
        for (int number : controls) {
            const int width = IsSeparator(number) ? h : w;
            r[number] = QRect(x, y, width, w);
            x += width - 1;
        }
        return r[controls.back()].x() + r[controls.back()].width(); // right edge of the last
    };
    auto label = [&](Row row, int y) {
        if (in.labelWidth > 0)
            r[LabelOf(row)] = QRect(ox + s, y, in.labelWidth, w);
    };
    // A note stands right of what the row shows, to the form's edge.
    auto note = [&](Row row, int x, int y, int height) {
        if (in.labelWidth > 0)
            r[NoteOf(row)] = QRect(x + s, y, std::max(ox + W - x - 2 * s, 0), height);
    };

    const int y1 = in.category.height() + 5;
    int right =
        place(12, y1, {1002, 1003, 1004, D::kOdometerThousands, 1005, 1006, 1007, D::kOdometerDecimal, 1008});
    r[D::kDistanceUnit] = QRect(right + s, y1, in.distanceUnitWidth, w);
    r[D::kBig] = QRect(r[D::kDistanceUnit].x() + in.distanceUnitWidth, y1, 37, 37);
    label(CEntryFigures::kOdometer, y1);
    note(CEntryFigures::kOdometer, r[D::kBig].right() + 1, y1, w - 1);

    const int y2 = y1 + w - 1;
    right = place(2 * w + 10, y2, {1009, D::kDistanceThousands, 1010, 1011, 1012, D::kDistanceDecimal, 1013});
    label(CEntryFigures::kDistance, y2);
    if (in.labelWidth > 0) {
        // The distance row has its unit too, where the template left it without one.
        r[D::kDistanceRowUnit] = QRect(right + s, y2, in.distanceUnitWidth, w);
        note(CEntryFigures::kDistance, std::max(r[D::kBig].right(), r[D::kDistanceRowUnit].right()) + 1, y2,
             w + 4);
    }

    const int y3 = y2 + w + 4;
    // The credit sign stands right before the digits, between them and the label.
    r[D::kCreditSign] = in.labelWidth > 0 ? QRect(12 + dx - h - 1, y3, h, w) : QRect(2, y3, 12, 10);
    right =
        place(12, y3, {1014, 1015, 1016, D::kCostThousands, 1017, 1018, 1019, D::kCostDecimal, 1020, 1021});
    r[D::kCurrency] = QRect(right + s, y3, in.currencyWidth, w);
    label(CEntryFigures::kCost, y3);
    note(CEntryFigures::kCost, r[D::kCurrency].right() + 1, y3, w + 4);

    const int y4 = y3 + w + 4;
    const int fuelX = 3 * w + h + 8;
    right = place(fuelX, y4, {1022, 1023, 1024, D::kFuelDecimal, 1025, 1026, 1027});
    r[D::kVolumeUnit] = QRect(right + s, y4, in.volumeUnitWidth, w);
    r[D::kRefuelPicture] = QRect(3 * w - 13 + dx, y4 + (w - 10) / 2, 20, 10);
    label(CEntryFigures::kFuel, y4);
    note(CEntryFigures::kFuel, r[D::kVolumeUnit].right() + 1, y4, w + 4);

    const int y5 = y4 + w + 4;
    right = place(fuelX, y5, {1028, 1029, 1030, D::kPriceDecimal, 1031, 1032, 1033});
    r[D::kPriceUnit] = QRect(right + s, y5, in.priceUnitWidth, w);
    label(CEntryFigures::kPrice, y5);
    note(CEntryFigures::kPrice, r[D::kPriceUnit].right() + 1, y5, w + 4);

    // The hint of the first entry stands where the rows it replaces would be.
    r[D::kFirstEntryHint] = QRect(ox + s, y2 + 4, std::max(W - 2 * s, 0), std::max(y5 + w - y2 - 4, 0));

    const int b = in.buttonHeight;
    const int noteY = y5 + w + 4;
    int noteHeight = std::max(H - noteY - b - 10, 0);
    if (in.noteMaxHeight > 0)
        noteHeight = std::min(noteHeight, in.noteMaxHeight);
    r[D::kNote] = QRect(ox, noteY, W, noteHeight);

    // The buttons follow the note field; it reaches the foot of a small window, so there they
    // stand at the foot as on the handheld.
    const int buttonY = noteY + noteHeight + 5;
    if (in.removeShown) {
        const int v = (W - 4 * s) / 3;
        r[D::kOk] = QRect(ox + s, buttonY, v, b);
        r[D::kCancel] = QRect(ox + v + 2 * s, buttonY, v, b);
        r[D::kRemove] = QRect(ox + 2 * v + 3 * s, buttonY, v, b);
    } else {
        const int v = (W - 3 * s) / 2;
        r[D::kOk] = QRect(ox + s, buttonY, v, b);
        r[D::kCancel] = QRect(ox + v + 2 * s, buttonY, v, b);
    }
    return r;
}

std::vector<int> CInputLayout::HiddenControls(bool firstEntry, bool credit, bool editing) {
    using D = CInputDlg;
    std::vector<int> hidden;
    if (firstEntry) {
        for (Row row :
             {CEntryFigures::kDistance, CEntryFigures::kCost, CEntryFigures::kFuel, CEntryFigures::kPrice})
            AddRow(hidden, row);
        hidden.insert(hidden.end(),
                      {D::kDistanceThousands, D::kCostThousands, D::kDistanceDecimal, D::kCostDecimal,
                       D::kFuelDecimal, D::kPriceDecimal, D::kVolumeUnit, D::kPriceUnit, D::kCurrency,
                       D::kBig, D::kCategory, D::kDistanceRowUnit});
        for (Row row :
             {CEntryFigures::kDistance, CEntryFigures::kCost, CEntryFigures::kFuel, CEntryFigures::kPrice})
            hidden.insert(hidden.end(), {LabelOf(row), NoteOf(row)});
    }
    if (credit) {
        AddRow(hidden, CEntryFigures::kFuel);
        AddRow(hidden, CEntryFigures::kPrice);
        // The big input would fill the hidden fuel row, which a credit must not store unseen.
        hidden.insert(hidden.end(),
                      {D::kFuelDecimal, D::kPriceDecimal, D::kVolumeUnit, D::kPriceUnit, D::kBig});
        for (Row row : {CEntryFigures::kFuel, CEntryFigures::kPrice})
            hidden.insert(hidden.end(), {LabelOf(row), NoteOf(row)});
    }
    if (editing) {
        AddRow(hidden, CEntryFigures::kDistance);
        hidden.insert(hidden.end(), {D::kDistanceThousands, D::kDistanceDecimal, D::kDistanceRowUnit,
                                     LabelOf(CEntryFigures::kDistance), NoteOf(CEntryFigures::kDistance)});
    }
    return hidden;
}
