#include "reports/books/frmLedger.h"

#include "reports/books/BookList.h"
#include "reports/books/BookRuns.h"
#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "printing/text/mdlTextPrint.h"
#include "shell/frame/CallForms.h"
#include "shell/frame/FormRegistry.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

namespace books {



frmLedger::frmLedger(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmLedger"));
    setWindowTitle(QStringLiteral("Ledger"));
    resize(ui::TwipsToPixels(11880), ui::TwipsToPixels(7200));
    lblHdng = new QLabel(QStringLiteral("Label1"), this);
    lblHdng->setObjectName(QStringLiteral("lblHdng"));
    lblHdng2 = new QLabel(QString(), this);
    lblHdng2->setObjectName(QStringLiteral("lblHdng2"));
    lvwLedger = new QTreeWidget(this);
    lvwLedger->setObjectName(QStringLiteral("lvwLedger"));
    SetUpBookList(lvwLedger, {{"Date", 1100, Qt::AlignLeft},
                              {"Doc No", 900, Qt::AlignLeft},
                              {"Type", 750, Qt::AlignLeft},
                              {"Particulars", 2500, Qt::AlignLeft},
                              {"Inner Col", 1300, Qt::AlignRight},
                              {"Debit Amt", 1400, Qt::AlignRight},
                              {"Credit Amt", 1400, Qt::AlignRight},
                              {"Balance Amt", 1600, Qt::AlignRight},
                              {"TrnId", 0, Qt::AlignLeft},
                              {"DocId", 0, Qt::AlignLeft},
                              {"MdlId", 0, Qt::AlignLeft}});
    optText = new QRadioButton(QStringLiteral("Text Mode"), this);
    optText->setObjectName(QStringLiteral("optText"));
    optWin = new QRadioButton(QStringLiteral("Graphics Mode"), this);
    optWin->setObjectName(QStringLiteral("optWin"));
    cmdPrint = new QPushButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdClose = new QPushButton(QStringLiteral("C&lose"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(optText);
    bottom->addWidget(optWin);
    bottom->addStretch();
    bottom->addWidget(cmdPrint);
    bottom->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHdng);
    layout->addWidget(lblHdng2);
    layout->addWidget(lvwLedger, 1);
    layout->addLayout(bottom);

    SetCancelButton(cmdClose);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdPrint, &QPushButton::clicked, this, &frmLedger::cmdPrint_Click);
    connect(lvwLedger, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { lvwLedger_Open(item); });
    connect(lvwLedger, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { lvwLedger_Open(item); });
    feed_ = new BookFeed(
        lvwLedger, [this](const BookRow& r) { AddRow(r); }, [this] { AddTotals(); },
        [](const lib::LibError& err) {
            lib::ShowNamedInfoBox(QStringLiteral("(Displaying)"), err, QStringLiteral("INformation message'"));
        });
}

void frmLedger::FillLedgerList()
{
    lvwLedger->clear();
    periodDr_ = periodCr_ = grandDr_ = grandCr_ = 0;
    const char* opener = intDocId == 1 ? "RptLedger" : "rptLedgerBank";
    QWidget* from = shell::FormRegistry::global().Instance(QString::fromLatin1(opener));
    feed_->Start(from ? from->property("lngActLedgId").toLongLong() : 0);
    if (lvwLedger->topLevelItemCount() > 0)
        lvwLedger->setCurrentItem(lvwLedger->topLevelItem(0));
}

QTreeWidgetItem* frmLedger::BlankLine(const QString& particulars)
{
    auto* item = new QTreeWidgetItem(lvwLedger);
    for (int c = 1; c < 8; ++c)
        item->setText(c, QStringLiteral(" "));
    item->setText(3, particulars);
    return item;
}

void frmLedger::AddRow(const BookRow& r)
{
    auto* item = new QTreeWidgetItem(lvwLedger);
    item->setText(0, r.docDate.isValid() ? r.docDate.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    item->setText(1, r.docNo);
    item->setText(2, r.docType);
    item->setText(3, r.particulars);
    const QString inner = InnerColText(r.innerCol, false);
    item->setText(4, inner.isEmpty() ? QStringLiteral(" ") : inner);
    item->setText(5, r.drAmt == 0 ? QStringLiteral(" ") : lib::FmtAmt(r.drAmt));
    item->setText(6, r.crAmt == 0 ? QStringLiteral(" ") : lib::FmtAmt(r.crAmt));
    if (r.balAmt == 0) {
        item->setText(7, QStringLiteral(" "));
    } else {
        item->setText(7, lib::FmtAmt(std::fabs(r.balAmt)) + (r.balAmt < 0 ? QStringLiteral("Cr") : QStringLiteral("Dr")));
        if (r.balAmt < 0)
            item->setForeground(7, Qt::red);
    }
    item->setText(8, QString::number(r.trnId));
    item->setText(9, QString::number(r.docId));
    for (int c = 4; c < 8; ++c)
        item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    if (!r.narration.isEmpty())
        BlankLine(printing::QnRemSpc(r.narration));
    if (!r.chNo.isEmpty())
        BlankLine(r.chBank + QStringLiteral("  Ch.No. ") + r.chNo);
    grandDr_ += r.drAmt;
    grandCr_ += r.crAmt;
    if (!r.IsOpening()) {
        periodDr_ += r.drAmt;
        periodCr_ += r.crAmt;
    }
}

void frmLedger::AddTotals()
{
    const auto total = [&](const char* label, double dr, double cr) {
        QTreeWidgetItem* item = BlankLine(QStringLiteral(" "));
        item->setText(4, QString::fromLatin1(label));
        item->setText(5, Plain(dr));
        item->setText(6, Plain(cr));
        BoldCells(item, {4, 5, 6});
        for (int c = 4; c < 7; ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    };
    total("Period Total", periodDr_, periodCr_);
    total("Grand Total", grandDr_, grandCr_);
}

void frmLedger::lvwLedger_Open(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const std::int32_t trnId = std::int32_t(db::Val(item->text(8)));
    if (trnId == 0)
        return;
    lib::AppState& s = App::state();
    shell::CallForms(trnId, s.cnYear, s.cnMaster);
}

void frmLedger::cmdPrint_Click()
{
    if (optText->isChecked() || optWin->isChecked())
        feed_->FetchAll();
    PrintListInMode(lvwLedger, optText, optWin);
}

} // namespace books
