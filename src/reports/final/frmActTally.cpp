/*
 * Drills from the accounts of a group down to months, days and vouchers, one list at a time, and
 * opens the voucher at the bottom. The hidden boxes and the cost centre must be set before
 * DecideDisp, which picks the first level; after that Enter goes down a level and Escape goes back
 * up. The chosen account, month and year stay in hidden boxes and the ids of a line in zero-width
 * columns, where the next level finds them. Going back reads the level above afresh, so its lines
 * are new items.
 */
#include "reports/final/frmActTally.h"
#include "platform/ui/ListColumns.h"

#include "reports/books/BookList.h"
#include "reports/books/BookRuns.h"
#include "reports/final/FinalSums.h"
#include "lib/AppState.h"
#include "lib/BalText.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "lib/ReportConnections.h"
#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"
#include "shell/frame/CallForms.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QValueAxis>
#include <QVBoxLayout>

namespace finals {

namespace {

// Starts hidden, as ShowOnly decides which list is seen. A column of width 0 carries an id that
// other methods read back by its index, so moving columns breaks those readers.
QTreeWidget* List(QWidget* parent, const char* name, std::initializer_list<books::ListColumn> columns)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    books::SetUpBookList(list, columns);
    list->hide();
    return list;
}

QLineEdit* Hidden(QWidget* parent, const QString& name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->hide();
    return box;
}

// Cells must come in the order of the list's columns, hidden ones included; the first keeps its
// left alignment and the rest go right.
QTreeWidgetItem* Line(QTreeWidget* list, const QStringList& cells)
{
    auto* item = new QTreeWidgetItem(list, cells);
    for (int c = 1; c < cells.size(); ++c)
        item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

Scope CurrentScope(int costId)
{
    const lib::AppState& s = App::state();
    return {s.intNewId, s.intOldId, std::int16_t(costId)};
}

} // namespace

frmActTally::frmActTally(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmActTally"));
    setWindowTitle(QStringLiteral("Drill Down"));
    resize(ui::TwipsToPixels(11930), ui::TwipsToPixels(7290));
    txtAct[0] = Hidden(this, QStringLiteral("txtAct(0)"));
    txtAct[1] = Hidden(this, QStringLiteral("txtAct(1)"));
    txtActGrp = Hidden(this, QStringLiteral("txtActGrp"));
    txtMonthName = Hidden(this, QStringLiteral("txtMonthName"));
    txtMonth = Hidden(this, QStringLiteral("txtMonth"));
    txtYear = Hidden(this, QStringLiteral("txtYear"));
    txtDay = Hidden(this, QStringLiteral("txtDay"));
    const auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    lblCostName = label("lblCostName");
    lblGrp = label("lblGrp");
    lblAct = label("lblAct");
    lblMonth = label("lblMonth");
    lblDay = label("lblDay");
    picMsg = label("picMsg");
    pg = new QProgressBar(this);
    pg->setObjectName(QStringLiteral("pg"));
    constexpr auto L = Qt::AlignLeft;
    constexpr auto R = Qt::AlignRight;
    lwActGrp = List(this, "lwActGrp",
                    {{"Account Groups", 2300, L}, {"Dr Amt.", 2000, R}, {"Cr Amt.", 2000, R}, {"Balance", 2500, R},
                     {"Account Group", 0, L}});
    lwAct = List(this, "lwAct",
                 {{"Accounts", 2300, L}, {"Dr Amt.", 2000, R}, {"Cr Amt.", 2000, R}, {"Balance", 2500, R},
                  {"ActId", 0, L}, {"GrpId", 0, L}});
    lwYear = List(this, "lwYear",
                  {{"Months", 2300, L}, {"Dr Amt.", 2000, R}, {"Cr Amt.", 2000, R}, {"Balance", 2500, R},
                   {"Month", 0, L}, {"Year", 0, L}});
    lwMonth = List(this, "lwMonth",
                   {{"Date", 2000, L}, {"Dr Amt.", 2000, R}, {"Cr Amt.", 2000, R}, {"Balance", 2500, R}, {"Date", 0, L}});
    lwDay = List(this, "lwDay",
                 {{"Date", 1200, L}, {"Doc No.", 1000, R}, {"Type", 800, R}, {"Account", 2800, R}, {"Dr. Amt", 1500, R},
                  {"Cr. Amt", 1500, R}, {"File1", 0, L}, {"File2", 0, L}});

    // The chart takes over the series and axes added to it, and the view takes over the chart, so
    // none needs deleting here. An axis has to be added to the chart before the series is attached
    // to it.
    auto* chart = new QChart;
    bars_ = new QBarSet(QStringLiteral("Months"));
    auto* series = new QBarSeries;
    series->append(bars_);
    chart->addSeries(series);
    chart->legend()->hide();
    auto* months = new QBarCategoryAxis;
    chart->addAxis(months, Qt::AlignBottom);
    series->attachAxis(months);
    auto* values = new QValueAxis;
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(values);
    chrt1 = new QChartView(chart, this);
    chrt1->setObjectName(QStringLiteral("chrt1"));
    chrt1->setRenderHint(QPainter::Antialiasing);
    chrt1->hide();

    cmdClose = ui::NamedButton(this, "cmdClose", "C&lose");
    auto* path = new QHBoxLayout;
    for (QLabel* l : {lblCostName, lblGrp, lblAct, lblMonth, lblDay})
        path->addWidget(l);
    path->addStretch();
    // The chart of the months stands below their list: beside it, at the window's opening size,
    // the list hid its Balance column and the chart cut its bars' labels to "...".
    auto* lists = new QVBoxLayout;
    auto* stack = new QVBoxLayout;
    // The five lists share one layout; hidden widgets take no room, so the one shown fills it. The
    // event filter sees their keys before they do, and a click goes down a level just as Enter
    // does.
    for (QTreeWidget* l : {lwActGrp, lwAct, lwYear, lwMonth, lwDay}) {
        stack->addWidget(l);
        l->installEventFilter(this);
        connect(l, &QTreeWidget::itemClicked, this, [this, l](QTreeWidgetItem* item) { Enter(l, item); });
    }
    lists->addLayout(stack, 3);
    lists->addWidget(chrt1, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(picMsg, 1);
    bottom->addWidget(pg, 1);
    bottom->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(path);
    layout->addLayout(lists, 1);
    layout->addLayout(bottom);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
}

// Case and outer blanks do not matter: " yer" counts as YER. ACT starts at the accounts of the
// group in txtActGrp, YER at the months of the account in txtAct(1). MON, DAY and TRN leave the
// window as it is, and other text closes it.
void frmActTally::DecideDisp()
{
    const QString level = txtAct[0]->text().trimmed().toUpper();
    if (level == QLatin1String("MON") || level == QLatin1String("DAY") || level == QLatin1String("TRN"))
        return;
    if (level != QLatin1String("ACT") && level != QLatin1String("YER")) {
        close();
        return;
    }
    // The cost centre's name always goes with the figures read for it.
    if (intCostIdACT == 0) {
        lblCostName->setText(QStringLiteral("All cost centres"));
    } else if (auto err = lib::Attempt([&] {
                   auto rs = App::state().cnMaster.OpenRecordset(
                       QStringLiteral("Select CostName from CostMst where CostId = ?"), {intCostIdACT});
                   lblCostName->setText(rs.EOF_() ? QString() : rs[0].toString());
               })) {
        // A failed read of the name shows its box, and the level is still opened below.
        lib::ShowNamedInfoBox(QStringLiteral("(Drill Down)"), *err);
    }
    if (level == QLatin1String("ACT"))
        ShowActLevel();
    else
        ShowYerLevel();
}

// Makes one list visible and hides the others; the chart goes with the months. It also fits the
// columns to the lines, so it is called once a list has been filled.
void frmActTally::ShowOnly(QTreeWidget* list)
{
    for (QTreeWidget* l : {lwActGrp, lwAct, lwYear, lwMonth, lwDay})
        l->setVisible(l == list);
    ui::FitListColumns(list);
    chrt1->setVisible(list == lwYear);
    list->setFocus();
    // After a clear there is no current item, so the first line is chosen and Enter works at once;
    // a line already current is kept.
    if (!list->currentItem() && list->topLevelItemCount() > 0)
        list->setCurrentItem(list->topLevelItem(0));
}

void frmActTally::ShowActLevel()
{
    lib::AppState& s = App::state();
    const std::int32_t group = std::int32_t(db::Val(txtActGrp->text()));
    lwAct->clear();
    lblAct->clear();
    lblMonth->clear();
    lblDay->clear();
    // Shown while still empty, so that the early returns below leave the accounts in view and not
    // the level just left. The call at the end then fits the columns and chooses the first line.
    ShowOnly(lwAct);
    std::vector<DrillLine> lines;
    int examined = 0;
    if (auto err = lib::Attempt([&] {
            auto rs = s.cnMaster.OpenRecordset(QStringLiteral("Select ActGrpName from ActGrpMst where ActGrpId = ?"),
                                               {group});
            lblGrp->setText(rs.EOF_() ? QString() : rs[0].toString());
            lines = GroupAccounts(lib::ReportYear(), s.cnMaster, CurrentScope(intCostIdACT), group, s.dtYrFrDt,
                                  s.dtYrToDt, &examined);
        })) {
        lib::ShowNamedInfoBox(QStringLiteral("(Drill Down)"), *err);
        return;
    }
    // The count is kept apart from the lines: 0 brings the message, while a group whose accounts
    // yield no line just shows an empty list.
    if (examined == 0) {
        ui::MsgBox(QStringLiteral("There are no accounts under this gruop."), ui::vbInformation,
                   QStringLiteral("Informative message"));
        return;
    }
    pg->setRange(0, examined);
    for (const DrillLine& l : lines)
        Line(lwAct, {l.name, lib::FmtAmt(l.dr, 2), lib::FmtAmt(l.cr, 2), lib::FmtDrCr(l.balance),
                     QString::number(l.actId), QString::number(group)});
    pg->setValue(examined);
    picMsg->setText(QStringLiteral("Completed ") + QString::number(examined) + QStringLiteral(" A/c"));
    ShowOnly(lwAct);
}

void frmActTally::ShowYerLevel()
{
    lib::AppState& s = App::state();
    const std::int32_t act = std::int32_t(db::Val(txtAct[1]->text()));
    lwYear->clear();
    // The bar set outlives a visit, so without this a second account's months would be added after
    // the first one's.
    bars_->remove(0, bars_->count());
    lblMonth->clear();
    lblDay->clear();
    std::vector<DrillLine> months;
    if (auto err = lib::Attempt([&] {
            auto grp = s.cnMaster.OpenRecordset(QStringLiteral("Select ActGrpName from ActGrpMst where ActGrpId = ?"),
                                                {std::int32_t(db::Val(txtActGrp->text()))});
            lblGrp->setText(grp.EOF_() ? QString() : grp[0].toString());
            auto name = s.cnMaster.OpenRecordset(QStringLiteral("Select ActName from ActMst where ActId = ?"), {act});
            lblAct->setText(name.EOF_() ? QString() : name[0].toString());
            months = AccountMonths(lib::ReportYear(), CurrentScope(intCostIdACT), act, s.dtYrFrDt);
        })) {
        lib::ShowNamedInfoBox(QStringLiteral("(Drill Down)"), *err);
        ShowOnly(lwYear);
        return;
    }
    pg->setRange(0, 12);
    QStringList labels;
    for (const DrillLine& m : months) {
        Line(lwYear, {m.name, lib::FmtAmt(m.dr, 2), lib::FmtAmt(m.cr, 2), lib::FmtDrCr(m.balance),
                      QString::number(m.month), QString::number(m.year)});
        labels << m.name.left(3);   // a bar's label stays whole at the window's opening size
        bars_->append(m.balance);
    }
    if (auto* axis = qobject_cast<QBarCategoryAxis*>(chrt1->chart()->axes(Qt::Horizontal).value(0))) {
        axis->clear();
        // A category axis takes no duplicates, so the shortened names have to differ from one
        // another.
        axis->append(labels);
    }
    if (auto* axis = qobject_cast<QValueAxis*>(chrt1->chart()->axes(Qt::Vertical).value(0))) {
        // Starting from 0 keeps the base line of the bars in view: balances 200 and 500 give 0 to
        // 500, -300 and 100 give -300 to 100. With nothing but zeros lo equals hi, and the range
        // becomes 0 to 1 so that it has some height.
        double lo = 0, hi = 0;
        for (const DrillLine& m : months) {
            lo = std::min(lo, m.balance);
            hi = std::max(hi, m.balance);
        }
        axis->setRange(lo, hi == lo ? lo + 1 : hi);
    }
    pg->setValue(12);
    ShowOnly(lwYear);
}

// The item is a line of lwYear, which stays filled while hidden; Escape needs its current line to
// come back here from the days.
void frmActTally::ShowMonLevel(QTreeWidgetItem* month)
{
    if (!month)
        return;
    lib::AppState& s = App::state();
    // Columns 4 and 5 are the hidden month number and year; MonthDays gets them by way of these
    // boxes, so they are set before the read.
    txtMonthName->setText(month->text(0));
    txtMonth->setText(month->text(4));
    txtYear->setText(month->text(5));
    lblMonth->setText(month->text(0));
    lblDay->clear();
    lwMonth->clear();
    const std::int32_t act = std::int32_t(db::Val(txtAct[1]->text()));
    std::vector<DrillLine> days;
    if (auto err = lib::Attempt([&] {
            days = MonthDays(lib::ReportYear(), CurrentScope(intCostIdACT), act, int(db::Val(txtMonth->text())),
                             int(db::Val(txtYear->text())), s.dtYrFrDt);
        }))
        lib::ShowNamedInfoBox(QStringLiteral("(Drill Down)"), *err);
    for (const DrillLine& d : days) {
        // ShowDayLevel parses the hidden copy of this text back into a date, so both must keep the
        // same format.
        const QString day = d.day.toString(QStringLiteral("dd-MMM-yyyy"));
        Line(lwMonth, {day, books::Plain(d.dr), books::Plain(d.cr), lib::FmtDrCr(d.balance), day});
    }
    ShowOnly(lwMonth);
}

void frmActTally::ShowDayLevel(QTreeWidgetItem* day)
{
    if (!day)
        return;
    lib::AppState& s = App::state();
    txtDay->setText(day->text(0));
    lblDay->setText(day->text(0));
    lwDay->clear();
    const std::int32_t act = std::int32_t(db::Val(txtAct[1]->text()));
    const QDate date = QDate::fromString(day->text(4), QStringLiteral("dd-MMM-yyyy"));
    std::vector<DayLine> lines;
    if (auto err = lib::Attempt([&] {
            lines = DayVouchers(lib::ReportYear(), s.cnMaster, CurrentScope(intCostIdACT), s.strSttsId, act, date);
        }))
        lib::ShowNamedInfoBox(QStringLiteral("(Drill Down)"), *err);
    // The maximum is at least 1, as a progress bar with 0 at both ends shows a busy animation; a
    // day without vouchers thus ends as a full bar, 1 of 1.
    pg->setRange(0, std::max<int>(1, int(lines.size())));
    for (const DayLine& l : lines)
        Line(lwDay, {l.date.toString(QStringLiteral("dd-MMM-yyyy")), l.docNo, l.docType, l.contra, books::Plain(l.dr),
                     books::Plain(l.cr), QString::number(l.file1Id), QString::number(l.file2Id)});
    pg->setValue(pg->maximum());
    ShowOnly(lwDay);
}

void frmActTally::OpenVoucher(QTreeWidgetItem* item)
{
    if (!item)
        return;
    lib::AppState& s = App::state();
    shell::CallForms(std::int32_t(db::Val(item->text(6))), s.cnYear, s.cnMaster);
}

void frmActTally::Enter(QTreeWidget* list, QTreeWidgetItem* item)
{
    if (!item)
        return;
    if (list == lwActGrp) {
        ShowActLevel();
    } else if (list == lwAct) {
        // Marks the accounts as the level to return to: with YER left here, Escape in the months
        // would close the window.
        txtAct[0]->setText(QStringLiteral("ACT"));
        txtAct[1]->setText(item->text(4));
        ShowYerLevel();
    } else if (list == lwYear) {
        ShowMonLevel(item);
    } else if (list == lwMonth) {
        ShowDayLevel(item);
    } else if (list == lwDay) {
        OpenVoucher(item);
    }
}

// Goes one step up by running that level's Show method again; leaving the accounts closes the
// window.
void frmActTally::Escape(QTreeWidget* list)
{
    if (list == lwAct) {
        close();
    } else if (list == lwYear) {
        // A window opened straight at the months has no accounts list to go back to.
        if (txtAct[0]->text().trimmed().toUpper() == QLatin1String("YER"))
            close();
        else
            ShowActLevel();
    } else if (list == lwMonth) {
        // The row number is taken first because ShowYerLevel clears the list and deletes its
        // items, so a kept pointer would dangle. Leaving the fourth month gives row 3 and comes
        // back to it; without a current line the number is -1, which max turns into the first row.
        const int row = lwYear->indexOfTopLevelItem(lwYear->currentItem());
        ShowYerLevel();
        lwYear->setCurrentItem(lwYear->topLevelItem(std::max(0, row)));
    } else if (list == lwDay) {
        const int row = lwMonth->indexOfTopLevelItem(lwMonth->currentItem());
        // Going down did not refill lwYear, so its current line is still the month whose days are
        // wanted.
        ShowMonLevel(lwYear->currentItem());
        if (QTreeWidgetItem* item = lwMonth->topLevelItem(std::max(0, row)))
            lwMonth->setCurrentItem(item);
    }
}

bool frmActTally::eventFilter(QObject* watched, QEvent* event)
{
    auto* list = qobject_cast<QTreeWidget*>(watched);
    if (!list)
        return ui::Form::eventFilter(watched, event);
    // Qt asks this before it treats a key as a shortcut; accepting it makes Esc and Enter arrive
    // as plain key presses, handled below.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            event->accept();
            return true;
        }
    }
    if (event->type() != QEvent::KeyPress)
        return ui::Form::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
        Escape(list);
        return true;
    }
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // In the accounts, a typed character goes down as Enter does.
    const bool typed = list == lwAct && !key->text().isEmpty() && key->text().at(0).isPrint();
    // Returning true keeps the key from the tree, which would otherwise search its lines for a
    // typed letter.
    if (enter || typed) {
        Enter(list, list->currentItem());
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}

// Esc outside the lists (on Close) walks back from the level shown, as in its list.
void frmActTally::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier)
        return ui::Form::keyPressEvent(event);
    event->accept();
    for (QTreeWidget* list : {lwActGrp, lwAct, lwYear, lwMonth, lwDay}) {
        if (list->isVisibleTo(this)) {
            Escape(list);
            return;
        }
    }
    close();
}

// Gives the bars in the order ShowYerLevel last added them; the result is empty before the first
// visit to the months and after a failed read.
QList<double> frmActTally::ChartValues() const
{
    QList<double> out;
    for (int i = 0; i < bars_->count(); ++i)
        out << bars_->at(i);
    return out;
}

} // namespace finals
