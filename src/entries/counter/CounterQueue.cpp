/*
 * Keeps the day's walk-in customers as tickets with lines and answers what is open, held or
 * billed. AddCustomer opens a ticket, SaveTicketLine and DeleteTicketLine change its lines, and
 * the reading functions filter on the Billed mark, so a ticket leaves the open lists and frees its
 * batches as soon as that mark changes. Each function gets its table names from the Queue it is
 * handed, which lets the same SQL run on the DataWork connection or inside a company save.
 * DayWhere and DayParams form a pair and have to change together.
 */
#include "entries/counter/CounterQueue.h"

#include "entries/document/DocLines.h"
#include "entries/document/Patient.h"
#include "lib/AppState.h"
#include "lib/CompanySave.h"
#include "lib/LibFun01.h"
#include "platform/db/CrossFileTransaction.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MsgBox.h"
#include "schema/Schema.h"

namespace entries::counter {

namespace {

// Only ReadTicket compares with this constant; the SQL in this file writes the mark out as '2', so
// a change here has to be made in those queries too.
constexpr char kOpen[] = "2";

// The tickets of the company, year and date: "NewId = ? and OldId = ? and <day>" with its
// parameters appended.
QString DayWhere(const QString& alias = QString())
{
    const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    // The three placeholders stand in the order DayParams fills them: company, year, date. Only
    // the first ten characters of DocDate are compared, so a stored time does not hide a ticket
    // from its day. With alias "t" the text begins "t.NewId = ?", which the joined queries need to
    // keep the columns unambiguous.
    return QStringLiteral("%1NewId = ? and %1OldId = ? and substr(%1DocDate, 1, 10) = ?").arg(a);
}
db::Params DayParams(const CounterDay& d)
{
    return {d.newId, d.oldId, d.date.toString(Qt::ISODate)};
}
db::Params With(db::Params p, std::initializer_list<db::Value> more)
{
    for (const db::Value& v : more)
        p.push_back(v);
    return p;
}

QString Text(const db::Value& v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

CounterDay CounterDay::Current(const QDate& date)
{
    const lib::AppState& s = App::state();
    return {std::int32_t(s.intNewId), std::int32_t(s.intOldId), date};
}

Queue Queue::Work()
{
    return {App::state().cnDataWork, QString()};
}

Queue Queue::Attached(db::Connection& cn)
{
    return {cn, QString::fromLatin1(db::schema::DataWork) + QLatin1Char('.')};
}

void PrepareQueue()
{
    // Has to run before the queries below, since they name NewId and OldId, which an older file
    // may lack.
    schema::UpdateDataFile(App::state().cnDataWork, QStringLiteral("DataWork.mdb"));
}

int NextCustNo(const Queue& q, const CounterDay& day)
{
    // Walks the taken numbers in rising order and stops at the first gap: with 1, 2 and 4 open, n
    // goes to 2, then 3, and 4 ends the walk, giving 3. With no open ticket the answer is 1. The
    // order by is essential, as an unsorted list would show false gaps.
    int n = 1;
    for (auto rs = q.cn.OpenRecordset(QStringLiteral("Select distinct SrNo from %1 where Billed = '2' and %2 "
                                                     "order by SrNo")
                                          .arg(q.SalCnt(), DayWhere()),
                                      DayParams(day));
         !rs.EOF_(); rs.MoveNext()) {
        const int taken = int(rs[0].toInt());
        // A stored number of 0 or less lies below n and must not be mistaken for a gap.
        if (taken < n)
            continue;
        if (taken != n)
            break;
        ++n;
    }
    return n;
}

std::int32_t FindOpenTicket(const Queue& q, const CounterDay& day, int custNo)
{
    if (custNo <= 0)
        return 0;
    auto rs = q.cn.OpenRecordset(
        QStringLiteral("Select SalCntId from %1 where Billed = '2' and %2 and SrNo = ?").arg(q.SalCnt(), DayWhere()),
        With(DayParams(day), {custNo}));
    return rs.EOF_() ? 0 : std::int32_t(rs[0].toInt());
}

std::optional<Ticket> ReadTicket(const Queue& q, std::int32_t salCntId)
{
    // Looks the ticket up by its key alone, without day or Billed filter, so a billed ticket is
    // returned as well; the caller has to look at the open flag.
    auto rs = q.cn.OpenRecordset(QStringLiteral("Select SalCntId, SrNo, PatName, DrName, DrActId, PatInfoId, Billed, "
                                                "BillAmt from %1 where SalCntId = ?")
                                     .arg(q.SalCnt()),
                                 {salCntId});
    if (rs.EOF_())
        return std::nullopt;
    Ticket t;
    t.salCntId = std::int32_t(rs[0].toInt());
    t.custNo = int(rs[1].toInt());
    t.patName = Text(rs[2]).trimmed();
    t.drName = Text(rs[3]).trimmed();
    t.drActId = std::int32_t(rs[4].toInt());
    t.patInfoId = std::int32_t(rs[5].toInt());
    t.open = Text(rs[6]) == QLatin1String(kOpen);
    t.billAmt = rs[7].toDouble();
    return t;
}

std::vector<TicketLine> OpenLines(const Queue& q, const CounterDay& day, std::int32_t salCntId)
{
    QString sql = QStringLiteral("Select d.SalCntDetId, d.SalCntId, t.SrNo, d.SrNo, d.PrdId, d.BatchNo, d.ExpDate, d.Qty, "
                                 "d.UnitId, d.Rate, d.MRPRate, d.Qty1, d.Disc1Rate, d.Disc1Val, d.TaxType, d.TaxRate, "
                                 "d.TaxVal, d.TotQty, d.PrdEntId, d.NoCtrl, d.BasMRP, d.BasQty, d.BasRate "
                                 "from %1 t join %2 d on d.SalCntId = t.SalCntId where t.Billed = '2' and %3")
                      .arg(q.SalCnt(), q.SalCntDet(), DayWhere(QStringLiteral("t")));
    db::Params params = DayParams(day);
    // For one ticket, rows without a product are left out; for the whole day they are kept. The
    // day filter applies in both cases, so the key of a ticket from another date, or of a billed
    // one, yields no lines.
    if (salCntId > 0) {
        sql += QStringLiteral(" and t.SalCntId = ? and d.PrdId > 0 order by d.SalCntDetId");
        params.push_back(salCntId);
    } else {
        sql += QStringLiteral(" order by t.SrNo, d.SalCntDetId");
    }
    std::vector<TicketLine> lines;
    for (auto rs = q.cn.OpenRecordset(sql, params); !rs.EOF_(); rs.MoveNext()) {
        TicketLine l;
        // The index runs through the columns in the order of the select above, so a column added
        // or moved there must be read at the same place here.
        int i = 0;
        l.salCntDetId = std::int32_t(rs[i++].toInt());
        l.salCntId = std::int32_t(rs[i++].toInt());
        l.custNo = int(rs[i++].toInt());
        l.srNo = int(rs[i++].toInt());
        l.prdId = std::int32_t(rs[i++].toInt());
        l.batchNo = Text(rs[i++]);
        l.expDate = Text(rs[i++]);
        l.qty = rs[i++].toDouble();
        l.unitId = std::int32_t(rs[i++].toInt());
        l.rate = rs[i++].toDouble();
        l.mrpRate = rs[i++].toDouble();
        l.qty1 = rs[i++].toDouble();
        l.disc1Rate = rs[i++].toDouble();
        l.disc1Val = rs[i++].toDouble();
        l.taxType = int(rs[i++].toInt());
        l.taxRate = rs[i++].toDouble();
        l.taxVal = rs[i++].toDouble();
        l.totQty = rs[i++].toDouble();
        l.prdEntId = std::int32_t(rs[i++].toInt());
        l.noCtrl = Text(rs[i++]);
        l.basMRP = rs[i++].toDouble();
        l.basQty = rs[i++].toDouble();
        l.basRate = rs[i++].toDouble();
        lines.push_back(l);
    }
    return lines;
}

void SaveTicketLine(const Queue& q, TicketLine& l)
{
    // A line that belongs to no ticket yet is passed over without an error, and nothing is
    // written.
    if (l.salCntId <= 0)
        return;
    // The base quantity (quantity and free) and rate in the product's first unit.
    const FirstUnit first = ToFirstUnit(App::state().cnYear, std::int16_t(App::state().intNewId), l.prdId, l.unitId,
                                        l.qty + l.qty1, l.rate);
    // Written back into the caller's line as well as to the table. HeldQty sums BasQty, so the
    // free quantity in qty1 holds stock just as the sold quantity does.
    l.basQty = first.qty;
    l.basRate = first.rate;
    db::Transaction tr(q.cn);
    // The row is looked up rather than the key trusted: a line can carry a key whose row has been
    // deleted meanwhile, and an update alone would then change nothing. Such a line is inserted
    // again under a new key and number.
    const bool stored =
        l.salCntDetId > 0 &&
        !q.cn.OpenRecordset(QStringLiteral("Select 1 from %1 where SalCntDetId = ?").arg(q.SalCntDet()), {l.salCntDetId})
             .EOF_();
    if (!stored) {
        l.salCntDetId =
            std::int32_t(lib::GetNextIdOrThrow(q.cn, QStringLiteral("Select Max(SalCntDetId) from %1").arg(q.SalCntDet())));
        // The number is taken within the line's own ticket, while the key above is taken over the
        // whole table.
        l.srNo = int(lib::GetNextIdOrThrow(q.cn, QStringLiteral("Select Max(SrNo) from %1 where SalCntId = ?").arg(q.SalCntDet()),
                                           {l.salCntId}));
        // Only the keys go in here; the update below fills the other columns, so new and stored
        // lines share one list of values.
        q.cn.Execute(QStringLiteral("Insert into %1 (SalCntDetId, SalCntId, SrNo) values (?, ?, ?)").arg(q.SalCntDet()),
                     {l.salCntDetId, l.salCntId, l.srNo});
    }
    // SrNo is not among the columns, so a stored line keeps its number in the ticket however often
    // it is saved.
    q.cn.Execute(QStringLiteral("Update %1 set SalCntId = ?, PrdId = ?, BatchNo = ?, ExpDate = ?, BarCode = '', Qty = ?, "
                                "UnitId = ?, Rate = ?, MRPRate = ?, Qty1 = ?, Qty2 = 0, Disc1Rate = ?, Disc1Val = ?, "
                                "TaxType = ?, TaxRate = ?, TaxVal = ?, TotQty = ?, PrdEntId = ?, NoCtrl = ?, BasMRP = ?, "
                                "BasQty = ?, BasRate = ? where SalCntDetId = ?")
                     .arg(q.SalCntDet()),
                 {l.salCntId, l.prdId, l.batchNo, l.expDate, l.qty, l.unitId, l.rate, l.mrpRate, l.qty1, l.disc1Rate,
                  l.disc1Val, l.taxType, l.taxRate, l.taxVal, l.totQty, l.prdEntId, l.noCtrl, l.basMRP, l.basQty,
                  l.basRate, l.salCntDetId});
    tr.Commit();
}

void DeleteTicketLine(const Queue& q, std::int32_t salCntDetId)
{
    // A line that was never stored has key 0 and so has no row to delete.
    if (salCntDetId <= 0)
        return;
    db::Transaction tr(q.cn);
    q.cn.Execute(QStringLiteral("Delete from %1 where SalCntDetId = ?").arg(q.SalCntDet()), {salCntDetId});
    tr.Commit();
}

double HeldQty(const Queue& q, std::int32_t newId, std::int32_t oldId, std::int32_t prdEntId, std::int32_t exceptDetId)
{
    // There is no date condition, because an open ticket of an earlier day still holds its stock.
    // With exceptDetId 0 no stored line is left out, as stored keys are above 0.
    auto rs = q.cn.OpenRecordset(QStringLiteral("Select Sum(d.BasQty) from %1 t join %2 d on d.SalCntId = t.SalCntId "
                                                "where t.Billed = '2' and t.NewId = ? and t.OldId = ? and d.PrdEntId = ? "
                                                "and d.SalCntDetId <> ?")
                                     .arg(q.SalCnt(), q.SalCntDet()),
                                 {newId, oldId, prdEntId, exceptDetId});
    return rs.EOF_() ? 0 : rs[0].toDouble();
}

std::vector<PendingCustomer> PendingList(const Queue& q, const CounterDay& day)
{
    std::vector<PendingCustomer> out;
    // The sum is a subquery instead of a join, so a ticket without lines still appears. Each line
    // counts its rounded amount less discount plus tax: 2 x 50 with discount 10 and tax 4.50 gives
    // 94.50, but 90 for tax type 6, whose tax is already inside the amount.
    for (auto rs = q.cn.OpenRecordset(
             QStringLiteral("Select t.SrNo, t.PatName, (Select Sum(round(d.Qty * d.Rate, 2) - d.Disc1Val + "
                            "case when d.TaxType = 6 then 0 else d.TaxVal end) from %2 d where d.SalCntId = t.SalCntId), t.SalCntId from %1 t where t.Billed = '2' and %3 "
                            "order by t.SrNo")
                 .arg(q.SalCnt(), q.SalCntDet(), DayWhere(QStringLiteral("t"))),
             DayParams(day));
         !rs.EOF_(); rs.MoveNext())
        out.push_back({int(rs[0].toInt()), Text(rs[1]).trimmed(), rs[2].toDouble(), std::int32_t(rs[3].toInt())});
    return out;
}

double DayTotal(const Queue& q, const CounterDay& day)
{
    auto rs = q.cn.OpenRecordset(
        QStringLiteral("Select Sum(BillAmt) from %1 where Billed = '1' and %2").arg(q.SalCnt(), DayWhere()), DayParams(day));
    return rs.EOF_() ? 0 : rs[0].toDouble();
}

std::optional<lib::Refusal> CheckCustomer(const NewCustomer& c)
{
    if (c.patient.trimmed().isEmpty())
        return lib::Refuse(QStringLiteral("Enter Patient Name."), QStringLiteral("Message")).Focusing("CboPatName");
    if (c.doctor.trimmed().isEmpty())
        return lib::Refuse(QStringLiteral("Enter Doctor Name."), QStringLiteral("Massage")).Focusing("CboDrName");
    return std::nullopt;
}

lib::Result<AddedCustomer> AddCustomer(const CounterDay& day, const NewCustomer& c)
{
    // Tested before the save begins, so a missing name opens no transaction.
    if (auto refused = CheckCustomer(c))
        return *refused;
    AddedCustomer added;
    lib::CompanySaveRun run;
    // Attaches DataWork to the save's connection; the prefixed table names used in the writes
    // resolve only with it.
    run.files.dataWork = true;
    run.writes = [&](db::Connection& cn) -> std::optional<lib::Refusal> {
        const Queue q = Queue::Attached(cn);
        // Billed tickets of earlier dates go with their lines; open ones stay and keep their
        // batches held until they are billed.
        const QString old = QStringLiteral("Select SalCntId from %1 where NewId = ? and OldId = ? and Billed = '1' and "
                                           "substr(DocDate, 1, 10) < ?")
                                .arg(q.SalCnt());
        // The same three values serve the deletes, where the date is an upper bound, and the DayNo
        // query, where it must match.
        const db::Params params = DayParams(day);
        // The lines go first, because the inner select finds them through their tickets; with the
        // tickets already deleted it would return nothing and the lines would stay behind.
        cn.Execute(QStringLiteral("Delete from %1 where SalCntId in (%2)").arg(q.SalCntDet(), old), params);
        cn.Execute(QStringLiteral("Delete from %1 where SalCntId in (%2)").arg(q.SalCnt(), old), params);

        // The order matters from here on: the patient row carries the customer number, and the
        // ticket carries both that number and the patient row's id.
        added.custNo = NextCustNo(q, day);
        PatientDetails p;
        p.patient = c.patient;
        p.doctor = c.doctor;
        p.address = c.add1;
        p.address2 = c.add2;
        p.address3 = c.add3;
        p.city = c.city;
        added.patInfoId = AddPatInfo(cn, added.custNo, day.date, p);

        added.salCntId = std::int32_t(lib::GetNextIdOrThrow(cn, QStringLiteral("Select Max(SalCntId) from %1").arg(q.SalCnt())));
        // Counts over billed tickets too, unlike the customer number. With tickets 1 to 3 of the
        // day and number 2 billed, the new customer gets SrNo 2 again but DayNo 4.
        const auto dayNo = lib::GetNextIdOrThrow(
            cn, QStringLiteral("Select Max(DayNo) from %1 where %2").arg(q.SalCnt(), DayWhere()), params);
        cn.Execute(QStringLiteral("Insert into %1 (SalCntId, DocDate, DayNo, SrNo, CustName, PatName, DrName, DrActId, PatAge, "
                                  "PatInfoId, Billed, BillAmt, NewId, OldId) values (?, ?, ?, ?, '', ?, ?, 0, 0, ?, '2', 0, ?, ?)")
                       .arg(q.SalCnt()),
                   {added.salCntId, day.date, dayNo, added.custNo, c.patient.trimmed(), c.doctor.trimmed(), added.patInfoId,
                    day.newId, day.oldId});
        return std::nullopt;
    };
    run.boxes.busyText = QStringLiteral("Someone else on network is working on same data. Please try after some time. Id:\r\n");
    run.boxes.busyTitle = QStringLiteral("Information Message");
    run.boxes.busyIcon = ui::vbInformation;
    run.boxes.errorTail = QString();
    run.boxes.errorTitle = QStringLiteral("Information Message");
    run.boxes.errorIcon = ui::vbInformation;
    // Reads the key at the moment it is called, so it gives 0 when the save stopped before a
    // ticket key was taken.
    run.busyId = [&] { return std::int64_t(added.salCntId); };
    if (auto refused = lib::RunCompanySave(run))
        return *refused;
    return added;
}

} // namespace entries::counter
