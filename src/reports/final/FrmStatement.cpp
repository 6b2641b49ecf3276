/*
 * Shows a stored profit and loss or balance sheet run as a two-sided list and opens the drill-down
 * from its rows. FillList reads the run and passes it to FillPNL or FillBS, which draw through
 * Line and Block. Line puts the group and account ids of both sides into hidden columns;
 * ShowRowChoice turns them into the entries of lstAct, and OpenRowDrillDown opens the window for
 * the entry picked. The kind of each entry is kept in a property of lstAct, so entries and
 * property must change together.
 */
#include "reports/final/FrmStatement.h"

#include "reports/books/BookList.h"
#include "reports/final/PLPages.h"
#include "reports/final/frmTotBal.h"
#include "lib/AppState.h"
#include "lib/BalText.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "platform/db/Connection.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

namespace finals {

namespace {

// The order must match the columns given to SetUpBookList in the constructor; the four id columns
// have width 0 there.
enum Col { kPart1, kVal1, kPart2, kVal2, kGrp1, kAct1, kGrp2, kAct2 };

QString Figure(double x)
{
    return lib::FmtAmt(x, 2);
}

// Makes all the given cells bold but colours only the last one, the amount; the list must
// therefore not be empty.
void Paint(QTreeWidgetItem* item, std::initializer_list<int> cols, const QColor& colour)
{
    books::BoldCells(item, cols);
    item->setForeground(*(cols.end() - 1), colour);
}

// A totals line: both amounts bold and magenta.
void PaintTotals(QTreeWidgetItem* item)
{
    books::BoldCells(item, {kVal1, kVal2});
    item->setForeground(kVal1, Qt::magenta);
    item->setForeground(kVal2, Qt::magenta);
}

// Two characters, each A for an account, G for a group or 0 for nothing: "GA" is a group on the
// left and an account on the right.
const char* kKinds = "tag";   // lstAct's property: the kinds of its entries, left then right

} // namespace

FrmStatement::FrmStatement(bool balanceSheet, QWidget* parent) : ui::Form(parent), balanceSheet_(balanceSheet)
{
    setObjectName(balanceSheet ? QStringLiteral("FrmBS") : QStringLiteral("FrmPNL"));
    setWindowTitle(balanceSheet ? QStringLiteral("Balance Sheet") : QStringLiteral("Profit & Loss Amount"));
    resize(ui::TwipsToPixels(11880), ui::TwipsToPixels(7110));
    lblHdng = new QLabel(this);
    lblHdng->setObjectName(QStringLiteral("lblHdng"));
    lblHdng->setTextFormat(Qt::PlainText);
    LvwPNL = new QTreeWidget(this);
    LvwPNL->setObjectName(QStringLiteral("LvwPNL"));
    const char* left = balanceSheet ? "Liabilities" : "Particulars";
    const char* right = balanceSheet ? "Assets" : "Particulars";
    books::SetUpBookList(LvwPNL, {{left, 4000, Qt::AlignLeft},
                                  {"Amount", 1500, Qt::AlignRight},
                                  {right, 4000, Qt::AlignLeft},
                                  {"Amount", 1500, Qt::AlignRight},
                                  {"GrpId1", 0, Qt::AlignLeft},
                                  {"ActId1", 0, Qt::AlignLeft},
                                  {"GrpId2", 0, Qt::AlignLeft},
                                  {"ActId2", 0, Qt::AlignLeft}});
    LvwPNL->setAlternatingRowColors(true);
    lstAct = new QListWidget(this);
    lstAct->setObjectName(QStringLiteral("lstAct"));
    lstAct->setProperty(kKinds, QStringLiteral("00"));
    lstAct->hide();
    cmdClose = ui::NamedButton(this, "cmdClose", "C&lose");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHdng);
    layout->addWidget(LvwPNL, 1);
    layout->addWidget(lstAct);
    layout->addLayout(ui::ButtonRow({cmdClose}));
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(LvwPNL, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { ShowRowChoice(item); });
    // Where a double click also activates the item, ShowRowChoice runs twice; it rebuilds lstAct
    // from nothing, so the second run gives the same entries.
    connect(LvwPNL, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { ShowRowChoice(item); });
    connect(lstAct, &QListWidget::itemPressed, this, [this] { OpenRowDrillDown(); });
    // Key presses go to the list that has the focus, so the window watches both lists to catch
    // Escape and Enter.
    lstAct->installEventFilter(this);
    LvwPNL->installEventFilter(this);
}

// Escape works in two steps: it first puts away an open choice list and returns to the statement,
// and only without one closes the window. Enter is taken over for lstAct alone; in the statement
// it passes on to the tree, which reports it as itemActivated.
bool FrmStatement::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            if (lstAct->isVisible()) {
                lstAct->hide();
                LvwPNL->setFocus();
            } else {
                close();
            }
            return true;
        }
        if (watched == lstAct && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            OpenRowDrillDown();
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

void FrmStatement::FillList(std::int64_t runKey, const QString& heading)
{
    LvwPNL->clear();
    // Entries still open would belong to rows of the run being replaced.
    lstAct->hide();
    lblHdng->setText(heading);
    std::vector<PLRow> rows;
    if (auto err = lib::Attempt([&] { rows = ReadPLRun(App::state().cnDataWork, runKey); })) {
        lib::ShowNamedInfoBox(QStringLiteral("(Displaying)"), *err);
        return;
    }
    if (balanceSheet_)
        FillBS(rows);
    else
        FillPNL(rows);
    LvwPNL->setCurrentItem(LvwPNL->topLevelItem(0));
}

// Draws one row of the run with both sides. Account lines are indented by four spaces, and the ids
// go into the hidden columns where ShowRowChoice looks for them.
QTreeWidgetItem* FrmStatement::Line(const PLRow& r, const QString& leftAmt, const QString& rightAmt)
{
    auto* item = Block((r.left.actId > 0 ? lib::GetSpaces(4) : QString()) + r.left.part, leftAmt,
                       (r.right.actId > 0 ? lib::GetSpaces(4) : QString()) + r.right.part, rightAmt);
    item->setText(kGrp1, QString::number(r.left.grpId));
    item->setText(kAct1, QString::number(r.left.actId));
    item->setText(kGrp2, QString::number(r.right.grpId));
    item->setText(kAct2, QString::number(r.right.actId));
    // An id for the group but none for the account marks a group's own line, and only those are
    // painted. The signs are tested in opposite ways: -250 is red on the left and blue on the
    // right.
    if (r.left.grpId > 0 && r.left.actId == 0)
        Paint(item, {kPart1, kVal1}, r.left.val < 0 ? Qt::red : Qt::blue);
    if (r.right.grpId > 0 && r.right.actId == 0)
        Paint(item, {kPart2, kVal2}, r.right.val > 0 ? Qt::red : Qt::blue);
    return item;
}

// Adds a line with texts only. Its id columns stay empty and read as 0, so result, totals and
// blank lines offer no drill-down unless Line fills the ids in.
QTreeWidgetItem* FrmStatement::Block(const QString& c0, const QString& c1, const QString& c2, const QString& c3)
{
    auto* item = new QTreeWidgetItem(LvwPNL);
    item->setText(kPart1, c0);
    item->setText(kVal1, c1);
    item->setText(kPart2, c2);
    item->setText(kVal2, c3);
    item->setTextAlignment(kVal1, Qt::AlignRight | Qt::AlignVCenter);
    item->setTextAlignment(kVal2, Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// PNLShownLines decides which lines appear and in what order; here each kind is only drawn.
void FrmStatement::FillPNL(const std::vector<PLRow>& rows)
{
    const QString blank = QStringLiteral(" ");
    for (const PLShownLine& l : PNLShownLines(rows)) {
        const PLRow& r = l.row;
        switch (l.kind) {
        case PLShownLine::Kind::Row:
            Line(r, r.left.Blank() ? blank : lib::FmtDrCr(r.left.val), r.right.Blank() ? blank : CrOrDr(r.right.val));
            break;
        case PLShownLine::Kind::Result: {
            // A result stands on one side only, and the side that is not blank tells which. The
            // colour follows the profit flag, not the side or the sign.
            const bool left = !r.left.Blank();
            QTreeWidgetItem* item = left ? Block(r.left.part, Figure(r.left.val), blank, blank)
                                         : Block(blank, blank, r.right.part, Figure(r.right.val));
            Paint(item, left ? std::initializer_list<int>{kPart1, kVal1} : std::initializer_list<int>{kPart2, kVal2},
                  l.profit ? Qt::blue : Qt::red);
            break;
        }
        case PLShownLine::Kind::Totals:
            PaintTotals(Block(blank, Figure(r.left.val), blank, Figure(r.right.val)));
            break;
        case PLShownLine::Kind::Blank:
            Block(blank, blank, blank, blank);
            break;
        }
    }
}

// Draws the rows as the run holds them and adds up both sides on the way for the closing line.
// Unlike the profit and loss list, a zero amount is left blank, and the two number formats change
// sides.
void FrmStatement::FillBS(const std::vector<PLRow>& rows)
{
    const QString blank = QStringLiteral(" ");
    SideTotals totals;
    for (const PLRow& r : rows) {
        totals.Add(r);
        Line(r, r.left.Blank() || r.left.val == 0 ? blank : CrOrDr(r.left.val),
             r.right.Blank() || r.right.val == 0 ? blank : lib::FmtDrCr(r.right.val));
    }
    PaintTotals(Block(blank, Figure(totals.left), blank, Figure(totals.right)));
}

// Offers what the row stands for, the left side as entry 0 and the right side as entry 1.
// OpenRowDrillDown finds the kind by that position, so it must hold even when one side is empty.
void FrmStatement::ShowRowChoice(QTreeWidgetItem* line)
{
    lstAct->clear();
    lstAct->setProperty(kKinds, QStringLiteral("00"));
    if (!line)
        return;
    lib::AppState& s = App::state();
    // A failed lookup shows its box and gives an empty name; the entry is still added with its id.
    const auto name = [&](const char* sql, std::int32_t id) {
        QString text;
        if (auto err = lib::Attempt([&] {
                text = lib::GetScalarOrThrow(s.cnMaster, QString::fromLatin1(sql), {id}).toString();
            }))
            lib::ShowNamedInfoBox(QStringLiteral("(Drill Down)"), *err);
        return text;
    };
    const auto entry = [&](std::int32_t grp, std::int32_t act) -> QChar {
        // The account is tested first, because an account's line may carry its group's id as well.
        if (act > 0) {
            lstAct->addItem(name("Select ActName from ActMst where ActId = ?", act));
            lstAct->item(lstAct->count() - 1)->setData(Qt::UserRole, act);
            return QLatin1Char('A');
        }
        if (grp > 0) {
            lstAct->addItem(name("Select ActGrpName from ActGrpMst where ActGrpId = ?", grp));
            lstAct->item(lstAct->count() - 1)->setData(Qt::UserRole, grp);
            return QLatin1Char('G');
        }
        return QLatin1Char('0');
    };
    const auto id = [&](int col) { return std::int32_t(line->text(col).toInt()); };
    QString kinds;
    kinds += entry(id(kGrp1), id(kAct1));
    if (id(kAct2) > 0 || id(kGrp2) > 0) {
        // With nothing on the left, an empty entry with id 0 keeps the right side in second place.
        // A right-hand account alone gives two entries and the kinds "0A", so row 1 finds its A.
        if (kinds == QLatin1String("0")) {
            lstAct->addItem(QString());
            lstAct->item(0)->setData(Qt::UserRole, 0);
        }
    }
    kinds += entry(id(kGrp2), id(kAct2));
    lstAct->setProperty(kKinds, kinds);
    if (kinds == QLatin1String("00"))
        return;
    lstAct->show();
    lstAct->setFocus();
    lstAct->setCurrentRow(0);
}

void FrmStatement::OpenRowDrillDown()
{
    QListWidgetItem* item = lstAct->currentItem();
    if (!item)
        return;
    const std::int32_t id = item->data(Qt::UserRole).toInt();
    // The empty entry that only holds the left side's place has nothing to open.
    if (id == 0)
        return;
    const QString kinds = lstAct->property(kKinds).toString();
    const QChar kind = kinds.at(lstAct->row(item) == 0 ? 0 : 1);
    // A group is opened at the level of its accounts, with its id passed both as the item and as
    // the group.
    if (kind == QLatin1Char('G')) {
        OpenDrillDown(intCostIdPNL, QStringLiteral("ACT"), id, id);
        return;
    }
    // An entry keeps just the account's id, so the group the drill-down also takes is looked up
    // here.
    std::int32_t group = 0;
    if (auto err = lib::Attempt([&] {
            group = std::int32_t(lib::GetScalarOrThrow(App::state().cnMaster,
                                                       QStringLiteral("Select ActGrpId from ActMst where ActId = ?"), {id})
                                     .toInt());
        }))
        lib::ShowNamedInfoBox(QStringLiteral("(Drill Down)"), *err);
    OpenDrillDown(intCostIdPNL, QStringLiteral("YER"), id, group);
}

} // namespace finals
