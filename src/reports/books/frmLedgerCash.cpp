/*
 * Shows a cash book run as a list with closing and opening balances wherever a new day or month
 * begins, and opens the document behind a line. PopListView reads the account, dates, run key and
 * daily choice from the RptLedgerCash window, writes the heading and starts the model with a new
 * CashLines. That object takes the rows in order, asking PeriodBreaks for a break before each row
 * and telling it of the row afterwards. Balances therefore depend on every earlier row having
 * passed through the same object or the one it was cloned from.
 */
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
#include <QTreeView>
#include <QVBoxLayout>
#include <cmath>

namespace books {

namespace cashlines {

// Must keep the order of the column list in the constructor. There is no running balance column
// here, so TrnId follows directly after Credit.
enum CashCol { Date, DocNo, Type, Particulars, Inner, Debit, Credit, TrnId, DocId, MdlId, Count };

// The cash book's lines: before a row of a new day or month the closing balance, a blank line
// and the balance brought forward; each row, the first in bold, with its narration and cheque
// on lines of their own; after the last the closing balance and the period's totals.
class CashLines : public BookLines {
public:
    explicit CashLines(bool daily) : breaks_(daily) {}
    // The copy carries the break state, the period sums and the first-row flag, so it continues
    // exactly where the original stands.
    std::unique_ptr<BookLines> Clone() const override { return std::make_unique<cashlines::CashLines>(*this); }

    int Row(const BookRow& r, std::vector<ListLine>* out) override
    {
        int lines = 1 + (r.narration.isEmpty() ? 0 : 1) + (r.chNo.isEmpty() ? 0 : 1);
        // Asked before Took sees the row, so that Carried still gives the balance up to the
        // previous row.
        const bool brk = breaks_.BreakBefore(r);
        if (brk)
            lines += 3;
        if (out) {
            if (brk) {
                Closing(*out, breaks_.Carried());
                Blank(*out);
                Brought(*out, breaks_.Carried());
            }
            ListLine& l = Blank(*out);
            l.Set(Date, RowDate(r.docDate))
                .Set(DocNo, r.docNo)
                .Set(Type, r.docType)
                .Set(Particulars, r.particulars);
            const QString inner = InnerColText(r.innerCol, false);
            l.Set(Inner, inner.isEmpty() ? QStringLiteral(" ") : inner);
            l.Set(Debit, r.drAmt == 0 ? QStringLiteral(" ") : Plain(r.drAmt));
            l.Set(Credit, r.crAmt == 0 ? QStringLiteral(" ") : Plain(r.crAmt));
            l.Set(TrnId, QString::number(r.trnId)).Set(DocId, QString::number(r.docId)).Set(MdlId, QString::number(r.mdlId));
            // Particulars, Inner, Debit and Credit are bits 3 to 6, so the mask is 8 + 16 + 32 +
            // 64 = 120.
            if (first_)
                l.bold = (1u << Particulars) | (1u << Inner) | (1u << Debit) | (1u << Credit);
            if (!r.narration.isEmpty())
                Blank(*out).Set(Particulars, r.narration);
            if (!r.chNo.isEmpty())
                Blank(*out).Set(Particulars, r.chBank + QStringLiteral("  Ch.No. ") + r.chNo);
        }
        // Cleared even when out is null, because a row that was only counted has also been passed.
        // The sums and breaks_ below move on in the same way, which keeps a counting pass and a
        // writing pass in step.
        first_ = false;
        // The opening row stays out of the period totals but is still handed to breaks_ below.
        if (!r.IsOpening()) {
            dr_ += r.drAmt;
            cr_ += r.crAmt;
        }
        breaks_.Took(r);
        return lines;
    }

    // Leaves the state unchanged and counts 2 lines with or without out: the closing balance and
    // the period total.
    int End(std::vector<ListLine>* out) override
    {
        if (out) {
            Closing(*out, breaks_.Carried());
            ListLine& total = Blank(*out);
            total.Set(Inner, QStringLiteral("Period Total")).Set(Debit, Plain(dr_)).Set(Credit, Plain(cr_));
            total.bold = (1u << Inner) | (1u << Debit) | (1u << Credit);
        }
        return 2;
    }

private:
    // Fills the id cells with a space too, so balance, narration and cheque lines have no document
    // number. The reference returned holds only until the next line is appended, since the vector
    // may then move its elements.
    static ListLine& Blank(std::vector<ListLine>& out)
    {
        ListLine& l = out.emplace_back(Count);
        for (int c = DocNo; c < Count; ++c)
            l.Set(c, QStringLiteral(" "));
        return l;
    }
    // An empty side becomes a space. The Credit cell is marked coloured whichever side holds the
    // amount.
    static void Balance(std::vector<ListLine>& out, const char* label, const QString& dr, const QString& cr)
    {
        ListLine& l = Blank(out);
        l.Set(Particulars, QString::fromLatin1(label))
            .Set(Debit, dr.isEmpty() ? QStringLiteral(" ") : dr)
            .Set(Credit, cr.isEmpty() ? QStringLiteral(" ") : cr);
        l.bold = (1u << Particulars) | (1u << Debit) | (1u << Credit);
        l.coloured = 1u << Credit;
    }
    // The closing row shows the carried balance on the side opposite to it, the
    // brought-forward row on its own side.
    static void Closing(std::vector<ListLine>& out, double carried)
    {
        // A carried balance of 150 closes as 150 Cr in the Credit column and is brought forward as
        // 150 Dr in the Debit column; one of -150 closes as 150 Dr and comes forward as 150 Cr.
        // The sign only chooses the side, so the amount is made absolute first.
        const QString text = Plain(std::fabs(carried));
        if (carried < 0)
            Balance(out, "Closing Balance C/F", text + QStringLiteral(" Dr"), QString());
        else if (carried > 0)
            Balance(out, "Closing Balance C/F", QString(), text + QStringLiteral(" Cr"));
        else
            Balance(out, "Closing Balance C/F", QString(), QString());
    }
    // At a zero balance neither condition holds, so the line keeps its label and both amounts stay
    // blank.
    static void Brought(std::vector<ListLine>& out, double carried)
    {
        const QString text = Plain(std::fabs(carried));
        Balance(out, "Opening Balance B/F", carried > 0 ? text + QStringLiteral(" Dr") : QString(),
                carried < 0 ? text + QStringLiteral(" Cr") : QString());
    }

    PeriodBreaks breaks_;
    double dr_ = 0, cr_ = 0;
    bool first_ = true;
};

} // namespace cashlines

frmLedgerCash::frmLedgerCash(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmLedgerCash"));
    setWindowTitle(QStringLiteral("Cash Ledger"));
    resize(ui::TwipsToPixels(11880), ui::TwipsToPixels(7200));
    lblHdng = new QLabel(this);
    lblHdng->setObjectName(QStringLiteral("lblHdng"));
    lvwLedger = new QTreeView(this);
    lvwLedger->setObjectName(QStringLiteral("lvwLedger"));
    lines_ = new BookListModel({{"Date", 1100, Qt::AlignLeft},
                                {"DocNo", 900, Qt::AlignLeft},
                                {"Type", 750, Qt::AlignLeft},
                                {"Particulars", 4300, Qt::AlignLeft},
                                {"InnerCol", 1300, Qt::AlignRight},
                                {"DebitAmt", 1300, Qt::AlignRight},
                                {"Credit Amt", 1300, Qt::AlignRight},
                                {"TrnId", 0, Qt::AlignLeft},
                                {"DocId", 0, Qt::AlignLeft},
                                {"MdlId", 0, Qt::AlignLeft}},
                               [](const lib::LibError& err) { lib::ShowNamedInfoBox(QStringLiteral("(PopListView)"), err); },
                               this);
    SetUpBookView(lvwLedger, lines_);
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
    connect(lvwLedger, &QTreeView::clicked, this, [this](const QModelIndex& i) { lvwLedger_Open(i); });
    connect(lvwLedger, &QTreeView::activated, this, [this](const QModelIndex& i) { lvwLedger_Open(i); });
}

void frmLedgerCash::PopListView()
{
    // The cast gives null both when no such window is open and when the instance is of another
    // class; the list is then started with key 0 and no line maker, and the heading stays as it
    // was.
    auto* from = qobject_cast<RptLedgerCash*>(shell::FormRegistry::global().Instance(QStringLiteral("RptLedgerCash")));
    if (!from) {
        lines_->Start(0, nullptr);
        return;
    }
    QString account;
    // Only the account name is read here. An id without a row in ActMst is no error: the name
    // stays empty and the book is still shown.
    if (auto err = lib::Attempt([&] {
            auto rs = App::state().cnMaster.OpenRecordset(QStringLiteral("Select ActName from ActMst where ActId = ?"),
                                                           {from->ChosenId()});
            if (!rs.EOF_())
                account = rs[0].toString();
        })) {
        // The list is reset before the box opens, so the lines of an earlier run do not stand
        // behind the message.
        lines_->Start(0, nullptr);
        lib::ShowNamedInfoBox(QStringLiteral("(PopListView)"), *err);
        return;
    }
    // Taken from the opener's date boxes as they stand now, while the rows come from the run
    // stored under its key.
    const QDate fromDate = from->DTPFrDt->date(), toDate = from->DTPToDt->date();
    lblHdng->setText(QStringLiteral("  Ledger of ") + account + QStringLiteral("  From : ") +
                     fromDate.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("  To : ") +
                     toDate.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("  "));
    // A new CashLines for each fill starts with zero sums and the first-row flag set; reusing the
    // old one would add the previous run's totals.
    lines_->Start(from->lngActLedgId, std::make_unique<cashlines::CashLines>(from->Daily()));
    if (lines_->rowCount() > 0)
        lvwLedger->setCurrentIndex(lines_->index(0, 0));
}

void frmLedgerCash::lvwLedger_Open(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // Lines made by Blank alone hold a space in this cell, so only a line written for a row can
    // carry a document number; 0 opens nothing.
    const std::int32_t trnId = std::int32_t(db::Val(lines_->Text(index.row(), cashlines::TrnId)));
    if (trnId == 0)
        return;
    lib::AppState& s = App::state();
    shell::CallForms(trnId, s.cnYear, s.cnMaster);
}

} // namespace books
