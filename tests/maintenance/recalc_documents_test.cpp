// Recalculation of saved trade documents: line values, footer values and round-off computed
// again, the voucher posted on the posting definition's accounts, the party's bill-wise item.

#include "recalc_fixture.h"

#include "lib/AppState.h"

namespace {

using namespace maintenance;

class RecalcDocuments : public RecalcTest {};

// 8 at 15.00 less 10 % and 5 %, VAT 5 % in the products, 2 % off the bill, rounded up to the
// rupee: every value of the line, the header, the voucher and the bill-wise item.
TEST_F(RecalcDocuments, WholesaleInvoiceIsRecalculatedAndPostedOnItsDefinition)
{
    const std::int32_t sp = AddCityDoc();
    const lib::Result<int> done = RecalcDocClass(kRecalcSales, LoadRecalcOptions());
    ASSERT_OK(done);
    EXPECT_EQ(done.value(), 1);

    EXPECT_EQ(Rows(year(), QStringLiteral("select Disc1Val, Disc3Val, ExPUnit, ExRate from SPDet where SPId = ?"), {sp}),
              "12,5.4,5.13,5");
    EXPECT_EQ(Rows(year(), QStringLiteral("select DiscVal, STaxVal, RoundUp from SP where SPId = ?"), {sp}), "2.15,0,0.42");
    EXPECT_EQ(Voucher(sp), QStringLiteral("%1,1,106|2,2,120,;7,1,19.55,6;27,2,5.13,7;26,2,0.42,17").arg(city));
    EXPECT_EQ(Unbalanced(), 0);
    EXPECT_EQ(Rows(year(), QStringLiteral("select MdlId, EngnId, MdlFrTrnId from MdlsDefM where EngnId = 1")),
              QStringLiteral("20,1,%1").arg(sp));
    // The main line's group is the sales account's; the others their accounts'.
    EXPECT_EQ(Rows(year(), QStringLiteral("select GrpId from File2 order by File2Id")), "6;9;24;8");
    EXPECT_EQ(Rows(year(), QStringLiteral("select ActId, ActEffect, DocAmt, DocId from AgA1")),
              QStringLiteral("%1,1,106,93").arg(city));

    // A second run finds everything in place and writes the same again.
    const QString first = Voucher(sp);
    ASSERT_OK(RecalcDocClass(kRecalcSales, LoadRecalcOptions()));
    EXPECT_EQ(Voucher(sp), first);
    EXPECT_EQ(Rows(year(), QStringLiteral("select count(*) from File1")), "1");
    EXPECT_EQ(Rows(year(), QStringLiteral("select DocAmt from AgA1")), "106");
}

// With the tax in the footer every document is computed once: a line keeps the VAT its rate
// gives however many lines its document has, and its rate stays as typed, so a second run
// computes the same VAT again.
TEST_F(RecalcDocuments, TaxInTheFooterKeepsEachLinesVatWhateverTheLineCount)
{
    SetFormTax("FrmSalesPhrmI", 1);
    const std::int32_t one = AddCityDoc(1, 93, 1);
    const std::int32_t three = AddCityDoc(3, 93, 2);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_OK(RecalcDocClass(kRecalcSales, LoadRecalcOptions()));
        EXPECT_EQ(Rows(year(), QStringLiteral("select ExPUnit, ExRate from SPDet where SPId = ?"), {one}), "5.13,5");
        EXPECT_EQ(Rows(year(), QStringLiteral("select ExPUnit, ExRate from SPDet where SPId = ?"), {three}),
                  "5.13,5;5.13,5;5.13,5");
        // 3 x 107.73 less 2 % (6.46): 316.73, rounded up to 317.00.
        EXPECT_EQ(Rows(year(), QStringLiteral("select DiscVal, RoundUp from SP where SPId = ?"), {three}), "6.46,0.27");
        EXPECT_EQ(Unbalanced(), 0);
    }
}

// Without a definition at the document's date: one main line of the whole net, no round-off.
TEST_F(RecalcDocuments, WithoutDefinitionTheVoucherHasOneMainLine)
{
    App::state().cnSetting.Execute(QStringLiteral("update TaxSet1 set TaxDt = '2025-06-01'"));
    const std::int32_t sp = AddCityDoc();
    ASSERT_OK(RecalcDocClass(kRecalcSales, LoadRecalcOptions()));
    EXPECT_EQ(Voucher(sp), QStringLiteral("%1,1,106|2,2,106,").arg(city));
}

// A posting link whose voucher header was deleted: the header is written again under the id
// the link names, and its lines under it.
TEST_F(RecalcDocuments, LinkWithoutItsVoucherGetsTheHeaderBackUnderTheLinkedId)
{
    const std::int32_t sp = AddCityDoc();
    ASSERT_OK(RecalcDocClass(kRecalcSales, LoadRecalcOptions()));
    const QString linked = Rows(year(), QStringLiteral("select EngnFrTrnId from MdlsDefM where EngnId = 1"));
    year().Execute(QStringLiteral("delete from File1"));
    year().Execute(QStringLiteral("delete from File2"));
    ASSERT_OK(RecalcDocClass(kRecalcSales, LoadRecalcOptions()));
    EXPECT_EQ(Rows(year(), QStringLiteral("select File1Id, ActId, ActEffect, DocAmt, DocPref, DocNo, DocId from File1")),
              QStringLiteral("%1,%2,1,106,A,1,93").arg(linked).arg(city));
    EXPECT_EQ(Voucher(sp), QStringLiteral("%1,1,106|2,2,120,;7,1,19.55,6;27,2,5.13,7;26,2,0.42,17").arg(city));
    EXPECT_EQ(Rows(year(), QStringLiteral("select count(*) from MdlsDefM where EngnId = 1")), "1");
}

// The rebuilt lines of a voucher carry what its document's save wrote on them: the cost centre
// chosen on the document and the cheque date of its lines (none from a save; an imported
// document's lines carry its date), never the day the recalculation runs.
TEST_F(RecalcDocuments, RebuiltLinesKeepTheDocumentsCostCentreAndTheirChequeDate)
{
    master().Execute(QStringLiteral("insert or ignore into CostMst (CostId, NewId, CostName) values (2, 1, 'SIDE')"));
    const std::int32_t sp = AddCityDoc();
    year().Execute(QStringLiteral("update SP set CostId = 2 where SPId = ?"), {sp});
    const QString lines = QStringLiteral("select count(*), count(distinct coalesce(ChqDate, 'none') || '/' || "
                                         "coalesce(ACostId, 'none')), max(coalesce(ChqDate, 'none')), max(ACostId) "
                                         "from File2");

    // Made by the recalculation: as a save writes them.
    ASSERT_OK(RecalcDocClass(kRecalcSales, LoadRecalcOptions()));
    EXPECT_EQ(Rows(year(), lines), "4,1,none,2");
    EXPECT_EQ(Rows(year(), QStringLiteral("select coalesce(ChqDate, 'none'), CostId from File1")), "none,2");

    // Rebuilt over stored lines: what they carried stays.
    year().Execute(QStringLiteral("update File2 set ChqDate = '2025-05-15', ACostId = 2"));
    for (int run = 0; run < 2; ++run) {
        ASSERT_OK(RecalcDocClass(kRecalcSales, LoadRecalcOptions()));
        EXPECT_EQ(Rows(year(), lines), "4,1,2025-05-15,2") << "run " << run;
    }
}

// A standard bill's save links its voucher under the trading documents' module (2): the
// recalculation brings that voucher up to date instead of posting the bill a second time.
TEST_F(RecalcDocuments, AVoucherLinkedByTheTradingModuleIsRecalculatedNotPostedAgain)
{
    const std::int32_t sp = AddCityDoc(1, 7);
    ASSERT_OK(RecalcDocClass(kRecalcSales, LoadRecalcOptions()));
    year().Execute(QStringLiteral("update MdlsDefM set MdlId = 2 where MdlFrTrnId = ?"), {sp});
    year().Execute(QStringLiteral("update File1 set DocAmt = 1"));
    const QString links = QStringLiteral("select count(*) from MdlsDefM where EngnId = 1");
    ASSERT_EQ(Rows(year(), links), "1");

    ASSERT_OK(RecalcDocClass(kRecalcSales, LoadRecalcOptions()));
    EXPECT_EQ(Rows(year(), QStringLiteral("select count(*), min(DocAmt) > 1 from File1")), "1,1");
    EXPECT_EQ(Rows(year(), links), "1");
}

// The footer tax type statement of the excise classes: only a type not given becomes VAT.
TEST_F(RecalcDocuments, ExciseTaxTypeStatementKeepsAStoredCst)
{
    const std::int32_t cst = AddCityDoc(1, 2, 1);
    const std::int32_t none = AddCityDoc(1, 2, 2);
    year().Execute(QStringLiteral("update SP set STaxType = '2' where SPId = ?"), {cst});
    ASSERT_OK(SetClassTaxType(kRecalcSalExTrd));
    EXPECT_EQ(Rows(year(), QStringLiteral("select STaxType from SP where SPId in (?, ?) order by SPId"), {cst, none}),
              "2;1");
}

// The header rules by type and tax type: the footer tax goes to STaxVal only for a known type,
// the returns and excise purchases are not rounded.
TEST_F(RecalcDocuments, FooterRulesByDocumentType)
{
    // The general invoice form's tax in the footer: the other types' footer tax counts.
    SetFormTax("frmSalBilNew", 1);
    struct Case {
        const char* name;
        int docId;
        const char* sTaxType;
        double sTaxRate;
        const char* header;   // DiscVal, STaxVal, RoundUp
        const char* amount;   // the voucher's
    } cases[] = {
        // 107.73 less 2.15, VAT 4 % of 105.58 = 4.22, 109.80 rounded up to 110.
        {"footer VAT", 7, "1", 4, "2.15,4.22,0.2", "110"},
        {"footer CST", 7, "2", 4, "2.15,4.22,0.2", "110"},
        {"unknown type keeps STaxVal", 7, "9", 4, "2.15,77,0.42", "106"},
        {"sales return unrounded", 96, "1", 0, "2.15,0,0", "105.58"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        year().Execute(QStringLiteral("delete from SP"));
        year().Execute(QStringLiteral("delete from SPDet"));
        year().Execute(QStringLiteral("delete from File1"));
        year().Execute(QStringLiteral("delete from File2"));
        year().Execute(QStringLiteral("delete from MdlsDefM"));
        year().Execute(QStringLiteral("delete from AgA1"));
        const std::int32_t sp = AddCityDoc(1, c.docId);
        year().Execute(QStringLiteral("update SP set STaxType = ?, STaxRate = ?, STaxVal = 77 where SPId = ?"),
                       {QString::fromLatin1(c.sTaxType), c.sTaxRate, sp});
        const RecalcClass cls = c.docId == 96 ? kRecalcSalRet : kRecalcSales;
        ASSERT_OK(RecalcDocClass(cls, LoadRecalcOptions()));
        EXPECT_EQ(Rows(year(), QStringLiteral("select DiscVal, STaxVal, RoundUp from SP where SPId = ?"), {sp}),
                  QString::fromLatin1(c.header));
        EXPECT_EQ(Rows(year(), QStringLiteral("select DocAmt from File1")), QString::fromLatin1(c.amount));
        EXPECT_EQ(Unbalanced(), 0);
    }
}

// Nothing of the class: no document, nothing written.
TEST_F(RecalcDocuments, EmptyClassFindsNothing)
{
    AddCityDoc();
    const lib::Result<int> done = RecalcDocClass(kRecalcPurRet, LoadRecalcOptions());
    ASSERT_OK(done);
    EXPECT_EQ(done.value(), 0);
    EXPECT_EQ(Rows(year(), QStringLiteral("select count(*) from File1")), "0");
}

// A Patti: its net credited to the party, the charges with an account on their own lines and
// in the main line on the Patti account, a charge without an account left out.
TEST_F(RecalcDocuments, PattiIsPostedOnItsDefinition)
{
    std::array<std::int32_t, billwise::kPostKindCount> accounts{};
    accounts[13] = 21;   // Commission Paid
    ASSERT_OK(billwise::SavePostDef(App::state().cnSetting, 1, 1, 220, QDate(2025, 4, 1), accounts));
    year().Execute(QStringLiteral("insert into Patti1 (Patti1Id, NewId, OldId, DocId, DocPref, DocNo, DocDate, DueDays, "
                                  "Grp1Id, Act1Id, NetAmt, ComAmt, HamAmt, KirAmt, TolAmt, ChatAmt, WarAmt, OthExp, Ext1) "
                                  "values (1, 1, 1, 220, 'P', 1, '2025-06-01', 0, 5, ?, 5000, 250, 100, 0, 0, 0, 0, 0, 0)"),
                   {zen});
    const lib::Result<int> done = RecalcPatti();
    ASSERT_OK(done);
    EXPECT_EQ(done.value(), 1);
    EXPECT_EQ(Voucher(1, 26), QStringLiteral("%1,2,5000|30,1,5250,;21,2,250,25").arg(zen));
    EXPECT_EQ(Rows(year(), QStringLiteral("select GrpId from File2 where ActId = 30")), "7");
    EXPECT_EQ(Unbalanced(), 0);
    EXPECT_EQ(Rows(year(), QStringLiteral("select ActId, ActEffect, DocAmt from AgA1")), QStringLiteral("%1,2,5000").arg(zen));

    // Without a definition the lines are rebuilt all the same: the main line at the net.
    App::state().cnSetting.Execute(QStringLiteral("delete from TaxSet1 where DocId = 220"));
    ASSERT_OK(RecalcPatti());
    EXPECT_EQ(Voucher(1, 26), QStringLiteral("%1,2,5000|30,1,5000,").arg(zen));
}

} // namespace
