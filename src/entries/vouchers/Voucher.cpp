/*
 * Takes typed codes, names and amounts onto a Voucher, answers questions about its sides, totals
 * and links, and checks it before a save. What differs between voucher types comes mostly from a
 * table of VoucherForm rows, built once and read through FormOf. Each entry rule looks the account
 * up in the company's master data, runs its refusals, then writes the id together with its code,
 * name and balance. CheckVoucher comes last, over the finished document, and sends the cash forms
 * down a shorter path of their own. Connections and company ids come from the application state
 * shared by the whole program.
 */
#include "entries/vouchers/Voucher.h"

#include "lib/ActBal.h"
#include "lib/AppState.h"
#include "lib/BalText.h"
#include "lib/DocIds.h"
#include "lib/LibFun01.h"
#include "platform/db/Value.h"
#include "platform/ui/MsgBox.h"
#include "printing/text/mdlTextPrint.h"

#include <algorithm>
#include <cmath>

namespace vouchers {

namespace {

const QString kCreditAmount = QStringLiteral("Credit Amount");
const QString kDebitAmount = QStringLiteral("Debit Amount");
const QString kBusy = QStringLiteral("Someone else on network is working on same bill OR same data. Please save this bill "
                                     "after some time.");

// Builds a row with every flag off and the common texts filled in, so MakeForms states only what a
// form has beyond that. The name is kept as a bare pointer and must be a string literal or live as
// long.
VoucherForm Make(VchType type, int docId, const char* name, const char* caption, QString headerSide, bool receiptGrid,
                 lib::GroupTypes headerTypes)
{
    VoucherForm f{type, docId, name, QString::fromLatin1(caption), std::move(headerSide), receiptGrid, std::move(headerTypes)};
    f.cheque = f.drawnBank = f.amountBox = f.headerBillWise = f.lineOnce = false;
    f.underByNamePers = f.costOneByName = f.costOneHeader = f.salesLink = f.commLink = false;
    f.cash = f.notes = false;
    f.headerCaption = QStringLiteral("Account :");
    f.nameCaption = QStringLiteral("Account Name");
    f.busyText = kBusy + QLatin1Char(' ');
    f.savedText = QStringLiteral("Voucher Saved.");
    return f;
}

// The rows must come back in the order of VchType, because FormOf uses the enum value as the
// index: Journal is 2 and finds j in third place. A new type needs its row at the matching
// position.
std::vector<VoucherForm> MakeForms()
{
    const lib::GroupTypes cashBank = lib::GroupTypes::In({QStringLiteral("CASH"), QStringLiteral("BANK")});
    const lib::GroupTypes notCash = lib::GroupTypes::NotIn({QStringLiteral("CASH")});

    VoucherForm r = Make(VchType::Receipt, lib::doc::kReceipt, "frmRecVchrWP", "Receipt Voucher (WP)", kDebit, true, cashBank);
    r.cheque = r.drawnBank = r.lineOnce = r.salesLink = true;
    r.headerCaption = QStringLiteral("Received By Account :");
    r.nameCaption = QStringLiteral("Received from Account");
    r.amountCaption = kCreditAmount;
    r.noLineText = QStringLiteral("Enter atleast one credit transaction.");

    VoucherForm p = Make(VchType::Payment, lib::doc::kPayment, "frmPayVchrWP", "Payment Voucher (WP)", kCredit, false, cashBank);
    p.cheque = p.lineOnce = p.commLink = p.underByNamePers = true;
    p.headerCaption = QStringLiteral("Pay By Account :");
    p.nameCaption = QStringLiteral("Paid to");
    p.amountCaption = kDebitAmount;
    p.noLineText = QStringLiteral("Enter atleast one debit transaction.");
    p.busyText = kBusy;

    // The empty side marks the journal as the form whose side is chosen per voucher. HeaderSide
    // then reads it from the header, and Voucher::AmountCaption works out the caption in place of
    // the fixed one set below.
    VoucherForm j = Make(VchType::Journal, lib::doc::kJournal, "frmJVWP", "Journal Voucher (WP)", QString(), false, notCash);
    j.amountBox = j.headerBillWise = j.salesLink = true;
    j.amountCaption = kDebitAmount;
    j.noLineText = QStringLiteral("Enter atleast one transaction.");

    VoucherForm d = Make(VchType::DebitNote, lib::doc::kDebitNote, "frmJVDbtWP", "Debit Note (WP)", kDebit, false, notCash);
    d.amountBox = d.headerBillWise = d.underByNamePers = true;
    d.amountCaption = kCreditAmount;
    d.noLineText = QStringLiteral("Enter atleast one credit transaction.");
    d.savedText = QStringLiteral("Debit Note Saved.");

    VoucherForm c = Make(VchType::CreditNote, lib::doc::kCreditNote, "frmJVCdtWP", "Credit Note (WP)", kCredit, false, notCash);
    c.amountBox = c.headerBillWise = c.costOneByName = c.costOneHeader = true;
    c.amountCaption = kDebitAmount;
    c.noLineText = QStringLiteral("Enter atleast one debit transaction.");
    c.savedText = QStringLiteral("Credit Note Saved.");

    const lib::GroupTypes bank = lib::GroupTypes::In({QStringLiteral("BANK")});
    VoucherForm cd = Make(VchType::CashDeposit, lib::doc::kCashDeposit, "frmCashDep", "Cash Deposit", kDebit, false, bank);
    // The cash rows leave amountCaption and noLineText empty: CheckVoucher passes these forms to
    // CheckCashVoucher, which uses neither.
    cd.cash = cd.notes = cd.amountBox = true;
    cd.headerCaption = QStringLiteral("Bank :");

    VoucherForm cw = Make(VchType::CashWithdrawal, lib::doc::kCashWithdrawal, "frmCashWi", "Cash Withdraw", kCredit, false, bank);
    cw.cash = cw.cheque = cw.amountBox = true;
    cw.headerCaption = QStringLiteral("Bank :");
    return {r, p, j, d, c, cd, cw};
}

lib::AppState& S()
{
    return App::state();
}

const lib::GroupTypes& LineTypes()
{
    static const lib::GroupTypes t = lib::GroupTypes::NotIn({QStringLiteral("PERS")});
    return t;
}

// Without a focus name the refusal keeps the focus lib::Refuse gave it; with one, it carries the
// name of the control that the window should put the cursor in.
lib::Refusal Box(const QString& text, const QString& title, const char* focus = nullptr)
{
    lib::Refusal r = lib::Refuse(text, title, ui::vbExclamation);
    if (focus)
        r.focus = QString::fromLatin1(focus);
    return r;
}

lib::Refusal NoCode()
{
    return Box(QStringLiteral("There is no Account with this code!"), kValidationMessageLower);
}

lib::Refusal NoName()
{
    return Box(QStringLiteral("There is no Account with this name!"), kValidationMessageLower);
}

lib::Refusal HeaderTaken()
{
    return Box(QStringLiteral("Account Name already selected."), kValidationMessage);
}

// The balance of an account picked for a line (cost centre 1 when the form says so for a pick
// by name).
QString LineBalance(const Voucher& v, std::int32_t actId, bool byName)
{
    // Only a form with costOneByName, such as the credit note, fixes cost centre 1, and then only
    // for a pick by name; the same account typed by code shows the balance of the voucher's own
    // cost centre.
    return BalanceText(actId, v.h.docDate, byName && v.Form().costOneByName ? 1 : v.h.costId);
}

VoucherLine& LineAt(Voucher& v, std::size_t index)
{
    // An index past the end grows the list, with blank lines filling any gap. Growing may move the
    // lines in memory, so a VoucherLine reference taken earlier must not be used after this call.
    if (index >= v.lines.size())
        v.lines.resize(index + 1);
    return v.lines[index];
}

// The line's account chosen: its id, name or code, balance and type; a line that is not
// personal loses its under account.
void TakeLineAccount(Voucher& v, VoucherLine& l, std::int32_t id, bool byName)
{
    // The caller has already stored the text as typed in code or name; only the other of the two
    // is read from the accounts here.
    lib::AppState& s = S();
    l.actId = id;
    if (byName)
        l.code = lib::AccountCode(s.cnMaster, id);
    else
        l.name = lib::AccountName(s.cnMaster, id);
    l.balance = LineBalance(v, id, byName);
    l.grpType = GroupType(id);
    // An under account has meaning only for a personal line, and PostedId prefers it over the
    // line's own account. Left behind after a change to another type of account, it would still
    // receive the posting.
    if (l.grpType != QLatin1String("PERS")) {
        l.underActId = 0;
        l.underCode.clear();
        l.underName.clear();
        if (!v.Form().receiptGrid && v.type != VchType::Journal)
            l.underBalance.clear();
    }
}

lib::Result<> CheckLineAccount(const Voucher& v, std::size_t index, std::int32_t id, bool byName)
{
    // This test has to come first: while no header account is chosen its id is 0, and a failed
    // look-up returning 0 would otherwise be reported as an account already selected.
    if (id < 1)
        return byName ? NoName() : NoCode();
    if (id == v.h.actId)
        return HeaderTaken();
    if (v.Form().lineOnce)
        for (std::size_t i = 0; i < v.lines.size(); ++i)
            if (i != index && v.lines[i].actId == id)
                return Box(QStringLiteral("This account is already selected."), kValidationMessageSmall);
    return {};
}

void ClearLineAccount(Voucher& v, std::size_t index)
{
    // Clearing never creates a line, unlike LineAt. On an existing line the amount and the under
    // account stay as they are.
    if (index >= v.lines.size())
        return;
    VoucherLine& l = v.lines[index];
    l.code.clear();
    l.name.clear();
    l.balance.clear();
    l.grpType.clear();
    l.actId = 0;
}

} // namespace

const VoucherForm& FormOf(VchType type)
{
    // Built at the first call, so the table does not depend on the order in which global strings
    // are initialised. The returned reference stays valid for the life of the program.
    static const std::vector<VoucherForm> forms = MakeForms();
    return forms[std::size_t(type)];
}

const VoucherForm& FormOfDoc(int docId)
{
    // The cash documents are matched here as well. A type missing from this list would silently
    // get the receipt's form, so a new VchType must be added here too.
    for (VchType t : {VchType::Receipt, VchType::Payment, VchType::Journal, VchType::DebitNote, VchType::CreditNote,
                      VchType::CashDeposit, VchType::CashWithdrawal})
        if (FormOf(t).docId == docId)
            return FormOf(t);
    return FormOf(VchType::Receipt);
}

bool VoucherLinks::Linked(VchType type) const
{
    // The payment is judged by its commission link and the receipt and journal by their sales
    // bill. Notes and cash vouchers are never linked, whatever ids they carry.
    if (type == VchType::Payment)
        return commEntId > 0;
    return (type == VchType::Receipt || type == VchType::Journal) && linkSpId > 0;
}

lib::Result<> LinkedEditRefusal(const Voucher& v)
{
    // A journal from a sales bill with any other linkId is let through and gets only the text of
    // LinkedEditWarning.
    if (v.type == VchType::Journal && v.links.linkSpId > 0 && v.h.linkId == 5)
        return lib::Refuse(QStringLiteral("Can't Edit. This voucher is entered from Sales Bill '") + v.links.linkBillNo +
                               QLatin1Char('\''),
                           QStringLiteral("Edit Message"), ui::vbCritical);
    return {};
}

QString LinkedEditWarning(const Voucher& v)
{
    if (!v.links.Linked(v.type))
        return {};
    if (v.Form().salesLink)
        return QStringLiteral("This voucher is entered from Sales Bill '") + v.links.linkBillNo +
               QStringLiteral("' ; Editing this amount, will also change amount in Bill.");
    // A payment linked to something other than a commission entry opens without a warning, though
    // LinkedDeleteQuestion still asks before it is deleted.
    if (v.links.linkMdlId == 17)
        return QStringLiteral("This Voucher is entered from Commission entry of date '") + v.links.commDate +
               QStringLiteral("' ; Editing this amount, will also change amount in Bill.");
    return {};
}

QString LinkedDeleteQuestion(const Voucher& v)
{
    QString text;
    if (v.Form().salesLink && v.links.linkSpId > 0)
        text = QStringLiteral("This Voucher is entered from Sales Bill '") + v.links.linkBillNo +
               QStringLiteral("' ; Deleting this will also change amount in Bill.");
    else if (v.type == VchType::Payment && v.links.commEntId > 0)
        text = v.links.linkMdlId == 17
                   ? QStringLiteral("This Voucher is entered from Commission of Date '") + v.links.commDate +
                         QStringLiteral("' ; Deleting this will also delete commission entry.")
                   : QStringLiteral("This Voucher is entered from another document.");
    // The closing question is added only when there is something to warn about, so an empty result
    // keeps its meaning of no question at all.
    return text.isEmpty() ? text : text + QStringLiteral("\n Continue Process?");
}

QString Voucher::HeaderSide() const
{
    const QString& side = Form().headerSide;
    // For the journal, any stored side other than "1" counts as credit, so the result is always
    // one of the two sides and LineSide can simply take the opposite.
    return side.isEmpty() ? (h.side == kDebit ? kDebit : kCredit) : side;
}

QString Voucher::LineSide() const
{
    return HeaderSide() == kDebit ? kCredit : kDebit;
}

double Voucher::Total() const
{
    double total = 0;
    for (const VoucherLine& l : lines)
        total += l.amount;
    // The sum is rounded because CheckVoucher compares it exactly with the rounded amount box.
    // Lines of 0.10 and 0.20 add up to 0.30000000000000004 in a double and would otherwise not
    // equal 0.30.
    return lib::RoundAmt(total, 2);
}

QString Voucher::AmountCaption() const
{
    // With the header on credit, which is the default, the lines are debits and the column reads
    // "Debit Amount"; switching the header to debit turns it round.
    if (type == VchType::Journal)
        return LineSide() == kCredit ? kCreditAmount : kDebitAmount;
    return Form().amountCaption;
}

QString GroupType(std::int32_t actId)
{
    return lib::AccountGroupType(S().cnMaster, actId);
}

QString BalanceText(std::int32_t actId, const QDate& date, std::int32_t costId)
{
    lib::AppState& s = S();
    return lib::FmtDrCr(lib::QAActBal(actId, date, QStringLiteral("Cl"), s.cnYear, s.cnMaster, s.intNewId, s.intOldId,
                                      QStringLiteral("1"), std::int16_t(costId)));
}

QString HeaderBalance(const Voucher& v)
{
    return BalanceText(v.h.actId, v.h.docDate, v.Form().costOneHeader ? 1 : v.h.costId);
}

namespace {

// Looks at the header and the notes only, never at the lines, so it does not notice whether
// SetCashLine has been run for the current amount.
lib::Result<> CheckCashVoucher(const Voucher& v)
{
    const VoucherForm& f = v.Form();
    if (v.h.actId <= 0)
        return Box(QStringLiteral("Enter Account name."), kValidationMessage, "txtBnkCode");
    if (v.h.amount <= 0)
        return Box(QStringLiteral("Amount can not be zero."), kValidationMessage, "txtAmt");
    if (f.notes) {
        const double notes = NotesTotal(v.notes);
        // A total of 0 means that no notes were entered, which is allowed. For an amount of 1500,
        // three notes of 500 pass and two are refused, since 1000 is neither 0 nor 1500.
        if (notes != 0 && notes != lib::RoundAmt(v.h.amount, 2))
            return Box(QStringLiteral("Total Amount is not matching."), kValidationMessage, "txtAmt");
    }
    if (f.cheque && v.h.chqNo.trimmed().isEmpty())
        return Box(QStringLiteral("Enter Cheque No."), kValidationMessage, "txtChq");
    return {};
}

} // namespace

std::vector<NoteLine> NoteLines()
{
    std::vector<NoteLine> out;
    for (auto rs = S().cnMaster.OpenRecordset(QStringLiteral("Select Note from NoteMst order by Note desc")); !rs.EOF_();
         rs.MoveNext())
        out.push_back({rs[0].toDouble(), 0});
    return out;
}

void CompleteNotes(std::vector<NoteLine>& notes)
{
    // Lines already present keep their counts and their place. Because each addition is seen by
    // the next test, a denomination is added once even if the table lists it twice, and a second
    // call adds nothing.
    for (const NoteLine& n : NoteLines())
        if (std::none_of(notes.begin(), notes.end(), [&](const NoteLine& l) { return l.note == n.note; }))
            notes.push_back(n);
}

double NotesTotal(const std::vector<NoteLine>& notes)
{
    double total = 0;
    // Coins add their rupee amount directly: three notes of 500 and coins of 12.50 make 1512.50.
    for (const NoteLine& n : notes)
        total += n.Amount();
    return lib::RoundAmt(total, 2);
}

void SetCashLine(Voucher& v)
{
    // The old line goes first, so calling this again after the amount changes replaces the line
    // instead of adding a second one. An amount of 0 or less leaves the voucher without lines.
    v.lines.clear();
    if (v.h.amount <= 0)
        return;
    VoucherLine l;
    l.actId = kCashActId;
    l.amount = lib::RoundAmt(v.h.amount, 2);
    v.lines.push_back(l);
}

// Stops at the first refusal, so the order of the steps decides which box the clerk sees. The
// voucher is not const because the cheque step may empty fields, and they stay emptied even when a
// later step refuses.
lib::Result<> CheckVoucher(Voucher& v)
{
    const VoucherForm& f = v.Form();
    if (f.cash)
        return CheckCashVoucher(v);
    if (v.h.actId <= 0)
        return Box(QStringLiteral("Enter Account name."), kValidationMessage, "txtActCode");
    if (f.cheque) {
        // The group type is read afresh from the accounts, as the header keeps only the account's
        // id and group id. Cheque data left from an earlier bank header is dropped here so that it
        // is not saved with a cash account.
        if (lib::AccountGroupType(S().cnMaster, v.h.actId) != QLatin1String("BANK")) {
            v.h.chqNo.clear();
            v.h.chqDate = QDate();
            v.h.drawnBank = 0;
        } else if (v.h.chqNo.isEmpty()) {
            return Box(QStringLiteral("Enter Cheque No."), kValidationMessage, "txtChqNo");
        } else if (f.drawnBank && v.h.drawnBank <= 0) {
            return Box(QStringLiteral("Enter Bank Name."), kValidationMessage, "txtBnkCode");
        }
    }
    if (f.amountBox) {
        if (v.h.amount <= 0)
            return Box(QStringLiteral("Amount can not be zero."), kValidationMessage, "txtAmt");
        // Both sides are rounded to two places before the exact comparison. With 100 in the box
        // and no lines the total of 0 already fails here, so the box for missing lines serves
        // mainly the receipt and the payment.
        if (lib::RoundAmt(v.h.amount, 2) != v.Total())
            return Box(QStringLiteral("Total Amount is not matching with entered Amout."), kValidationMessage, "txtAmt");
    }
    if (v.lines.empty())
        return Box(f.noLineText, kValidationMessageSmall, "FG");
    // A matching total does not prove the lines: 150 and -50 also make 100. Each line must
    // therefore be above 0 by itself.
    for (const VoucherLine& l : v.lines)
        if (l.amount <= 0)
            return Box(QStringLiteral("Enter the ") + v.AmountCaption() + QStringLiteral("."), kValidationMessage, "FG");
    return {};
}

lib::Result<> HeaderByCode(Voucher& v, const QString& code)
{
    if (code.trimmed().isEmpty())
        return {};
    lib::AppState& s = S();
    const std::int32_t id = lib::AccountByCode(s.cnMaster, s.intNewId, code, v.Form().headerTypes);
    if (id <= 0)
        return NoCode().Focusing("txtActCode");
    // Both refusals come before the first write, so a refused code leaves the previous header
    // account in place. CheckLineAccount guards the same rule from the side of the lines.
    for (const VoucherLine& l : v.lines)
        if (l.actId == id)
            return HeaderTaken();
    v.h.actId = id;
    v.h.code = code;
    v.h.name = lib::AccountName(s.cnMaster, id);
    v.h.grpId = lib::AccountGroup(s.cnMaster, id);
    return {};
}

lib::Result<> HeaderByName(Voucher& v, const QString& name)
{
    // Unlike an empty code, an empty name removes the header account, and the cheque fields go
    // with it because they belong to the bank that was chosen.
    if (name.trimmed().isEmpty()) {
        v.h.actId = v.h.grpId = 0;
        v.h.code.clear();
        v.h.name.clear();
        v.h.chqNo.clear();
        v.h.chqDate = QDate();
        v.h.drawnBank = 0;
        return {};
    }
    lib::AppState& s = S();
    const std::int32_t id = lib::AccountByName(s.cnMaster, s.intNewId, name, v.Form().headerTypes);
    if (id <= 0)
        return NoName();
    for (const VoucherLine& l : v.lines)
        if (l.actId == id)
            return HeaderTaken();
    v.h.actId = id;
    v.h.name = name;
    v.h.code = lib::AccountCode(s.cnMaster, id);
    v.h.grpId = lib::AccountGroup(s.cnMaster, id);
    return {};
}

namespace {

// A line's account taken by its code or its name as typed; an empty text clears the line.
lib::Result<> LineByText(Voucher& v, std::size_t index, const QString& text, bool byName)
{
    if (text.trimmed().isEmpty()) {
        ClearLineAccount(v, index);
        return {};
    }
    lib::AppState& s = S();
    const std::int32_t id = byName ? lib::AccountByName(s.cnMaster, s.intNewId, text, LineTypes())
                                   : lib::AccountByCode(s.cnMaster, s.intNewId, text, LineTypes());
    // The check runs before LineAt, so a refused text on the new row does not leave a blank line
    // in the voucher.
    if (auto r = CheckLineAccount(v, index, id, byName); !r)
        return r;
    VoucherLine& l = LineAt(v, index);
    (byName ? l.name : l.code) = text;
    TakeLineAccount(v, l, id, byName);
    return {};
}

} // namespace

lib::Result<> LineByCode(Voucher& v, std::size_t index, const QString& code)
{
    return LineByText(v, index, code, false);
}

lib::Result<> LineByName(Voucher& v, std::size_t index, const QString& name)
{
    return LineByText(v, index, name, true);
}

namespace {

// A personal line's under account by its code or its name as typed: never a cash or bank
// account, nor a personal one unless the form takes it by name; an empty text clears it.
lib::Result<> UnderByText(Voucher& v, std::size_t index, const QString& text, bool byName)
{
    VoucherLine& l = LineAt(v, index);
    if (text.trimmed().isEmpty()) {
        l.underCode.clear();
        l.underName.clear();
        l.underBalance.clear();
        l.underActId = 0;
        return {};
    }
    lib::AppState& s = S();
    QStringList types{QStringLiteral("CASH"), QStringLiteral("BANK")};
    // By code a personal account is never accepted here. By name it is, where the form sets
    // underByNamePers, as the payment and the debit note do.
    if (!byName || !v.Form().underByNamePers)
        types << QStringLiteral("PERS");
    const lib::GroupTypes under = lib::GroupTypes::NotIn(types);
    const std::int32_t id = byName ? lib::AccountByName(s.cnMaster, s.intNewId, text, under)
                                   : lib::AccountByCode(s.cnMaster, s.intNewId, text, under);
    if (id <= 0)
        return byName ? NoName() : NoCode();
    l.underActId = id;
    l.underCode = byName ? lib::AccountCode(s.cnMaster, id) : text;
    l.underName = byName ? text : lib::AccountName(s.cnMaster, id);
    l.underBalance = LineBalance(v, id, byName);
    return {};
}

} // namespace

lib::Result<> UnderByCode(Voucher& v, std::size_t index, const QString& code)
{
    return UnderByText(v, index, code, false);
}

lib::Result<> UnderByName(Voucher& v, std::size_t index, const QString& name)
{
    return UnderByText(v, index, name, true);
}

lib::Result<> LineAmount(Voucher& v, std::size_t index, const QString& text)
{
    // Rounding comes before the test, so 0.004 is refused as zero. A negative amount passes here
    // and is caught by CheckGridRow or CheckVoucher.
    const double amount = lib::RoundAmt(db::Val(text), 2);
    if (amount == 0)
        return lib::Refuse(QStringLiteral("Amount can not be zero."), kValidationMessage, ui::vbExclamation);
    LineAt(v, index).amount = amount;
    return {};
}

lib::Result<> CheckGridRow(const Voucher& v, const VoucherLine& l)
{
    // A row without an account passes whatever its amount.
    if (l.actId > 0 && l.amount <= 0)
        return Box(QStringLiteral("Enter the ") + v.AmountCaption() + QStringLiteral("."), kValidationMessageLower);
    // The receipt's grid has no under account columns, so nothing is asked for there; in the other
    // grids a personal line cannot be left without one.
    if (!v.Form().receiptGrid && l.grpType == QLatin1String("PERS") && l.underActId <= 0)
        return Box(QStringLiteral("Enter Under Account name."), kValidationMessage);
    return {};
}

QString AmountInWords(double total)
{
    // Adds only the closing word; the rest of the text, any currency name included, comes from
    // QnToWords.
    return printing::QnToWords(lib::RoundAmt(total, 4), 0) + QStringLiteral(" Only");
}

} // namespace vouchers
