#include "reports/books/frmLedgerCash.h"

#include "reports/books/BookList.h"
#include "reports/books/BookRuns.h"
#include "reports/books/RptLedgerCash.h"
#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "shell/frame/CallForms.h"
#include "shell/frame/FormRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

namespace books {

namespace {

enum CashCol { Date, DocNo, Type, Particulars, Inner, Debit, Credit, TrnId, DocId, MdlId, Count };

} // namespace

frmLedgerCash::frmLedgerCash(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmLedgerCash"));
    setWindowTitle(QStringLiteral("Cash Ledger"));
    resize(ui::TwipsToPixels(11880), ui::TwipsToPixels(7200));
    lblHdng = new QLabel(this);
    lblHdng->setObjectName(QStringLiteral("lblHdng"));
    lvwLedger = new QTreeWidget(this);
    lvwLedger->setObjectName(QStringLiteral("lvwLedger"));
    SetUpBookList(lvwLedger, {{"Date", 1100, Qt::AlignLeft},
                              {"DocNo", 900, Qt::AlignLeft},
                              {"Type", 750, Qt::AlignLeft},
                              {"Particulars", 4300, Qt::AlignLeft},
                              {"InnerCol", 1300, Qt::AlignRight},
                              {"DebitAmt", 1300, Qt::AlignRight},
                              {"Credit Amt", 1300, Qt::AlignRight},
                              {"TrnId", 0, Qt::AlignLeft},
                              {"DocId", 0, Qt::AlignLeft},
                              {"MdlId", 0, Qt::AlignLeft}});
    cmdClose = new QPushButton(QStringLiteral("C&lose"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHdng);
    layout->addWidget(lvwLedger, 1);
    layout->addLayout(bottom);
    SetCancelButton(cmdClose);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(lvwLedger, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { lvwLedger_Open(item); });
    connect(lvwLedger, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { lvwLedger_Open(item); });
    feed_ = new BookFeed(
        lvwLedger, [this](const BookRow& r) { AddRow(r); }, [this] { AddTotals(); },
        [](const lib::LibError& err) { lib::ShowNamedInfoBox(QStringLiteral("(PopListView)"), err); });
}

void frmLedgerCash::PopListView()
{
    lvwLedger->clear();
    auto* from = qobject_cast<RptLedgerCash*>(shell::FormRegistry::global().Instance(QStringLiteral("RptLedgerCash")));
    if (!from)
        return;
    QString account;
    if (auto err = lib::Attempt([&] {
            auto rs = App::state().cnMaster.OpenRecordset(QStringLiteral("Select ActName from ActMst where ActId = ?"),
                                                           {from->ChosenId()});
            if (!rs.EOF_())
                account = rs[0].toString();
        })) {
        lib::ShowNamedInfoBox(QStringLiteral("(PopListView)"), *err);
        return;
    }
    const QDate fromDate = from->DTPFrDt->date(), toDate = from->DTPToDt->date();
    lblHdng->setText(QStringLiteral("  Ledger of ") + account + QStringLiteral("  From : ") +
                     fromDate.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("  To : ") +
                     toDate.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("  "));
    breaks_.emplace(from->Daily());
    dr_ = cr_ = 0;
    first_ = true;
    feed_->Start(from->lngActLedgId);
    if (lvwLedger->topLevelItemCount() > 0)
        lvwLedger->setCurrentItem(lvwLedger->topLevelItem(0));
}

QTreeWidgetItem* frmLedgerCash::Blank()
{
    auto* item = new QTreeWidgetItem(lvwLedger);
    for (int c = DocNo; c < Count; ++c)
        item->setText(c, QStringLiteral(" "));
    for (int c = Inner; c <= Credit; ++c)
        item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

void frmLedgerCash::Balance(const char* label, const QString& dr, const QString& cr)
{
    QTreeWidgetItem* item = Blank();
    item->setText(Particulars, QString::fromLatin1(label));
    item->setText(Debit, dr.isEmpty() ? QStringLiteral(" ") : dr);
    item->setText(Credit, cr.isEmpty() ? QStringLiteral(" ") : cr);
    BoldCells(item, {Particulars, Debit, Credit});
    item->setForeground(Credit, Qt::red);
}

// The closing row shows the carried balance on the side opposite to it, the brought-forward
// row on its own side.
void frmLedgerCash::Closing(double carried)
{
    const QString text = Plain(std::fabs(carried));
    if (carried < 0)
        Balance("Closing Balance C/F", text + QStringLiteral(" Dr"), QString());
    else if (carried > 0)
        Balance("Closing Balance C/F", QString(), text + QStringLiteral(" Cr"));
    else
        Balance("Closing Balance C/F", QString(), QString());
}

void frmLedgerCash::Brought(double carried)
{
    const QString text = Plain(std::fabs(carried));
    Balance("Opening Balance B/F", carried > 0 ? text + QStringLiteral(" Dr") : QString(),
            carried < 0 ? text + QStringLiteral(" Cr") : QString());
}

void frmLedgerCash::AddRow(const BookRow& r)
{
    if (breaks_->BreakBefore(r)) {
        Closing(breaks_->Carried());
        Blank();
        Brought(breaks_->Carried());
    }
    QTreeWidgetItem* item = Blank();
    item->setText(Date, r.docDate.isValid() ? r.docDate.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    item->setText(DocNo, r.docNo);
    item->setText(Type, r.docType);
    item->setText(Particulars, r.particulars);
    const QString inner = InnerColText(r.innerCol, false);
    item->setText(Inner, inner.isEmpty() ? QStringLiteral(" ") : inner);
    item->setText(Debit, r.drAmt == 0 ? QStringLiteral(" ") : Plain(r.drAmt));
    item->setText(Credit, r.crAmt == 0 ? QStringLiteral(" ") : Plain(r.crAmt));
    item->setText(TrnId, QString::number(r.trnId));
    item->setText(DocId, QString::number(r.docId));
    item->setText(MdlId, QString::number(r.mdlId));
    if (first_)
        BoldCells(item, {Particulars, Inner, Debit, Credit});
    first_ = false;
    if (!r.narration.isEmpty())
        Blank()->setText(Particulars, r.narration);
    if (!r.chNo.isEmpty())
        Blank()->setText(Particulars, r.chBank + QStringLiteral("  Ch.No. ") + r.chNo);
    if (!r.IsOpening()) {
        dr_ += r.drAmt;
        cr_ += r.crAmt;
    }
    breaks_->Took(r);
}

void frmLedgerCash::AddTotals()
{
    Closing(breaks_->Carried());
    QTreeWidgetItem* total = Blank();
    total->setText(Inner, QStringLiteral("Period Total"));
    total->setText(Debit, Plain(dr_));
    total->setText(Credit, Plain(cr_));
    BoldCells(total, {Inner, Debit, Credit});
}

void frmLedgerCash::lvwLedger_Open(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const std::int32_t trnId = std::int32_t(db::Val(item->text(TrnId)));
    if (trnId == 0)
        return;
    lib::AppState& s = App::state();
    shell::CallForms(trnId, s.cnYear, s.cnMaster);
}

} // namespace books
