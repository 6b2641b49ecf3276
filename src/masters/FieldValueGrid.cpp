/*
 * Lays out and fills the extra-field grid and filters the keys typed in its value column.
 * ShowFieldLines stores each field's kind in a hidden column, and FieldValueKeys asks kindOf for
 * the kind of the current row at every key. One handler decides how an editor opens, the other
 * what may be typed once it is open. Setting key to 0 drops the key.
 */
#include "masters/FieldValueGrid.h"

#include <QComboBox>
#include <QLineEdit>

namespace masters {

namespace {

constexpr int kFieldApostrophe = 39;

bool isFieldKind(const QString& kind)
{
    // Exactly one character from "0" to "4"; an empty kind or "12" is no field kind, and such a
    // row cannot be edited.
    return kind.size() == 1 && kind[0] >= QLatin1Char('0') && kind[0] <= QLatin1Char('4');
}

bool numericFieldKind(const QString& kind)
{
    return kind == QLatin1String("2") || kind == QLatin1String("3") || kind == QLatin1String("4");
}

void emptyFieldEditor(ui::FlexGrid* grid)
{
    if (grid->Editor() == grid->TextEditor())
        grid->TextEditor()->clear();
    else if (grid->Editor() == grid->ListEditor())
        grid->ListEditor()->setEditText(QString());
}

} // namespace

void SetupFieldGrid(ui::FlexGrid* grid, ui::ColKind valueKind, int nameWidth, int valueWidth)
{
    grid->SetCols(5);
    const char* heads[] = {"Sr.", "Extra Field", "value", "PrdFldId", "FldValid"};
    const int widths[] = {36, nameWidth, valueWidth, 0, 0};
    for (int c = 0; c < 5; ++c) {
        grid->SetTextMatrix(0, c, QString::fromLatin1(heads[c]));
        grid->SetColWidth(c, widths[c]);
        if (c > 0)
            grid->SetColKind(c, c == kFieldValue ? valueKind : ui::ColKind::NoEntry);
    }
    grid->SetRows(1);
}

void ShowFieldLines(ui::FlexGrid* grid, const std::vector<PrdFieldLine>& fields)
{
    // Row 0 is the header, so three fields make four rows and fields[0] lands in row 1.
    grid->SetRows(1 + int(fields.size()));
    for (size_t i = 0; i < fields.size(); ++i) {
        const int row = int(i) + 1;
        grid->SetTextMatrix(row, 0, QString::number(row));
        grid->SetTextMatrix(row, kFieldName, fields[i].name);
        grid->SetTextMatrix(row, kFieldValue, fields[i].value);
        grid->SetTextMatrix(row, kFieldId, QString::number(fields[i].fieldId));
        grid->SetTextMatrix(row, kFieldKind, fields[i].kind);
    }
}

void FieldValueKeys(ui::FlexGrid* grid, int valueCol, std::function<QString(int row)> kindOf,
                    std::function<void(int row)> beforeOpen)
{
    QObject::connect(grid, &ui::FlexGrid::KeyPress, grid, [=](int& key) {
        // Code 8 is Backspace, which may open the editor; other control codes are left alone.
        if (grid->Col() != valueCol || (key != 8 && key < 32))
            return;
        const QString kind = kindOf(grid->Row());
        if (!isFieldKind(kind)) {
            key = 0;
            return;
        }
        // Runs before the key is judged, so the value list is ready whichever way the editor
        // opens.
        if (beforeOpen)
            beforeOpen(grid->Row());
        // Codes 43 to 57 are "+" to "9". In a row of kind "2", "A" (65) is dropped and the editor
        // opens empty, while "5" (53) goes through.
        if (key == kFieldApostrophe || (numericFieldKind(kind) && key >= 32 && (key < 43 || key > 57))) {
            key = 0;
            if (grid->OpenEditor(32))
                emptyFieldEditor(grid);
        }
    });
    QObject::connect(grid, &ui::FlexGrid::EditorKeyPress, grid, [=](int& key) {
        // Control codes pass, so Backspace keeps working in number rows.
        if (grid->Col() != valueCol || key < 32)
            return;
        const QString kind = kindOf(grid->Row());
        // The ranges start at 46 (".") for kinds "2" and "3" and at 43 ("+") for "4", so "-" (45)
        // is taken only by "4".
        if (key == kFieldApostrophe)
            key = 0;
        else if ((kind == QLatin1String("2") || kind == QLatin1String("3")) && (key < 46 || key > 57))
            key = 0;
        else if (kind == QLatin1String("4") && (key < 43 || key > 57))
            key = 0;
    });
}

} // namespace masters
