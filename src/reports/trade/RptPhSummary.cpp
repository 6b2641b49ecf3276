/*
 * Turns the choices of one window into a summary report request: the two mode flags and the
 * controls go through Choice() into a SummaryChoice, and SummaryRegister() makes the template,
 * title and row filter from it. The flags have to be set before Form_Load(), which shows or hides
 * the number range by them. The range is checked on leaving each box and once more in OwnChecks(),
 * because the check on TxtFrom lets an empty box pass.
 */
#include "reports/trade/RptPhSummary.h"

#include "lib/LeaveChecks.h"
#include "platform/db/Value.h"
#include "platform/ui/MsgBox.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QWidget>

namespace trade {

namespace {

void RangeBox(const char* text)
{
    ui::MsgBox(QString::fromLatin1(text), ui::vbInformation, QStringLiteral("Informative message..."));
}

std::int64_t Number(const QLineEdit* box)
{
    return std::int64_t(db::Val(box->text()));
}

} // namespace

RptPhSummary::RptPhSummary(QWidget* parent)
    : RegisterWindow("RptPhSummary", "Summary Report", QStringLiteral("dd-MM-yyyy"), parent)
{
    SetStartGeometry(2500, 1500, 5760, 4665);
    range_ = new QWidget(this);
    range_->setObjectName(QStringLiteral("fraDocNo"));
    txtPrefix = new QLineEdit(range_);
    txtPrefix->setObjectName(QStringLiteral("txtPrefix"));
    TxtFrom = new QLineEdit(range_);
    TxtFrom->setObjectName(QStringLiteral("TxtFrom"));
    TxtTo = new QLineEdit(range_);
    TxtTo->setObjectName(QStringLiteral("TxtTo"));
    // The number boxes take digits only.
    for (QLineEdit* box : {TxtFrom, TxtTo})
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
    auto* form = new QFormLayout(range_);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("Doc no.  Prefix"), txtPrefix);
    form->addRow(QStringLiteral("From"), TxtFrom);
    form->addRow(QStringLiteral("To"), TxtTo);
    Criteria()->addWidget(range_);
    range_->hide();

    lib::ValidateOnLeave(TxtFrom, [this] {
        // An empty box passes, so that From can be filled before To. Equal numbers pass too: 12 to
        // 12 asks for a single document number.
        if (TxtFrom->text().isEmpty() || TxtTo->text().isEmpty() || Number(TxtTo) >= Number(TxtFrom))
            return true;
        RangeBox("From Doc no. must be less than To Doc no.");
        return false;
    });
    lib::ValidateOnLeave(TxtTo, [this] {
        if (Number(TxtTo) >= Number(TxtFrom))
            return true;
        RangeBox("From Doc no. must be less than To Doc no.");
        TxtFrom->setFocus();
        // The focus has already gone to TxtFrom; false is what would keep it in the box being
        // left.
        return true;
    });
}

void RptPhSummary::Form_Load()
{
    range_->setVisible(intRetailSum == 1);
}

SummaryChoice RptPhSummary::Choice() const
{
    SummaryChoice c;
    c.docId = intDocId;
    c.period = ChosenPeriod();
    // intRetailSum wins when both flags are 1.
    c.mode = intRetailSum == 1    ? SummaryMode::CashSubmission
             : intCashInvoice == 1 ? SummaryMode::CashInvoice
                                   : SummaryMode::Register;
    c.prefix = txtPrefix->text();
    c.fromNo = Number(TxtFrom);
    c.toNo = Number(TxtTo);
    return c;
}

bool RptPhSummary::OwnChecks()
{
    // Outside cash submission the range stays hidden and SummaryRegister() adds no condition from
    // it.
    if (intRetailSum != 1)
        return true;
    if (TxtFrom->text().isEmpty() || TxtTo->text().isEmpty()) {
        RangeBox("There is no From Doc no. or To Doc no range.");
        return false;
    }
    if (Number(TxtFrom) > Number(TxtTo)) {
        RangeBox("From Doc no. must be less than To Doc no.");
        TxtFrom->setFocus();
        return false;
    }
    return true;
}

report::Request RptPhSummary::Register()
{
    return SummaryRegister(Choice());
}

} // namespace trade
