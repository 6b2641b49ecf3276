#include "reports/stockledger/StockTree.h"

#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "lib/WorkRunFill.h"
#include "platform/ui/Form.h"
#include "platform/ui/Tag.h"
#include "reports/books/BookList.h"

#include <QCheckBox>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>

namespace stockledger {

namespace {

constexpr int kKeyRole = Qt::UserRole;

QString Blank()
{
    return QStringLiteral(" ");
}

// A row of blanks with the given cells set (column numbers from 1).
QStringList Cells(std::initializer_list<std::pair<int, QString>> set)
{
    QStringList cells;
    for (int i = 0; i < 12; ++i)
        cells << Blank();
    for (const auto& [col, text] : set)
        cells[col - 1] = text;
    return cells;
}

QString Shown(double v)
{
    return v > 0 ? lib::FmtAmt(v, 0) : Blank();
}

} // namespace

GroupTree::GroupTree(QWidget* window, QLayout* into) : QObject(window)
{
    TvwPrd = new QTreeWidget(window);
    TvwPrd->setObjectName(QStringLiteral("TvwPrd"));
    TvwPrd->setHeaderHidden(true);
    // A tick list among the criteria: Space ticks a node, Enter goes on to the next box (the
    // key conventions' rule for such lists).
    chSel = new QCheckBox(QStringLiteral("Select All"), window);
    chSel->setObjectName(QStringLiteral("chSel"));
    if (auto* box = qobject_cast<QBoxLayout*>(into)) {
        box->insertWidget(0, TvwPrd, 1);
        box->insertWidget(1, chSel);
    }
    connect(TvwPrd, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) { NodeChanged(item); });
    connect(chSel, &QCheckBox::toggled, this, [this](bool on) {
        cascading_ = true;
        for (QTreeWidgetItemIterator it(TvwPrd); *it; ++it)
            (*it)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
        cascading_ = false;
    });
}

void GroupTree::Fill()
{
    lib::AppState& s = App::state();
    TvwPrd->clear();
    auto mains = s.cnMaster.OpenRecordset(
        QStringLiteral("Select PrdGrpMnId, PrdGrpMnName from PrdGrpMn where NewId = ? order by PrdGrpMnName"), {s.intNewId});
    cascading_ = true;
    for (; !mains.EOF_(); mains.MoveNext()) {
        auto* main = new QTreeWidgetItem(TvwPrd, {mains[1].toString()});
        main->setData(0, kKeyRole, QStringLiteral("M%1").arg(mains[0].toInt()));
        main->setCheckState(0, Qt::Unchecked);
        auto subs = s.cnMaster.OpenRecordset(QStringLiteral("Select PrdGrpId, PrdGrpName from PrdGrpMst where PrdGrpMnId = ? "
                                                            "And NewId = ? Order by PrdGrpName"),
                                             {mains[0].toInt(), s.intNewId});
        for (; !subs.EOF_(); subs.MoveNext()) {
            auto* sub = new QTreeWidgetItem(main, {subs[1].toString()});
            sub->setData(0, kKeyRole, QStringLiteral("S%1").arg(subs[0].toInt()));
            sub->setCheckState(0, Qt::Unchecked);
        }
    }
    cascading_ = false;
    TvwPrd->expandAll();
}

void GroupTree::NodeChanged(QTreeWidgetItem* item)
{
    if (cascading_ || !item->data(0, kKeyRole).toString().startsWith(QLatin1Char('M')))
        return;
    cascading_ = true;
    for (int i = 0; i < item->childCount(); ++i)
        item->child(i)->setCheckState(0, item->checkState(0));
    cascading_ = false;
}

std::vector<std::int32_t> GroupTree::TickedSubGroups() const
{
    std::vector<std::int32_t> ids;
    for (QTreeWidgetItemIterator it(TvwPrd); *it; ++it) {
        const QString key = (*it)->data(0, kKeyRole).toString();
        if (key.startsWith(QLatin1Char('S')) && (*it)->checkState(0) == Qt::Checked)
            ids.push_back(key.mid(1).toInt());
    }
    return ids;
}

QTreeWidgetItem* GroupTree::Node(const QString& key) const
{
    for (QTreeWidgetItemIterator it(TvwPrd); *it; ++it)
        if ((*it)->data(0, kKeyRole).toString() == key)
            return *it;
    return nullptr;
}

namespace {

// The list's query of a run, in the list's order, with the row key last.
const char* const kListColumns = "Select PrdId, PrdMnGrp, PrdSubGrp, PrdName, Unit, DocDate, DocNo, DocType, PartyName, "
                                 "OpQty, RctQty, IsuQty, ClStk, Rate, TrnId, DocId, MdlId, TempId from StkLdgr where SLId = ?";
constexpr int kTempIdColumn = 17;

QString GroupOf(const db::Value& v)
{
    return v.toString().trimmed().toUpper();
}

} // namespace

void LedgerListRowsOf::Add(std::vector<db::Value> r, std::vector<ListRow>& out)
{
    if (!current_.empty())
        Close(&r, out);
    if ((mainDue_ || subDue_ || prdDue_) && lines_ > 0)
        out.push_back({ListRow::Kind::Blank, Cells({})});
    if (mainDue_)
        out.push_back({ListRow::Kind::MainGroup, Cells({{4, r[1].toString().trimmed()}})});
    if (subDue_)
        out.push_back({ListRow::Kind::SubGroup, Cells({{4, QStringLiteral("  ") + r[2].toString().trimmed()}})});
    if (prdDue_)
        out.push_back({ListRow::Kind::Product, Cells({{4, QStringLiteral("    ") + r[3].toString().trimmed()},
                                                      {5, QStringLiteral(" ") + r[4].toString().trimmed()}})});
    const bool opening = r[7].toString().trimmed().toUpper() == QLatin1String("OPST");
    const double rct = opening ? r[9].toDouble() : r[10].toDouble();
    const double isu = r[11].toDouble();
    const double rctRate = isu == 0 ? r[13].toDouble() : 0;
    const double isuRate = isu == 0 ? 0 : r[13].toDouble();
    const QDate date = r[5].toDate();
    out.push_back({ListRow::Kind::Line,
                   Cells({{1, date.isValid() ? date.toString(dateFormat_) : Blank()},
                          {2, r[6].toString()},
                          {3, r[7].toString()},
                          {4, r[8].toString().trimmed()},
                          {5, Shown(rct)},
                          {6, Shown(rctRate)},
                          {7, Shown(isu)},
                          {8, Shown(isuRate)},
                          {9, r[12].isNull() ? Blank() : lib::FmtAmt(r[12].toDouble(), 0)},
                          {10, r[14].toString()},
                          {11, r[15].toString()},
                          {12, r[16].toString()}})});
    for (Totals* t : {&prd_, &sub_, &mn_}) {
        t->rct += rct;
        t->isu += isu;
    }
    ++lines_;
    mainDue_ = subDue_ = prdDue_ = false;
    current_ = std::move(r);
}

void LedgerListRowsOf::End(std::vector<ListRow>& out)
{
    if (!current_.empty())
        Close(nullptr, out);
    current_.clear();
}

void LedgerListRowsOf::Close(const std::vector<db::Value>* next, std::vector<ListRow>& out)
{
    const std::vector<db::Value>& r = current_;
    const auto total = [&](ListRow::Kind kind, const char* caption, Totals& t) {
        out.push_back(
            {kind, Cells({{4, QString::fromLatin1(caption)}, {5, lib::FmtAmt(t.rct, 0)}, {7, lib::FmtAmt(t.isu, 0)}})});
        t = Totals();
    };
    if (!next || (*next)[0].toInt() != r[0].toInt()) {
        total(ListRow::Kind::ProductTotal, "Product Total", prd_);
        prdDue_ = true;
    }
    if (!next || GroupOf((*next)[2]) != GroupOf(r[2])) {
        total(ListRow::Kind::SubGroupTotal, "Sub Group Total", sub_);
        subDue_ = true;
    }
    if (!next || GroupOf((*next)[1]) != GroupOf(r[1])) {
        total(ListRow::Kind::MainGroupTotal, "Main Group Total", mn_);
        mainDue_ = true;
    }
}

std::vector<ListRow> LedgerListRows(db::Connection& work, std::int64_t key, const QString& dateFormat)
{
    std::vector<ListRow> out;
    LedgerListRowsOf rows(dateFormat);
    for (auto rs = work.OpenRecordset(QString::fromLatin1(kListColumns) +
                                          QStringLiteral(" Order by PrdMnGrp, PrdSubGrp, PrdName, TempId"),
                                      {key});
         !rs.EOF_(); rs.MoveNext())
        rows.Add(rs.Row(), out);
    rows.End(out);
    return out;
}

LedgerFeed::LedgerFeed(QTreeWidget* list, QString dateFormat, QString buildLabel, int page,
                       std::function<void(const std::vector<ListRow>&)> add)
    : ui::ListFeed(list, page), buildLabel_(std::move(buildLabel)), add_(std::move(add)), rows_(std::move(dateFormat))
{
}

void LedgerFeed::Fetch(std::int64_t limit)
{
    fetching_ = true;
    bool whole = true;
    // A run still being written: a page more than the list has read (all of it for a print);
    // a part that fails keeps the rows before it, which are listed.
    std::optional<lib::LibError> failed;
    bool ended = false;
    if (lib::WorkRunFill* fill = lib::WorkRunFill::Of(QStringLiteral("StkLdgr"), key_)) {
        failed = lib::Attempt([&] {
            if (limit < 0)
                fill->FillAll();
            else
                fill->FillTo(read_ + limit);
        });
        whole = fill->Whole();
        ended = fill->Failed();
    }
    std::vector<std::vector<db::Value>> read;
    if (const std::optional<lib::LibError> err = lib::Attempt([&] {
            read = App::state()
                       .cnDataWork
                       .OpenRecordset(QString::fromLatin1(kListColumns) +
                                          QStringLiteral(" And TempId > ? Order by TempId limit ?"),
                                      {key_, last_, limit})
                       .ReadAll();
        })) {
        done_ = true;
        fetching_ = false;
        lib::ShowNamedInfoBox(QStringLiteral("(Loading)"), *err);
        return;
    }
    std::vector<ListRow> out;
    for (std::vector<db::Value>& r : read) {
        last_ = r[kTempIdColumn].toInt();
        r.pop_back();
        rows_.Add(std::move(r), out);
    }
    read_ += std::int64_t(read.size());
    const bool allRead = limit < 0 || std::int64_t(read.size()) < limit;
    if (allRead && ended) {
        done_ = true;   // the run ended short: no totals
    } else if (allRead && whole) {
        done_ = true;
        rows_.End(out);
    }
    add_(out);
    fetching_ = false;
    if (failed)
        lib::ShowNamedInfoBox(buildLabel_, *failed);
}

QString StockListHeading(const QString& title, const QDate& from, const QDate& to, const QString& dateFormat,
                         std::int16_t gdnId, const QString& gdnName)
{
    return QStringLiteral(" ") + title + QStringLiteral("  From : ") + from.toString(dateFormat) +
           QStringLiteral(" To : ") + to.toString(dateFormat) + QStringLiteral("  ") +
           (gdnId != 0 ? QStringLiteral(" For Godown ") + gdnName : QStringLiteral(" For All Godowns"));
}

QString LedgerListHeading(const QDate& from, const QDate& to, const QString& dateFormat, std::int16_t gdnId,
                          const QString& gdnName)
{
    return StockListHeading(QStringLiteral("Stock Ledger"), from, to, dateFormat, gdnId, gdnName);
}

LedgerList::LedgerList(const char* name, const char* caption, bool printable, QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(QString::fromLatin1(caption));
    resize(ui::TwipsToPixels(11880), ui::TwipsToPixels(7200));
    lblHdng = new QLabel(this);
    lblHdng->setObjectName(QStringLiteral("lblHdng"));
    lvwLedger = new QTreeWidget(this);
    lvwLedger->setObjectName(QStringLiteral("lvwLedger"));
    books::SetUpBookList(lvwLedger, {{"Date", 1100, Qt::AlignLeft},
                                     {"Doc No", 1200, Qt::AlignLeft},
                                     {"Type", 750, Qt::AlignLeft},
                                     {"Particulars", 2500, Qt::AlignLeft},
                                     {"Rec Qty", 1100, Qt::AlignRight},
                                     {"Rec Rate", 1100, Qt::AlignRight},
                                     {"Isu Qty", 1100, Qt::AlignRight},
                                     {"Isu Rate", 1100, Qt::AlignRight},
                                     {"Bal Qty", 1100, Qt::AlignRight},
                                     {"TrnId", 0, Qt::AlignLeft},
                                     {"DocId", 0, Qt::AlignLeft},
                                     {"MdlId", 0, Qt::AlignLeft}});
    lvwLedger->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwLedger->setAlternatingRowColors(true);
    cmdClose = new QPushButton(QStringLiteral("C&lose"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    if (printable) {
        optText = new QRadioButton(QStringLiteral("Text Mode"), this);
        optText->setObjectName(QStringLiteral("optText"));
        optWin = new QRadioButton(QStringLiteral("Graphics Mode"), this);
        optWin->setObjectName(QStringLiteral("optWin"));
        cmdPrint = new QPushButton(QStringLiteral("&Print"), this);
        cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
        cmdPrint->setAutoDefault(false);
        buttons->addWidget(optText);
        buttons->addWidget(optWin);
        buttons->addStretch();
        buttons->addWidget(cmdPrint);
        connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    } else {
        buttons->addStretch();
    }
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHdng);
    layout->addWidget(lvwLedger, 1);
    layout->addLayout(buttons);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

void LedgerList::Show(const QString& heading, const std::vector<ListRow>& rows)
{
    lblHdng->setText(heading);
    ui::SetTag(lvwLedger, heading + QStringLiteral("~"));
    lvwLedger->clear();
    Append(rows);
}

void LedgerList::Feed(const QString& heading, std::int64_t key, const QString& dateFormat, const QString& buildLabel,
                      int page)
{
    Show(heading, {});
    delete feed_;
    feed_ = new LedgerFeed(lvwLedger, dateFormat, buildLabel, page,
                           [this](const std::vector<ListRow>& rows) { Append(rows); });
    feed_->Start(key);
}

bool LedgerList::CanFetchMore() const
{
    return feed_ && feed_->CanFetchMore();
}

void LedgerList::FetchMore()
{
    if (feed_)
        feed_->FetchMore();
}

void LedgerList::Append(const std::vector<ListRow>& rows)
{
    QList<QTreeWidgetItem*> items;
    for (const ListRow& r : rows) {
        auto* item = new QTreeWidgetItem(r.cells);
        for (int c = 4; c < 9; ++c)
            item->setTextAlignment(c, Qt::AlignRight);
        QFont bold = item->font(0);
        bold.setBold(true);
        const auto style = [&](std::initializer_list<int> cols, bool isBold, QColor color) {
            for (int c : cols) {
                if (isBold)
                    item->setFont(c, bold);
                if (color.isValid())
                    item->setForeground(c, color);
            }
        };
        switch (r.kind) {
        case ListRow::Kind::MainGroup: style({3}, true, QColor()); break;
        case ListRow::Kind::SubGroup: style({3}, true, Qt::magenta); break;
        case ListRow::Kind::Product: style({3}, false, Qt::blue); break;
        case ListRow::Kind::ProductTotal: style({3, 4, 6}, false, Qt::blue); break;
        case ListRow::Kind::SubGroupTotal: style({3, 4, 6}, true, Qt::magenta); break;
        case ListRow::Kind::MainGroupTotal: style({3, 4, 6}, true, QColor()); break;
        default: break;
        }
        items << item;
    }
    lvwLedger->addTopLevelItems(items);
}

bool LedgerList::cmdPrint_Click()
{
    // A print takes the whole list.
    if (feed_ && ((optText && optText->isChecked()) || (optWin && optWin->isChecked())))
        feed_->FetchAll();
    return books::PrintListInMode(lvwLedger, optText, optWin);
}

} // namespace stockledger
