/*
 * Decides whether a return may go on at three moments: a key typed on a cell, the cursor leaving a
 * line, and the save. Each check stops at its first failing rule and returns the box to show, or
 * nullopt, so the order of the tests decides which message the clerk sees. The document itself is
 * not changed. The key rules find their columns through ReturnCol, apart from a fixed column 7,
 * while ValidateReturn also works on the year database for date changes and batch balances.
 */
#include "entries/returns/ReturnChecks.h"

#include "entries/document/BatchChoice.h"
#include "entries/returns/ReturnColumns.h"
#include "entries/returns/ReturnSave.h"
#include "lib/AppState.h"
#include "lib/BatchQty.h"
#include "platform/db/Value.h"
#include "platform/ui/MsgBox.h"

#include <set>

namespace entries {

namespace {

const QString kCheckTitle = QStringLiteral("Validation message");

lib::Refusal CheckBox(const QString& text, const char* focus, const QString& title = kCheckTitle, int icon = ui::vbInformation)
{
    return lib::Refuse(text, title, icon).Focusing(focus);
}

// A saved sales return moved to a later date: the line's batch gets its stock later, and the
// issues dated in between must still be covered without it.
bool MovedLaterRefused(const ReturnDoc& doc, const ReturnKeys& keys, const SalesLine& l)
{
    const SalesHeader& h = doc.bill.header;
    // Only a saved sales return whose new date is after its stored one needs the question, and
    // only for a line with a batch. Saved on the 5th and now dated the 10th, it is asked; moved
    // back to the 1st, it is not.
    if (!doc.kind->IsSales() || keys.newBill || !keys.billDate.isValid() || h.docDate <= keys.billDate ||
        l.prdEntId <= 0)
        return false;
    lib::AppState& s = App::state();
    return !lib::AllowDtChange(s.cnYear, std::int16_t(s.intNewId), std::int16_t(s.intOldId), keys.billDate, h.docDate,
                               std::int16_t(h.gdnId), std::int16_t(s.intLocId), std::int16_t(l.unitId), l.prdId,
                               l.prdEntId, QString::number(keys.spId), doc.kind->docId);
}

} // namespace

std::optional<KeyRefusal> ReturnKeyRefusal(const ReturnKind& kind, const SalesLine* line, int col, std::int32_t gdnId,
                                           const QDate& docDate)
{
    const auto refuse = [](const char* text, const char* title, int icon, bool toGodown = false) {
        return KeyRefusal{lib::Refuse(QString::fromLatin1(text), QString::fromLatin1(title), icon), toGodown};
    };
    // True from the field's column rightwards. A grid without the field gives -1, which turns the
    // rule off, as happens to the tax type rule on the godown-per-line grid.
    const auto from = [&](RetField field) {
        const int at = ReturnCol(kind, field);
        return at >= 0 && col >= at;
    };
    if (!kind.IsSales() && !kind.godownPerLine && gdnId <= 0)
        return refuse("Please select Godown.", "Message", ui::vbInformation, true);
    const bool product = line && line->HasProduct();
    // Both forms begin at column 3: the godown in the godown-per-line grid, the batch in the other
    // two. Columns 0 to 2 stay open because the product code is typed in column 1 of an empty row.
    if (!product && (kind.godownPerLine ? col > ReturnCol(kind, RetField::PrdName) : from(RetField::Batch)))
        return refuse("Please select the product first.", "Validation message", ui::vbInformation);
    if (!product)
        return std::nullopt;
    // The godown column (3) stays open so that one can be chosen; the batch in column 4 and
    // everything to its right wait for it.
    if (kind.godownPerLine && from(RetField::Batch) && line->gdnId <= 0)
        return refuse("Enter godown of the product.", "Validation Message", ui::vbExclamation);
    // The expiry cell itself is not blocked, so a mistyped date can still be corrected there.
    if (kind.copiesBill && col > ReturnCol(kind, RetField::Expiry)) {
        const QDate expiry = db::Value(line->expiry).toDate();
        // The expiry is the first argument, so months after it count as positive: 3 passes, 4 is
        // refused. A blank or unreadable expiry passes too.
        if (expiry.isValid() && ExpMonths(expiry, docDate) > 3)
            return refuse("Can't return. Medicine is expired before 3 month", "Message", ui::vbInformation);
    }
    // From the rate on (the column after the quantity on the returns' own grids).
    if ((kind.godownPerLine ? from(RetField::Rate) : col >= 7) && line->qty == 0)
        return refuse("Quantity can not be zero.", "Validation Message", ui::vbExclamation);
    if (from(RetField::DiscRate) && line->amount == 0)
        return refuse("Amount can not be zero.", "Validation Message", ui::vbExclamation);
    if (!kind.IsSales() && from(RetField::TaxType) && line->amount - line->discVal == 0)
        return refuse("Amount and Discount can not be same.", "Validation Message", ui::vbExclamation);
    return std::nullopt;
}

std::optional<lib::Refusal> ReturnRowRefusal(const ReturnKind& kind, const SalesLine* line)
{
    if (!line || !line->HasProduct())
        return std::nullopt;
    if (line->totAmt <= 0 || (kind.IsSales() && line->amount <= 0))
        return CheckBox(QStringLiteral("Amount should not be less than or zero."), "Fg");
    if (kind.godownPerLine && line->gdnId <= 0)
        return CheckBox(QStringLiteral("Enter Godown of the product."), "Fg", QStringLiteral("Message"));
    return std::nullopt;
}

std::optional<lib::Refusal> ValidateReturn(const ReturnDoc& doc, const ReturnKeys& keys, bool docNoEmpty)
{
    const SalesHeader& h = doc.bill.header;
    const SalesFooter& f = doc.bill.footer;
    if (h.partyId <= 0)
        return CheckBox(QStringLiteral("Please select the party."), "TxtParty");
    if (docNoEmpty)
        return CheckBox(QStringLiteral("Please enter the document number."), "TxtDocNo");
    if (h.gdnId <= 0 && !doc.kind->godownPerLine)
        return CheckBox(QStringLiteral("Please select Godown."), "CboGdn", QStringLiteral("Message"));
    if (doc.bill.lines.empty())
        return CheckBox(QStringLiteral("Please select at least one product."), "Fg");
    std::set<std::int32_t> batches;
    for (const SalesLine& l : doc.bill.lines) {
        if (doc.kind->IsSales() && l.amount <= 0)
            return CheckBox(QStringLiteral("Amount can not be zero."), "Fg", QStringLiteral("Validation Message"));
        if (l.totAmt <= 0)
            return CheckBox(QStringLiteral("Total Amount can not be zero."), "Fg", QStringLiteral("Validation Message"));
        if (MovedLaterRefused(doc, keys, l))
            return CheckBox(QStringLiteral("Date can not be changed. Balance quantity is becoming 'Negative'"), "Fg",
                            QStringLiteral("Message"), ui::vbCritical);
        // insert() gives second as false for an id already in the set, so with lines of batches
        // 12, 15 and 12 the third line is refused. Lines without a batch id stay out, since they
        // would otherwise collide on the same 0. The key is the batch alone, whatever the line's
        // godown.
        if (!doc.kind->inward && l.BatchControlled() && l.prdEntId > 0 && !batches.insert(l.prdEntId).second)
            return CheckBox(QStringLiteral("Product with same Batch no & Expiry date."), "Fg",
                       QStringLiteral("Validation Message"));
    }
    if (f.gross <= 0)
        return CheckBox(QStringLiteral("The gross value of voucher is zero."), "Fg");
    if (f.net <= 0)
        return CheckBox(QStringLiteral("The net value is zero."), "Fg");
    if (h.dueDate.isValid() && h.dueDate < h.docDate)
        return CheckBox(QStringLiteral("The due date should be greather than or equal to document date"), "DTPDueDate");
    // Comes last, after the header, lines and footer have passed. A new bill has no saved id yet,
    // so 0 goes in its place.
    return ReturnBalanceRefusal(App::state().cnYear, doc, keys.newBill ? 0 : keys.spId);
}

} // namespace entries
