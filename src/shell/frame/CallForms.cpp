/*
 * Opens the window that belongs to a transaction, given its File1 id. CallForms looks for a
 * posting row in MdlsDefM, leaves the matching id in DrillDownHandOver and goes on to Decide,
 * which reads the document type, has DrillDownFor choose a target and opens it. A target is plain
 * data, so the choice can be made without opening a window. The hand-over id is shared state: it
 * must be set before the form opens, because the form takes it during its load, and it is put back
 * to 0 afterwards.
 */
#include "shell/frame/CallForms.h"

#include "lib/AppState.h"
#include "lib/DocIds.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "platform/db/Connection.h"
#include "shell/frame/DrillDownHandOver.h"
#include "shell/frame/ShowForm.h"

#include <QWidget>

namespace shell {

namespace {

DrillDownTarget FormTarget(const char* form)
{
    DrillDownTarget t;
    t.kind = DrillDownTarget::Kind::Form;
    t.name = QString::fromLatin1(form);
    return t;
}

// The voucher flag makes Decide hand over the File1 id, whatever id CallForms had left there.
DrillDownTarget VoucherTarget(const char* form)
{
    DrillDownTarget t = FormTarget(form);
    t.voucher = true;
    return t;
}

// Here the name is a menu name, which Open passes to ShowForm with the settings connections
// instead of asking the registry for a form directly.
DrillDownTarget VariantTarget(const char* menu)
{
    DrillDownTarget t;
    t.kind = DrillDownTarget::Kind::Variant;
    t.name = QString::fromLatin1(menu);
    return t;
}

// Opens the target; nullptr when it opens nothing.
QWidget* Open(const DrillDownTarget& target, FormRegistry& forms)
{
    lib::AppState& s = App::state();
    switch (target.kind) {
    case DrillDownTarget::Kind::Nothing:
        return nullptr;
    case DrillDownTarget::Kind::Variant:
        return ShowForm(s.cnSetting, s.cnDatSet, target.name, forms);
    case DrillDownTarget::Kind::Form:
        return forms.Open(DrillDownRequest(target));
    }
    return nullptr;
}

// The document type of the voucher, read as File1.DocId (text). A voucher without a row
// reads "", which is no number.
bool VoucherDocType(std::int32_t file1Id, db::Connection& cnYear, int* docId)
{
    const lib::ScalarValue v =
        lib::GetScalar(cnYear, QStringLiteral("Select DocId from File1 where File1Id = ?"), {file1Id});
    // DocId may arrive as a number or as text. Numeric text is cut to a whole number, so "12.0"
    // gives 12; anything else returns false and leaves *docId untouched.
    double d = 0;
    if (v.isNumber()) {
        *docId = int(v.toInt());
        return true;
    }
    if (lib::IsNumericText(v.toString(), &d)) {
        *docId = int(d);
        return true;
    }
    return false;
}

// posted does two things: it lets DrillDownFor choose from more document types, and it makes an
// unreadable type show a message. Without it an unreadable type just returns nullptr.
QWidget* Decide(std::int32_t file1Id, db::Connection& cnYear, FormRegistry& forms, bool posted)
{
    QWidget* shown = nullptr;
    int docId = 0;
    if (VoucherDocType(file1Id, cnYear, &docId)) {
        const DrillDownTarget target = DrillDownFor(docId, posted);
        // With file1Id 50 posted as transaction 7, CallForms has left 7 in the hand-over: a cash
        // deposit form gets 50 instead, while a sales return form keeps 7.
        if (target.voucher)
            DrillDownHandOver::Get().lngCallTrnId = file1Id;
        shown = Open(target, forms);
    } else if (posted) {
        lib::ShowNamedInfoBox(QStringLiteral("Decide Form Vud Uza"),
                              lib::LibError{lib::kErrTypeMismatch, QStringLiteral("Type mismatch"),
                                            QString::fromUtf8(lib::kLibErrSource)});
    }
    // The form that opened has taken the id in its load; whatever is left is stale.
    DrillDownHandOver::Get().lngCallTrnId = 0;
    return shown;
}

} // namespace

OpenRequest DrillDownRequest(const DrillDownTarget& target)
{
    OpenRequest request(target.name, target.mode);
    // 0 stands for "not set" here only; the members below are passed whatever their value, so a
    // pubSalCash of 0 still reaches the form.
    if (target.localDocId != 0)
        request.member("localDocId", target.localDocId);
    for (const auto& [name, value] : target.members)
        request.member(name, value);
    if (!target.caption.isEmpty())
        request.caption(target.caption);
    return request;
}

// Chooses in two steps: the voucher types open the same form whether posted or not, the remaining
// types only when posted. An unlisted type gives a default-built target.
DrillDownTarget DrillDownFor(int docId, bool posted)
{
    switch (docId) {
    case lib::doc::kCashDeposit: return VoucherTarget("frmCashDep");
    case lib::doc::kCashWithdrawal: return VoucherTarget("frmCashWi");
    case lib::doc::kReceipt:
    case 136: return VoucherTarget("frmRecVchrWP");
    case lib::doc::kPayment: return VoucherTarget("frmPayVchrWP");
    case lib::doc::kJournal:
    case 138:
    case 139: return VoucherTarget("frmJVWP");
    case lib::doc::kDebitNote:
    case 137: return VoucherTarget("frmJVDbtWP");
    case lib::doc::kCreditNote: return VoucherTarget("frmJVCdtWP");
    default: break;
    }
    // An unposted sale or purchase stops here with a default-built target.
    if (!posted)
        return {};
    switch (docId) {
    case lib::doc::kStdSales: return VariantTarget("mnuSales1");
    case lib::doc::kStdPurchase: return VariantTarget("mnuPurch1");
    case lib::doc::kStdChallan: return VariantTarget("mnuDC1");
    case lib::doc::kPurchase: {
        DrillDownTarget t = FormTarget("FrmPurPhrmI");
        t.mode = OpenMode::New;
        t.caption = QStringLiteral("Purchase");
        t.localDocId = lib::doc::kPurchase;
        return t;
    }
    // Wholesale and retail share one window and differ only in these two members, so both must be
    // set each time.
    case lib::doc::kWholesale: {
        DrillDownTarget t = FormTarget("FrmSalesPhrmI");
        t.members = {{"intLocalDocId", lib::doc::kWholesale}, {"pubSalCash", 0}};
        return t;
    }
    case lib::doc::kRetail: {
        // The walk-in bill opens in the sales invoice window as the retail bill it is.
        DrillDownTarget t = FormTarget("FrmSalesPhrmI");
        t.members = {{"intLocalDocId", lib::doc::kRetail}, {"pubSalCash", 1}};
        return t;
    }
    case lib::doc::kSalesReturn: return FormTarget("FrmSalRetPhrm");
    case lib::doc::kPurchaseReturn: return FormTarget("FrmPurRetPhrm");
    default: return {};
    }
}

// For a transaction without a posting row; the caller sets the hand-over id first, since Decide
// writes it only for vouchers.
QWidget* DecideFormYeskar(std::int32_t file1Id, db::Connection& cnYear, FormRegistry& forms)
{
    return Decide(file1Id, cnYear, forms, false);
}

// For a posted transaction; file1Id is still the File1 id, used to read the document type, while
// the hand-over holds the posted id.
QWidget* DecideFormFurFin(std::int32_t file1Id, db::Connection& cnYear, FormRegistry& forms)
{
    return Decide(file1Id, cnYear, forms, true);
}

QWidget* CallForms(std::int32_t file1Id, db::Connection& cnYear, db::Connection&, FormRegistry& forms)
{
    std::int64_t docTrnId = 0;
    bool posted = false;
    try {
        // Only the first row is read, so the order decides: with rows MdlDefMId 3 and 9 for the
        // same transaction, row 3 supplies the id.
        auto rs = cnYear.OpenRecordset(
            QStringLiteral("Select MdlFrTrnId from MdlsDefM where EngnFrTrnId = ? and EngnId = 1 order by MdlDefMId"), {file1Id});
        if (!rs.EOF_()) {
            posted = true;
            docTrnId = rs[0].toInt();
        }
    } catch (const std::exception& e) {
        lib::ShowNamedInfoBox(QStringLiteral("Call Forms"), lib::LibError::From(e));
        // When the lookup fails no form opens, so the id is cleared to keep a later form from
        // picking up an old one.
        DrillDownHandOver::Get().lngCallTrnId = 0;
        return nullptr;
    }
    if (posted) {
        DrillDownHandOver::Get().lngCallTrnId = std::int32_t(docTrnId);
        return DecideFormFurFin(file1Id, cnYear, forms);
    }
    // Without a posting row the File1 id itself is handed over.
    DrillDownHandOver::Get().lngCallTrnId = file1Id;
    return DecideFormYeskar(file1Id, cnYear, forms);
}

} // namespace shell
