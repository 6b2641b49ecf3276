#include "maintenance/recalc/Recalc.h"

#include "accounts/billwise/BillWise.h"
#include "accounts/billwise/PostingDefinitions.h"
#include "entries/document/TradeDocWriter.h"
#include "lib/AppState.h"
#include "lib/DocIds.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "lib/PrnSettings.h"
#include "maintenance/reprocess/Reprocess.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MsgBox.h"
#include "settings/CompanyPrefs.h"
#include "settings/FormOpt.h"

#include <cmath>
#include <vector>

namespace maintenance {

namespace {

constexpr int kRecalcMdlTrade = 20;
constexpr int kMdlExcise = 3;     // the links of the excise documents 1 and 2
constexpr int kMdlTrading = 2;    // the links of the trading documents (the standard bill)
constexpr int kMdlPatti = 26;
constexpr std::int32_t kRoundingAct = 26;
constexpr std::int32_t kPattiAct = 30;
constexpr std::int32_t kPattiGrp = 7;
constexpr int kPattiPostDocId = 220;

// The kinds of the posting definition (billwise::kPostKinds) the recalculation posts.
constexpr int kKindVat = 0, kKindCst = 1, kKindDisc = 4, kKindAddOth = 7, kKindLessOth = 8, kKindFirstPatti = 13;

double F(double v)
{
    return lib::R2(v);
}

QString Other(const QString& side)
{
    return side == billwise::kDebit ? billwise::kCredit : billwise::kDebit;
}

// A value a formula needs: a Null one ends the run as the runtime's invalid use of Null would.
double Need(const db::Value& v)
{
    if (v.isNull())
        throw db::DbError(94, QStringLiteral("Invalid use of Null"), 0, QString::fromUtf8(lib::kLibErrSource));
    return v.toDouble();
}

// The account group of a voucher line's account, read once per run.
class GroupOf {
public:
    std::int32_t operator()(std::int32_t actId, bool mainLine)
    {
        const auto key = std::make_pair(actId, mainLine);
        if (const auto it = cache_.find(key); it != cache_.end())
            return it->second;
        db::Connection& master = App::state().cnMaster;
        const std::int32_t grp = std::int32_t(
            lib::GetScalarOrThrow(master,
                                  mainLine ? QStringLiteral("Select ActGrpMst.ActGrpId from ActGrpMst, ActMst where "
                                                            "ActMst.ActGrpId = ActGrpMst.ActGrpId and ActMst.ActId = ?")
                                           : QStringLiteral("Select ActGrpId from ActMst where ActId = ?"),
                                  {actId})
                .toDouble());
        cache_.emplace(key, grp);
        return grp;
    }

private:
    std::map<std::pair<std::int32_t, bool>, std::int32_t> cache_;
};

// What the rebuilt lines of a voucher keep of its stored ones: the cheque date and cost centre
// its document's save wrote on every line (read from its first line), so a recalculation of
// an untouched document rewrites its lines as they were and a cost centre chosen on the
// document stays. A voucher without lines takes what a save writes: no cheque date, the
// owner's cost centre (none when it has none).
struct KeptLineColumns {
    QDate chqDate;
    std::optional<std::int32_t> aCostId;
};

KeptLineColumns KeptColumns(db::Connection& cn, std::int32_t file1Id, std::int32_t ownerCostId)
{
    KeptLineColumns kept;
    if (ownerCostId > 0)
        kept.aCostId = ownerCostId;
    if (file1Id <= 0)
        return kept;
    auto rs = cn.OpenRecordset(
        QStringLiteral("Select ChqDate, ACostId from File2 where File1Id = ? order by File2Id limit 1"), {file1Id});
    if (rs.EOF_())
        return kept;
    kept.chqDate = rs[0].toDate();
    kept.aCostId = rs[1].isNull() ? std::nullopt : std::optional<std::int32_t>(std::int32_t(rs[1].toInt()));
    return kept;
}

// The voucher's lines as the writer takes them, each with its account's group.
std::vector<entries::VoucherLineRows> LineRows(const std::vector<VoucherLine>& lines, GroupOf& groups,
                                               const KeptLineColumns& kept)
{
    std::vector<entries::VoucherLineRows> rows;
    rows.reserve(lines.size());
    for (const VoucherLine& l : lines) {
        entries::VoucherLineRows r;
        r.file2.grpId = l.grpId > 0 ? l.grpId : groups(l.actId, l.mainLine);
        r.file2.actId = l.actId;
        r.file2.actEffect = l.actEffect;
        r.file2.amt = F(l.amt);
        r.file2.chqNo = l.tag;
        r.file2.chqDate = kept.chqDate;
        r.file2.aCostId = kept.aCostId;
        rows.push_back(std::move(r));
    }
    return rows;
}

// What a voucher of a document or Patti is made of when it has to be written anew.
struct VoucherOwner {
    int mdlId = 0;              // the module of its posting link
    std::int32_t ownerId = 0;   // MdlFrTrnId: the SPId or Patti1Id
    int docId = 0;
    QString docPref;
    std::int64_t docNo = 0;
    QDate docDate;
    QString docRmk;
    std::int32_t grpId = 0, actId = 0;
    QString partySide;
    double amount = 0;
    std::int32_t userId = 0, costId = 0;
};

// The voucher's header as the writer takes it: the stored row with the new amount, or a new
// header of the owner's party.
struct VoucherHead {
    entries::DocStamp stamp;
    entries::File1Row row;
};

VoucherHead NewHead(const VoucherOwner& o)
{
    lib::AppState& s = App::state();
    VoucherHead h;
    h.stamp.newId = s.intNewId;
    h.stamp.oldId = s.intOldId;
    h.stamp.locId = s.intLocId;
    h.stamp.userId = o.userId;
    h.stamp.costId = o.costId;
    h.stamp.docId = o.docId;
    h.stamp.docDate = o.docDate;
    h.stamp.docPref = o.docPref;
    h.stamp.docNo = std::int32_t(o.docNo);
    h.row.docTime.clear();
    h.row.grpId = o.grpId;
    h.row.actId = o.actId;
    h.row.actEffect = o.partySide;
    h.row.docAmt = F(o.amount);
    h.row.docRmk = o.docRmk;
    // As a document's save writes its voucher: no cheque, no cheque date.
    return h;
}

// The stored header, with the amount given (none: the stored amount).
std::optional<VoucherHead> StoredHead(db::Connection& cn, std::int32_t file1Id, std::optional<double> amount)
{
    auto rs = cn.OpenRecordset(QStringLiteral("Select NewId, OldId, LocId, UserId, CostId, DocId, DocDate, DocPref, DocNo, "
                                              "SttsId, SManId, DocTime, GrpId, ActId, ActEffect, DocRmk, ChqNo, ChqDate, "
                                              "DrawnBank, LnId, LinkId, File1Ext, DocAmt from File1 where File1Id = ?"),
                               {file1Id});
    if (rs.EOF_())
        return std::nullopt;
    VoucherHead h;
    h.stamp.newId = std::int32_t(rs[0].toInt());
    h.stamp.oldId = std::int32_t(rs[1].toInt());
    h.stamp.locId = std::int32_t(rs[2].toInt());
    h.stamp.userId = std::int32_t(rs[3].toInt());
    h.stamp.costId = std::int32_t(rs[4].toInt());
    h.stamp.docId = int(db::Val(rs[5].toString()));
    h.stamp.docDate = rs[6].toDate();
    h.stamp.docPref = rs[7].toString();
    h.stamp.docNo = std::int32_t(rs[8].toInt());
    h.row.sttsId = rs[9].toString();
    h.row.sManId = std::int32_t(rs[10].toInt());
    h.row.docTime = rs[11].toString();
    h.row.grpId = std::int32_t(rs[12].toInt());
    h.row.actId = std::int32_t(rs[13].toInt());
    h.row.actEffect = rs[14].toString();
    h.row.docRmk = rs[15].toString();
    h.row.chqNo = rs[16].toString();
    h.row.chqDate = rs[17].toDate();
    h.row.drawnBank = std::int32_t(rs[18].toInt());
    h.row.lnId = std::int32_t(rs[19].toInt());
    h.row.linkId = std::int32_t(rs[20].toInt());
    h.row.file1Ext = rs[21].toString();
    h.row.docAmt = amount ? F(*amount) : rs[22].toDouble();
    return h;
}

// The voucher of the owner brought to its amount with the given lines, through its posting
// link: the linked header keeps all but its amount; a linked header that is gone is written
// again under the linked id; without a link a header and its link are added. Returns the
// voucher's File1Id. Throws db::DbError.
std::int32_t PostVoucher(db::Connection& cn, const VoucherOwner& o, const std::vector<VoucherLine>& lines,
                         GroupOf& groups)
{
    const lib::Refusal gone = lib::Refuse(QStringLiteral("The voucher was deleted meanwhile."), kRecalcErrorTitle);
    std::int32_t linkId = 0;
    std::int32_t file1Id = 0;
    {
        // A trading document's save (the standard bill) links its voucher under module 2: found
        // as well, so its voucher is brought up to date rather than posted a second time.
        const int alsoMdlId = o.mdlId == kRecalcMdlTrade ? kMdlTrading : o.mdlId;
        auto rs = cn.OpenRecordset(QStringLiteral("Select MdlDefMId, EngnFrTrnId from MdlsDefM where MdlId in (?, ?) And "
                                                  "EngnId = 1 And MdlFrTrnId = ? order by MdlDefMId"),
                                   {o.mdlId, alsoMdlId, o.ownerId});
        if (!rs.EOF_()) {
            linkId = std::int32_t(rs[0].toInt());
            file1Id = std::int32_t(rs[1].toInt());
        }
    }
    std::optional<VoucherHead> head;
    if (file1Id > 0) {
        head = StoredHead(cn, file1Id, o.amount);
        if (!head) {
            // The header is written again under the id its link names.
            cn.Execute(QStringLiteral("Insert into File1 (File1Id, DocPref, DocNo) values (?, ?, ?)"),
                       {file1Id, o.docPref, o.docNo});
            head = NewHead(o);
        }
    } else {
        head = NewHead(o);
    }
    const KeptLineColumns kept = KeptColumns(cn, file1Id, o.costId);
    if (auto refused = entries::WriteVoucher(cn, head->stamp, head->row, LineRows(lines, groups, kept), file1Id, gone))
        throw db::DbError(0, refused->text);
    if (linkId > 0) {
        cn.Execute(QStringLiteral("Update MdlsDefM set EngnFrTrnId = ?, EngnToTrnId = ? where MdlDefMId = ? and "
                                  "EngnFrTrnId <> ?"),
                   {file1Id, file1Id, linkId, file1Id});
    } else {
        const std::int64_t id = lib::GetNextIdOrThrow(cn, QStringLiteral("Select max(MdlDefMId) from MdlsDefM"));
        cn.Execute(QStringLiteral("Insert into MdlsDefM (MdlDefMId, MdlId, MdlEntType, MdlFrDate, MdlToDate, MdlFrTrnId, "
                                  "MdlToTrnId, EngnId, EngnDat, EngnEntType, EngnFrTrnId, EngnToTrnId) values (?, ?, '1', "
                                  "?, ?, ?, ?, 1, ?, '1', ?, ?)"),
                   {id, o.mdlId, o.docDate, o.docDate, o.ownerId, o.ownerId, App::state().strEngnDat, file1Id, file1Id});
    }
    return file1Id;
}

// The party's bill-wise rows of the document: listed as for an edited document and saved.
std::optional<lib::Refusal> PostBillWise(db::Connection& cn, const VoucherOwner& o, int dueDays, std::int32_t file1Id)
{
    lib::AppState& s = App::state();
    billwise::DocKey key;
    key.newId = s.intNewId;
    key.oldId = s.intOldId;
    key.actId = o.actId;
    key.svActEff = o.partySide;
    key.locId = s.intLocId;
    key.docId = o.docId;
    key.docPref = o.docPref;
    key.docNo = o.docNo;
    key.docDate = o.docDate;
    key.dueDate = o.docDate.addDays(dueDays);
    key.qnActEff = Other(o.partySide);
    key.file1Id = file1Id;
    key.amount = billwise::ToPaise(o.amount);
    return RebuildBillWise(cn, key);
}

// The accounts of the definition's kinds (0 when none).
struct PostAccounts {
    std::optional<billwise::PostDef> def;
    std::int32_t Of(int kind) const { return def ? def->accounts[std::size_t(kind)] : 0; }
};

// The round-off of the net by the company's rounding step, read once per run.
double RoundNet(const RecalcOptions& o, double net)
{
    if (!o.roundValid)
        return net;
    lib::AppState& s = App::state();
    return lib::RoundNetAmt(s.cnSystem, std::int16_t(s.intNewId), net, o.roundCode.toInt(), o.roundStyle);
}

struct DocHeader {
    std::int32_t spId = 0;
    int docId = 0;
    QString docPref;
    std::int64_t docNo = 0;
    QDate docDate;
    int dueDays = 0;
    std::int32_t grp1Id = 0, act1Id = 0, act2Id = 0, userId = 0, costId = 0;
    QString docRmk;
    db::Value discRate, sTaxRate, addOthRate, lessOthRate, totRate, surRate;
    QString sTaxType;
    // Saved by a form that posts its net as it is, without a round-off: the counter bill and
    // the older invoice with the godowns on its lines, which alone store the time "00:00" in
    // RemvTime of a sales invoice (the invoice forms store the area there).
    bool netAsIs = false;
};

// The footer of the document computed from its line totals, written into its header.
void RecalcHeader(db::Connection& cn, const DocHeader& h, const RecalcClass& cls, const RecalcOptions& o, int taxPos,
                  RecalcTotals& t)
{
    const int docId = h.docId;
    // The general invoice keeps its footer tax whatever its type, and the retail bill, which
    // stores no type, is reckoned the same way (a choice where the rules leave it open).
    if (docId == 93 || docId == 210) {
        t.FD = F(t.L * Need(h.discRate) / 100);
        t.FT = taxPos == 2 ? 0 : F((t.L - t.FD) * Need(h.sTaxRate) / 100);
        t.AO = F((t.L - t.FD + t.FT) * Need(h.addOthRate) / 100);
        t.LO = F((t.L - t.FD + t.FT + t.AO) * Need(h.lessOthRate) / 100);
        t.N = t.L - t.FD + t.FT + t.AO - t.LO;
        t.R = h.netAsIs ? F(t.N) : RoundNet(o, t.N);
        t.RU = h.netAsIs ? 0 : F(t.R - t.N);
        cn.Execute(QStringLiteral("Update SP set DiscVal = ?, STaxVal = ?, AddOthVal = ?, LessOthVal = ?, RoundUp = ? "
                                  "where SPId = ?"),
                   {t.FD, t.FT, t.AO, t.LO, t.RU, h.spId});
        return;
    }
    // The excise trading invoice (2) is reckoned from its lines' gross amounts, and its footer
    // tax whatever the tax position (a choice where the rules leave it open).
    const bool gross = docId == 2;
    const double base = gross ? t.G : t.L;
    const QString type = h.sTaxType.trimmed();
    t.FD = F(base * Need(h.discRate) / 100);
    double tax = 0;
    if ((taxPos != 2 || gross) && (type == QLatin1String("1") || type == QLatin1String("2"))) {
        tax = F((base - t.FD) * Need(h.sTaxRate) / 100);
        if (cls.exciseMfg && o.exciseWhole)
            tax = std::nearbyint(tax);   // half to even
        (type == QLatin1String("1") ? t.FT : t.FC) = tax;
    }
    // Add other of these types: on the net after discount and footer VAT (a choice where the
    // rules leave it open).
    t.AO = h.addOthRate.isNull() ? 0 : F((base - t.FD + t.FT) * h.addOthRate.toDouble() / 100);
    t.TOT = F((base - t.FD + t.FT) * Need(h.totRate) / 100);
    t.LO = F((base - t.FD + t.FT + t.AO + t.TOT) * Need(h.lessOthRate) / 100);
    if (docId == 1)
        t.SU = F(t.FT * Need(h.surRate) / 100);
    const double x = type == QLatin1String("1") ? t.FT : type == QLatin1String("2") ? t.FC : 0;
    const double n = base - t.FD + x + t.AO + t.TOT - t.LO + t.SU;
    t.N = gross ? n : F(n);
    if (docId == 86 || docId == 96 || docId == 97 || docId == 1) {
        t.R = t.N;
        t.RU = 0;
    } else {
        t.R = F(RoundNet(o, t.N));
        t.RU = F(t.R - t.N);
    }
    const bool typed = type == QLatin1String("1") || type == QLatin1String("2");
    cn.Execute(QStringLiteral("Update SP set DiscVal = ?, STaxVal = case when ? then ? else STaxVal end, AddOthVal = ?, "
                              "TOTVal = ?, LessOthVal = ?, SurVal = case when ? then ? else SurVal end, RoundUp = ? "
                              "where SPId = ?"),
               {t.FD, typed ? 1 : 0, F(tax), t.AO, t.TOT, t.LO, docId == 1 ? 1 : 0, t.SU, t.RU, h.spId});
}

// The lines of the document computed again and written; the sums go into the totals.
void RecalcLines(db::Connection& cn, std::int32_t spId, int docId, RecalcTotals& t,
                 const RecalcProgress& progress)
{
    struct Line {
        std::int32_t id;
        double d1, d3, tax;
        bool taxInDisc2;
    };
    std::vector<Line> out;
    {
        auto rs = cn.OpenRecordset(QStringLiteral("Select SPDetId, Qty, Rate, Disc1Rate, Disc3Rate, ExRate, PrdExt5, AddOnFG, "
                                                  "ExPUnit, Disc2Rate, Disc2Val from SPDet where SPId = ? order by SPDetId"),
                                   {spId});
        for (; !rs.EOF_(); rs.MoveNext()) {
            const double g = Need(rs[1]) * Need(rs[2]);
            const double d1 = F(g * Need(rs[3]) / 100);
            const double d3 = F((g - d1) * rs[4].toDouble() / 100);
            const QString type = rs[6].toString().left(1);
            // The standard bill's window keeps a line's tax rate and value in Disc2Rate and
            // Disc2Val, the other bills in ExRate and ExPUnit.
            const bool taxInDisc2 = docId == lib::doc::kStdSales && rs[5].toDouble() == 0 && rs[9].toDouble() != 0;
            const double taxRate = taxInDisc2 ? rs[9].toDouble() : rs[5].toDouble();
            double tax = 0;
            if (type == QLatin1String("1") || type == QLatin1String("2"))
                tax = F((g - d1 - d3) * taxRate / 100);
            else   // another tax type keeps its value (a choice where the rules leave it open)
                tax = taxInDisc2 ? rs[10].toDouble() : rs[8].toDouble();
            const double lt = F(g - d1 - d3 + tax + Need(rs[7]));
            t.L += lt;
            t.G += F(g);
            t.LD += d1 + d3;
            if (type == QLatin1String("1"))
                t.LV += tax;
            else if (type == QLatin1String("2"))
                t.LC += tax;
            out.push_back({std::int32_t(rs[0].toInt()), d1, d3, tax, taxInDisc2});
        }
    }
    const int total = int(out.size()) + 1;
    int done = 0;
    for (const Line& l : out) {
        if (l.taxInDisc2)
            cn.Execute(QStringLiteral("Update SPDet set Disc1Val = ?, Disc2Val = ?, Disc3Val = ? where SPDetId = ?"),
                       {l.d1, l.tax, l.d3, l.id});
        else   // the line's tax rate stays as typed, with the tax in the footer too
            cn.Execute(QStringLiteral("Update SPDet set Disc1Val = ?, ExPUnit = ?, Disc3Val = ? where SPDetId = ?"),
                       {l.d1, l.tax, l.d3, l.id});
        if (progress)
            progress(2, ++done, total);
    }
}

// The lines of a document's voucher from its totals on its posting definition.
std::vector<VoucherLine> DocVoucherLines(const DocHeader& h, const QString& p, const RecalcTotals& t,
                                         const PostAccounts& post)
{
    const QString other = Other(p);
    double m = t.R - t.RU;
    bool any = false;
    struct Kind {
        int kind;
        bool looked;
        double change;
        bool written;
        const char* tag;
        const QString* side;
        double amt;
    };
    const Kind kinds[] = {
        {kKindDisc, t.FD + t.LD > 0, t.FD + t.LD, t.FD + t.LD > 0, "6", &p, t.FD + t.LD},
        {kKindCst, t.LC + t.FC > 0, -t.FC, t.LC > 0 || t.FC > 0, "22", &other, t.FC},
        {kKindVat, t.LV + t.FT > 0, -(t.LV + t.FT), t.LV + t.FT > 0, "7", &other, t.LV + t.FT},
        {kKindAddOth, t.AO > 0, -t.AO, t.AO > 0, "8", &other, t.AO},
        {kKindLessOth, t.LO > 0, t.LO, t.LO > 0, "9", &p, t.LO},
    };
    std::vector<VoucherLine> kindLines[5];
    for (std::size_t i = 0; i < std::size(kinds); ++i) {
        const Kind& k = kinds[i];
        const std::int32_t act = k.looked ? post.Of(k.kind) : 0;
        if (act <= 0)
            continue;
        any = true;
        m += k.change;
        if (k.written)
            kindLines[i].push_back({act, *k.side, k.amt, QString::fromLatin1(k.tag)});
    }
    if (!any)
        m = t.R;
    std::vector<VoucherLine> lines;
    lines.push_back({h.docId == 1 ? h.act1Id : h.act2Id, other, m, QString(), true});
    // Written in the order discount, VAT, CST, add other, less other.
    for (const int i : {0, 2, 1, 3, 4})
        lines.insert(lines.end(), kindLines[i].begin(), kindLines[i].end());
    if (any && t.RU != 0)
        lines.push_back({kRoundingAct, t.RU > 0 ? other : p, std::abs(t.RU), QStringLiteral("17")});
    return lines;
}

// Whether any amount of the document needs its posting definition.
bool NeedsDefinition(const RecalcTotals& t)
{
    return t.FD + t.LD > 0 || t.FT + t.FC + t.LV + t.LC > 0 || t.AO > 0 || t.LO > 0;
}

DocHeader ReadHeader(db::Connection& cn, std::int32_t spId, bool* found)
{
    DocHeader h;
    auto rs = cn.OpenRecordset(QStringLiteral("Select SPId, DocId, DocPref, DocNo, DocDate, DueDays, Grp1Id, Act1Id, Act2Id, "
                                              "UserId, CostId, DocRmk, DiscRate, STaxRate, AddOthRate, LessOthRate, TOTRate, "
                                              "SurRate, STaxType, RemvTime from SP where SPId = ?"),
                               {spId});
    *found = !rs.EOF_();
    if (!*found)
        return h;
    h.spId = spId;
    h.docId = int(rs[1].toInt());
    h.docPref = rs[2].toString();
    h.docNo = rs[3].toInt();
    h.docDate = rs[4].toDate();
    // A Null of credit days is no credit (the due date is the document's date).
    h.dueDays = int(db::Val(rs[5].toString()));
    h.grp1Id = std::int32_t(rs[6].toInt());
    h.act1Id = std::int32_t(rs[7].toInt());
    h.act2Id = std::int32_t(rs[8].toInt());
    h.userId = std::int32_t(rs[9].toInt());
    h.costId = std::int32_t(rs[10].toInt());
    h.docRmk = rs[11].toString();
    h.discRate = rs[12];
    h.sTaxRate = rs[13];
    h.addOthRate = rs[14];
    h.lessOthRate = rs[15];
    h.totRate = rs[16];
    h.surRate = rs[17];
    h.sTaxType = rs[18].toString();
    h.netAsIs = (h.docId == 93 || h.docId == 210) && rs[19].toString().trimmed() == QLatin1String("00:00");
    return h;
}

lib::Result<RecalcTotals> RecalcWith(db::Connection& cn, std::int32_t spId, const RecalcClass& cls,
                                     const RecalcOptions& o, GroupOf& groups, const RecalcProgress& progress)
{
    RecalcTotals t;
    bool found = false;
    const DocHeader h = ReadHeader(cn, spId, &found);
    if (!found)
        return t;   // deleted meanwhile: nothing to recalculate
    const int taxPos = o.TaxPos(h.docId);
    RecalcLines(cn, spId, h.docId, t, progress);
    RecalcHeader(cn, h, cls, o, taxPos, t);

    lib::AppState& s = App::state();
    PostAccounts post;
    if (NeedsDefinition(t))
        post.def = billwise::PostDefFor(s.cnSetting, s.intNewId, s.intOldId, h.docId, h.docDate);
    const QString p = QString::fromLatin1(cls.partySide);
    VoucherOwner owner;
    owner.mdlId = h.docId == 1 || h.docId == 2 ? kMdlExcise : kRecalcMdlTrade;
    owner.ownerId = spId;
    owner.docId = h.docId;
    owner.docPref = h.docPref;
    owner.docNo = h.docNo;
    owner.docDate = h.docDate;
    owner.docRmk = h.docRmk;
    owner.grpId = h.grp1Id;
    owner.actId = h.act1Id;
    owner.partySide = p;
    owner.amount = t.R;
    owner.userId = h.userId;
    owner.costId = h.costId;
    const std::int32_t file1Id = PostVoucher(cn, owner, DocVoucherLines(h, p, t, post), groups);
    if (progress)
        progress(2, 0, 0);
    if (auto refused = PostBillWise(cn, owner, h.dueDays, file1Id))
        return *refused;
    return t;
}

} // namespace

int RecalcOptions::TaxPos(int docId) const
{
    if (docId == 93 || docId == 210)
        return salesTaxPos;
    if (docId == 92)
        return purTaxPos;
    return billTaxPos;
}

RecalcOptions LoadRecalcOptions()
{
    lib::AppState& s = App::state();
    RecalcOptions o;
    const settings::FormOpts bill = settings::ReadFormOpts(QStringLiteral("frmSalBilNew"));
    o.billTaxPos = bill.Digit(settings::formopt::kTaxPos);
    o.salesTaxPos = settings::ReadFormOpts(QStringLiteral("FrmSalesPhrmI")).Digit(settings::formopt::kTaxPos);
    o.purTaxPos = settings::ReadFormOpts(QStringLiteral("FrmPurPhrmI")).Digit(settings::formopt::kTaxPos);
    const QString discOpt = QStringLiteral("Please go the menu 'Utilities\\Entry Form Settings' and select 'Discount options'");
    if (bill.Digit(settings::formopt::kDisc) <= 0)
        o.notices << QStringLiteral("You have not defined that how the discount is to be calculated.") + discOpt;
    if (bill.Digit(settings::formopt::kTaxPos) <= 0)
        o.notices << QStringLiteral("You had not defined where you want tax, in footer or in products.") + discOpt;
    if (bill.Digit(settings::formopt::kFreeQty) == 0)
        o.notices << QStringLiteral("You have not defined Free Qty should be given or not.") +
                         QStringLiteral("Please go the menu 'Utilities\\Entry Form Settings' and select 'Free Qty Option'");
    if (bill.Digit(settings::formopt::kTaxExempt) == 0)
        o.notices << QStringLiteral("You have not defined Exempted Rate should be or not.") +
                         QStringLiteral("Please go the menu 'Utlities\\Entry Form Settings' and select 'Exempted Rate Option'");
    const lib::ScalarValue res1 =
        lib::GetScalar(s.cnSystem, QStringLiteral("Select NewRes1 from NewMst where NewId = ?"), {s.intNewId});
    const lib::ScalarValue res2 =
        lib::GetScalar(s.cnSystem, QStringLiteral("Select NewRes2 from NewMst where NewId = ?"), {s.intNewId});
    o.exciseWhole = settings::OptDigit(res2.value().toString(), 21) == 1;
    // Without the company's row the nets stay as they are, without a word.
    if (!res1.isEmpty()) {
        const QString options = res1.value().toString();
        o.roundCode = settings::OptChar(options, settings::pref::kRoundStep);
        o.roundStyle = settings::OptDigit(options, settings::pref::kRoundStyle);
        o.roundValid = o.roundCode.size() == 1 && o.roundCode.at(0) >= u'1' && o.roundCode.at(0) <= u'6';
        if (o.roundCode.isEmpty())
            o.notices << QStringLiteral("Rounding value is not given in database");
        else if (!o.roundValid && o.roundCode != QLatin1String("0"))
            o.notices << QStringLiteral("Rounding value is not given properly");
    }
    return o;
}

void ClearRecalcTotals(RecalcTotals& t)
{
    t = RecalcTotals{};
}

lib::Refusal RecalcErrorBox(const std::exception& e)
{
    const lib::LibError err = lib::LibError::From(e);
    lib::Refusal r = lib::Refuse(lib::DbErrorBoxText(QStringLiteral("Kestrova library detected following error."), err, false),
                                 kRecalcErrorTitle, ui::vbCritical);
    r.error = err;
    return r;
}

lib::Result<RecalcTotals> RecalcDocument(db::Connection& cn, std::int32_t spId, const RecalcClass& cls,
                                         const RecalcOptions& options)
{
    GroupOf groups;
    return RecalcWith(cn, spId, cls, options, groups, {});
}

lib::Result<int> RecalcDocClass(const RecalcClass& cls, const RecalcOptions& options, const RecalcProgress& progress)
{
    lib::AppState& s = App::state();
    db::Connection& cn = s.cnYear;
    const QString list = QString::fromLatin1(cls.docIds);
    if (list.trimmed().isEmpty())
        return 0;
    struct Doc {
        std::int32_t spId;
        int lines;
    };
    std::vector<Doc> docs;
    int rows = 0;
    try {
        for (auto rs = cn.OpenRecordset(QStringLiteral("Select SP.SPId, Count(*) from SP, SPDet where SP.NewId = ? And "
                                                       "SP.OldId = ? And SP.SPId = SPDet.SPId And SP.DocId in (") +
                                            list + QStringLiteral(") group by SP.SPId order by SP.SPId"),
                                        {s.intNewId, s.intOldId});
             !rs.EOF_(); rs.MoveNext()) {
            docs.push_back({std::int32_t(rs[0].toInt()), int(rs[1].toInt())});
            rows += docs.back().lines;
        }
    } catch (const std::exception& e) {
        return RecalcErrorBox(e);
    }
    if (docs.empty())
        return 0;
    GroupOf groups;
    int done = 0;
    if (progress)
        progress(1, 0, rows);
    for (const Doc& d : docs) {
        try {
            db::Transaction tr(cn);
            const lib::Result<RecalcTotals> r = RecalcWith(cn, d.spId, cls, options, groups, progress);
            if (!r) {
                tr.Rollback();
                if (progress)
                    progress(2, 0, 0);
                return r.refusal();
            }
            tr.Commit();
        } catch (const std::exception& e) {
            if (progress)
                progress(2, 0, 0);
            return RecalcErrorBox(e);
        }
        done += d.lines;
        if (progress)
            progress(1, done, rows);
    }
    if (progress)
        progress(1, 0, 0);
    return int(docs.size());
}

lib::Result<> SetClassTaxType(const RecalcClass& cls)
{
    if (cls.taxTypeDocId == 0)
        return {};
    lib::AppState& s = App::state();
    try {
        db::Transaction tr(s.cnYear);
        // Only a type not given becomes VAT; a stored CST stays CST.
        s.cnYear.Execute(QStringLiteral("Update SP set STaxType = '1' where DocId = ? and (STaxType is Null or "
                                        "Trim(STaxType) = '')"),
                         {cls.taxTypeDocId});
        tr.Commit();
    } catch (const std::exception& e) {
        return RecalcErrorBox(e);
    }
    return {};
}

void RebuildDocLines(db::Connection& cn, std::int32_t file1Id, const std::vector<VoucherLine>& lines)
{
    std::optional<VoucherHead> head = StoredHead(cn, file1Id, std::nullopt);
    const lib::Refusal gone = lib::Refuse(QStringLiteral("The voucher was deleted meanwhile."), kRecalcErrorTitle);
    if (!head)
        throw db::DbError(0, gone.text);
    GroupOf groups;
    const KeptLineColumns kept = KeptColumns(cn, file1Id, head->stamp.costId);
    if (auto refused =
            entries::WriteVoucher(cn, head->stamp, head->row, LineRows(lines, groups, kept), file1Id, gone))
        throw db::DbError(0, refused->text);
}

void RebuildPattiLines(db::Connection& cn, std::int32_t file1Id, const std::vector<VoucherLine>& lines)
{
    RebuildDocLines(cn, file1Id, lines);
}

lib::Result<int> RecalcPatti(const RecalcProgress& progress)
{
    lib::AppState& s = App::state();
    db::Connection& cn = s.cnYear;
    int count = 0;
    try {
        db::Transaction tr(cn);
        struct Patti {
            VoucherOwner owner;
            int dueDays = 0;
            double charges[8] = {};
        };
        std::vector<Patti> pattis;
        for (auto rs = cn.OpenRecordset(QStringLiteral("Select Patti1Id, DocId, DocPref, DocNo, DocDate, DueDays, Grp1Id, "
                                                       "Act1Id, NetAmt, DocRmk, ComAmt, HamAmt, KirAmt, TolAmt, ChatAmt, "
                                                       "WarAmt, OthExp, Ext1 from Patti1 where NewId = ? And OldId = ? "
                                                       "order by Patti1Id"),
                                        {s.intNewId, s.intOldId});
             !rs.EOF_(); rs.MoveNext()) {
            Patti p;
            p.owner.mdlId = kMdlPatti;
            p.owner.ownerId = std::int32_t(rs[0].toInt());
            p.owner.docId = int(rs[1].toInt());
            p.owner.docPref = rs[2].toString();
            p.owner.docNo = rs[3].toInt();
            p.owner.docDate = rs[4].toDate();
            p.dueDays = int(db::Val(rs[5].toString()));
            p.owner.grpId = std::int32_t(rs[6].toInt());
            p.owner.actId = std::int32_t(rs[7].toInt());
            p.owner.amount = F(rs[8].toDouble());
            p.owner.docRmk = rs[9].toString();
            p.owner.partySide = billwise::kCredit;
            p.owner.userId = s.intUserId;
            for (int i = 0; i < 8; ++i)
                p.charges[i] = rs[10 + i].toDouble();
            pattis.push_back(p);
        }
        GroupOf groups;
        if (progress && !pattis.empty())
            progress(1, 0, int(pattis.size()));
        for (const Patti& p : pattis) {
            // A Patti without a definition still gets its lines rebuilt: the main line at its net.
            const std::optional<billwise::PostDef> def =
                billwise::PostDefFor(s.cnSetting, s.intNewId, s.intOldId, kPattiPostDocId, p.owner.docDate);
            double m = p.owner.amount;
            std::vector<VoucherLine> charges;
            for (int i = 0; i < 8; ++i) {
                if (!(p.charges[i] > 0) || !def)
                    continue;
                const std::int32_t act = def->accounts[std::size_t(kKindFirstPatti + i)];
                if (act <= 0)
                    continue;
                m += p.charges[i];
                charges.push_back({act, billwise::kCredit, p.charges[i], QString::number(25 + i)});
            }
            // The main line sits in the purchase group whatever the account's own.
            std::vector<VoucherLine> lines{{kPattiAct, billwise::kDebit, m, QString(), false, kPattiGrp}};
            lines.insert(lines.end(), charges.begin(), charges.end());
            const std::int32_t file1Id = PostVoucher(cn, p.owner, lines, groups);
            if (auto refused = PostBillWise(cn, p.owner, p.dueDays, file1Id)) {
                tr.Rollback();
                return *refused;
            }
            ++count;
            if (progress)
                progress(1, count, int(pattis.size()));
        }
        tr.Commit();
    } catch (const std::exception& e) {
        if (progress)
            progress(1, 0, 0);
        return RecalcErrorBox(e);
    }
    if (progress)
        progress(1, 0, 0);
    return count;
}

} // namespace maintenance
