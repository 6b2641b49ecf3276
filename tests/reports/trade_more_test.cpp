// The register windows of Reports > More Reports: the product-wise sales of chosen products,
// the date-wise voucher summary, the pending challans; and the type-150 voucher print.

#include "trade_registers_fixture.h"

#include "masters/ProductHandOver.h"
#include "platform/report/ReportTemplate.h"
#include "reports/RegisterForms.h"
#include "reports/trade/RptPrdWseAdv.h"
#include "reports/trade/RptPur150.h"
#include "reports/trade/TradeSummaries.h"
#include "support/MenuWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>
#include <tuple>

namespace trade_more_test {

using namespace trade;

QString M(const char* text)
{
    return QString::fromUtf8(text);
}

const Period kAprilRange{QDate(2025, 4, 1), QDate(2025, 4, 30)};

// The shop's April with COUGH SYRUP (no group), a sales bill S/1 of 06/04 (PARACETAMOL and
// COTTON ROLL, CITY HOSPITAL) posted as voucher, the purchases P/1 and P/2 posted as vouchers,
// challans 10/1 and 89/1 of April with 10/1 billed by a bill 7, and the type-150 document F/1.
class TradeMoreDb : public TradeRegisterDb {
protected:
    // The trigger in FailingFillLeavesNoRows names this id as a plain 3 in its SQL, so the two
    // have to change together.
    static constexpr std::int32_t kSyrup = 3;

    // Adds the documents in an order that matters: the vouchers come after the purchases they are
    // made for, and the bill of a challan comes after the challan whose SPId it stores.
    void SetUp() override
    {
        TradeRegisterDb::SetUp();
        // Group 0 means that the syrup belongs to no group, so it must not appear in a register of
        // a main or sub group.
        master().Execute(M("insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdSpec, PrdGrpId, PrdUnit1Id) values "
                           "(?, 1, 'COUGH SYRUP', 'CS1', '100ML', 0, 1)"),
                         {kSyrup});
        sales_ = Write({93, "S", 1, QDate(2025, 4, 6), kCity, {{kPara, 1, 70}, {kCotton, 2, 25}, {kSyrup, 1, 60}}});
        // This bill is not posted. It belongs to the sales class 7 like S/1, and so shows that the
        // voucher summary leaves out documents without a voucher.
        Write({7, "B", 1, QDate(2025, 4, 8), kDsouza, {{kSyrup, 1, 60}}});
        // Only S/1 and the documents of type 92 get vouchers. F/1 is written later and stays
        // without one.
        Post(sales_);
        for (const std::int64_t sp : SpOf(92))
            Post(sp);
        dc10_ = Write({10, "D", 1, QDate(2025, 4, 3), kCity, {{kPara, 1, 0}}});
        dc89_ = Write({89, "E", 1, QDate(2025, 4, 4), kCity, {{kPara, 1, 0}}});
        // The bill is of 20/05, outside April, but through DCGRN it still settles the challan 10/1
        // of April. The pending list of April must therefore not contain 10/1.
        const std::int64_t bill = Write({7, "B", 2, QDate(2025, 5, 20), kCity, {{kPara, 1, 70}}});
        year().Execute(M("update SP set DCGRN = ? where SPId = ?"), {dc10_, bill});
        f1_ = Write({150, "F", 1, QDate(2025, 4, 6), kAbc, {{kCotton, 3, 15}, {kPara, 1, 40}}});
    }

    // Gives the ids of all documents of one type, oldest id first, whatever their date.
    std::vector<std::int64_t> SpOf(int docId)
    {
        std::vector<std::int64_t> out;
        for (auto rs = year().OpenRecordset(M("select SPId from SP where DocId = ? order by SPId"), {docId}); !rs.EOF_();
             rs.MoveNext())
            out.push_back(rs[0].toInt());
        return out;
    }
    // The document's accounting voucher, as a save that posts writes it.
    void Post(std::int64_t sp)
    {
        // Each test has a new fixture object, so the voucher ids start from 1 again.
        const std::int64_t id = ++lastVoucher_;
        // The voucher copies type, number and date from the document, with the type turned into
        // text. The amount is 0, as the tests look only at which documents are posted.
        year().Execute(M("insert into File1 (File1Id, DocId, DocPref, DocNo, NewId, OldId, DocDate, DocAmt) "
                         "select ?, CAST(DocId AS TEXT), DocPref, DocNo, NewId, OldId, DocDate, 0 from SP where SPId = ?"),
                       {id, sp});
        // Writes the link back into SP. Both sides are needed: a voucher row alone does not say
        // which document it belongs to.
        year().Execute(M("update SP set File1Id = ? where SPId = ?"), {id, sp});
    }
    // Brings printed columns to one form, so that tests compare which values appear and not how
    // often or in which order.
    static QStringList Sorted(QStringList list)
    {
        list.removeDuplicates();
        list.sort();
        return list;
    }

    // SPIds of the documents that the tests name directly. They are 0 until SetUp has written the
    // documents.
    std::int64_t sales_ = 0, dc10_ = 0, dc89_ = 0, f1_ = 0;

private:
    std::int64_t lastVoucher_ = 0;
};

using ChosenProductsRegisters = TradeMoreDb;

// Each case reads the field that tells its result best: document numbers for types and parties,
// product names for products and groups.
TEST_F(ChosenProductsRegisters, ChoicesTakeTheirLines)
{
    struct Case {
        const char* what;
        ChosenProductsChoice choice;
        const char* field;
        QStringList expected;
    };
    // Only type and period are given, so neither product, group nor party narrows the lines.
    ChosenProductsChoice all{7, kAprilRange};
    ChosenProductsChoice one{93, kAprilRange, ChosenProducts::One, kCotton};
    ChosenProductsChoice main{93, kAprilRange, ChosenProducts::Group, 0, kSurgicals};
    // Main group and sub group are both set here. The sub group alone has to decide.
    ChosenProductsChoice sub{93, kAprilRange, ChosenProducts::Group, 0, kMedicines, kTablets};
    ChosenProductsChoice party{7, kAprilRange};
    party.partyId = kDsouza;
    // "Every sales type" finds S1 of type 93 and B1 of type 7. B/2 is also a sales bill but lies
    // in May.
    const std::vector<Case> cases{
        // 7: every sales invoice type (93 and 7), not the retail bills
        {"every sales type", all, "DocNum", {M("B1"), M("S1")}},
        {"one product", one, "Product", {M("COTTON ROLL")}},
        {"a main group", main, "Product", {M("COTTON ROLL")}},
        {"a sub group wins over its main group", sub, "Product", {M("PARACETAMOL 500")}},
        {"a party", party, "DocNum", {M("B1")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Sorted(Column(ChosenProductsRegister(c.choice), c.field)), c.expected);
    }
    // A choice by group prints with a template of its own, the unfiltered one with the general
    // template.
    EXPECT_EQ(ChosenProductsTemplate(main), M("RptPrdWseGrp.rpt"));
    EXPECT_EQ(ChosenProductsTemplate(all), M("RptPrdWseAdv.rpt"));
    EXPECT_EQ(ChosenProductsTitle(7, kAprilRange), M("Product Wise Sales report - from 01/04/2025 to 30/04/2025"));
    EXPECT_EQ(ChosenProductsTitle(77, kAprilRange), M("Product Wise Quotation report - from 01/04/2025 to 30/04/2025"));
    // A type outside the title table runs without a title formula.
    EXPECT_FALSE(ChosenProductsRegister({210, kAprilRange}).formulas.Value(M("RptTitle")).has_value());
    // The list keeps the first place of each id: the second 3 is dropped, the blank before 2 does
    // not matter, and the empty part and the x are skipped. "3,1,3, 2,,x" becomes 3, 1, 2.
    EXPECT_EQ(ProductIdList(M("3,1,3, 2,,x")), (std::vector<std::int32_t>{3, 1, 2}));
}

// Follows one window through several runs. Each Ok that goes through writes the chosen products
// into PrdAdv under a key, and the refused ones stop at their box.
TEST_F(ChosenProductsRegisters, AdvanceListGoesUnderOneKeyAndIsChecked)
{
    testsupport::MenuWindow menus;
    reports::RegisterForms(menus.forms);
    menus.Choose(M("mnuPrdWseAdv2"));
    auto* w = qobject_cast<RptPrdWseAdv*>(menus.forms.Instance(M("RptPrdWseAdv")));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->intDocId, 7);
    w->DTPFrDt->setDate(QDate(2025, 4, 1));
    w->DTPToDt->setDate(QDate(2025, 4, 30));

    // Marking "Selected" opens the way to the advance list, but the list is still empty, so Ok has
    // to refuse.
    w->OptSelected->setChecked(true);
    EXPECT_TRUE(w->CmdAdvance->isEnabled());
    boxes.Expect(M("Select the products."));
    EXPECT_FALSE(w->cmdOk_Click());
    EXPECT_EQ(boxes.Last().title, M("Validation Message"));

    // Two picks holding the same product: one row for it.
    w->AddChosenProducts(QString::number(kPara));
    // The second pick adds to the first and does not replace it.
    w->AddChosenProducts(QString::number(kPara) + M(",") + QString::number(kSyrup));
    // Ok is called directly here, so the output to a file is chosen by hand. The setting also
    // serves the second successful Ok below.
    w->optFile->setChecked(true);
    w->txtFileName->setText(M("chosen.txt"));
    ASSERT_TRUE(w->cmdOk_Click());
    const std::int64_t key = w->RunKey();
    ASSERT_GT(key, 0);
    // The stored name is the product name, two blanks and the spec in brackets. PARACETAMOL 500
    // has no spec here and ends in empty brackets.
    auto rows = App::state().cnDataWork.OpenRecordset(M("select PrdId, PrdCode, PrdName from PrdAdv where Id = ? order by PrdId"),
                                                      {qint64(key)});
    QStringList got;
    for (; !rows.EOF_(); rows.MoveNext())
        got << rows[1].toString() + M(" ") + rows[2].toString();
    EXPECT_EQ(got, QStringList({M("P500 PARACETAMOL 500  ()"), M("CS1 COUGH SYRUP  (100ML)")}));
    // S/1 also has a line of COTTON ROLL. It was not chosen and must stay out.
    EXPECT_EQ(Sorted(Column(ChosenProductsRegister(w->Choice()), "Product")),
              QStringList({M("COUGH SYRUP"), M("PARACETAMOL 500")}));

    // A party chosen narrows the advance list too; "Selected" without one is refused.
    w->optSelectedPrty->setChecked(true);
    boxes.Expect(M("Select the Party."));
    EXPECT_FALSE(w->cmdOk_Click());
    EXPECT_EQ(boxes.Last().title, M("Validation message"));
    w->cmbPrtySelected->setEditText(M("D'SOUZA TRADERS"));
    // The same products are now limited to D'SOUZA TRADERS, whose only bill of April is B/1 with
    // the syrup. The new run has a new key.
    ASSERT_TRUE(w->cmdOk_Click());
    EXPECT_NE(w->RunKey(), key);
    EXPECT_EQ(Sorted(Column(ChosenProductsRegister(w->Choice()), "DocNum")), QStringList({M("B1")}));

    // "One product" without a product is refused.
    w->optAllprty->setChecked(true);
    // The party is set back to all first, so that the missing product is the only reason for a
    // refusal.
    w->optOneProduct->setChecked(true);
    w->CmbSelected->setEditText(QString());
    boxes.Expect(M("Please Select the product."));
    EXPECT_FALSE(w->cmdOk_Click());

    // The key is read before Unload, because the window must not be used afterwards.
    const std::int64_t last = w->RunKey();
    menus.forms.Unload(M("RptPrdWseAdv"));
    EXPECT_EQ(App::state().cnDataWork.OpenRecordset(M("select count(*) from PrdAdv where Id = ?"), {qint64(last)})[0].toInt(), 0);
}

TEST_F(ChosenProductsRegisters, FailingFillLeavesNoRows)
{
    // Only COUGH SYRUP is refused. PARACETAMOL stands first in the list, so a fill in that order
    // has written one row when it fails, and the count of 0 shows that this row is taken back too.
    App::state().cnDataWork.Execute(M("create trigger refuse_adv before insert on PrdAdv when new.PrdId = 3 begin "
                                      "select raise(abort, 'refused'); end"));
    EXPECT_THROW(WriteChosenProducts(App::state().cnDataWork, 0, {kPara, kSyrup}), db::DbError);
    EXPECT_EQ(App::state().cnDataWork.OpenRecordset(M("select count(*) from PrdAdv"))[0].toInt(), 0);
}

using VoucherSummaries = TradeMoreDb;

// A choice holds the type or class, the period and the tick for excise. The documents come from
// the posted ones only.
TEST_F(VoucherSummaries, PostedDocumentsOfTheClass)
{
    struct Case {
        const char* what;
        VoucherSummaryChoice choice;
        QStringList docs;
        const char* title;   // nullptr: none
    };
    // The tick works in two ways: with the class 7 it leaves no document here, with the single
    // type 93 S1 stays and only the title changes. B/1 and F/1 lie in April too but have no
    // voucher. Type 96 has no title of its own, and its formula is not set.
    const std::vector<Case> cases{
        {"purchases of April", {8, kAprilRange, false}, {M("P1")}, "Date Wise Purchase report - from 01/04/2025 to 30/04/2025"},
        {"sales, no retail bill", {7, kAprilRange, false}, {M("S1")}, "Date Wise Sales report - from 01/04/2025 to 30/04/2025"},
        {"excise sales", {7, kAprilRange, true}, {}, "Date Wise Sales Manufacturing report - from 01/04/2025 to 30/04/2025"},
        {"one type, ticked", {93, kAprilRange, true}, {M("S1")},
         "Date Wise Sales Manufacturing report - from 01/04/2025 to 30/04/2025"},
        {"sales returns: no title", {96, kAprilRange, false}, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const report::Request rq = VoucherSummary(c.choice);
        // All classes share one template, so only the title tells the printed summaries apart.
        EXPECT_EQ(rq.report, M("RptSales.rpt"));
        EXPECT_EQ(Sorted(Column(rq, "DocNum")), c.docs);
        EXPECT_EQ(rq.formulas.Value(M("RptTitle")).value_or(M("-")), c.title ? M(c.title) : M("-"));
    }
}

TEST_F(VoucherSummaries, MoreReportsHandTheirClass)
{
    testsupport::MenuWindow menus;
    reports::RegisterForms(menus.forms);
    menus.Choose(M("mnuSummPur2"));
    auto* w = qobject_cast<RptSummary*>(menus.forms.Instance(M("RptSummary")));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->intDocId, 8);
    w->DTPFrDt->setDate(QDate(2025, 4, 1));
    w->DTPToDt->setDate(QDate(2025, 4, 30));
    const QString text = RunToTextFile(*w, "summary.txt");
    EXPECT_TRUE(text.contains(M("Date Wise Purchase report - from 01/04/2025 to 30/04/2025")));
    EXPECT_TRUE(text.contains(M("P1")));
    EXPECT_FALSE(text.contains(M("P2")));
    // The second pick gives its class to the window that is already open. The quotation register
    // behaves differently and keeps the type it was opened with.
    menus.Choose(M("mnuSummSal2"));
    EXPECT_EQ(w->intDocId, 7);
    menus.forms.Unload(M("RptSummary"));
}

using PendingChallanReports = TradeMoreDb;

TEST_F(PendingChallanReports, ChallansWithoutABillOfThePeriod)
{
    // 10/1 is missing although its bill is dated in May: what counts is that a bill exists, not
    // when it was written.
    EXPECT_EQ(PendingChallans(kAprilRange), std::vector<std::int64_t>{dc89_});
    // A challan named by a bill of another type is still pending; its bill deleted, so is 10/1.
    year().Execute(M("update SP set DocId = 93 where DocId = 7 and DocNo = 2"));
    // With the bill turned into type 93 the link in DCGRN is still there but no longer counts. The
    // vectors are compared in order, so 10/1 has to come before 89/1.
    EXPECT_EQ(PendingChallans(kAprilRange), (std::vector<std::int64_t>{dc10_, dc89_}));
    // No challan is dated in June, and the result is an empty list, not an error.
    EXPECT_TRUE(PendingChallans({QDate(2025, 6, 1), QDate(2025, 6, 30)}).empty());
}

// The window writes the ids of the pending challans into SPTmp under its key and prints from these
// rows.
TEST_F(PendingChallanReports, WindowWritesItsRunAndPrintsIt)
{
    testsupport::MenuWindow menus;
    reports::RegisterForms(menus.forms);
    menus.Choose(M("mnuPendDC2"));
    auto* w = qobject_cast<RptPendDC*>(menus.forms.Instance(M("RptPendDC")));
    ASSERT_NE(w, nullptr);
    w->DTPFrDt->setDate(QDate(2025, 4, 1));
    w->DTPToDt->setDate(QDate(2025, 4, 30));
    const QString text = RunToTextFile(*w, "pending.txt");
    EXPECT_TRUE(text.contains(M("Pending DC Report from 01/04/2025 to 30/04/2025")));
    EXPECT_TRUE(text.contains(M("E1")));
    EXPECT_FALSE(text.contains(M("D1")));
    const std::int64_t key = w->RunKey();
    ASSERT_GT(key, 0);
    // Asking for the report again with the same key shows which challan the run holds: only 89/1.
    EXPECT_EQ(Column(PendingChallanReport(key, kAprilRange), "SPId"), QStringList({QString::number(dc89_)}));
    menus.forms.Unload(M("RptPendDC"));
    EXPECT_EQ(App::state().cnDataWork.OpenRecordset(M("select count(*) from SPTmp"))[0].toInt(), 0);
}

TEST_F(PendingChallanReports, ProgressBarCountsTheChallansAndShowsOnlyWhileThereAreSome)
{
    testsupport::MenuWindow menus;
    reports::RegisterForms(menus.forms);
    menus.Choose(M("mnuPendDC2"));
    auto* w = qobject_cast<RptPendDC*>(menus.forms.Instance(M("RptPendDC")));
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->PrgBar1, nullptr);
    EXPECT_TRUE(w->PrgBar1->isHidden());
    // Each move of the bar: its value, its maximum and whether it was shown then.
    std::vector<std::tuple<int, int, bool>> moves;
    // The state is taken at the moment of each move, because the bar is hidden again when the run
    // is over. isHidden tells whether the bar itself was hidden, even if its window is not on the
    // screen.
    QObject::connect(w->PrgBar1, &QProgressBar::valueChanged,
                     [&](int v) { moves.emplace_back(v, w->PrgBar1->maximum(), !w->PrgBar1->isHidden()); });
    const struct {
        QDate from, to;
        std::vector<std::tuple<int, int, bool>> moves;
    } cases[] = {
        {QDate(2025, 4, 1), QDate(2025, 4, 30), {{1, 1, true}}}, // one pending challan: shown, then full
        {QDate(2025, 6, 1), QDate(2025, 6, 30), {}},             // none: the bar stays hidden
    };
    for (const auto& c : cases) {
        // Emptied for each case, as the list would otherwise still hold the moves of the case
        // before.
        moves.clear();
        w->DTPFrDt->setDate(c.from);
        w->DTPToDt->setDate(c.to);
        RunToTextFile(*w, "pending.txt");
        std::vector<std::tuple<int, int, bool>> shown;
        // Moves made while the bar is hidden are not seen by the user and are left out of the
        // comparison.
        for (const auto& m : moves)
            if (std::get<2>(m))
                shown.push_back(m);
        EXPECT_EQ(shown, c.moves) << c.from.toString(Qt::ISODate).toStdString();
        EXPECT_TRUE(w->PrgBar1->isHidden());
    }
    // The slot writes into moves, which is destroyed before menus at the end of the test.
    // Unloading the window here makes sure that no signal arrives after that.
    menus.forms.Unload(M("RptPendDC"));
}

using Type150Print = TradeMoreDb;

// Starts without a print format, then tries format rows one by one, and prints the voucher with
// the one that is accepted.
TEST_F(Type150Print, FormatNamesTheTemplate)
{
    lib::AppState& s = App::state();
    s.strCompPhone = M("0824-2440011");
    // Removes the formats of type 150, so that the window has none and must show its box.
    s.cnSetting.Execute(M("delete from PrnFrmt where DocId = 150"));
    RptPur150 w;
    w.intDocId = 150;
    // The window prints one single document, found by this SPId.
    w.lngPrnTrnId = f1_;
    w.show();
    EXPECT_EQ(w.windowTitle(), M("Purchase Report"));
    const QString none = M("Print format for this not set.\n\nGo to menu 'Utilities\\Document print format setting' and "
                           "set the print format for this document.");
    boxes.Expect(none);
    EXPECT_FALSE(w.cmdOk_Click());
    EXPECT_EQ(boxes.Last().title, M("Informative message"));

    struct Case {
        // This value goes into the OldId column of the format row. Only 1 is taken here: the same
        // template name with 2 is not found.
        int kind;
        const char* name;
        bool found;
    };
    // The name has to be a plain file name. One with a relative path or a drive is refused,
    // although it ends in the name that is accepted alone. The accepted case must stay last,
    // because its row is used after the loop.
    for (const Case& c : {Case{2, "RptPurVch150.rpt", false}, Case{1, "../RptPurVch150.rpt", false},
                          Case{1, "C:\\reports\\RptPurVch150.rpt", false}, Case{1, "RptPurVch150.rpt", true}}) {
        SCOPED_TRACE(c.name);
        // The row of the case before is deleted, since each insert uses the id 900 again and only
        // one format may be present.
        s.cnSetting.Execute(M("delete from PrnFrmt where DocId = 150"));
        s.cnSetting.Execute(M("insert into PrnFrmt (PrnFrmtId, NewId, OldId, DocId, FrmtName) values (900, ?, ?, 150, ?)"),
                            {s.intNewId, c.kind, M(c.name)});
        EXPECT_EQ(Type150Format(150).has_value(), c.found);
    }
    // Takes the format without a check. This depends on the last case of the loop having left a
    // valid row.
    const report::Request rq = Type150Voucher(*Type150Format(150), f1_);
    EXPECT_EQ(rq.formulas.Value(M("RptHdng")).value_or(QString()), M("Purchase Voucher"));
    // The company has no second phone: no " / " is left hanging after the first.
    EXPECT_EQ(rq.formulas.Value(M("CompPhone")).value_or(QString()), M("0824-2440011"));
    // Compared without sorting: the products have to come in the order of the document's lines.
    EXPECT_EQ(Column(rq, "Product"), QStringList({M("COTTON ROLL"), M("PARACETAMOL 500")}));
    // The same window that was refused at the start now prints, so the format is looked up again
    // at each Ok.
    const QString text = RunToTextFile(w, "voucher.txt");
    EXPECT_TRUE(text.contains(M("Purchase Voucher")));
    EXPECT_TRUE(text.contains(M("0824-2440011")));
    EXPECT_FALSE(text.contains(M("0824-2440011 / ")));
    w.close();
}

} // namespace trade_more_test
