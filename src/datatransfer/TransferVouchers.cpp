// The accounting side of a transfer's document phase: vouchers, cash deposits and withdrawals,
// and the opening balances and opening stock of a source year that begins in the open year.
#include "datatransfer/TransferDocWork.h"
#include "datatransfer/TransferDocs.h"

#include "entries/document/TradeDocWriter.h"
#include "entries/openstock/OpeningStock.h"
#include "lib/DocIds.h"
#include "lib/LibFun01.h"

#include <QSet>
#include <cmath>
#include <set>
#include <tuple>

namespace datatransfer {

namespace {

// Selects the path through MergeVoucherKind. Deposit and Withdrawal take the cash path: their
// lines go to the fixed cash account, no personal splits are read and no open items are made.
// Deposit alone also carries its File4 note counts across. Vouchers maps the account of each line,
// reads its splits and posts open items once the voucher is written.
enum class VoucherKind { Vouchers, Deposit, Withdrawal };

constexpr std::int32_t kCashAccount = 1;
constexpr std::int32_t kCashGroup = 2;
constexpr std::int32_t kOpeningDifference = 13;   // "Opening Balance Difference": no bill-wise item

// Only "1", after trimming, is the debit side; other text, an empty effect included, counts as
// credit.
QString SideOf(const QString& effect)
{
    return effect.trimmed() == QLatin1String("1") ? billwise::kDebit : billwise::kCredit;
}

// Works in two passes over the same source rows. MapPresent first compares identities and returns
// the source ids with no counterpart; the second pass reads those in full, maps their accounts and
// cost centres to the open year's ids, and writes each one inside its own w.Document call. A
// voucher that is refused is left out while the loop goes on to the next.
void MergeVoucherKind(TransferRun& run, VoucherKind kind)
{
    DocWork w(run);
    const bool cash = kind != VoucherKind::Vouchers;
    const QString name = w.KindName();
    // These values are bound by position: company and year, then document ids, then the days of
    // the year. The one list serves both passes, so a change to the order or to the where text has
    // to suit both queries.
    db::Params params{run.intSrcCompId, run.intSrcYearId};
    const db::Params ids = w.DocIdValues(true);
    params.insert(params.end(), ids.begin(), ids.end());
    const db::Params days = w.YearDays();
    params.insert(params.end(), days.begin(), days.end());
    // The vouchers of the source's trade documents (they go with their documents), and the open
    // year's vouchers by their identity, read once.
    QSet<std::int64_t> posted;
    // A row whose EngnFrTrnId is not an integer, such as a null, names no voucher and is passed
    // over.
    for (auto rs = w.src.OpenRecordset(QStringLiteral("Select EngnFrTrnId from MdlsDefM where MdlId in ") +
                                       w.SourceModules() + QStringLiteral(" And EngnId = 1"));
         !rs.EOF_(); rs.MoveNext())
        if (rs[0].type() == db::Value::Type::Integer)
            posted.insert(rs[0].toInt());
    PresentDocs present(w, "File1", "File1Id", "DocPref", true, w.DocIdMarks(), ids);
    // The source's vouchers by their identity first; those the open year lacks are then read
    // whole in a second pass.
    const QString where = QStringLiteral("DocId in (") + w.DocIdMarks() + QLatin1Char(')');
    // One counter runs through both passes, so the progress figure keeps rising when the second
    // pass starts instead of falling back to 1.
    int done = 0;
    const std::unordered_set<std::int64_t> absent =
        MapPresent(w, present, run.file1Keys, "File1", "File1Id", "DocPref", where, params,
                   [&] { w.Progress(++done, 0); }, [&](std::int64_t srcId) { return posted.contains(srcId); });
    if (absent.empty())
        return;
    // Uses the same where text and params as the first pass, now with the full File1 column list,
    // so the ids in absent can be met again here.
    SourceRows k(w.src, DocKeysSql("File1", "File1Id", "DocPref", where, SourceColumnList(QStringLiteral("File1"))), params);
    // A voucher's lines and a line's splits, the same query for each.
    const QString linesSql = QStringLiteral("Select ") + SourceColumnList(QStringLiteral("File2")) +
                             QStringLiteral(" from File2 where File1Id = ? order by File2Id");
    const QString splitsSql = QStringLiteral("Select ") + SourceColumnList(QStringLiteral("File3")) +
                              QStringLiteral(" from File3 where File1Id = ? And File2Id = ? order by File3Id");
    // Declared outside the loop so that the line and split readers outlive a single voucher;
    // RowsOf gets them back each time with new key values.
    std::optional<SourceRows> lineRows, splitRows;
    const lib::Refusal deleted = lib::Refuse(QStringLiteral("Can't save. Somebody else has deleted this record."),
                                             QString());
    while (k.Next()) {
        const std::int64_t srcId = k.Int("File1Id");
        // Skipped before the progress call, so the second pass counts only the vouchers it has to
        // deal with.
        if (!absent.contains(srcId))
            continue;
        w.Progress(++done, 0);
        const QString docIdText = k.Text("DocId").trimmed();
        const db::Value identity(docIdText);
        const auto docNo = std::int32_t(k.Int("DocNo"));
        const QString prefKey = k.Text("PrefKey");
        // Looked up again because this loop adds to present as it writes. If source vouchers 40
        // and 41 share document id, number and prefix key, 40 is copied, say as 900, and 41 is
        // then found and mapped to 900 instead of being written twice.
        if (const std::int64_t found = present.Find(identity, docNo, prefKey); found > 0) {
            run.file1Keys[srcId] = found;
            continue;
        }
        const SourceRows& h = k;
        const int docId = docIdText.toInt();
        const QString pref = h.Text("DocPref");
        const QDate date = h.Date("DocDate");
        // Named only for the log, when the voucher is not copied.
        const auto what = [&] { return name + QLatin1Char(' ') + DocName(pref, docNo, date); };

        // Collects what Need could not match across the header, the lines and the splits, so that
        // one check before writing covers the whole voucher. Values fetched with Find do not add
        // to it: an unmatched cost centre or drawn bank does not count as missing.
        QStringList missing;
        // Outside a merge the cost centre is fixed at 1, here and on the lines.
        const std::int32_t costId = w.merge ? w.Find(QStringLiteral("CostMst"), h["CostId"]) : 1;
        entries::DocStamp stamp = entries::DocStamp::Current(docId, date, pref, docNo, 0, costId);
        entries::File1Row head;
        head.sttsId = w.s.strSttsId;
        head.sManId = std::int32_t(h.Int("SManId"));
        head.docTime = h.Text("DocTime");
        head.actId = w.Need(QStringLiteral("ActMst"), h["ActId"], missing);
        head.grpId = w.GroupOf(head.actId);
        head.actEffect = h.Text("ActEffect");
        head.docAmt = h.Num("DocAmt");
        head.docRmk = h.Text("DocRmk");
        head.chqNo = h.Text("ChqNo");
        head.chqDate = h.Date("ChqDate");
        head.drawnBank = cash ? 0 : w.Find(QStringLiteral("ActMst"), h["DrawnBank"]);
        head.lnId = std::int32_t(h.Int("LnId"));
        head.linkId = std::int32_t(h.Int("LinkId"));

        std::vector<entries::VoucherLineRows> lines;
        std::vector<std::vector<entries::File3Row>> extraSplits;
        {
            SourceRows& l = RowsOf(lineRows, w.src, linesSql, {srcId});
            while (l.Next()) {
                entries::VoucherLineRows line;
                entries::File2Row& f = line.file2;
                // The account of a cash line is set from the constants and the source line's ActId
                // is not looked up, so it cannot put the voucher on the missing list.
                if (cash) {
                    f.actId = kCashAccount;
                    f.grpId = kCashGroup;
                } else {
                    f.actId = w.Need(QStringLiteral("ActMst"), l["ActId"], missing);
                    f.grpId = w.GroupOf(f.actId);
                }
                f.actEffect = l.Text("ActEffect");
                f.amt = l.Num("Amt");
                f.docRmk = l.Text("DocRmk");
                f.chqNo = l.Text("ChqNo");
                f.chqDate = l.Date("ChqDate");
                f.drawnBank = w.Find(QStringLiteral("ActMst"), l["DrawnBank"]);
                // In a merge a cash line gets no lookup and keeps the File2Row default.
                if (!w.merge)
                    f.aCostId = 1;
                else if (!cash)
                    f.aCostId = w.Find(QStringLiteral("CostMst"), l["ACostId"]);
                std::vector<entries::File3Row> splits;
                if (!cash) {
                    // Splits are keyed by voucher and line together, so this reader is bound anew
                    // for each line.
                    SourceRows& p = RowsOf(splitRows, w.src, splitsSql, {srcId, l.Int("File2Id")});
                    while (p.Next()) {
                        entries::File3Row r;
                        r.persId = w.Need(QStringLiteral("ActMst"), p["PersId"], missing);
                        r.actEffect = p.Text("ActEffect");
                        r.amt = p.Num("Amt");
                        r.chqNo = p.Text("ChqNo");
                        r.chqDate = p.Date("ChqDate");
                        r.drawnBank = w.Find(QStringLiteral("ActMst"), p["DrawnBank"]);
                        splits.push_back(r);
                    }
                }
                // The line structure has room for one split, which WriteVoucher receives with the
                // line. With three splits the first goes into line.split and the other two wait in
                // extraSplits.
                if (!splits.empty()) {
                    line.split = splits.front();
                    splits.erase(splits.begin());
                }
                // Pushed even when empty: extraSplits and lines must stay the same length, because
                // the index is later used to find the written line.
                extraSplits.push_back(std::move(splits));
                lines.push_back(std::move(line));
            }
        }
        // Stays unset for the other kinds. A deposit without File4 rows still passes a list, an
        // empty one, so WriteVoucher can tell the two cases apart.
        std::optional<std::vector<entries::File4Row>> notes;
        if (kind == VoucherKind::Deposit) {
            notes.emplace();
            SourceRows n(w.src, QStringLiteral("Select * from File4 where File1Id = ? order by File4Id"), {srcId});
            while (n.Next())
                notes->push_back({n.Num("Note"), n.Num("Nos")});
        }
        // This has to come before w.Document, so that a refused voucher has written nothing. When
        // RefuseMissing returns false, copying goes on despite the gaps.
        if (!missing.isEmpty() && w.RefuseMissing(what(), missing))
            continue;

        // Becomes positive only in the last statement of the body below. A refused voucher leaves
        // it at 0 and so is not entered in present, where a later duplicate would be mapped to a
        // row that does not exist.
        std::int64_t written = 0;
        w.Document(what, [&] {
            std::int32_t file1Id = 0;
            // Fills file1Id, which the split inserts, the open items and the key map below depend
            // on. The throw leaves the body before any of those are reached.
            if (auto refused = entries::WriteVoucher(w.cn, stamp, head, lines, file1Id, deleted, notes, &w.Keys()))
                throw DocRefused{refused->text};
            // A line split over more than one personal account (older data) keeps every split.
            for (std::size_t i = 0; i < extraSplits.size(); ++i) {
                if (extraSplits[i].empty())
                    continue;
                // WriteVoucher does not hand back line ids here, so the line is found by position:
                // offset 2 gives the third File2Id of the voucher. This relies on the lines having
                // been given ascending ids in the order of the vector.
                const std::int64_t file2Id =
                    lib::GetScalarOrThrow(w.cn,
                                          QStringLiteral("Select File2Id from File2 where File1Id = ? order by File2Id "
                                                         "limit 1 offset ?"),
                                          {file1Id, qint64(i)})
                        .toInt();
                for (const entries::File3Row& r : extraSplits[i])
                    w.cn.Execute(QStringLiteral("Insert into File3 (File3Id, File2Id, File1Id, PersId, ActEffect, Amt, "
                                                "ChqNo, ChqDate, DrawnBank, File3Ext) values (?, ?, ?, ?, ?, ?, ?, ?, ?, '')"),
                                 {w.Keys().Next(w.cn, "File3", "File3Id"), file2Id,
                                  file1Id, r.persId, r.actEffect, r.amt, r.chqNo, r.chqDate, r.drawnBank});
            }
            if (!cash) {
                // Each party's open item falls due on the voucher's own date.
                w.OpenItem(w.ItemKey(head.actId, SideOf(head.actEffect), docId, pref, docNo, date, date, file1Id,
                                     head.docAmt));
                // The header account has its item from the call above, and each line adds its own.
                // A header of 500 against lines of 300 and 200 makes three OpenItem calls, each
                // with the side of its own effect.
                for (const entries::VoucherLineRows& line : lines)
                    w.OpenItem(w.ItemKey(line.file2.actId, SideOf(line.file2.actEffect), docId, pref, docNo, date, date,
                                         file1Id, line.file2.amt));
            }
            // Maps the source id to the new one, as the duplicate branch above does for a voucher
            // found already present.
            run.file1Keys[srcId] = file1Id;
            ++run.lngMrgCount;
            written = file1Id;
        });
        if (written > 0)
            present.Add(identity, docNo, prefKey, written);
    }
}

// Whether the source year begins inside the open year: opening rows are copied only then.
bool BeginsInYear(const DocWork& w)
{
    // Both ends count: a source year starting on the open year's first or last day passes, one
    // starting the day before the first does not. An invalid start date gives false.
    return w.run.dtSrcFrDt.isValid() && w.run.dtSrcFrDt >= w.s.dtYrFrDt && w.run.dtSrcFrDt <= w.s.dtYrToDt;
}

} // namespace

void MergeVouchers(TransferRun& run)
{
    MergeVoucherKind(run, VoucherKind::Vouchers);
}

void MergeCashDeposit(TransferRun& run)
{
    MergeVoucherKind(run, VoucherKind::Deposit);
}

void MergeCashWithdrawal(TransferRun& run)
{
    MergeVoucherKind(run, VoucherKind::Withdrawal);
}

// Every source row of an account the open year has no opening balance of (before the run) is
// copied, whatever its cost centre; the account's bill-wise opening item carries the net of
// its rows. An account's rows and its item are one savepoint.
void MergeOpBal(TransferRun& run)
{
    DocWork w(run);
    // Zeroed before the year check, so a source year that is not eligible leaves a count of 0.
    run.lngMrgCount = 0;
    if (!BeginsInYear(w))
        return;
    // Filled once, before the first insert, and holds the open year's account ids, so the test
    // below must use the mapped id and not the source's.
    QSet<std::int64_t> had;
    for (auto rs = w.cn.OpenRecordset(QStringLiteral("Select Distinct ActId from OpBal where NewId = ? And OldId = ?"),
                                      {w.s.intNewId, w.s.intOldId});
         !rs.EOF_(); rs.MoveNext())
        had.insert(rs[0].toInt());

    // One source row held until its account is written. The amount is signed: a negative net
    // becomes a credit item.
    struct Row {
        QString pref;
        std::int64_t docNo = 0;
        QDate date;
        double amount = 0;
        QString remark;
        std::int32_t costId = 0;
    };
    std::vector<std::int32_t> order;   // accounts in the order of their first row
    // Grouped by the mapped id, so source accounts that map to the same account here share one
    // group and one opening item.
    std::map<std::int32_t, std::vector<Row>> rows;
    std::map<std::int32_t, QString> names;
    SourceRows r(w.src, QStringLiteral("Select * from OpBal where NewId = ? And OldId = ? order by OpBalId"),
                 {run.intSrcCompId, run.intSrcYearId});
    while (r.Next()) {
        QStringList missing;
        const QString name = run.SourceName(QStringLiteral("ActMst"), r["ActId"]);
        const std::int32_t actId = w.Need(QStringLiteral("ActMst"), r["ActId"], missing);
        // RefuseMissing stands first so that it is called for every row, even one whose account is
        // already in had. The actId test then stops a row without a usable account when nothing
        // was refused.
        if (w.RefuseMissing(QStringLiteral("Opening Balance of \"%1\"").arg(name), missing) || actId <= 0 ||
            had.contains(actId))
            continue;
        // Must come before rows[actId] is used, since the map's operator[] creates the entry and
        // the account would then be left out of order.
        if (!rows.count(actId))
            order.push_back(actId);
        names[actId] = name;
        rows[actId].push_back({r.Text("DocPref"), r.Int("DocNo"), r.Date("DocDate"), r.Num("OpAmt"), r.Text("OpRmk"),
                               w.merge ? w.Find(QStringLiteral("CostMst"), r["CostId"]) : 1});
    }
    int done = 0;
    for (const std::int32_t actId : order) {
        w.Progress(++done, int(order.size()));
        const std::vector<Row>& own = rows[actId];
        w.Document(QStringLiteral("Opening Balance of \"%1\"").arg(names[actId]), [&] {
            double net = 0;
            for (const Row& o : own) {
                // The id is worked out from the table's maximum for each row, so it takes account
                // of the row inserted just before.
                w.cn.Execute(QStringLiteral("Insert into OpBal (OpBalId, NewId, OldId, SttsId, LocId, DocPref, DocNo, "
                                            "DocDate, ActId, OpAmt, OpRmk, UserId, CostId, OpExt) values (?, ?, ?, ?, ?, "
                                            "?, ?, ?, ?, ?, ?, ?, ?, '')"),
                             {lib::GetNextIdOrThrow(w.cn, QStringLiteral("Select Max(OpBalId) from OpBal")),
                              w.s.intNewId, w.s.intOldId, w.s.strSttsId, w.s.intLocId, o.pref, o.docNo, o.date, actId,
                              o.amount, o.remark, w.s.intUserId, o.costId});
                net += o.amount;
            }
            // The opening item falls due on the year's first day, its own date.
            if (actId != kOpeningDifference)
                w.OpenItem(w.ItemKey(actId, net < 0 ? billwise::kCredit : billwise::kDebit, -1, QString(), 0,
                                     w.s.dtYrFrDt, w.s.dtYrFrDt, 0, std::abs(lib::R2(net))));
            // Counts rows, not accounts: an account with three opening rows adds 3.
            run.lngMrgCount += long(own.size());
        });
    }
}

// Every source row of a product, batch and expiry the open year's opening stock had no row of
// (before the run) is copied, in whatever godown; a row of the program's own opening stock
// gets its batch and opening movement as the opening-stock save writes them.
void MergeOpStk(TransferRun& run)
{
    DocWork w(run);
    run.lngMrgCount = 0;
    if (!BeginsInYear(w))
        return;
    using Key = std::tuple<std::int64_t, QString, QString>;
    // The godown is not part of the key, and the set is not added to during the run, so two source
    // rows of one batch in different godowns are both copied. A null batch or expiry is read as an
    // empty string and matches an empty one.
    std::set<Key> had;
    for (auto rs = w.cn.OpenRecordset(QStringLiteral("Select PrdId, PrdExt1, PrdExt2 from OpStk where NewId = ? And OldId = ?"),
                                      {w.s.intNewId, w.s.intOldId});
         !rs.EOF_(); rs.MoveNext())
        had.insert({rs[0].toInt(), rs[1].isNull() ? QString() : rs[1].toString(), rs[2].isNull() ? QString() : rs[2].toString()});

    // The same id filters the source rows, is stored on the copied row and finds the source's
    // opening movement.
    const int docId = w.merge ? lib::doc::kOpeningStock : 85;
    SourceRows r(w.src,
                 QStringLiteral("Select * from OpStk where NewId = ? And OldId = ? And DocId = ? And RefId = 1 order by "
                                "OpStkId"),
                 {run.intSrcCompId, run.intSrcYearId, docId});
    int done = 0;
    while (r.Next()) {
        w.Progress(++done, 0);
        QStringList missing;
        const QString product = run.SourceName(QStringLiteral("PrdMst"), r["PrdId"]);
        const QString batch = r.Text("PrdExt1");
        const QString expiry = r.Text("PrdExt2");
        const QString what = QStringLiteral("Opening Stock of \"%1\" batch \"%2\"").arg(product, batch);
        const std::int32_t prdId = w.Need(QStringLiteral("PrdMst"), r["PrdId"], missing);
        const std::int32_t unitId = w.Need(QStringLiteral("UnitMst"), r["UnitId"], missing);
        // Compares the mapped product id but the source's batch and expiry text as it stands, so a
        // difference in spacing or case makes it another batch.
        if (w.RefuseMissing(what, missing) || prdId <= 0 || had.count({prdId, batch, expiry}))
            continue;
        const std::int32_t gdnId = w.merge ? w.Find(QStringLiteral("GdnMst"), r["GdnId"]) : 1;
        const std::int32_t costId = w.merge ? w.Find(QStringLiteral("CostMst"), r["CostId"]) : 1;
        double basQty = r.Num("BasQty"), basRate = r.Num("BasRate");
        // A merge keeps the base quantity and rate as stored. Otherwise both are replaced together
        // with figures worked out from the row's own quantity, rate and unit.
        if (!w.merge)
            std::tie(basQty, basRate) = w.InFirstUnit(prdId, unitId, r.Num("Qty"), r.Num("Rate"));
        // The batch as the source's opening movement of the row names it, else as the row does.
        QString number = batch, stored = expiry, ext3, ext4, ext5;
        // Remembers that a movement was found, because its batch number may itself be blank and
        // could not show this.
        bool moved = false;
        if (w.merge) {
            SourceRows m(w.src,
                         QStringLiteral("Select e.RgEntNo, e.RgPgNo, e.PrdExt3, e.PrdExt4, e.PrdExt5 from PrdEntDet d join "
                                        "PrdEnt e on e.PrdEntId = d.PrdEntId where d.DocId = ? And d.SPId = ? And "
                                        "d.NewId = ? And d.OldId = ? order by d.PrdEntDetId"),
                         {docId, r.Int("OpStkId"), run.intSrcCompId, run.intSrcYearId});
            // Only the first movement by PrdEntDetId is used. Its values replace the row's batch
            // and expiry for the new movement, while the OpStk row keeps the texts it had.
            if (m.Next()) {
                moved = true;
                number = m.Text("RgEntNo");
                stored = m.Text("RgPgNo");
                ext3 = m.Text("PrdExt3");
                ext4 = m.Text("PrdExt4");
                ext5 = m.Text("PrdExt5");
            }
        }
        w.Document(what, [&] {
            const std::int64_t opStkId = lib::GetNextIdOrThrow(w.cn, QStringLiteral("Select Max(OpStkId) from OpStk"));
            // The serial number is drawn afresh from the open data; the source's SrNo is not
            // carried over.
            const std::int64_t srNo = lib::GetNextIdOrThrow(w.cn, QStringLiteral("Select Max(SrNo) from OpStk"));
            // Outside a merge the five extra rates and the tax columns are written as empty
            // values; in a merge the source's values are passed through without conversion.
            const bool rates = w.merge;
            w.cn.Execute(QStringLiteral("Insert into OpStk (OpStkId, NewId, OldId, LocId, GdnId, CostId, DocId, SrNo, "
                                        "PrdId, Qty, Qty1, UnitId, Rate, BasQty, BasRate, RefId, Rmk, PrdExt1, PrdExt2, "
                                        "PrdExt3, PrdExt4, PrdExt5, UserId, Rate1, Rate2, Rate3, Rate4, Rate5, TaxType, "
                                        "TaxRate, TaxVal) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, "
                                        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         {opStkId, w.s.intNewId, w.s.intOldId, w.s.intLocId, gdnId, costId, docId, srNo, prdId,
                          r.Num("Qty"), r.Num("Qty1"), unitId, r.Num("Rate"), basQty, basRate, r.Text("Rmk"), batch,
                          expiry, r.Text("PrdExt3"), r.Text("PrdExt4"), r.Text("PrdExt5"), w.s.intUserId,
                          rates ? r["Rate1"] : db::Value(), rates ? r["Rate2"] : db::Value(),
                          rates ? r["Rate3"] : db::Value(), rates ? r["Rate4"] : db::Value(),
                          rates ? r["Rate5"] : db::Value(), rates ? r["TaxType"] : db::Value(),
                          rates ? r["TaxRate"] : db::Value(), rates ? r["TaxVal"] : db::Value()});
            // A merged row with a blank batch and no source movement gets its OpStk row alone. A
            // blank batch that did have a movement still gets one, and so does a named batch
            // without one.
            if (w.merge && (moved || !number.trimmed().isEmpty())) {
                entries::OpStkLine line;
                line.qty = r.Num("Qty");
                line.unitId = unitId;
                line.rate = r.Num("Rate");
                line.rate1 = r.Num("Rate1");
                line.rate2 = r.Num("Rate2");
                line.mrp = r.Num("Rate3");
                // Takes the new opStkId, not the source's, so the movement refers to the row just
                // inserted. This is why the insert comes first.
                entries::InsertOpeningMove(w.cn, line, gdnId, costId, opStkId,
                                           w.BatchOf(prdId, number, stored, ext3, ext4, ext5), basQty, basRate);
            }
            ++run.lngMrgCount;
        });
    }
}

} // namespace datatransfer
