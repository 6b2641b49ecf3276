#pragma once
// A small year of the account books: openings of the cash (5000), the bank (20000) and
// APEX CHEMISTS (1200); receipt R1 of 2 April into cash from APEX CHEMISTS (800, "Part
// payment"), payment P1 of 3 April from cash over Rent (1000) and Salary (500), cash deposit
// D1 of 3 April into the bank (2000), and payment P2 of 5 May from the bank to KORVEX SUPPLY
// by cheque 445566 (3000). The vouchers are saved by the voucher service, or (BookFigures)
// also typed through their windows by a typist ahead of the program.

#include "accounts/RegisterForms.h"
#include "accounts/billwise/FrmBilAdjDoc.h"
#include "entries/vouchers/VoucherWindowParts.h"
#include "reports/RegisterForms.h"
#include "reports/books/BookRuns.h"
#include "reports/books/BookWindow.h"
#include "lib/ReportConnections.h"
#include "platform/report/PrintDialogs.h"
#include "lib/KeyConventions.h"
#include "support/Keyboard.h"
#include "support/ScriptedDialogs.h"
#include "vouchers/vouchers_fixture.h"
#include "support/KeyConventionsOn.h"

#include <QFile>
#include <QPrinter>
#include <QApplication>
#include <QTreeView>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <variant>

using namespace vouchers;

namespace {

constexpr std::int32_t kCashAct = 1;
constexpr std::int32_t kBankAct = 15;
constexpr std::int32_t kApexAct = 31;
constexpr std::int32_t kRentAct = 32;
constexpr std::int32_t kSalaryAct = 33;
constexpr std::int32_t kKorvexAct = 34;

class PdfPrinter : public report::PrintDialogs {
public:
    explicit PdfPrinter(QString file) : file_(std::move(file)) { previous_ = report::SetPrintDialogs(this); }
    ~PdfPrinter() override { report::SetPrintDialogs(previous_); }
    bool ChoosePrinter(QPrinter& printer, QWidget*) override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file_);
        return true;
    }
    QString ChoosePdfFile(const QString&, QWidget*) override { return file_; }
    QString ChooseSaveFile(const QString&, const QString&, const QString&, QWidget*) override { return file_; }

private:
    QString file_;
    report::PrintDialogs* previous_ = nullptr;
};

// How the fixture's vouchers reach the year: saved through the voucher service, or typed
// through the voucher windows by a typist ahead of the program.
enum class Entry { Saved, Typed };

class Books : public vchtest::VoucherTest {
protected:
    void SetUp() override
    {
        VoucherTest::SetUp();
        master().Execute(QStringLiteral("delete from ActMst where ActId >= 31"));
        addAccount(kApexAct, QStringLiteral("APEX CHEMISTS"), QStringLiteral("A01"), 4);
        addAccount(kRentAct, QStringLiteral("Rent"), QStringLiteral("EX1"), 9);
        addAccount(kSalaryAct, QStringLiteral("Salary"), QStringLiteral("EX2"), 9);
        addAccount(kKorvexAct, QStringLiteral("KORVEX SUPPLY"), QStringLiteral("K01"), 5);
        Opening(kCashAct, 5000);
        Opening(kBankAct, 20000);
        Opening(kApexAct, 1200);

        vouchers::RegisterForms(shell::FormRegistry::global());
        accounts::RegisterForms(shell::FormRegistry::global());
        reports::RegisterForms(shell::FormRegistry::global());
        if (HowEntered() == Entry::Typed)
            TypeVouchers();
        else
            SaveVouchers();
    }

    virtual Entry HowEntered() const { return Entry::Saved; }

    void SaveVouchers()
    {
        Voucher r = Make(VchType::Receipt, kCashAct, {Line(kApexAct, 800)}, QStringLiteral("R"), 1);
        r.h.docDate = QDate(2010, 4, 2);
        r.h.rmk = QStringLiteral("Part payment");
        SaveNew(r);
        Voucher p = Make(VchType::Payment, kCashAct, {Line(kRentAct, 1000), Line(kSalaryAct, 500)}, QStringLiteral("P"), 1);
        p.h.docDate = QDate(2010, 4, 3);
        SaveNew(p);
        Voucher d;
        d.type = VchType::CashDeposit;
        d.h.docPref = QStringLiteral("D");
        d.h.docNo = 1;
        d.h.docDate = QDate(2010, 4, 3);
        d.h.actId = kBankAct;
        d.h.grpId = 22;
        d.h.costId = 1;
        d.h.amount = 2000;
        SetCashLine(d);
        SaveNew(d);
        Voucher b = Make(VchType::Payment, kBankAct, {Line(kKorvexAct, 3000)}, QStringLiteral("P"), 2);
        b.h.docDate = QDate(2010, 5, 5);
        b.h.grpId = 22;
        b.h.chqNo = QStringLiteral("445566");
        SaveNew(b);
    }

    // The same four vouchers typed into their windows with the program's keys (Enter walks the
    // boxes, F6 saves), each party's bill-wise window closed by "&Save && Close".
    void TypeVouchers()
    {
        const testsupport::KeyConventionsOn off;
        ScriptedDialogs dialogs;
        dialogs.On<billwise::FrmBilAdjDoc>(QStringLiteral("FrmBilAdjDoc"),
                                           [](billwise::FrmBilAdjDoc& d) { d.CmdSaveClose->click(); });
        const int enter = Qt::Key_Return, tab = Qt::Key_Tab;
        // Prefix, Tab to the number and on (the new voucher's question answered Yes), the date.
        TypeVoucher("frmRecVchrWP", {"R", tab, tab, "02042010", enter, enter, "Cash Account", enter, enter, enter,
                                     "A01", enter, "800", enter, tab, "Part payment", Qt::Key_F6});
        TypeVoucher("frmPayVchrWP", {"P", tab, tab, "03042010", enter, enter, "Cash Account", enter, enter, "EX1",
                                     enter, "1000", enter, "EX2", enter, "500", enter, Qt::Key_F6});
        TypeVoucher("frmCashDep", {"D", tab, tab, "03042010", enter, enter, "Bank Account", enter, "2000", enter,
                                   Qt::Key_F6});
        TypeVoucher("frmPayVchrWP", {"P", tab, tab, "05052010", enter, enter, "Bank Account", enter, "445566", enter,
                                     enter, enter, "K01", enter, "3000", enter, Qt::Key_F6});
        testsupport::Settle();
    }

    using Key = std::variant<const char*, int>;
    // A voucher's keys queued at once into the window of the form opened new, the number's box
    // clicked into first; the loop then runs them, each reaching the control that has the
    // focus by then. The window is closed after its "Voucher Saved.".
    void TypeVoucher(const char* form, std::initializer_list<Key> keys)
    {
        auto* w = qobject_cast<vouchers::VoucherEntryForm*>(
            shell::FormRegistry::global().Open(shell::OpenRequest(QString::fromLatin1(form), shell::OpenMode::New)));
        ASSERT_NE(w, nullptr) << form;
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        w->txtDocNo0->setFocus();
        w->txtDocNo0->selectAll();
        testsupport::Settle();
        boxes.Expect(QStringLiteral("Do you want to add new voucher?"), ui::vbYes);
        boxes.Expect(QStringLiteral("Voucher Saved."));
        for (const Key& k : keys) {
            if (const auto* text = std::get_if<const char*>(&k))
                testsupport::Queue(QString::fromLatin1(*text));
            else
                testsupport::QueueKey(std::get<int>(k));
        }
        for (int i = 0; i < 10; ++i)
            testsupport::Settle();
        EXPECT_EQ(boxes.Last().text, QStringLiteral("Voucher Saved.")) << form;

        delete w;
    }

    void TearDown() override
    {
        for (const char* name : {"RptLedger", "RptLedgerCash", "rptLedgerBank", "frmLedger", "frmLedgerCash",
                                 "frmPayVchrWP", "frmRecVchrWP", "frmCashDep", "frmActTally", "frmTotBal", "FrmSchedule",
                                 "rptTotBal", "RptSchedule"})
            shell::FormRegistry::global().Unload(QString::fromLatin1(name));
        lib::CloseReportYear();
        VoucherTest::TearDown();
    }

    void Opening(std::int32_t actId, double amount)
    {
        year().Execute(QStringLiteral("insert into OpBal (NewId, OldId, LocId, CostId, ActId, OpAmt, SttsId) "
                                      "values (1, 1, 1, 1, ?, ?, '1')"),
                       {actId, amount});
    }

    books::BookCriteria Criteria(books::Book book, std::int32_t actId, QDate from, QDate to)
    {
        const lib::AppState& s = App::state();
        return {book, s.intNewId, s.intOldId, s.strSttsId, actId, from, to, 0};
    }

    template <class W>
    W* OpenBook(const char* name)
    {
        auto* w = qobject_cast<W*>(shell::FormRegistry::global().Open(shell::OpenRequest(QString::fromLatin1(name))));
        if (w) {
            w->activateWindow();
            testsupport::Settle();
        }
        return w;
    }

    // The account chosen by its name as typed, the period set.
    static void Choose(books::BookWindow* w, const QString& name, QDate from, QDate to)
    {
        w->cmbActName->setEditText(name);
        EXPECT_TRUE(w->cmbActName_Validate());
        w->DTPFrDt->setDate(from);
        w->DTPToDt->setDate(to);
    }

    // A book list's lines as far as it knows them (what a clerk scrolling it sees).
    static int Count(QTreeView* list) { return list->model()->rowCount(); }
    static QString Cell(QTreeView* list, int line, int col)
    {
        return list->model()->index(line, col).data().toString();
    }
    static QStringList Column(QTreeView* list, int col)
    {
        QStringList out;
        for (int i = 0; i < Count(list); ++i)
            out << Cell(list, i, col);
        return out;
    }

    static QString ReadFile(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return QString::fromLatin1(f.readAll());
    }

    int RunRows(std::int64_t key)
    {
        return int(App::state().cnDataWork.OpenRecordset(QStringLiteral("select count(*) from ActLedg where ActLedgId = ?"),
                                                         {key})[0].toInt());
    }

};

// The figures of the books, from the vouchers saved by the service and typed through their
// windows alike.
class BookFigures : public Books, public ::testing::WithParamInterface<Entry> {
protected:
    Entry HowEntered() const override { return GetParam(); }
};

} // namespace
