/*
 * Computes the amounts of standard bill and challan lines, carries them into the footer and checks
 * the document before a save. A typed value enters through StdApplyCell, which changes the line in
 * place; StdCalcTotals then sums the line totals, lets DriveFooter work out the boxes and rounds
 * the net. The validators read the gross and rounded net already in the footer and do not
 * recompute them, so StdCalcTotals has to run after the last change. StdOptions decides throughout
 * which steps apply, by the form and the tax place.
 */
#include "entries/stdsales/StdBill.h"

#include "entries/document/FooterDriver.h"
#include "lib/AppState.h"
#include "lib/LibDates.h"
#include "lib/PrnSettings.h"
#include "platform/ui/MsgBox.h"
#include "settings/FormOpt.h"

namespace entries {

namespace {

// Position plus one is the code that SPDet.PrdExt5 stores for a line, so reordering this list
// would change the tax type of saved lines.
constexpr const char* kStdTaxTypes[] = {"VAT", "CST", "LST", "RST"};

const QString kValidationTitle = QStringLiteral("Validation message");

lib::Refusal Info(const QString& text, const QString& title, const char* focus)
{
    return lib::Refuse(text, title, ui::vbInformation).Focusing(focus);
}

// The dates of the header fitted into the year, the due date following the due days.
void FitHeaderDates(SalesHeader& h)
{
    const lib::AppState& s = App::state();
    // The document date is fitted first because the due date counts from it. In a year ending 31
    // March, 5 April becomes 31 March, and 10 due days then give 10 April: the due date itself is
    // not held inside the year.
    h.docDate = lib::FitDtInYear(s.dtYrFrDt, s.dtYrToDt, h.docDate);
    h.dueDate = h.docDate.addDays(h.dueDays);
}

lib::Refusal DueDateBox()
{
    return Info(QStringLiteral("The due date should be greather than or equal to document date"), kValidationTitle,
                "DTPDueDate");
}

} // namespace

QString StdFormName(StdForm f)
{
    switch (f) {
    case StdForm::Bill: return QStringLiteral("FrmSalesBill");
    case StdForm::BillDG: return QStringLiteral("FrmSalesBillDG");
    case StdForm::Challan: return QStringLiteral("frmDC");
    case StdForm::ChallanDG: return QStringLiteral("frmDCDG");
    }
    return QString();
}

StdOptions ReadStdOptions(StdForm form, bool* taxPlaceSet)
{
    StdOptions o;
    o.form = form;
    const settings::FormOpts opts = settings::ReadFormOpts(StdFormName(form));
    const int taxPlace = opts.Digit(settings::formopt::kTaxPos);
    const bool set = taxPlace == kTaxInFooter || taxPlace == kTaxOnLines;
    o.taxPlace = set ? taxPlace : kTaxInFooter;
    // Only a stored 2 hides the column; any other digit counts as 1.
    o.freeQtyOpt = opts.Digit(settings::formopt::kFreeQty) == 2 ? 2 : 1;
    if (taxPlaceSet)
        *taxPlaceSet = set;
    return o;
}

QString StdTaxTypeName(int code)
{
    // LoadStdDoc relies on the empty name to recognise a stored code outside 1 to 4.
    return code >= 1 && code <= 4 ? QString::fromLatin1(kStdTaxTypes[code - 1]) : QString();
}

int StdTaxTypeCode(const QString& name)
{
    const QString n = name.trimmed().toUpper();
    for (int i = 0; i < 4; ++i)
        if (n == QLatin1String(kStdTaxTypes[i]))
            return i + 1;
    return 0;
}

namespace {

// The tax step and the total after the amount and discount value are set.
void TaxStep(SalesLine& l, const StdOptions& o)
{
    if (!IsStdBill(o.form)) {
        l.totAmt = l.amount;
        return;
    }
    // The tax is taken on the amount less discount: 200 less 20 is 180, 5% of that is 9, the total
    // 189.
    const double base = R2(l.amount - l.discVal);
    if (o.LineTax()) {
        l.sTaxVal = R2(base * l.sTaxRate / 100);
        l.totAmt = R2(base + l.sTaxVal);
    } else {
        // Only the value is cleared; sTaxRate stays on the line.
        l.sTaxVal = 0;
        l.totAmt = base;
    }
}

void DiscountStep(SalesLine& l, const StdOptions& o)
{
    l.discVal = IsStdBill(o.form) ? R2(l.amount * l.discRate / 100) : 0;
}

} // namespace

void StdLineAmounts(SalesLine& l, const StdOptions& o)
{
    l.actRate = l.rate;
    l.amount = R2(l.qty * l.rate);
    // The discount must come before the tax, whose base subtracts discVal. 3 at 33.33 is 99.99,
    // 10% off is 10.00, 5% tax on 89.99 is 4.50, the total 94.49.
    DiscountStep(l, o);
    TaxStep(l, o);
}

// Each refusal returns before a field is written. Quantity, rate, amount and discount rate leave
// the switch for the common steps at the end; the other cells finish in their own case, since
// those steps would overwrite the value just typed.
bool StdApplyCell(SalesLine& l, StdCell cell, double v, const StdOptions& o, std::optional<lib::Refusal>* refusal)
{
    const bool bill = IsStdBill(o.form);
    switch (cell) {
    case StdCell::FreeQty:
        if (!o.FreeQty())
            return false;
        l.freeQty = R2(v);
        return true;
    case StdCell::Qty:
        if (v <= 0)
            return false;
        l.qty = v;
        l.amount = R2(v * l.rate);
        break;
    case StdCell::Rate:
        // The challan takes any rate; the bill refuses one not above 0.
        if (bill && v <= 0)
            return false;
        l.rate = R2(v);
        // Worked from the typed rate, not the rounded one: 10.004 for 100 pieces shows the rate
        // 10.00 but the amount 1000.40.
        l.amount = R2(v * l.qty);
        break;
    case StdCell::Amount:
        if (bill && v <= 0)
            return false;
        // The typed amount stands and the rate follows: 100 for 3 pieces gives 33.33. The test
        // keeps a quantity of 0 out of the division.
        if (l.qty > 0)
            l.rate = R2(v / l.qty);
        l.amount = R2(v);
        break;
    case StdCell::DiscRate:
        if (!bill)
            return false;
        l.discRate = R2(v);
        break;
    case StdCell::DiscVal:
        if (!bill)
            return false;
        // A value of 10 on 300 gives the rate 3.33. DiscountStep is left out here because it would
        // turn the 10 back into 9.99.
        if (R2(l.amount) != 0)
            l.discRate = R2(v * 100 / l.amount);
        l.discVal = R2(v);
        TaxStep(l, o);
        l.actRate = l.rate;
        return true;
    case StdCell::TaxRate:
        if (o.form != StdForm::Bill)
            return false;
        if (l.taxCode <= 0) {
            if (refusal)
                *refusal = lib::Refuse(QStringLiteral("Please select the tax type."), kValidationTitle, ui::vbInformation);
            return false;
        }
        l.sTaxRate = R2(v);
        // Written out instead of calling TaxStep, which sets the tax to 0 while the tax place is
        // the footer.
        l.sTaxVal = R2(R2(l.amount - l.discVal) * l.sTaxRate / 100);
        l.totAmt = R2(l.amount - l.discVal + l.sTaxVal);
        return true;
    case StdCell::TaxVal: {
        if (o.form != StdForm::Bill)
            return false;
        const double base = R2(l.amount - l.discVal);
        // A tax of 9 on a base of 180 gives the rate 5.
        if (base != 0)
            l.sTaxRate = R2(v * 100 / base);
        l.sTaxVal = R2(v);
        l.totAmt = R2(base + l.sTaxVal);
        return true;
    }
    }
    l.actRate = l.rate;
    // The discount value is derived again from the rate, so one typed earlier does not survive a
    // new quantity: 10 on 300 left 3.33%, which on 600 makes 19.98.
    DiscountStep(l, o);
    TaxStep(l, o);
    return true;
}

void StdCalcTotals(SalesBill& doc, const StdOptions& o, const StdRounding& rounding)
{
    SalesFooter& f = doc.footer;
    double gross = 0;
    for (const SalesLine& l : doc.lines)
        gross += l.totAmt;
    f.gross = R2(gross);
    f.hasLines = !doc.lines.empty();
    double net = DriveFooter(f.gross, f.box, f.chgBox, f.stored);
    // Where the footer tax is not counted it is taken back out of DriveFooter's net: 1050 with a
    // tax of 50 becomes 1000.
    if (!o.FooterTaxInNet())
        net = R2(net - f.Box(kChgSTaxVal));
    f.net = net;
    f.rndNet = rounding ? R2(rounding(net)) : net;
    // Positive when the net was rounded up: 999.60 to 1000 gives 0.40. LoadStdDoc adds this figure
    // to the net to get the rounded net back.
    f.round = R2(f.rndNet - net);
}

StdRounding CompanyRounding()
{
    // The state is read at each call and not captured, so a kept function follows the company open
    // at that time.
    return [](double net) {
        const lib::AppState& s = App::state();
        return lib::RoundNetAmt(App::state().cnSystem, std::int16_t(s.intNewId), net);
    };
}

std::optional<lib::Refusal> ValidateSalesBill(SalesBill& bill, std::int32_t challanActId, int* lineIndex)
{
    SalesHeader& h = bill.header;
    // This changes the caller's header even when a check below refuses the bill.
    FitHeaderDates(h);
    if (h.partyId <= 0)
        return Info(QStringLiteral("Please select the party."), kValidationTitle, "TxtParty");
    if (h.docNo <= 0)
        return Info(QStringLiteral("Please enter the document number."), kValidationTitle, "TxtDocNo");
    // A cash bill is posted to the cash account, so its challan must carry kCashActId; any other
    // bill needs the challan's account to equal its party.
    if (h.dcgrn > 0 && ((h.cash && challanActId != kCashActId) || (!h.cash && challanActId != h.partyId)))
        return Info(QStringLiteral("Party Name is not matching with party of DC."), QStringLiteral("Validation Message"),
                    "CmbParty");
    if (bill.lines.empty())
        return Info(QStringLiteral("Please select at least one product."), kValidationTitle, "FG");
    for (size_t i = 0; i < bill.lines.size(); ++i)
        if (R2(bill.lines[i].totAmt) <= 0) {
            if (lineIndex)
                *lineIndex = int(i);
            return Info(QStringLiteral("Total Amount can not be zero."), QStringLiteral("Validation Message"), "FG");
        }
    if (R2(bill.footer.gross) <= 0)
        return Info(QStringLiteral("The gross value of voucher is zero."), kValidationTitle, "FG");
    if (R2(bill.footer.rndNet) <= 0)
        return Info(QStringLiteral("The net value is zero."), kValidationTitle, "FG");
    // The due date was just set from the due days, so this catches a negative number of days.
    if (h.dueDate < h.docDate)
        return DueDateBox();
    return std::nullopt;
}

std::optional<lib::Refusal> CheckChallan(SalesBill& dc, int* lineIndex)
{
    SalesHeader& h = dc.header;
    FitHeaderDates(h);
    if (h.partyId <= 0)
        return Info(QStringLiteral("Please select the party."), kValidationTitle, "TxtParty");
    if (h.docNo <= 0)
        return Info(QStringLiteral("Please enter the document number."), kValidationTitle, "TxtDocNo");
    if (dc.lines.empty())
        return Info(QStringLiteral("Please select at least one product."), kValidationTitle, "FG");
    // A challan is judged by quantity and not by total, since StdApplyCell lets its rate be 0.
    for (size_t i = 0; i < dc.lines.size(); ++i)
        if (R2(dc.lines[i].qty) <= 0) {
            if (lineIndex)
                *lineIndex = int(i);
            return Info(QStringLiteral("Quantity can not be zero."), QStringLiteral("Validation Message"), "FG");
        }
    if (h.dueDate < h.docDate)
        return DueDateBox();
    return std::nullopt;
}

std::optional<lib::Refusal> LineOk(const SalesLine& l, StdForm form)
{
    if (!l.HasProduct())
        return std::nullopt;
    // Compared after rounding, so a total of 0.004 counts as zero.
    if (IsStdBill(form) && R2(l.totAmt) <= 0)
        return lib::Refuse(QStringLiteral("Amount should not be less than or zero."), kValidationTitle, ui::vbInformation);
    if (!IsStdBill(form) && R2(l.qty) <= 0)
        return lib::Refuse(QStringLiteral("Quantity should not be zero."), kValidationTitle, ui::vbInformation);
    return std::nullopt;
}

} // namespace entries
