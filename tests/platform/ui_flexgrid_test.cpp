// The line grid: its row/column surface, the current cell and the editing keys.
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/Tag.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedBoxes.h"
#include "support/Windows.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QPushButton>
#include <QToolButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

using ui::ColKind;
using ui::EnterMove;
using ui::FlexGrid;

namespace {

// Grid contents row by row, tab-separated, for compact comparisons.
QStringList Dump(const FlexGrid& grid)
{
    // Both loops start at 0 and run to Rows() and Cols(), so caption rows and fixed columns are
    // part of the result. Empty cells still contribute their separator: a row of three empty cells
    // comes out as two tabs.
    QStringList rows;
    for (int r = 0; r < grid.Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid.Cols(); ++c)
            cells << grid.TextMatrix(r, c);
        rows << cells.join(QLatin1Char('\t'));
    }
    return rows;
}

// One CellEdited signal as GridWindow received it, kept so that a test can check how many edits
// were reported as well as their contents.
struct Edit {
    int row, col;
    QString oldText, newText;
};

// A window holding a grid of 5 columns (serial, code, name, qty, hidden id) and a line
// edit after it, shown and active so keys and focus behave as on screen.
class GridWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.setWindowTitle(QStringLiteral("Grid"));
        auto* layout = new QVBoxLayout(&window);
        grid = new FlexGrid(&window);
        grid->setObjectName(QStringLiteral("FG"));
        other = new QLineEdit(&window);
        other->setObjectName(QStringLiteral("txtNext"));
        cancel = new QPushButton(QStringLiteral("&Cancel"), &window);
        layout->addWidget(grid);
        layout->addWidget(other);
        layout->addWidget(cancel);
        // Registering the button with the window lets the Escape tests tell a key that reached the
        // window's cancel handling from one that the editor used up; cancelClicks holds the count.
        ui::SetCancelButton(&window, cancel);
        QObject::connect(cancel, &QPushButton::clicked, [this] { ++cancelClicks; });

        grid->SetCols(5);
        grid->SetRows(4);
        // The character before a caption sets the column's alignment: ^ centres and > aligns
        // right. "Id" has no such character and leaves its alignment unset.
        grid->SetFormatString(QStringLiteral("^Sr.|<Code|<Name|>Qty|Id"));
        grid->SetColWidth(1, 60);
        grid->SetColWidth(2, 160);
        grid->SetColWidth(3, 70);
        // Width 0 hides column 4. The Enter tests rely on this: column 3 is the last one the
        // cursor can reach, so the next Enter wraps.
        grid->SetColWidth(4, 0);
        grid->SetColKind(3, ColKind::Number);
        grid->SetColKind(4, ColKind::NoEntry);
        // Row 0 holds the captions, so the serial numbers 1 to 3 go into the fixed column of the
        // three data rows, and a row's serial equals its grid row number.
        for (int r = 1; r < grid->Rows(); ++r)
            grid->SetTextMatrix(r, 0, QString::number(r));
        // Edits are appended in the order they are reported. A cell written with SetText adds
        // nothing here, which is why tests can prepare a cell first and still expect exactly one
        // entry after typing.
        QObject::connect(grid, &FlexGrid::CellEdited,
                         [this](int row, int col, const QString& oldText, const QString& newText) {
                             edits.push_back(Edit{row, col, oldText, newText});
                         });

        window.resize(420, 260);
        window.show();
        window.activateWindow();
        // A widget has the keyboard focus only while its window is active, so everything after
        // this depends on the wait. A fatal failure in SetUp also keeps the test body from
        // running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        grid->setFocus();
        // Tests start on the first data cell: row 1 below the caption row, column 1 beside the
        // fixed column. Those that don't place the cursor themselves depend on it.
        grid->SetRowCol(1, 1);
        ASSERT_TRUE(grid->hasFocus());
    }

    // Each key goes to the widget that has the focus at that moment, as on a keyboard.
    void Type(const QString& text)
    {
        // The focus is looked up again for each character because the first one may open an editor
        // that takes it. Typing "C2" on the grid sends C to the grid, which opens the editor, and
        // 2 to that editor. Sending all keys to the grid would miss the editor's own key handling.
        for (QChar ch : text) {
            QWidget* target = QApplication::focusWidget();
            // A fatal assertion leaves just this helper; the calling test carries on and fails at
            // its own checks.
            ASSERT_NE(target, nullptr);
            // toLatin1 limits the helper to Latin-1 text; a character outside that set would be
            // sent as 0.
            QTest::keyClick(target, ch.toLatin1());
        }
    }
    void Key(Qt::Key key)
    {
        // Looked up at the time of the call, so the same Key(Qt::Key_Return) moves the cursor when
        // the grid has the focus and stores the value when an editor has it.
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key);
    }
    QString EditorText() const
    {
        // Editor() is compared with the text and list editors to find which one is in use. With a
        // date editor, or none, the result is an empty string, so an empty result does not prove
        // that the editor is closed; tests check EditorOpen() for that.
        if (grid->Editor() == grid->TextEditor())
            return grid->TextEditor()->text();
        if (grid->Editor() == grid->ListEditor())
            return grid->ListEditor()->currentText();
        return QString();
    }

    // The window is a member held by value and the parent of the widgets below, so Qt deletes them
    // with it. The pointers must not be deleted by a test.
    QWidget window;
    FlexGrid* grid = nullptr;
    QLineEdit* other = nullptr;
    QPushButton* cancel = nullptr;
    int cancelClicks = 0;
    std::vector<Edit> edits;
};

} // namespace

// ---- the surface ---------------------------------------------------------------------------

TEST(FlexGridSurface, NewGridHasOneCaptionRowOneFixedColumnAndOneCell)
{
    // No setter is called, so these are the constructor's own defaults: two rows and two columns
    // with one of each fixed, which leaves (1,1) as the single data cell and the starting cursor.
    FlexGrid grid;
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.Cols(), 2);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.FixedCols(), 1);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(ui::Tag(&grid), QStringLiteral("NOENTER"));
    EXPECT_TRUE(ui::IsNoEnter(grid.TextEditor()));
    EXPECT_TRUE(ui::IsNoEnter(grid.ListEditor()));
    EXPECT_TRUE(ui::IsNoEnter(grid.DateEditor()));
}

// Grid row numbers include the caption rows, while the table's own row numbers begin at the first
// data row. Grid row r is therefore table row r - FixedRows(), a shift that recurs wherever a test
// uses currentRow() or a model index.
TEST(FlexGridSurface, CaptionRowIsReadAndWrittenThroughTextMatrixAndShownAsHeader)
{
    FlexGrid grid;
    grid.SetCols(3);
    grid.SetTextMatrix(0, 1, QStringLiteral("Name"));
    grid.SetTextMatrix(1, 1, QStringLiteral("PARACETAMOL"));
    EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("Name"));
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("PARACETAMOL"));
    ASSERT_NE(grid.horizontalHeaderItem(1), nullptr);
    EXPECT_EQ(grid.horizontalHeaderItem(1)->text(), QStringLiteral("Name"));
    // The table underneath holds the data rows only.
    EXPECT_EQ(grid.rowCount(), 1);

    // Two caption rows show as a two-line header.
    grid.SetRows(3);
    // The row count is raised to 3 first so that a data row remains once two rows are captions.
    // Grid row 1, which held PARACETAMOL, becomes a caption and is then overwritten.
    grid.SetFixedRows(2);
    grid.SetTextMatrix(1, 1, QStringLiteral("(Batch)"));
    EXPECT_EQ(grid.horizontalHeaderItem(1)->text(), QStringLiteral("Name\n(Batch)"));
}

// Row and column are tried past the end and below zero, for writing and for reading. A write
// outside must not enlarge the grid, hence the size checks before the reads.
TEST(FlexGridSurface, OutOfRangeCellsReadEmptyAndIgnoreWrites)
{
    FlexGrid grid;
    grid.SetTextMatrix(5, 0, QStringLiteral("x"));
    grid.SetTextMatrix(1, 9, QStringLiteral("x"));
    grid.SetTextMatrix(-1, 0, QStringLiteral("x"));
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.Cols(), 2);
    EXPECT_EQ(grid.TextMatrix(5, 0), QString());
    EXPECT_EQ(grid.TextMatrix(1, -1), QString());
    // Each of the two rows has two empty cells, so each dumps as a single tab.
    EXPECT_EQ(Dump(grid), (QStringList{QStringLiteral("\t"), QStringLiteral("\t")}));
}

TEST(FlexGridSurface, RowsGrowEmptyAndShrinkFromTheEndKeepingTheRest)
{
    FlexGrid grid;
    grid.SetCols(3);
    grid.SetRows(4);
    for (int r = 0; r < 4; ++r)
        grid.SetTextMatrix(r, 1, QStringLiteral("r%1").arg(r));
    // The cursor is put on a row that the later shrink removes, so that the shrink has to bring it
    // back inside.
    grid.SetRow(3);
    grid.SetRows(6);
    EXPECT_EQ(grid.TextMatrix(5, 1), QString());
    EXPECT_EQ(grid.TextMatrix(3, 1), QStringLiteral("r3"));

    // Rows 2 to 5 are dropped, and the cursor, which stood on row 3, ends on row 1, the last row
    // left.
    grid.SetRows(2);
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(Dump(grid), (QStringList{QStringLiteral("\tr0\t"), QStringLiteral("\tr1\t")}));
    EXPECT_EQ(grid.Row(), 1) << "the current row follows the shrink";

    // Never fewer rows than caption rows; a header-only grid takes rows again.
    grid.SetRows(0);
    // The request for 0 rows is raised to FixedRows(), which is 1, so the caption text survives.
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("r0"));
    grid.SetRows(2);
    EXPECT_EQ(grid.TextMatrix(1, 1), QString()) << "a removed row does not come back";
    // With the caption row alone there was no data row for the cursor; once a row is added it
    // stands on row 1 again.
    EXPECT_EQ(grid.Row(), 1);
}

TEST(FlexGridSurface, AddItemSplitsTabsAndInsertsAtTheIndex)
{
    FlexGrid grid;
    grid.SetCols(3);
    // One row means captions alone, so the first AddItem fills grid row 1 and there is no blank
    // data row ahead of it.
    grid.SetRows(1);
    grid.AddItem(QStringLiteral("1\tA\t10"));
    // Four fields for three columns: the fourth is dropped and the column count stays 3.
    grid.AddItem(QStringLiteral("2\tB\t20\textra field ignored"));
    // The index is a grid row number. Row 2 holds B at this point, so X takes row 2 and B moves
    // down to row 3. The field that is not given stays empty.
    grid.AddItem(QStringLiteral("x\tX"), 2);
    // Index 0 is raised to the first data row, so this line lands on row 1 and pushes the others
    // down. The order after it is caption, c, 1, x, 2.
    grid.AddItem(QStringLiteral("c\tCaption?"), 0);   // not above the caption row
    EXPECT_EQ(Dump(grid), (QStringList{
        QStringLiteral("\t\t"),
        QStringLiteral("c\tCaption?\t"),
        QStringLiteral("1\tA\t10"),
        QStringLiteral("x\tX\t"),
        QStringLiteral("2\tB\t20"),
    }));
}

// A grid filled by AddItem keeps at least one data row under RemoveItem, so a caller that wants to
// empty it has to use SetRows or Clear, or check the returned value.
TEST(FlexGridSurface, RemoveItemRefusesCaptionRowsAndTheLastDataRow)
{
    FlexGrid grid;
    grid.SetCols(2);
    grid.SetRows(1);
    for (const char* text : {"1\tA", "2\tB", "3\tC"})
        grid.AddItem(QString::fromLatin1(text));
    // The cursor stands on the last row, which is number 3 now and number 2 once B has been
    // removed.
    grid.SetRow(3);

    // Row 0 is a caption and row 9 lies past the end. Both are refused with false and the rows
    // stay as they were.
    EXPECT_FALSE(grid.RemoveItem(0));
    EXPECT_FALSE(grid.RemoveItem(9));
    EXPECT_TRUE(grid.RemoveItem(2));
    EXPECT_EQ(Dump(grid), (QStringList{QStringLiteral("\t"), QStringLiteral("1\tA"), QStringLiteral("3\tC")}));
    EXPECT_EQ(grid.Row(), 2) << "the current row stays inside the grid";
    EXPECT_TRUE(grid.RemoveItem(1));
    EXPECT_FALSE(grid.RemoveItem(1)) << "the last data row stays";
    EXPECT_EQ(Dump(grid), (QStringList{QStringLiteral("\t"), QStringLiteral("3\tC")}));
}

// SetFixedRows moves the border between captions and data without touching the text: TextMatrix
// gives the same text for the same row number before and after.
TEST(FlexGridSurface, ChangingFixedRowsTurnsDataRowsIntoCaptionsAndBack)
{
    FlexGrid grid;
    grid.SetCols(2);
    grid.SetRows(3);
    grid.SetTextMatrix(0, 1, QStringLiteral("Head"));
    grid.SetTextMatrix(1, 1, QStringLiteral("first"));
    grid.SetTextMatrix(2, 1, QStringLiteral("second"));

    grid.SetFixedRows(2);
    EXPECT_EQ(grid.rowCount(), 1);
    // The cursor was on row 1, which has just become a caption, so it is pushed down to the first
    // data row.
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.horizontalHeaderItem(1)->text(), QStringLiteral("Head\nfirst"));

    // With no caption rows the header has nothing to show and is hidden, and the three grid rows
    // are all table rows.
    grid.SetFixedRows(0);
    EXPECT_TRUE(grid.horizontalHeader()->isHidden());
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(Dump(grid), (QStringList{QStringLiteral("\tHead"), QStringLiteral("\tfirst"), QStringLiteral("\tsecond")}));

    grid.SetFixedRows(1);
    EXPECT_FALSE(grid.horizontalHeader()->isHidden());
    EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("Head"));
    EXPECT_EQ(grid.rowCount(), 2);
}

TEST(FlexGridSurface, ClearEmptiesCaptionsAndCellsButKeepsTheSize)
{
    FlexGrid grid;
    grid.SetCols(3);
    grid.SetRows(3);
    grid.SetTextMatrix(0, 1, QStringLiteral("Name"));
    grid.SetTextMatrix(2, 2, QStringLiteral("x"));
    grid.SetRowCol(2, 2);
    // A colour is set as well as texts because Clear has to remove cell formats too. It goes to
    // the cursor cell (2,2).
    grid.SetCellBackColor(Qt::red);
    grid.Clear();
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.Cols(), 3);
    // Three rows of three empty cells give two tabs each, six in all, joined without a separator.
    EXPECT_EQ(Dump(grid).join(QString()), QStringLiteral("\t\t\t\t\t\t"));
    // An invalid QColor is how the grid reports that a cell has no colour of its own.
    EXPECT_FALSE(grid.CellBackColor().isValid());
}

TEST(FlexGridSurface, FormatStringSetsCaptionsAlignmentsAndColumnCount)
{
    FlexGrid grid;
    // The grid starts with two columns; the four captions between the bars raise the count to four
    // without a SetCols call.
    grid.SetFormatString(QStringLiteral("^Sr.|<Product|>Rate|Id"));
    EXPECT_EQ(grid.Cols(), 4);
    EXPECT_EQ(grid.TextMatrix(0, 0), QStringLiteral("Sr."));
    EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("Product"));
    EXPECT_EQ(grid.TextMatrix(0, 3), QStringLiteral("Id"));
    EXPECT_EQ(grid.ColAlignment(0), Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(grid.ColAlignment(2), Qt::AlignRight | Qt::AlignVCenter);
    // A caption without an alignment character leaves the column with an empty alignment value,
    // which differs from an explicit left alignment.
    EXPECT_EQ(grid.ColAlignment(3), Qt::Alignment());
    EXPECT_GT(grid.ColWidth(1), 0);
}

// Hiding is done through the width, so giving a width again is all it takes to show the column; a
// caller needs no separate call for either direction.
TEST(FlexGridSurface, ColumnWidthZeroHidesTheColumn)
{
    FlexGrid grid;
    grid.SetCols(3);
    grid.SetColWidth(2, 0);
    EXPECT_EQ(grid.ColWidth(2), 0);
    EXPECT_TRUE(grid.isColumnHidden(2));
    grid.SetColWidth(2, 50);
    EXPECT_EQ(grid.ColWidth(2), 50);
}

TEST(FlexGridSurface, FewerColumnsShrinkTheFixedColumnsAndTheCursor)
{
    FlexGrid grid;
    grid.SetCols(4);
    grid.SetFixedCols(2);
    grid.SetCol(3);
    // Column 3 goes, so the cursor falls back to column 1, the last one left. Both remaining
    // columns are fixed, so after a shrink the cursor can stand on a fixed column.
    grid.SetCols(2);
    EXPECT_EQ(grid.FixedCols(), 2);
    EXPECT_EQ(grid.Col(), 1);
    // The fixed count can equal the column count but not exceed it: 2 is lowered to 1 here.
    grid.SetCols(1);
    EXPECT_EQ(grid.FixedCols(), 1);
    EXPECT_EQ(grid.Cols(), 1);
}

// The format calls take no row or column: they act on the cell under the cursor. Code that colours
// a cell must move the cursor there first, which this test does twice, to set the format and to
// read it back.
TEST(FlexGridSurface, CellFormatsBelongToTheCurrentCell)
{
    FlexGrid grid;
    grid.SetCols(3);
    grid.SetRows(3);
    grid.SetRowCol(2, 1);
    grid.SetCellBackColor(ui::ColorFromBGR(0x0000FF));
    grid.SetCellFontBold(true);
    grid.SetRowCol(1, 1);
    EXPECT_FALSE(grid.CellBackColor().isValid());
    EXPECT_FALSE(grid.CellFontBold());
    grid.SetRowCol(2, 1);
    EXPECT_EQ(grid.CellBackColor(), QColor(255, 0, 0));
    EXPECT_TRUE(grid.CellFontBold());
}

TEST(FlexGridSurface, StoredColoursAreBlueGreenRed)
{
    EXPECT_EQ(ui::ColorFromBGR(0xFFFFC0), QColor(192, 255, 255));
    EXPECT_EQ(ui::ColorFromBGR(0x0000FF), QColor(255, 0, 0));
    // Three different bytes show the order: 0x12 is blue, 0x34 green and 0x56 red, while QColor
    // takes red first.
    EXPECT_EQ(ui::ColorFromBGR(0x123456), QColor(0x56, 0x34, 0x12));
}

TEST(FlexGridSurface, CursorMovesRaiseLeaveThenEnterThenRowColChange)
{
    FlexGrid grid;
    grid.SetCols(3);
    grid.SetRows(3);
    QStringList log;
    // Each handler reads the cursor while the signal is being raised. LeaveCell must therefore
    // come before the position changes and EnterCell after it, or the logged numbers would differ.
    QObject::connect(&grid, &FlexGrid::LeaveCell, [&] { log << QStringLiteral("leave %1,%2").arg(grid.Row()).arg(grid.Col()); });
    QObject::connect(&grid, &FlexGrid::EnterCell, [&] { log << QStringLiteral("enter %1,%2").arg(grid.Row()).arg(grid.Col()); });
    QObject::connect(&grid, &FlexGrid::RowColChange, [&] { log << QStringLiteral("change"); });
    grid.SetRowCol(2, 2);
    grid.SetRowCol(2, 2);   // no move, no events
    grid.SetRow(7);         // outside: ignored
    // One set of three signals for three calls: the repeated position and the row outside the grid
    // add nothing to the log.
    EXPECT_EQ(log, (QStringList{QStringLiteral("leave 1,1"), QStringLiteral("enter 2,2"), QStringLiteral("change")}));
    // Grid row 2 is table row 1, because the one caption row is not in the table. Columns have no
    // such shift.
    EXPECT_EQ(grid.currentRow(), 1);
    EXPECT_EQ(grid.currentColumn(), 2);

    // A fixed cell can be the cursor, to write it; the table's current cell stays.
    grid.SetRowCol(2, 0);
    // SetText writes to the grid's own cursor, here the fixed cell (2,0), although the table's
    // current cell is still column 2. The two positions can differ, so code that needs the grid's
    // cursor must use Row() and Col().
    grid.SetText(QStringLiteral("2"));
    EXPECT_EQ(grid.TextMatrix(2, 0), QStringLiteral("2"));
    EXPECT_EQ(grid.currentColumn(), 2);
}

// ---- keys on the grid ------------------------------------------------------------------------

TEST_F(GridWindow, EnterMovesRightSkipsHiddenColumnsAndWrapsToTheRowStart)
{
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->Col(), 2);
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->Col(), 3);
    Key(Qt::Key_Return);   // column 4 is hidden: back to column 1 of the same row
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_TRUE(grid->hasFocus()) << "Enter on the grid stays in the grid";
    EXPECT_EQ(cancelClicks, 0);

    // In this mode Enter past the last visible column goes to the first data column of the next
    // row instead of the same row.
    grid->SetEnterMove(EnterMove::NextRow);
    grid->SetCol(3);
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 1);
    grid->SetRowCol(3, 3);
    // Key_Enter is the one on the numeric keypad; it has to behave like Key_Return. From (3,3) the
    // cursor goes back to column 1 and stays on row 3, and no row is added.
    Key(Qt::Key_Enter);   // the last row has no next row
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->Col(), 1);
}

// Left and Home stop at column 1, the first one that is not fixed. A program can still put the
// cursor in column 0 with SetRowCol; the keys cannot.
TEST_F(GridWindow, ArrowKeysDoNotEnterTheFixedColumn)
{
    Key(Qt::Key_Left);
    EXPECT_EQ(grid->Col(), 1);
    Key(Qt::Key_Home);
    EXPECT_EQ(grid->Col(), 1);
    Key(Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 2);
    Key(Qt::Key_Right);
    EXPECT_EQ(grid->Col(), 2);
}

// With no editor open, Escape is passed on to the window. While an editor is open the same key
// ends the edit and goes no further, which a later test checks.
TEST_F(GridWindow, EscapeOnTheGridPressesTheWindowsCancelButton)
{
    Key(Qt::Key_Escape);
    EXPECT_EQ(cancelClicks, 1);
}

TEST_F(GridWindow, EnterOnTheGridDoesNotPressTheDefaultButton)
{
    int defaults = 0;
    auto* ok = new QPushButton(QStringLiteral("&Ok"), &window);
    QObject::connect(ok, &QPushButton::clicked, [&] { ++defaults; });
    // A child created after its parent is already on screen stays hidden until it is shown.
    ok->show();
    ui::SetDefaultButton(&window, ok);
    Key(Qt::Key_Return);
    EXPECT_EQ(defaults, 0);
    EXPECT_EQ(grid->Col(), 2);
    // The second half repeats the check with the focus in an editor, since that Enter is handled
    // by another widget than the first.
    grid->OpenEditor();
    Key(Qt::Key_Return);
    EXPECT_EQ(defaults, 0);
    // The cell was empty and nothing was typed, yet an edit is reported: Enter in an open editor
    // reports it even when old and new text are the same.
    EXPECT_EQ(edits.size(), 1u);
}

TEST_F(GridWindow, KeyPressHandlerCanSwallowOrReplaceTheKey)
{
    // The handler receives the key code by reference. Setting it to 0 drops the key, and any other
    // value takes its place, so what the handler leaves there decides whether an editor opens and
    // with which text.
    QObject::connect(grid, &FlexGrid::KeyPress, [](int& key) {
        if (key == '\'')
            key = 0;
        else if (key == 'q')
            key = 'Q';
    });
    Type(QStringLiteral("'"));
    EXPECT_FALSE(grid->EditorOpen());
    Type(QStringLiteral("q"));
    ASSERT_TRUE(grid->EditorOpen());
    // The replaced character, not the one typed, is the editor's first text.
    EXPECT_EQ(EditorText(), QStringLiteral("Q"));
}

// ---- the editor ----------------------------------------------------------------------------

TEST_F(GridWindow, KeysOpenTheEditorOverTheCell)
{
    struct Case {
        const char* name;
        int col;
        QString cell;
        Qt::Key key;       // Qt::Key_unknown: type `typed` instead
        QString typed;
        bool opens;
        // The editor's text straight after it opens. For a letter in a number column it is empty:
        // the letter is dropped, but the editor opens all the same.
        QString start;
    } cases[] = {
        {"space keeps the text", 2, QStringLiteral("ASPIRIN"), Qt::Key_Space, {}, true, QStringLiteral("ASPIRIN")},
        {"backspace drops the last character", 2, QStringLiteral("ASPIRIN"), Qt::Key_Backspace, {}, true, QStringLiteral("ASPIRI")},
        {"backspace on an empty cell", 2, QString(), Qt::Key_Backspace, {}, false, {}},
        {"a character starts the text", 2, QStringLiteral("ASPIRIN"), Qt::Key_unknown, QStringLiteral("b"), true, QStringLiteral("b")},
        {"a digit in a number column", 3, QStringLiteral("12"), Qt::Key_unknown, QStringLiteral("7"), true, QStringLiteral("7")},
        {"a minus in a number column", 3, QStringLiteral("12"), Qt::Key_unknown, QStringLiteral("-"), true, QStringLiteral("-")},
        {"a letter in a number column", 3, QStringLiteral("12"), Qt::Key_unknown, QStringLiteral("x"), true, QString()},
        {"a fixed column", 0, QStringLiteral("1"), Qt::Key_Space, {}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cursor goes to row 2 so that a mistake in the row shift would show in the geometry
        // check below.
        grid->SetRowCol(2, c.col);
        grid->SetText(c.cell);
        // The keys go to whatever has the focus, so it has to be back on the grid before each
        // case.
        grid->setFocus();
        if (c.key == Qt::Key_unknown)
            Type(c.typed);
        else
            Key(c.key);
        EXPECT_EQ(grid->EditorOpen(), c.opens);
        if (!c.opens)
            continue;
        EXPECT_EQ(EditorText(), c.start);
        EXPECT_TRUE(grid->Editor()->isVisible());
        EXPECT_TRUE(grid->Editor()->hasFocus());
        // Model row 1 is grid row 2. The editor has to match the cell's rectangle exactly.
        EXPECT_EQ(grid->Editor()->geometry(), grid->visualRect(grid->model()->index(1, c.col)));
        // Closes without storing, which the next line checks, and leaves the grid ready for the
        // next case.
        grid->CancelEdit();
        EXPECT_EQ(grid->Text(), c.cell) << "closing without Enter keeps the cell";
    }
}

TEST_F(GridWindow, NoEntryAndHiddenColumnsOpenNoEditor)
{
    // Column 4 is hidden and closed to entry at once. Showing it leaves ColKind::NoEntry as the
    // sole reason to refuse; afterwards the kind becomes Text and the width 0, so that hiding
    // alone is the reason.
    grid->SetColWidth(4, 40);
    grid->SetRowCol(1, 4);
    Type(QStringLiteral("a"));
    EXPECT_FALSE(grid->EditorOpen());
    grid->SetColKind(4, ColKind::Text);
    grid->SetColWidth(4, 0);
    // Called directly so that the returned value is checked too: false means that no editor was
    // opened.
    EXPECT_FALSE(grid->OpenEditor('a'));
}

// Space opens the editor with the old text selected, so N replaces OLD and the next letters follow
// it. Without the selection the result would contain both texts.
TEST_F(GridWindow, SpaceSelectsTheTextSoTypingReplacesIt)
{
    grid->SetText(QStringLiteral("OLD"));
    Key(Qt::Key_Space);
    Type(QStringLiteral("NEW"));
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("NEW"));
}

TEST_F(GridWindow, EnterStoresReportsTheEditAndMovesRight)
{
    grid->SetText(QStringLiteral("C1"));
    // C opens the editor and replaces C1 as the starting text; the report still carries C1 as the
    // old text because the cell itself is not changed until Enter.
    Type(QStringLiteral("C2"));
    Key(Qt::Key_Return);
    EXPECT_FALSE(grid->EditorOpen());
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("C2"));
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0].row, 1);
    EXPECT_EQ(edits[0].col, 1);
    EXPECT_EQ(edits[0].oldText, QStringLiteral("C1"));
    EXPECT_EQ(edits[0].newText, QStringLiteral("C2"));
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_TRUE(grid->hasFocus()) << "the grid takes the focus back";
}

TEST_F(GridWindow, EnterInTheEditorOfTheLastColumnWrapsToTheRowStart)
{
    // Column 3 is the last visible one, so the move after storing follows the same wrap as Enter
    // on the grid: same row, column 1.
    grid->SetRowCol(2, 3);
    Type(QStringLiteral("5"));
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(2, 3), QStringLiteral("5"));
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 1);
}

TEST_F(GridWindow, EscapeCancelsTheEditWithoutPressingCancel)
{
    grid->SetText(QStringLiteral("KEEP"));
    Type(QStringLiteral("changed"));
    Key(Qt::Key_Escape);
    EXPECT_FALSE(grid->EditorOpen());
    EXPECT_FALSE(grid->TextEditor()->isVisible());
    EXPECT_EQ(grid->Text(), QStringLiteral("KEEP"));
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_TRUE(edits.empty());
    // The editor uses up this Escape. If it went on to the window, abandoning one cell would press
    // Cancel as well.
    EXPECT_EQ(cancelClicks, 0);
}

// Leaving the editor stores the value as Enter does, but the cursor stays on the cell.
TEST_F(GridWindow, LeavingTheEditorStoresWhatWasTypedWithoutMoving)
{
    struct Case {
        const char* name;
        std::function<void()> leave;
        // The object name of the widget expected to hold the focus afterwards; "FG" also selects
        // the case in which the cursor is expected to move.
        const char* focusAfter;   // object name
    } cases[] = {
        {"a click on another control", [this] { QTest::mouseClick(other, Qt::LeftButton); }, "txtNext"},
        {"Tab", [this] { Key(Qt::Key_Tab); }, "txtNext"},
        {"a click on another cell",
         [this] {
             // Model row 2 is grid row 3, so the click lands on cell (3,2).
             const QRect cell = grid->visualRect(grid->model()->index(2, 2));
             QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
         },
         "FG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is shared by the cases, and each expects exactly one edit of its own.
        edits.clear();
        // The first two cases leave the focus in the line edit, so the grid has to get it back
        // before the next text is typed.
        grid->setFocus();
        grid->SetRowCol(1, 1);
        grid->SetText(QStringLiteral("KEEP"));
        Type(QStringLiteral("typed"));
        c.leave();
        EXPECT_FALSE(grid->EditorOpen());
        EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("typed"));
        ASSERT_EQ(edits.size(), 1u);
        EXPECT_EQ(edits[0].oldText, QStringLiteral("KEEP"));
        EXPECT_EQ(edits[0].newText, QStringLiteral("typed"));
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(c.focusAfter));
        // The comparison goes through std::string to compare characters; two const char pointers
        // would be compared by address.
        if (c.focusAfter == std::string("FG"))
            EXPECT_EQ(grid->Row() * 10 + grid->Col(), 32) << "the click places the cursor";
        else
            EXPECT_EQ(grid->Row() * 10 + grid->Col(), 11) << "leaving does not move the cursor";
    }
}

// A button pressed while a cell is being edited acts on the stored value, however it is
// pressed; a refused value keeps the editor open and the button does not act.
TEST_F(GridWindow, AButtonPressedWhileEditingActsOnTheStoredValue)
{
    auto* save = new QPushButton(QStringLiteral("&Save"), &window);
    save->setObjectName(QStringLiteral("cmdSave"));
    auto* tool = new QToolButton(&window);   // takes no focus from a click
    // Without a focus policy a click takes no focus from the editor, so storing the value on focus
    // loss would not be enough for this button. The value has to be stored before the click is
    // acted on.
    tool->setFocusPolicy(Qt::NoFocus);
    window.layout()->addWidget(save);
    window.layout()->addWidget(tool);
    save->show();
    tool->show();
    // Each button notes cell (1,2) when its clicked signal arrives. An entry ending in OLD would
    // mean that the button acted before the edit was stored, and no entry means that it did not
    // act.
    QStringList seen;   // the cell as the buttons saw it
    QObject::connect(save, &QPushButton::clicked, [&] { seen << QStringLiteral("save ") + grid->TextMatrix(1, 2); });
    QObject::connect(tool, &QToolButton::clicked, [&] { seen << QStringLiteral("tool ") + grid->TextMatrix(1, 2); });
    ScriptedBoxes boxes;
    // The validator runs before the value is stored; returning false refuses it. The box is shown
    // from inside the validator, so a second run would show up as a second text in boxes.
    grid->SetValidator([](int, int, QString& text) {
        if (text == QStringLiteral("BAD")) {
            ui::MsgBox(QStringLiteral("No such product."), ui::vbOKOnly, QStringLiteral("Validation message"));
            return false;
        }
        return true;
    });

    struct Case {
        const char* name;
        std::function<void()> press;
        QString typed;
        QStringList seen;
    } cases[] = {
        {"a click on Save", [&] { QTest::mouseClick(save, Qt::LeftButton); }, QStringLiteral("ASPIRIN"),
         {QStringLiteral("save ASPIRIN")}},
        {"Save's shortcut", [&] {
             // The key goes to the focused editor, as a real key would, and not to the button
             // itself.
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
             // The click may come after keyClick has returned, so the test waits until the button
             // has acted, for at most one second.
             EXPECT_TRUE(QTest::qWaitFor([&] { return !seen.isEmpty(); }, 1000));
         },
         QStringLiteral("CROCIN"), {QStringLiteral("save CROCIN")}},
        {"a button that takes no focus", [&] { QTest::mouseClick(tool, Qt::LeftButton); }, QStringLiteral("DOLO"),
         {QStringLiteral("tool DOLO")}},
        {"a click on Save with a refused value", [&] { QTest::mouseClick(save, Qt::LeftButton); }, QStringLiteral("BAD"), {}},
        {"Save's shortcut with a refused value", [&] {
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
             // A refused value leaves no event to wait for. The pause gives a late click time to
             // arrive and be caught by the check on seen.
             QTest::qWait(200);
         },
         QStringLiteral("BAD"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        boxes.Clear();
        // A refused case leaves its editor open with BAD in it. It has to be cancelled before the
        // focus moves, because leaving the editor would try to store BAD again and ask once more.
        grid->CancelEdit();
        grid->setFocus();
        grid->SetRowCol(1, 2);
        grid->SetText(QStringLiteral("OLD"));
        Type(c.typed);
        // An empty seen list marks a refused value. The answer must be prepared before the press,
        // since the box comes up during it.
        if (c.seen.isEmpty())
            boxes.AnswerDefault();
        c.press();
        EXPECT_EQ(seen, c.seen);
        if (c.seen.isEmpty()) {
            EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("No such product.")}) << "asked once";
            EXPECT_TRUE(grid->EditorOpen());
            EXPECT_TRUE(grid->Editor()->hasFocus());
            EXPECT_EQ(EditorText(), c.typed);
            EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("OLD"));
        } else {
            EXPECT_FALSE(grid->EditorOpen());
            // The value is stored without the move that Enter makes, so the cursor is still on
            // column 2.
            EXPECT_EQ(grid->Col(), 2);
        }
    }
}

// What a window's Save calls first: every grid of the window stores its open editor.
TEST_F(GridWindow, CommitOpenEditsStoresTheWindowsOpenEditors)
{
    // With no editor open there is nothing to refuse, so the result is true and a caller can go
    // on.
    EXPECT_TRUE(ui::CommitOpenEdits(&window)) << "nothing open";
    Type(QStringLiteral("P001"));
    EXPECT_TRUE(ui::CommitOpenEdits(&window));
    EXPECT_FALSE(grid->EditorOpen());
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("P001"));
    // Storing this way leaves the cursor where it was, as leaving the editor does.
    EXPECT_EQ(grid->Col(), 1);
    ASSERT_EQ(edits.size(), 1u);

    grid->SetRowCol(1, 3);
    Type(QStringLiteral("-"));   // a sign alone is no number
    // False means that a value was refused. The editor stays open with its text, and the caller
    // has to stop, because the cell still holds its former value.
    EXPECT_FALSE(ui::CommitOpenEdits(&window));
    EXPECT_TRUE(grid->EditorOpen());
    EXPECT_EQ(edits.size(), 1u);
}

// A CellEdited handler that places the cursor itself is not undone by the Enter move.
TEST_F(GridWindow, EnterDoesNotMoveAgainAfterTheHandlerMoved)
{
    // The handler runs after the value is stored and before the grid's own move. The grid has to
    // notice that the cursor is no longer on the edited cell; a further step from column 3 would
    // wrap to column 1.
    QObject::connect(grid, &FlexGrid::CellEdited, [this](int row, int col, const QString&, const QString&) {
        if (col == 1)
            grid->SetRowCol(row, 3);   // a known code: straight to the quantity
    });
    Type(QStringLiteral("P001"));
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 3);
    // Another column: the handler leaves the cursor, the grid moves on.
    Type(QStringLiteral("4"));
    // The handler does nothing for column 3, so the ordinary move applies: column 4 is hidden and
    // the cursor wraps to column 1.
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->Col(), 1);
}

TEST_F(GridWindow, NumberColumnTakesOnlyDigitsOnePointAndALeadingMinus)
{
    // Characters that don't fit are dropped one at a time as they are typed, and the rest is kept.
    // "1.2.5" loses its second point and becomes 1.25; "-4-2" loses its second minus and becomes
    // -42. A comma is not taken as a decimal point, so "3,5/" becomes 35.
    struct Case {
        QString typed;
        QString stored;
    } cases[] = {
        {QStringLiteral("12a3"), QStringLiteral("123")},
        {QStringLiteral("1.2.5"), QStringLiteral("1.25")},
        {QStringLiteral("-4-2"), QStringLiteral("-42")},
        {QStringLiteral("3,5/"), QStringLiteral("35")},
        {QStringLiteral("x9"), QStringLiteral("9")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Enter in the previous case wrapped the cursor to column 1, so it is put back on the
        // number column each time.
        grid->SetRowCol(1, 3);
        grid->setFocus();
        Type(c.typed);
        Key(Qt::Key_Return);
        EXPECT_FALSE(grid->EditorOpen());
        EXPECT_EQ(grid->TextMatrix(1, 3), c.stored);
    }
}

TEST_F(GridWindow, NumberColumnRefusesASignOrPointAlone)
{
    grid->SetRowCol(1, 3);
    grid->SetText(QStringLiteral("8"));
    // A minus must be allowed while typing because a negative number starts with it. Whether the
    // text is a number is decided when it is to be stored.
    Type(QStringLiteral("-"));
    Key(Qt::Key_Return);
    EXPECT_TRUE(grid->EditorOpen());
    // Text() reads the cell, not the editor, so it still gives 8 while the editor shows the minus.
    EXPECT_EQ(grid->Text(), QStringLiteral("8"));
    // The editor kept its text, so the digit is added to it and "-1" is stored.
    Type(QStringLiteral("1"));
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(1, 3), QStringLiteral("-1"));
}

// A number cell takes a number of at most 10^12 in either sign; beyond it, or a text that is
// not a number (pasted, or put by a window), is refused where it is typed with a box naming
// the line and the column's caption, and the editor keeps the text for correction. Typed
// digits reach the same box. Zero, -0 and negative numbers are the window's to judge.
TEST_F(GridWindow, NumberColumnRefusesANumberOutOfRangeNamingTheLineAndColumn)
{
    struct Case {
        QString text;
        QString box;   // empty: stored
    } cases[] = {
        {QStringLiteral("1e13"), QStringLiteral("Line 2, Qty: 1e13 is beyond the largest quantity, rate or amount taken (1000000000000).")},
        {QStringLiteral("1e308"), QStringLiteral("Line 2, Qty: 1e308 is beyond the largest quantity, rate or amount taken (1000000000000).")},
        {QStringLiteral("1e400"), QStringLiteral("Line 2, Qty: 1e400 is beyond the largest quantity, rate or amount taken (1000000000000).")},
        {QStringLiteral("-1000000000000.01"), QStringLiteral("Line 2, Qty: -1000000000000.01 is beyond the largest quantity, rate or amount taken (1000000000000).")},
        {QStringLiteral("nan"), QStringLiteral("Line 2, Qty: \"nan\" is not a number. Type the number in digits.")},
        {QStringLiteral("inf"), QStringLiteral("Line 2, Qty: \"inf\" is not a number. Type the number in digits.")},
        {QStringLiteral("1000000000000"), QString()},
        {QStringLiteral("-0"), QString()},
        {QStringLiteral("0"), QString()},
        {QStringLiteral("-2"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        ScriptedBoxes boxes;
        // The accepted cases store their text in this cell, so 8 is written again before each one
        // to give the refusals a known value to keep.
        grid->SetTextMatrix(2, 3, QStringLiteral("8"));
        grid->SetRowCol(2, 3);
        grid->setFocus();
        ASSERT_TRUE(grid->OpenEditor());
        // setText goes round the filter on typed characters, as pasting or a window's own code
        // would. That is how texts such as 1e13 or nan reach the check made on Enter.
        grid->TextEditor()->setText(c.text);
        // The expected box has to be announced before Enter, because it is raised while the key is
        // being handled.
        if (!c.box.isEmpty())
            boxes.Expect(c.box);
        Key(Qt::Key_Return);
        EXPECT_EQ(grid->EditorOpen(), !c.box.isEmpty());
        // An accepted text is stored as it was entered: -0 stays -0. The limit itself,
        // 1000000000000, is still accepted.
        EXPECT_EQ(grid->TextMatrix(2, 3), c.box.isEmpty() ? c.text : QStringLiteral("8"));
        if (!c.box.isEmpty()) {
            EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation message"));
            EXPECT_EQ(EditorText(), c.text);
            // Closes the refused editor without storing it, so that the next case can open its
            // own.
            Key(Qt::Key_Escape);
        }
    }
    // Fourteen digits typed one by one.
    ScriptedBoxes boxes;
    grid->SetRowCol(1, 3);
    grid->setFocus();
    // The digits pass the character filter one by one and no box is expected while typing; the
    // range is checked on Enter.
    Type(QStringLiteral("10000000000000"));
    boxes.Expect(QStringLiteral("Line 1, Qty: 10000000000000 is beyond the largest quantity, rate or amount taken (1000000000000)."));
    Key(Qt::Key_Return);
    EXPECT_TRUE(grid->EditorOpen());
}

TEST_F(GridWindow, ValidatorCanRefuseOrRewriteTheValue)
{
    // The text is passed by reference, and what the validator leaves in it is what the cell and
    // the edit report receive. The test for BAD comes before the upper-casing, so a typed "bad"
    // would pass.
    grid->SetValidator([](int row, int col, QString& text) {
        if (text == QStringLiteral("BAD"))
            return false;
        text = text.toUpper();
        return true;
    });
    grid->SetText(QStringLiteral("KEEP"));
    // The first Backspace opens the editor with KEE, and the other three empty it. BAD is then
    // typed into an editor that was already open.
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Backspace);
    Type(QStringLiteral("BAD"));
    Key(Qt::Key_Return);
    EXPECT_TRUE(grid->EditorOpen()) << "a refused value keeps the editor open";
    EXPECT_TRUE(grid->Editor()->hasFocus());
    EXPECT_EQ(grid->Text(), QStringLiteral("KEEP"));
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_TRUE(edits.empty());

    // The refused text is still there, so x makes it BADx. That is no longer BAD, so the validator
    // accepts it and stores BADX.
    Type(QStringLiteral("x"));
    Key(Qt::Key_Return);
    EXPECT_FALSE(grid->EditorOpen());
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("BADX"));
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0].newText, QStringLiteral("BADX"));
}

// The check of a value typed on the last row adds the row for the next line while the editor is
// open (as the opening stock's product name does): the value is stored and Enter moves on. Rows
// taken away from under the editor close it.
TEST_F(GridWindow, RowsChangedByTheValidatorBelowTheEditorKeepTheEditAndTheMove)
{
    grid->SetRowCol(3, 1);
    grid->SetValidator([this](int row, int, QString&) {
        // For row 3 this asks for 5 rows, one more than the grid has, so the new row appears below
        // the editor while the value is still being checked. The edit has to survive that.
        grid->SetRows(row + 2);
        return true;
    });
    Type(QStringLiteral("P1"));
    Key(Qt::Key_Return);
    EXPECT_FALSE(grid->EditorOpen());
    EXPECT_EQ(grid->Rows(), 5);
    EXPECT_EQ(grid->TextMatrix(3, 1), QStringLiteral("P1"));
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->Col(), 2) << "on to the next cell of the line";

    grid->SetValidator([this](int row, int, QString&) {
        // Asking for row rows keeps rows 0 to row - 1. For row 4 that leaves 0 to 3, so the edited
        // row is removed although the validator then returns true.
        grid->SetRows(row);   // the edited row goes
        return true;
    });
    grid->SetRowCol(4, 1);
    Type(QStringLiteral("P2"));
    Key(Qt::Key_Return);
    EXPECT_FALSE(grid->EditorOpen());
    EXPECT_EQ(grid->Rows(), 4);
    // The one edit is that of the first half; P2 was dropped together with its row.
    EXPECT_EQ(edits.size(), 1u) << "no edit is stored in a row that is gone";
}

// A real box taking the focus while the validator runs does not count as leaving the editor.
TEST_F(GridWindow, RefusalShownInARealBoxKeepsTheEditorOpen)
{
    ShowQtBoxes qtBoxes;
    grid->SetValidator([](int, int, QString& text) {
        // The timer has to be set before MsgBox, which does not return until the box is closed. It
        // fires inside the box's own event loop and presses Ok there.
        QTimer::singleShot(0, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->button(QMessageBox::Ok)->click();
        });
        ui::MsgBox(QStringLiteral("There is no party with this code!"), ui::vbOKOnly,
                   QStringLiteral("Validation message"));
        // The box is shown for both values, but only X9 is refused. The second Enter thus checks
        // that a value accepted after a box is still stored.
        return text != QStringLiteral("X9");
    });
    Type(QStringLiteral("X9"));
    Key(Qt::Key_Return);
    window.activateWindow();   // the offscreen platform has no window manager to do it
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_TRUE(grid->EditorOpen());
    EXPECT_TRUE(grid->Editor()->hasFocus());
    EXPECT_EQ(EditorText(), QStringLiteral("X9"));
    EXPECT_EQ(grid->Text(), QString());
    // Deletes the 9 from the text the editor kept, leaving X, which the validator accepts.
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Return);
    EXPECT_FALSE(grid->EditorOpen());
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("X"));
}

TEST_F(GridWindow, ValidatorThatShowsABoxAndClosesTheEditorDropsTheValue)
{
    ScriptedBoxes boxes;
    grid->SetValidator([this](int, int, QString& text) {
        if (text.isEmpty()) {
            ui::MsgBox(QStringLiteral("Enter Account Name."), ui::vbOKOnly, QStringLiteral("Validation message"));
            // The validator closes the editor itself and still returns true. The closed editor
            // decides: nothing is stored or reported, and the cursor does not move.
            grid->CancelEdit();
        }
        return true;
    });
    grid->SetText(QStringLiteral("A"));
    boxes.AnswerDefault();
    // Backspace on a cell with one character opens the editor with an empty text, which is the
    // value this validator objects to.
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Return);
    EXPECT_FALSE(grid->EditorOpen());
    EXPECT_EQ(grid->Text(), QStringLiteral("A"));
    EXPECT_TRUE(edits.empty());
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Enter Account Name.")});
}

TEST_F(GridWindow, EditorKeyPressCanDropOrReplaceCharacters)
{
    QObject::connect(grid, &FlexGrid::EditorKeyPress, [](int& key) {
        if (key == '\'')
            key = 0;
        else if (key == 'z')
            key = 'Z';
    });
    // The first character goes to the grid and opens the editor; the other three reach the editor
    // and pass through this handler. The quote is dropped and z becomes Z, giving abZ.
    Type(QStringLiteral("a'bz"));
    EXPECT_EQ(EditorText(), QStringLiteral("abZ"));
}

TEST_F(GridWindow, ListColumnStoresTheItemsSpellingAndRefusesOthers)
{
    grid->SetColKind(2, ColKind::List);
    grid->SetColList(2, {QStringLiteral("Main Godown"), QStringLiteral("Shop")});
    grid->SetRowCol(1, 2);
    // The typed "shop" matches the entry "Shop" without regard to case, and the cell receives the
    // spelling of the list.
    Type(QStringLiteral("shop"));
    ASSERT_EQ(grid->Editor(), grid->ListEditor());
    // Text typed into the list editor must not be added to the list as a new entry.
    EXPECT_EQ(grid->ListEditor()->count(), 2);
    Key(Qt::Key_Return);
    EXPECT_FALSE(grid->EditorOpen());
    EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("Shop"));

    // Enter moved the cursor on to the next column, so it is brought back before the second edit.
    grid->SetRowCol(1, 2);
    Key(Qt::Key_Space);
    grid->ListEditor()->setEditText(QStringLiteral("Nowhere"));
    Key(Qt::Key_Return);
    EXPECT_TRUE(grid->EditorOpen());
    EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("Shop"));
    Key(Qt::Key_Escape);

    // Passing false lets the column take texts outside its list, so "Store" is stored although it
    // is not an entry.
    grid->SetColList(2, {QStringLiteral("Shop")}, false);
    grid->SetRowCol(1, 2);
    Type(QStringLiteral("Store"));
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("Store"));
}

TEST_F(GridWindow, AnEditorGoesByItsColumnsNameWhileOpen)
{
    // Two list columns share the one list editor under their own names; a column without a
    // name opens it under its own.
    grid->SetColKind(2, ColKind::List);
    // Column 3 was a number column in SetUp. It becomes a list column so that both names fall to
    // the same editor in turn.
    grid->SetColKind(3, ColKind::List);
    grid->SetColEditorName(2, QStringLiteral("cmbAct"));
    grid->SetColEditorName(3, QStringLiteral("cmbUnderAct"));
    const struct {
        int col;
        const char* name;
    } cases[] = {{2, "cmbAct"}, {3, "cmbUnderAct"}, {1, "txtFlexEdit"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        grid->SetRowCol(1, c.col);
        grid->setFocus();
        Type(QStringLiteral("a"));
        ASSERT_TRUE(grid->EditorOpen());
        EXPECT_EQ(grid->Editor()->objectName(), QString::fromLatin1(c.name));
        // Code that looks up an editor by name has to find the open one through the grid, so the
        // name must be on the widget itself.
        EXPECT_EQ(grid->findChild<QWidget*>(QString::fromLatin1(c.name)), grid->Editor());
        // The letter matches no list entry here, so the edit is dropped with Escape rather than
        // stored.
        Key(Qt::Key_Escape);
    }
    // Closed, the list editor is its own again.
    EXPECT_EQ(grid->ListEditor()->objectName(), QStringLiteral("cboFlexEdit"));
    EXPECT_EQ(grid->findChild<QWidget*>(QStringLiteral("cmbAct")), nullptr);
}

TEST_F(GridWindow, DateColumnStoresTheDateInItsFormat)
{
    grid->SetColKind(2, ColKind::Date);
    grid->SetDateFormat(QStringLiteral("dd/MMM/yyyy"));
    grid->SetRowCol(1, 2);
    // The cell text and the expected result are built with the same format as the grid's, so the
    // test does not depend on how a month name is spelled.
    grid->SetText(QDate(2024, 3, 5).toString(QStringLiteral("dd/MMM/yyyy")));
    Key(Qt::Key_Space);
    ASSERT_EQ(grid->Editor(), grid->DateEditor());
    // The editor takes its date from the cell's text, which shows that the format is used for
    // reading as well as for writing.
    EXPECT_EQ(grid->DateEditor()->date(), QDate(2024, 3, 5));
    grid->DateEditor()->setDate(QDate(2025, 1, 31));
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(1, 2), QDate(2025, 1, 31).toString(QStringLiteral("dd/MMM/yyyy")));
}

// The two openers the grid's keys go through: each opens its own kind of column only.
TEST_F(GridWindow, ShowCellTextAndShowCellDateOpenTheirOwnColumnsOnly)
{
    grid->SetColKind(3, ColKind::Date);
    grid->SetRowCol(1, 3);
    // 8 is the character code of Backspace. As in a text column, it opens nothing when the cell is
    // empty.
    EXPECT_FALSE(grid->ShowCellDate(8)) << "Backspace on an empty date cell";
    EXPECT_FALSE(grid->ShowCellText(' ')) << "a date column takes no text editor";
    grid->SetText(QStringLiteral("05/03/2024"));
    ASSERT_TRUE(grid->ShowCellDate(' '));
    EXPECT_EQ(grid->Editor(), grid->DateEditor());
    // The text is read with the day first: 05/03/2024 is 5 March, not 3 May.
    EXPECT_EQ(grid->DateEditor()->date(), QDate(2024, 3, 5));
    EXPECT_FALSE(grid->ShowCellText(' ')) << "one editor at a time";
    grid->CancelEdit();

    grid->SetRowCol(1, 2);
    grid->SetText(QStringLiteral("ASPIRIN"));
    EXPECT_FALSE(grid->ShowCellDate(' '));
    // Backspace passed as a code has the same effect as the key: the last character of ASPIRIN is
    // gone when the editor opens.
    ASSERT_TRUE(grid->ShowCellText(8));
    EXPECT_EQ(grid->Editor(), grid->TextEditor());
    EXPECT_EQ(EditorText(), QStringLiteral("ASPIRI"));
}

// The row is added at the end, well away from the edited cell, and the editor still closes and
// drops "abc". This differs from rows added by a validator while a value is being stored, where
// the edit is kept.
TEST_F(GridWindow, StructuralChangesCloseTheEditor)
{
    Type(QStringLiteral("abc"));
    ASSERT_TRUE(grid->EditorOpen());
    grid->AddItem(QStringLiteral("9"));
    EXPECT_FALSE(grid->EditorOpen());
    EXPECT_EQ(grid->TextMatrix(1, 1), QString());
}

TEST_F(GridWindow, PlaceOverCellCoversTheCurrentCell)
{
    // The combo is a child of the window, not of the grid. Its geometry is in window coordinates,
    // so the cell's corner has to be mapped from the grid's viewport before the two can be
    // compared.
    auto* combo = new QComboBox(&window);
    grid->SetRowCol(2, 2);
    grid->PlaceOverCell(combo);
    const QRect cell = grid->visualRect(grid->model()->index(1, 2));
    const QPoint cellTopLeft = grid->viewport()->mapTo(&window, cell.topLeft());
    EXPECT_EQ(combo->geometry(), QRect(cellTopLeft, cell.size()));
}

// The current cell is painted in its colour while the grid has the focus; a picture of the
// grid is left in the build folder.
TEST_F(GridWindow, CurrentCellIsPaintedWhileTheGridHasTheFocus)
{
    // Cutting the grid down to its caption row removes the numbered rows from SetUp, so that
    // AddItem fills it from row 1.
    grid->SetRows(1);
    grid->AddItem(QStringLiteral("1\tP001\tPARACETAMOL 500\t10\t7"));
    grid->AddItem(QStringLiteral("2\tA010\tAMOXYCILLIN 250\t2.50\t9"));
    grid->AddItem(QStringLiteral("3\t\t\t\t"));
    // The name in row 3 is empty, so no letters can cover the pixel at the centre of the cell when
    // its colour is read.
    grid->SetRowCol(3, 2);
    grid->setFocus();
    ASSERT_TRUE(grid->hasFocus());

    QImage focused = grid->grab().toImage();
    focused.save(testsupport::BuildFolder() + QStringLiteral("/ui_flexgrid.png"));
    // The rectangle is taken while the cursor is on (3,2) and used again for the unfocused
    // picture, so the cursor has to be back on that cell by then.
    const QRect cell = grid->CellRect();
    // This is the colour that ColorFromBGR gives for 0xFFFFC0.
    EXPECT_EQ(QColor(focused.pixel(cell.center())), QColor(192, 255, 255));

    // And one with the editor open over the cell.
    grid->SetRowCol(2, 2);
    Key(Qt::Key_Backspace);
    ASSERT_TRUE(grid->EditorOpen());
    testsupport::SavePicture(grid, QStringLiteral("ui_flexgrid_editing"));
    grid->CancelEdit();
    grid->SetRowCol(3, 2);

    // The cursor stays on (3,2) and just the focus leaves, so a different pixel can be put down to
    // the focus alone.
    other->setFocus();
    ASSERT_FALSE(grid->hasFocus());
    QImage unfocused = grid->grab().toImage();
    EXPECT_NE(QColor(unfocused.pixel(cell.center())), QColor(192, 255, 255));
}
