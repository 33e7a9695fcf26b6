#pragma once
// CInputLayout: the input dialog's controls as numbers and rectangles, without a window:
// where each control goes for a client size (pixel arithmetic on the sizes the controls
// keep), which digit button stands where in which row, and which controls each mode of the
// dialog hides. Pure functions, so they are tested without a dialog; used by CInputDlg.

#include "ui/EntryFigures.h"

#include <QRect>
#include <QSize>
#include <map>
#include <span>
#include <vector>

class CInputLayout final {
public:
    // One row of digit buttons.
    struct RowPlan {
        CEntryFigures::Row row;
        int first;  // number of the leftmost digit button
        int digits; // buttons in the row
    };
    // The five rows, from the odometer at the top to the price.
    static std::span<const RowPlan> Rows();
    // The row and the position in it (0 = leftmost) of a digit button; false for other numbers.
    static bool DigitPlace(int number, CEntryFigures::Row* row, int* position);

    // What the layout needs to know besides the client size. w is the side of a digit
    // button, s the width of a blank; the sizes and widths are those the controls keep.
    // With labelWidth, noteMaxHeight and formMaxWidth left at 0 the controls stand as the
    // handheld's template had them; a desktop window gives its row labels their column, bounds
    // the note field and centres a form no wider than formMaxWidth, so a large window keeps
    // the form compact instead of stretching the note field over it.
    struct Input {
        QSize client;
        int w = 0;
        int s = 0;
        QSize date;
        QSize category;
        int distanceUnitWidth = 0;
        int volumeUnitWidth = 0;
        int priceUnitWidth = 0;
        int currencyWidth = 0;
        int buttonHeight = 0;
        bool removeShown = false;
        int labelWidth = 0;    // the column of the row labels
        int noteMaxHeight = 0; // the note field grows no higher
        int formMaxWidth = 0;  // the form grows no wider
    };
    // Where every control goes, by control number.
    static std::map<int, QRect> Rects(const Input& input);

    // The label and the note beside a row, by row.
    static int LabelOf(CEntryFigures::Row row);
    static int NoteOf(CEntryFigures::Row row);

    // The controls a mode hides: a first entry shows only date, odometer and note; a credit
    // shows no fuel; an edited entry shows no distance row.
    static std::vector<int> HiddenControls(bool firstEntry, bool credit, bool editing);
};
