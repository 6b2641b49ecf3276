/*
 * Keeps quotations: it proposes and recalculates lines, checks the document, and saves, loads,
 * finds and deletes it. A quotation goes through the same document writer as other trade
 * documents, but as a header with lines, and its terms are kept apart in SPTerm. Edits pass
 * through the setters, which keep each line's amount in step with quantity and rate; this matters
 * because the amount is not stored and is worked out again on load. QuotationValid is meant to run
 * before SaveQuotation, which does not repeat its checks. Product, unit, party and term names come
 * from the master file at load time.
 */
#include "entries/quotation/Quotation.h"

#include "entries/document/DocLines.h"
#include "entries/document/TradeDocWriter.h"
#include "lib/AppState.h"
#include "lib/CompanySave.h"
#include "lib/LibDates.h"
#include "lib/LibFun01.h"
#include "lib/PrdRate.h"
#include "platform/ui/MsgBox.h"

namespace entries {

namespace {

const QString kQuotValidation = QStringLiteral("Validation message");

lib::SaveErrorBoxes QuotErrorBoxes()
{
    lib::SaveErrorBoxes b = lib::BillSaveBoxes(int(QuotRefused::Database));
    b.busyText = QStringLiteral("Someone else on network is working on same bill OR same data. Please save this bill "
                                "after some time. ");
    // The busy text here has no "Id:" ending, so the box is told not to name one.
    b.busyNamesId = false;
    b.endedText = QStringLiteral("Data not saved, try saving later on\r\n");
    return b;
}

// Fills only the header and the SPDet rows; no stock header, batch or posting is set. The document
// number must be final before the call, as it goes into the stamp.
TradeDoc QuotRows(db::Connection& cn, const Quotation& q)
{
    lib::AppState& s = App::state();
    TradeDoc doc;
    doc.kind = QuotKind();
    // A quotation has no godown or cost centre of its own: it takes the first ones (godown 1
    // on its header and lines, cost centre 1), which Update Database would give it.
    doc.stamp = DocStamp::Current(kDocQuotation, q.docDate, q.docPref, q.docNo, 1, 1);
    SPRow& sp = doc.sp;
    sp.grp1Id = AccountGroupInSave(cn, q.partyId);
    sp.act1Id = q.partyId;
    sp.grp2Id = 6;   // the sales group and account
    sp.act2Id = 2;
    // A quotation has no dates of its own for these columns, so they all take the document date.
    sp.dcDate = sp.poDate = sp.dispDocDate = sp.issDate = sp.remvDate = sp.lrDate = q.docDate;
    sp.issTime = sp.remvTime = QStringLiteral("00:00");
    sp.billNo = q.billNo;
    sp.billDate = q.billDate;
    sp.docRmk = q.remark;
    int srNo = 0;
    for (const QuotLine& l : q.lines) {
        const FirstUnit first = ToFirstUnit(cn, std::int16_t(s.intNewId), l.prdId, l.unitId, l.qty, l.rate);
        TradeDocLine line;
        SPDetRow& d = line.det;
        d.srNo = ++srNo;
        d.prdId = l.prdId;
        d.unitId = l.unitId;
        d.qty = l.qty;
        d.rate = l.rate;
        // The basic columns hold quantity and rate in the product's first unit, while qty and rate
        // above stay in the unit the user chose.
        d.basQty = lib::R2(first.qty);
        d.basRate = lib::R2(first.rate);
        d.exRate = 0;
        d.exPUnit = 0;
        doc.lines.push_back(line);
    }
    return doc;
}


} // namespace

// The rows a quotation has: a header with lines, nothing else.
TradeDocKind QuotKind()
{
    return TradeDocKind{};
}

// Replaces the whole set, so one call serves a new and an edited quotation, and an empty list
// leaves no terms. It must run inside the save's transaction, or a failed insert would lose the
// old terms.
void WriteQuotTerms(db::Connection& cn, std::int32_t spId, const std::vector<QuotTerm>& terms)
{
    cn.Execute(QStringLiteral("Delete from SPTerm where SPId = ?"), {spId});
    for (const QuotTerm& t : terms) {
        // Asked afresh for each term, since the insert before it has raised the maximum. The
        // rising ids also keep the order of the list, because LoadQuotation sorts by SPTermId.
        const std::int64_t id = lib::GetNextIdOrThrow(cn, QStringLiteral("Select Max(SPTermId) from SPTerm"));
        cn.Execute(QStringLiteral("Insert into SPTerm (SPTermId, SPId, TermId, TermVal) values (?, ?, ?, ?)"),
                   {id, spId, t.termId, t.value});
    }
}

// Adds the line amounts as they stand, so a line changed without the setters would give a wrong
// net. No lines give 0.
double Quotation::Net() const
{
    double net = 0;
    for (const QuotLine& l : lines)
        net += l.amount;
    return lib::R2(net);
}

// Keeps the rule that the amount is quantity times rate: 3 at 10.5 gives 31.5. LoadQuotation works
// the amount out the same way, so a saved line reads back as it was shown.
void SetQuotQty(QuotLine& l, double qty)
{
    l.qty = qty;
    l.amount = lib::R2(l.qty * l.rate);
}

void SetQuotRate(QuotLine& l, double rate)
{
    l.rate = lib::R2(rate);
    l.amount = lib::R2(l.qty * l.rate);
}

// Works backwards from a typed amount: 50 for a quantity of 4 gives a rate of 12.5, and the amount
// is then recalculated from that rate. The typed figure itself is not kept, as only the rate can
// be stored.
void SetQuotAmount(QuotLine& l, double amount)
{
    // No rate can be found by dividing by zero, so the line stays unchanged.
    if (l.qty == 0)
        return;
    SetQuotRate(l, amount / l.qty);
}

void ProposeQuotLine(db::Connection& master, std::int32_t prdId, const QDate& date, std::int32_t partyId, QuotLine& l)
{
    lib::AppState& s = App::state();
    auto rs = master.OpenRecordset(QStringLiteral("Select p.PrdCode, p.PrdName, p.PrdUnit1Id, u.UnitSName from PrdMst p "
                                                  "left join UnitMst u on u.UnitId = p.PrdUnit1Id where p.PrdId = ?"),
                                   {prdId});
    // For an unknown product the line is left exactly as it was passed in.
    if (rs.EOF_())
        return;
    l.prdId = prdId;
    l.prdCode = rs[0].toString();
    l.prdName = rs[1].toString();
    l.unitId = std::int32_t(rs[2].toInt());
    l.unit = rs[3].toString();
    // The quantity comes before the rate, because SetQuotRate multiplies by it to get the amount.
    l.qty = 1;
    SetQuotRate(l, lib::GetPrdRate(master, date, prdId, int(l.unitId), partyId, 0, lib::kSalRate, std::int16_t(s.intNewId)));
}

// Stops at the first failure and returns it with the line at fault, counted from 0, or -1 when no
// single line is to blame. The date may be changed in the caller's quotation even when a later
// check refuses it.
lib::Result<QuotCheckRefusal> QuotationValid(Quotation& q)
{
    lib::AppState& s = App::state();
    auto refuse = [](int line, const QString& text, const char* focus) {
        return lib::Result<QuotCheckRefusal>(QuotCheckRefusal{line}, lib::Refuse(text, kQuotValidation).Focusing(focus));
    };
    q.docDate = lib::FitDtInYear(s.dtYrFrDt, s.dtYrToDt, q.docDate);
    if (q.partyId == 0)
        return refuse(-1, QStringLiteral("Please select the party."), "TxtParty");
    if (q.docNoEmpty)
        return refuse(-1, QStringLiteral("Please enter the document number."), "TxtDocNo");
    if (q.lines.empty())
        return refuse(-1, QStringLiteral("Please select at least one product."), "FG");
    for (int i = 0; i < int(q.lines.size()); ++i) {
        // Negative amounts are refused as well as zero, though the message speaks only of zero.
        if (q.lines[size_t(i)].amount <= 0)
            return refuse(i, QStringLiteral("Amount should not be zero."), "FG");
    }
    if (q.Net() <= 0)
        return refuse(-1, QStringLiteral("The Net value of voucher is zero."), "FG");
    // A term is stored with its value: the terms grid says so as a row is left, the save again.
    for (const QuotTerm& t : q.terms)
        if (t.termId > 0 && t.value.trimmed().isEmpty())
            return refuse(-1, QStringLiteral("Value should not be blank."), "fgTerm");
    return QuotCheckRefusal{};
}

lib::Result<std::int32_t> SaveQuotation(Quotation& q, std::int32_t spId)
{
    lib::AppState& s = App::state();
    TradeDocKeys keys;
    lib::CompanySaveRun run;
    run.boxes = QuotErrorBoxes();
    run.busyId = [&] { return std::int64_t(keys.spId); };
    run.writes = [&](db::Connection& cn) -> std::optional<lib::Refusal> {
        // Reset at each attempt, so that a retry does not carry over the id of a header that was
        // rolled back. Only the SPId given by the caller is put back; 0 or less means a new
        // quotation.
        keys = TradeDocKeys{};
        keys.spId = spId;
        // Only a new quotation looks for a free number, which is written into the caller's object
        // so that the window can show the number really taken.
        if (spId <= 0)
            q.docNo = FreeDocNo(cn, s.intNewId, s.intOldId, kDocQuotation, q.docPref, q.docNo);
        if (auto refused = WriteTradeDoc(cn, QuotRows(cn, q), keys)) {
            refused->reason = int(QuotRefused::Deleted);
            return refused;
        }
        // Written after the document because a new quotation has no SPId until WriteTradeDoc sets
        // it, and in the same run so that header, lines and terms stand or fall together.
        WriteQuotTerms(cn, keys.spId, q.terms);
        return std::nullopt;
    };
    run.beforeRetry = [] { ui::MsgBox(QStringLiteral("Primary key constraint"), ui::vbOKOnly, QString()); };
    if (auto refused = lib::RunCompanySave(run))
        return *refused;
    return keys.spId;
}

lib::Result<> DeleteQuotation(std::int32_t spId)
{
    lib::CompanySaveRun run;
    run.boxes = QuotErrorBoxes();
    run.busyId = [&] { return std::int64_t(spId); };
    run.writes = [&](db::Connection& cn) -> std::optional<lib::Refusal> {
        // The other ids are 0 because a quotation has no stock voucher, account voucher or links.
        // A refusal returns before the terms are touched.
        if (auto refused = DeleteTradeDoc(cn, QuotKind(), kDocQuotation, TradeDocKeys{spId, 0, 0, 0, 0}))
            return refused;
        cn.Execute(QStringLiteral("Delete from SPTerm where SPId = ?"), {spId});
        return std::nullopt;
    };
    if (auto refused = lib::RunCompanySave(run))
        return *refused;
    return {};
}

std::optional<Quotation> LoadQuotation(std::int32_t spId)
{
    lib::AppState& s = App::state();
    db::Connection& cn = s.cnYear;
    // Type, company and year are tested along with the id, so the SPId of another kind of document
    // gives none instead of being read as a quotation.
    auto head = cn.OpenRecordset(QStringLiteral("Select DocPref, DocNo, DocDate, Act1Id, BillNo, BillDate, DocRmk from SP "
                                                "where SPId = ? And DocId = ? And NewId = ? And OldId = ?"),
                                 {spId, kDocQuotation, s.intNewId, s.intOldId});
    if (head.EOF_())
        return std::nullopt;
    Quotation q;
    q.docPref = head[0].toString();
    q.docNo = std::int32_t(head[1].toInt());
    q.docDate = head[2].toDate();
    q.partyId = std::int32_t(head[3].toInt());
    q.billNo = head[4].toString();
    q.billDate = head[5].toDate();
    q.remark = head[6].toString();
    q.partyName =
        lib::GetScalarOrThrow(s.cnMaster, QStringLiteral("Select ActName from ActMst where ActId = ?"), {q.partyId}).toString();
    for (auto rs = cn.OpenRecordset(QStringLiteral("Select PrdId, UnitId, Qty, Rate from SPDet where SPId = ? order by SrNo"),
                                    {spId});
         !rs.EOF_(); rs.MoveNext()) {
        QuotLine l;
        l.prdId = std::int32_t(rs[0].toInt());
        l.unitId = std::int32_t(rs[1].toInt());
        l.qty = rs[2].toDouble();
        l.rate = rs[3].toDouble();
        // The amount is not among the columns read, so it is recalculated just as the setters do.
        l.amount = lib::R2(l.qty * l.rate);
        auto p = s.cnMaster.OpenRecordset(QStringLiteral("Select PrdCode, PrdName from PrdMst where PrdId = ?"), {l.prdId});
        // A product no longer in the master file leaves code and name empty, but its line is still
        // loaded and keeps its place.
        if (!p.EOF_()) {
            l.prdCode = p[0].toString();
            l.prdName = p[1].toString();
        }
        l.unit = lib::GetScalarOrThrow(s.cnMaster, QStringLiteral("Select UnitSName from UnitMst where UnitId = ?"),
                                       {l.unitId})
                     .toString();
        q.lines.push_back(l);
    }
    // Ordered by id, which is the order WriteQuotTerms inserted them in.
    for (auto rs = cn.OpenRecordset(QStringLiteral("Select TermId, TermVal from SPTerm where SPId = ? order by SPTermId"),
                                    {spId});
         !rs.EOF_(); rs.MoveNext()) {
        QuotTerm t;
        t.termId = std::int32_t(rs[0].toInt());
        t.value = rs[1].toString();
        t.termName = lib::GetScalarOrThrow(s.cnMaster, QStringLiteral("Select TermName from TermMst where TermId = ?"),
                                           {t.termId})
                         .toString();
        q.terms.push_back(t);
    }
    return q;
}

// Returns 0 when nothing matches. The prefix is compared without outer spaces or case, so " qt "
// finds "QT". A header without lines is not found, and if several documents match, the lowest SPId
// is taken.
std::int32_t FindQuotation(const QString& prefix, std::int32_t docNo)
{
    lib::AppState& s = App::state();
    return std::int32_t(
        lib::GetScalarOrThrow(s.cnYear,
                              QStringLiteral("Select SP.SPId from SP where NewId = ? And OldId = ? And DocId = ? And "
                                             "upper(trim(DocPref)) = upper(trim(?)) And DocNo = ? And exists (Select 1 "
                                             "from SPDet where SPDet.SPId = SP.SPId) order by SP.SPId"),
                              {s.intNewId, s.intOldId, kDocQuotation, prefix, docNo})
            .toInt());
}

} // namespace entries
