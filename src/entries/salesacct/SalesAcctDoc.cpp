/*
 * Does the arithmetic and the checks of the bill on the document alone, without touching a
 * control. Line setters round the value given and derive the line's other figures from it;
 * CalcTotal sums the lines and drives the footer, and LineShares then spreads the net over the
 * lines, so it needs CalcTotal first. CheckBill judges the totals as it finds them, which means
 * they must be current when it is called.
 */
#include "entries/salesacct/SalesAcctDoc.h"

#include "entries/document/FooterDriver.h"
#include "lib/AppState.h"
#include "lib/LibDates.h"
#include "platform/ui/MsgBox.h"

namespace entries {

namespace {

const QString kAcctCheckTitle = QStringLiteral("Validation message");

// The focus argument is the object name of a control in the entry window, such as "TxtParty", and
// must match it exactly.
lib::Refusal AcctCheckBox(const QString& text, const char* focus, const QString& title = kAcctCheckTitle)
{
    return lib::Refuse(text, title, ui::vbInformation).Focusing(focus);
}

// The discount value and total of a line from its amount and discount per cent.
void DiscountAndTotal(SalesAcctLine& l)
{
    l.discVal = R2(l.amount * l.discRate / 100.0);
    l.totAmt = R2(l.amount - l.discVal);
}

} // namespace

void RecalcLine(SalesAcctLine& l)
{
    l.amount = R2(l.qty * l.rate);
    DiscountAndTotal(l);
}

bool SetLineQty(SalesAcctLine& l, double qty)
{
    if (qty <= 0)
        return false;
    l.qty = R2(qty);
    RecalcLine(l);
    return true;
}

bool SetLineRate(SalesAcctLine& l, double rate)
{
    if (rate <= 0)
        return false;
    l.rate = R2(rate);
    RecalcLine(l);
    return true;
}

bool SetLineAmount(SalesAcctLine& l, double amount)
{
    // A quantity of 0 is refused as well, because the rate is found by dividing by it.
    if (amount <= 0 || l.qty == 0)
        return false;
    l.amount = R2(amount);
    // The typed amount stands and is not worked out again from the rounded rate: 100 for a
    // quantity of 3 gives a rate of 33.33, and the amount stays 100.00 instead of 99.99.
    l.rate = R2(amount / l.qty);
    DiscountAndTotal(l);
    return true;
}

void SetLineDiscRate(SalesAcctLine& l, double rate)
{
    l.discRate = R2(rate);
    DiscountAndTotal(l);
}

void SetLineDiscVal(SalesAcctLine& l, double value)
{
    l.discVal = R2(value);
    // The typed value stands and only the per cent is rounded: 1 off 300 gives 0.33, which would
    // give back 0.99. An amount of 0 gives 0 per cent and avoids the division.
    l.discRate = l.amount != 0 ? R2(value * 100.0 / l.amount) : 0;
    l.totAmt = R2(l.amount - l.discVal);
}

std::optional<lib::Refusal> QtyOverBalance(const SalesAcctLine& l, double firstUnitQty)
{
    // Both sides are rounded, so a tiny floating-point remainder does not refuse a quantity equal
    // to the balance.
    if (!l.BatchControlled() || R2(firstUnitQty) <= R2(l.batchBal))
        return std::nullopt;
    return lib::Refuse(QStringLiteral("This is more than balance quantity!"), kAcctCheckTitle, ui::vbInformation);
}

void CalcTotal(SalesAcctDoc& doc)
{
    SalesFooter& f = doc.footer;
    double gross = 0;
    for (const SalesAcctLine& l : doc.lines)
        gross += l.totAmt;
    f.gross = R2(gross);
    f.hasLines = !doc.lines.empty();
    f.net = DriveFooter(f.gross, f.box, f.chgBox, f.stored);
    // The net of this bill is not rounded further, so rndNet repeats it and round is 0.
    f.rndNet = f.net;
    f.round = 0;
}

void LineShares(SalesAcctDoc& doc)
{
    const SalesFooter& f = doc.footer;
    const double pct = -f.Box(kChgDiscRate) + f.Box(kChgSTaxRate) + f.Box(kChgAORate) - f.Box(kChgLORate);
    double sum = 0;
    for (SalesAcctLine& l : doc.lines) {
        l.share = R2(l.totAmt + l.totAmt * pct / 100.0);
        sum = R2(sum + l.share);
    }
    // Three lines of 33.33 with 10 per cent tax get 36.66 each, 109.98 together; against a net of
    // 109.99 the last line becomes 36.67.
    if (!doc.lines.empty() && R2(f.net) != sum)
        doc.lines.back().share = R2(doc.lines.back().share + f.net - sum);
}

std::optional<lib::Refusal> CheckBill(SalesAcctDoc& doc, int* badLine)
{
    if (badLine)
        *badLine = -1;
    lib::AppState& s = App::state();
    SalesHeader& h = doc.header;
    h.docId = doc.docId;
    // Alters the document even if a later check refuses it. The due days are then counted from the
    // fitted date: a bill of 1 April due on 11 April gets 10.
    h.docDate = lib::FitDtInYear(s.dtYrFrDt, s.dtYrToDt, h.docDate);
    if (h.dueDate.isValid())
        h.dueDays = int(h.docDate.daysTo(h.dueDate));
    if (h.partyId <= 0)
        return AcctCheckBox(QStringLiteral("Please select the party."), "TxtParty");
    // A bill without its sales account would credit the net to no account.
    if (!doc.PerLineAccounts() && doc.salesActId <= 0)
        return AcctCheckBox(QStringLiteral("Please select the sales account."), "txtActCode");
    if (h.docNoEmpty)
        return AcctCheckBox(QStringLiteral("Please enter the document number."), "TxtDocNo");
    if (doc.lines.empty())
        return AcctCheckBox(QStringLiteral("Please select at least one product."), "FG");
    // The first line at fault ends the loop; badLine is its index from 0 and stays -1 for refusals
    // about the whole bill.
    for (size_t i = 0; i < doc.lines.size(); ++i) {
        const SalesAcctLine& l = doc.lines[i];
        std::optional<lib::Refusal> refused;
        if (l.totAmt <= 0)
            refused = AcctCheckBox(QStringLiteral("Total Amount can not be zero."), "FG", QStringLiteral("Validation Message"));
        else if (doc.PerLineAccounts() && l.actId <= 0)
            refused = AcctCheckBox(QStringLiteral("Enter Account Name."), "FG", QStringLiteral("Validation Message"));
        if (refused) {
            if (badLine)
                *badLine = int(i);
            return refused;
        }
    }
    if (doc.footer.gross <= 0)
        return AcctCheckBox(QStringLiteral("The gross value of voucher is zero."), "FG");
    if (doc.footer.net <= 0)
        return AcctCheckBox(QStringLiteral("The net value is zero."), "FG");
    // A bill without a due date passes, and so does one due on its own date.
    if (h.dueDate.isValid() && h.dueDate < h.docDate)
        return AcctCheckBox(QStringLiteral("The due date should be greather than or equal to document date"), "DTPDueDate");
    return std::nullopt;
}

} // namespace entries
