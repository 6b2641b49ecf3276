/*
 * Saves, deletes and loads a sales bill whose credit goes either to one sales account or to an
 * account on each line. Saving turns the document into table rows and hands them, with a batch
 * balance check, to the shared trade writer as callbacks, so both use the connection the writer
 * supplies. Loading reverses this, reading the line accounts and the header account back from
 * where saving put them. The keys returned by a save or a load are what a later save or delete of
 * the same bill needs.
 */
#include "entries/salesacct/SalesAcctSave.h"

#include "entries/document/DocLines.h"
#include "entries/document/SalesBillWise.h"
#include "entries/document/SalesDocSave.h"
#include "entries/document/SalesLoad.h"
#include "lib/AccountLookup.h"
#include "lib/AppState.h"
#include "lib/BatchQty.h"
#include "lib/StockOnHand.h"
#include "lib/CompanySave.h"
#include "lib/LibFun01.h"
#include "lib/UnitCnv.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MsgBox.h"

#include <map>

namespace entries {

namespace {

// Each batch line's batch by its number and expiry day, inside the save.
std::optional<lib::Refusal> FindBatches(db::Connection& cn, SalesAcctDoc& doc)
{
    const auto newId = std::int16_t(App::state().intNewId);
    for (size_t i = 0; i < doc.lines.size(); ++i) {
        SalesAcctLine& l = doc.lines[i];
        if (!l.BatchControlled())
            continue;
        // Looked up afresh at each save, overwriting the id from the picker or the load, because
        // the batch is identified here by the number and expiry on the line.
        l.prdEntId = FindLineBatch(cn, newId, l.prdId, l.batch, l.expiry);
        if (l.prdEntId <= 0)
            return BatchNotListed(int(SalesAcctRefused::BatchMissing), l.batch, l.expiry, l.prdName).Focusing("FG");
    }
    return std::nullopt;
}

} // namespace

// Saving and deleting both take the kind from here, so they treat the bill's rows alike.
TradeDocKind SalesAcctKind()
{
    TradeDocKind k;
    k.spNamesVoucher = false;
    return k;
}

// The bill-wise amount is the net of the footer, the same figure that is posted to the party.
billwise::DocKey SalesAcctBillWiseKey(const SalesAcctDoc& doc, std::int32_t actId, std::int32_t file1Id)
{
    return BillWiseKey(doc.header, actId, file1Id, doc.footer.net);
}

// Builds all rows of the bill in memory. It also writes to doc: the header's document type, each
// batch line's prdEntId and, with accounts per line, the shares. A missing batch ends it before
// any row is built.
lib::Result<TradeDoc> SalesAcctRows(db::Connection& cn, SalesAcctDoc& doc)
{
    SalesHeader& h = doc.header;
    h.docId = doc.docId;
    const SalesFooter& f = doc.footer;
    const bool stock = !h.dontUpdateStock;
    if (auto refused = FindBatches(cn, doc))
        return *refused;
    // Must come before the credits at the end, which post each line's share.
    if (doc.PerLineAccounts())
        LineShares(doc);

    TradeDoc out;
    out.kind = SalesAcctKind();
    out.stamp = DocStamp::Current(doc.docId, h.docDate, h.docPref, h.docNo, h.gdnId, h.costId);
    const DocStamp& t = out.stamp;
    SPRow& sp = out.sp;
    sp.grp1Id = AccountGroupInSave(cn, h.partyId);
    sp.act1Id = h.partyId;
    sp.grp2Id = kSalesGrpId;
    sp.act2Id = kSalesActId;
    HeaderSPColumns(sp, h);
    // The footer has no free-goods boxes.
    FooterSPColumns(sp, f, {.freeGoods = false});
    sp.billDate = sp.issDate = sp.remvDate = sp.lrDate = h.docDate;
    sp.issTime = sp.remvTime = QStringLiteral("00:00");
    sp.tptName = h.dispThrough;
    StockSide(out, h.partyId, stock);

    int srNo = 0;
    for (const SalesAcctLine& l : doc.lines) {
        ++srNo;
        // Quantity and rate are also worked out in the product's first unit, and both the detail
        // row and the batch move use that result.
        const FirstUnit first = ToFirstUnit(cn, std::int16_t(t.newId), l.prdId, l.unitId, l.qty, l.rate);
        TradeDocLine line;
        line.det = LineDetRow(srNo, l.prdId, l.qty, l.unitId, l.rate, first, 0, l.discRate, l.discVal);
        SPDetRow& d = line.det;
        d.exRate = 0;
        d.exPUnit = 0;
        // These two columns carry the batch number and its expiry as text.
        d.rgEntNo = l.batch;
        d.rgPgNo = l.expiry.trimmed();
        // The line's account id is stored as text in PrdExt3, and LoadSalesAcct reads it from
        // there.
        if (doc.PerLineAccounts())
            d.prdExt3 = QString::number(l.actId);
        line.sf2 = LineSF2Row(d, l.qty);
        if (l.BatchControlled())
            line.batch = OutwardBatchMove(t, l.prdEntId, l.unitId, l.qty, l.rate, first, 0);
        out.lines.push_back(line);
    }

    // The party is posted with effect "1" for the net and the sales accounts with "2". A net of
    // 1000 with line shares of 600 and 400 gives two File2 rows, so the two sides agree only while
    // the shares add up to the net.
    File1Row v;
    v.grpId = sp.grp1Id;
    v.actId = h.partyId;
    v.actEffect = QStringLiteral("1");
    v.docAmt = f.net;
    out.file1 = v;
    const auto credit = [&](std::int32_t actId, double amount) {
        File2Row w;
        w.grpId = AccountGroupInSave(cn, actId);
        w.actId = actId;
        w.actEffect = QStringLiteral("2");
        w.amt = amount;
        out.file2.push_back(w);
    };
    if (doc.PerLineAccounts()) {
        // One row for each line, even when two lines name the same account.
        for (const SalesAcctLine& l : doc.lines)
            credit(l.actId, l.share);
    } else {
        credit(doc.salesActId, f.net);
    }
    return out;
}

// Needs the prdEntId values that SalesAcctRows sets, since a line without one is passed over. On a
// refusal, line receives the index counted from 0; it may be null.
std::optional<lib::Refusal> SalesAcctBalanceRefusal(db::Connection& cn, const SalesAcctDoc& doc, std::int32_t spId,
                                                    int* line)
{
    // A bill that does not move stock cannot overdraw a batch.
    if (doc.header.dontUpdateStock)
        return std::nullopt;
    const lib::AppState& s = App::state();
    const SalesHeader& h = doc.header;
    std::map<std::int32_t, double> taken;   // first units, by batch
    for (size_t i = 0; i < doc.lines.size(); ++i) {
        const SalesAcctLine& l = doc.lines[i];
        if (!l.BatchControlled() || l.prdEntId <= 0)
            continue;
        // Lines of one batch are added up, starting from 0. With 10 available, lines of 6 and 5
        // would each pass alone, but the second brings the sum to 11 and is refused.
        double& sum = taken[l.prdEntId];
        // Converted first, so that lines of one batch entered in different units can be added and
        // compared with the balance.
        sum += lib::GetCnvQtyInSave(cn, std::int16_t(s.intNewId), l.prdId, int(l.unitId), 0, l.qty);
        const double available =
            lib::BatchAvailableOrThrow(cn, std::int16_t(s.intNewId), std::int16_t(s.intOldId), l.prdEntId, h.docDate,
                                       std::int16_t(h.gdnId), std::int16_t(s.intLocId), spId, doc.docId);
        if (R2(sum) > R2(available)) {
            if (line)
                *line = int(i);
            return lib::Refuse(SalesAcctRefused::Balance, QStringLiteral("Product Quantity is more than balance quantity"),
                               QStringLiteral("Message"), ui::vbCritical)
                .Focusing("FG");
        }
    }
    return std::nullopt;
}

// Sets up the run for the shared writer and returns the new keys. The callbacks refer to doc and
// loaded, which outlive the run because RunTradeSave is called here and finishes before the
// return.
lib::Result<SalesAcctKeys> SaveSalesAcct(SalesAcctDoc& doc, const SalesAcctKeys& loaded, const BillWiseRows* billWise)
{
    SalesHeader& h = doc.header;
    h.docId = doc.docId;
    TradeSaveRun run;
    run.header = &h;
    run.isNew = loaded.IsNew();
    run.loaded = WriterKeysOf(loaded);
    // The order matters: building the rows finds the batches, and only then can their balances be
    // checked. Either refusal is passed to the writer in place of rows.
    run.rows = [&](db::Connection& cn) -> lib::Result<TradeDoc> {
        lib::Result<TradeDoc> rows = SalesAcctRows(cn, doc);
        if (rows)
            if (auto refused = SalesAcctBalanceRefusal(cn, doc, loaded.spId))
                return *refused;
        return rows;
    };
    run.deletedReason = int(SalesAcctRefused::Deleted);
    run.billWise = billWise;
    run.billWiseKey = [&](std::int32_t file1Id) { return SalesAcctBillWiseKey(doc, 0, file1Id); };
    run.billWiseReason = int(SalesAcctRefused::BillWise);
    run.boxes = SalesDocErrorBoxes(int(SalesAcctRefused::Database), false);
    TradeDocKeys keys;
    if (auto refused = RunTradeSave(run, keys))
        return *refused;
    SalesAcctKeys saved;
    PutWriterKeys(saved, keys);
    // Taken from the saved header. DeleteSalesAcct needs this party to release the bill-wise
    // items, even if the header is changed later.
    saved.partyActId = h.partyId;
    saved.docDate = h.docDate;
    return saved;
}

// Bill-wise items are released and the bill is deleted in one transaction, so neither happens
// without the other.
lib::Result<> DeleteSalesAcct(const SalesAcctDoc& doc, const SalesAcctKeys& keys)
{
    lib::AppState& s = App::state();
    db::Connection& cn = s.cnYear;
    try {
        // Read before the write lock is taken: the master file is another connection's.
        const bool billWise = billwise::KeepsBillWise(s.cnMaster, keys.partyActId);
        db::Transaction tr(cn);
        if (billWise) {
            const lib::Result<> released =
                billwise::ReleaseDocItems(cn, SalesAcctBillWiseKey(doc, keys.partyActId, keys.file1Id));
            // A refusal is turned into an exception so that it reaches the same "Deleting" box as
            // a database error.
            if (!released)
                throw released.refusal().error ? released.refusal().error->ToDbError()
                                               : db::DbError(0, released.refusal().text);
        }
        // This return comes before Commit, so the release above is not committed either.
        if (auto refused = DeleteTradeDoc(cn, SalesAcctKind(), doc.docId, WriterKeysOf(keys)))
            return *refused;
        tr.Commit();
    } catch (const std::exception& e) {
        const lib::LibError err = lib::LibError::From(e);
        lib::Refusal r = lib::Refuse(SalesAcctRefused::Database,
                                     QStringLiteral("Deleting ") + QString::number(err.number) + QLatin1Char(' ') +
                                         err.description,
                                     QStringLiteral("Information Message"), ui::vbInformation);
        r.error = err;
        return r;
    }
    return {};
}

// The balance of a batch as the bill being edited should see it. If 10 are on hand after this bill
// took 4, the result is 14, and the bill may keep its 4 or go up to 14. With spId 0 there is no
// saved bill and nothing is added back.
double LineBatchBalance(std::int32_t prdEntId, const QDate& date, std::int32_t gdnId, std::int32_t spId, int docId)
{
    lib::AppState& s = App::state();
    const auto newId = std::int16_t(s.intNewId), oldId = std::int16_t(s.intOldId), locId = std::int16_t(s.intLocId);
    double balance = lib::BatchOnHandOrThrow(s.cnYear, newId, oldId, prdEntId, date, {std::int16_t(gdnId), locId});
    // Only a bill that updated stock is added back, and only for the same place and up to the same
    // date. Without the UpStk test, a bill that never reduced the balance would raise it. The
    // coalesce gives 0 when the bill has no row for the batch.
    if (spId > 0)
        balance += lib::GetScalarOrThrow(s.cnYear,
                                         QStringLiteral("Select coalesce(sum(d.BasQty), 0) from PrdEntDet d join SP on "
                                                        "SP.SPId = d.SPId where d.SPId = ? and d.DocId = ? and "
                                                        "d.PrdEntId = ? and d.GdnId = ? and d.LocId = ? and "
                                                        "d.DocDate <= ? and SP.UpStk = '1'"),
                                         {spId, docId, prdEntId, gdnId, s.intLocId, date})
                       .toDouble();
    return R2(balance);
}

// Gives nothing when the id is not a bill of this document type, company and year, or when
// LoadBill finds none. Database errors are not caught here and go to the caller.
std::optional<LoadedSalesAcct> LoadSalesAcct(int docId, std::int32_t spId)
{
    lib::AppState& s = App::state();
    db::Connection& cn = s.cnYear;
    if (lib::GetScalarOrThrow(cn, QStringLiteral("Select DocId from SP where SPId = ? and NewId = ? and OldId = ?"),
                              {spId, s.intNewId, s.intOldId})
            .toInt() != docId)
        return std::nullopt;
    SalesOptions footerTax;
    footerTax.iTaxPos = 1;
    footerTax.iMRPRate = 2;
    std::optional<LoadedBill> bill = LoadBill(spId, footerTax);
    if (!bill)
        return std::nullopt;
    LoadedSalesAcct out;
    SalesAcctDoc& doc = out.doc;
    doc.docId = docId;
    doc.header = bill->bill.header;
    doc.header.docId = docId;
    doc.footer = bill->bill.footer;
    SalesAcctKeys& k = out.keys;
    k.spId = spId;
    k.sf1Id = bill->keys.sf1Id;
    k.file1Id = bill->keys.file1Id;
    k.acctLinkId = bill->keys.acctLinkId;
    k.stkLinkId = bill->keys.stkLinkId;
    k.mark = bill->keys.mark;
    k.partyActId = bill->keys.billActId;
    k.docDate = doc.header.docDate;

    // LoadBill's lines do not supply the account, so it is read separately and matched by
    // position. This order must therefore stay the same as the order of LoadBill's lines.
    std::vector<QString> accounts;
    for (auto rs = cn.OpenRecordset(QStringLiteral("Select PrdExt3 from SPDet where SPId = ? order by SrNo, SPDetId"), {spId});
         !rs.EOF_(); rs.MoveNext())
        accounts.push_back(rs[0].toString().trimmed());
    for (size_t i = 0; i < bill->bill.lines.size(); ++i) {
        const SalesLine& b = bill->bill.lines[i];
        SalesAcctLine l;
        l.prdCode = b.prdCode;
        l.prdName = b.prdName;
        l.batch = b.batch;
        l.expiry = b.expiry;
        l.unit = b.unit;
        l.qty = b.qty;
        l.rate = b.rate;
        l.amount = b.amount;
        l.discRate = b.discRate;
        l.discVal = b.discVal;
        l.totAmt = b.totAmt;
        l.prdId = b.prdId;
        l.unitId = b.unitId;
        l.noCtrl = b.noCtrl;
        l.prdEntId = b.prdEntId;
        // The balance is taken at the year's last date, the same date the grid gives the batch
        // picker, with this bill's own quantity added back.
        if (l.prdEntId > 0)
            l.batchBal = LineBatchBalance(l.prdEntId, s.dtYrToDt, doc.header.gdnId, spId, docId);
        // The size test guards the match by position: a line with no matching row keeps its
        // account unset.
        if (doc.PerLineAccounts() && i < accounts.size()) {
            l.actId = std::int32_t(db::Val(accounts[i]));
            l.actCode = lib::AccountCode(s.cnMaster, l.actId);
            l.actName = lib::AccountName(s.cnMaster, l.actId);
        }
        doc.lines.push_back(l);
    }
    // With one account for the whole bill, saving writes a single credit row, so the first File2
    // row names the sales account. Without a File1 id there is no posting to read, and the header
    // account stays unset.
    if (!doc.PerLineAccounts() && k.file1Id > 0) {
        doc.salesActId = std::int32_t(
            lib::GetScalarOrThrow(cn, QStringLiteral("Select ActId from File2 where File1Id = ? order by File2Id"), {k.file1Id})
                .toInt());
        doc.salesActCode = lib::AccountCode(s.cnMaster, doc.salesActId);
        doc.salesActName = lib::AccountName(s.cnMaster, doc.salesActId);
    }
    return out;
}

} // namespace entries
