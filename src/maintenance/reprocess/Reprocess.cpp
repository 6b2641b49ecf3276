#include "maintenance/reprocess/Reprocess.h"

#include "accounts/billwise/BillWise.h"
#include "entries/document/BillTotals.h"
#include "entries/document/DocLines.h"
#include "entries/document/SalesBillWise.h"
#include "entries/document/SalesLoad.h"
#include "entries/document/SalesSave.h"
#include "entries/document/StoredRows.h"
#include "entries/purchase/PurchaseLoad.h"
#include "entries/purchase/PurchaseSave.h"
#include "lib/AppState.h"
#include "lib/BatchMaker.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MsgBox.h"
#include "yearend/YearEnd.h"

#include <QStringList>
#include <algorithm>
#include <map>
#include <unordered_map>

namespace maintenance {

namespace {

constexpr int kMdlPharma = 20;

bool IsSales(int docId)
{
    return docId == entries::kDocWholesale || docId == entries::kDocRetail;
}

QString DocClassName(int docId)
{
    return IsSales(docId) ? QStringLiteral("Sales invoice Pharma") : QStringLiteral("Purchase Bill Pharma");
}

// The ticked types as an SQL list: plain for the numeric DocId columns, quoted for File1's text.
QString DocIdList(const std::vector<int>& ids, bool quoted)
{
    QStringList out;
    for (const int id : ids)
        out << (quoted ? QStringLiteral("'%1'").arg(id) : QString::number(id));
    return out.join(QStringLiteral(", "));
}

// The options of the documents' own forms: the sales invoice's and the purchase's.
struct FormOptions {
    entries::SalesOptions sales;
    entries::PurchaseOptions purchase;
    int TaxPos(int docId) const { return IsSales(docId) ? sales.iTaxPos : purchase.iTaxPos; }
    int MrpRate(int docId) const { return IsSales(docId) ? sales.iMRPRate : purchase.iMRPRate; }
    static FormOptions Read() { return {entries::ReadSalesOptions(0), entries::ReadPurchaseOptions()}; }
};

lib::Refusal FailureBox(const lib::LibError& e, const QString& prefix)
{
    lib::Refusal r = lib::Refuse(prefix + e.description + QLatin1Char(' ') + QString::number(e.number) +
                                     QLatin1Char(' ') + e.source,
                                 kReprocTitle, ui::vbInformation);
    r.error = e;
    return r;
}

// While a document is read back inside its transaction, a box a library read would show is
// held instead (no box may wait for the user while the files are locked) and ends the
// document's rebuild with its text.
class HeldBoxes : public ui::BoxHandler {
public:
    HeldBoxes() : previous_(ui::SetBoxHandler(this)) {}
    ~HeldBoxes() override { ui::SetBoxHandler(previous_); }
    HeldBoxes(const HeldBoxes&) = delete;
    HeldBoxes& operator=(const HeldBoxes&) = delete;

    int Show(const ui::BoxRequest& box) override
    {
        if (!held_)
            held_ = box;
        return ui::DefaultAnswer(box);
    }
    QString Input(const ui::InputRequest&, bool* ok) override
    {
        *ok = false;
        return QString();
    }
    // Throws the first box held as the failure it reports.
    void ThrowHeld() const
    {
        if (held_)
            throw db::DbError(0, held_->text);
    }

private:
    ui::BoxHandler* previous_;
    std::optional<ui::BoxRequest> held_;
};

// A cell of a stored row, read straight from the recordset's current row as its Value would
// answer (no Values made for the row).
class StoredCell {
public:
    StoredCell(const db::Recordset& rs, int at) : rs_(rs), at_(at) {}
    std::int64_t toInt() const { return rs_.FieldInt(at_); }
    double toDouble() const { return rs_.FieldDouble(at_); }
    QString toString() const { return rs_.FieldText(at_); }
    bool isNull() const { return rs_.FieldIsNull(at_); }
    // Only a text cell holds a day (a number or Null: none).
    QDate toDate() const
    {
        if (rs_.FieldIsNull(at_))
            return {};
        const db::Value text(rs_.FieldText(at_));
        return rs_.FieldHolds(at_, text) ? text.toDate() : QDate();
    }

private:
    const db::Recordset& rs_;
    int at_;
};

// The current row of a recordset read by column name, each name's position kept in `found`
// from one document to the next while the rows have the same columns (the positions are taken
// again when they differ). The names asked are string literals, so their addresses stand for
// them.
class CellsByName {
public:
    struct Found {
        std::unordered_map<const char*, int> at;
        QStringList columns;   // the columns the positions are of
    };
    CellsByName(const db::Recordset& rs, Found& found) : rs_(rs), found_(found)
    {
        if (found_.columns != rs_.FieldNames()) {
            found_.columns = rs_.FieldNames();
            found_.at.clear();
        }
    }
    StoredCell operator[](const char* name) const
    {
        const auto [it, added] = found_.at.try_emplace(name, -1);
        if (added)
            it->second = rs_.FieldIndex(QLatin1String(name));
        // A column the rows lack fails as a recordset's own look-up does.
        if (it->second < 0)
            throw db::DbError(db::ErrNo::Command, QStringLiteral("Item cannot be found in the collection corresponding "
                                                                 "to the requested name or ordinal."));
        return StoredCell(rs_, it->second);
    }

private:
    const db::Recordset& rs_;
    Found& found_;
};

// The header and lines as the document holds them, as far as the rebuild keeps them: read from
// the SP and SPDet rows as the load of the document reads them, or on their own.
class KeptRows : public entries::StoredRowsReader {
public:
    // The stamp's user, location, godown and cost centre the document was saved with.
    std::int32_t locId = 0, userId = 0, gdnId = 0, costId = 0;
    entries::SPRow sp;
    struct Line {
        std::int64_t id = 0;
        entries::SPDetRow det;   // all but its unit, which the rows' own stands for
    };
    std::vector<Line> lines;   // in the lines' order

    void Head(const db::Recordset& rs) override
    {
        static CellsByName::Found columns;
        const CellsByName h(rs, columns);
        locId = std::int32_t(h["LocId"].toInt());
        userId = std::int32_t(h["UserId"].toInt());
        gdnId = std::int32_t(h["GdnId"].toInt());
        costId = std::int32_t(h["CostId"].toInt());
        sp.sttsId = h["SttsId"].toString();
        sp.sManId = std::int32_t(h["SManId"].toInt());
        sp.grp1Id = std::int32_t(h["Grp1Id"].toInt());
        sp.act1Id = std::int32_t(h["Act1Id"].toInt());
        sp.grp2Id = std::int32_t(h["Grp2Id"].toInt());
        sp.act2Id = std::int32_t(h["Act2Id"].toInt());
        sp.cntId = std::int32_t(h["CNTId"].toInt());
        entries::ReadStoredSP(h, sp);
        sp.sTaxType.reset();      // left as it is
        sp.freightType.reset();   // left as it is
        sp.dcgrn = std::int32_t(h["DCGRN"].toInt());
        sp.spExt = h["SpExt"].toString();
    }
    void Line(const db::Recordset& rs) override
    {
        static CellsByName::Found columns;
        const CellsByName l(rs, columns);
        entries::SPDetRow& d = lines.emplace_back().det;
        lines.back().id = l["SPDetId"].toInt();
        d.srNo = int(l["SrNo"].toInt());
        d.prdId = std::int32_t(l["PrdId"].toInt());
        entries::ReadStoredSPDet(l, d);   // a Null rate and tax stay Null
        d.spDetExt = l["SpDetExt"].toString();
        d.exumRate = l["ExumRate"].toDouble();
        d.salRate = l["SalRate"].toDouble();
        d.lnkDocNo = l["LnkDocNo"].toString();
        d.lnkTrnId = std::int32_t(l["LnkTrnId"].toInt());
        d.addOnFG = l["AddOnFG"].toDouble();
        d.addOth = l["AddOth"].toDouble();
        d.lessOth = l["LessOth"].toDouble();
        d.disc3Rate = l["Disc3Rate"].toDouble();
        d.disc3Val = l["Disc3Val"].toDouble();
        d.pGdnId = std::int32_t(l["PGdnId"].toInt());
    }

    // The document's own rows read. Throws db::DbError.
    void Read(db::Connection& cn, std::int32_t spId)
    {
        auto header = cn.OpenRecordset(QStringLiteral("Select * from SP where SPId = ?"), {spId});
        if (header.EOF_())
            throw db::DbError(0, QStringLiteral("The document was deleted meanwhile."));
        Head(header);
        for (auto rs = cn.OpenRecordset(QStringLiteral("Select * from SPDet where SPId = ? order by SrNo, SPDetId"),
                                        {spId});
             !rs.EOF_(); rs.MoveNext())
            Line(rs);
    }
};

// The rows the document's own save writes, built from the stored document, and its bill-wise
// identity under its party for a given voucher and amount.
struct Rebuilt {
    entries::TradeDoc rows;
    std::function<billwise::DocKey(std::int32_t file1Id, double net)> billWiseKey;
    // The rows' stamp as their batch rates are read with, when the rows were made without
    // them (a bill's outward lines): a line whose stored movement keeps none reads them so.
    std::optional<entries::DocStamp> rateStamp;
    // The stored rows the load kept (a bill's), read again otherwise.
    std::optional<KeptRows> stored;
};

// The header and lines as the document holds them (loaded: as the load read them, else read
// here). The rebuild writes the vouchers, links and movements anew from them and leaves these
// rows as they are, whichever window saved them: the counter bill and the older invoice forms
// fill columns of their own (the doctor and patient, the times, the typed rate), which a bill's
// own save would write otherwise. The stamp keeps the user, location, godown and cost centre
// the document was saved with. A line without a batch of its own (a product without batch
// control) whose stored movement is there gets that movement back among its rows, as Update
// Database makes it (the product's batch of the line's number and expiry, the line's godown and
// quantities) with the stockist and retail rates it has, so that the writer writes it over in
// place. A batch line of rows made without their batch rates (rateStamp) whose stored movement
// is missing reads its batch's rates as the bill's save does. Throws db::DbError.
void KeepStoredRows(db::Connection& cn, std::int32_t spId, entries::TradeDoc& doc,
                    const std::optional<entries::DocStamp>& rateStamp, const KeptRows* loaded)
{
    KeptRows read;
    if (!loaded)
        read.Read(cn, spId);
    const KeptRows& kept = loaded ? *loaded : read;
    doc.stamp.locId = kept.locId;
    doc.stamp.userId = kept.userId;
    doc.stamp.gdnId = kept.gdnId;
    doc.stamp.costId = kept.costId;
    doc.sp = kept.sp;
    if (kept.lines.size() != doc.lines.size())
        throw db::DbError(0, QStringLiteral("The document's lines changed meanwhile."));
    for (std::size_t i = 0; i < kept.lines.size(); ++i) {
        entries::TradeDocLine& line = doc.lines[i];
        const std::int32_t unitId = line.det.unitId;
        line.det = kept.lines[i].det;
        line.det.unitId = unitId;
        // The stock line and the movement leave from the line's own godown.
        const std::int32_t gdnId = *line.det.pGdnId;
        if (gdnId > 0) {
            line.sf2.pGdnId = gdnId;
            if (line.batch)
                line.batch->gdnId = gdnId;
        }
    }

    // A line's movement keeps the stockist and retail rates its save gave it (the counter bill
    // and the older invoice forms give none).
    std::map<std::int64_t, std::pair<double, double>> rates;
    for (auto m = cn.OpenRecordset(QStringLiteral("Select SPDetId, Rate1, Rate2 from PrdEntDet where SPId = ? and DocId = ?"),
                                   {spId, doc.stamp.docId});
         !m.EOF_(); m.MoveNext())
        rates.emplace(m.FieldInt(0), std::make_pair(m.FieldDouble(1), m.FieldDouble(2)));
    std::optional<lib::BatchBook> book;
    for (std::size_t k = 0; k < doc.lines.size(); ++k) {
        const auto it = rates.find(kept.lines[k].id);
        if (it == rates.end()) {
            if (rateStamp && doc.lines[k].batch)
                entries::SetOutwardBatchRates(*rateStamp, *doc.lines[k].batch);
            continue;
        }
        if (doc.lines[k].batch) {
            doc.lines[k].batch->rate1 = it->second.first;
            doc.lines[k].batch->rate2 = it->second.second;
        } else {
            const entries::SPDetRow& d = doc.lines[k].det;
            if (!book)
                book.emplace(cn, App::state().intNewId);
            entries::PrdEntDetRow m;
            m.prdEntId = book->Make({d.prdId, d.rgEntNo, d.rgPgNo, true}).prdEntId;
            m.gdnId = d.pGdnId.value_or(0);
            m.prdQty = d.qty + d.qty1;
            m.unitId = d.unitId;
            m.prdRate = d.rate;
            m.basQty = d.basQty;
            m.basRate = d.basRate;
            m.rate1 = it->second.first;
            m.rate2 = it->second.second;
            m.mrpRate = d.mrpRate;
            doc.lines[k].batch = m;
        }
    }
}

// The movements of the rewritten document's lines that had none and that the writer leaves out
// (products without batch control: their empty batch), written as Update Database completes
// them. Throws db::DbError.
void RewritePlainMoves(db::Connection& cn, std::int32_t spId, const entries::TradeDoc& rows)
{
    // A document whose every line is a batch line (or kept its movement) has all its movements
    // from the writer.
    if (std::all_of(rows.lines.begin(), rows.lines.end(), [](const entries::TradeDocLine& l) { return l.batch; }))
        return;
    yearend::FillDocBatchRows(cn, spId);
}

// The stock voucher and lines (and every other row the save states) of the stored document.
lib::Result<Rebuilt> RebuildStkVchr(db::Connection& cn, std::int32_t spId, int docId, const FormOptions& options)
{
    Rebuilt out;
    if (IsSales(docId)) {
        const entries::SalesOptions& so = options.sales;
        std::optional<entries::LoadedBill> loaded;
        {
            HeldBoxes held;
            // The rows alone: a line keeps the purchase rate stored with it, not the one shown today.
            loaded = entries::LoadBill(spId, so, entries::BillLoad::Rows, &out.stored.emplace());
            held.ThrowHeld();
        }
        if (!loaded)
            throw db::DbError(0, QStringLiteral("The document has no lines."));
        auto bill = std::make_shared<entries::SalesBill>(std::move(loaded->bill));
        // A line's movement keeps the rates its stored movement has (KeepStoredRows): they are
        // read for a line without one only.
        entries::BillSaveForm form;
        form.batchRates = false;
        lib::Result<entries::TradeDoc> rows = entries::BillRows(cn, *bill, so, &form);
        if (!rows)
            return rows.refusal();
        out.rows = std::move(rows.value());
        out.rateStamp = out.rows.stamp;
        const std::int32_t actId = out.rows.sp.act1Id;
        out.billWiseKey = [bill, actId](std::int32_t file1Id, double net) {
            return entries::BillWiseKey(bill->header, actId, file1Id, net);
        };
    } else {
        std::optional<entries::LoadedPurchase> loaded;
        {
            HeldBoxes held;
            // The rows alone: the keys are the links the rebuild keeps.
            loaded = entries::LoadPurchase(cn, spId, docId, entries::PurchaseLoad::Rows);
            held.ThrowHeld();
        }
        if (!loaded)
            throw db::DbError(0, QStringLiteral("The document has no lines."));
        auto doc = std::make_shared<entries::PurchaseDoc>(std::move(loaded->doc));
        out.rows = entries::PurchaseRows(cn, *doc);
        out.billWiseKey = [doc](std::int32_t file1Id, double net) {
            billwise::DocKey k = entries::PurchaseBillWiseKey(*doc, file1Id);
            k.amount = billwise::ToPaise(net);
            return k;
        };
    }
    return out;
}

// The accounting voucher of the rows posts the net on both sides.
void RebuildActVchr(entries::TradeDoc& rows, double net)
{
    if (!rows.file1)
        return;
    // The net of the stored lines under the options as they stand now, which the rows' own
    // totals rule (the options the lines were saved under) need not give.
    rows.totals.reset();
    rows.file1->docAmt = net;
    for (entries::File2Row& line : rows.file2)
        line.amt = net;
}

} // namespace

std::optional<lib::Refusal> RebuildBillWise(db::Connection& cn, const billwise::DocKey& key,
                                            std::unordered_map<std::int32_t, bool>* keeps)
{
    db::Connection& master = App::state().cnMaster;
    std::optional<bool> kept;
    if (keeps)
        if (const auto it = keeps->find(key.actId); it != keeps->end())
            kept = it->second;
    if (!kept) {
        kept = billwise::KeepsBillWise(master, key.actId);
        if (keeps)
            keeps->emplace(key.actId, *kept);
    }
    if (!*kept)
        return std::nullopt;
    // The party's name and group through the year's connection, inside the document's
    // transaction, as its save reads them.
    const billwise::Party party = billwise::AttachedParty(cn, key.actId);
    billwise::AdjDoc doc = billwise::ListEditItems(cn, party, key);
    if (doc.NeedsShrink()) {
        // Shrunk to its new amount, the document's own item is then spread over the party's
        // open items as any other rebuilt document's: a second run finds it settled.
        if (const lib::Result<> shrunk = billwise::SaveNegative(cn, doc); !shrunk)
            return shrunk.refusal();
        doc = billwise::ListEditItems(cn, party, key);
        if (doc.NeedsShrink())
            return std::nullopt;
    }
    billwise::AutoAdjust(doc);
    if (const lib::Result<> saved = billwise::SaveAdjustments(cn, doc); !saved)
        return saved.refusal();
    return std::nullopt;
}

std::vector<int> ReprocRequest::DocIds() const
{
    std::vector<int> ids;
    if (salPhrm)
        ids.push_back(entries::kDocWholesale);
    if (purPhrm)
        ids.push_back(entries::kDocPurchase);
    return ids;
}

lib::Result<> ResetData(const ReprocRequest& request)
{
    lib::AppState& s = App::state();
    db::Connection& cn = s.cnYear;
    const std::vector<int> ids = request.DocIds();
    const QString period = QStringLiteral(" and NewId = ? and OldId = ? and DocDate >= ? and DocDate <= ?)");
    const db::Params params{s.intNewId, s.intOldId, request.from, request.to};
    try {
        db::Transaction tr(cn);
        const QString vouchers =
            QStringLiteral("(select File1Id from File1 where DocId in (") + DocIdList(ids, true) + QLatin1Char(')') + period;
        cn.Execute(QStringLiteral("Delete from File2 where File1Id in ") + vouchers, params);
        cn.Execute(QStringLiteral("Delete from File1 where File1Id in ") + vouchers, params);
        const QString stock =
            QStringLiteral("(select SF1Id from SF1 where DocId in (") + DocIdList(ids, false) + QLatin1Char(')') + period;
        cn.Execute(QStringLiteral("Delete from SF2 where SF1Id in ") + stock, params);
        cn.Execute(QStringLiteral("Delete from SF1 where SF1Id in ") + stock, params);
        tr.Commit();
    } catch (const std::exception& e) {
        return FailureBox(lib::LibError::From(e), QStringLiteral("(Reset Data) "));
    }
    return {};
}

namespace {

// A stored line's amount in the rebuild's total: entries::CalTotAmt of its rate, quantity,
// both discounts and tax per unit, with a sale's add-on free goods, under the tax position and
// base given.
double LineAmount(bool sales, double rate, double qty, double disc1Val, double disc3Val, double exPUnit,
                  double addOnFG, const QString& prdExt5, int taxPos, int mrpRate)
{
    const int taxType = int(db::Val(prdExt5.trimmed().left(1)));
    return entries::CalTotAmt(rate, qty, disc1Val + disc3Val, exPUnit, taxType, taxPos, mrpRate, sales ? addOnFG : 0,
                              0, 0);
}

// The net of the line total with the header's charges and round-off, to two decimals.
double NetOf(double lines, double discVal, double sTaxVal, double surVal, double totVal, double addOthVal,
             double lessOthVal, double roundUp)
{
    return lib::R2(lines - discVal + sTaxVal + surVal + totVal + addOthVal - lessOthVal + roundUp);
}

// DocNetAmount of the document's stored rows as KeepStoredRows has read them into the rows
// (its lines in their stored order, its header's charges), without reading them again.
double StoredNetAmount(const entries::TradeDoc& rows, int docId, int taxPos, int mrpRate)
{
    const bool sales = IsSales(docId);
    double lines = 0;
    for (const entries::TradeDocLine& l : rows.lines) {
        const entries::SPDetRow& d = l.det;
        lines += LineAmount(sales, d.rate, d.qty, d.disc1Val, d.disc3Val, d.exPUnit.value_or(0), d.addOnFG, d.prdExt5,
                            taxPos, mrpRate);
    }
    const entries::SPRow& sp = rows.sp;
    return NetOf(lines, sp.discVal, sp.sTaxVal, sp.surVal, sp.totVal, sp.addOthVal, sp.lessOthVal, sp.roundUp);
}

} // namespace

double RebuildStkLines(db::Connection& cn, std::int32_t spId, int docId, int taxPos, int mrpRate)
{
    const bool sales = IsSales(docId);
    double total = 0;
    for (auto rs = cn.OpenRecordset(QStringLiteral("Select Rate, Qty, Disc1Val, Disc3Val, ExPUnit, AddOnFG, PrdExt5 "
                                                   "from SPDet where SPId = ? order by SrNo, SPDetId"),
                                    {spId});
         !rs.EOF_(); rs.MoveNext())
        total += LineAmount(sales, rs[0].toDouble(), rs[1].toDouble(), rs[2].toDouble(), rs[3].toDouble(),
                            rs[4].toDouble(), rs[5].toDouble(), rs[6].toString(), taxPos, mrpRate);
    return total;
}

double DocNetAmount(db::Connection& cn, std::int32_t spId, int docId, int taxPos, int mrpRate)
{
    const double lines = RebuildStkLines(cn, spId, docId, taxPos, mrpRate);
    auto sp = cn.OpenRecordset(QStringLiteral("Select DiscVal, STaxVal, SurVal, TOTVal, AddOthVal, LessOthVal, RoundUp "
                                              "from SP where SPId = ?"),
                               {spId});
    if (sp.EOF_())
        return lib::R2(lines);
    return NetOf(lines, sp[0].toDouble(), sp[1].toDouble(), sp[2].toDouble(), sp[3].toDouble(), sp[4].toDouble(),
                 sp[5].toDouble(), sp[6].toDouble());
}

namespace {

// RebuildStkLink's work; answers the document's keys as the links kept name them (the first
// link of each engine and its voucher), as the writer reads them, without a mark.
entries::TradeDocKeys KeepFirstLinks(db::Connection& cn, std::int32_t spId)
{
    struct Link {
        std::int32_t id, engn, trn;
    };
    std::vector<Link> links;
    for (auto rs = cn.OpenRecordset(QStringLiteral("Select MdlDefMId, EngnId, EngnFrTrnId from MdlsDefM where MdlId = ? "
                                                   "and EngnId in (1, 2) and MdlFrTrnId = ? order by MdlDefMId"),
                                    {kMdlPharma, spId});
         !rs.EOF_(); rs.MoveNext())
        links.push_back({std::int32_t(rs[0].toInt()), int(rs[1].toInt()), std::int32_t(rs[2].toInt())});
    // The first link of each engine stays (the writer rewrites it); the vouchers it names stay.
    std::int32_t kept[3] = {0, -1, -1};
    entries::TradeDocKeys keys;
    keys.spId = spId;
    for (const Link& l : links)
        if (kept[l.engn] < 0) {
            kept[l.engn] = l.trn;
            (l.engn == 1 ? keys.acctLinkId : keys.stkLinkId) = l.id;
            (l.engn == 1 ? keys.file1Id : keys.sf1Id) = l.trn;
        }
    bool seen[3] = {false, false, false};
    for (const Link& l : links) {
        if (!seen[l.engn]) {
            seen[l.engn] = true;
            continue;
        }
        cn.Execute(QStringLiteral("Delete from MdlsDefM where MdlDefMId = ?"), {l.id});
        if (l.trn <= 0 || l.trn == kept[l.engn])
            continue;
        if (l.engn == 1) {
            entries::DeleteVoucherRows(cn, l.trn);
        } else {
            cn.Execute(QStringLiteral("Delete from SF2 where SF1Id = ?"), {l.trn});
            cn.Execute(QStringLiteral("Delete from SF1 where SF1Id = ?"), {l.trn});
        }
    }
    return keys;
}

} // namespace

void RebuildStkLink(db::Connection& cn, std::int32_t spId)
{
    KeepFirstLinks(cn, spId);
}

namespace {

// keeps: the parties' bill-wise keeping as read so far in the run (none: read for this one).
std::optional<lib::Refusal> RebuildWith(db::Connection& cn, std::int32_t spId, int docId, const FormOptions& options,
                                        std::unordered_map<std::int32_t, bool>* keeps = nullptr)
{
    entries::TradeDocKeys keys = KeepFirstLinks(cn, spId);
    lib::Result<Rebuilt> rebuilt = RebuildStkVchr(cn, spId, docId, options);
    if (!rebuilt)
        return rebuilt.refusal();
    Rebuilt& r = rebuilt.value();
    KeepStoredRows(cn, spId, r.rows, r.rateStamp, r.stored ? &*r.stored : nullptr);
    const double net = StoredNetAmount(r.rows, docId, options.TaxPos(docId), options.MrpRate(docId));
    RebuildActVchr(r.rows, net);

    // Written over the keys just read, with nothing to compare (no mark). The writer's keys of
    // the document's new rows are counted on from the first Max it reads inside this
    // transaction, as one save after another would take them; no mark is taken after.
    entries::KeyRun run;
    if (auto refused = entries::WriteTradeDoc(cn, r.rows, keys, &run))
        return refused;
    RewritePlainMoves(cn, spId, r.rows);
    if (r.rows.file1)
        return RebuildBillWise(cn, r.billWiseKey(keys.file1Id, net), keeps);
    return std::nullopt;
}

} // namespace

std::optional<lib::Refusal> RebuildDocument(db::Connection& cn, std::int32_t spId, int docId)
{
    return RebuildWith(cn, spId, docId, FormOptions::Read());
}

lib::Result<int> ReprocDocuments(const ReprocRequest& request, const ReprocProgress& progress)
{
    lib::AppState& s = App::state();
    db::Connection& cn = s.cnYear;
    struct Doc {
        std::int32_t spId;
        int docId;
        QString pref;
        std::int64_t no;
        int lines;
    };
    std::vector<Doc> docs;
    int lineCount = 0;
    try {
        // The period's documents found through their date, each with its count of lines; one
        // without lines is passed over.
        for (auto rs = cn.OpenRecordset(QStringLiteral("Select SP.SPId, SP.DocId, SP.DocPref, SP.DocNo, (Select Count(*) "
                                                       "from SPDet where SPDet.SPId = SP.SPId) from SP where SP.DocId in (") +
                                            DocIdList(request.DocIds(), false) +
                                            QStringLiteral(") and SP.NewId = ? and SP.OldId = ? and SP.DocDate >= ? and "
                                                           "SP.DocDate <= ? order by SP.SPId"),
                                        {s.intNewId, s.intOldId, request.from, request.to});
             !rs.EOF_(); rs.MoveNext()) {
            if (rs.FieldInt(4) == 0)
                continue;
            docs.push_back({std::int32_t(rs[0].toInt()), int(rs[1].toInt()), rs[2].toString(), rs[3].toInt(),
                            int(rs[4].toInt())});
            lineCount += docs.back().lines;
        }
    } catch (const std::exception& e) {
        return FailureBox(lib::LibError::From(e), QStringLiteral("(Reprocess transactions) "));
    }
    if (docs.empty())
        return lib::Refuse(kNotFoundText, QStringLiteral("Not found any transaction"), ui::vbInformation);

    const FormOptions options = FormOptions::Read();
    // Whether a party keeps bill-wise items is its group's kind in the company master, which
    // the run does not change: read once a party.
    std::unordered_map<std::int32_t, bool> keeps;
    int done = 0;
    if (progress)
        progress(0, lineCount);
    for (const Doc& d : docs) {
        const auto named = [&d](lib::Refusal r) {
            r.text += QStringLiteral("\r\r") + DocClassName(d.docId) + QLatin1Char(' ') + d.pref.trimmed() +
                      QString::number(d.no);
            return r;
        };
        try {
            db::Transaction tr(cn);
            const std::optional<lib::Refusal> refused = RebuildWith(cn, d.spId, d.docId, options, &keeps);
            if (refused) {
                tr.Rollback();
                return named(*refused);
            }
            tr.Commit();
        } catch (const std::exception& e) {
            return named(FailureBox(lib::LibError::From(e), QStringLiteral("(Reprocess transactions) ")));
        }
        done += d.lines;
        if (progress)
            progress(done, lineCount);
    }
    return int(docs.size());
}

} // namespace maintenance
