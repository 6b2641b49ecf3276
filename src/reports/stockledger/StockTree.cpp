/*
 * Turns the flat rows of a stock ledger run into a grouped list and shows it in a dialog, and
 * keeps the tick tree from which product sub groups are chosen. LedgerListRowsOf does the grouping
 * one run row at a time: Add closes the totals that the new row ends and puts out the headings and
 * the line, and End closes what is left. The whole-run LedgerListRows and the paged
 * StockLedgerLines both go through it, so they share one set of grouping rules. Groups are told
 * apart only by comparing neighbouring rows, so the rows must come sorted by group and product.
 * LedgerList::Feed hands the paged reader to the list's model, which asks for more as it needs it.
 */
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

// Holds a node's key, a letter and an id. The letter alone tells a main group from a sub group
// here; the depth in the tree is not looked at.
constexpr int kKeyRole = Qt::UserRole;

QString Blank()
{
    // A cell without a value holds one space, not an empty string.
    return QStringLiteral(" ");
}

// A row of blanks with the given cells set (column numbers from 1).
QStringList Cells(std::initializer_list<std::pair<int, QString>> set)
{
    QStringList cells;
    for (int i = 0; i < 12; ++i)
        cells << Blank();
    // Columns count from 1 here, so {4, x} lands in cells[3]. A number outside 1 to 12 would index
    // past the list.
    for (const auto& [col, text] : set)
        cells[col - 1] = text;
    return cells;
}

QString Shown(double v)
{
    // Only amounts above zero are shown. The balance and the totals do not go through here and are
    // formatted whatever their sign.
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
    // Positions 0 and 1 put the tree and its tick box ahead of whatever the layout already holds.
    if (auto* box = qobject_cast<QBoxLayout*>(into)) {
        box->insertWidget(0, TvwPrd, 1);
        box->insertWidget(1, chSel);
    }
    connect(TvwPrd, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) { NodeChanged(item); });
    connect(chSel, &QCheckBox::toggled, this, [this](bool on) {
        // Each setCheckState raises itemChanged again. The flag keeps NodeChanged out while this
        // loop itself visits every node.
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
    // Giving a node its key or its tick raises itemChanged as well, so the flag stays up until the
    // tree is built.
    cascading_ = true;
    for (; !mains.EOF_(); mains.MoveNext()) {
        auto* main = new QTreeWidgetItem(TvwPrd, {mains[1].toString()});
        // Main group 12 becomes M12 and sub group 12 becomes S12, so equal ids from the two tables
        // stay apart.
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

// Copies a main group's tick to its children. It works downwards only: ticking a sub group leaves
// its main group as it is.
void GroupTree::NodeChanged(QTreeWidgetItem* item)
{
    if (cascading_ || !item->data(0, kKeyRole).toString().startsWith(QLatin1Char('M')))
        return;
    // The children's own itemChanged comes back here at once and is dropped by the flag.
    cascading_ = true;
    for (int i = 0; i < item->childCount(); ++i)
        item->child(i)->setCheckState(0, item->checkState(0));
    cascading_ = false;
}

// A main group's tick counts only through the sub groups it was copied to, so a ticked main group
// without sub groups adds nothing.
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
// Add reads the columns by position, so a change to the select list above must be matched there.
// TempId stays last, at index 17 counted from 0, so that the paged read can take it off the end.
constexpr int kTempIdColumn = 17;

// Group names are compared without regard to case or outer blanks, so "Oils " and "OILS" are one
// group. The heading shows the name as it stands in the group's first row.
QString GroupOf(const db::Value& v)
{
    return v.toString().trimmed().toUpper();
}

} // namespace

// Returns how many list rows this run row makes, the same number with or without `out`. The first
// row of a run closes nothing and gives 4: three headings and its line. A row of another product
// in the same groups also gives 4: the product total of the row before, a blank row, the product
// heading and the line.
int LedgerListRowsOf::Add(std::vector<db::Value> r, std::vector<ListRow>* out)
{
    // Has to run before the headings below, because Close raises the due flags they test. An empty
    // current_ means that there is no earlier row to close.
    int n = current_.empty() ? 0 : Close(&r, out);
    // The cells come as a function, so a pass that only counts never formats them.
    const auto put = [&](ListRow::Kind kind, const auto& cells) {
        ++n;
        if (out)
            out->push_back({kind, cells()});
    };
    // One blank row however many headings follow it, and none ahead of the first line of the run.
    if ((mainDue_ || subDue_ || prdDue_) && lines_ > 0)
        put(ListRow::Kind::Blank, [] { return Cells({}); });
    if (mainDue_)
        put(ListRow::Kind::MainGroup, [&] { return Cells({{4, r[1].toString().trimmed()}}); });
    if (subDue_)
        put(ListRow::Kind::SubGroup, [&] { return Cells({{4, QStringLiteral("  ") + r[2].toString().trimmed()}}); });
    if (prdDue_)
        put(ListRow::Kind::Product, [&] {
            return Cells({{4, QStringLiteral("    ") + r[3].toString().trimmed()},
                          {5, QStringLiteral(" ") + r[4].toString().trimmed()}});
        });
    // A row of type OPST takes its received figure from OpQty instead of RctQty, so the opening
    // quantity is part of the received totals.
    const bool opening = r[7].toString().trimmed().toUpper() == QLatin1String("OPST");
    const double rct = opening ? r[9].toDouble() : r[10].toDouble();
    const double isu = r[11].toDouble();
    // A row has a single Rate, shown on the side that moved. With IsuQty 5 and Rate 20, Isu Rate
    // shows 20 and Rec Rate stays blank; with IsuQty 0 the 20 goes to Rec Rate.
    const double rctRate = isu == 0 ? r[13].toDouble() : 0;
    const double isuRate = isu == 0 ? 0 : r[13].toDouble();
    put(ListRow::Kind::Line, [&] {
        const QDate date = r[5].toDate();
        return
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
                          {12, r[16].toString()}});
    });
    // Added after Close has reset the totals of the groups that ended, so the row counts towards
    // its own groups and not the ones before.
    for (Totals* t : {&prd_, &sub_, &mn_}) {
        t->rct += rct;
        t->isu += isu;
    }
    ++lines_;
    mainDue_ = subDue_ = prdDue_ = false;
    // Kept for the next call, which needs it to see what has changed. The move comes last because
    // the cells above still read r.
    current_ = std::move(r);
    return n;
}

// Closes all three levels and forgets the last row, so a second call returns 0. A run without rows
// gets no totals at all.
int LedgerListRowsOf::End(std::vector<ListRow>* out)
{
    const int n = current_.empty() ? 0 : Close(nullptr, out);
    current_.clear();
    return n;
}

// Puts out the totals of the groups that end at current_, from the product outwards; `next` is
// null at the end of the run. Products are compared by id and groups by name. When the next row
// has a new product and a new sub group within the same main group, two rows are made and those
// two headings fall due.
int LedgerListRowsOf::Close(const std::vector<db::Value>* next, std::vector<ListRow>* out)
{
    const std::vector<db::Value>& r = current_;
    int n = 0;
    const auto total = [&](ListRow::Kind kind, const char* caption, Totals& t) {
        ++n;
        if (out)
            out->push_back({kind, Cells({{4, QString::fromLatin1(caption)},
                                         {5, lib::FmtAmt(t.rct, 0)},
                                         {7, lib::FmtAmt(t.isu, 0)}})});
        // Reset even when nothing is put out, so that a counting pass leaves the same state as one
        // that makes rows.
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
    return n;
}

// Reads the run in one query and holds all its rows in memory. TempId comes last in the sort and
// so keeps the lines within a product in the order they were written.
std::vector<ListRow> LedgerListRows(db::Connection& work, std::int64_t key, const QString& dateFormat)
{
    std::vector<ListRow> out;
    LedgerListRowsOf rows(dateFormat);
    for (auto rs = work.OpenRecordset(QString::fromLatin1(kListColumns) +
                                          QStringLiteral(" Order by PrdMnGrp, PrdSubGrp, PrdName, TempId"),
                                      {key});
         !rs.EOF_(); rs.MoveNext())
        rows.Add(rs.Row(), &out);
    rows.End(&out);
    return out;
}

namespace {

// A list line of a row of the list, in its look.
books::ListLine LineOf(ListRow& row)
{
    books::ListLine line(0);
    // Takes the cells out of the row, which is not to be used again afterwards.
    line.text = std::move(row.cells);
    // Columns count from 0 here, unlike in Cells: 3 is Particulars, 4 Rec Qty and 6 Isu Qty. Each
    // column sets one bit, so {3, 4, 6} gives 8 + 16 + 64 = 88. Colour 0 leaves the mask empty.
    const auto style = [&](std::initializer_list<int> cols, bool bold, QRgb colour) {
        for (int c : cols) {
            if (bold)
                line.bold |= 1u << c;
            if (colour != 0)
                line.coloured |= 1u << c;
        }
        line.colour = colour;
    };
    const QRgb magenta = QColor(Qt::magenta).rgb(), blue = QColor(Qt::blue).rgb();
    switch (row.kind) {
    case ListRow::Kind::MainGroup: style({3}, true, 0); break;
    case ListRow::Kind::SubGroup: style({3}, true, magenta); break;
    case ListRow::Kind::Product: style({3}, false, blue); break;
    case ListRow::Kind::ProductTotal: style({3, 4, 6}, false, blue); break;
    case ListRow::Kind::SubGroupTotal: style({3, 4, 6}, true, magenta); break;
    case ListRow::Kind::MainGroupTotal: style({3, 4, 6}, true, 0); break;
    // Blank rows and plain lines keep the list's ordinary look.
    default: break;
    }
    return line;
}

// The stock ledger's run (StkLdgr) read by its rows' keys, which a tree's run makes increase
// in the list's order. A part of the run that fails to be written shows the box of its build.
class StockLedgerLines : public books::RunLines {
public:
    StockLedgerLines(const QString& dateFormat, QString buildLabel)
        : buildLabel_(std::move(buildLabel)), rows_(dateFormat)
    {
    }
    // The copy takes the grouping state along, that is the last row, the running totals and the
    // headings due, so it can read on from the same point independently of this one.
    std::unique_ptr<books::RunLines> CopyLines() const override { return std::make_unique<StockLedgerLines>(*this); }
    QString Table() const override { return QStringLiteral("StkLdgr"); }
    // Reads at most `limit` run rows beyond `after` and moves `after` to the last of them. It
    // returns the run rows read, while `lines` grows by the list rows they make. Two products of
    // one sub group with a row each, read at the start of a run with limit 2, return 2 and add 8
    // to `lines`.
    int Read(db::Connection& work, std::int64_t key, int limit, std::int64_t& after, int& lines,
             std::vector<books::ListLine>* out) override
    {
        std::vector<std::vector<db::Value>> read =
            work.OpenRecordset(QString::fromLatin1(kListColumns) + QStringLiteral(" And TempId > ? Order by TempId limit ?"),
                               {key, after, limit})
                .ReadAll();
        std::vector<ListRow> made;
        for (std::vector<db::Value>& r : read) {
            after = r[kTempIdColumn].toInt();
            // TempId has served its purpose by now; Add uses only columns 0 to 16.
            r.pop_back();
            lines += rows_.Add(std::move(r), out ? &made : nullptr);
        }
        Put(made, out);
        return int(read.size());
    }
    // The last totals belong to no run row, so Read cannot give them. They come from here once the
    // run has ended.
    int End(std::vector<books::ListLine>* out) override
    {
        std::vector<ListRow> made;
        const int n = rows_.End(out ? &made : nullptr);
        Put(made, out);
        return n;
    }
    bool WriteFailed(const lib::LibError& err) override
    {
        lib::ShowNamedInfoBox(buildLabel_, err);
        return true;
    }

private:
    static void Put(std::vector<ListRow>& made, std::vector<books::ListLine>* out)
    {
        if (!out)
            return;
        out->reserve(out->size() + made.size());
        for (ListRow& r : made)
            out->push_back(LineOf(r));
    }

    QString buildLabel_;
    LedgerListRowsOf rows_;
};

} // namespace

// The godown's name is used only with a nonzero id; id 0 means all godowns, whatever name is
// passed.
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
    lvwLedger = new QTreeView(this);
    lvwLedger->setObjectName(QStringLiteral("lvwLedger"));
    // The order must match the column numbers given to Cells: number 4 there is Particulars here.
    lines_ = new books::BookListModel({{"Date", 1100, Qt::AlignLeft},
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
                                     {"MdlId", 0, Qt::AlignLeft}},
                                    [](const lib::LibError& err) { lib::ShowNamedInfoBox(QStringLiteral("(Loading)"), err); },
                                    this);
    books::SetUpBookView(lvwLedger, lines_);
    lvwLedger->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwLedger->setAlternatingRowColors(true);
    cmdClose = new QPushButton(QStringLiteral("C&lose"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // this one and close the window.
    cmdClose->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    // Without `printable` the two mode buttons and cmdPrint stay nullptr, so code that uses them
    // has to allow for that.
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

void LedgerList::Feed(const QString& heading, std::int64_t key, const QString& dateFormat, const QString& buildLabel,
                      int page)
{
    lblHdng->setText(heading);
    ui::SetTag(lvwLedger, heading + QStringLiteral("~"));
    // Set ahead of Start so that the new run is read with this page size from its first page.
    lines_->SetPageRows(page);
    // Each run gets a new reader, so no last row, totals or headings due are carried over from the
    // run shown before.
    lines_->Start(key, std::make_unique<StockLedgerLines>(dateFormat, buildLabel));
}

bool LedgerList::CanFetchMore() const
{
    return !lines_->Done();
}

void LedgerList::FetchMore()
{
    lines_->More();
}

bool LedgerList::cmdPrint_Click()
{
    // A print reads the whole run.
    return books::PrintBookInMode(lvwLedger, lines_, optText, optWin);
}

} // namespace stockledger
