/*
 * Shows a stored ledger or bank book run as a list, opens the document behind a line, and prints
 * the list. FillLedgerList finds the opener by name, takes its run key and starts the list model
 * with a fresh LedgerLines, which turns each row into one to three lines and keeps the totals as
 * rows pass. The hidden TrnId column carries a row's document to lvwLedger_Open. The opener and
 * intDocId must be set before the list is filled.
 */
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
#include <QTreeView>
#include <QVBoxLayout>
#include <cmath>

namespace books {



namespace ledgerlines {

// The order must match the column list given to BookListModel in the constructor. The values serve
// both as cell indexes and as bit positions in the bold and coloured masks; Count is the number of
// cells in a line.
enum LedgerCol { Date, DocNo, Type, Particulars, Inner, Debit, Credit, Balance, TrnId, DocId, MdlId, Count };

// The ledger's lines: each row, its narration and its cheque on lines of their own; the
// period's and the grand totals after the last.
class LedgerLines : public BookLines {
public:
    // The copy takes along the four sums reached so far, so it can go on from the same row without
    // disturbing the original.
    std::unique_ptr<BookLines> Clone() const override { return std::make_unique<ledgerlines::LedgerLines>(*this); }

    int Row(const BookRow& r, std::vector<ListLine>* out) override
    {
        // The sums grow even when out is null, so a pass that only counts lines still leaves the
        // totals right. The opening row enters the grand totals alone: an opening debit of 500,
        // then a debit of 200 and a credit of 300, gives period totals of 200 and 300 and grand
        // totals of 700 and 300.
        grandDr_ += r.drAmt;
        grandCr_ += r.crAmt;
        if (!r.IsOpening()) {
            periodDr_ += r.drAmt;
            periodCr_ += r.crAmt;
        }
        // This count must equal the lines appended below, whether or not out is given. A row with
        // a narration but no cheque number makes 2, a row with both makes 3.
        const int lines = 1 + (r.narration.isEmpty() ? 0 : 1) + (r.chNo.isEmpty() ? 0 : 1);
        if (!out)
            return lines;
        // The reference points into the vector, so every cell is set before Blank appends again,
        // which may move the elements.
        ListLine& l = out->emplace_back(Count);
        l.Set(Date, RowDate(r.docDate))
            .Set(DocNo, r.docNo)
            .Set(Type, r.docType)
            .Set(Particulars, r.particulars);
        const QString inner = InnerColText(r.innerCol, false);
        l.Set(Inner, inner.isEmpty() ? QStringLiteral(" ") : inner);
        l.Set(Debit, r.drAmt == 0 ? QStringLiteral(" ") : lib::FmtAmt(r.drAmt));
        l.Set(Credit, r.crAmt == 0 ? QStringLiteral(" ") : lib::FmtAmt(r.crAmt));
        if (r.balAmt == 0) {
            l.Set(Balance, QStringLiteral(" "));
        } else {
            // The sign becomes a suffix: a balance of -250 shows the amount 250 with Cr in a
            // coloured cell, and one of 250 shows the same amount with Dr, uncoloured.
            l.Set(Balance, lib::FmtAmt(std::fabs(r.balAmt)) + (r.balAmt < 0 ? QStringLiteral("Cr") : QStringLiteral("Dr")));
            if (r.balAmt < 0)
                l.coloured |= 1u << Balance;
        }
        l.Set(TrnId, QString::number(r.trnId)).Set(DocId, QString::number(r.docId));
        if (!r.narration.isEmpty())
            Blank(*out, printing::QnRemSpc(r.narration));
        if (!r.chNo.isEmpty())
            Blank(*out, r.chBank + QStringLiteral("  Ch.No. ") + r.chNo);
        return lines;
    }

    // The two total lines are counted whether or not they are written, and the sums are left
    // unchanged, so asking for the count first does no harm.
    int End(std::vector<ListLine>* out) override
    {
        if (out) {
            Total(*out, "Period Total", periodDr_, periodCr_);
            Total(*out, "Grand Total", grandDr_, grandCr_);
        }
        return 2;
    }

private:
    // Puts a space in the cells from DocNo to Balance and leaves the date and the three id cells
    // unset, so the added line carries no document number of its own.
    static ListLine& Blank(std::vector<ListLine>& out, const QString& particulars)
    {
        ListLine& l = out.emplace_back(Count);
        for (int c = DocNo; c <= Balance; ++c)
            l.Set(c, QStringLiteral(" "));
        return l.Set(Particulars, particulars);
    }
    static void Total(std::vector<ListLine>& out, const char* label, double dr, double cr)
    {
        ListLine& l = Blank(out, QStringLiteral(" "));
        l.Set(Inner, QString::fromLatin1(label)).Set(Debit, Plain(dr)).Set(Credit, Plain(cr));
        // One bit for each bold column: Inner is 4, Debit 5 and Credit 6, giving 16 + 32 + 64 =
        // 112.
        l.bold = (1u << Inner) | (1u << Debit) | (1u << Credit);
    }

    double periodDr_ = 0, periodCr_ = 0, grandDr_ = 0, grandCr_ = 0;
};

} // namespace ledgerlines

frmLedger::frmLedger(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmLedger"));
    setWindowTitle(QStringLiteral("Ledger"));
    resize(ui::TwipsToPixels(11880), ui::TwipsToPixels(7200));
    lblHdng = new QLabel(QStringLiteral("Label1"), this);
    lblHdng->setObjectName(QStringLiteral("lblHdng"));
    lblHdng2 = new QLabel(QString(), this);
    lblHdng2->setObjectName(QStringLiteral("lblHdng2"));
    lvwLedger = new QTreeView(this);
    lvwLedger->setObjectName(QStringLiteral("lvwLedger"));
    // The last three columns have width 0: they take no room on screen, yet their text can still
    // be read through the model, which is how lvwLedger_Open learns the document.
    lines_ = new BookListModel({{"Date", 1100, Qt::AlignLeft},
                                {"Doc No", 900, Qt::AlignLeft},
                                {"Type", 750, Qt::AlignLeft},
                                {"Particulars", 2500, Qt::AlignLeft},
                                {"Inner Col", 1300, Qt::AlignRight},
                                {"Debit Amt", 1400, Qt::AlignRight},
                                {"Credit Amt", 1400, Qt::AlignRight},
                                {"Balance Amt", 1600, Qt::AlignRight},
                                {"TrnId", 0, Qt::AlignLeft},
                                {"DocId", 0, Qt::AlignLeft},
                                {"MdlId", 0, Qt::AlignLeft}},
                               [](const lib::LibError& err) {
                                   lib::ShowNamedInfoBox(QStringLiteral("(Displaying)"), err,
                                                         QStringLiteral("INformation message'"));
                               },
                               this);
    SetUpBookView(lvwLedger, lines_);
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
    connect(lvwLedger, &QTreeView::clicked, this, [this](const QModelIndex& i) { lvwLedger_Open(i); });
    connect(lvwLedger, &QTreeView::activated, this, [this](const QModelIndex& i) { lvwLedger_Open(i); });
}

void frmLedger::FillLedgerList()
{
    // Both openers are reached by form name and a dynamic property, so this code needs neither
    // class. Without an open instance the key is 0, and the list is started with that.
    const char* opener = intDocId == 1 ? "RptLedger" : "rptLedgerBank";
    QWidget* from = shell::FormRegistry::global().Instance(QString::fromLatin1(opener));
    lines_->Start(from ? from->property("lngActLedgId").toLongLong() : 0, std::make_unique<ledgerlines::LedgerLines>());
    if (lines_->rowCount() > 0)
        lvwLedger->setCurrentIndex(lines_->index(0, 0));
}

void frmLedger::lvwLedger_Open(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // Only the row of the index matters, so a click in any column opens the same document.
    const std::int32_t trnId = std::int32_t(db::Val(lines_->Text(index.row(), ledgerlines::TrnId)));
    if (trnId == 0)
        return;
    lib::AppState& s = App::state();
    shell::CallForms(trnId, s.cnYear, s.cnMaster);
}

void frmLedger::cmdPrint_Click()
{
    PrintBookInMode(lvwLedger, lines_, optText, optWin);
}

} // namespace books
