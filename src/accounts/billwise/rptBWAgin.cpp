/*
 * Collects the side and the three day limits for an ageing report of one party and passes them to
 * the report. The base frame supplies the party and the run; the overrides here check the limits,
 * fill the work data and add the limits to the request. The fill does not receive the limits: they
 * reach the report only through AddToRequest.
 */
#include "accounts/billwise/rptBWAgin.h"

#include "lib/AppState.h"
#include "platform/ui/Form.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace billwise {

rptBWAgin::rptBWAgin(QWidget* parent) : BillWiseReportFrame(Choice::Accounts, false, parent)
{
    setObjectName(QStringLiteral("rptBWAgin"));
    setWindowTitle(QStringLiteral("Bill Wise Aging Analysis"));
    SetStartGeometry(2500, 1000, 6945, 6000);
    QGroupBox* frame1 = OptionBox("Frame1", QString(),
                                  {{&optRec, "optRec", "Receivable"}, {&optPay, "optPay", "P&ayable"}},
                                  Qt::Horizontal);
    // OptionBox has just set the pointer, so the default can be chosen only after it.
    optRec->setChecked(true);

    // Only the full stop, the slash and the digits.
    const auto* keys = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[./0-9]*")), this);
    auto* ages = new QGridLayout;
    ages->addWidget(new QLabel(QStringLiteral("<--------------------------------------Ageing period days-------------------"
                                              "------------->"),
                               this),
                    0, 0, 1, 4);
    // Three limits make four periods. With 30, 60 and 90 they are up to 30, over 30 up to 60, over
    // 60 up to 90, and over 90 days; the last has no box of its own.
    const char* signs[] = {"<=", "> && <=", "> && <=", ">"};
    for (int i = 0; i < 4; ++i) {
        ages->addWidget(new QLabel(QString::number(i + 1), this), 1, i);
        // A label without a buddy shows an ampersand as it stands, so the doubled one is cut to
        // one: "> & <=".
        auto* sign = new QLabel(QString::fromLatin1(signs[i]).replace(QStringLiteral("&&"), QStringLiteral("&")), this);
        ages->addWidget(sign, 2, i);
    }
    QLineEdit** boxes[] = {&txtAge1, &txtAge2, &txtAge3};
    const char* defaults[] = {"30", "60", "90"};
    // The validator limits the characters, not the form of the text, so the limits are judged
    // later by AgeingDaysValid.
    for (int i = 0; i < 3; ++i) {
        *boxes[i] = new QLineEdit(QString::fromLatin1(defaults[i]), this);
        (*boxes[i])->setObjectName(QStringLiteral("txtAge%1").arg(i + 1));
        (*boxes[i])->setValidator(keys);
        ages->addWidget(*boxes[i], 3, i);
    }
    Criteria()->addWidget(frame1);
    Criteria()->addLayout(ages);
}

void rptBWAgin::Form_Load()
{
    LoadFrame(true);
}

// Makes the same check as CheckRun but shows the refusal itself; CheckRun only returns it to its
// caller.
bool rptBWAgin::FormValid()
{
    const lib::Result<> r = AgeingDaysValid(txtAge1->text(), txtAge2->text(), txtAge3->text());
    if (!r)
        lib::ShowRefusal(this, r.refusal());
    return r.ok();
}

lib::Result<> rptBWAgin::CheckRun()
{
    return AgeingDaysValid(txtAge1->text(), txtAge2->text(), txtAge3->text());
}

std::optional<WorkFill> rptBWAgin::Fill()
{
    lib::AppState& s = App::state();
    // Payable takes the credit side; Receivable, or no choice, takes the debit side.
    return AgeingBills(s.cnYear, s.cnDatSet, PartyRun(), optPay->isChecked() ? kCredit : kDebit);
}

void rptBWAgin::AddToRequest(report::Request& rq)
{
    QLineEdit* boxes[] = {txtAge1, txtAge2, txtAge3};
    // Each limit goes out twice under one name, Days1 to Days3: as formula text and as a number
    // among the parameters.
    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("Days%1").arg(i + 1);
        rq.formulas.Set(name, AgeingDaysText(boxes[i]->text()));
        rq.params.insert(name, db::Val(boxes[i]->text()));
    }
    // The column headings repeat the typed text. With 30, 60 and 90 they read "below 30", "30 to
    // 60", "60 to 90" and "above 90".
    rq.formulas.Set(QStringLiteral("txtAmt1"), QStringLiteral("below ") + txtAge1->text());
    rq.formulas.Set(QStringLiteral("txtAmt2"), txtAge1->text() + QStringLiteral(" to ") + txtAge2->text());
    rq.formulas.Set(QStringLiteral("txtAmt3"), txtAge2->text() + QStringLiteral(" to ") + txtAge3->text());
    rq.formulas.Set(QStringLiteral("txtAmt4"), QStringLiteral("above ") + txtAge3->text());
}

} // namespace billwise
