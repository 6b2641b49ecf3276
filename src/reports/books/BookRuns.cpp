#include "reports/books/BookRuns.h"

#include "lib/RowBatch.h"

#include "lib/ActBal.h"
#include "lib/DocType.h"
#include "lib/LibFun01.h"
#include "lib/RunKeys.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "lib/LibErrors.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <utility>

namespace books {

namespace {

// One voucher line with its header, as the build walks them.
struct Source {
    std::int64_t f1Id = 0;
    QDate docDate;
    QString docPref;
    std::int64_t docNo = 0;
    int docId = 0;
    double docAmt = 0;
    QString effect1, rmk1, chqNo1;
    std::int32_t act1Id = 0, drawnBank1 = 0;
    std::int32_t act2Id = 0, drawnBank2 = 0;
    QString effect2, rmk2, chqNo2;
    double amt = 0;
};

QString Cut(const QString& text, int width)
{
    return text.left(width);
}

class Builder {
public:
    Builder(db::Connection& master, const BookCriteria& c, BookSink sink)
        : master_(master), c_(c), numbered_(c.book == Book::Ledger), sink_(std::move(sink))
    {
    }

    void Opening(double balance)
    {
        BookRow r;
        r.docDate = c_.from;
        r.docInd = QStringLiteral("0");
        r.particulars = QStringLiteral("Opening Balance");
        if (balance >= 0)
            r.drAmt = balance;
        else
            r.crAmt = -balance;
        if (numbered_) {
            r.docPref = QString();
            r.docNoRpt = 0;
        }
        balance_ = balance;
        Give(r);
    }

    // A single row: the contra account and the account's own amount and side.
    void Single(const Source& s)
    {
        const bool header = s.act1Id == c_.actId;
        BookRow r = Document(s);
        r.particulars = Cut(Name(header ? s.act2Id : s.act1Id), 100);
        Side(r, header ? s.docAmt : s.amt, header ? s.effect1 : s.effect2);
        Give(r);
    }

    // A voucher headed by the account with several lines: its row, then one row per line.
    void WithLines(const std::vector<Source>& src, std::size_t first, std::size_t last)
    {
        const Source& s = src[first];
        BookRow r = Document(s);
        r.particulars = QStringLiteral("(As per following detail)");
        Side(r, s.docAmt, s.effect1);
        Give(r);
        for (std::size_t i = first; i <= last; ++i) {
            const Source& l = src[i];
            BookRow d;
            d.docInd = i == first ? QStringLiteral(" ") : QStringLiteral("1");
            d.particulars = Cut(Name(l.act2Id), 100);
            if (i == first) {
                d.narration = Cut(l.rmk2.trimmed(), 255);
                d.chNo = Cut(l.chqNo2, 20);
                d.chBank = Cut(Name(l.drawnBank2), 50);
            }
            d.innerCol = l.effect2 == QLatin1String("1") ? -l.amt : l.amt;
            d.trnId = l.f1Id;
            d.docId = l.docId;
            d.mdlId = 14;
            if (numbered_ && i != first) {
                d.docPref = l.docPref;
                d.docNoRpt = l.docNo;
            }
            Give(d);
        }
    }

    std::int64_t Given() const { return given_; }

    // A voucher headed by the account is gathered whole (its lines follow each other in the
    // run's order) and given as one row or as its row and its lines; a line of another
    // voucher is a row of its own. Only one voucher is held at a time.
    void Take(Source&& s)
    {
        if (!voucher_.empty() && voucher_.front().f1Id != s.f1Id)
            GiveVoucher();
        if (s.act1Id == c_.actId)
            voucher_.push_back(std::move(s));
        else
            Single(s);
    }
    void GiveVoucher()
    {
        if (voucher_.size() > 1)
            WithLines(voucher_, 0, voucher_.size() - 1);
        else if (!voucher_.empty())
            Single(voucher_.front());
        voucher_.clear();
    }

private:
    // The account names are looked up as the rows name them (a run names few accounts, a
    // company may have thousands).
    QString Name(std::int32_t actId)
    {
        const auto it = names_.constFind(actId);
        if (it != names_.constEnd())
            return *it;
        db::Recordset rs = master_.OpenRecordset(QStringLiteral("Select ActName from ActMst where ActId = ? And NewId = ?"),
                                                 {actId, c_.newId});
        return names_.insert(actId, rs.EOF_() ? QString() : rs[0].toString()).value();
    }

    void Give(const BookRow& r)
    {
        sink_(r);
        ++given_;
    }

    BookRow Document(const Source& s)
    {
        BookRow r;
        r.docDate = s.docDate;
        r.docNo = Cut(s.docPref + QString::number(s.docNo), 20);
        r.docType = Cut(lib::GetDocType(s.docId), 10);
        r.docInd = QStringLiteral(" ");
        r.narration = Cut(s.rmk1.trimmed(), 255);
        r.chNo = Cut(s.chqNo1, 20);
        r.chBank = Cut(Name(s.drawnBank1), 50);
        r.trnId = s.f1Id;
        r.docId = s.docId;
        r.mdlId = 14;
        if (numbered_) {
            r.docPref = s.docPref;
            r.docNoRpt = s.docNo;
        }
        return r;
    }

    void Side(BookRow& r, double amount, const QString& effect)
    {
        if (effect == QLatin1String("1"))
            r.drAmt = amount;
        else if (effect == QLatin1String("2"))
            r.crAmt = amount;
        balance_ += r.drAmt - r.crAmt;
        r.balAmt = balance_;
    }

    db::Connection& master_;
    const BookCriteria& c_;
    bool numbered_;
    BookSink sink_;
    QHash<std::int32_t, QString> names_;
    std::vector<Source> voucher_;
    std::int64_t given_ = 0;
    double balance_ = 0;
};

// The columns of a voucher line with its header, and the condition of the company, year,
// status, period and cost centre on File1 with its parameters.
const QString kSourceColumns = QStringLiteral(
    "Select File1.File1Id, File1.DocDate, File1.DocPref, File1.DocNo, File1.DocId, File1.DocAmt, "
    "File1.ActEffect, File1.DocRmk, File1.ChqNo, File1.ActId, File1.DrawnBank, File2.ActId, File2.DrawnBank, "
    "File2.ActEffect, File2.DocRmk, File2.ChqNo, File2.Amt, File2.File2Id");
// The same for the lines of other vouchers on the account: such a line's row takes its
// voucher's narration, cheque and bank, so the line's own are not read (File2's account
// index then holds all the line gives).
const QString kLineColumns = QString(kSourceColumns)
                                 .replace(QStringLiteral("File2.DrawnBank"), QStringLiteral("0"))
                                 .replace(QStringLiteral("File2.DocRmk, File2.ChqNo"), QStringLiteral("'', ''"));
// The run's order: date, voucher, line.
const QString kRunOrder = QStringLiteral(" order by 2, 1, 18");

// dates: with the period's days (a window gives its own instead: with both, SQLite may take
// the period's for the index's range).
QString PeriodCondition(const BookCriteria& c, db::Params& params, bool dates = true)
{
    QString where = QStringLiteral(" where File1.NewId = ? And File1.OldId = ? And File1.SttsId = ?");
    params.insert(params.end(), {c.newId, c.oldId, c.sttsId});
    if (dates) {
        where += QStringLiteral(" And File1.DocDate >= ? And File1.DocDate < ?");
        params.insert(params.end(), {c.from, c.to.addDays(1)});
    }
    if (c.costId != 0) {
        where += QStringLiteral(" And File1.CostId = ?");
        params.emplace_back(c.costId);
    }
    return where;
}

Source SourceOf(const db::Recordset& rs)
{
    Source s;
    s.f1Id = rs[0].toInt();
    s.docDate = rs[1].toDate();
    s.docPref = rs[2].toString();
    s.docNo = rs[3].toInt();
    s.docId = int(db::Val(rs[4].toString()));
    s.docAmt = rs[5].toDouble();
    s.effect1 = rs[6].toString().trimmed();
    s.rmk1 = rs[7].toString();
    s.chqNo1 = rs[8].toString();
    s.act1Id = std::int32_t(rs[9].toInt());
    s.drawnBank1 = std::int32_t(rs[10].toInt());
    s.act2Id = std::int32_t(rs[11].toInt());
    s.drawnBank2 = std::int32_t(rs[12].toInt());
    s.effect2 = rs[13].toString().trimmed();
    s.rmk2 = rs[14].toString();
    s.chqNo2 = rs[15].toString();
    s.amt = rs[16].toDouble();
    return s;
}

// Hands each voucher line of the run to `line`, in the run's order, as it is read.
void ReadSources(db::Connection& year, const BookCriteria& c, const std::function<void(Source&&)>& line)
{
    // The account as a voucher's header brings every line of the voucher; as a line of
    // another header, only its own lines. Each half reads through its account index: the
    // headers' half from File1's, the lines' half from File2's (each line then finds its
    // header by key), so a run reads what the account touches, not the whole period.
    db::Params all;
    const QString headers =
        QStringLiteral(" from File1 cross join File2 on File2.File1Id = File1.File1Id") + PeriodCondition(c, all);
    all.emplace_back(c.actId);
    const QString lines =
        QStringLiteral(" from File2 cross join File1 on File1.File1Id = File2.File1Id") + PeriodCondition(c, all);
    all.emplace_back(c.actId);
    all.emplace_back(c.actId);
    const QString sql = kSourceColumns + headers + QStringLiteral(" And File1.ActId = ? union all ") + kLineColumns +
                        lines + QStringLiteral(" And File2.ActId = ? And File1.ActId <> ?") + kRunOrder;
    for (db::Recordset rs = year.OpenRecordset(sql, all); !rs.EOF_(); rs.MoveNext())
        line(SourceOf(rs));
}

// A voucher's place in the run's order: its stored date, then its key.
struct Place {
    QString date;
    std::int64_t f1Id = 0;
};

constexpr std::int64_t kBeforeAll = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kAfterAll = std::numeric_limits<std::int64_t>::max();
// The most vouchers of the year a window spans.
constexpr std::int64_t kLargestSpan = 262144;
// An account with at least one line to this many of the year's vouchers in the windows read
// is read along the days in the next ones, not through its indexes.
constexpr std::int64_t kAlongShare = 4;

// The run's voucher lines read a window at a time: each window the vouchers after the last
// one read up to about a number of the account's vouchers, never past the day of a span of
// the whole year's vouchers that holds about as many of the account's lines as the windows
// before found, so that an account that heads few vouchers or none (a sales account on its
// lines) is read a few days at a time, not the whole period at once, and one that the year
// touches seldom (a party) in few windows. Each window is one statement of its own: nothing
// stays open between windows.
class Windows {
public:
    Windows(db::Connection& year, const BookCriteria& c)
        : year_(year), c_(c), end_(c.to.addDays(1).toString(Qt::ISODate)), at_{c.from.toString(Qt::ISODate), kBeforeAll}
    {
    }

    bool Done() const { return done_; }

    // Reads the next window of about `vouchers` vouchers, handing its lines to `line` in the
    // run's order. Throws db::DbError.
    void Next(int vouchers, const std::function<void(Source&&)>& line)
    {
        if (done_)
            return;
        // The span: the year's vouchers per line of the account so far, times `vouchers`.
        const std::int64_t span = std::clamp<std::int64_t>(
            spanned_ > 0 ? vouchers * spanned_ / std::max<std::int64_t>(lines_, 1) : vouchers, vouchers, kLargestSpan);
        const Extent extent = LastOfWindow(vouchers, span);
        const Place& last = extent.last;
        db::Params params;
        const QString period = PeriodCondition(c_, params, false);
        // The window: after the voucher read last, up to and including `last` (the period's
        // end for the last window), within the period.
        const QString window = QStringLiteral(
            " And File1.DocDate >= ? And File1.DocDate <= ? And (File1.DocDate > ? Or File1.File1Id > ?)"
            " And (File1.DocDate < ? Or File1.File1Id <= ?)");
        const db::Params windowParams{at_.date, last.date, at_.date, at_.f1Id, last.date, last.f1Id};
        db::Params all = params;
        all.insert(all.end(), windowParams.begin(), windowParams.end());
        all.emplace_back(c_.actId);
        QString sql = kSourceColumns + QStringLiteral(" from File1 cross join File2 on File2.File1Id = File1.File1Id") +
                      period + window + QStringLiteral(" And File1.ActId = ?");
        const std::int64_t count = extent.vouchers, low = extent.low, high = extent.high;
        // The period's condition with the other indexes of File1 kept out of the choice: the
        // days lead.
        const QString alongDays = QString(period).replace(QStringLiteral("File1.NewId = ?"), QStringLiteral("+File1.NewId = ?"));
        if (count > 0 && spanned_ > 0 && lines_ * kAlongShare >= spanned_) {
            // The windows before found the account on a good part of the year's vouchers (a
            // cash account): the window's vouchers read along File1's date index in the run's
            // order, each with its lines, nothing sorted.
            sql = kSourceColumns + QStringLiteral(" from File1 cross join File2 on File2.File1Id = File1.File1Id") +
                  alongDays + window +
                  QStringLiteral(" And (File1.ActId = ? Or (File2.ActId = ? And File1.ActId <> ?))");
            all = params;
            all.insert(all.end(), windowParams.begin(), windowParams.end());
            all.insert(all.end(), {c_.actId, c_.actId, c_.actId});
        } else if (count > 0) {
            // The lines' half: the account's lines of the window's vouchers. Where the vouchers
            // of the window's days have keys close together (saved in about date order),
            // through File2's account index over those keys; else each voucher of those days
            // looked at.
            all.insert(all.end(), params.begin(), params.end());
            all.insert(all.end(), windowParams.begin(), windowParams.end());
            all.insert(all.end(), {c_.actId, c_.actId});
            if (high - low < 4 * count + 256) {
                sql += QStringLiteral(" union all ") + kLineColumns +
                       QStringLiteral(" from File2 cross join File1 on File1.File1Id = File2.File1Id") + period + window +
                       QStringLiteral(" And File2.ActId = ? And File1.ActId <> ? And File2.File1Id >= ? And File2.File1Id <= ?");
                all.insert(all.end(), {low, high});
            } else {
                sql += QStringLiteral(" union all ") + kLineColumns +
                       QStringLiteral(" from File1 cross join File2 on File2.File1Id = File1.File1Id") + alongDays + window +
                       QStringLiteral(" And File2.ActId = ? And File1.ActId <> ?");
            }
        }
        for (db::Recordset rs = year_.OpenRecordset(sql + kRunOrder, all); !rs.EOF_(); rs.MoveNext()) {
            ++lines_;
            line(SourceOf(rs));
        }
        at_ = last;
        done_ = last.date >= end_;
        spanned_ += extent.vouchers;
    }

private:
    // The window's last voucher, and the vouchers of the window's days (any account, the
    // first day whole) with their lowest and highest keys.
    struct Extent {
        Place last;
        std::int64_t vouchers = 0, low = 0, high = 0;
    };

    // The next window's extent: up to the account's vouchers[th] voucher from here, never past
    // the day of the year's span[th] voucher from here.
    Extent LastOfWindow(int vouchers, std::int64_t span)
    {
        // The year's days from here, one at a time on File1's date index (the next day sought,
        // its vouchers counted, its lowest and highest keys sought), up to the day of the
        // year's span[th] voucher from here (the first day whole).
        struct Day {
            QString date;
            std::int64_t count, low, high;
        };
        std::vector<Day> days;
        std::int64_t total = 0;
        for (QString next = at_.date; total < span;) {
            db::Recordset rs = year_.OpenRecordset(
                days.empty() ? QStringLiteral("Select min(DocDate) from File1 where DocDate >= ? And DocDate < ?")
                             : QStringLiteral("Select min(DocDate) from File1 where DocDate > ? And DocDate < ?"),
                {next, end_});
            if (rs[0].isNull())
                break;
            next = rs[0].toString();
            rs = year_.OpenRecordset(QStringLiteral("Select count(*), (Select min(File1Id) from File1 where DocDate = ?1), "
                                                    "(Select max(File1Id) from File1 where DocDate = ?1) from File1 "
                                                    "where DocDate = ?1"),
                                     {next});
            days.push_back({next, rs[0].toInt(), rs[1].toInt(), rs[2].toInt()});
            total += days.back().count;
        }
        const QString day = total >= span ? days.back().date : QString();
        // The account's vouchers[th] voucher from here up to that day, of any status: read
        // from File1's account index alone.
        // (One upper bound only: with two, SQLite may take the period's end for the range.)
        db::Params params{c_.actId, c_.newId, c_.oldId, at_.date};
        QString sql = QStringLiteral("Select File1.DocDate, File1.File1Id from File1 where File1.ActId = ? And "
                                     "File1.NewId = ? And File1.OldId = ? And File1.DocDate >= ? And ");
        if (day.isEmpty()) {
            sql += QStringLiteral("File1.DocDate < ?");
            params.emplace_back(end_);
        } else {
            sql += QStringLiteral("File1.DocDate <= ?");
            params.emplace_back(day);
        }
        sql += QStringLiteral(" And (File1.DocDate > ? Or File1.File1Id > ?)");
        params.insert(params.end(), {at_.date, at_.f1Id});
        if (c_.costId != 0) {
            sql += QStringLiteral(" And File1.CostId = ?");
            params.emplace_back(c_.costId);
        }
        sql += QStringLiteral(" order by File1.DocDate, File1.File1Id limit 1 offset ?");
        params.emplace_back(vouchers - 1);
        Extent e;
        {
            db::Recordset rs = year_.OpenRecordset(sql, params);
            if (!rs.EOF_())
                e.last = {rs[0].toString(), rs[1].toInt()};
            else if (!day.isEmpty())
                e.last = {day, kAfterAll};
            else
                e.last = {end_, kBeforeAll};
        }
        for (const Day& d : days) {
            if (d.date > e.last.date)
                break;
            e.low = e.vouchers == 0 ? d.low : std::min(e.low, d.low);
            e.high = e.vouchers == 0 ? d.high : std::max(e.high, d.high);
            e.vouchers += d.count;
        }
        return e;
    }

    db::Connection& year_;
    const BookCriteria& c_;
    const QString end_;
    Place at_;
    bool done_ = false;
    std::int64_t spanned_ = 0, lines_ = 0;   // the year's vouchers of the windows read, the lines handed
};

} // namespace

std::int64_t BuildBook(db::Connection& year, db::Connection& master, const BookCriteria& c, const BookSink& sink)
{
    Builder b(master, c, sink);
    b.Opening(lib::QAActBalOrThrow(c.actId, c.from, QStringLiteral("OP"), year, c.newId, c.oldId, c.costId));
    ReadSources(year, c, [&](Source&& s) { b.Take(std::move(s)); });
    b.GiveVoucher();
    return b.Given();
}

std::vector<BookRow> BuildBook(db::Connection& year, db::Connection& master, const BookCriteria& c)
{
    std::vector<BookRow> rows;
    BuildBook(year, master, c, [&](const BookRow& r) { rows.push_back(r); });
    return rows;
}

namespace {

// Writes a run's rows into ActLedg under its key, RowNo counting them when numbered, many
// rows a statement (RowBatch). The rows are in the table, in order, once Flush() returns.
class RunWriter {
public:
    RunWriter(db::Connection& dataWork, std::int64_t key, bool numbered)
        : batch_(dataWork,
                 QStringLiteral("Insert into ActLedg (ActLedgId, RowNo, PageNo, DocDate, DocNo, DocPref, DocNoRpt, "
                                "DocType, DocIND, Particulars, Narration, ChNo, ChBank, InnerCol, DrAmt, CrAmt, BalAmt, "
                                "TrnId, DocId, MdlId) values "),
                 QStringLiteral("(?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"), 19),
          key_(key), numbered_(numbered)
    {
    }

    void Write(const BookRow& r)
    {
        batch_.Add({key_, numbered_ ? db::Value(++rowNo_) : db::Value(),
                    r.docDate.isValid() ? db::Value(r.docDate) : db::Value(), r.docNo, r.docPref, r.docNoRpt, r.docType,
                    r.docInd, r.particulars, r.narration, r.chNo, r.chBank, r.innerCol, r.drAmt, r.crAmt, r.balAmt,
                    r.trnId, r.docId, r.mdlId});
    }

    // Writes the rows held. Throws db::DbError (the rows held are dropped).
    void Flush() { batch_.Flush(); }
    // Rows handed and not yet written are dropped (their window failed).
    void Drop() { batch_.Drop(); }

private:
    lib::RowBatch batch_;
    std::int64_t key_;
    bool numbered_;
    std::int64_t rowNo_ = 0;
};

const QString kRunTable = QStringLiteral("ActLedg");
const QString kRunColumn = QStringLiteral("ActLedgId");

} // namespace

std::int64_t WriteBookRun(db::Connection& dataWork, std::int64_t oldKey, bool numbered,
                          const std::function<void(const BookSink&)>& build)
{
    return lib::ReplaceWorkRun(dataWork, kRunTable, kRunColumn, oldKey, [&](std::int64_t key) {
        RunWriter writer(dataWork, key, numbered);
        build([&](const BookRow& r) { writer.Write(r); });
        writer.Flush();
    });
}

struct BookRunFill::State {
    BookCriteria c;
    bool numbered = false;
    std::unique_ptr<RunWriter> writer;
    std::unique_ptr<Builder> builder;
    std::unique_ptr<Windows> windows;
};

BookRunFill::BookRunFill(db::Connection& year, db::Connection& master, db::Connection& dataWork,
                         const BookCriteria& c, bool numbered, std::vector<std::int64_t> oldKeys)
    : lib::WorkRunFill(dataWork, kRunTable, kRunColumn, std::move(oldKeys), kFirstWindow, kLargestWindow),
      year_(year), state_(std::make_unique<State>())
{
    state_->c = c;
    state_->numbered = numbered;
    state_->builder = std::make_unique<Builder>(master, state_->c, [this](const BookRow& r) {
        state_->writer->Write(r);
        Wrote();
    });
    state_->windows = std::make_unique<Windows>(year, state_->c);
}

BookRunFill::~BookRunFill() = default;

BookRunFill* BookRunFill::Of(std::int64_t key)
{
    return static_cast<BookRunFill*>(lib::WorkRunFill::Of(kRunTable, key));
}

void BookRunFill::Open()
{
    state_->writer = std::make_unique<RunWriter>(dataWork_, Key(), state_->numbered);
    const BookCriteria& c = state_->c;
    state_->builder->Opening(
        lib::QAActBalOrThrow(c.actId, c.from, QStringLiteral("OP"), year_, c.newId, c.oldId, c.costId));
}

bool BookRunFill::Window(int size)
{
    try {
        state_->windows->Next(size, [&](Source&& s) { state_->builder->Take(std::move(s)); });
        state_->builder->GiveVoucher();
        state_->writer->Flush();
    } catch (...) {
        state_->writer->Drop();
        throw;
    }
    return state_->windows->Done();
}

std::int64_t WriteBookRun(db::Connection& dataWork, std::int64_t oldKey, const std::vector<BookRow>& rows,
                          bool numbered)
{
    return WriteBookRun(dataWork, oldKey, numbered, [&](const BookSink& sink) {
        for (const BookRow& r : rows)
            sink(r);
    });
}

std::vector<BookRow> ReadBookRun(db::Connection& dataWork, std::int64_t key, int limit, std::int64_t after)
{
    const QString cols = QStringLiteral(
        "Select DocDate, DocNo, DocType, DocIND, Particulars, Narration, ChNo, ChBank, InnerCol, DrAmt, CrAmt, BalAmt, "
        "TrnId, DocId, MdlId, DocPref, DocNoRpt, rowid from ActLedg ");
    // The first rows through the run's index; the next ones on from the row read last, along
    // the table (the key is only checked there), so each further read costs what it reads.
    const bool first = after <= 0;
    db::Recordset rs = first ? dataWork.OpenRecordset(cols + QStringLiteral("where ActLedgId = ? order by RowNo, rowid limit ?"),
                                                      {key, limit})
                             : dataWork.OpenRecordset(cols + QStringLiteral("where rowid > ? and +ActLedgId = ? "
                                                                            "order by rowid limit ?"),
                                                      {after, key, limit});
    std::vector<BookRow> out;
    for (; !rs.EOF_(); rs.MoveNext()) {
        BookRow r;
        r.docDate = rs[0].isNull() ? QDate() : rs[0].toDate();
        r.docNo = rs[1].toString();
        r.docType = rs[2].toString();
        r.docInd = rs[3].toString();
        r.particulars = rs[4].toString();
        r.narration = rs[5].toString();
        r.chNo = rs[6].toString();
        r.chBank = rs[7].toString();
        r.innerCol = rs[8].toDouble();
        r.drAmt = rs[9].toDouble();
        r.crAmt = rs[10].toDouble();
        r.balAmt = rs[11].toDouble();
        r.trnId = rs[12].toInt();
        r.docId = int(rs[13].toInt());
        r.mdlId = int(rs[14].toInt());
        r.docPref = rs[15];
        r.docNoRpt = rs[16];
        r.rowId = rs[17].toInt();
        out.push_back(std::move(r));
    }
    return out;
}

QString Plain(double value)
{
    return QString::number(value, 'g', 15);
}

QString RowDate(const QDate& date)
{
    if (!date.isValid())
        return QString();
    const int y = date.year();
    if (y < 1000 || y > 9999)
        return date.toString(QStringLiteral("dd/MM/yyyy"));
    const int d = date.day(), m = date.month();
    const char16_t text[10] = {char16_t(u'0' + d / 10), char16_t(u'0' + d % 10), u'/',
                               char16_t(u'0' + m / 10), char16_t(u'0' + m % 10), u'/',
                               char16_t(u'0' + y / 1000), char16_t(u'0' + y / 100 % 10),
                               char16_t(u'0' + y / 10 % 10), char16_t(u'0' + y % 10)};
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

QString InnerColText(double innerCol, bool fixed)
{
    if (innerCol == 0)
        return QString();
    const double m = std::fabs(innerCol);
    return (fixed ? lib::FmtAmt(m, 2) : Plain(m)) + (innerCol < 0 ? QStringLiteral("Cr") : QStringLiteral("Dr"));
}

QString PeriodBreaks::Key(const QDate& d) const
{
    return d.toString(daily_ ? QStringLiteral("yyyyMMdd") : QStringLiteral("yyyyMM"));
}

bool PeriodBreaks::BreakBefore(const BookRow& row) const
{
    if (!row.docDate.isValid() || row.IsOpening())
        return false;
    return dated_ >= 2 && Key(row.docDate) != key_;
}

void PeriodBreaks::Took(const BookRow& row)
{
    if (!row.docDate.isValid())
        return;
    ++dated_;
    carried_ = row.IsOpening() ? 0 : row.balAmt;
    if (!row.IsOpening())
        key_ = Key(row.docDate);
}

} // namespace books
