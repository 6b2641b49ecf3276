#pragma once
// The keys of a grid's extra-field value column, as the product entry window and the product
// search windows take them. Each row belongs to one extra field whose kind ("0" no check,
// "1" no blank, "2" and "3" numbers without sign, "4" any number) decides what may be typed:
//  - a row of another kind opens no editor;
//  - an apostrophe, or in a number row a key that is no "+", ",", "-", ".", "/" or digit,
//    opens the editor empty;
//  - in the editor the apostrophe is refused, rows "2" and "3" take only ".", "/" and digits,
//    row "4" also "+", "," and "-".

#include <QString>
#include <functional>

namespace ui {
class FlexGrid;
}

namespace masters {

// kindOf(row) gives the kind of a grid row; beforeOpen(row) runs before an editor opens on it
// (to fill the list of the field's known values).
void FieldValueKeys(ui::FlexGrid* grid, int valueCol, std::function<QString(int row)> kindOf,
                    std::function<void(int row)> beforeOpen = {});

} // namespace masters
