/*
 * Takes each capital account's share of the profit and its split over the cost centres from the
 * user and stores the split. Form_Load lays out both grids and then fills them; from there
 * TakeAccount moves the chosen account and its share into selected_ and share_, and DisplayShare
 * fills FgCost to match. A share typed into Fg raises typed_ and sends the focus to FgCost, and
 * FocusChanged runs the check and the save once the focus leaves that grid. While typed_ is up,
 * moving about in Fg does not change the chosen account. closeEvent goes through the same check
 * before it tests the total.
 */
#include "reports/final/FrmProfitShrDist11.h"

#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "platform/db/Connection.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "reports/final/Statements.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace finals {

namespace {

// Both grids share one layout: serial number, name, share, and the id in a hidden column. That
// lets Sum, the set-up and the loading work on either grid.
constexpr int kShareCol = 2, kIdCol = 3;

// The focus often sits in a cell editor, a child of the grid, so descendants count as the grid
// itself. isAncestorOf is false for the widget itself, hence the separate comparison; a null
// widget is outside.
bool Inside(const QWidget* w, const ui::FlexGrid* grid)
{
    return w && (w == grid || grid->isAncestorOf(w));
}

// Amounts are compared as whole hundredths, because sums of doubles seldom match exactly: 33.33 +
// 33.33 + 33.34 becomes 10000 whatever tiny error the addition leaves.
std::int64_t Paise(double amount)
{
    return std::llround(amount * 100);
}

double Sum(const ui::FlexGrid* grid)
{
    double sum = 0;
    // Row 0 holds the headings, so adding starts at row 1.
    for (int r = 1; r < grid->Rows(); ++r)
        sum += db::Val(grid->TextMatrix(r, kShareCol));
    return sum;
}

// The width that shows every column of the grid side by side, its vertical scroll bar beside them.
int WholeWidth(const ui::FlexGrid* grid)
{
    // The scroll bar is counted by its size hint even when it is not showing, so a list that grows
    // long later does not cover the share column.
    int width = 2 * grid->frameWidth() + grid->verticalScrollBar()->sizeHint().width();
    if (!grid->verticalHeader()->isHidden())
        width += grid->verticalHeader()->sizeHint().width();
    for (int c = 0; c < grid->Cols(); ++c)
        width += grid->ColWidth(c);
    return width;
}

} // namespace

FrmProfitShrDist11::FrmProfitShrDist11(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("FrmProfitShrDist11"));
    setWindowTitle(QStringLiteral("Profit Share Distribution"));
    resize(ui::TwipsToPixels(5895), ui::TwipsToPixels(5160));
    Fg = new ui::FlexGrid(this);
    Fg->setObjectName(QStringLiteral("Fg"));
    FgCost = new ui::FlexGrid(this);
    FgCost->setObjectName(QStringLiteral("FgCost"));
    LblNet = new QLabel(this);
    LblNet->setObjectName(QStringLiteral("LblNet"));
    LblNet->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    CmdClose = ui::NamedButton(this, "CmdClose", "&Close");
    auto* layout = new QGridLayout(this);
    layout->addWidget(Fg, 0, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Total"), this), 1, 0, Qt::AlignRight);
    layout->addWidget(LblNet, 1, 1);
    layout->addWidget(FgCost, 2, 0, 1, 2);
    layout->addLayout(ui::ButtonRow({CmdClose}), 3, 0, 1, 2);
    SetCancelButton(CmdClose);
    connect(CmdClose, &QPushButton::clicked, this, &QWidget::close);

    for (ui::FlexGrid* grid : {Fg, FgCost}) {
        grid->SetEnterMove(ui::EnterMove::NextRow);
        // The key comes by reference, and setting it to 0 drops it. It is judged against an empty
        // text, as the first character of a new entry; control keys and the space skip the number
        // filter.
        connect(grid, &ui::FlexGrid::KeyPress, this, [grid](int& key) {
            if (grid->Col() != kShareCol)
                return;
            // Nothing on the last, empty row; a share takes digits and one point.
            if (grid->Row() == grid->Rows() - 1 || (key > 32 && lib::FilterNumKey(QString(), key) == 0))
                key = 0;
        });
        connect(grid, &ui::FlexGrid::EditorKeyPress, this, [grid](int& key) {
            QLineEdit* box = grid->TextEditor();
            if (!box || key < 32)
                return;
            // The key replaces the selected text, so it is judged against what would remain. With
            // "12.5" wholly selected a point is tested against an empty text, not against one that
            // already has a point.
            QString kept = box->text();
            if (box->hasSelectedText())
                kept.remove(box->selectionStart(), box->selectedText().size());
            key = lib::FilterNumKey(kept, key);
        });
    }
    // Filling the grids also moves the current cell, so loading_ holds this back. With typed_ set,
    // the account stays the one whose new share waits for its split, even when the current row
    // moves on.
    connect(Fg, &ui::FlexGrid::EnterCell, this, [this] {
        if (!loading_ && !typed_)
            TakeAccount(Fg->Row());
    });
    connect(Fg, &ui::FlexGrid::CellEdited, this, [this](int row, int col, const QString&, const QString& text) {
        if (col != kShareCol)
            return;
        // The formatted text goes into the cell first, because ShowShareTotal and TakeAccount read
        // the share back from there.
        Fg->SetTextMatrix(row, col, lib::FmtAmt(db::Val(text), 2));
        ShowShareTotal();
        TakeAccount(row);
        typed_ = true;
        FgCost->SetRowCol(1, kShareCol);
        FgCost->setFocus();
    });
    // Only the format is settled here. The split may be wrong while its cells are being filled, so
    // the check waits until the focus leaves the grid.
    connect(FgCost, &ui::FlexGrid::CellEdited, this, [this](int row, int col, const QString&, const QString& text) {
        if (col == kShareCol)
            FgCost->SetTextMatrix(row, col, lib::FmtAmt(db::Val(text), 2));
    });
    // The signal reports focus changes of the whole application, so the slot has to pick out those
    // that concern this window.
    connect(qApp, &QApplication::focusChanged, this, &FrmProfitShrDist11::FocusChanged);
}

void FrmProfitShrDist11::Form_Load()
{
    SetupShareGrids();
    LoadShareGrids();
}

void FrmProfitShrDist11::SetupShareGrids()
{
    // In the format string a bar parts the columns and ">" aligns to the right. The id column gets
    // width 0 after that, so its text can be read by the code but is not seen.
    const auto setup = [](ui::FlexGrid* grid, const char* format, const char* editor) {
        grid->Clear();
        grid->SetRows(2);
        grid->SetCols(4);
        grid->SetFormatString(QString::fromLatin1(format));
        grid->SetTextMatrix(1, 0, QStringLiteral("1"));
        grid->SetColWidth(kIdCol, 0);
        grid->SetColKind(1, ui::ColKind::NoEntry);
        grid->SetColKind(kShareCol, ui::ColKind::Text);
        grid->SetColKind(kIdCol, ui::ColKind::NoEntry);
        grid->SetColEditorName(kShareCol, QString::fromLatin1(editor));
    };
    setup(Fg, "Sr.  |Account Name                                                          |>Share           |",
          "txtGrid");
    setup(FgCost, "Sr.  |Cost Centre                                                               |>Share           |",
          "TxtGridCost");
    // The share column is in sight: the grids are as wide as their columns, the window round them.
    for (ui::FlexGrid* grid : {Fg, FgCost})
        grid->setMinimumWidth(WholeWidth(grid));
    // The window is only ever widened here; a width that already suffices and the height stay as
    // they are.
    resize(std::max(width(), minimumSizeHint().width()), height());
}

void FrmProfitShrDist11::LoadShareGrids()
{
    // Held until the end, so that the SetRowCol calls below do not start a query through
    // EnterCell; TakeAccount(1) then loads the first split once.
    loading_ = true;
    lib::AppState& s = App::state();
    if (auto err = lib::Attempt([&] {
            const auto fill = [](ui::FlexGrid* grid, db::Recordset rs, const std::function<QString(std::int64_t)>& share) {
                // After the loop row is one past the last record. Two records fill rows 1 and 2,
                // row 3 stays empty and Rows() is 4; with no record Rows() is 2, which
                // CheckShareTotal relies on.
                int row = 1;
                for (; !rs.EOF_(); rs.MoveNext(), ++row) {
                    grid->SetRows(row + 1);
                    grid->SetTextMatrix(row, 0, QString::number(row));
                    grid->SetTextMatrix(row, 1, rs[0].toString());
                    grid->SetTextMatrix(row, kIdCol, QString::number(rs[1].toInt()));
                    grid->SetTextMatrix(row, kShareCol, share(rs[1].toInt()));
                }
                grid->SetRows(row + 1);   // the empty row at the end
            };
            fill(FgCost, s.cnMaster.OpenRecordset(QStringLiteral("Select CostName, CostId From CostMst Where NewId = ? "
                                                                 "order by CostId"),
                                                  {s.intNewId}),
                 [](std::int64_t) { return QString(); });
            // An account's share is not read from a field of its own but summed from its rows per
            // cost centre: 30 and 20 show as 50.00.
            fill(Fg, s.cnMaster.OpenRecordset(QStringLiteral("Select ActName, ActId From ActMst Where ActGrpId = 1 And "
                                                             "NewId = ? order by ActId"),
                                              {s.intNewId}),
                 [&](std::int64_t id) {
                     return lib::FmtAmt(lib::GetScalarOrThrow(s.cnMaster, QStringLiteral("Select Sum(CapShare) From "
                                                                                          "ActExt Where ActId = ?"),
                                                              {id})
                                            .toDouble(),
                                        2);
                 });
        }))
        lib::ShowNamedInfoBox(QStringLiteral("(Loading shares)"), *err);
    Fg->SetRowCol(1, kShareCol);
    FgCost->SetRowCol(1, kShareCol);
    TakeAccount(1);
    ShowShareTotal();
    loading_ = false;
}

// Makes the row's account the current one. The empty last row has no id, which leaves selected_ at
// 0, and FgCost_Validate then has nothing to check or store.
void FrmProfitShrDist11::TakeAccount(int row)
{
    selected_ = std::int32_t(db::Val(Fg->TextMatrix(row, kIdCol)));
    share_ = db::Val(Fg->TextMatrix(row, kShareCol));
    DisplayShare();
}

// Overwrites the shares in FgCost with the stored split of selected_, one query per cost centre,
// leaving out the empty last row. After a new share is typed this is still the old split, for the
// user to adjust.
void FrmProfitShrDist11::DisplayShare()
{
    lib::AppState& s = App::state();
    if (auto err = lib::Attempt([&] {
            for (int r = 1; r < FgCost->Rows() - 1; ++r) {
                const double share =
                    lib::GetScalarOrThrow(s.cnMaster,
                                          QStringLiteral("Select CapShare from ActExt Where ActId = ? And CostId = ?"),
                                          {selected_, std::int32_t(db::Val(FgCost->TextMatrix(r, kIdCol)))})
                        .toDouble();
                FgCost->SetTextMatrix(r, kShareCol, lib::FmtAmt(share, 2));
            }
        }))
        lib::ShowNamedInfoBox(QStringLiteral("(Display share) "), *err);
}

void FrmProfitShrDist11::ShowShareTotal()
{
    LblNet->setText(lib::FmtAmt(Sum(Fg), 2));
}

// Acts only when the focus goes from FgCost to another control of this window; a switch to another
// window or to no widget leaves the split unchecked for now. After a good split the focus goes to
// Fg, whichever control was about to get it.
void FrmProfitShrDist11::FocusChanged(QWidget* old, QWidget* now)
{
    // The window may sit in a sub-window of the main window: its own controls are those it
    // holds, whatever their top-level window.
    if (!now || !isAncestorOf(now) || Inside(now, FgCost))
        return;
    if (!Inside(old, FgCost))
        return;
    if (FgCost_Validate())
        Fg->setFocus();
    else
        FgCost->setFocus();
}

bool FrmProfitShrDist11::FgCost_Validate()
{
    if (selected_ == 0)
        return true;
    // A share of 33.33 split as 16.67 and 16.66 gives 3333 on both sides and passes; 16.66 twice
    // gives 3332 and is refused.
    if (Paise(Sum(FgCost)) != Paise(share_)) {
        ui::MsgBox(QStringLiteral("Total Cost Center Share Should be equal to ' ") + lib::NumText(share_) +
                       QStringLiteral(" '"),
                   ui::vbOKOnly, QString());
        return false;
    }
    SaveShare();
    return true;
}

void FrmProfitShrDist11::SaveShare()
{
    std::vector<CostShare> shares;
    // Every cost centre is handed over, those with a zero share too; the empty last row is left
    // out because it has no cost centre id.
    for (int r = 1; r < FgCost->Rows() - 1; ++r)
        shares.push_back({std::int32_t(db::Val(FgCost->TextMatrix(r, kIdCol))), db::Val(FgCost->TextMatrix(r, kShareCol))});
    if (auto err = lib::Attempt([&] { SaveCapitalShares(App::state().cnMaster, selected_, shares); })) {
        lib::ShowNamedInfoBox(QStringLiteral("(Saving share) "), *err);
        return;
    }
    // Cleared only after the save went through. After a failed one the flag stays up, so closing
    // the window checks and saves again.
    typed_ = false;
}

bool FrmProfitShrDist11::CheckShareTotal()
{
    // Without a capital account there is nothing to share.
    if (Fg->Rows() <= 2)
        return true;
    // The total is taken from the label, which ShowShareTotal refreshes after each edit in Fg.
    // Three shares of 33.33 make 9999 and are refused as less than 100.
    const std::int64_t total = Paise(db::Val(LblNet->text()));
    if (total == 10000)
        return true;
    ui::MsgBox(QStringLiteral("Total Share Should be equal to 100\rThis Given Share Value is '") + LblNet->text() +
                   QStringLiteral("'\r") + (total > 10000 ? QStringLiteral("Which is More then 100")
                                                           : QStringLiteral("Which is Less then 100")),
               ui::vbOKOnly, QString());
    return false;
}

// Either check can keep the window open by ignoring the event. The split comes first because
// passing it also stores the typed share.
void FrmProfitShrDist11::closeEvent(QCloseEvent* event)
{
    // A share typed and not split is asked for its split first.
    if (typed_ && !FgCost_Validate()) {
        FgCost->setFocus();
        event->ignore();
        return;
    }
    if (!CheckShareTotal()) {
        event->ignore();
        return;
    }
    ui::Form::closeEvent(event);
}

} // namespace finals
