// Every document that takes a batch out, saved as its window saves it, against an issue of the
// same batch dated after it: the batch may not end the year below 0. B1 holds 50 TAB in the
// main godown (10 opening, 40 bought on 2 April) and a sale of 47 goes out on 11 December, so
// 3 are left at the year's end. A document of 10 dated before the sale (on its date 50 are
// there) is refused and writes nothing; one of 3 is saved and leaves 0.

#include "entries/challan/ChallanSave.h"
#include "entries/document/BillChecks.h"
#include "entries/document/SalesSave.h"
#include "entries/stockadj/StockAdjSave.h"
#include "entries/transfer/TransferSave.h"
#include "lib/BatchQty.h"
#include "lib/DocIds.h"
#include "platform/db/Transaction.h"
#include "counter_fixture.h"
#include "returns_fixture.h"

#include <gtest/gtest.h>
#include <cmath>
#include <functional>

using namespace entries;

namespace {

enum class Outward { Sale, Challan, Transfer, PurchaseReturn, Counter, Shortage, ShortageRaised };

const char* NameOf(Outward k)
{
    switch (k) {
    case Outward::Sale: return "Sale";
    case Outward::Challan: return "Challan";
    case Outward::Transfer: return "Transfer";
    case Outward::PurchaseReturn: return "PurchaseReturn";
    case Outward::Counter: return "Counter";
    case Outward::Shortage: return "Shortage";
    case Outward::ShortageRaised: return "ShortageRaised";
    }
    return "";
}

// How one attempt ended: saved, or refused with its box (an over-issue question answered No
// refuses with no text of its own: the question is the box).
struct Attempt {
    bool saved = false;
    QString box;
    bool asked = false;   // the over-issue question was asked
};

class OutwardYearEnd : public CounterDb, public ::testing::WithParamInterface<Outward> {
protected:
    static constexpr std::int32_t kA = 51, kB = 52;
    const QDate kDate = QDate(2010, 11, 19);

    void SetUp() override
    {
        CounterDb::SetUp();
        ASSERT_FALSE(HasFailure());
        lib::AppState& s = App::state();
        s.strInDocIds = QString::fromLatin1(lib::doc::kBatchInDocIds);
        s.strOutDocIds = QString::fromLatin1(lib::doc::kBatchOutDocIds);
        returnsfx::Prepare(master());
        master().Execute(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActGrpId) values (?, 1, 'A', 14), "
                                        "(?, 1, 'B', 14)"),
                         {kA, kB});
        // The product's own stock (its stock vouchers) is ample: only the batch is short.
        year().Execute(QStringLiteral("insert into SF1 (SF1Id, DocPrefix, DocNo, NewId, OldId, LocId, GdnId, CostId, DocId, "
                                      "DocDate) values (90, 'X', 90, 1, 1, 1, 1, 1, 92, '2010-04-02')"));
        year().Execute(QStringLiteral("insert into SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, UnitId, BasQty, PGdnId) values "
                                      "(90, 90, 1, 1, 500, 1, 500, 1)"));
        AddDocMove(93, QDate(2010, 12, 11), 47);
        ASSERT_DOUBLE_EQ(YearEnd(), 3);
    }

    double YearEnd()
    {
        return lib::GetBatchQtysOrThrow(year(), 1, 1, batch, QDate(2011, 3, 31), 1, 1, QStringLiteral("CL")).balance();
    }

    SalesLine B1(double qty) const
    {
        SalesLine l = Tablets(qty, 12);
        l.purRate = 6;
        l.batchBal = 50;
        return l;
    }

    // The sale or challan checked as its window checks it, the over-issue question answered
    // `yes`, and saved after whatever another computer does `meanwhile`; dated `date` (kDate
    // unless given).
    Attempt SaveSale(double qty, int docId, bool yes = false, const std::function<void()>& meanwhile = {},
                     const QDate& date = QDate())
    {
        SalesBill b = Bill({B1(qty)}, false, docId);
        b.header.docDate = b.header.dueDate = date.isValid() ? date : kDate;
        if (docId == kDocChallan)
            b.header.docPref = QStringLiteral("DC");
        Attempt a;
        const lib::Result<BillCheck> check = BillValid(b, {}, [&](const QString& text, const QString&) {
            a.box = text;
            a.asked = true;
            return yes;
        });
        if (!check) {
            if (!check.refusal().text.isEmpty())
                a.box = check.refusal().text;
            return a;
        }
        if (meanwhile)
            meanwhile();
        const lib::Result<SalesBillKeys> saved = docId == kDocChallan
                                                     ? SaveChallan(b, {}, salesfx::Wholesale(), check.value())
                                                     : SaveBill(b, {}, salesfx::Wholesale(), check.value());
        Attempt out = Of(saved);
        out.asked = a.asked;
        return out;
    }

    std::int64_t StkLogRows()
    {
        return App::state().cnStkLog.OpenRecordset(QStringLiteral("select count(*) from StkLog"))[0].toInt();
    }
    std::int64_t Saved(int docId)
    {
        return year().OpenRecordset(QStringLiteral("select count(*) from SP where DocId = ? and DocPref <> 'X'"),
                                    {docId})[0]
            .toInt();
    }

    Attempt SaveTransferOf(double qty, const std::function<void()>& meanwhile = {})
    {
        TransferDoc d;
        d.docPref = QStringLiteral("T");
        d.docNo = 1;
        d.docDate = kDate;
        d.from = {1, 1, kA};
        d.to = {2, 2, kB};
        TransferLine l;
        l.prdId = 1;
        l.prdName = QStringLiteral("PARACETAMOL-TAB-500MG");
        l.batch = QStringLiteral("B1");
        l.expiry = QStringLiteral("31/Dec/2012");
        l.qty = qty;
        l.unitId = kTab;
        l.rate = 12;
        l.total = lib::R2(qty * 12);
        l.batchControlled = true;
        l.prdEntId = batch;
        d.lines = {l};
        if (auto checked = ValidateTransfer(year(), d, {}); !checked)
            return {false, checked.refusal().text};
        if (meanwhile)
            meanwhile();
        return Of(entries::SaveTransfer(d));
    }

    Attempt SavePurchaseReturn(double qty, const std::function<void()>& meanwhile = {})
    {
        SalesOptions options;
        ReturnDoc d = returnsfx::Make(PurchaseReturnKind(), kDate, returnsfx::kSupplier, {B1(qty)}, options);
        int line = -1;
        if (auto refused = ReturnBalanceRefusal(year(), d, 0, &line))
            return {false, refused->text};
        if (meanwhile)
            meanwhile();
        return Of(SaveReturn(d, {}, options));
    }

    Attempt SaveCounter(double qty, const std::function<void()>& meanwhile = {})
    {
        using namespace entries::counter;
        const std::int32_t ticket = Customer();
        B1Line(ticket, qty);
        CounterBill bill;
        bill.day = Day();
        bill.salCntId = ticket;
        bill.lines = OpenLines(Work(), Day(), ticket);
        int row = -1;
        if (auto refused = ValidateCounterBill(bill, row))
            return {false, refused->text};
        if (meanwhile)
            meanwhile();
        return Of(SaveCounterBill(bill));
    }

    stockadj::StockAdjDoc Shortage(double qty)
    {
        stockadj::StockAdjDoc d;
        d.docId = 100;
        d.header.docNo = 1;
        d.header.docDate = kDate;
        d.header.gdnId = 1;
        d.header.costId = 1;
        stockadj::StockAdjLine l;
        l.prdId = 1;
        l.prdName = QStringLiteral("PARACETAMOL-TAB-500MG");
        l.batchNo = QStringLiteral("B1");
        l.expiry = QStringLiteral("31/Dec/2012");
        l.qty = qty;
        l.unitId = kTab;
        l.unitName = QStringLiteral("TAB");
        l.rate = 6;
        d.lines = {l};
        return d;
    }

    Attempt SaveShortage(double qty, bool raised, const std::function<void()>& meanwhile = {})
    {
        stockadj::StockAdjDoc d = Shortage(raised ? 1 : qty);
        if (raised) {
            // Saved with 1, then raised as its window saves a loaded document.
            const auto first = stockadj::SaveStockAdj(d);
            EXPECT_TRUE(first.ok());
            if (!first.ok())
                return {};
            d = Shortage(qty);
            d.sf1Id = first.value().sf1Id;
            d.header.docNo = first.value().docNo;
        }
        if (auto checked = stockadj::CheckStockAdj(d); !checked)
            return {false, checked.refusal().text};
        if (meanwhile)
            meanwhile();
        return Of(stockadj::SaveStockAdj(d));
    }

    // The document checked as its window checks it, then saved after whatever another computer
    // does `meanwhile`.
    Attempt Issue(Outward kind, double qty, const std::function<void()>& meanwhile = {})
    {
        switch (kind) {
        case Outward::Sale: return SaveSale(qty, kDocWholesale, false, meanwhile);
        case Outward::Challan: return SaveSale(qty, kDocChallan, false, meanwhile);
        case Outward::Transfer: return SaveTransferOf(qty, meanwhile);
        case Outward::PurchaseReturn: return SavePurchaseReturn(qty, meanwhile);
        case Outward::Counter: return SaveCounter(qty, meanwhile);
        case Outward::Shortage: return SaveShortage(qty, false, meanwhile);
        case Outward::ShortageRaised: return SaveShortage(qty, true, meanwhile);
        }
        return {};
    }

    // The date of the kind's document: the counter bills on its day.
    QDate DateOf(Outward kind) const { return kind == Outward::Counter ? Day().date : kDate; }

    double BalanceOn(const QDate& date)
    {
        return lib::GetBatchQtysOrThrow(year(), 1, 1, batch, date, 1, 1, QStringLiteral("CL")).balance();
    }

    // Another computer's documents of B1 in the main godown, written through a connection of
    // their own and committed: (date, quantity out; a negative quantity comes in).
    void OtherComputer(const std::vector<std::pair<QDate, double>>& moves)
    {
        db::Connection other;
        other.Open(year().Path());
        db::Transaction tr(other);
        for (const auto& [date, qty] : moves) {
            const std::int64_t sp = Max(other, QStringLiteral("SP"), QStringLiteral("SPId")) + 1;
            const int docId = qty > 0 ? 93 : 92;
            other.Execute(QStringLiteral("insert into SP (SPId, DocPref, DocNo, NewId, OldId, DocId, DocDate, UpStk) "
                                         "values (?, 'X', ?, 1, 1, ?, ?, '1')"),
                          {sp, sp, docId, date});
            other.Execute(QStringLiteral("insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, "
                                         "DocId, SPId, DocDate, PrdQty, UnitId, BasQty) values (?, ?, 1, 1, 1, 1, ?, ?, "
                                         "?, ?, 1, ?)"),
                          {Max(other, QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId")) + 1, batch, docId, sp,
                           date, std::abs(qty), std::abs(qty)});
        }
        tr.Commit();
    }

    template <class T>
    static Attempt Of(const lib::Result<T>& r)
    {
        return r.ok() ? Attempt{true, QString()} : Attempt{false, r.refusal().text};
    }
};

TEST_P(OutwardYearEnd, AnIssueBeforeALaterOneMayNotLeaveTheBatchBelowZeroAtTheYearsEnd)
{
    const Attempt over = Issue(GetParam(), 10);
    EXPECT_FALSE(over.saved);
    EXPECT_FALSE(over.box.isEmpty());
    EXPECT_FALSE(over.box.contains(QStringLiteral("minimum level"))) << over.box.toStdString();
    EXPECT_DOUBLE_EQ(YearEnd(), GetParam() == Outward::ShortageRaised ? 2 : 3) << over.box.toStdString();

    const Attempt fits = Issue(GetParam(), GetParam() == Outward::ShortageRaised ? 2 : 3);
    EXPECT_TRUE(fits.saved) << fits.box.toStdString();
    EXPECT_DOUBLE_EQ(YearEnd(), 0);
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Kinds, OutwardYearEnd,
                         ::testing::Values(Outward::Sale, Outward::Challan, Outward::Transfer, Outward::PurchaseReturn,
                                           Outward::Counter, Outward::Shortage, Outward::ShortageRaised),
                         [](const ::testing::TestParamInfo<Outward>& info) { return std::string(NameOf(info.param)); });

// Two computers take the same last units: the document is checked while the batch covers it,
// and before its save begins another computer commits an issue of the batch through a
// connection of its own. The save tests the batch again inside its transaction and is refused,
// writing nothing; the batch ends neither the year nor the document's date below 0.
class OutwardRace : public OutwardYearEnd {
protected:
    // beforeTheDate: the other computer takes the units before the document's date and buys
    // them back the day after it, so only the document's date is short; else it takes the last
    // units at the year's end.
    void Race(bool beforeTheDate)
    {
        const bool raised = GetParam() == Outward::ShortageRaised;
        const double qty = raised ? 2 : 3;
        const double own = raised ? 1 : 0;   // what the edited shortage took when first saved
        const QDate date = DateOf(GetParam());
        const auto moves = [this] {
            return year().OpenRecordset(QStringLiteral("select count(*) from PrdEntDet"))[0].toInt();
        };
        const auto movesBefore = moves();
        double took = 0;
        const Attempt a = Issue(GetParam(), qty, [&] {
            if (beforeTheDate) {
                // Beside its own issue, the batch keeps one unit less than the document issues.
                took = BalanceOn(date) + own - (qty - 1);
                OtherComputer({{date.addDays(-3), took}, {date.addDays(1), -took}});
            } else {
                took = YearEnd();
                OtherComputer({{QDate(2011, 3, 1), took}});
            }
        });
        EXPECT_FALSE(a.saved);
        EXPECT_TRUE(a.box.contains(QStringLiteral("more than balance quantity"))) << a.box.toStdString();
        if (GetParam() == Outward::Counter)   // the counter's save reads the name for its box
            EXPECT_TRUE(a.box.contains(QStringLiteral("Product: PARACETAMOL-TAB-500MG"))) << a.box.toStdString();
        EXPECT_GT(took, 0);
        // Only the other computer's documents (and the edited shortage as first saved) moved it.
        EXPECT_EQ(moves(), movesBefore + (raised ? 1 : 0) + (beforeTheDate ? 2 : 1));
        EXPECT_DOUBLE_EQ(YearEnd(), beforeTheDate ? qty : 0);
        EXPECT_GE(BalanceOn(date), 0);
        EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    }
};

TEST_P(OutwardRace, TheLastUnitsAtTheYearsEndTakenMeanwhileRefuseTheSave)
{
    Race(false);
}

TEST_P(OutwardRace, TheUnitsOnTheDocumentsDateTakenMeanwhileRefuseTheSave)
{
    Race(true);
}

// The same race against the program's own saves: a sale or a counter bill of another computer
// takes the batch's last units between the document's check and its save.
TEST_P(OutwardRace, ASaleOrACounterBillSavedMeanwhileRefusesTheSave)
{
    const bool raised = GetParam() == Outward::ShortageRaised;
    for (const Outward other : {Outward::Sale, Outward::Counter}) {
        SCOPED_TRACE(NameOf(other));
        bool ran = false;
        const Attempt first = Issue(GetParam(), raised ? 2 : 3, [&] {
            ran = true;
            const Attempt taken = Issue(other, YearEnd());
            EXPECT_TRUE(taken.saved) << taken.box.toStdString();
        });
        EXPECT_TRUE(ran) << first.box.toStdString();
        EXPECT_FALSE(first.saved);
        EXPECT_TRUE(first.box.contains(QStringLiteral("more than balance quantity"))) << first.box.toStdString();
        EXPECT_DOUBLE_EQ(YearEnd(), 0);
        EXPECT_GE(BalanceOn(DateOf(GetParam())), 0);
        EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
        if (HasFailure())
            return;
        // The batch as it was for the next round: what the other document took bought back
        // before every document's date.
        OtherComputer({{QDate(2010, 4, 2), raised ? -2 : -3}});
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, OutwardRace,
                         ::testing::Values(Outward::Sale, Outward::Challan, Outward::Transfer, Outward::PurchaseReturn,
                                           Outward::Counter, Outward::Shortage, Outward::ShortageRaised),
                         [](const ::testing::TestParamInfo<Outward>& info) { return std::string(NameOf(info.param)); });

// The sale and the challan ask before an issue the batch's year-end balance does not cover;
// Yes takes the over-issue the question showed, logged. The save reads the batch again inside
// its transaction: a batch another computer took between the question and the save lets no
// over-issue through that nobody accepted, nor a larger one than was accepted.
class AnsweredOverIssue : public OutwardYearEnd {
protected:
    int DocId() const { return GetParam() == Outward::Challan ? kDocChallan : kDocWholesale; }
    // Another computer's sale of 3 on 1 March, saved between the check and the save.
    std::function<void()> OtherSale()
    {
        return [this] { AddDocMove(93, QDate(2011, 3, 1), 3); };
    }
};

TEST_P(AnsweredOverIssue, YesSavesTheOverIssueTheQuestionShowed)
{
    const Attempt a = SaveSale(10, DocId(), true);
    EXPECT_TRUE(a.asked);
    EXPECT_TRUE(a.saved) << a.box.toStdString();
    EXPECT_EQ(StkLogRows(), 1);
    EXPECT_DOUBLE_EQ(YearEnd(), -7);
}

TEST_P(AnsweredOverIssue, ABatchTakenMeanwhileRefusesTheSaveAndWritesNothing)
{
    struct Case {
        const char* what;
        double qty;
        bool asked;
    };
    for (const Case& c : {Case{"an issue the year's end covered when checked", 3, false},
                          Case{"an over-issue accepted against a balance of 3", 10, true}}) {
        SCOPED_TRACE(c.what);
        const double before = YearEnd();
        const Attempt a = SaveSale(c.qty, DocId(), true, OtherSale());
        EXPECT_EQ(a.asked, c.asked);
        EXPECT_FALSE(a.saved);
        EXPECT_TRUE(a.box.startsWith(QStringLiteral("Product Quantity is more than balance quantity. Product: "
                                                     "PARACETAMOL-TAB-500MG Balance Qty: ")))
            << a.box.toStdString();
        EXPECT_EQ(Saved(DocId()), 0);
        EXPECT_EQ(StkLogRows(), 0);
        // Only the other computer's sale went out.
        EXPECT_DOUBLE_EQ(YearEnd(), before - 3);
    }
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
}

// An edit that issues from a batch and godown what the stored document did not, its lines'
// quantities as loaded: the header godown changed, or "Don't Update Stock" cleared. The line
// is tested as a new issue (the question answered No refuses it) and the batch keeps its stock.
TEST_P(AnsweredOverIssue, AnEditIssuingWhatTheStoredDocumentDidNotIsTestedAsANewIssue)
{
    struct Case {
        const char* what;
        double qty;
        bool storedMovesStock;
        int editedGodown;
    };
    std::vector<Case> cases{{"the godown changed to one without the batch", 3, true, 2}};
    if (GetParam() == Outward::Sale)
        cases.push_back({"Don't Update Stock cleared", 10, false, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        year().Execute(QStringLiteral("delete from PrdEntDet where SPId in (select SPId from SP where DocPref <> 'X' "
                                      "and DocId = ?)"),
                       {DocId()});
        year().Execute(QStringLiteral("delete from SP where DocPref <> 'X' and DocId = ?"), {DocId()});
        const double main = YearEnd();
        SalesBill b = Bill({B1(c.qty)}, false, DocId());
        b.header.docDate = b.header.dueDate = kDate;
        if (DocId() == kDocChallan)
            b.header.docPref = QStringLiteral("DC");
        b.header.dontUpdateStock = !c.storedMovesStock;
        const auto never = [](const QString&, const QString&) { return false; };
        const lib::Result<BillCheck> first = BillValid(b, {}, never);
        ASSERT_TRUE(first.ok()) << first.refusal().text.toStdString();
        const lib::Result<SalesBillKeys> saved = DocId() == kDocChallan
                                                     ? SaveChallan(b, {}, salesfx::Wholesale(), first.value())
                                                     : SaveBill(b, {}, salesfx::Wholesale(), first.value());
        ASSERT_TRUE(saved.ok()) << saved.refusal().text.toStdString();
        const double stored = YearEnd();

        // Edited as loaded: the line's quantity is what it issued then.
        b.header.gdnId = c.editedGodown;
        b.header.dontUpdateStock = false;
        b.lines[0].savedQty = c.qty;
        QString asked;
        const lib::Result<BillCheck> edit = BillValid(b, saved.value(), [&](const QString& text, const QString&) {
            asked = text;
            return false;
        });
        EXPECT_FALSE(edit.ok());
        EXPECT_TRUE(asked.startsWith(QStringLiteral("Issuing quantity is more than balance quantity"))) << asked.toStdString();
        EXPECT_DOUBLE_EQ(YearEnd(), stored);
        EXPECT_DOUBLE_EQ(stored, c.storedMovesStock ? main - c.qty : main);
        EXPECT_DOUBLE_EQ(lib::GetBatchQtysOrThrow(year(), 1, 1, batch, QDate(2011, 3, 31), 2, 1, QStringLiteral("CL"))
                             .balance(),
                         0);
    }
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
}

// A document dated after every other movement of its batches: there its balance on the day is
// its balance at the year's end. The last units are saved; a later issue another computer
// commits between the check and the save still refuses the save, which reads the batch at both
// again inside its transaction.
TEST_P(AnsweredOverIssue, ADocumentDatedAfterAllOthersIsTestedAtTheYearsEndByTheSave)
{
    const QDate last(2011, 1, 10);   // after the sale of 11 December
    struct Case {
        const char* what;
        double qty;
        bool meanwhile;   // another computer's sale of 3 on 1 March
        bool saved;
    };
    for (const Case& c : {Case{"the last units", 3, false, true}, Case{"a later sale saved meanwhile", 3, true, false}}) {
        SCOPED_TRACE(c.what);
        const double before = YearEnd();
        const std::int64_t saved = Saved(DocId());
        const Attempt a = SaveSale(c.qty, DocId(), false, c.meanwhile ? OtherSale() : std::function<void()>{}, last);
        EXPECT_FALSE(a.asked);
        EXPECT_EQ(a.saved, c.saved) << a.box.toStdString();
        if (!c.saved)
            EXPECT_TRUE(a.box.startsWith(QStringLiteral("Product Quantity is more than balance quantity. Product: "
                                                         "PARACETAMOL-TAB-500MG Balance Qty: 0")))
                << a.box.toStdString();
        EXPECT_EQ(Saved(DocId()), saved + (c.saved ? 1 : 0));
        EXPECT_DOUBLE_EQ(YearEnd(), before - (c.meanwhile ? 3 : 0) - (c.saved ? c.qty : 0));
        EXPECT_DOUBLE_EQ(YearEnd(), 0);
        // Three bought back before the day, for the next case.
        AddDocMove(92, QDate(2010, 12, 20), 3);
    }
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Kinds, AnsweredOverIssue, ::testing::Values(Outward::Sale, Outward::Challan),
                         [](const ::testing::TestParamInfo<Outward>& info) { return std::string(NameOf(info.param)); });

} // namespace
