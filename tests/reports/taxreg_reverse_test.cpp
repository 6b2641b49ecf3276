// The reverse tax calculation: which definition each product of the period takes (product,
// then sub group, then main group; the latest on or before the period's first day), the run
// key of its rows, the question, and the window's run from "Perform reverse calculation".

#include "taxreg_fixture.h"

#include "lib/RunKeys.h"
#include "platform/report/ReportPreview.h"

#include <QPointer>
#include <QTest>
#include "reports/RegisterForms.h"
#include "reports/taxreg/TaxRegWindows.h"
#include "reports/taxreg/TaxRegisters.h"
#include "support/MenuWindow.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>

#include <gtest/gtest.h>

namespace taxreg_reverse_test {

using namespace taxreg;

QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// Lets the tests call the calculation without a window: they supply the scope, the answer to the
// question and the function that replaces a run, and read the rows back from TempTax.
class ReverseTax : public TaxRegDb {
protected:
    // The default scope is April to June 2025, which holds all four fixture documents. Its first
    // day, 1 April, is the day that decides which definitions apply.
    RevTaxScope Scope(const QDate& from = QDate(2025, 4, 1), const QDate& to = QDate(2025, 6, 30)) const
    {
        return {1, 1, from, to};
    }
    // The rows of a run: "product type rate group", by product.
    QStringList Rows(std::int64_t key)
    {
        QStringList out;
        // "1 1 12.5 201" is product 1 with tax type 1 at 12.5 %, in sub group 201. Rates print
        // without trailing zeros, so 4.00 reads "4".
        for (auto rs = dataWork().OpenRecordset(S("select PrdId, TaxType, TaxRate, PrdGrpId from TempTax where TempId = ? "
                                                  "order by PrdId"),
                                                {qlonglong(key)});
             !rs.EOF_(); rs.MoveNext())
            out << QStringLiteral("%1 %2 %3 %4").arg(rs[0].toInt()).arg(rs[1].toString()).arg(rs[2].toDouble()).arg(rs[3].toInt());
        return out;
    }
    // Counts the rows of all runs together, to show leftovers that Rows, which looks at one key,
    // would miss.
    int AllRows() { return int(dataWork().OpenRecordset(S("select count(*) from TempTax"))[0].toInt()); }
    // The function returned keeps a reference to key, so the caller's variable must outlive it. A
    // key of 0 stands for no earlier run.
    ReplaceRunFn Replacing(std::int64_t& key)
    {
        return [this, &key](const std::function<void(std::int64_t)>& write) {
            // key is assigned after ReplaceWorkRun has returned. If write throws, the assignment
            // is skipped and key still names the earlier run, which the test of a failed write
            // checks.
            key = lib::ReplaceWorkRun(dataWork(), S("TempTax"), S("TempId"), key, write);
            return key;
        };
    }
};

// PARACETAMOL is sold on both W1 and R1 but gives one row, as the rows are per product and not per
// document.
TEST_F(ReverseTax, EachProductTakesTheNearestLatestDefinition)
{
    // type is the level of the definition: "1" a product, "2" a sub group, "3" a main group; id is
    // the key at that level.
    struct Def {
        const char* type;
        std::int32_t id;
        double rate;
        QDate from;
        const char* taxType;
    };
    struct Case {
        const char* what;
        std::vector<Def> defs;
        QStringList rows;
    };
    const QDate apr1(2025, 4, 1), mar1(2025, 3, 1), may1(2025, 5, 1);
    // The level counts before the date: the product's 4 % of March beats its group's 12.5 % of
    // April. Dates decide within a level: of 1 March, 1 April and 1 May the second wins, since May
    // lies after the period's first day. A rate of 0 is passed over and the search goes on to the
    // sub group. The last number of a row stays the product's own sub group, even if a main group
    // supplied the rate.
    const std::vector<Case> cases{
        {"a sub group's definition", {{"2", kAnalgesic, 12.5, apr1, "1"}}, {S("1 1 12.5 201")}},
        {"the product's wins over its group's",
         {{"2", kAnalgesic, 12.5, apr1, "1"}, {"1", kPara, 4, mar1, "3"}},
         {S("1 3 4 201")}},
        {"the main group's reaches both its sub groups",
         {{"3", kMedicines, 5, mar1, "2"}, {"2", kSyrups, 14, apr1, "1"}},
         {S("1 2 5 201"), S("2 1 14 202")}},
        {"the latest on or before the first day, a later one left",
         {{"1", kPara, 4, mar1, "1"}, {"1", kPara, 5, apr1, "1"}, {"1", kPara, 12.5, may1, "1"}},
         {S("1 1 5 201")}},
        {"a rate of 0 is no definition", {{"1", kPara, 0, apr1, "1"}, {"2", kAnalgesic, 4, mar1, "4"}}, {S("1 4 4 201")}},
        // a product without a group finds no group level
        {"nothing defined", {{"2", 0, 9, apr1, "1"}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Definitions left by the case before would take part in the search, so each case starts
        // from an empty table.
        master().Execute(S("delete from PrtyWRate"));
        for (const Def& d : c.defs)
            Define(d.type, d.id, d.rate, d.from, d.taxType);
        std::int64_t key = 0;
        const std::optional<std::int64_t> made =
            CalRevTax(year(), dataWork(), Scope(), [](int) { return true; }, Replacing(key));
        // The last case expects a key too, although no row is written: finding no definition is
        // still a finished run. An empty result is kept for a declined question or a period
        // without products.
        ASSERT_TRUE(made.has_value());
        EXPECT_EQ(Rows(*made), c.rows);
        lib::DeleteWorkRun(dataWork(), S("TempTax"), S("TempId"), key);
    }
    // Every document type counts: the purchase's BANDAGE too.
    EXPECT_EQ(CountRevTaxProducts(year(), Scope()), 3);
    // The default scope has four documents but three products. April alone holds W1, hence one.
    EXPECT_EQ(CountRevTaxProducts(year(), Scope(QDate(2025, 4, 1), QDate(2025, 4, 30))), 1);
}

// Two runs stand side by side in one table, other and key. What is done to key must never touch
// the rows of other.
TEST_F(ReverseTax, ARunReplacesItsOwnRowsOnlyAndAsksFirst)
{
    Define("2", kAnalgesic, 12.5, QDate(2025, 4, 1));
    std::int64_t other = 0;
    CalRevTax(year(), dataWork(), Scope(), [](int) { return true; }, Replacing(other));
    std::int64_t key = 0;
    // -1 cannot come from a count, so the check for 3 also proves that the question was asked.
    int asked = -1;
    const auto yes = [&](int n) {
        asked = n;
        return true;
    };
    const std::optional<std::int64_t> first = CalRevTax(year(), dataWork(), Scope(), yes, Replacing(key));
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(asked, 3);
    EXPECT_NE(*first, other);
    // Running again writes under a new key and removes the rows of the old one, so a key kept from
    // before finds nothing.
    const std::optional<std::int64_t> second = CalRevTax(year(), dataWork(), Scope(), yes, Replacing(key));
    ASSERT_TRUE(second.has_value());
    EXPECT_NE(*second, *first);
    EXPECT_TRUE(Rows(*first).isEmpty());
    EXPECT_EQ(Rows(*second), QStringList{S("1 1 12.5 201")});
    EXPECT_EQ(Rows(other), QStringList{S("1 1 12.5 201")});

    // Declined: nothing deleted, nothing written.
    EXPECT_FALSE(CalRevTax(year(), dataWork(), Scope(), [](int) { return false; }, Replacing(key)).has_value());
    EXPECT_EQ(key, *second);
    EXPECT_EQ(Rows(*second), QStringList{S("1 1 12.5 201")});
    // No product in the period: not even asked.
    bool askedEmpty = false;
    const RevTaxScope empty = Scope(QDate(2026, 1, 1), QDate(2026, 1, 31));
    // The answer would be yes, so if the question were put, the run would go ahead and both checks
    // would fail.
    EXPECT_FALSE(CalRevTax(year(), dataWork(), empty, [&](int) { return askedEmpty = true; }, Replacing(key)));
    EXPECT_FALSE(askedEmpty);

    // A failed write rolls back: the previous run stays whole.
    dataWork().Execute(S("create trigger FailTax before insert on TempTax begin select raise(abort, 'forced'); end"));
    // The trigger makes the insert fail after the user has agreed, when the old rows are due to be
    // replaced.
    EXPECT_THROW(CalRevTax(year(), dataWork(), Scope(), yes, Replacing(key)), std::exception);
    EXPECT_EQ(key, *second);
    EXPECT_EQ(Rows(*second), QStringList{S("1 1 12.5 201")});
    // One row of other and one of the second run; a third would be left from the failed write.
    EXPECT_EQ(AllRows(), 2);
}

TEST_F(ReverseTax, QuestionNamesTheProducts)
{
    // The count goes into the text as it is, so one product reads "1 products". The line breaks
    // are bare \r, which the comparison includes.
    EXPECT_EQ(RevTaxQuestion(1),
              S("You have asked to calculate in reverse fashion. \r\rThis is used when you had not given tax type and "
                "tax rate in bills, and, you want software to calculate tax as per definition in product master.\r"
                "Now it will start searching tax definition for 1 products, and time taken will depend of the speed "
                "of computer.\rDo you want to continue?"));
}

class ReverseTaxWindow : public ReverseTax {
protected:
    testsupport::MenuWindow menus;
};

// One window goes through a run with Yes, a second try with No and closing, so the rows can be
// followed from being written to being deleted.
TEST_F(ReverseTaxWindow, YesWritesAndPrintsNoEndsTheRunClosingDeletes)
{
    reports::RegisterForms(menus.forms);
    Define("2", kAnalgesic, 12.5, QDate(2025, 4, 1));
    menus.Choose(S("mnuTaxRegSalPrd2"));
    // Closing destroys the window. The QPointer turns null at that moment, which the wait at the
    // end looks for; a plain pointer would dangle.
    QPointer<RptTaxGold> w = qobject_cast<RptTaxGold*>(menus.forms.Instance(S("RptTaxGold")));
    ASSERT_NE(w, nullptr);
    // Ending on 30 April leaves W1 alone in the period, so the question must name 1 product.
    w->DTPToDt->setDate(QDate(2025, 4, 30));
    w->chkRev->setChecked(true);

    boxes.Expect(RevTaxQuestion(1), ui::vbYes);
    ASSERT_TRUE(w->cmdOk_Click());
    EXPECT_EQ(boxes.Last().title, S("It may take some time"));
    EXPECT_EQ(boxes.Last().icon, int(ui::vbQuestion));
    EXPECT_EQ(boxes.Last().defaultButton, 1);   // No
    EXPECT_EQ(w->pic->text(), S("1"));
    const std::int64_t key = w->RunKey();
    ASSERT_NE(key, 0);
    EXPECT_EQ(Rows(key), QStringList{S("1 1 12.5 201")});
    ASSERT_NE(w->LastPreview(), nullptr);
    EXPECT_TRUE(w->lblRpt->text().endsWith(S("RptTaxRegDtPrdRGrp.rpt.json"), Qt::CaseInsensitive));

    // The reverse template reads the run's rows: W1's 84.00 holds 9.33 of tax at 12.5 %.
    ProductWiseChoice c;
    c.period = {QDate(2025, 4, 1), QDate(2025, 4, 30)};
    c.reverse = true;
    c.tempId = key;
    // 10 x 8.00 and 4.00 of tax make 84.00. Taken as a price that includes 12.5 %, it holds 84 x
    // 12.5 / 112.5 = 9.33.
    EXPECT_EQ(Column(ProductWiseRegister(c), "RevTax"), QStringList{S("9.33")});

    boxes.Expect(RevTaxQuestion(1), ui::vbNo);
    // Cleared because the first run filled it: an empty label after No shows that printing was not
    // reached. The first run's preview could not show this.
    w->lblRpt->clear();
    EXPECT_FALSE(w->cmdOk_Click());
    EXPECT_TRUE(w->lblRpt->text().isEmpty());
    EXPECT_EQ(w->RunKey(), key);
    EXPECT_EQ(Rows(key), QStringList{S("1 1 12.5 201")});

    w->cmdClose_Click();
    // The window goes away in the event loop and not inside the click, so the test waits before it
    // counts the rows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.isNull(); }));
    EXPECT_EQ(AllRows(), 0);
}

TEST_F(ReverseTaxWindow, AFailedCalculationShowsThePrintingBoxAndPrintsNothing)
{
    reports::RegisterForms(menus.forms);
    // A definition is needed for the failure to happen at all: without one there is no row to
    // insert and the trigger would not fire.
    Define("1", kPara, 5, QDate(2025, 4, 1));
    dataWork().Execute(S("create trigger FailTax before insert on TempTax begin select raise(abort, 'forced'); end"));
    menus.Choose(S("mnuTaxRegSalPrd2"));
    auto* w = qobject_cast<RptTaxGold*>(menus.forms.Instance(S("RptTaxGold")));
    ASSERT_NE(w, nullptr);
    w->chkRev->setChecked(true);
    // Two boxes come up in this order: the question, answered Yes, and then the error box.
    boxes.Answer(ui::vbYes);
    boxes.AnswerDefault();
    EXPECT_FALSE(w->cmdOk_Click());
    EXPECT_EQ(boxes.Last().title, S("Kestrova internal error(Printing)"));
    EXPECT_EQ(boxes.Last().icon, int(ui::vbCritical));
    EXPECT_TRUE(boxes.Last().text.startsWith(S("Kestrova library detected following error.\r\r")));
    EXPECT_EQ(w->LastPreview(), nullptr);
    // The key stays 0, so the window holds no run that a later click or its closing would have to
    // delete.
    EXPECT_EQ(w->RunKey(), 0);
    EXPECT_EQ(AllRows(), 0);
}

} // namespace taxreg_reverse_test
