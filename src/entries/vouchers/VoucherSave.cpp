/*
 * Turns a voucher held in memory into its stored rows and back, and works out the bill-wise calls
 * that go with it. A save passes through three functions in order: BillWisePlan compares the
 * voucher with its stored lines, GatherVoucherBillWise turns the plan into rows, and SaveVoucher
 * writes them together with the voucher in one lib::RunCompanySave. LoadVoucher fills the
 * VoucherState (old party, side, prefix, number and mark) against which a later plan, save or
 * delete is checked, so an edit has to start from it. Refusals carry a VoucherRefused value as
 * their reason, which is how a caller tells the cases apart.
 */
#include "entries/vouchers/VoucherSave.h"

#include "accounts/billwise/BillWise.h"
#include "entries/document/TradeDocWriter.h"
#include "lib/AppState.h"
#include "lib/CompanySave.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "platform/ui/MsgBox.h"

#include <algorithm>

namespace vouchers {

namespace {

// Shared by the save and the delete, so both report a database failure in the same words; busyText
// alone comes from the form. The reason set here marks the refusal as a database one, against
// Deleted and BillWise, which are set where those cases arise.
lib::SaveErrorBoxes ErrorBoxes(const VoucherForm& f)
{
    lib::SaveErrorBoxes b;
    b.busyText = f.busyText;
    b.busyNamesId = false;
    b.busyTitle = QStringLiteral("Help message - Save bill after some time");
    b.busyIcon = ui::vbInformation;
    b.endedText = QStringLiteral("Data not saved, try saving later on\n");
    b.errorTail = QStringLiteral("\r\rPlease save this bill after some time.");
    b.errorTitle = QStringLiteral("Informative message");
    b.errorIcon = ui::vbExclamation;
    b.reason = int(VoucherRefused::Database);
    return b;
}

// Whatever is not kDebit, an empty side included, counts as credit here and gives kDebit.
QString Other(const QString& side)
{
    return side == kDebit ? kCredit : kDebit;
}

// Builds the key that ties a party's bill-wise rows to this voucher. A new voucher is known by its
// typed prefix and number, an edited one by those it was loaded with, because its existing rows
// were stored under them. SaveVoucher passes account 0 and amount 0 when it needs the document
// part alone.
billwise::DocKey KeyOf(const Voucher& v, const VoucherState& st, std::int32_t actId, const QString& side, double amount)
{
    const std::int32_t file1Id = st.file1Id;
    const lib::AppState& s = App::state();
    billwise::DocKey k;
    k.newId = s.intNewId;
    k.oldId = s.intOldId;
    k.actId = actId;
    k.svActEff = side;
    k.qnActEff = Other(side);
    k.locId = s.intLocId;
    k.docId = v.Form().docId;
    k.docPref = st.isNew ? v.h.docPref : st.oldPref;
    k.docNo = st.isNew ? v.h.docNo : st.oldNo;
    k.docDate = v.h.docDate;
    k.dueDate = v.h.docDate;   // a voucher has no due days
    k.file1Id = file1Id;
    k.amount = billwise::ToPaise(amount);
    return k;
}

// The number is a parameter of its own because a new voucher may be given another than the one in
// v.h.docNo.
entries::DocStamp StampOf(const Voucher& v, std::int32_t docNo)
{
    return entries::DocStamp::Current(v.Form().docId, v.h.docDate, v.h.docPref, docNo, 0, v.h.costId);
}

// Fields that the voucher's form does not use are written as empty or 0, so a value left in the
// header by accident does not reach File1.
entries::File1Row HeaderRow(const Voucher& v)
{
    const VoucherForm& f = v.Form();
    entries::File1Row r;
    r.grpId = v.h.grpId;
    r.actId = v.h.actId;
    r.actEffect = v.HeaderSide();
    r.docAmt = v.Total();
    r.docRmk = v.h.rmk;
    r.chqNo = f.cheque ? v.h.chqNo : QString();
    // No cheque, no cheque date. A cash withdrawal's cheque has no date of its own: the
    // voucher's date.
    if (!r.chqNo.isEmpty())
        r.chqDate = f.cash || !v.h.chqDate.isValid() ? v.h.docDate : v.h.chqDate;
    r.drawnBank = f.drawnBank ? v.h.drawnBank : 0;
    r.linkId = v.type == VchType::Journal ? v.h.linkId : 0;
    // The chosen list number replaces the first character of the stored text and the rest is kept:
    // 2 over a stored "1XY" gives "2XY". LoadVoucher reads just that first character back, so the
    // number has to stay a single digit.
    if (f.drawnBank && v.h.bankList > 0)
        r.file1Ext = QString::number(v.h.bankList) + v.h.storedExt.mid(1);
    return r;
}

// The voucher's lines as rows; the posted accounts' groups read on the save's connection.
std::vector<entries::VoucherLineRows> LineRows(db::Connection& cn, const Voucher& v)
{
    std::vector<entries::VoucherLineRows> rows;
    for (const VoucherLine& l : v.lines) {
        entries::VoucherLineRows row;
        entries::File2Row& r = row.file2;
        // File2 carries the account the amount is posted to. For a personal account kept under
        // another one, the person goes into the File3 row below.
        r.actId = l.PostedId();
        r.grpId = std::int32_t(
            lib::GetScalarOrThrow(cn, QStringLiteral("Select ActGrpId from Mst.ActMst where ActId = ?"), {r.actId}).toInt());
        r.actEffect = v.LineSide();
        r.amt = l.amount;
        // A split line is stored twice with the same side and amount. Person 70 under account 12
        // for 500 gives a File2 row on 12 and a File3 row on 70, 500 in both; LoadVoucher joins
        // the two again into one line.
        if (l.underActId > 0) {
            entries::File3Row split;
            split.persId = l.actId;
            split.actEffect = v.LineSide();
            split.amt = l.amount;
            row.split = split;
        }
        rows.push_back(row);
    }
    return rows;
}

// A deposit's denominations as stored: those paid in, in their order; without any, one coins
// row of 0. None for the other forms (no File4 rows).
std::optional<std::vector<entries::File4Row>> NoteRows(const Voucher& v)
{
    if (!v.Form().notes)
        return std::nullopt;
    std::vector<entries::File4Row> rows;
    // The test is on the total and not on the number of lines, so a grid whose counts are all 0 is
    // stored like an empty one. With 3 notes of 500 and 0 of 100, one row is written, for the 500.
    if (NotesTotal(v.notes) != 0) {
        for (const NoteLine& n : v.notes)
            if (n.nos > 0)
                rows.push_back({n.note, n.nos});
    } else {
        rows.push_back({NoteLine::kCoins, 0});
    }
    return rows;
}

// What the voucher did to the document it was made from, after its save (total) or delete.
void UpdateLinked(db::Connection& cn, const Voucher& v, double total, bool deleting)
{
    // The linked figure is overwritten and not added to, so saving the same voucher again leaves
    // the same result, and an edit needs no correction for the old amount.
    const VoucherLinks& k = v.links;
    if (v.type == VchType::Receipt && k.linkSpId > 0)
        cn.Execute(QStringLiteral("Update SP set AmtRct = ? where SpId = ?"), {deleting ? 0.0 : total, k.linkSpId});
    // LoadVoucher makes the same test on linkMdlId before it reads CommEnt. The two must stay in
    // step, or a save would write to an entry that the load did not recognise.
    if (v.type == VchType::Payment && k.commEntId > 0 && k.linkMdlId == 17) {
        if (deleting)
            cn.Execute(QStringLiteral("Delete from CommEnt where CommEntId = ?"), {k.commEntId});
        else
            cn.Execute(QStringLiteral("Update CommEnt set Commission = ? where CommEntId = ?"), {total, k.commEntId});
    }
    if (deleting && v.type == VchType::Journal && k.linkSpId > 0) {
        // The journal's linkId picks the one SP column to put back to 0; for other values SP is
        // left alone. A column name can't be a bound parameter, so it is put into the text, and it
        // comes from these three literals alone.
        const char* column = v.h.linkId == 3 ? "SurRate" : v.h.linkId == 4 ? "SurVal" : v.h.linkId == 5 ? "LinkId" : nullptr;
        if (column)
            cn.Execute(QStringLiteral("Update SP set %1 = 0 where SpId = ?").arg(QLatin1String(column)), {k.linkSpId});
    }
}

// Turns a Result into the form that run.writes returns, where none means go on. The service's own
// reason is replaced, so the caller sees a VoucherRefused value whichever call refused.
std::optional<lib::Refusal> Refused(const lib::Result<>& r)
{
    if (r)
        return std::nullopt;
    lib::Refusal refused = r.refusal();
    refused.reason = int(VoucherRefused::BillWise);
    return refused;
}

} // namespace

// The party is the person of the line's first File3 row, or the File2 account when there is none.
// LoadVoucher fills VoucherLine::actId by the same rule, which lets BillWisePlan compare the two
// directly.
std::vector<StoredLine> StoredLines(std::int32_t file1Id)
{
    std::vector<StoredLine> out;
    for (auto rs = App::state().cnYear.OpenRecordset(
             QStringLiteral("Select coalesce((Select PersId from File3 where File3.File2Id = File2.File2Id order by File3Id "
                            "limit 1), ActId), Amt, ActEffect from File2 where File1Id = ? order by File2Id"),
             {file1Id});
         !rs.EOF_(); rs.MoveNext())
        out.push_back({std::int32_t(rs[0].toInt()), rs[1].toDouble(), rs[2].toString()});
    return out;
}

// Compares the voucher with what is stored and lists the calls in the order they must be made. Say
// the stored lines are parties 10 and 11, the grid now has 10 and 12, and header 5 and the sides
// are unchanged. If the form keeps the header bill-wise and all four accounts keep bills, the plan
// is 5 with "2", 11 with "3", 10 with "2" and 12 with "2".
std::vector<BillWiseCall> BillWisePlan(const Voucher& v, const VoucherState& st, const std::vector<StoredLine>& stored)
{
    db::Connection& master = App::state().cnMaster;
    const VoucherForm& f = v.Form();
    const double total = v.Total();
    std::vector<BillWiseCall> plan;
    if (f.cash)
        return plan;   // a bank against cash: no party
    // The one gate into the plan: an account of 0 or one that keeps no bill-wise rows is dropped
    // here, so the code below can offer any party without testing it first.
    auto add = [&](std::int32_t actId, const QString& side, double amount, const QString& status,
                   std::int32_t savedActId = 0, const QString& savedSide = QString()) {
        if (actId <= 0 || !billwise::KeepsBillWise(master, actId))
            return;
        plan.push_back({KeyOf(v, st, actId, side, amount), status, savedActId, savedSide});
    };
    if (st.isNew) {
        if (f.headerBillWise)
            add(v.h.actId, v.HeaderSide(), total, QStringLiteral("1"));
        for (const VoucherLine& l : v.lines)
            add(l.actId, v.LineSide(), l.amount, QStringLiteral("1"));
        return plan;
    }
    // Without a remembered side the present one is assumed, which makes turned false and avoids
    // releasing parties for a change that can't be shown.
    const QString oldSide = st.oldSide.isEmpty() ? v.HeaderSide() : st.oldSide;
    const bool turned = oldSide != v.HeaderSide();
    if (f.headerBillWise) {
        if (st.oldActId != v.h.actId || turned)
            add(st.oldActId, oldSide, total, QStringLiteral("3"));
        add(v.h.actId, v.HeaderSide(), total, QStringLiteral("2"));
    }
    // A party counts as kept by its account alone, whatever its amount. If party 10 was stored on
    // two lines and one of them is removed, it is still kept and nothing is released. When the
    // sides have turned, even kept parties are released, because the side is part of the key.
    for (const StoredLine& s : stored) {
        const bool kept = std::any_of(v.lines.begin(), v.lines.end(), [&](const VoucherLine& l) { return l.actId == s.actId; });
        if (!kept || turned)
            add(s.actId, s.side, s.amt, QStringLiteral("3"));
    }
    for (const VoucherLine& l : v.lines)
        add(l.actId, v.LineSide(), l.amount, QStringLiteral("2"));
    return plan;
}

// Keeps the order of the plan, on which SaveVoucher relies when it writes the rows one after
// another. A plan without calls gives an empty list, which lets the save go on; that differs from
// none, which stops it.
std::optional<std::vector<billwise::BillWiseRows>> GatherVoucherBillWise(const std::vector<BillWiseCall>& plan)
{
    std::vector<billwise::BillWiseRows> rows;
    for (const BillWiseCall& c : plan) {
        // A release has nothing to choose, so it asks for no gathering and its row holds just the
        // key to let go.
        if (c.status == QLatin1String("3")) {
            billwise::BillWiseRows release;
            release.release = c.key;
            rows.push_back(release);
            continue;
        }
        std::optional<billwise::BillWiseRows> gathered =
            entries::GatherBillWise({c.key, c.status == QLatin1String("1"), c.savedActId, c.savedSide});
        if (!gathered)
            return std::nullopt;
        rows.push_back(*gathered);
    }
    return rows;
}

// The second item of each part names the columns left out of the digest. The load and the check
// before a write must both come through here with the same queries and row order, or an unchanged
// voucher would look changed and its edit be refused.
QByteArray VoucherMark(db::Connection& cn, std::int32_t file1Id)
{
    static const std::vector<entries::MarkedRows> kParts = {
        {"Select * from File1 where File1Id = ?", {"LinkId"}},
        {"Select * from File2 where File1Id = ? order by File2Id", {"File2Id"}},
        {"Select File3.* from File3 join File2 on File2.File2Id = File3.File2Id where File2.File1Id = ? "
         "order by File2.File2Id, File3.File3Id",
         {"File3Id", "File2Id"}},
        {"Select * from File4 where File1Id = ? order by File4Id", {"File4Id"}}};
    return entries::RowsMark(cn, file1Id, kParts);
}

namespace {

// A stored voucher that differs from the one shown (st.mark) was saved by another computer
// since: neither an edit nor a delete goes over it. One deleted meanwhile is not compared.
std::optional<lib::Refusal> ChangedSinceShown(db::Connection& cn, const VoucherState& st)
{
    // An empty mark means the state was not filled by LoadVoucher, as for a new voucher, so there
    // is nothing to compare.
    if (st.mark.isEmpty())
        return std::nullopt;
    const QByteArray stored = VoucherMark(cn, st.file1Id);
    if (stored.isEmpty() || stored == st.mark)
        return std::nullopt;
    // The reason is Deleted here as well as for a voucher that is gone, so a caller that needs to
    // tell the two apart has only the text to go by.
    return lib::Refuse(VoucherRefused::Deleted, QString::fromLatin1(entries::kDocChangedText),
                       QStringLiteral("Informative message"), ui::vbExclamation);
}

} // namespace

// Everything that must stand or fall together happens inside run.writes, in the order number,
// change check, voucher rows, bill-wise rows, linked document. The lambda works on references to
// v, st and billWise, which is sound because RunCompanySave is called before this function
// returns.
lib::Result<SavedVoucher> SaveVoucher(const Voucher& v, const VoucherState& st,
                                      const std::vector<billwise::BillWiseRows>& billWise)
{
    const lib::AppState& s = App::state();
    const VoucherForm& f = v.Form();
    const double total = v.Total();
    SavedVoucher saved;
    lib::CompanySaveRun run;
    run.writes = [&](db::Connection& cn) -> std::optional<lib::Refusal> {
        // Starting from a fresh result keeps the lambda repeatable: a second run would not carry
        // over an id or number from a first one that was rolled back.
        saved = SavedVoucher{};
        saved.file1Id = st.isNew ? 0 : st.file1Id;
        saved.docNo = v.h.docNo;
        // The number is taken on the save's own connection, inside the transaction that also
        // writes the row holding it.
        if (st.isNew)
            saved.docNo = entries::FreeDocNo(cn, s.intNewId, s.intOldId, f.docId, v.h.docPref, v.h.docNo,
                                             entries::DocSeriesTable::File1());
        const lib::Refusal deleted =
            lib::Refuse(VoucherRefused::Deleted,
                        QStringLiteral("This voucher has been deleted by another user. Nothing is saved."),
                        QStringLiteral("Informative message"), ui::vbExclamation);
        // This comes before the first write of an edit, so a voucher changed elsewhere is left as
        // it stands.
        if (!st.isNew)
            if (auto changed = ChangedSinceShown(cn, st))
                return changed;
        if (auto refused = entries::WriteVoucher(cn, StampOf(v, saved.docNo), HeaderRow(v), LineRows(cn, v),
                                                 saved.file1Id, deleted, NoteRows(v)))
            return refused;
        if (!st.isNew) {
            // The stored number is the voucher's identity for its bill-wise rows.
            saved.docNo = std::int32_t(
                lib::GetScalarOrThrow(cn, QStringLiteral("Select DocNo from File1 where File1Id = ?"), {saved.file1Id}).toInt());
        }
        // KeyOf takes the row id from the state, and a new voucher's state does not have it yet.
        // The copy carries the id known after WriteVoucher, and the caller's state stays
        // untouched.
        VoucherState identity = st;
        identity.file1Id = saved.file1Id;
        billwise::DocKey final = KeyOf(v, identity, 0, kDebit, 0);
        if (!st.isNew)
            final.docPref = lib::GetScalarOrThrow(cn, QStringLiteral("Select DocPref from File1 where File1Id = ?"),
                                                  {saved.file1Id})
                                .toString();
        // The rows were gathered before the number was settled. If 15 was typed but FreeDocNo gave
        // 18, their keys still say 15 while this one says 18, which is why SaveBillWise receives
        // it beside them.
        final.docNo = saved.docNo;
        for (const billwise::BillWiseRows& rows : billWise)
            if (auto refused = entries::SaveBillWise(cn, rows, final)) {
                refused->reason = int(VoucherRefused::BillWise);
                return refused;
            }
        UpdateLinked(cn, v, total, false);
        return std::nullopt;
    };
    run.boxes = ErrorBoxes(f);
    if (auto refused = lib::RunCompanySave(run))
        return *refused;
    saved.amountInWords = AmountInWords(total);
    return saved;
}

// The type given by the caller decides which parts are read: notes, sales link or commission link.
// The state is filled at the end because its total and side are worked out from the voucher just
// read.
std::optional<LoadedVoucher> LoadVoucher(VchType type, std::int32_t file1Id)
{
    lib::AppState& s = App::state();
    auto rs = s.cnYear.OpenRecordset(QStringLiteral("Select * from File1 where File1Id = ?"), {file1Id});
    if (rs.EOF_())
        return std::nullopt;
    LoadedVoucher out;
    Voucher& v = out.voucher;
    v.type = type;
    const VoucherForm& f = v.Form();
    VoucherHeader& h = v.h;
    h.docPref = rs["DocPref"].toString();
    h.docNo = std::int32_t(rs["DocNo"].toInt());
    h.docDate = rs["DocDate"].toDate();
    h.actId = std::int32_t(rs["ActId"].toInt());
    h.grpId = std::int32_t(rs["GrpId"].toInt());
    // Whatever is not stored as kDebit is read as credit, so the side in memory is one of the two
    // known values.
    h.side = rs["ActEffect"].toString() == kDebit ? kDebit : kCredit;
    h.amount = rs["DocAmt"].toDouble();
    h.rmk = rs["DocRmk"].toString();
    h.chqNo = rs["ChqNo"].toString();
    h.chqDate = rs["ChqDate"].toDate();
    h.drawnBank = std::int32_t(rs["DrawnBank"].toInt());
    h.storedExt = rs["File1Ext"].toString();
    h.bankList = int(db::Val(h.storedExt.left(1)));
    h.costId = std::int32_t(rs["CostId"].toInt());
    h.linkId = std::int32_t(rs["LinkId"].toInt());
    h.code = lib::AccountCode(s.cnMaster, h.actId);
    h.name = lib::AccountName(s.cnMaster, h.actId);

    // Forms with costOneByName show a person's balance for cost centre 1. The account above the
    // person still uses the voucher's own centre.
    const std::int32_t personalCost = f.costOneByName ? 1 : h.costId;
    // The join takes just the lowest File3Id of a line, so a File2 row gives one grid line even if
    // several File3 rows hang on it. A plain join would repeat the line and raise the voucher's
    // total.
    for (auto ls = s.cnYear.OpenRecordset(
             QStringLiteral("Select File2.ActId, File2.Amt, File3.PersId, File3.Amt from File2 left join File3 on "
                            "File3.File3Id = (Select min(File3Id) from File3 where File3.File2Id = File2.File2Id) "
                            "where File2.File1Id = ? order by File2.File2Id"),
             {file1Id});
         !ls.EOF_(); ls.MoveNext()) {
        VoucherLine l;
        const bool split = !ls[2].isNull();
        // A split line shows the person as its party, with the amount from File3, and keeps the
        // File2 account as the one above it.
        if (split) {
            l.actId = std::int32_t(ls[2].toInt());
            l.amount = ls[3].toDouble();
            l.underActId = std::int32_t(ls[0].toInt());
            l.grpType = QStringLiteral("PERS");
            l.balance = BalanceText(l.actId, h.docDate, personalCost);
            if (!f.receiptGrid) {
                l.underCode = lib::AccountCode(s.cnMaster, l.underActId);
                l.underName = lib::AccountName(s.cnMaster, l.underActId);
                l.underBalance = BalanceText(l.underActId, h.docDate, h.costId);
            }
        } else {
            l.actId = std::int32_t(ls[0].toInt());
            l.amount = ls[1].toDouble();
            l.balance = BalanceText(l.actId, h.docDate, h.costId);
        }
        l.code = lib::AccountCode(s.cnMaster, l.actId);
        l.name = lib::AccountName(s.cnMaster, l.actId);
        // Keeps the amount as stored beside l.amount, which may be edited afterwards.
        l.loaded = l.amount;
        v.lines.push_back(l);
    }

    if (f.notes)
        for (auto ns = s.cnYear.OpenRecordset(QStringLiteral("Select Note, Nos from File4 where File1Id = ? order by File4Id"),
                                              {file1Id});
             !ns.EOF_(); ns.MoveNext())
            v.notes.push_back({ns[0].toDouble(), ns[1].toDouble()});

    VoucherLinks& k = v.links;
    // MdlFrTrnId means a different thing by form: the SP row on a form with salesLink, the CommEnt
    // row on one with commLink. If there are several link rows, the one with the lowest MdlDefMId
    // counts, and its key is kept for DeleteVoucher to remove.
    if (f.salesLink || f.commLink) {
        auto link = s.cnYear.OpenRecordset(
            QStringLiteral("Select MdlDefMId, MdlId, MdlFrTrnId from MdlsDefM where EngnId = 1 and EngnFrTrnId = ? "
                           "order by MdlDefMId"),
            {file1Id});
        if (!link.EOF_()) {
            k.mdlDefMId = std::int32_t(link[0].toInt());
            if (f.salesLink) {
                k.linkSpId = std::int32_t(link[2].toInt());
                if (k.linkSpId > 0) {
                    auto bill = s.cnYear.OpenRecordset(QStringLiteral("Select DocPref, DocNo from SP where SpId = ?"),
                                                       {k.linkSpId});
                    // A receipt has a space between prefix and number, other types have none: "A"
                    // and 12 give "A 12" on a receipt and "A12" elsewhere.
                    if (!bill.EOF_())
                        k.linkBillNo = bill[0].toString() + (type == VchType::Receipt ? QStringLiteral(" ") : QString()) +
                                       bill[1].toString();
                }
            } else {
                k.commEntId = std::int32_t(link[2].toInt());
                k.linkMdlId = std::int32_t(link[1].toInt());
                if (k.commEntId > 0 && k.linkMdlId == 17)
                    k.commDate = lib::GetScalarOrThrow(s.cnYear,
                                                       QStringLiteral("Select CommDate from CommEnt where CommEntId = ?"),
                                                       {k.commEntId})
                                     .toDate()
                                     .toString(QStringLiteral("dd/MM/yyyy"));
            }
        }
    }

    // The voucher as it was when shown. BillWisePlan, SaveVoucher and DeleteVoucher measure
    // against these values, so they must not follow later edits of v.
    VoucherState& st = out.state;
    st.file1Id = file1Id;
    st.isNew = false;
    st.oldActId = h.actId;
    st.oldSide = v.HeaderSide();
    st.oldDate = h.docDate;
    st.oldTotal = v.Total();
    st.oldPref = h.docPref;
    st.oldNo = h.docNo;
    st.mark = VoucherMark(s.cnYear, file1Id);
    return out;
}

// The latest is judged by voucher date, and by id within one day. A voucher of 10 May therefore
// wins over one of 3 May that was typed after it.
QString LatestPrefix(VchType type)
{
    lib::AppState& s = App::state();
    return lib::GetScalar(s.cnYear,
                          QStringLiteral("Select DocPref from File1 where DocId = ? and NewId = ? and OldId = ? "
                                         "order by DocDate desc, File1Id desc"),
                          {QString::number(FormOf(type).docId), s.intNewId, s.intOldId})
        .toString();
}

// The parties to release come from the stored lines and the remembered header account, so unsaved
// changes in the grid don't alter what is let go. They are handed to the transaction as finished
// keys.
lib::Result<> DeleteVoucher(const Voucher& v, const VoucherState& st)
{
    db::Connection& master = App::state().cnMaster;
    const VoucherForm& f = v.Form();
    // The parties whose rows go, read before the transaction.
    std::vector<billwise::DocKey> releases;
    auto release = [&](std::int32_t actId, const QString& side, double amount) {
        if (actId > 0 && billwise::KeepsBillWise(master, actId))
            releases.push_back(KeyOf(v, st, actId, side, amount));
    };
    // These reads run outside RunCompanySave, so an exception is turned into the form's refusal
    // here and does not reach the caller as a throw.
    try {
        if (!f.cash && f.headerBillWise)
            release(st.oldActId, v.HeaderSide(), v.Total());
        if (!f.cash)
            for (const StoredLine& l : StoredLines(st.file1Id))
                release(l.actId, l.side, l.amt);
    } catch (const std::exception& e) {
        return lib::SaveErrorRefusal(e, ErrorBoxes(f), 0);
    }
    lib::CompanySaveRun run;
    run.writes = [&](db::Connection& cn) -> std::optional<lib::Refusal> {
        // The check has to come first: the releases were read before the transaction began, and
        // the mark shows whether they still match what is stored.
        if (auto changed = ChangedSinceShown(cn, st))
            return changed;
        for (const billwise::DocKey& k : releases)
            if (auto refused = Refused(billwise::ReleaseDocItems(cn, k)))
                return refused;
        entries::DeleteVoucherRows(cn, st.file1Id);
        // The link row goes only on forms for which LoadVoucher reads one, and only if one was
        // found.
        if (v.links.mdlDefMId > 0 && (f.salesLink || f.commLink))
            cn.Execute(QStringLiteral("Delete from MdlsDefM where MdlDefMId = ?"), {v.links.mdlDefMId});
        UpdateLinked(cn, v, 0, true);
        return std::nullopt;
    };
    run.boxes = ErrorBoxes(f);
    if (auto refused = lib::RunCompanySave(run))
        return *refused;
    return {};
}

} // namespace vouchers
