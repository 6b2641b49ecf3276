#include "reports/books/RegisterRuns.h"

#include "lib/RowBatch.h"

#include "lib/ActBal.h"
#include "lib/DocType.h"
#include "lib/RunKeys.h"
#include "platform/db/Connection.h"

#include <QHash>

#include <algorithm>

namespace books {

namespace {

const QString kJVTable = QStringLiteral("JVTempReg");
const QString kJVKey = QStringLiteral("TempId");
const QString kDebit = QStringLiteral("1");
const QString kCredit = QStringLiteral("2");

// The period's conditions on File1 with their values, dates compared by day.
QString PeriodWhere(const VoucherPeriod& p, db::Params& params)
{
    params.insert(params.end(), {p.newId, p.oldId, p.from, p.to.addDays(1), p.sttsId});
    return QStringLiteral("File1.NewId = ? And File1.OldId = ? And File1.DocDate >= ? And File1.DocDate < ? And "
                          "File1.SttsId = ?");
}

// The same for a window from a day on (the period's first, or the last written voucher's):
// read along File1's date index, the window's first vouchers come first (the company and year
// only checked, and one lower bound: with two, SQLite may take the other for the range).
QString WindowPeriodWhere(const VoucherPeriod& p, db::Params& params, const db::Value& from)
{
    params.insert(params.end(), {p.newId, p.oldId, from, p.to.addDays(1), p.sttsId});
    return QStringLiteral("+File1.NewId = ? And +File1.OldId = ? And File1.DocDate >= ? And File1.DocDate < ? And "
                          "File1.SttsId = ?");
}

// The vouchers' order: date, prefix, number, key.
const QString kVoucherOrder = QStringLiteral("File1.DocDate, File1.DocPref, File1.DocNo, File1.File1Id");
// The header's columns, then File2Id, File2.ActId, File2.Amt.
const QString kWalkColumns = QStringLiteral(
    "Select File1.File1Id, File1.DocDate, File1.DocPref, File1.DocNo, File1.DocId, File1.ActId, File1.ActEffect, "
    "File1.DocAmt, File1.DocRmk, File2.File2Id, File2.ActId, File2.Amt ");

// Every voucher of the condition with its lines.
QString WholeWalk(const QString& where)
{
    return kWalkColumns +
           QStringLiteral("from File1 left join File2 on File2.File1Id = File1.File1Id where %1 order by %2, File2.File2Id")
               .arg(where, kVoucherOrder);
}

// The first vouchers of the condition, as many as the last value bound, with their lines.
QString WindowWalk(const QString& where)
{
    return kWalkColumns +
           QStringLiteral("from (Select File1Id, DocDate, DocPref, DocNo, DocId, ActId, ActEffect, DocAmt, DocRmk from "
                          "File1 where %1 order by %2 limit ?) as File1 left join File2 on File2.File1Id = "
                          "File1.File1Id order by %2, File2.File2Id")
               .arg(where, kVoucherOrder);
}

// A voucher's place in the order, its values as the year file keeps them.
struct VoucherPlace {
    db::Value date, pref, no;
    std::int64_t f1Id = 0;
};

// The vouchers after a place in the order (a Null sorts before every value).
QString After(const VoucherPlace& at, db::Params& params)
{
    const auto later = [&](const char* column, const db::Value& v) {
        if (v.isNull())
            return QStringLiteral("File1.%1 Is Not Null").arg(QLatin1String(column));
        params.push_back(v);
        return QStringLiteral("File1.%1 > ?").arg(QLatin1String(column));
    };
    params.insert(params.end(), {at.date, at.date});
    QString sql = QStringLiteral(" And (File1.DocDate > ? Or (File1.DocDate = ? And (") + later("DocPref", at.pref);
    params.push_back(at.pref);
    sql += QStringLiteral(" Or (File1.DocPref Is ? And (") + later("DocNo", at.no);
    params.insert(params.end(), {at.no, at.f1Id});
    return sql + QStringLiteral(" Or (File1.DocNo Is ? And File1.File1Id > ?))))))");
}

// Walks the vouchers of queries over File1 left-joined to File2 (WholeWalk, WindowWalk),
// writing each voucher as its header row and line rows; the walks of a run's windows, one
// after another, go on numbering where the one before stopped.
class VoucherWalk {
public:
    VoucherWalk(db::Connection& master, bool dayBook, JVSink sink)
        : master_(master), dayBook_(dayBook), sink_(std::move(sink))
    {
    }

    // The vouchers walked: how many. enough: above 0, the walk ends before the next voucher
    // once it has given that many rows (Ended()).
    std::int64_t Walk(db::Connection& year, const QString& sql, const db::Params& params, std::int64_t enough = 0)
    {
        std::int64_t current = -1, vouchers = 0;
        Header h;
        waiting_.clear();   // of a walk that failed
        ended_ = false;
        const std::int64_t rowsBefore = run_.rows;
        for (db::Recordset rs = year.OpenRecordset(sql, params); !rs.EOF_(); rs.MoveNext()) {
            const std::int64_t f1Id = rs[0].toInt();
            if (f1Id != current) {
                if (enough > 0 && run_.rows - rowsBefore + std::int64_t(waiting_.size()) >= enough) {
                    ended_ = true;
                    break;
                }
                current = f1Id;
                ++vouchers;
                last_ = {rs[1], rs[2], rs[3], f1Id};
                h = {f1Id,
                     rs[1],
                     rs[2].toString(),
                     rs[3].toString(),
                     std::int64_t(db::Val(rs[4].toString())),
                     rs[5].toInt(),
                     rs[6].toString().trimmed(),
                     rs[7].toDouble(),
                     rs[8],
                     ++srNo_};
                Wait(h, false, h.actId, 0);
            }
            if (rs[9].isNull()) {
                run_.withoutLines.push_back(f1Id);
                continue;
            }
            Wait(h, true, rs[10].toInt(), rs[11].toDouble());
        }
        Flush();
        run_.found = run_.rows > 0;
        return vouchers;
    }

    const JVRun& Run() const { return run_; }
    // The last walk ended at `enough` rows, before the vouchers after them.
    bool Ended() const { return ended_; }
    // The last voucher walked; meaningful once one was.
    const VoucherPlace& Last() const { return last_; }

private:
    struct Header {
        std::int64_t f1Id = 0;
        db::Value docDate;   // as the year file keeps it
        QString pref, no;
        std::int64_t docId = 0;
        std::int64_t actId = 0;
        QString effect;
        double amt = 0;
        db::Value rmk;
        std::int64_t srNo = 0;
    };

    // A row read, written once the names of its batch are known: the voucher's header row
    // (line false) or one of its lines.
    struct Waiting {
        Header h;
        bool line = false;
        std::int64_t actId = 0;
        double amt = 0;
    };
    static constexpr std::size_t kBatch = 256;   // rows whose names are read at once

    void Wait(const Header& h, bool line, std::int64_t actId, double amt)
    {
        waiting_.push_back({h, line, actId, amt});
        if (!names_.contains(actId))
            unnamed_.push_back(actId);
        if (waiting_.size() >= kBatch)
            Flush();
    }

    // The rows waiting written, the names they lack read first in one statement (a window
    // names few accounts, a company may have thousands); an account not in the master is
    // named "".
    void Flush()
    {
        if (!unnamed_.empty()) {
            QString ids;
            for (std::int64_t id : unnamed_) {
                if (names_.contains(id))
                    continue;
                names_.insert(id, QString());
                ids += (ids.isEmpty() ? QStringLiteral("[") : QStringLiteral(",")) + QString::number(id);
            }
            unnamed_.clear();
            for (db::Recordset rs = master_.OpenRecordset(
                     QStringLiteral("Select ActId, ActName from ActMst where ActId In (Select value from json_each(?))"),
                     {ids + QLatin1Char(']')});
                 !rs.EOF_(); rs.MoveNext())
                names_.insert(rs[0].toInt(), rs[1].toString());
        }
        for (const Waiting& w : waiting_) {
            if (w.line)
                LineRow(w.h, w.actId, w.amt);
            else
                HeaderRow(w.h);
        }
        waiting_.clear();
    }

    QString Name(std::int64_t actId) const { return names_.value(actId); }

    // The amount on the debit or credit side; a side that is neither leaves both empty.
    void Sides(JVRow& r, const QString& effect, double amount, bool opposite) const
    {
        const bool debit = (effect == kDebit) != opposite;
        if (effect != kDebit && effect != kCredit)
            return;
        if (debit)
            r.drAmt = amount;
        else
            r.crAmt = amount;
        // The day book writes 0 on the other side.
        if (dayBook_)
            (debit ? r.crAmt : r.drAmt) = 0.0;
    }

    db::Value Remark(const Header& h) const
    {
        return dayBook_ && h.rmk.isNull() ? db::Value(QString()) : h.rmk;
    }

    void HeaderRow(const Header& h)
    {
        JVRow r;
        r.file1Id = h.f1Id;
        r.docDate = h.docDate;
        r.docNo = h.pref.trimmed() + h.no.trimmed();
        r.particuler = Name(h.actId);
        r.docRmk = Remark(h);
        Sides(r, h.effect, h.amt, false);
        if (dayBook_) {
            r.srNo = h.srNo;
            r.docId = h.docId;
            r.opAmt = 0.0;
        }
        Take(r);
    }

    void LineRow(const Header& h, std::int64_t actId, double amt)
    {
        JVRow r;
        r.file1Id = h.f1Id;
        r.particuler = Name(actId);
        r.docRmk = Remark(h);
        Sides(r, h.effect, amt, true);
        if (dayBook_) {
            r.srNo = h.srNo;
            r.docDate = h.docDate;
            r.docNo = h.pref + h.no;
            r.docId = h.docId;
            r.opAmt = 0.0;
        }
        Take(r);
    }

    void Take(const JVRow& r)
    {
        sink_(r);
        ++run_.rows;
    }

    db::Connection& master_;
    QHash<std::int64_t, QString> names_;
    std::vector<Waiting> waiting_;
    std::vector<std::int64_t> unnamed_;
    bool dayBook_;
    JVSink sink_;
    JVRun run_;
    std::int64_t srNo_ = 0;
    VoucherPlace last_;
    bool ended_ = false;
};

// The conditions of a day book's or a register's vouchers beyond the period's, with their
// values: the day book's prefix, trimmed and without regard to case, or the register's two
// document types.
struct VoucherChoice {
    bool dayBook = true;
    std::optional<QString> prefix;
    QString docId1, docId2;

    QString Where(db::Params& params) const
    {
        if (!dayBook) {
            params.insert(params.end(), {docId1, docId2});
            return QStringLiteral(" And File1.DocId in (?, ?)");
        }
        if (!prefix)
            return QString();
        params.emplace_back(*prefix);
        return QStringLiteral(" And UPPER(TRIM(IFNULL(File1.DocPref, ''))) = UPPER(TRIM(?))");
    }
};

JVRun WalkWhole(db::Connection& year, db::Connection& master, const VoucherPeriod& p, const VoucherChoice& choice,
                const JVSink& sink)
{
    db::Params params;
    QString where = PeriodWhere(p, params);
    where += choice.Where(params);
    VoucherWalk walk(master, choice.dayBook, sink);
    walk.Walk(year, WholeWalk(where), params);
    return walk.Run();
}

// The rows of a run written into JVTempReg under its key, many rows a statement.
class JVWriter {
public:
    JVWriter(db::Connection& dataWork, std::int64_t key)
        : batch_(dataWork,
                 QStringLiteral("Insert into JVTempReg (TempId, SrNo, File1Id, DocDate, DocNo, DocId, Particuler, DocRmk, "
                                "DrAmt, CrAmt, OpAmt) values "),
                 QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"), 11),
          key_(key)
    {
    }

    void Write(const JVRow& r)
    {
        batch_.Add({key_, r.srNo, r.file1Id, r.docDate, r.docNo, r.docId, r.particuler, r.docRmk, r.drAmt, r.crAmt,
                    r.opAmt});
    }
    // Writes the rows held. Throws db::DbError (the rows held are dropped).
    void Flush() { batch_.Flush(); }
    void Drop() { batch_.Drop(); }

private:
    lib::RowBatch batch_;
    std::int64_t key_;
};

} // namespace

JVRun BuildDayBook(db::Connection& year, db::Connection& master, const VoucherPeriod& p,
                   const std::optional<QString>& prefix, const JVSink& sink)
{
    return WalkWhole(year, master, p, {true, prefix, {}, {}}, sink);
}

JVRun BuildVoucherRegister(db::Connection& year, db::Connection& master, const VoucherPeriod& p,
                           const QString& docId1, const QString& docId2, const JVSink& sink)
{
    return WalkWhole(year, master, p, {false, std::nullopt, docId1, docId2}, sink);
}

std::optional<JVRun> BuildAccountSummary(db::Connection& year, db::Connection& master, const VoucherPeriod& p,
                                         const QString& groupType, const QString& docId1, const QString& docId2,
                                         const JVSink& sink)
{
    struct Account {
        std::int64_t id = 0;
        QString name;
        double op = 0, dr = 0, cr = 0;
        bool moved = false;
    };
    std::vector<Account> accounts;
    QHash<std::int64_t, std::size_t> at;
    for (db::Recordset rs = master.OpenRecordset(
             QStringLiteral("Select ActMst.ActId, ActMst.ActName from ActMst, ActGrpMst where "
                            "ActMst.ActGrpId = ActGrpMst.ActGrpId And UPPER(TRIM(ActGrpMst.ActGrpType)) = ? And "
                            "ActMst.NewId = ? order by ActMst.ActId"),
             {groupType, p.newId});
         !rs.EOF_(); rs.MoveNext()) {
        at.insert(rs[0].toInt(), accounts.size());
        accounts.push_back({rs[0].toInt(), rs[1].toString()});
    }
    if (accounts.empty())
        return std::nullopt;

    JVRun run;
    for (db::Recordset rs = year.OpenRecordset(
             QStringLiteral("Select ActId, Sum(OpAmt) from OpBal where NewId = ? And OldId = ? And DocDate >= ? And "
                            "DocDate < ? group by ActId"),
             {p.newId, p.oldId, p.from, p.to.addDays(1)});
         !rs.EOF_(); rs.MoveNext()) {
        if (auto it = at.find(rs[0].toInt()); it != at.end() && !rs[1].isNull()) {
            accounts[*it].op = rs[1].toDouble();
            run.found = true;
        }
    }
    // Each account's own amounts in the selected vouchers: as the header, the voucher's
    // amount on the header's side; on a line, the line's amount on the line's side.
    db::Params params;
    const QString where = PeriodWhere(p, params) + QStringLiteral(" And File1.DocId in (?, ?)");
    params.insert(params.end(), {docId1, docId2});
    const QString sums[] = {
        QStringLiteral("Select File1.ActId, File1.ActEffect, Sum(File1.DocAmt) from File1 where %1 "
                       "group by File1.ActId, File1.ActEffect"),
        QStringLiteral("Select File2.ActId, File2.ActEffect, Sum(File2.Amt) from File1 cross join File2 on "
                       "File2.File1Id = File1.File1Id where %1 group by File2.ActId, File2.ActEffect"),
    };
    for (const QString& sql : sums) {
        for (db::Recordset rs = year.OpenRecordset(sql.arg(where), params); !rs.EOF_(); rs.MoveNext()) {
            const auto it = at.find(rs[0].toInt());
            if (it == at.end())
                continue;
            Account& a = accounts[*it];
            a.moved = true;
            const QString effect = rs[1].toString().trimmed();
            if (effect == kDebit)
                a.dr += rs[2].toDouble();
            else if (effect == kCredit)
                a.cr += rs[2].toDouble();
        }
    }
    for (const Account& a : accounts) {
        if (!a.moved)
            continue;
        run.found = true;
        JVRow r;
        r.file1Id = a.id;
        r.particuler = a.name;
        r.opAmt = a.op;
        r.drAmt = a.dr;
        r.crAmt = a.cr;
        sink(r);
        ++run.rows;
    }
    return run;
}

std::int64_t WriteJVRun(db::Connection& dataWork, std::int64_t oldKey, const std::function<void(const JVSink&)>& build)
{
    return lib::ReplaceWorkRun(dataWork, kJVTable, kJVKey, oldKey, [&](std::int64_t key) {
        JVWriter writer(dataWork, key);
        build([&](const JVRow& r) { writer.Write(r); });
        writer.Flush();
    });
}

struct JVRunFill::State {
    VoucherPeriod period;
    VoucherChoice choice;
    std::unique_ptr<VoucherWalk> walk;
    std::unique_ptr<JVWriter> writer;   // made with the run's key, at the first window
    bool started = false;
};

JVRunFill::JVRunFill(db::Connection& year, db::Connection& master, db::Connection& dataWork, const VoucherPeriod& p,
                     const std::optional<QString>& prefix, std::vector<std::int64_t> oldKeys)
    : JVRunFill(year, master, dataWork, p, true, prefix, {}, {}, std::move(oldKeys))
{
}

JVRunFill::JVRunFill(db::Connection& year, db::Connection& master, db::Connection& dataWork, const VoucherPeriod& p,
                     const QString& docId1, const QString& docId2, std::vector<std::int64_t> oldKeys)
    : JVRunFill(year, master, dataWork, p, false, std::nullopt, docId1, docId2, std::move(oldKeys))
{
}

JVRunFill::JVRunFill(db::Connection& year, db::Connection& master, db::Connection& dataWork, const VoucherPeriod& p,
                     bool dayBook, const std::optional<QString>& prefix, const QString& docId1, const QString& docId2,
                     std::vector<std::int64_t> oldKeys)
    : lib::WorkRunFill(dataWork, kJVTable, kJVKey, std::move(oldKeys), kFirstWindow, kLargestWindow), year_(year),
      state_(std::make_unique<State>())
{
    state_->period = p;
    state_->choice = {dayBook, prefix, docId1, docId2};
    state_->walk = std::make_unique<VoucherWalk>(master, dayBook, [this](const JVRow& r) {
        state_->writer->Write(r);
        Wrote();
    });
}

JVRunFill::~JVRunFill() = default;

const JVRun& JVRunFill::Run() const
{
    return state_->walk->Run();
}

bool JVRunFill::Window(int size)
{
    // The next vouchers after the last one written, from its day on.
    State& st = *state_;
    db::Params params;
    QString where =
        WindowPeriodWhere(st.period, params, st.started ? st.walk->Last().date : db::Value(st.period.from));
    where += st.choice.Where(params);
    if (st.started)
        where += After(st.walk->Last(), params);
    params.emplace_back(size);
    if (!st.writer)
        st.writer = std::make_unique<JVWriter>(dataWork_, Key());
    // A first screen's window ends at the voucher that gives its page's rows.
    const std::int64_t enough = FirstRows() > 0 ? std::max<std::int64_t>(FirstRows() - Written(), 1) : 0;
    std::int64_t vouchers = 0;
    try {
        vouchers = st.walk->Walk(year_, WindowWalk(where), params, enough);
        st.writer->Flush();
    } catch (...) {
        st.writer->Drop();
        throw;
    }
    st.started = st.started || vouchers > 0;
    return !st.walk->Ended() && vouchers < size;
}

DayBookRun BuildTraditionalDayBook(db::Connection& year, db::Connection& master, std::int16_t newId,
                                   std::int16_t oldId, const QDate& day, const StageProgress& progress)
{
    const auto stage = [&](int n, int rows) {
        if (progress)
            progress(n, rows);
    };
    DayBookRun run;
    run.opBal = lib::QAActBalOrThrow(1, day, QStringLiteral("OP"), year, newId, oldId, 0);
    run.clBal = lib::QAActBalOrThrow(1, day, QStringLiteral("CL"), year, newId, oldId, 0);

    // The sales and purchase accounts, in the master's order, with their day's totals.
    struct Summary {
        std::int32_t actId = 0;
        double dbt = 0, cdt = 0;
    };
    std::vector<Summary> summaries;
    QHash<std::int32_t, std::size_t> summaryOf;
    for (db::Recordset rs = master.OpenRecordset(
             QStringLiteral("Select ActMst.ActId from ActMst, ActGrpMst where ActMst.ActGrpId = ActGrpMst.ActGrpId "
                            "And UPPER(TRIM(ActGrpMst.ActGrpType)) in ('SALE', 'PURC') And ActMst.NewId = ? "
                            "order by ActMst.ActId"),
             {newId});
         !rs.EOF_(); rs.MoveNext()) {
        summaryOf.insert(std::int32_t(rs[0].toInt()), summaries.size());
        summaries.push_back({std::int32_t(rs[0].toInt())});
    }
    stage(1, int(summaries.size()));

    const db::Params params{newId, oldId, day, day.addDays(1)};
    const QString where = QStringLiteral(
        "File1.NewId = ? And File1.OldId = ? And File1.DocDate >= ? And File1.DocDate < ?");
    struct Posting {
        QString docNo, docType;
        std::int32_t actId;
        QString effect;
        double amt;
    };
    const auto read = [&](const QString& sql) {
        std::vector<Posting> out;
        for (db::Recordset rs = year.OpenRecordset(sql.arg(where), params); !rs.EOF_(); rs.MoveNext())
            out.push_back({rs[0].toString() + QLatin1Char(' ') + rs[1].toString(),
                           lib::GetDocType(int(db::Val(rs[2].toString()))), std::int32_t(rs[3].toInt()),
                           rs[4].toString().trimmed(), rs[5].toDouble()});
        return out;
    };
    const std::vector<Posting> headers = read(QStringLiteral(
        "Select File1.DocPref, File1.DocNo, File1.DocId, File1.ActId, File1.ActEffect, File1.DocAmt from File1 "
        "where %1 order by File1.File1Id"));
    const std::vector<Posting> lines = read(QStringLiteral(
        "Select File1.DocPref, File1.DocNo, File1.DocId, File2.ActId, File2.ActEffect, File2.Amt from File1 "
        "cross join File2 on File2.File1Id = File1.File1Id where %1 order by File2.File2Id"));

    std::vector<DayBookRow> listed;
    const auto take = [&](const std::vector<Posting>& postings) {
        for (const Posting& p : postings) {
            if (auto it = summaryOf.find(p.actId); it != summaryOf.end()) {
                Summary& s = summaries[*it];
                if (p.effect == kDebit)
                    s.dbt += p.amt;
                else if (p.effect == kCredit)
                    s.cdt += p.amt;
                continue;
            }
            const bool debit = p.effect == kDebit;
            listed.push_back({p.docNo, p.docType, p.actId, debit ? p.amt : 0, debit ? 0 : p.amt});
        }
    };
    stage(2, int(headers.size()));
    take(headers);
    stage(3, int(lines.size()));
    take(lines);

    for (const Summary& s : summaries)
        if (s.dbt > 0 || s.cdt > 0)
            run.rows.push_back({QString(), QString(), s.actId, s.dbt, s.cdt});
    run.rows.insert(run.rows.end(), listed.begin(), listed.end());
    return run;
}

std::int64_t WriteDayBookRun(db::Connection& dataWork, std::int64_t oldKey, const DayBookRun& run)
{
    const QString insert = QStringLiteral(
        "Insert into DayBook (DBId, DocNo, DocType, ActId, DbtAmt, CdtAmt, OpBal, ClBal) "
        "values (?, ?, ?, ?, ?, ?, ?, ?)");
    return lib::ReplaceWorkRun(dataWork, QStringLiteral("DayBook"), QStringLiteral("DBId"), oldKey,
                               [&](std::int64_t key) {
                                   for (const DayBookRow& r : run.rows)
                                       dataWork.Execute(insert, {key, r.docNo, r.docType, r.actId, r.dbtAmt, r.cdtAmt,
                                                                 run.opBal, run.clBal});
                               });
}

} // namespace books
