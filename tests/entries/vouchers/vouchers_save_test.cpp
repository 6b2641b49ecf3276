// The vouchers' document, save, display and delete without a window: the rows written, the
// form's refusals, the number rule, the bill-wise hand-over and the links to the document a
// voucher was made from.

#include "accounts/billwise/BillWise.h"
#include "entries/document/TradeDocWriter.h"
#include "platform/sys/Clock.h"
#include "support/MachineDay.h"
#include "vouchers_fixture.h"

#include <gtest/gtest.h>

using namespace vouchers;
using namespace vchtest;

namespace {

// Drives the voucher functions directly on a test database and compares the stored rows, joined
// with bars, with expected text. The usual path is Make, SaveNew, LoadVoucher, a change to the
// loaded voucher, then SaveVoucher or DeleteVoucher with the state that came with it. Before an
// edit, BillWisePlan compares the voucher with its state and stored lines and names the calls for
// each party; Calls prints them as status, account, side and amount, where status 1 is a new item,
// 2 an edited one and 3 a release. Sides are 1 for debit and 2 for credit.
QStringList Calls(const std::vector<BillWiseCall>& plan)
{
    QStringList out;
    for (const BillWiseCall& c : plan)
        out << QStringLiteral("%1 %2 %3 %4").arg(c.status).arg(c.key.actId).arg(c.key.svActEff, billwise::AmtText(c.key.amount));
    return out;
}

} // namespace

class VoucherSave : public VoucherTest {};

TEST_F(VoucherSave, AReceiptWritesItsHeaderAndLinesAndHandsEachPartyToTheBillWiseService)
{
    const Voucher v = Make(VchType::Receipt, kCash, {Line(kApex, 500), Line(kBrio, 250.50)});
    // Both parties, in grid order, as new ones; never the cash account.
    EXPECT_EQ(Calls(BillWisePlan(v, {}, {})), (QStringList{"1 31 2 500.00", "1 32 2 250.50"}));
    const SavedVoucher saved = SaveNew(v);
    EXPECT_EQ(saved.file1Id, 1);
    EXPECT_EQ(saved.docNo, 1);
    EXPECT_EQ(saved.amountInWords, QStringLiteral("Rupees Seven Hundred  Fifty- And Paise Fifty- Only"));
    // The header takes the side opposite to its lines: cash is debited (1) with 500 + 250.50 =
    // 750.5, and the parties below are credited (2).
    EXPECT_EQ(Rows(QStringLiteral("select DocId, DocPref, DocNo, ActId, GrpId, ActEffect, DocAmt, DocTime, ChqNo, DrawnBank, "
                                  "File1Ext, NewId, OldId, SttsId, LinkId, CostId from File1")),
              QStringList{"67|R|1|1|2|1|750.5|00:00||0||1|1|1|0|1"});
    // The lines carry no cost centre of their own (ACostId left empty; File1's is cost centre 1).
    EXPECT_EQ(Rows(QStringLiteral("select File1Id, ActId, GrpId, ActEffect, Amt, ACostId is null from File2 order by File2Id")),
              (QStringList{"1|31|4|2|500|1", "1|32|4|2|250.5|1"}));
    // File3 holds the personal half of a line split under another account; neither line here is
    // one.
    EXPECT_EQ(Count(QStringLiteral("File3")), 0);
    // The parties' receipts stand on account as their own open items.
    EXPECT_EQ(Rows(QStringLiteral("select DocId, DocPref, DocNo, ActId, ActEffect, DocAmt, File1Id from AgA1 order by AgA1Id")),
              (QStringList{"67|R|1|31|2|500|1", "67|R|1|32|2|250.5|1"}));
}

TEST_F(VoucherSave, TheFormsRefuseWithTheirBoxes)
{
    struct Case {
        const char* what;
        std::function<lib::Result<>()> act;
        QString text;
        QString title;
    };
    Voucher receipt = Make(VchType::Receipt, kCash, {});
    Voucher journal = Make(VchType::Journal, kBank, {Line(kApex, 300)});
    journal.h.amount = 500;
    // Texts and titles are compared letter for letter, so the mixed capitals (validation Message,
    // Validation Message, Validation message) have to stay as they are.
    const Case cases[] = {
        {"a receipt without lines", [&] { return CheckVoucher(receipt); }, "Enter atleast one credit transaction.",
         "validation Message"},
        {"a journal whose lines do not make its amount", [&] { return CheckVoucher(journal); },
         "Total Amount is not matching with entered Amout.", "Validation Message"},
        {"the header's account as a receipt line",
         [&] {
             Voucher v = Make(VchType::Receipt, kCash, {});
             return LineByName(v, 0, QStringLiteral("Cash Account"));
         },
         "Account Name already selected.", "Validation Message"},
        {"a party twice in a receipt",
         [&] {
             Voucher v = Make(VchType::Receipt, kCash, {});
             // The first line has to be accepted, or the second would have nothing to repeat; a01
             // finds the same account as A01.
             EXPECT_TRUE(LineByCode(v, 0, QStringLiteral("A01")));
             return LineByCode(v, 1, QStringLiteral("a01"));
         },
         "This account is already selected.", "validation Message"},
        {"an unknown code", [&] {
             Voucher v = Make(VchType::Receipt, kCash, {});
             return LineByCode(v, 0, QStringLiteral("ZZ9"));
         },
         "There is no Account with this code!", "Validation message"},
        {"an unknown name", [&] {
             Voucher v = Make(VchType::Payment, kCash, {});
             return LineByName(v, 0, QStringLiteral("Nobody"));
         },
         "There is no Account with this name!", "Validation message"},
        {"a cash account as a journal's header", [&] {
             Voucher v = Make(VchType::Journal, 0, {});
             return HeaderByName(v, QStringLiteral("Cash Account"));
         },
         "There is no Account with this name!", "Validation message"},
        {"a party as a receipt's header", [&] {
             Voucher v = Make(VchType::Receipt, 0, {});
             return HeaderByCode(v, QStringLiteral("A01"));
         },
         "There is no Account with this code!", "Validation message"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const lib::Result<> r = c.act();
        // Stops the test when a case is accepted, since a successful result has no refusal to
        // read.
        ASSERT_FALSE(r);
        EXPECT_EQ(r.refusal().text, c.text);
        EXPECT_EQ(r.refusal().title, c.title);
    }
}

TEST_F(VoucherSave, LinesTakeAccountsByCodeOrNameTrimmedAndInAnyCase)
{
    Voucher journal = Make(VchType::Journal, kBank, {});
    ASSERT_TRUE(LineByCode(journal, 0, QStringLiteral("a01")));
    ASSERT_TRUE(LineByCode(journal, 1, QStringLiteral("A01 ")));   // a journal takes one party twice
    // The apostrophe would end an SQL string too early if the typed name were pasted into the
    // statement.
    ASSERT_TRUE(LineByName(journal, 2, QStringLiteral("d'souza traders ")));
    // Each call named the row just past the last one, and that row was added: indexes 0, 1 and 2
    // make three lines.
    ASSERT_EQ(journal.lines.size(), 3u);
    EXPECT_EQ(journal.lines[1].actId, kApex);
    EXPECT_EQ(journal.lines[1].name, QStringLiteral("Apex Chemists"));   // the stored name beside the typed code
    EXPECT_EQ(journal.lines[2].actId, kDsouza);
    EXPECT_EQ(journal.lines[2].name, QStringLiteral("d'souza traders "));   // as typed
    EXPECT_EQ(journal.lines[2].code, QStringLiteral("DS1"));
    EXPECT_EQ(journal.lines[0].balance, QStringLiteral("0.00 Dr"));
    // A personal account is never a line's account; an empty code empties the line.
    EXPECT_FALSE(LineByCode(journal, 0, QStringLiteral("P01")));
    // An empty code counts as accepted, not as unknown: it returns success and sets the account to
    // 0.
    ASSERT_TRUE(LineByCode(journal, 0, QString()));
    EXPECT_EQ(journal.lines[0].actId, 0);
}

TEST_F(VoucherSave, AnEditKeepsTheVouchersKeyAndNumberAndWritesItsLinesAnew)
{
    const SavedVoucher first = SaveNew(Make(VchType::Receipt, kCash, {Line(kApex, 500), Line(kBrio, 250.50)}));
    std::optional<LoadedVoucher> loaded = LoadVoucher(VchType::Receipt, first.file1Id);
    ASSERT_TRUE(loaded);
    Voucher& v = loaded->voucher;
    ASSERT_EQ(v.lines.size(), 2u);
    v.lines[1].amount = 300;
    v.h.docPref = QStringLiteral("X");   // the number boxes are not the stored voucher's identity
    // Both parties get status 2 although the prefix now reads X: the plan goes by the loaded
    // state, and an amount left alone (Apex, 500) is planned as well.
    const auto plan = BillWisePlan(v, loaded->state, StoredLines(first.file1Id));
    EXPECT_EQ(Calls(plan), (QStringList{"2 31 2 500.00", "2 32 2 300.00"}));
    std::vector<billwise::BillWiseRows> rows;
    // The plan has no release, so each call gets its edit items. The rows follow the plan's order,
    // as SaveVoucher is not given the calls they belong to.
    for (const BillWiseCall& c : plan) {
        billwise::BillWiseRows r;
        r.doc = billwise::ListEditItems(year(), master(), c.key);
        rows.push_back(r);
    }
    // Put back before the save, because the stored row is expected to read R.
    v.h.docPref = QStringLiteral("R");
    auto saved = SaveVoucher(v, loaded->state, rows);
    ASSERT_TRUE(saved) << saved.refusal().text.toStdString();
    EXPECT_EQ(saved->file1Id, first.file1Id);
    EXPECT_EQ(Rows(QStringLiteral("select File1Id, DocPref, DocNo, DocAmt from File1")), QStringList{"1|R|1|800"});
    EXPECT_EQ(Rows(QStringLiteral("select File1Id, ActId, Amt, ACostId is null from File2 order by File2Id")),
              (QStringList{"1|31|500|1", "1|32|300|1"}));
    EXPECT_EQ(Rows(QStringLiteral("select ActId, DocAmt from AgA1 order by AgA1Id")), (QStringList{"31|500", "32|300"}));
}

TEST_F(VoucherSave, EditedVouchersReleaseThePartiesThatLeftAndTurnedSides)
{
    // A receipt that loses a party releases it.
    const SavedVoucher r = SaveNew(Make(VchType::Receipt, kCash, {Line(kApex, 500), Line(kBrio, 250)}));
    auto receipt = LoadVoucher(VchType::Receipt, r.file1Id);
    ASSERT_TRUE(receipt);
    // Brio was the last line, so the plan has to find it in the stored lines; its release comes
    // before Apex's edit.
    receipt->voucher.lines.pop_back();
    EXPECT_EQ(Calls(BillWisePlan(receipt->voucher, receipt->state, StoredLines(r.file1Id))),
              (QStringList{"3 32 2 250.00", "2 31 2 500.00"}));

    // A journal turned from credit to debit releases its old header and every stored line first.
    Voucher j = Make(VchType::Journal, kApex, {Line(kBrio, 100), Line(kRent, 50)}, QStringLiteral("J"));
    // Crediting Apex as the header makes the lines debits: the header carries 100 + 50 = 150 on
    // side 2, Brio 100 on side 1.
    j.h.side = kCredit;
    const SavedVoucher js = SaveNew(j);
    auto journal = LoadVoucher(VchType::Journal, js.file1Id);
    ASSERT_TRUE(journal);
    EXPECT_EQ(journal->voucher.h.side, kCredit);
    // Turning the header turns the lines too, so a party is released on its old side and planned
    // again on the new one: Apex 150 from 2 to 1, Brio 100 from 1 to 2. Shop Rent's 50 counts in
    // the 150 but gets no call of its own.
    journal->voucher.h.side = kDebit;
    EXPECT_EQ(Calls(BillWisePlan(journal->voucher, journal->state, StoredLines(js.file1Id))),
              (QStringList{"3 31 2 150.00", "2 31 1 150.00", "3 32 1 100.00", "2 32 2 100.00"}));

    // A debit note whose party was replaced releases the old one with the new total.
    const SavedVoucher ds = SaveNew(Make(VchType::DebitNote, kApex, {Line(kRent, 70)}, QStringLiteral("D")));
    auto note = LoadVoucher(VchType::DebitNote, ds.file1Id);
    ASSERT_TRUE(note);
    note->voucher.h.actId = kBrio;
    // Only the line's amount is changed, so the 80.00 in both calls comes from the lines. Brio is
    // new to the note but still gets status 2, because the note itself is an edit.
    note->voucher.lines[0].amount = 80;
    EXPECT_EQ(Calls(BillWisePlan(note->voucher, note->state, StoredLines(ds.file1Id))),
              (QStringList{"3 31 1 80.00", "2 32 1 80.00"}));
}

TEST_F(VoucherSave, ANumberTakenMeanwhileGivesTheNextOfTheSeries)
{
    SaveNew(Make(VchType::Payment, kCash, {Line(kApex, 10)}, QStringLiteral("P"), 5));
    // Another payment typed as " p " number 5, and a receipt P/5 (another series).
    const SavedVoucher again = SaveNew(Make(VchType::Payment, kCash, {Line(kBrio, 20)}, QStringLiteral(" p "), 5));
    const SavedVoucher receipt = SaveNew(Make(VchType::Receipt, kCash, {Line(kBrio, 20)}, QStringLiteral("P"), 5));
    // The prefix is matched trimmed and in any case, so " p " 5 collides with P 5 and moves to 6,
    // while the prefix is stored as typed. Receipts (67) count apart from payments (68), so P 5 is
    // still free there.
    EXPECT_EQ(again.docNo, 6);
    EXPECT_EQ(receipt.docNo, 5);
    EXPECT_EQ(Rows(QStringLiteral("select DocId, DocPref, DocNo from File1 order by File1Id")),
              (QStringList{"68|P|5", "68| p |6", "67|P|5"}));
}

TEST_F(VoucherSave, ALineUnderAControlAccountIsSplitOntoThePersonalAccount)
{
    const SavedVoucher saved = SaveNew(Make(VchType::Payment, kBank, {Line(kPerson, 40, kRent), Line(kApex, 60)},
                                            QStringLiteral("P")));
    // The control account goes into File2 (34, Shop Rent) and the person into File3 (35), tied by
    // File2Id 1. Apex has no account above it and stands in File2 alone.
    EXPECT_EQ(Rows(QStringLiteral("select File2Id, ActId, GrpId, ActEffect, Amt from File2 order by File2Id")),
              (QStringList{"1|34|9|1|40", "2|31|4|1|60"}));
    EXPECT_EQ(Rows(QStringLiteral("select File3Id, File2Id, File1Id, PersId, ActEffect, Amt from File3")),
              QStringList{"1|1|1|35|1|40"});
    // Loading joins the two rows again: the person is the line's account and Shop Rent the one it
    // stands under, as it was entered.
    auto loaded = LoadVoucher(VchType::Payment, saved.file1Id);
    ASSERT_TRUE(loaded);
    const VoucherLine& l = loaded->voucher.lines[0];
    EXPECT_EQ(l.actId, kPerson);
    EXPECT_EQ(l.underActId, kRent);
    EXPECT_EQ(l.grpType, QStringLiteral("PERS"));
    EXPECT_EQ(l.name, QStringLiteral("Ravi Kumar"));
    EXPECT_EQ(l.underName, QStringLiteral("Shop Rent"));
    EXPECT_EQ(loaded->voucher.lines[1].underActId, 0);
    // The personal account is the party of the split line.
    EXPECT_EQ(StoredLines(saved.file1Id)[0].actId, kPerson);
}

TEST_F(VoucherSave, AnEditedVoucherDeletedByAnotherUserIsNotWritten)
{
    const SavedVoucher saved = SaveNew(Make(VchType::Receipt, kCash, {Line(kApex, 500)}));
    auto loaded = LoadVoucher(VchType::Receipt, saved.file1Id);
    ASSERT_TRUE(loaded);
    // Only the header goes; the File2 line stays behind, so its amount shows below whether the
    // refused save wrote anything.
    year().Execute(QStringLiteral("delete from File1"));
    loaded->voucher.lines[0].amount = 600;
    auto refused = SaveVoucher(loaded->voucher, loaded->state);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.refusal().is(VoucherRefused::Deleted));
    EXPECT_EQ(refused.refusal().text, QStringLiteral("This voucher has been deleted by another user. Nothing is saved."));
    EXPECT_EQ(Rows(QStringLiteral("select Amt from File2")), QStringList{"500"});
    // Without its File1 row a voucher cannot be loaded, even with a line still stored.
    EXPECT_FALSE(LoadVoucher(VchType::Receipt, saved.file1Id));
}

// Two computers load one voucher and both save: the second is refused (its edit stays in the
// window), the voucher and its party's bill-wise item stay as the first saved them; loaded
// again, the second edit saves.
TEST_F(VoucherSave, TheSecondOfTwoEditsOfOneLoadedVoucherIsRefused)
{
    const SavedVoucher saved = SaveNew(Make(VchType::Receipt, kCash, {Line(kApex, 500)}));
    auto first = LoadVoucher(VchType::Receipt, saved.file1Id);
    auto second = LoadVoucher(VchType::Receipt, saved.file1Id);
    ASSERT_TRUE(first && second);
    // Plans against the lines stored now, not those at load time; only loaded.state is as old as
    // the load. The amount is changed in the caller's voucher and stays changed after a refusal.
    const auto edit = [&](LoadedVoucher& loaded, double amount) {
        loaded.voucher.lines[0].amount = amount;
        std::vector<billwise::BillWiseRows> rows;
        for (const BillWiseCall& c : BillWisePlan(loaded.voucher, loaded.state, StoredLines(saved.file1Id))) {
            billwise::BillWiseRows r;
            r.doc = billwise::ListEditItems(year(), master(), c.key);
            rows.push_back(r);
        }
        return SaveVoucher(loaded.voucher, loaded.state, rows);
    };
    ASSERT_TRUE(edit(*first, 600));

    auto refused = edit(*second, 700);
    ASSERT_FALSE(refused);
    // The kind is Deleted here too, though the voucher still exists; the text is what tells a
    // changed voucher from a deleted one.
    EXPECT_TRUE(refused.refusal().is(VoucherRefused::Deleted));
    EXPECT_EQ(refused.refusal().text, QString::fromLatin1(entries::kDocChangedText));
    EXPECT_EQ(Rows(QStringLiteral("select Amt from File2")), QStringList{"600"});
    EXPECT_EQ(Rows(QStringLiteral("select ActId, DocAmt from AgA1")), QStringList{"31|600"});
    // Its delete from what it showed is refused the same way.
    auto deleted = DeleteVoucher(second->voucher, second->state);
    ASSERT_FALSE(deleted);
    EXPECT_EQ(deleted.refusal().text, QString::fromLatin1(entries::kDocChangedText));
    EXPECT_EQ(Rows(QStringLiteral("select Amt from File2")), QStringList{"600"});
    EXPECT_EQ(Rows(QStringLiteral("select ActId, DocAmt from AgA1")), QStringList{"31|600"});

    // A fresh load brings the state the first save left, and the same edit then goes through.
    auto again = LoadVoucher(VchType::Receipt, saved.file1Id);
    ASSERT_TRUE(again);
    ASSERT_TRUE(edit(*again, 700));
    EXPECT_EQ(Rows(QStringLiteral("select ActId, DocAmt from AgA1")), QStringList{"31|700"});
}

TEST_F(VoucherSave, AReceiptMadeFromASalesBillKeepsTheBillsAmountReceived)
{
    year().Execute(QStringLiteral("insert into SP (SPId, NewId, OldId, DocId, DocPref, DocNo, AmtRct) values "
                                  "(7, 1, 1, 93, 'S', 12, 0)"));
    // The receipt is saved first because the link row needs its id; the load then follows that row
    // to bill 7.
    const SavedVoucher saved = SaveNew(Make(VchType::Receipt, kCash, {Line(kApex, 500)}));
    year().Execute(QStringLiteral("insert into MdlsDefM (MdlDefMId, MdlId, MdlFrTrnId, EngnId, EngnFrTrnId) values "
                                  "(9, 20, 7, 1, ?)"),
                   {saved.file1Id});
    auto loaded = LoadVoucher(VchType::Receipt, saved.file1Id);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->voucher.links.linkSpId, 7);
    EXPECT_EQ(loaded->voucher.links.linkBillNo, QStringLiteral("S 12"));
    loaded->voucher.lines[0].amount = 450;
    ASSERT_TRUE(SaveVoucher(loaded->voucher, loaded->state));
    EXPECT_EQ(Rows(QStringLiteral("select AmtRct from SP")), QStringList{"450"});

    // The save above changed the voucher, so the state loaded before it is out of date for a
    // delete.
    auto again = LoadVoucher(VchType::Receipt, saved.file1Id);
    ASSERT_TRUE(again);
    ASSERT_TRUE(DeleteVoucher(again->voucher, again->state));
    // The delete takes the amount back to 0 and removes the link row, but the bill itself stays.
    EXPECT_EQ(Rows(QStringLiteral("select AmtRct from SP")), QStringList{"0"});
    EXPECT_EQ(Count(QStringLiteral("MdlsDefM")), 0);
    EXPECT_EQ(Count(QStringLiteral("File1")) + Count(QStringLiteral("File2")), 0);
}

TEST_F(VoucherSave, ADeleteReleasesTheVouchersBillWiseRowsWithItsRows)
{
    // Apex owes a sales bill of 800, which the receipt settles in part.
    year().Execute(QStringLiteral("insert into AgA1 (AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, ActId, GrpId, "
                                  "ActEffect, DocAmt) values (1, 1, 1, 1, 93, 'S', 1, '2010-04-02', 31, 4, '1', 800)"));
    const SavedVoucher saved = SaveNew(Make(VchType::Receipt, kCash, {Line(kApex, 500), Line(kPerson, 20, kRent)}));
    // Proves that there is an allocation to delete; without it the zero count below would say
    // nothing.
    EXPECT_EQ(Count(QStringLiteral("AgA2")), 1);
    auto loaded = LoadVoucher(VchType::Receipt, saved.file1Id);
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(DeleteVoucher(loaded->voucher, loaded->state));
    for (const char* table : {"File1", "File2", "File3", "AgA2"})
        EXPECT_EQ(Count(QString::fromLatin1(table)), 0) << table;
    // Only the bill is left, still at its full 800; no open item of the receipt's own remains.
    EXPECT_EQ(Rows(QStringLiteral("select DocId, DocAmt from AgA1")), QStringList{"93|800"});
}

TEST_F(VoucherSave, AJournalMadeFromABillUndoesItsLinkWhenDeleted)
{
    // bill is SurRate, SurVal and LinkId after the delete, starting from 2, 9 and 4. The journal's
    // linkId picks the one column set to 0: 3 clears SurRate, 4 SurVal, 5 LinkId; 0 leaves the
    // bill alone.
    const struct {
        int linkId;
        const char* bill;
    } cases[] = {{3, "0|9|4"}, {4, "2|0|4"}, {5, "2|9|0"}, {0, "2|9|4"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.linkId);
        // Each round inserts SPId 7 and MdlDefMId 1 again, so the rows of the round before have to
        // go first.
        year().Execute(QStringLiteral("delete from SP; delete from File1; delete from File2; delete from MdlsDefM"));
        year().Execute(QStringLiteral("insert into SP (SPId, NewId, OldId, DocId, SurRate, SurVal, LinkId) values "
                                      "(7, 1, 1, 93, 2, 9, 4)"));
        Voucher j = Make(VchType::Journal, kRent, {Line(kBank, 9)}, QStringLiteral("J"));
        j.h.linkId = c.linkId;
        const SavedVoucher saved = SaveNew(j);
        year().Execute(QStringLiteral("insert into MdlsDefM (MdlDefMId, MdlId, MdlFrTrnId, EngnId, EngnFrTrnId) values "
                                      "(1, 20, 7, 1, ?)"),
                       {saved.file1Id});
        auto loaded = LoadVoucher(VchType::Journal, saved.file1Id);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->voucher.h.linkId, c.linkId);
        ASSERT_TRUE(DeleteVoucher(loaded->voucher, loaded->state));
        EXPECT_EQ(Rows(QStringLiteral("select SurRate, SurVal, LinkId from SP")), QStringList{c.bill});
    }
}

// The machine's date after the open year: a voucher's dates are its own. A cheque keeps the
// date typed for it, a voucher without a cheque stores no cheque date, and each party's
// bill-wise item falls due on the voucher's date.
TEST_F(VoucherSave, AVouchersDatesAreItsOwnAndACashVoucherHasNoChequeDate)
{
    sys::SetToday(testsupport::kMachineDay);
    const struct {
        const char* name;
        VchType type;
        std::int32_t header;
        const char* chqNo;
        const char* chqDate;   // File1.ChqDate as stored ("" none)
    } cases[] = {
        {"cash payment", VchType::Payment, kCash, "", ""},
        {"cash receipt", VchType::Receipt, kCash, "", ""},
        {"bank payment by cheque", VchType::Payment, kBank, "445566", "2010-05-12"},
        {"journal", VchType::Journal, kBrio, "", ""},
    };
    // Each voucher gets its own number, 1 to 4, because the cash and the bank payment share a
    // series and prefix.
    int no = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Voucher v = Make(c.type, c.header, {Line(kApex, 100)}, QStringLiteral("D"), ++no);
        v.h.chqNo = QString::fromLatin1(c.chqNo);
        // An invalid QDate stands for no cheque date. The cheque's day, the 12th, differs from the
        // voucher's, the 10th, so a mix-up of the two would show.
        v.h.chqDate = v.h.chqNo.isEmpty() ? QDate() : QDate(2010, 5, 12);
        const SavedVoucher saved = SaveNew(v);
        ASSERT_GT(saved.file1Id, 0);
        // coalesce turns a null date into empty text, so a voucher without a cheque ends in a bare
        // bar.
        EXPECT_EQ(Rows(QStringLiteral("select DocDate, coalesce(ChqDate, '') from File1 where File1Id = ?"), {saved.file1Id}),
                  QStringList{QStringLiteral("2010-05-10|") + QLatin1String(c.chqDate)});
        EXPECT_EQ(Rows(QStringLiteral("select count(*) from File2 where File1Id = ? and ChqDate is not null"), {saved.file1Id}),
                  QStringList{QStringLiteral("0")});
    }
    // Each voucher's open items (a later one may settle an earlier one's instead of keeping its own).
    EXPECT_EQ(Rows(QStringLiteral("select distinct DocDate || ' ' || DueDate from AgA1")), QStringList{"2010-05-10 2010-05-10"});
    // A last sweep for the machine's day in the year file, for columns the queries above do not
    // read.
    EXPECT_EQ(testsupport::ColumnsOnDay(year(), testsupport::kMachineDay), QStringList());
}
