#include "reports/books/BookRuns.h"

#include "lib/ActBal.h"
#include "lib/DocType.h"
#include "lib/LibFun01.h"
#include "lib/RunKeys.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <QHash>
#include <functional>
#include <cmath>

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
    Builder(db::Connection& master, const BookCriteria& c, const BookSink& sink)
        : c_(c), numbered_(c.book == Book::Ledger), sink_(sink)
    {
        for (db::Recordset rs = master.OpenRecordset(QStringLiteral("Select ActId, ActName from ActMst where NewId = ?"),
                                                     {c.newId});
             !rs.EOF_(); rs.MoveNext())
            names_.insert(std::int32_t(rs[0].toInt()), rs[1].toString());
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

private:
    QString Name(std::int32_t actId) const { return names_.value(actId); }

    void Give(const BookRow& r)
    {
        sink_(r);
        ++given_;
    }

    BookRow Document(const Source& s) const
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

    const BookCriteria& c_;
    bool numbered_;
    const BookSink& sink_;
    QHash<std::int32_t, QString> names_;
    std::int64_t given_ = 0;
    double balance_ = 0;
};

// Hands each voucher line of the run to `line`, in the run's order, as it is read.
void ReadSources(db::Connection& year, const BookCriteria& c, const std::function<void(Source&&)>& line)
{
    // The account as a voucher's header brings every line of the voucher; as a line of
    // another header, only its own lines. Each half reads through its account index: the
    // headers' half from File1's, the lines' half from File2's (each line then finds its
    // header by key), so a run reads what the account touches, not the whole period.
    QString where = QStringLiteral(
        " where File1.NewId = ? And File1.OldId = ? And File1.SttsId = ? And File1.DocDate >= ? And File1.DocDate < ?");
    db::Params params{c.newId, c.oldId, c.sttsId, c.from, c.to.addDays(1)};
    if (c.costId != 0) {
        where += QStringLiteral(" And File1.CostId = ?");
        params.emplace_back(c.costId);
    }
    const QString headers = QStringLiteral(" from File1 cross join File2 on File2.File1Id = File1.File1Id") + where;
    const QString lines = QStringLiteral(" from File2 cross join File1 on File1.File1Id = File2.File1Id") + where;
    const QString cols = QStringLiteral(
        "Select File1.File1Id, File1.DocDate, File1.DocPref, File1.DocNo, File1.DocId, File1.DocAmt, "
        "File1.ActEffect, File1.DocRmk, File1.ChqNo, File1.ActId, File1.DrawnBank, File2.ActId, File2.DrawnBank, "
        "File2.ActEffect, File2.DocRmk, File2.ChqNo, File2.Amt, File2.File2Id");
    db::Params all = params;
    all.emplace_back(c.actId);
    all.insert(all.end(), params.begin(), params.end());
    all.emplace_back(c.actId);
    all.emplace_back(c.actId);
    const QString sql = cols + headers + QStringLiteral(" And File1.ActId = ? union all ") + cols + lines +
                        QStringLiteral(" And File2.ActId = ? And File1.ActId <> ? order by 2, 1, 18");
    for (db::Recordset rs = year.OpenRecordset(sql, all); !rs.EOF_(); rs.MoveNext()) {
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
        line(std::move(s));
    }
}

} // namespace

std::int64_t BuildBook(db::Connection& year, db::Connection& master, const BookCriteria& c, const BookSink& sink)
{
    Builder b(master, c, sink);
    b.Opening(lib::QAActBalOrThrow(c.actId, c.from, QStringLiteral("OP"), year, c.newId, c.oldId, c.costId));
    // A voucher headed by the account is gathered whole (its lines follow each other in the
    // run's order) and given as one row or as its row and its lines; a line of another
    // voucher is a row of its own. Only one voucher is held at a time.
    std::vector<Source> voucher;
    const auto giveVoucher = [&] {
        if (voucher.size() > 1)
            b.WithLines(voucher, 0, voucher.size() - 1);
        else if (!voucher.empty())
            b.Single(voucher.front());
        voucher.clear();
    };
    ReadSources(year, c, [&](Source&& s) {
        if (!voucher.empty() && voucher.front().f1Id != s.f1Id)
            giveVoucher();
        if (s.act1Id == c.actId)
            voucher.push_back(std::move(s));
        else
            b.Single(s);
    });
    giveVoucher();
    return b.Given();
}

std::vector<BookRow> BuildBook(db::Connection& year, db::Connection& master, const BookCriteria& c)
{
    std::vector<BookRow> rows;
    BuildBook(year, master, c, [&](const BookRow& r) { rows.push_back(r); });
    return rows;
}

std::int64_t WriteBookRun(db::Connection& dataWork, std::int64_t oldKey, bool numbered,
                          const std::function<void(const BookSink&)>& build)
{
    const QString insert = QStringLiteral(
        "Insert into ActLedg (ActLedgId, RowNo, PageNo, DocDate, DocNo, DocPref, DocNoRpt, DocType, DocIND, "
        "Particulars, Narration, ChNo, ChBank, InnerCol, DrAmt, CrAmt, BalAmt, TrnId, DocId, MdlId) "
        "values (?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    return lib::ReplaceWorkRun(dataWork, QStringLiteral("ActLedg"), QStringLiteral("ActLedgId"), oldKey,
                               [&](std::int64_t key) {
                                   std::int64_t rowNo = 0;
                                   db::Params p(19);
                                   p[0] = key;
                                   build([&](const BookRow& r) {
                                       p[1] = numbered ? db::Value(++rowNo) : db::Value();
                                       p[2] = r.docDate.isValid() ? db::Value(r.docDate) : db::Value();
                                       p[3] = r.docNo;
                                       p[4] = r.docPref;
                                       p[5] = r.docNoRpt;
                                       p[6] = r.docType;
                                       p[7] = r.docInd;
                                       p[8] = r.particulars;
                                       p[9] = r.narration;
                                       p[10] = r.chNo;
                                       p[11] = r.chBank;
                                       p[12] = r.innerCol;
                                       p[13] = r.drAmt;
                                       p[14] = r.crAmt;
                                       p[15] = r.balAmt;
                                       p[16] = r.trnId;
                                       p[17] = r.docId;
                                       p[18] = r.mdlId;
                                       dataWork.Execute(insert, p);
                                   });
                               });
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
