/*
 * Moves a bill's header, freight and footer charges between the window's boxes and the document,
 * and keeps linked boxes in step while they are edited. The header and freight parts are pairs of
 * read and show, with links between the dates. The charges run in a circle: a key marks its box in
 * chgBox, a text change or leaving the box stores the number, and the recalc callback runs. Read,
 * Total and Show carry the numbers from the boxes to the footer, through the totals and back. The
 * showing flag, shared by reference with the window, stops boxes written by code from counting as
 * typing.
 */
#include "entries/document/BillBoxes.h"

#include "entries/document/BillTotals.h"
#include "entries/document/FooterBoxes.h"
#include "entries/document/WindowSteps.h"
#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "shell/EntryBoxes.h"
#include "lib/PrnSettings.h"
#include "platform/ui/Tag.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <memory>
#include <vector>

namespace entries {

namespace {

double Num(const QLineEdit* box)
{
    return db::Val(box->text());
}

QString Amt(double v)
{
    return lib::FmtAmt(v, 2);
}

// A date edit ignores an invalid date, so without this fallback it would go on showing the date of
// the bill shown before.
QDate OrDocDate(const QDate& date, const QDate& docDate)
{
    return date.isValid() ? date : docDate;
}

} // namespace

// The labels are made on the form, but the layout comes back without a parent, so the caller has
// to install it.
QVBoxLayout* CaptionedRows(QWidget* form, const std::vector<std::vector<CaptionedField>>& rows)
{
    auto* header = new QVBoxLayout;
    for (const auto& row : rows) {
        auto* line = new QHBoxLayout;
        for (const auto& [caption, w, stretch] : row) {
            auto* field = new QVBoxLayout;
            auto* l = new QLabel(QString::fromLatin1(caption), form);
            l->setBuddy(w);
            field->addWidget(l);
            field->addWidget(w);
            line->addLayout(field, stretch);
        }
        header->addLayout(line);
    }
    return header;
}

// The boxes are collected once, here, so they have to exist before the call; null ones are
// dropped, which lets a window pass boxes it does not have. With the document and order dates on 1
// April and the dispatch date on 5 April, a change to 3 April moves the order date to the 3rd and
// leaves the dispatch date on the 5th.
void FollowDocDate(QDateEdit* date, std::initializer_list<QDateEdit*> others, QObject* context)
{
    std::vector<QDateEdit*> boxes;
    for (QDateEdit* box : others)
        if (box)
            boxes.push_back(box);
    // The previous document date has to outlive this call and be changed from inside a const
    // lambda, hence the shared pointer. The signal brings only the new date, and the old one is
    // what tells a following box from one set by hand.
    auto shown = std::make_shared<QDate>(date->date());
    QObject::connect(date, &QDateEdit::dateChanged, context, [boxes, shown](const QDate& now) {
        for (QDateEdit* box : boxes)
            if (box->date() == *shown)
                box->setDate(now);
        *shown = now;
    });
}

// --- the header ------------------------------------------------------------------------------------

void BillHeaderBoxes::ReadHeaderBoxes(SalesHeader& h) const
{
    using docwin::TagId;
    h.docPref = TxtDocPrefix->text();
    // Kept apart from the number because docNo alone cannot tell an empty box from a typed 0;
    // BillValid refuses on this flag.
    h.docNoEmpty = TxtDocNo->text().trimmed().isEmpty();
    h.docNo = std::int32_t(db::Val(TxtDocNo->text()));
    h.docDate = DTPDate->date();
    h.dueDate = DTPDueDate->date();
    h.dueDays = int(db::Val(TxtDueDays->text()));
    h.partyId = TagId(TxtParty);
    h.partyName = CmbParty->currentText();
    h.gdnId = TagId(CboGdn);
    h.costId = TagId(CboCost);
    h.remark = txtRmk->text();
    // TxtOrderNo stands for the whole order and dispatch group: when it is set, the boxes below
    // are used without a test of their own.
    if (!TxtOrderNo)
        return;   // a window without order and dispatch fields
    h.orderNo = TxtOrderNo->text();
    h.orderDate = DTPOrderDate->date();
    h.dispThrough = TxtDispTrue->text();
    h.dispDocNo = TxtDispDocNo->text();
    h.dispDocDate = DTPDispDocDate->date();
    h.destination = TxtDestination->text();
    h.termsDelivery = TxtTermDelevary->text();
}

void BillHeaderBoxes::ShowHeaderBoxes(const SalesHeader& h)
{
    TxtDocPrefix->setText(h.docPref);
    TxtDocNo->setText(QString::number(h.docNo));
    // The document date goes in before the others: its change can pull the order and dispatch
    // boxes along, and their own dates are then written over that further down.
    DTPDate->setDate(h.docDate);
    DTPDueDate->setDate(OrDocDate(h.dueDate, h.docDate));
    TxtDueDays->setText(QString::number(h.dueDays));
    txtRmk->setText(h.remark);
    if (!TxtOrderNo)
        return;
    TxtOrderNo->setText(h.orderNo);
    DTPOrderDate->setDate(OrDocDate(h.orderDate, h.docDate));
    TxtDispTrue->setText(h.dispThrough);
    TxtDispDocNo->setText(h.dispDocNo);
    DTPDispDocDate->setDate(OrDocDate(h.dispDocDate, h.docDate));
    TxtDestination->setText(h.destination);
    TxtTermDelevary->setText(h.termsDelivery);
}

void BillHeaderBoxes::MakeDispatchBoxes(QWidget* form)
{
    TxtOrderNo = shell::TextBox(form, "TxtOrderNo", 20);
    DTPOrderDate = shell::DateBox(form, "DTPOrderDate");
    TxtDispDocNo = shell::TextBox(form, "TxtDispDocNo", 20);
    DTPDispDocDate = shell::DateBox(form, "DTPDispDocDate");
    TxtDispTrue = shell::TextBox(form, "TxtDispTrue", 50);
    TxtDestination = shell::TextBox(form, "TxtDestination", 50);
    TxtTermDelevary = shell::TextBox(form, "TxtTermDelevary", 50);
}

void FreightBoxes::MakeDcBoxes(QWidget* form)
{
    TxtDcNo = shell::TextBox(form, "TxtDcNo");
    DTPDCDate = shell::DateBox(form, "DTPDCDate");
}

void FreightBoxes::MakeFreightBoxes(QWidget* form)
{
    CmbFrieghtType = new QComboBox(form);
    CmbFrieghtType->setObjectName(QStringLiteral("CmbFrieghtType"));
    // The order and the texts are both relied on: ShowFreightBoxes selects by position (0, 1) and
    // ReadFreightBoxes compares the words.
    CmbFrieghtType->addItems({QStringLiteral("To Pay"), QStringLiteral("Paid")});
    TxtFrieghtValue = shell::TextBox(form, "TxtFrieghtValue");
}

void FreightBoxes::ReadFreightBoxes(SalesHeader& h, SalesFooter& f) const
{
    if (TxtDcNo) {
        h.dcNo = TxtDcNo->text();
        h.dcDate = DTPDCDate->date();
    }
    const QString freight = CmbFrieghtType->currentText();
    // The stored type is the list position plus one, and 0 means nothing chosen. ShowFreightBoxes
    // turns 0 into index -1, an empty selection, which reads back as 0 here.
    f.freightType = freight == QLatin1String("To Pay") ? 1 : freight == QLatin1String("Paid") ? 2 : 0;
    f.freightVal = db::Val(TxtFrieghtValue->text());
}

void FreightBoxes::ShowFreightBoxes(const SalesHeader& h, const SalesFooter& f)
{
    if (TxtDcNo) {
        TxtDcNo->setText(h.dcNo);
        DTPDCDate->setDate(OrDocDate(h.dcDate, h.docDate));
    }
    CmbFrieghtType->setCurrentIndex(f.freightType == 1 ? 0 : f.freightType == 2 ? 1 : -1);
    TxtFrieghtValue->setText(lib::FmtAmt(f.freightVal, 2));
}

// Call it after MakeDispatchBoxes, or the order and dispatch dates are not linked. The connections
// keep a reference to showing and a pointer to this struct, so both have to live as long as the
// context.
void BillHeaderBoxes::FollowDueDays(QObject* context, const bool& showing)
{
    const auto follow = [this, &showing] {
        if (showing)
            return;
        // Without the blocker the new due date would fire its own handler and write the due days
        // again while they are being typed. A date of 1 April with 30 days gives 1 May.
        const QSignalBlocker block(DTPDueDate);
        DTPDueDate->setDate(DTPDate->date().addDays(int(db::Val(TxtDueDays->text()))));
    };
    QObject::connect(TxtDueDays, &QLineEdit::textChanged, context, follow);
    QObject::connect(DTPDate, &QDateEdit::dateChanged, context, follow);
    FollowDocDate(DTPDate, {DTPOrderDate, DTPDispDocDate}, context);
    QObject::connect(DTPDueDate, &QDateEdit::dateChanged, context, [this, &showing] {
        if (showing)
            return;
        const QSignalBlocker block(TxtDueDays);
        // The reverse link: a date of 1 April and a due date of 11 April give 10 days, and an
        // earlier due date gives a negative number.
        TxtDueDays->setText(QString::number(DTPDate->date().daysTo(DTPDueDate->date())));
    });
}

// --- the charges ------------------------------------------------------------------------------------

BillCharges::BillCharges(QWidget* form, BillChargeBoxes& boxes, SalesBill& bill, const SalesOptions& options,
                         bool& showing, std::function<void()> recalc)
    : form_(form), b_(boxes), bill_(bill), opt_(options), showing_(showing), recalc_(std::move(recalc))
{
    // The footer has to exist before MakeBoxes, since Box registers each charge box with it. The
    // callbacks hold this object's address, so it must stay in place while they can be called.
    footer_ = new FooterBoxes(form, {[this](int code, int key) { return Key(code, key); }, [this](int code) { Left(code); },
                                     [this] {
                                         // The totals are computed afresh first, so that the
                                         // refusal is judged on the current discount rate and net.
                                         recalc_();
                                         return FooterRefusal(bill_.footer.Box(kChgDiscRate), bill_.footer.net);
                                     }});
    MakeBoxes();
}

QLineEdit* BillCharges::Box(const char* name, int code)
{
    auto* b = new QLineEdit(form_);
    b->setObjectName(QString::fromLatin1(name));
    b->setAlignment(Qt::AlignRight);
    b->setMaximumWidth(90);
    // Read and Show walk this map, so a charge box missing from it would be neither read nor
    // shown.
    codes_[b] = code;
    QObject::connect(b, &QLineEdit::textChanged, form_, [this, code] { Changed(code); });
    // The free goods rate is not checked as it is left.
    footer_->Add(b, code, code != kChgFGRate);
    return b;
}

void BillCharges::MakeBoxes()
{
    b_.TxtDiscRate = Box("TxtDiscRate", kChgDiscRate);
    b_.TxtDiscVal = Box("TxtDiscVal", kChgDiscVal);
    b_.CboTax = new QComboBox(form_);
    b_.CboTax->setObjectName(QStringLiteral("CboTax"));
    b_.TxtSTaxRate = Box("TxtSTaxRate", kChgSTaxRate);
    b_.TxtSTaxVal = Box("TxtSTaxVal", kChgSTaxVal);
    b_.TxtAORate = Box("TxtAORate", kChgAORate);
    b_.TxtAOVal = Box("TxtAOVal", kChgAOVal);
    b_.TxtLORate = Box("TxtLORate", kChgLORate);
    b_.TxtLOVal = Box("TxtLOVal", kChgLOVal);
    b_.TxtFGRate = Box("TxtFGRate", kChgFGRate);
    b_.TxtFGVal = Box("TxtFGVal", kChgFGVal);
    auto figure = [this](const char* name) {
        auto* l = new QLabel(form_);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(80);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        return l;
    };
    b_.LblGross = figure("LblGross");
    b_.LblNet = figure("LblNet");
    b_.LblRound = figure("LblRound");
    b_.LblRndNet = figure("LblRndNet");
    b_.LblTotMRP = figure("LblTotMRP");
    b_.LblTotFG = figure("LblTotFG");
    b_.LblNetPrft = figure("LblNetPrft");
}

QGridLayout* BillCharges::ChargesLayout(QLabel* fgCaption) const
{
    auto* charges = new QGridLayout;
    auto caption = [this](const char* text) { return new QLabel(QString::fromLatin1(text), form_); };
    charges->addWidget(caption(" Discount "), 0, 0);
    charges->addWidget(b_.TxtDiscRate, 0, 1);
    charges->addWidget(b_.TxtDiscVal, 0, 2);
    charges->addWidget(b_.CboTax, 1, 0);
    charges->addWidget(b_.TxtSTaxRate, 1, 1);
    charges->addWidget(b_.TxtSTaxVal, 1, 2);
    charges->addWidget(caption("Add Other"), 0, 3);
    charges->addWidget(b_.TxtAORate, 0, 4);
    charges->addWidget(b_.TxtAOVal, 0, 5);
    charges->addWidget(caption("Less Other"), 1, 3);
    charges->addWidget(b_.TxtLORate, 1, 4);
    charges->addWidget(b_.TxtLOVal, 1, 5);
    charges->addWidget(fgCaption, 2, 0);
    charges->addWidget(b_.TxtFGRate, 2, 1);
    charges->addWidget(b_.TxtFGVal, 2, 2);
    return charges;
}

QHBoxLayout* BillCharges::FooterRow(QGridLayout* charges, QGridLayout* totals)
{
    auto* footer = new QHBoxLayout;
    footer->addLayout(charges);
    footer->addStretch();
    footer->addLayout(totals);
    return footer;
}

void BillCharges::TagTotals() const
{
    for (QLabel* l : {b_.LblGross, b_.LblNet, b_.LblTotFG, b_.LblTotMRP, b_.LblRound, b_.LblRndNet, b_.LblNetPrft})
        ui::SetTag(l, QStringLiteral("val"));
}

void BillCharges::Read()
{
    SalesFooter& f = bill_.footer;
    for (const auto& [box, code] : codes_)
        f.Box(code) = Num(box);
}

// Works on the footer alone: Read has to come before it for the boxes' numbers to count, and Show
// after it for the results to be seen.
void BillCharges::Total()
{
    const std::vector<lib::LibError> errors = CalBillTot(bill_, opt_, [](double net) {
        lib::AppState& s = App::state();
        return lib::RoundNetAmt(s.cnSystem, s.intNewId, net);
    });
    docwin::StepBoxes(QStringLiteral("Validating "), errors);
}

void BillCharges::Show()
{
    const SalesFooter& f = bill_.footer;
    // Keeps the writes below from reaching Take through Changed. The flag ends false even if it
    // was already set before the call.
    showing_ = true;
    for (const auto& [box, code] : codes_)
        if (Num(box) != f.Box(code) || box->text().isEmpty())
            box->setText(Amt(f.Box(code)));
    // These texts are more than display: Changed and Key parse the gross, MRP and free goods
    // labels to decide whether a charge may be taken.
    b_.LblGross->setText(Amt(f.gross));
    b_.LblNet->setText(Amt(f.net));
    b_.LblRndNet->setText(Amt(f.rndNet));
    b_.LblRound->setText(Amt(f.round));
    b_.LblTotFG->setText(Amt(f.totFG));
    b_.LblTotMRP->setText(f.hasLines ? lib::NumText(f.totMRP) : QString());
    b_.LblNetPrft->setText(f.hasLines ? Amt(f.netPrft) : QString());
    showing_ = false;
}

void BillCharges::Take(int code)
{
    SalesFooter& f = bill_.footer;
    const double typed = Num(footer_->Box(code));
    // Both tests are needed: a figure that the totals wrote into another box differs from what was
    // stored but was not typed there. With 5 stored and 10 typed into the box keyed last, 10 is
    // stored and the bill recalculated; in a box not keyed last it is ignored.
    if (f.stored[code] != typed && f.chgBox == code) {
        f.stored[code] = typed;
        recalc_();
    }
}

void BillCharges::Changed(int code)
{
    if (showing_)
        return;
    // The base the box is a share of: the MRP total for the tax, the free goods total for the
    // free goods, else the gross.
    const QLabel* base = (code == kChgSTaxRate || code == kChgSTaxVal) ? b_.LblTotMRP
                         : (code == kChgFGRate || code == kChgFGVal)   ? b_.LblTotFG
                                                                       : b_.LblGross;
    // A number typed while the base is 0 is not lost: Left calls Take without this test.
    if (db::Val(base->text()) != 0)
        Take(code);
}

void BillCharges::Left(int code)
{
    // Taken before reformatting, so the number as typed is compared, not its two-decimal form; the
    // box is then read again because the recalculation may have changed it.
    Take(code);
    QLineEdit* box = footer_->Box(code);
    showing_ = true;
    box->setText(Amt(Num(box)));
    showing_ = false;
}

// Returns whether the key may act on the box. The mode is set before the refusals, so even a
// refused key makes this box the one that Take listens to.
bool BillCharges::Key(int code, int keyAscii)
{
    // Enter is left out, so walking through the boxes with it does not change which one drives the
    // totals.
    if (keyAscii != 13)
        bill_.footer.chgBox = code;
    if (keyAscii == 127)
        return true;   // Delete sets the mode and deletes
    if ((code == kChgDiscRate || code == kChgDiscVal) && opt_.TaxInFooter() && docwin::ItemData(b_.CboTax) == kTaxVATI)
        return false;
    // A value needs a gross to be a share of, so it is refused while the gross is 0; the rates can
    // still be typed then.
    if ((code == kChgDiscVal || code == kChgAOVal || code == kChgLOVal || code == kChgSTaxVal) &&
        db::Val(b_.LblGross->text()) == 0)
        return false;
    if (code == kChgFGVal && db::Val(b_.LblTotFG->text()) == 0)
        return false;
    return true;   // the footer boxes take the characters of a number
}

} // namespace entries
