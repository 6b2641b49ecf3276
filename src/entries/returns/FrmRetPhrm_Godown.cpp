// The return window's kinds with a godown per line (the purchase return and the delivery
// challan): their header boxes of order, dispatch and freight, and the challan's save and
// billed lock.

#include "entries/returns/FrmRetPhrm.h"

#include "entries/document/BillChecks.h"
#include "entries/document/WindowSteps.h"
#include "entries/returns/GodownLineChallan.h"
#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "platform/db/Value.h"
#include "platform/ui/MsgBox.h"
#include "shell/EntryBoxes.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace entries {

// Adds the order, dispatch and freight boxes from row 3 of the header grid, below rows 0 to 2,
// which BuildLayout fills.
void FrmRetPhrm::BuildDispatchBoxes(QGridLayout* head)
{
    MakeDispatchBoxes(this);
    MakeFreightBoxes(this);
    // A challan gets no DC boxes, which is why TxtDcNo is tested before it is used below.
    if (!kind_->challan)
        MakeDcBoxes(this);
    TxtFrieghtValue->setMaxLength(15);
    if (TxtDcNo)
        TxtDcNo->setMaxLength(20);
    int row = 3;
    int c = 0;
    const auto add = [&](const char* caption, QWidget* w) {
        // Four pairs of caption and box fill the eight columns. With the DC pairs present,
        // Dispatch Doc No is the fifth pair, finds c at 8 and starts row 4 at column 0.
        if (c >= 8) {
            ++row;
            c = 0;
        }
        head->addWidget(new QLabel(QString::fromLatin1(caption), this), row, c++);
        head->addWidget(w, row, c++);
    };
    add("Order No", TxtOrderNo);
    add("Order Date", DTPOrderDate);
    if (TxtDcNo) {
        add("DC No", TxtDcNo);
        add("DC Date", DTPDCDate);
    }
    add("Dispatch Doc No", TxtDispDocNo);
    add("Dispatch Date", DTPDispDocDate);
    add("Dispatch Through", TxtDispTrue);
    add("Destination", TxtDestination);
    add("Terms Of Delivery", TxtTermDelevary);
    add("Frieght Type", CmbFrieghtType);
    add("Frieght Value", TxtFrieghtValue);
}

lib::Result<ReturnKeys> FrmRetPhrm::SaveDGChallan()
{
    return SaveGodownLineChallan(doc_, keys_, opt_);
}

bool FrmRetPhrm::ChallanOpen(ChallanCommand command)
{
    // With an id of 0 no stored document is on show, so there is nothing to look up.
    if (!kind_->challan || lngTrnId <= 0)
        return true;
    std::optional<lib::Refusal> billed;
    docwin::Step(QStringLiteral("Validating "), [&] { billed = ChallanBilled(App::state().cnYear, lngTrnId, command); });
    if (billed)
        lib::ShowRefusal(this, *billed);
    // The refusal has already been shown, so callers need only stop on false.
    return !billed;
}

} // namespace entries
