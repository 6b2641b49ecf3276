/*
 * Shows a stored run of account balances as a list with debit and credit columns and prints that
 * list. The caller passes the run's key and a heading to FillScheduleList, which reads the rows
 * and the names and leaves the layout to the line helpers of the trial balance. Printing works
 * from the filled list and does not read the run again.
 */
#include "reports/final/FrmSchedule.h"

#include "reports/books/BookList.h"
#include "reports/final/FinalSums.h"
#include "reports/final/TBList.h"
#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "platform/ui/ListColumns.h"
#include "platform/ui/Tag.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace finals {

FrmSchedule::FrmSchedule(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("FrmSchedule"));
    setWindowTitle(QStringLiteral("Schedule"));
    resize(ui::TwipsToPixels(11235), ui::TwipsToPixels(7200));
    lblHdng = new QLabel(this);
    lblHdng->setObjectName(QStringLiteral("lblHdng"));
    lvwTotBal = new QTreeWidget(this);
    lvwTotBal->setObjectName(QStringLiteral("lvwTotBal"));
    // The last column has width 0, so it can hold an account id without showing it.
    books::SetUpBookList(lvwTotBal, {{"Particulars", 6000, Qt::AlignLeft},
                                     {"Debit Balance", 2000, Qt::AlignRight},
                                     {"Credit Balance", 2000, Qt::AlignRight},
                                     {"ActId", 0, Qt::AlignLeft}});
    optText = new QRadioButton(QStringLiteral("Text Mode"), this);
    optText->setObjectName(QStringLiteral("optText"));
    optWin = new QRadioButton(QStringLiteral("Graphics Mode"), this);
    optWin->setObjectName(QStringLiteral("optWin"));
    cmdPrint = ui::NamedButton(this, "cmdPrint", "&Print");
    cmdClose = ui::NamedButton(this, "cmdClose", "C&lose");
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(optText);
    bottom->addWidget(optWin);
    bottom->addStretch();
    bottom->addWidget(cmdPrint);
    bottom->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHdng);
    layout->addWidget(lvwTotBal, 1);
    layout->addLayout(bottom);
    SetCancelButton(cmdClose);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdPrint, &QPushButton::clicked, this, &FrmSchedule::cmdPrint_Click);
}

void FrmSchedule::FillScheduleList(std::int64_t runKey, const QString& heading)
{
    lblHdng->setText(heading);
    // cmdPrint_Click passes on just the list and the two mode buttons, so the heading travels with
    // the list as its tag.
    ui::SetTag(lvwTotBal, heading + QStringLiteral("~"));
    // Emptied before the reading, so that a failed read does not leave the previous run's lines
    // under the new heading.
    lvwTotBal->clear();
    lib::AppState& s = App::state();
    std::vector<TBRow> rows;
    Names names;
    if (auto err = lib::Attempt([&] {
            rows = ReadTBRun(s.cnDataWork, runKey, TBOrder::GroupSrNo);
            names = ReadNames(s.cnMaster, s.intNewId);
        })) {
        lib::ShowNamedInfoBox(QStringLiteral("(Displaying)"), *err);
        return;
    }
    // AddGroupLines adds up the totals while it writes the lines, so the grand total can only come
    // after it.
    TBTotals totals;
    AddGroupLines(lvwTotBal, rows, names, false, totals);
    AddEmptyLine(lvwTotBal);
    AddGrandTotal(lvwTotBal, totals);
    lvwTotBal->setCurrentItem(lvwTotBal->topLevelItem(0));
    // Done last, when the list has its contents.
    ui::WidenToColumns(this, lvwTotBal);
}

void FrmSchedule::cmdPrint_Click()
{
    books::PrintListInMode(lvwTotBal, optText, optWin);
}

} // namespace finals
