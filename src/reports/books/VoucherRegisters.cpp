/*
 * Builds six register windows from one class, each described by a constant record of its names,
 * document ids, template, size and choices. The constructor lays out the account choices the
 * record asks for, CheckCriteria tests them, and RegisterRequest turns them into the template's
 * filter and formulas. The receipt window alone adds choices of its own, and answers TemplateName,
 * TitleText and AddConditions to bring them into the request. The account buttons are null in
 * windows that always take one account, and the checks and filters rely on that.
 */
#include "reports/books/VoucherRegisters.h"

#include "lib/AppState.h"
#include "platform/ui/MsgBox.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace books {

namespace {

using Start = RegisterWindow::Start;
const QStringList kCashBank{QStringLiteral("CASH"), QStringLiteral("BANK")};

// The values go by position: form name, caption, document ids, template, title lead, start of the
// dates, left, top, width, height, whether "All" is offered, then the second frame's title, its
// name prefix and the line group type. A null in the last three leaves that frame or condition
// out.
const VoucherRegisterKind kReceipts{"frmRcptRegRpt", "Receipt Register", {QStringLiteral("15"), QStringLiteral("67")},
                                    "RptRcptReg", "Receipt Register for  ", Start::YearToToday, 2000, 500, 7590, 6285,
                                    true, "Debit Account", "dr", nullptr};
const VoucherRegisterKind kPayments{"frmPayRegRpt", "Payment Register", {QStringLiteral("16"), QStringLiteral("68")},
                                    "RptPayReg", "Payment Register for  ", Start::Today, 2000, 500, 7680, 6120,
                                    true, "Credit Account", "cr", nullptr};
const VoucherRegisterKind kDeposits{"frmCshDepRegRpt", "Cash Deposit Register", {QStringLiteral("62")},
                                    "RptCshDepReg", "Cash Deposit Register for  ", Start::YearToToday, 2700, 1800,
                                    6780, 4785, false, nullptr, nullptr, nullptr};
const VoucherRegisterKind kWithdrawals{"frmCshWthRegRpt", "Cash Withdrawal Register", {QStringLiteral("63")},
                                       "RptWithdrawalReg", "Cash Withdrawal Register for  ", Start::YearToToday, 2700,
                                       1800, 6780, 4785, false, nullptr, nullptr, nullptr};
// Takes the same document ids as kPayments; the group type EXPN is what narrows the register to
// expense lines. kIncomes stands to kReceipts in the same way, with INCO.
const VoucherRegisterKind kExpenses{"frmExpeRpt", "Expences Register", {QStringLiteral("16"), QStringLiteral("68")},
                                    "RptExpe", "Expences Report for  ", Start::Today, 2000, 1000, 7425, 5775, true,
                                    nullptr, nullptr, "EXPN"};
const VoucherRegisterKind kIncomes{"frmIncoRpt", "Income Report", {QStringLiteral("15"), QStringLiteral("67")},
                                   "RptInco", "Income Report for  ", Start::Today, 2000, 1000, 7425, 5775, true,
                                   nullptr, nullptr, "INCO"};

// A frame with "All" and "Selected" over an account pair; "All" chosen.
QGroupBox* ChoiceFrame(QWidget* window, const QString& title, AccountIdPair* pair, const QString& allName,
                       const QString& selectedName, QRadioButton** all, QRadioButton** selected)
{
    auto* frame = new QGroupBox(title, window);
    *all = new QRadioButton(QStringLiteral("All"), frame);
    (*all)->setObjectName(allName);
    *selected = new QRadioButton(QStringLiteral("Selected"), frame);
    (*selected)->setObjectName(selectedName);
    auto* options = new QHBoxLayout;
    options->addWidget(*all);
    options->addWidget(*selected);
    auto* boxes = new QHBoxLayout;
    // The pair was created with the window as parent; its boxes move into the frame so that they
    // are shown, and enabled or disabled, with it.
    pair->code->setParent(frame);
    pair->name->setParent(frame);
    boxes->addWidget(pair->code);
    boxes->addWidget(pair->name, 1);
    auto* column = new QVBoxLayout(frame);
    column->addLayout(options);
    column->addLayout(boxes);
    (*all)->setChecked(true);
    // setChecked does not emit clicked, so the state that belongs to "All" is applied by hand
    // here. Later changes by the user come through the two connections below.
    pair->ShowAll();
    QObject::connect(*all, &QRadioButton::clicked, pair, &AccountIdPair::ShowAll);
    QObject::connect(*selected, &QRadioButton::clicked, pair, &AccountIdPair::Select);
    return frame;
}

QString Dated(const QDate& d, const QString& format)
{
    // The C locale keeps month names in English whatever the system's language: 5 March 2024 under
    // dd-MMM-yyyy is 05-Mar-2024.
    return QLocale::c().toString(d, format);
}

} // namespace

CashBankRegister::CashBankRegister(const VoucherRegisterKind& kind, QWidget* parent)
    : RegisterWindow(QString::fromLatin1(kind.form), QString::fromLatin1(kind.caption), kind.start, parent),
      kind_(kind)
{
    SetStartGeometry(kind.left, kind.top, kind.width, kind.height);
    cmdOk->setObjectName(QStringLiteral("cmdok"));
    cmdClose->setObjectName(QStringLiteral("cmdclose"));
    SetFailureLabel(QStringLiteral("(Ok Click)"));
    // Two layouts: with "All" offered, the frame sets optall and optselected and the list takes
    // cash and bank accounts. Otherwise there are no buttons, the list takes bank accounts only,
    // and Select() fills and enables the boxes at once.
    if (kind.offersAll) {
        account = new AccountIdPair(this, "txtaccount", "cboAccount", kCashBank);
        Criteria()->addWidget(ChoiceFrame(this, QStringLiteral("Cash / Bank Account"), account,
                                          QStringLiteral("optall"), QStringLiteral("optselected"), &optall,
                                          &optselected));
    } else {
        account = new AccountIdPair(this, "txtaccount", "cboAccount", {QStringLiteral("BANK")});
        account->Select();
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("Account "), this));
        row->addWidget(account->code);
        row->addWidget(account->name, 1);
        Criteria()->addLayout(row);
    }
    if (kind.partyFrame) {
        // The prefix goes into every object name of the second frame: "dr" gives txtdraccount,
        // cbodraccount, optdrall and optdrselected.
        const QString p = QString::fromLatin1(kind.partyPrefix);
        // The texts behind qPrintable live only until this statement ends, so the pair may use the
        // two names only while it is being constructed. The empty list of group types offers every
        // account of the company.
        party = new AccountIdPair(this, qPrintable(QStringLiteral("txt%1account").arg(p)),
                                  qPrintable(QStringLiteral("cbo%1account").arg(p)), {});
        Criteria()->addWidget(ChoiceFrame(this, QString::fromLatin1(kind.partyFrame), party,
                                          QStringLiteral("opt%1all").arg(p), QStringLiteral("opt%1selected").arg(p),
                                          &optPartyAll, &optPartySelected));
    }
}

bool CashBankRegister::CheckCriteria()
{
    // A window without the buttons always needs an account; one with them needs it only under
    // "Selected". RegisterRequest repeats this test, so the two must change together.
    const bool one = !optselected || optselected->isChecked();
    if (one && !account->Chosen()) {
        ui::MsgBox(QStringLiteral("Invalid selection"), ui::vbInformation, QStringLiteral("Information"));
        return false;
    }
    return PeriodInOrder();
}

QString CashBankRegister::TemplateName() const
{
    return QString::fromLatin1(kind_.templateName);
}

QString CashBankRegister::TitleText() const
{
    const QString format = QStringLiteral("dd/MM/yyyy");
    return QString::fromLatin1(kind_.title) + account->Name() + QStringLiteral("  From  ") +
           Dated(dtpfrom->date(), format) + QStringLiteral(" to ") + Dated(dtpto->date(), format);
}

report::Request CashBankRegister::RegisterRequest() const
{
    const lib::AppState& s = App::state();
    report::Request rq = Template(TemplateName());
    // The ids are wrapped as database values because WhereIn takes a list of those; a voucher
    // matches when its DocId is any one of them.
    QList<db::Value> docIds;
    for (const QString& id : kind_.docIds)
        docIds << id;
    rq.filter.Dates(QStringLiteral("DocDate"), dtpfrom->date(), dtpto->date())
        .WhereIn(QStringLiteral("DocId"), docIds)
        .Where(QStringLiteral("NewId"), report::Op::Equal, s.intNewId)
        .Where(QStringLiteral("OldId"), report::Op::Equal, s.intOldId)
        .Where(QStringLiteral("SttsId"), report::Op::Equal, s.strSttsId);
    // Under "All" no account condition is added, and the register covers every head account that
    // the other conditions let through.
    if (!optselected || optselected->isChecked())
        rq.filter.Where(QStringLiteral("HeadActId"), report::Op::Equal, account->Id());
    // party is null where the record names no second frame, and testing it first keeps
    // optPartySelected from being read there.
    if (party && optPartySelected->isChecked())
        rq.filter.Where(QStringLiteral("LineActId"), report::Op::Equal, party->Id());
    if (kind_.lineGroupType)
        rq.filter.Where(QStringLiteral("LineGrpType"), report::Op::Equal, QString::fromLatin1(kind_.lineGroupType));
    // The window's own conditions are added to the common ones, so they can only narrow the
    // register further.
    AddConditions(rq);
    CompanyFormulas(rq);
    rq.formulas.Set(QStringLiteral("RptTitle"), TitleText());
    return rq;
}

frmRcptRegRpt::frmRcptRegRpt(QWidget* parent) : CashBankRegister(kReceipts, parent)
{
    optFile->setText(QStringLiteral("File Name"));
    auto* sort = new QGroupBox(QStringLiteral("Sort Options"), this);
    optSortDt = new QRadioButton(QStringLiteral("Sort on date"), sort);
    optSortDt->setObjectName(QStringLiteral("optSortDt"));
    optSortNo = new QRadioButton(QStringLiteral("Sort on document number"), sort);
    optSortNo->setObjectName(QStringLiteral("optSortNo"));
    auto* options = new QHBoxLayout(sort);
    options->addWidget(optSortDt);
    options->addWidget(optSortNo);
    optSortDt->setChecked(true);
    cmbList = new QComboBox(this);
    cmbList->setObjectName(QStringLiteral("cmbList"));
    for (int n = 1; n <= 3; ++n)
        cmbList->addItem(QStringLiteral("List - %1").arg(n), n);
    // A combo box selects its first entry when it is added to an empty list, so the choice is
    // cleared after filling. Index -1 stands for no list, and List() gives 0 for it.
    cmbList->setCurrentIndex(-1);
    Criteria()->addWidget(sort);
    Criteria()->addWidget(cmbList);
}

int frmRcptRegRpt::List() const
{
    return cmbList->currentIndex() < 0 ? 0 : cmbList->currentData().toInt();
}

QString frmRcptRegRpt::TemplateName() const
{
    // A chosen list takes precedence over the sort options, which only pick between the two plain
    // register templates.
    if (List() > 0)
        return QStringLiteral("RptChqDep1");
    return optSortNo->isChecked() ? QStringLiteral("RptRcptRegNo") : QStringLiteral("RptRcptReg");
}

QString frmRcptRegRpt::TitleText() const
{
    if (List() == 0)
        return CashBankRegister::TitleText();
    const QString format = QStringLiteral("dd-MMM-yyyy");
    // With list 2 the title starts "Cheque deposit list - 2  ", followed by the account's name and
    // the period with month names, where the plain register writes month numbers.
    return QStringLiteral("Cheque deposit list - %1  ").arg(List()) + account->Name() + QStringLiteral("  From  ") +
           Dated(dtpfrom->date(), format) + QStringLiteral(" to ") + Dated(dtpto->date(), format);
}

void frmRcptRegRpt::AddConditions(report::Request& rq) const
{
    // The number is compared as text, "1" to "3"; with no list chosen the register is not limited
    // by ListNo.
    if (List() > 0)
        rq.filter.Where(QStringLiteral("ListNo"), report::Op::Equal, QString::number(List()));
}

// These five windows differ only in their records; a change to CashBankRegister reaches all of
// them and the receipt window too.
frmPayRegRpt::frmPayRegRpt(QWidget* parent) : CashBankRegister(kPayments, parent) {}
frmCshDepRegRpt::frmCshDepRegRpt(QWidget* parent) : CashBankRegister(kDeposits, parent) {}
frmCshWthRegRpt::frmCshWthRegRpt(QWidget* parent) : CashBankRegister(kWithdrawals, parent) {}
frmExpeRpt::frmExpeRpt(QWidget* parent) : CashBankRegister(kExpenses, parent) {}
frmIncoRpt::frmIncoRpt(QWidget* parent) : CashBankRegister(kIncomes, parent) {}

} // namespace books
