// The trade documents of a transfer: challans and goods received notes, sales, purchases and
// returns, quotations and stock adjustments, each written through the documents' own writer.
#include "datatransfer/TransferDocWork.h"
#include "datatransfer/TransferDocs.h"

#include "entries/challan/ChallanSave.h"
#include "entries/document/SalesSave.h"
#include "entries/document/StoredRows.h"
#include "entries/document/TradeDocWriter.h"
#include "entries/purchase/PurchaseSave.h"
#include "entries/quotation/Quotation.h"
#include "entries/returns/ReturnSave.h"
#include "entries/stockadj/StockAdjDoc.h"
#include "lib/DocIds.h"
#include "lib/LibFun01.h"

namespace datatransfer {

namespace {

// A source header's identity, read alike by every kind: its key, type, prefix, number and date.
struct SourceHead {
    // The key in the source file. The copy gets a key of its own, and the run's maps lead from one
    // to the other.
    std::int64_t srcId;
    int docId;
    QString pref;
    std::int32_t docNo;
    QDate date;
    // The name the log gives it ("Sales R/7 of 06/05/2025").
    QString What(const QString& kind) const { return kind + QLatin1Char(' ') + DocName(pref, docNo, date); }
};
// The values are given by position in the order of the struct's members, and the callers unpack
// them by position too, so a member added or moved must be changed in all these places. The rows
// must already stand on a record.
SourceHead ReadHead(const SourceRows& h, const char* key, const char* prefixColumn)
{
    return {h.Int(key), int(h.Int("DocId")), h.Text(prefixColumn), std::int32_t(h.Int("DocNo")), h.Date("DocDate")};
}

// A key of the source year carried through the run's map: 0 when the map has none.
std::int32_t Mapped(const std::map<std::int64_t, std::int64_t>& keys, std::int64_t srcKey)
{
    if (srcKey <= 0)
        return 0;
    // A document that has not been copied yet gives 0 just as one that does not exist, so a caller
    // that can wait for it has to remember the source key itself, as CarryLink does.
    const auto it = keys.find(srcKey);
    return it == keys.end() ? 0 : std::int32_t(it->second);
}

// The sides of a trade document's voucher: the party's, the fixed trading account and its
// group, and the line's side.
struct Sides {
    // This and line are the actEffect codes of the two voucher rows. They are opposite in each
    // case below: where one is "1" the other is "2".
    const char* party;
    std::int32_t account, group;
    const char* line;
};
// A return keeps the account and group of the trade it undoes and turns the sides round: SLRT has
// account 2 and group 6 like the last case, but the sides of PURC. A code not named here falls to
// the last case, so a new type needs its own line if it posts elsewhere.
Sides SidesOf(const QString& typeCode)
{
    if (typeCode == QLatin1String("PURC"))
        return {"2", 3, 7, "1"};
    if (typeCode == QLatin1String("SLRT"))
        return {"2", 2, 6, "1"};
    if (typeCode == QLatin1String("PRRT"))
        return {"1", 3, 7, "2"};
    return {"1", 2, 6, "2"};
}

// The choice goes by the type code; docId matters only to PurchaseKind. A code that is not tested
// here is written as a return document.
entries::TradeDocKind KindOf(const QString& typeCode, int docId)
{
    if (typeCode == QLatin1String("SALE"))
        return entries::BillKind();
    if (typeCode == QLatin1String("PURC") || typeCode == QLatin1String("MRNS"))
        return entries::PurchaseKind(docId);
    if (typeCode == QLatin1String("DLCH"))
        return entries::ChallanKind();
    return entries::ReturnDocKind();
}

// A source line as the copied document's line: SPDet and SF2 columns.
struct CopiedLine {
    entries::TradeDocLine line;
    std::int64_t srcSPDetId = 0;
};

// A copied document's LinkId: the source's through the map; one whose document is not copied
// yet waits for it.
void CarryLink(DocWork& w, std::int64_t srcLink, std::int32_t spId)
{
    // Runs after the copy is written, since it needs the new spId. Say source document 40 links to
    // 55 and is copied as 901. If 55 is already in the map, 901 gets its link at once; if not, the
    // pair 55 and 901 is kept, and LinksFound fills the link in when 55 is copied.
    if (srcLink <= 0)
        return;
    if (const std::int32_t link = Mapped(w.run.spKeys, srcLink)) {
        w.cn.Execute(QStringLiteral("Update SP set LinkId = ? where SPId = ?"), {link, spId});
        return;
    }
    // The source key waited for comes first and the waiting copy second; several copies may wait
    // for the same source document.
    w.run.linkWanted.emplace(srcLink, spId);
}

// The documents that waited for the source document srcKey now name its copy.
void LinksFound(DocWork& w, std::int64_t srcKey, std::int32_t spId)
{
    const auto [from, to] = w.run.linkWanted.equal_range(srcKey);
    for (auto it = from; it != to; ++it)
        w.cn.Execute(QStringLiteral("Update SP set LinkId = ? where SPId = ?"), {spId, it->second});
}

// An entry already there is replaced, so the last key given for a source document is the one that
// counts.
void Mapping(std::map<std::int64_t, std::int64_t>& keys, std::int64_t srcKey, std::int64_t key)
{
    keys[srcKey] = key;
}

// Challans, goods received notes, sales, purchases and returns.
void MergeSP(TransferRun& run, bool posts)
{
    // With posts false a document is written with its stock voucher only; with posts true it also
    // gets an account voucher and an open item, and the stock voucher depends on the document.
    // w.merge separates matching godowns, cost centres and salesmen by name from using fixed keys.
    DocWork w(run);
    const QString kind = w.KindName();
    // Values are bound by position: source company, source year, the document ids, then the year's
    // days. Both passes use the same list, so a change in the condition must be made here in the
    // same order.
    db::Params params{run.intSrcCompId, run.intSrcYearId};
    const db::Params ids = w.DocIdValues(false);
    params.insert(params.end(), ids.begin(), ids.end());
    const db::Params days = w.YearDays();
    params.insert(params.end(), days.begin(), days.end());
    // The source's documents by their identity first: one the open year holds is only mapped.
    // The others are read whole in a second pass, when there are any, and copied. The first
    // pass meets every document of the kind, so it gives the count the progress runs to.
    PresentDocs present(w, "SP", "SPId", "DocPref", false, w.DocIdMarks(), ids);
    const QString where = QStringLiteral("DocId in (") + w.DocIdMarks() + QLatin1Char(')');
    int done = 0;
    const std::unordered_set<std::int64_t> absent =
        MapPresent(w, present, run.spKeys, "SP", "SPId", "DocPref", where, params, [&] { ++done; });
    // The first pass counts the documents it maps in done and returns the rest as absent: 30
    // mapped and 12 absent give a total of 42.
    const int total = done + int(absent.size());
    w.Progress(done, total);
    if (absent.empty()) {
        w.Progress(total, total);
        return;
    }
    // This pass goes over the same selection again, now with the whole SP row, so the documents
    // already mapped come by once more and are passed over by the absent test.
    SourceRows k(w.src, DocKeysSql("SP", "SPId", "DocPref", where, SourceColumnList(QStringLiteral("SP"))), params);
    const Sides sides = SidesOf(run.strDocType);
    // A document's lines, the same query for each.
    const QString linesSql = QStringLiteral("Select ") + SourceColumnList(QStringLiteral("SPDet")) +
                             QStringLiteral(" from SPDet where SPId = ? order by ") +
                             (posts && w.merge ? QStringLiteral("SrNo, SPDetId") : QStringLiteral("SPDetId"));
    // Declared outside the loop and handed to RowsOf for each document, because the statement
    // stays the same and only the bound SPId changes.
    std::optional<SourceRows> lineRows;
    while (k.Next()) {
        if (!absent.contains(k.Int("SPId")))
            continue;
        w.Progress(done++, total);
        const db::Value identity(k.Int("DocId"));
        const QString prefKey = k.Text("PrefKey");
        // Absent was settled before anything was copied. If two source documents share an
        // identity, the first is written and added to present below, and the second is found here
        // and mapped to that copy instead of being written again.
        if (const std::int64_t found = present.Find(identity, k.Int("DocNo"), prefKey)) {
            Mapping(run.spKeys, k.Int("SPId"), found);
            continue;
        }
        // The header is the row the outer query stands on, so k must not move on until this
        // document is finished.
        const SourceRows& h = k;
        const SourceHead head = ReadHead(h, "SPId", "DocPref");
        const auto& [srcId, docId, pref, docNo, date] = head;
        // Named only for the log, when the document is not copied.
        const auto what = [&] { return head.What(kind); };

        QStringList missing;
        entries::TradeDoc doc;
        doc.kind = KindOf(run.strDocType, docId);
        doc.kind.mdlId = w.MdlId();
        if (!posts)
            doc.kind.stockLinkOnly = true;
        // Find is not given the missing list, so a godown or cost centre without a match is not
        // among the names that can refuse the document. Outside a merge the keys are fixed: godown
        // 1, and cost centre 1 for posting documents or 0 for the others.
        const std::int32_t gdnId = w.merge ? w.Find(QStringLiteral("GdnMst"), h["GdnId"]) : 1;
        const std::int32_t costId = w.merge ? w.Find(QStringLiteral("CostMst"), h["CostId"]) : (posts ? 1 : 0);
        doc.stamp = entries::DocStamp::Current(docId, date, pref, docNo, gdnId, costId);
        entries::SPRow& sp = doc.sp;
        // The stored row is read first and brings the source's own keys with it. The assignments
        // that follow replace them with keys of the open company; put before this call, they would
        // be overwritten.
        entries::ReadStoredSP(h, sp);
        sp.sttsId = w.s.strSttsId;
        sp.act1Id = w.Need(QStringLiteral("ActMst"), h["Act1Id"], missing);
        sp.act2Id = w.Need(QStringLiteral("ActMst"), h["Act2Id"], missing);
        sp.cntId = w.Need(QStringLiteral("ActMst"), h["CNTId"], missing);
        sp.sManId = w.merge ? w.Need(QStringLiteral("ActMst"), h["SManId"], missing) : 0;
        // The groups are looked up from the accounts just matched, so both accounts must be set
        // before this.
        sp.grp1Id = w.GroupOf(sp.act1Id);
        sp.grp2Id = w.GroupOf(sp.act2Id);
        // Nothing in this function fills this in later, unlike LinkId, so the document it names
        // has to be in spKeys already.
        sp.dcgrn = Mapped(run.spKeys, h.Int("DCGRN"));
        // Challans and goods received notes get a stock voucher in any case; a posting document
        // gets one only when its UpStk is "1".
        const bool stock = !posts || sp.upStk == QLatin1String("1");
        if (stock) {
            entries::SF1Row sf1;
            sf1.sManId = sp.sManId;
            sf1.partyId = sp.act1Id;
            sf1.linkId = Mapped(run.spKeys, h.Int("LinkId"));
            sf1.sttsId = w.s.strSttsId;
            doc.sf1 = sf1;
        }

        // The lines, in their order (the sales by their numbers).
        double lineTotal = 0;
        {
            SourceRows& l = RowsOf(lineRows, w.src, linesSql, {srcId});
            // Lines are numbered afresh from 1 without gaps: source numbers 1, 2 and 5 become 1, 2
            // and 3.
            int srNo = 0;
            while (l.Next()) {
                entries::TradeDocLine line;
                entries::SPDetRow& d = line.det;
                // As with the header, the stored line comes first, and its product, unit and
                // godown are then replaced by the open company's keys.
                entries::ReadStoredSPDet(l, d);
                d.srNo = ++srNo;
                d.prdId = w.Need(QStringLiteral("PrdMst"), l["PrdId"], missing);
                d.unitId = w.Need(QStringLiteral("UnitMst"), l["UnitId"], missing);
                d.pGdnId = w.merge ? w.Find(QStringLiteral("GdnMst"), l["PGdnId"]) : 1;
                // The conversion needs the matched product and unit. Once any name of the document
                // is missing, header included, it is skipped for the remaining lines too. In a
                // merge the stored base quantity and rate are kept.
                if (!w.merge && missing.isEmpty()) {
                    const auto [basQty, basRate] = w.InFirstUnit(d.prdId, d.unitId, d.qty, d.rate);
                    d.basQty = basQty;
                    d.basRate = basRate;
                }
                // Used only when the source has no voucher amount: 10 at 25 less discounts of 20
                // and 5 adds 225.
                lineTotal += d.qty * d.rate - d.disc1Val - d.disc2Val;
                // The stock row repeats the line's figures, so it has to be filled after the
                // conversion above or it would keep the old base quantity and rate.
                entries::SF2Row& f = line.sf2;
                f.srNo = d.srNo;
                f.prdId = d.prdId;
                f.qty = d.qty;
                f.unitId = d.unitId;
                f.rate = d.rate;
                f.basQty = d.basQty;
                f.basRate = d.basRate;
                f.pGdnId = d.pGdnId;
                if (w.merge && missing.isEmpty() && w.BatchControlled(d.prdId)) {
                    // The movement takes the line's own godown when it has one, otherwise the
                    // header's.
                    entries::PrdEntDetRow b;
                    // The batch is made below, inside the document's savepoint.
                    b.gdnId = *d.pGdnId > 0 ? *d.pGdnId : gdnId;
                    b.prdQty = d.qty;
                    b.unitId = d.unitId;
                    b.prdRate = d.rate;
                    b.basQty = d.basQty;
                    b.basRate = d.basRate;
                    b.qty1 = d.qty1;
                    b.qty2 = d.qty2;
                    b.qty3 = d.qty3;
                    b.mrpRate = d.mrpRate;
                    // Rate1 and Rate2 of the movement hold the second discount's rate and value.
                    b.rate1 = d.disc2Rate;
                    b.rate2 = d.disc2Val;
                    line.batch = b;
                }
                doc.lines.push_back(std::move(line));
            }
        }
        // By now the list holds the names missed in the header and in all lines, so they are
        // reported together, and nothing has been written for this document yet.
        if (!missing.isEmpty() && w.RefuseMissing(what(), missing)) {
            continue;
        }

        double amount = 0;
        if (posts) {
            // The voucher carries the document's own amount when the source has its voucher
            // (rounding and line taxes included); else the amount of its lines and footer.
            const lib::ScalarValue own = lib::GetScalarOrThrow(
                w.src,
                QStringLiteral("Select f.DocAmt from MdlsDefM m join File1 f on f.File1Id = m.EngnFrTrnId where "
                               "m.MdlFrTrnId = ? And m.EngnId = 1 And m.MdlId in ") +
                    w.SourceModules() + QStringLiteral(" order by m.MdlDefMId"),
                {srcId});
            // Without a voucher in the source, lines of 225 with a discount of 25 and a tax of 20
            // give 225 - 25 + 20 = 220.
            amount = !own.isEmpty() ? own.toDouble()
                                    : lineTotal - sp.discVal + sp.sTaxVal + sp.surVal + sp.totVal + sp.addOthVal -
                                          sp.lessOthVal;
            entries::File1Row f1;
            f1.sttsId = w.s.strSttsId;
            f1.sManId = 0;
            f1.docTime = QStringLiteral("00:00");
            f1.grpId = sp.grp1Id;
            f1.actId = sp.act1Id;
            f1.actEffect = QLatin1String(sides.party);
            f1.docAmt = amount;
            f1.docRmk = sp.docRmk;
            // A cheque date of the document's own, not of the day of the run.
            f1.chqDate = date;
            doc.file1 = f1;
            // One row against the fixed account takes the whole amount, however many lines the
            // document has. It equals the party's amount on the opposite side, so the voucher
            // balances.
            entries::File2Row f2;
            f2.grpId = sides.group;
            f2.actId = sides.account;
            f2.actEffect = QLatin1String(sides.line);
            f2.amt = amount;
            f2.docRmk = sp.docRmk;
            f2.chqDate = date;
            doc.file2.push_back(f2);
        }

        // Set as the last step of the work below, so it stays 0 unless every step before it went
        // through.
        std::int64_t written = 0;
        w.Document(what, [&] {
            // The batch key must be in place before the document is written, as the movement row
            // refers to it.
            for (entries::TradeDocLine& line : doc.lines)
                if (line.batch)
                    line.batch->prdEntId = w.BatchOf(line.det.prdId, line.det.rgEntNo, line.det.rgPgNo,
                                                     line.det.prdExt3, line.det.prdExt4, line.det.prdExt5);
            entries::TradeDocKeys keys;
            // The writer returns a refusal instead of throwing it. The throw is what leaves the
            // work here, so that none of the links, open items and map entries below are made for
            // a refused document.
            if (auto refused = entries::WriteTradeDoc(w.cn, doc, keys, &w.Keys()))
                throw DocRefused{refused->text};
            // Comes before LinksFound and before the document is mapped. A document that links to
            // itself is thus first noted as waiting and then given its own new key by LinksFound.
            CarryLink(w, h.Int("LinkId"), keys.spId);
            // The earlier edition's challans and notes: no cost centre on the header, 1 on the
            // stock voucher.
            if (keys.sf1Id > 0 && !w.merge && !posts)
                w.cn.Execute(QStringLiteral("Update SF1 set CostId = 1 where SF1Id = ?"), {keys.sf1Id});
            LinksFound(w, srcId, keys.spId);
            // The item falls due dueDays after the document's date, so 0 days makes it due the
            // same day. It names the voucher through file1Id, which is known only after the write.
            if (posts)
                w.OpenItem(w.ItemKey(sp.act1Id, QLatin1String(sides.party), docId, pref, docNo, date,
                                     date.addDays(sp.dueDays), keys.file1Id, amount));
            Mapping(run.spKeys, srcId, keys.spId);
            // Both this map and file1Keys are keyed here by the source's SPId, not by the key of
            // the source's stock or account voucher.
            if (keys.sf1Id > 0)
                Mapping(run.sf1Keys, srcId, keys.sf1Id);
            if (keys.file1Id > 0)
                Mapping(run.file1Keys, srcId, keys.file1Id);
            // Counts documents written in this run; those that were only mapped do not add to it.
            ++run.lngMrgCount;
            written = keys.spId;
        });
        // Added only after a completed write, so that a later source document with the same
        // identity is not mapped to a copy that does not exist.
        if (written)
            present.Add(identity, k.Int("DocNo"), prefKey, written);
    }
    w.Progress(total, total);
}

} // namespace

// No account voucher and no open item are made, and the stock voucher is written whatever UpStk
// says.
void MergeDcGrn(TransferRun& run)
{
    MergeSP(run, false);
}

// Challans and notes that these documents name in DCGRN must have been copied or mapped before,
// otherwise the reference becomes 0.
void MergeTradeDocs(TransferRun& run)
{
    MergeSP(run, true);
}

// Works in a single pass: the outer query gives the identities, and header, lines and terms are
// read separately for each quotation the open year lacks. Neither a stock voucher nor an account
// voucher is filled in.
void MergeQuotations(TransferRun& run)
{
    DocWork w(run);
    const QString kind = QStringLiteral("Quotation");
    db::Params params{run.intSrcCompId, run.intSrcYearId, lib::doc::kQuotation};
    const db::Params days = w.YearDays();
    params.insert(params.end(), days.begin(), days.end());
    PresentDocs present(w, "SP", "SPId", "DocPref");
    SourceRows k(w.src, DocKeysSql("SP", "SPId", "DocPref", QStringLiteral("DocId = ?")), params);
    int done = 0;
    while (k.Next()) {
        // There is no counting pass here, so the total is passed as 0.
        w.Progress(++done, 0);
        const db::Value identity(k.Int("DocId"));
        const QString prefKey = k.Text("PrefKey");
        // Finds both quotations the open year already held and ones written earlier in this loop,
        // since each copy is added to present.
        if (const std::int64_t found = present.Find(identity, k.Int("DocNo"), prefKey)) {
            Mapping(run.spKeys, k.Int("SPId"), found);
            continue;
        }
        SourceRows h(w.src, QStringLiteral("Select * from SP where SPId = ?"), {k["SPId"]});
        if (!h.Next())
            continue;
        const SourceHead head = ReadHead(h, "SPId", "DocPref");
        const auto& [srcId, docId, pref, docNo, date] = head;
        const QString what = head.What(kind);
        QStringList missing;
        entries::TradeDoc doc;
        doc.kind = entries::QuotKind();
        doc.stamp = entries::DocStamp::Current(int(h.Int("DocId")), date, pref, docNo,
                                               w.merge ? w.Find(QStringLiteral("GdnMst"), h["GdnId"]) : 1,
                                               w.merge ? w.Find(QStringLiteral("CostMst"), h["CostId"]) : 1);
        entries::SPRow& sp = doc.sp;
        entries::ReadStoredSP(h, sp);
        sp.sttsId = w.s.strSttsId;
        sp.act1Id = w.Need(QStringLiteral("ActMst"), h["Act1Id"], missing);
        sp.act2Id = w.Need(QStringLiteral("ActMst"), h["Act2Id"], missing);
        sp.sManId = w.merge ? w.Need(QStringLiteral("ActMst"), h["SManId"], missing) : 0;
        sp.grp1Id = w.GroupOf(sp.act1Id);
        sp.grp2Id = w.GroupOf(sp.act2Id);
        // Cleared after the stored row was read, so that no account key of the source stays in the
        // copy.
        sp.cntId = 0;
        sp.dcgrn = Mapped(run.spKeys, h.Int("DCGRN"));
        {
            SourceRows l(w.src, QStringLiteral("Select * from SPDet where SPId = ? order by SPDetId"), {srcId});
            int srNo = 0;
            while (l.Next()) {
                entries::TradeDocLine line;
                entries::SPDetRow& d = line.det;
                entries::ReadStoredSPDet(l, d);
                d.srNo = ++srNo;
                d.prdId = w.Need(QStringLiteral("PrdMst"), l["PrdId"], missing);
                d.unitId = w.Need(QStringLiteral("UnitMst"), l["UnitId"], missing);
                d.pGdnId = w.merge ? w.Find(QStringLiteral("GdnMst"), l["PGdnId"]) : 1;
                // Outside a merge the base figures are worked out again from the matched product
                // and unit, as long as no name is missing so far.
                if (!w.merge && missing.isEmpty()) {
                    const auto [basQty, basRate] = w.InFirstUnit(d.prdId, d.unitId, d.qty, d.rate);
                    d.basQty = basQty;
                    d.basRate = basRate;
                }
                doc.lines.push_back(std::move(line));
            }
        }
        // Terms are matched with Find, so one without a match does not put the quotation among
        // those refused for missing names. They are only gathered here, because writing them needs
        // the new document's key.
        std::vector<entries::QuotTerm> terms;
        {
            SourceRows t(w.src, QStringLiteral("Select * from SPTerm where SPId = ? order by SPTermId"), {srcId});
            while (t.Next()) {
                entries::QuotTerm term;
                term.termId = w.Find(QStringLiteral("TermMst"), t["TermId"]);
                term.value = t.Text("TermVal");
                terms.push_back(term);
            }
        }
        if (w.RefuseMissing(what, missing))
            continue;
        std::int64_t written = 0;
        w.Document(what, [&] {
            entries::TradeDocKeys keys;
            if (auto refused = entries::WriteTradeDoc(w.cn, doc, keys, &w.Keys()))
                throw DocRefused{refused->text};
            // Written in the same piece of work as the document, whose new spId they need.
            entries::WriteQuotTerms(w.cn, keys.spId, terms);
            CarryLink(w, h.Int("LinkId"), keys.spId);
            LinksFound(w, srcId, keys.spId);
            Mapping(run.spKeys, srcId, keys.spId);
            ++run.lngMrgCount;
            written = keys.spId;
        });
        if (written)
            present.Add(identity, k.Int("DocNo"), prefKey, written);
    }
}

// The header here is an SF1 row, with its prefix in DocPrefix. Copies are therefore looked up,
// mapped and remembered by SF1Id in sf1Keys, and spKeys is only read.
void MergeStkAdj(TransferRun& run)
{
    DocWork w(run);
    const QString kind = w.KindName();
    db::Params params{run.intSrcCompId, run.intSrcYearId};
    const db::Params ids = w.DocIdValues(false);
    params.insert(params.end(), ids.begin(), ids.end());
    const db::Params days = w.YearDays();
    params.insert(params.end(), days.begin(), days.end());
    PresentDocs present(w, "SF1", "SF1Id", "DocPrefix");
    SourceRows k(w.src,
                 DocKeysSql("SF1", "SF1Id", "DocPrefix", QStringLiteral("DocId in (") + w.DocIdMarks() + QLatin1Char(')')),
                 params);
    int done = 0;
    while (k.Next()) {
        w.Progress(++done, 0);
        const db::Value identity(k.Int("DocId"));
        const QString prefKey = k.Text("PrefKey");
        if (const std::int64_t found = present.Find(identity, k.Int("DocNo"), prefKey)) {
            Mapping(run.sf1Keys, k.Int("SF1Id"), found);
            continue;
        }
        SourceRows h(w.src, QStringLiteral("Select * from SF1 where SF1Id = ?"), {k["SF1Id"]});
        if (!h.Next())
            continue;
        const SourceHead head = ReadHead(h, "SF1Id", "DocPrefix");
        const auto& [srcId, docId, pref, docNo, date] = head;
        const QString what = head.What(kind);
        QStringList missing;
        entries::TradeDoc doc;
        doc.kind = entries::stockadj::StockAdjKind();
        const std::int32_t gdnId = w.merge ? w.Find(QStringLiteral("GdnMst"), h["GdnId"]) : 1;
        doc.stamp = entries::DocStamp::Current(docId, date, pref, docNo, gdnId,
                                               w.merge ? w.Find(QStringLiteral("CostMst"), h["CostId"]) : 1);
        entries::SF1Row sf1;
        sf1.sManId = w.merge ? w.Need(QStringLiteral("ActMst"), h["SManId"], missing) : 0;
        sf1.partyId = w.Need(QStringLiteral("ActMst"), h["PartyId"], missing);
        // The link names a trade document, so that document must already be in spKeys; otherwise
        // the link is 0, and nothing here fills it in later.
        sf1.linkId = Mapped(run.spKeys, h.Int("LinkId"));
        sf1.sttsId = w.s.strSttsId;
        doc.sf1 = sf1;
        // A line's batch movement as the source holds it: its batch's texts and quantities.
        struct SourceMove {
            QString number, expiry, ext3, ext4, ext5;
        };
        // Runs parallel to doc.lines: each line adds one entry, empty when it has no movement, so
        // that index i means the same line in both.
        std::vector<std::optional<SourceMove>> moves;
        {
            SourceRows l(w.src, QStringLiteral("Select * from SF2 where SF1Id = ? order by SF2Id"), {srcId});
            int srNo = 0;
            while (l.Next()) {
                entries::TradeDocLine line;
                entries::SF2Row& f = line.sf2;
                f.srNo = ++srNo;
                f.prdId = w.Need(QStringLiteral("PrdMst"), l["PrdId"], missing);
                f.qty = l.Num("Qty");
                f.unitId = w.Need(QStringLiteral("UnitMst"), l["UnitId"], missing);
                f.rate = l.Num("Rate");
                f.basQty = l.Num("BasQty");
                f.basRate = l.Num("BasRate");
                f.pGdnId = w.merge ? w.Find(QStringLiteral("GdnMst"), l["PGdnId"]) : 1;
                if (!w.merge && missing.isEmpty()) {
                    const auto [basQty, basRate] = w.InFirstUnit(f.prdId, f.unitId, f.qty, f.rate);
                    f.basQty = basQty;
                    f.basRate = basRate;
                }
                std::optional<SourceMove> move;
                // Only shortages and excesses carry batch movements, and only in a merge.
                if (w.merge && lib::doc::In(docId, {lib::doc::kShortage, lib::doc::kExcess})) {
                    SourceRows m(w.src,
                                 QStringLiteral("Select d.*, e.RgEntNo, e.RgPgNo, e.PrdExt3, e.PrdExt4, e.PrdExt5 from "
                                                "PrdEntDet d join PrdEnt e on e.PrdEntId = d.PrdEntId where d.SF1Id = ? "
                                                "And d.SF2Id = ? And d.DocId = ? order by d.PrdEntDetId"),
                                 {srcId, l.Int("SF2Id"), docId});
                    // The query is ordered by PrdEntDetId, and the movement with the lowest key is
                    // the one taken. A line without any gets no batch.
                    if (m.Next()) {
                        entries::PrdEntDetRow b;
                        b.prdQty = m.Num("PrdQty");
                        // The unit is the one already matched for the line; the quantities and
                        // rates around it come from the source's movement, not from its line.
                        b.unitId = f.unitId;
                        b.prdRate = m.Num("PrdRate");
                        b.basQty = m.Num("BasQty");
                        b.basRate = m.Num("BasRate");
                        b.qty1 = m.Num("Qty1");
                        b.qty2 = m.Num("Qty2");
                        b.qty3 = m.Num("Qty3");
                        b.rate1 = m.Num("Rate1");
                        b.rate2 = m.Num("Rate2");
                        b.mrpRate = m.Num("MRPRate");
                        line.batch = b;
                        // The batch's texts are set aside because the batch itself is looked up
                        // only when the document is written.
                        move = SourceMove{m.Text("RgEntNo"), m.Text("RgPgNo"), m.Text("PrdExt3"), m.Text("PrdExt4"),
                                          m.Text("PrdExt5")};
                    }
                }
                moves.push_back(move);
                doc.lines.push_back(std::move(line));
            }
        }
        if (w.RefuseMissing(what, missing))
            continue;
        std::int64_t written = 0;
        w.Document(what, [&] {
            // The texts kept in moves give each batch its key before the write. Lines without a
            // movement are left as they are.
            for (std::size_t i = 0; i < doc.lines.size(); ++i)
                if (doc.lines[i].batch && moves[i])
                    doc.lines[i].batch->prdEntId = w.BatchOf(doc.lines[i].sf2.prdId, moves[i]->number, moves[i]->expiry,
                                                             moves[i]->ext3, moves[i]->ext4, moves[i]->ext5);
            entries::TradeDocKeys keys;
            if (auto refused = entries::WriteTradeDoc(w.cn, doc, keys, &w.Keys()))
                throw DocRefused{refused->text};
            // Keyed by the source's SF1Id here, while MergeSP enters its stock vouchers in the
            // same map under the source's SPId.
            Mapping(run.sf1Keys, srcId, keys.sf1Id);
            ++run.lngMrgCount;
            written = keys.sf1Id;
        });
        if (written)
            present.Add(identity, k.Int("DocNo"), prefKey, written);
    }
}

} // namespace datatransfer
