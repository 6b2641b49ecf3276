/*
 * Lets the user pick one of five deletion scopes and carries out the deletion once it is
 * confirmed. The constructor builds and wires the widgets and ends with Form_Load, which sets the
 * starting choice. Clicks on the first four radio buttons go through EnableKinds, which opens the
 * eight kind boxes for cash transactions and closes them for the other three. Yes leads to
 * cmdYes_Click, which turns the state of the widgets into a DelOption and a list of cash items for
 * DeleteData. A refusal is shown and leaves the window open, while success closes it.
 */
#include "maintenance/deldata/frmDelDat.h"

#include "maintenance/deldata/DelData.h"
#include "platform/ui/MsgBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace maintenance {

namespace {

// Works for any widget type built from a caption and a parent, here radio buttons and check boxes.
// The parent owns the result, so nothing here deletes it. In a caption, two ampersands show as
// one, while a single one would mark a shortcut letter.
template <class T>
T* Named(QWidget* parent, const char* name, const char* caption)
{
    auto* w = new T(QString::fromUtf8(caption), parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

frmDelDat::frmDelDat(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmDelDat"));
    SetCaption(QStringLiteral("Delete Data"));
    resize(ui::TwipsToPixels(6885), ui::TwipsToPixels(5100));
    move(ui::TwipsToPixels(2000), ui::TwipsToPixels(1000));
    Frame1 = new QGroupBox(QStringLiteral("Deletion Options"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    // All five radio buttons have Frame1 as parent, and Qt makes such siblings exclusive: checking
    // one unchecks the others. cmdYes_Click counts on this when it tests them in turn.
    optActTrn = Named<QRadioButton>(Frame1, "optActTrn", "Accounts && Transactions");
    optPrdTrn = Named<QRadioButton>(Frame1, "optPrdTrn", "Products && Transactions");
    optTrn = Named<QRadioButton>(Frame1, "optTrn", "Transactions");
    optCashTrn = Named<QRadioButton>(Frame1, "optCashTrn", "Delete only Cash Transactions");
    optDelTrnNoOp = Named<QRadioButton>(Frame1, "optDelTrnNoOp",
                                        "Delete all transactions other than opening stock && opening balance.");
    ChkSale = Named<QCheckBox>(Frame1, "ChkSale", "Sales");
    ChkSalRet = Named<QCheckBox>(Frame1, "ChkSalRet", "Sales Return");
    ChkPurchase = Named<QCheckBox>(Frame1, "ChkPurchase", "Purchase");
    ChkPurRet = Named<QCheckBox>(Frame1, "ChkPurRet", "Purchase Return");
    ChkRec = Named<QCheckBox>(Frame1, "ChkRec", "Receipt");
    ChkPay = Named<QCheckBox>(Frame1, "ChkPay", "Payment");
    ChkDC = Named<QCheckBox>(Frame1, "ChkDC", "DC");
    ChkGRN = Named<QCheckBox>(Frame1, "ChkGRN", "GRN");
    auto* grid = new QGridLayout(Frame1);
    int row = 0;
    for (QRadioButton* o : {optActTrn, optPrdTrn, optTrn, optCashTrn})
        grid->addWidget(o, row++, 0, 1, 4);
    int i = 0;
    // row is 4 after the radio buttons, so the boxes fill rows 4 and 5, four to a row: ChkPurRet
    // (i = 3) lands at row 4, column 3, and ChkRec (i = 4) at row 5, column 0. The last radio
    // button then takes row 6.
    for (QCheckBox* c : {ChkSale, ChkSalRet, ChkPurchase, ChkPurRet, ChkRec, ChkPay, ChkDC, ChkGRN}) {
        grid->addWidget(c, row + i / 4, i % 4);
        ++i;
    }
    grid->addWidget(optDelTrnNoOp, row + 2, 0, 1, 4);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    cmdYes = ui::NamedButton(this, "cmdYes", "&Yes");
    cmdNo = ui::NamedButton(this, "cmdNo", "&No");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(Label1);
    layout->addLayout(ui::ButtonRow({cmdYes, cmdNo}));
    ui::TabOrderAsLaidOut(this);
    SetCancelButton(cmdNo);

    for (QRadioButton* o : {optActTrn, optPrdTrn, optTrn})
        connect(o, &QRadioButton::clicked, this, [this] { EnableKinds(false); });
    connect(optCashTrn, &QRadioButton::clicked, this, [this] { EnableKinds(true); });
    connect(cmdYes, &QPushButton::clicked, this, [this] { cmdYes_Click(); });
    connect(cmdNo, &QPushButton::clicked, this, [this] { Unload(); });
    // Has to follow the building of the widgets, since it uses Label1, optActTrn and the kind
    // boxes, whose pointers are not set before that.
    Form_Load();
}

void frmDelDat::Form_Load()
{
    Label1->setText(QStringLiteral("This will delete complete data of the selected year.\r\n\r\n"
                                   "Are you sure you want to delete complete data?"));
    optActTrn->setChecked(true);
    // setChecked does not emit clicked, so the handler that closes the kind boxes does not run and
    // they are closed directly.
    EnableKinds(false);
}

// A disabled box keeps its tick, so kinds chosen earlier are still there when cash transactions is
// picked again; cmdYes_Click reads the ticks for that option alone.
void frmDelDat::EnableKinds(bool enabled)
{
    for (QCheckBox* c : {ChkSale, ChkSalRet, ChkPurchase, ChkPurRet, ChkRec, ChkPay, ChkDC, ChkGRN})
        c->setEnabled(enabled);
}

void frmDelDat::cmdYes_Click()
{
    // No is the default button, so Enter alone deletes nothing, and any answer other than Yes ends
    // the command.
    if (ui::MsgBox(kDelAskText, ui::vbYesNo + ui::vbDefaultButton2 + ui::vbQuestion, QStringLiteral("Question")) !=
        ui::vbYes)
        return;
    // Starts as the choice of optActTrn, which is why that button has no test below.
    DelOption option = DelOption::AccountsAndTransactions;
    if (optPrdTrn->isChecked())
        option = DelOption::ProductsAndTransactions;
    else if (optTrn->isChecked())
        option = DelOption::Transactions;
    else if (optCashTrn->isChecked())
        option = DelOption::CashTransactions;
    else if (optDelTrnNoOp->isChecked())
        option = DelOption::TransNoOpening;
    // Stays empty unless cash transactions are chosen; DeleteData receives it either way.
    std::vector<CashItem> items;
    if (option == DelOption::CashTransactions) {
        CashKinds k;
        k.sale = ChkSale->isChecked();
        k.salRet = ChkSalRet->isChecked();
        k.purchase = ChkPurchase->isChecked();
        k.purRet = ChkPurRet->isChecked();
        k.rec = ChkRec->isChecked();
        k.pay = ChkPay->isChecked();
        k.dc = ChkDC->isChecked();
        k.grn = ChkGRN->isChecked();
        // The questions first, with nothing locked; then the deletions all at once.
        lib::Result<std::vector<CashItem>> walked = WalkCashTrans(k);
        if (!walked) {
            lib::ShowRefusal(walked.refusal());
            return;
        }
        items = walked.value();
    }
    const lib::Result<> done = DeleteData(option, items);
    if (!done) {
        lib::ShowRefusal(done.refusal());
        return;
    }
    ui::MsgBox(kDelDoneText, ui::vbInformation, kDelDoneTitle);
    Unload();
}

} // namespace maintenance
