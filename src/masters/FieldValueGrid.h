#pragma once
// The extra-field grid of the product entry window and the product search windows: one row
// per extra field of the company, with its value, and the keys its value column takes. Each row belongs to one extra field whose kind ("0" no check,
// "1" no blank, "2" and "3" numbers without sign, "4" any number) decides what may be typed:
//  - a row of another kind opens no editor;
//  - an apostrophe, or in a number row a key that is no "+", ",", "-", ".", "/" or digit,
//    opens the editor empty;
//  - in the editor the apostrophe is refused, rows "2" and "3" take only ".", "/" and digits,
//    row "4" also "+", "," and "-".

#include "masters/ProductRecord.h"
#include "platform/ui/FlexGrid.h"

#include <QString>
#include <functional>
#include <vector>

namespace masters {

// The grid's columns after the serial number; the field id and its kind are hidden.
enum FieldGridCol { kFieldName = 1, kFieldValue = 2, kFieldId = 3, kFieldKind = 4 };

// Lays the grid out: "Sr.", "Extra Field", "value" (edited in an editor of valueKind),
// "PrdFldId" and "FldValid" (width 0), with the header row only.
void SetupFieldGrid(ui::FlexGrid* grid, ui::ColKind valueKind, int nameWidth, int valueWidth);

// One row per field, numbered from 1, with its name, value, id and kind.
void ShowFieldLines(ui::FlexGrid* grid, const std::vector<PrdFieldLine>& fields);

// kindOf(row) gives the kind of a grid row; beforeOpen(row) runs before an editor opens on it
// (to fill the list of the field's known values).
void FieldValueKeys(ui::FlexGrid* grid, int valueCol, std::function<QString(int row)> kindOf,
                    std::function<void(int row)> beforeOpen = {});

} // namespace masters
