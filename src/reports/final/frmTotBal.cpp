/*
 * Shows one stored trial balance run as a list and leads from a line of it to the drill-down
 * window. The caller opens the window with its cost centre and then calls FillTotBalList with the
 * run's key, which reads the rows and names and builds the lines. A click or Enter takes the key
 * from the line, and OpenDrillDown hands the account or group and the cost centre to frmActTally.
 * The list stays as filled until the next FillTotBalList, while the drill-down is set up anew for
 * each line opened.
 */
#include "reports/final/frmTotBal.h"

#include "reports/books/BookList.h"
#include "reports/final/FinalSums.h"
#include "reports/final/TBList.h"
#include "reports/final/frmActTally.h"
#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "platform/ui/ListColumns.h"
#include "platform/db/Connection.h"
#include "shell/frame/FormRegistry.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace finals {

frmTotBal::frmTotBal(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmTotBal"));
    setWindowTitle(QStringLiteral("Total Balance"));
    resize(ui::TwipsToPixels(11235), ui::TwipsToPixels(7155));
    lvwTotBal = new QTreeWidget(this);
    lvwTotBal->setObjectName(QStringLiteral("lvwTotBal"));
    books::SetUpBookList(lvwTotBal, {{"Particulars", 6000, Qt::AlignLeft},
                                     {"Debit Amt", 2000, Qt::AlignRight},
                                     {"Credit Amt", 2000, Qt::AlignRight},
                                     {"ActId", 0, Qt::AlignLeft}});
    cmdClose = ui::NamedButton(this, "cmdClose", "C&lose");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lvwTotBal, 1);
    layout->addLayout(ui::ButtonRow({cmdClose}));
    SetCancelButton(cmdClose);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(lvwTotBal, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { lvwTotBal_Open(item); });
    connect(lvwTotBal, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { lvwTotBal_Open(item); });
}

void frmTotBal::FillTotBalList(std::int64_t runKey)
{
    // Cleared before the read, so a failed read leaves an empty list under the message and not the
    // lines of an earlier run.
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
    // The split keeps the run's order in each part: rows with group ids 4, 0, 4, 7 give 4, 4, 7
    // and 0.
    std::vector<TBRow> grouped, ungrouped;
    for (const TBRow& r : rows)
        (r.actGrpId != 0 ? grouped : ungrouped).push_back(r);
    TBTotals totals;
    AddGroupLines(lvwTotBal, grouped, names, true, totals);
    AddEmptyLine(lvwTotBal);
    // The same totals pass through the grouped and the ungrouped lines, so the grand total has to
    // come after both.
    AddUngroupedLines(lvwTotBal, ungrouped, names, totals);
    AddGrandTotal(lvwTotBal, totals);
    lvwTotBal->setCurrentItem(lvwTotBal->topLevelItem(0));
    ui::WidenToColumns(this, lvwTotBal);
}

void frmTotBal::lvwTotBal_Open(QTreeWidgetItem* item)
{
    const LineKey key = KeyOf(item);
    if (key.kind == 'A') {
        // If the lookup of the group fails, the message shows and the drill-down still opens, with
        // group 0.
        std::int32_t group = 0;
        if (auto err = lib::Attempt([&] {
                group = std::int32_t(App::state()
                                         .cnMaster.OpenRecordset(QStringLiteral("Select ActGrpId from ActMst where ActId = ?"),
                                                                 {key.id})[0]
                                         .toInt());
            }))
            lib::ShowNamedInfoBox(QStringLiteral("(Drill Down)"), *err);
        OpenDrillDown(intCostIdTB, QStringLiteral("YER"), key.id, group);
    } else if (key.kind == 'G') {
        // A group line has no account, so the group's id fills both fields.
        OpenDrillDown(intCostIdTB, QStringLiteral("ACT"), key.id, key.id);
    }
}

void OpenDrillDown(int costId, const QString& level, std::int32_t actId, std::int32_t groupId)
{
    shell::FormRegistry& forms = shell::FormRegistry::global();
    auto* drill = qobject_cast<frmActTally*>(forms.Load(QStringLiteral("frmActTally")));
    if (!drill)
        return;
    drill->intCostIdACT = costId;
    drill->txtAct[1]->setText(QString::number(actId));
    drill->txtActGrp->setText(QString::number(groupId));
    drill->txtAct[0]->setText(level);
    // DecideDisp reads the fields, so they are filled first. It closes the window for a level it
    // does not know, hence the check that the form is still there before it is opened.
    drill->DecideDisp();
    if (forms.Instance(QStringLiteral("frmActTally")))
        forms.Open(shell::OpenRequest(QStringLiteral("frmActTally")));
}

} // namespace finals
