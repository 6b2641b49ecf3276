// "Update Database" step by step on small files: an older layout brought to the program's
// schema, the reserved accounts added, the repairs of the year's rows, the batch rows
// completed, the running batch balances checked; a second run changes nothing.
#include "yearend_fixture.h"

#include "lib/DocIds.h"
#include "maintenance/UpdateDatabase.h"
#include "maintenance/frmUpDatPhrm.h"
#include "schema/Schema.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class UpdateDatabase : public YearEndTest {
protected:
    db::Connection& settings() { return App::state().cnSetting; }
    // Gives the result as one string, with commas between columns and semicolons between rows,
    // which is how the expected values below are written.
    QString Cell(db::Connection& cn, const QString& sql, const db::Params& p = {}) { return Rows(cn, sql, p); }
    // Called by the tests whose steps also work on the settings file. It does nothing when the
    // connection is open already.
    void OpenSettings()
    {
        if (!settings().IsOpen())
            settings().Open(path(QStringLiteral("X1.sdb")));
    }
};

} // namespace

TEST_F(UpdateDatabase, AnOlderLayoutIsBroughtToTheSchemaAndASecondRunChangesNothing)
{
    OpenSettings();
    year().Execute(QStringLiteral("Drop table PatInfo"));
    year().Execute(QStringLiteral("Drop table TaxDetails"));
    year().Execute(QStringLiteral("Alter table SPDet drop column ExVal"));
    year().Execute(QStringLiteral("Alter table OpStk drop column TaxType"));
    // A column that the schema does not have, so the update has to take it away as well as add the
    // missing ones.
    year().Execute(QStringLiteral("Alter table SPDet add column DiscRate real"));
    // Inserted after TaxType was dropped, so this row exists before the column comes back and
    // shows which first value it is given.
    year().Execute(QStringLiteral("Insert into OpStk (OpStkId, NewId, OldId, DocId, PrdId, Qty) values (1, 1, 1, 99, 1, 2)"));
    settings().Execute(QStringLiteral("Drop table TaxSet1"));
    master().Execute(QStringLiteral("Drop table PrdUpd"));

    EXPECT_GT(maintenance::UpdateSchemaList(), 0);
    // An update that succeeds is silent; the text of any box is printed if this fails.
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    // Pairs each open connection with the name under which the schema lists its tables, which is
    // not the name of the file on disk.
    for (const auto& [cn, file] : {std::pair{&year(), "QNDATF.MDB"}, std::pair{&settings(), "QNDATS.MDB"},
                                   std::pair{&master(), "QNDATM1.MDB"}})
        for (const QString& table : schema::TableNames(QString::fromLatin1(file)))
            EXPECT_TRUE(cn->TableExists(table)) << table.toStdString();
    EXPECT_TRUE(year().ColumnExists(QStringLiteral("SPDet"), QStringLiteral("ExVal")));
    EXPECT_FALSE(year().ColumnExists(QStringLiteral("SPDet"), QStringLiteral("DiscRate")));
    // The brackets make the blank visible: the value is one space, not an empty string. A Null
    // would make the whole expression Null.
    EXPECT_EQ(Cell(year(), QStringLiteral("Select '[' || TaxType || ']' from OpStk")), QStringLiteral("[ ]"));
    const QString taxDetails = Cell(year(), QStringLiteral("Select * from TaxDetails"));
    // The table made anew is not left empty: it gets one row of thirty columns, each holding 1.
    EXPECT_EQ(taxDetails, QStringList(30, QStringLiteral("1")).join(QLatin1Char(',')));
    EXPECT_EQ(Cell(master(), QStringLiteral("Select PrdUpdId, PrdUpd1 from PrdUpd")), QStringLiteral("1,0"));

    EXPECT_EQ(maintenance::UpdateSchemaList(), 0);
    // The first row is put in when the table is made, not on each run, so there is still just one.
    EXPECT_EQ(Cell(year(), QStringLiteral("Select count(*) from TaxDetails")), QStringLiteral("1"));
}

TEST_F(UpdateDatabase, FirstValuesFillOnlyTheColumnsEachRowLacks)
{
    OpenSettings();
    // Null and negative values both count as lacking and become 0, column by column. Row 1 goes
    // from Null, 5, -2, 7 to 0, 5, 0, 7, row 2 from 3, -1, 4, Null to 3, 0, 4, 0, and row 3 is
    // left as it is.
    year().Execute(QStringLiteral("Insert into SPDet (SPDetId, SPId, AddOnFG, AddOth, LessOth, ExVal) values (1, 1, Null, 5, "
                                  "-2, 7), (2, 1, 3, -1, 4, Null), (3, 1, 1, 2, 3, 4)"));
    // The same rule on another table, with a text column: row 1 loses its -2 but keeps 6 and X,
    // while row 2 keeps 3 and gets 0 and a single space for its two Nulls.
    year().Execute(QStringLiteral("Insert into OpStk (OpStkId, NewId, OldId, DocId, PrdId, TaxRate, TaxVal, TaxType) values "
                                  "(1, 1, 1, 99, 1, -2, 6, 'X'), (2, 1, 1, 99, 1, 3, Null, Null)"));
    maintenance::UpdateSchemaList();
    EXPECT_EQ(Cell(year(), QStringLiteral("Select AddOnFG, AddOth, LessOth, ExVal from SPDet order by SPDetId")),
              QStringLiteral("0,5,0,7;3,0,4,0;1,2,3,4"));
    EXPECT_EQ(Cell(year(), QStringLiteral("Select TaxRate, TaxVal, '[' || TaxType || ']' from OpStk order by OpStkId")),
              QStringLiteral("0,6,[X];3,0,[ ]"));
    // The filled values must not count as lacking themselves, or each update would report changes
    // for ever.
    EXPECT_EQ(maintenance::UpdateSchemaList(), 0);
}

TEST_F(UpdateDatabase, AReadOnlySettingsFileIsNamedAndTheOtherFilesAreStillBroughtUp)
{
    OpenSettings();
    // The tables are dropped while the settings file can still be written. Each of the three files
    // lacks one, so each has work waiting.
    settings().Execute(QStringLiteral("Drop table TaxSet1"));
    master().Execute(QStringLiteral("Drop table PrdUpd"));
    year().Execute(QStringLiteral("Drop table PatInfo"));
    // The path is read before Close, because it is needed to open the same file again.
    const QString file = settings().Path();
    settings().Close();
    settings().OpenReadOnly(file);

    boxes.AnswerDefault();
    maintenance::UpdateSchemaList();
    // One box for the file as a whole, not one for each statement that could not be made.
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.Last().text.contains(QStringLiteral("X1.sdb"))) << boxes.Last().text.toStdString();
    EXPECT_TRUE(master().TableExists(QStringLiteral("PrdUpd")));
    EXPECT_TRUE(year().TableExists(QStringLiteral("PatInfo")));
    // The table is still missing, which shows that the box reported a real failure and not a
    // change that went through.
    EXPECT_FALSE(settings().TableExists(QStringLiteral("TaxSet1")));
}

TEST_F(UpdateDatabase, MissingReservedAccountsAreAddedAndRowsThereKeepTheirNames)
{
    // A user id that stands out, so the check below can tell that the added account carries the id
    // of the current user.
    App::state().intUserId = -1;
    // Account 27 belongs to group 24, so both the group and an account that depends on it are
    // missing. They make up the count of 2.
    master().Execute(QStringLiteral("Delete from ActGrpMst where ActGrpId = 24"));
    master().Execute(QStringLiteral("Delete from ActMst where ActId = 27"));
    // Row 26 exists under a name of its own. The step goes by the id and must not put the default
    // name back.
    master().Execute(QStringLiteral("Update ActMst set ActName = 'ROUND OFF' where ActId = 26"));

    EXPECT_EQ(maintenance::AddDefaultAccounts(), 2);
    EXPECT_EQ(Cell(master(), QStringLiteral("Select ActGrpName, ActGrpType, ActGrpCode from ActGrpMst where ActGrpId = 24")),
              QStringLiteral("Duties & Taxes,LIAB,DT"));
    EXPECT_EQ(Cell(master(), QStringLiteral("Select ActName, ActGrpId, ActUsrCode1, UserId, NewId from ActMst where "
                                            "ActId = 27")),
              QStringLiteral("VAT,24,VAT,-1,1"));
    EXPECT_EQ(Cell(master(), QStringLiteral("Select ActName from ActMst where ActId = 26")), QStringLiteral("ROUND OFF"));
    EXPECT_EQ(maintenance::AddDefaultAccounts(), 0);
}

TEST_F(UpdateDatabase, EmptyDocumentsGoWithWhatTheyPostedAndOddValuesAreRepaired)
{
    const std::int32_t gauze = AddProduct(QStringLiteral("GAUZE"), true);
    // A bill whose lines were all deleted: its stock voucher, accounts voucher, movement and
    // links go; a commission link naming the same id keeps its payment voucher.
    const std::int64_t bill = AddDoc({lib::doc::kWholesale, QDate(2025, 6, 1), {Line{gauze, 2, 10.0, kMain, "G1", ""}}});
    const std::int64_t billVoucher = AddVoucher(93, QDate(2025, 6, 1), 1, QStringLiteral("1"), 2, 20);
    const std::int64_t payment = AddVoucher(6, QDate(2025, 6, 2), 1, QStringLiteral("2"), 21, 5);
    // Both links name the bill as their document and differ in MdlId. Link 90 is the bill's own
    // posting and is followed to its voucher; link 91, with MdlId 17, must survive along with the
    // payment.
    year().Execute(QStringLiteral("Insert into MdlsDefM (MdlDefMId, MdlId, EngnId, MdlFrTrnId, EngnFrTrnId) values "
                                  "(90, 20, 1, ?, ?), (91, 17, 1, ?, ?)"),
                   {bill, billVoucher, bill, payment});
    year().Execute(QStringLiteral("Delete from SPDet where SPId = ?"), {bill});
    // A kept document with odd values.
    const std::int64_t kept = AddDoc({lib::doc::kPurchase, QDate(2025, 5, 1), {Line{gauze, 5, 10.0, kMain, "G2", ""}}});
    year().Execute(QStringLiteral("Update SP set GdnId = -1 where SPId = ?"), {kept});
    // Two purchases with the same ExRate but a different PrdExt5. The empty one is to be filled
    // with 1, while the '0' set on the other is a value already and must stay.
    year().Execute(QStringLiteral("Update SPDet set PrdExt5 = '', ExRate = 5 where SPId = ?"), {kept});
    const std::int64_t footerTax = AddDoc({lib::doc::kPurchase, QDate(2025, 5, 2), {Line{gauze, 1, 10.0, kMain, "G2", ""}}});
    year().Execute(QStringLiteral("Update SPDet set PrdExt5 = '0', ExRate = 5 where SPId = ?"), {footerTax});
    // The type is stored with a blank in front, so a comparison with '92' would miss the voucher.
    year().Execute(QStringLiteral("Update File1 set DocId = ' 92' where File1Id = ?"), {payment});

    // Counts documents, not rows: the bill's header, vouchers, movements and link all go, and the
    // result is 1.
    EXPECT_EQ(maintenance::DelEmptyDocs(), 1);
    EXPECT_EQ(Cell(year(), QStringLiteral("Select count(*) from SP where SPId = ?"), {bill}), QStringLiteral("0"));
    // Looks for stock vouchers without lines, which would remain if the lines went and the header
    // did not.
    EXPECT_EQ(Cell(year(), QStringLiteral("Select count(*) from SF1 where SF1Id not in (Select SF1Id from SF2)")),
              QStringLiteral("0"));
    EXPECT_EQ(Cell(year(), QStringLiteral("Select count(*) from PrdEntDet where SPId = ?"), {bill}), QStringLiteral("0"));
    EXPECT_EQ(Cell(year(), QStringLiteral("Select File1Id from File1 order by File1Id")), QString::number(payment));
    EXPECT_EQ(Cell(year(), QStringLiteral("Select MdlId from MdlsDefM where MdlFrTrnId = ? order by MdlDefMId"), {bill}),
              QStringLiteral("17"));

    // Each row names a step, the query that shows its effect and the value expected. In the query
    // %1 is the kept purchase and %2 the one with tax type '0'.
    const struct {
        const char* what;
        std::function<int()> step;
        const char* sql;
        const char* expected;
    } repairs[] = {
        {"godown", [] { return maintenance::SetDefaultGdnCost(); }, "Select GdnId from SP where SPId = %1", "1"},
        {"line tax type", [] { return maintenance::SetLineTaxType(); },
         "Select PrdExt5 from SPDet where SPId in (%1, %2) order by SPId", "1;0"},
        {"voucher type", [] { return maintenance::SetDocTypes(); }, "Select '[' || DocId || ']' from File1", "[92]"},
    };
    for (const auto& r : repairs) {
        SCOPED_TRACE(r.what);
        // Each step runs twice: it has to report a change first, and 0 once the value is right.
        EXPECT_GT(r.step(), 0);
        EXPECT_EQ(Cell(year(), QString::fromLatin1(r.sql).arg(kept).arg(footerTax)), QString::fromLatin1(r.expected));
        EXPECT_EQ(r.step(), 0);
    }
    EXPECT_EQ(maintenance::DelEmptyDocs(), 0);
}

TEST_F(UpdateDatabase, BatchRowsAreCompletedOnTheBatchTheyMatchAndTheBalancesAgree)
{
    const std::int32_t amoxy = AddProduct(QStringLiteral("AMOXY"), true);
    AddDoc({lib::doc::kPurchase, QDate(2025, 5, 1), {Line{amoxy, 10, 5.0, kMain, "B5", "31/Dec/2027"}}});
    // The batch is typed in small letters with blanks around it. It has to find the B5 of the
    // first purchase and not start a batch of its own.
    Line loose{amoxy, 4, 5.0, kMain, " b5 ", "31/Dec/2027"};
    loose.moved = false;
    const std::int64_t purchase = AddDoc({lib::doc::kPurchase, QDate(2025, 5, 3), {loose}});
    // The opening row is written straight into the table, so it has no movement. It names B5 in
    // godown 2, while both purchases are in kMain.
    year().Execute(QStringLiteral("Insert into OpStk (OpStkId, NewId, OldId, GdnId, LocId, DocId, PrdId, PrdExt1, PrdExt2, "
                                  "Qty, UnitId, Rate, BasQty, BasRate, Rate3, CostId, UserId, RefId) values (7, 1, 1, 2, "
                                  "1, 99, ?, 'B5', '31/Dec/2027', 3, 1, 5, 3, 5, 40, 1, 1, 1)"),
                   {amoxy});
    // An orphan batch, and an opening row with two movements.
    year().Execute(QStringLiteral("Insert into PrdEnt (PrdEntId, NewId, PrdId, RgEntNo, RgPgNo) values (50, 1, ?, 'OLD', '')"),
                   {amoxy});
    // Read before the repair, so the checks below compare with the batch that was there at the
    // start.
    const std::int64_t b5 = BatchOf(amoxy, QStringLiteral("B5"));

    EXPECT_EQ(maintenance::DelOrphanPrdEnt(), 1);
    // The count is 2: one movement for the loose purchase line and one for the opening row.
    EXPECT_EQ(maintenance::UpdatePrdEntEntry(), 2);
    // The second column is a comparison that gives 1 when the new movement points to the first
    // stock line of the purchase's own voucher.
    EXPECT_EQ(Cell(year(), QStringLiteral("Select d.PrdEntId, d.SF2Id = f.SF2Id, d.PrdQty from PrdEntDet d join SF2 f on "
                                          "f.SrNo = 1 And f.SF1Id = d.SF1Id where d.SPId = ? And d.DocId = 92"),
                   {purchase}),
              QStringLiteral("%1,1,4").arg(b5));
    // An opening row gets the first day of the year as the date of its movement and keeps its own
    // godown and quantity.
    EXPECT_EQ(Cell(year(), QStringLiteral("Select PrdEntId, GdnId, DocDate, PrdQty from PrdEntDet where DocId = 99 And "
                                          "SPId = 7")),
              QStringLiteral("%1,2,2025-04-01,3").arg(b5));
    // Still one batch for the product: the orphan is gone and neither of the two new movements
    // added another.
    EXPECT_EQ(Cell(year(), QStringLiteral("Select count(*) from PrdEnt where PrdId = ?"), {amoxy}), QStringLiteral("1"));
    EXPECT_EQ(maintenance::UpdatePrdEntEntry(), 0);

    // A second opening movement of the row goes; the balances follow the movements.
    year().Execute(QStringLiteral("Insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, SPId, "
                                  "PrdQty, BasQty, UnitId) values (900, ?, 1, 1, 2, 1, 99, 7, 3, 3, 1)"),
                   {b5});
    // Movement 900 repeats the one made above for opening row 7, so one of the two goes and the
    // row keeps a single movement.
    EXPECT_EQ(maintenance::DelDupOpStkBatch(), 1);
    EXPECT_EQ(Cell(year(), QStringLiteral("Select count(*) from PrdEntDet where DocId = 99")), QStringLiteral("1"));
    // Of two opening movements naming no row, the first stays too.
    year().Execute(QStringLiteral("Insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, SPId, "
                                  "PrdQty, BasQty, UnitId) values (901, ?, 1, 1, 2, 1, 99, Null, 1, 1, 1), (902, ?, 1, 1, "
                                  "2, 1, 99, Null, 1, 1, 1)"),
                   {b5, b5});
    EXPECT_EQ(maintenance::DelDupOpStkBatch(), 1);
    // Null does not equal Null in SQL, so this pair needs a rule of its own to be seen as
    // repeated. The lower id, 901, is the one that stays.
    EXPECT_EQ(Cell(year(), QStringLiteral("Select PrdEntDetId from PrdEntDet where DocId = 99 And SPId Is Null")),
              QStringLiteral("901"));
    EXPECT_EQ(maintenance::DelDupOpStkBatch(), 0);
    // With the repeats gone the stored balances already agree, so the step that removes movements
    // must also bring their balances up to date.
    EXPECT_EQ(maintenance::ChkBatchBal(), 0);

    // A balance row that disagrees with the movements is found and rebuilt.
    year().Execute(QStringLiteral("Update BatchBal set Qty = Qty + 1"));
    // Set before the call, because the check shows a box when it finds a difference.
    boxes.AnswerDefault();
    EXPECT_GT(maintenance::ChkBatchBal(), 0);
    // The statement above changed every balance row, but the differences are reported together in
    // one box.
    EXPECT_EQ(boxes.boxes().size(), 1);
    // Returns 0 because the call before it rebuilt the balances as well as reporting them.
    EXPECT_EQ(maintenance::ChkBatchBal(), 0);
}

// Rows naming a header that is gone go, and so do lines naming none (Null); rows of a kept
// document stay, and a patient row naming no document is no document to remove.
TEST_F(UpdateDatabase, RowsOfGoneHeadersGoAndRowsNamingNoDocumentStay)
{
    const std::int32_t gauze = AddProduct(QStringLiteral("GAUZE"), true);
    const std::int64_t kept = AddDoc({lib::doc::kPurchase, QDate(2025, 5, 1), {Line{gauze, 5, 10.0, kMain, "G1", ""}}});
    const std::int64_t gone = AddDoc({lib::doc::kWholesale, QDate(2025, 6, 1), {Line{gauze, 2, 10.0, kMain, "G1", ""}}});
    const std::int64_t voucher = AddVoucher(6, QDate(2025, 6, 2), 1, QStringLiteral("2"), 21, 5);
    // One patient row for the kept purchase, one for the bill about to lose its header and one
    // that names no document.
    year().Execute(QStringLiteral("Insert into PatInfo (PatInfoId, SPId, PatName) values (1, ?, 'A'), (2, ?, 'B'), (3, "
                                  "Null, 'C')"),
                   {kept, gone});
    // Deletes the header alone; the bill's lines, movement, link and patient row stay behind for
    // the step to find.
    year().Execute(QStringLiteral("Delete from SP where SPId = ?"), {gone});
    // The next free ids are taken before the inserts, so the queries below can pick out just these
    // rows with ">=".
    const std::int64_t sf2 = Next(year(), QStringLiteral("SF2"), QStringLiteral("SF2Id"));
    const std::int64_t file2 = Next(year(), QStringLiteral("File2"), QStringLiteral("File2Id"));
    // In each table one line has a Null header and the other names 99999. Both forms are needed
    // because a "not in" test alone does not match Null.
    year().Execute(QStringLiteral("Insert into SF2 (SF2Id, SF1Id, PrdId, PGdnId) values (?, Null, ?, 1), (?, 99999, ?, 1)"),
                   {sf2, gauze, sf2 + 1, gauze});
    year().Execute(QStringLiteral("Insert into File2 (File2Id, File1Id, ActId, ActEffect, Amt) values (?, Null, 21, '1', "
                                  "5), (?, 99999, 21, '1', 5)"),
                   {file2, file2 + 1});

    // The gone bill's unit, and the four lines of the unit of lines without their header.
    EXPECT_EQ(maintenance::DelHeaderlessDocs(), 5);
    // What is left in each table afterwards. The gone bill's count adds up three tables, so a
    // single row left in any of them fails it.
    const struct {
        const char* what;
        QString sql;
        const char* expected;
    } left[] = {
        {"the gone bill's rows", QStringLiteral("Select (Select count(*) from SPDet where SPId = %1) + (Select count(*) from "
                                                "PrdEntDet where SPId = %1) + (Select count(*) from MdlsDefM where "
                                                "MdlFrTrnId = %1)").arg(gone), "0"},
        {"patient rows", QStringLiteral("Select PatInfoId from PatInfo order by PatInfoId"), "1;3"},
        {"the kept bill", QStringLiteral("Select count(*) from SPDet where SPId = %1").arg(kept), "1"},
        {"stock lines", QStringLiteral("Select count(*) from SF2 where SF2Id >= %1").arg(sf2), "0"},
        {"the kept voucher's line", QStringLiteral("Select count(*) from File2 where File1Id = %1").arg(voucher), "1"},
        {"voucher lines", QStringLiteral("Select count(*) from File2 where File2Id >= %1").arg(file2), "0"},
    };
    for (const auto& l : left) {
        SCOPED_TRACE(l.what);
        EXPECT_EQ(Cell(year(), l.sql), QString::fromLatin1(l.expected));
    }
    EXPECT_EQ(maintenance::DelHeaderlessDocs(), 0);
}

TEST_F(UpdateDatabase, PostingsOfDeletedDocumentsAndRepeatedLinksGo)
{
    const std::int32_t gauze = AddProduct(QStringLiteral("GAUZE"), false);
    // Takes the link's id from the caller, since the checks at the end name the links that have to
    // remain.
    const auto link = [this](int id, int mdl, int engn, std::int64_t doc, std::int64_t voucher) {
        year().Execute(QStringLiteral("Insert into MdlsDefM (MdlDefMId, MdlId, EngnId, MdlFrTrnId, EngnFrTrnId) values "
                                      "(?, ?, ?, ?, ?)"),
                       {id, mdl, engn, doc, voucher});
    };
    // A bill whose SP row went: its stock voucher (linked by AddDoc) and accounts voucher go.
    const std::int64_t gone = AddDoc({lib::doc::kWholesale, QDate(2025, 6, 1), {Line{gauze, 2, 10.0}}});
    const std::int64_t kept = AddDoc({lib::doc::kWholesale, QDate(2025, 6, 3), {Line{gauze, 1, 10.0}}});
    // A trade voucher tied to the bill by link 200. The voucher below has the same type but no
    // link, so the type alone must not be a reason to delete it.
    const std::int64_t goneVoucher = AddVoucher(93, QDate(2025, 6, 1), 1, QStringLiteral("1"), 2, 20);
    link(200, 20, 1, gone, goneVoucher);
    // The bill's lines stay in SPDet, so the two checks must go by the missing header.
    year().Execute(QStringLiteral("Delete from SP where SPId = ?"), {gone});
    // An unlinked voucher of a trade type stays.
    const std::int64_t unlinked = AddVoucher(93, QDate(2025, 6, 2), 1, QStringLiteral("1"), 2, 30);
    // The kept bill with two accounts links naming two vouchers, and a third naming the first's.
    const std::int64_t first = AddVoucher(93, QDate(2025, 6, 3), 1, QStringLiteral("1"), 2, 10);
    const std::int64_t second = AddVoucher(93, QDate(2025, 6, 3), 1, QStringLiteral("1"), 2, 10);
    // Links 201 to 204 all name the kept bill. 202 repeats 201 with another voucher, 203 repeats
    // it with the same one, and 204 differs in MdlId.
    link(201, 20, 1, kept, first);
    link(202, 20, 1, kept, second);
    link(203, 20, 1, kept, first);
    // A commission link naming the same document id is no repeat.
    const std::int64_t commission = AddVoucher(6, QDate(2025, 6, 4), 1, QStringLiteral("2"), 21, 5);
    link(204, 17, 1, kept, commission);

    EXPECT_EQ(maintenance::ChkStockEntries(), 1);
    EXPECT_EQ(maintenance::ChkAccountEntries(), 1);
    // Links 202 and 203 go, which makes 2. The voucher of 202 goes with it, but the one named by
    // 203 must stay because link 201 still uses it.
    EXPECT_EQ(maintenance::ChkDuplicateLinks(), 2);
    EXPECT_EQ(Rows(year(), QStringLiteral("Select File1Id from File1 order by File1Id")),
              QStringLiteral("%1;%2;%3").arg(unlinked).arg(first).arg(commission));
    // The first voucher must keep its line too, not just its header.
    EXPECT_EQ(Rows(year(), QStringLiteral("Select count(*) from File2 where File1Id = ?"), {first}), QStringLiteral("1"));
    // Each stock voucher left is named by a link with EngnId 2, so the one of the deleted bill is
    // gone.
    EXPECT_EQ(Rows(year(), QStringLiteral("Select count(*) from SF1 where SF1Id not in (Select EngnFrTrnId from MdlsDefM "
                                          "where EngnId = 2)")),
              QStringLiteral("0"));
    // Of the links that name one document and share MdlId and EngnId, the one with the lowest id
    // is kept.
    EXPECT_EQ(Rows(year(), QStringLiteral("Select MdlDefMId from MdlsDefM where EngnId = 1 order by MdlDefMId")),
              QStringLiteral("201;204"));
    // The three functions are called through pointers, which carry no default arguments, so the
    // argument is given as {}.
    for (const auto& check : {maintenance::ChkStockEntries, maintenance::ChkAccountEntries, maintenance::ChkDuplicateLinks})
        EXPECT_EQ(check({}), 0);
}

// The open year's own item dated before the year goes, the receipt that settled part of it
// gets that part back as its own open item; an item carried from the year before stays.
TEST_F(UpdateDatabase, ItemsOfTheOpenYearDatedOutsideItGoAndGiveTheirAdjustmentsBack)
{
    const std::int32_t hospital = AddAccount(QStringLiteral("CITY HOSPITAL"), 4);
    // The last value separates the items: 1 for one that belongs to the open year, 0 for one
    // carried from the year before.
    const std::int64_t own = AddItem(year(), {hospital, lib::doc::kWholesale, 1, QStringLiteral("1"), 2500, 1});
    const std::int64_t carried = AddItem(year(), {hospital, lib::doc::kWholesale, 2, QStringLiteral("1"), 700, 0});
    const std::int64_t inYear = AddItem(year(), {hospital, lib::doc::kWholesale, 3, QStringLiteral("1"), 300, 1});
    // Both items get the same date before the year, so that last value is all that can decide
    // which of them goes.
    year().Execute(QStringLiteral("Update AgA1 set DocDate = '2025-03-31' where AgA1Id in (?, ?)"), {own, carried});
    // Receipt 5 settles 500 of the 2500. When the item goes, this part has to come back to the
    // receipt.
    Adjust(year(), own, {hospital, lib::doc::kReceipt, 5, QStringLiteral("2"), 500}, 500);

    // The closing box has to be announced before the step runs, since the step shows it before it
    // returns.
    boxes.Expect(maintenance::kRemLastYrAdjText);
    EXPECT_EQ(maintenance::RemLastYrAdj(), 1);
    EXPECT_EQ(Rows(year(), QStringLiteral("Select AgA1Id from AgA1 where DocId = 93 order by AgA1Id")),
              QStringLiteral("%1;%2").arg(carried).arg(inYear));
    // The 500 now stands as an open item under the receipt's own number, with the effect 2 it had
    // in the adjustment.
    EXPECT_EQ(Rows(year(), QStringLiteral("Select DocNo, ActEffect, printf('%.2f', DocAmt) from AgA1 where DocId = ?"),
                   {lib::doc::kReceipt}),
              QStringLiteral("5,2,500.00"));
    // The adjustment row goes with its item; left behind, it would settle the same 500 a second
    // time.
    EXPECT_EQ(Rows(year(), QStringLiteral("Select count(*) from AgA2")), QStringLiteral("0"));

    // The closing box comes even when there is nothing to remove, so it is expected again for the
    // second run.
    boxes.Expect(maintenance::kRemLastYrAdjText);
    EXPECT_EQ(maintenance::RemLastYrAdj(), 0);
}

// "&Update" runs every step, its last box is the bill-wise one and the window closes; a second
// update changes nothing and shows only that box.
TEST_F(UpdateDatabase, TheWindowRunsEveryStepAndClosesItself)
{
    OpenSettings();
    const std::int32_t gauze = AddProduct(QStringLiteral("GAUZE"), true);
    // One fault in the year file and one in the master file, so the window has to run steps on
    // both.
    Line loose{gauze, 4, 5.0, kMain, "G9", "31/Dec/2027"};
    loose.moved = false;
    AddDoc({lib::doc::kPurchase, QDate(2025, 5, 3), {loose}});
    master().Execute(QStringLiteral("Delete from ActMst where ActId = 29"));
    // The second pass opens a new window on the files that the first has repaired.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        auto* w = new maintenance::frmUpDatPhrm;
        // Becomes null if the window is destroyed on closing, so the checks below don't touch a
        // pointer to a deleted object.
        QPointer<maintenance::frmUpDatPhrm> alive(w);
        w->show();
        // Set before the click, because click() runs the whole update before it returns.
        boxes.Expect(maintenance::kRemLastYrAdjText);
        w->cmdUpdate->click();
        // No event loop runs in the test, so a deletion put off by the window has to be delivered
        // by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(alive.isNull() || !alive->isVisible());
        // Frees a window that was closed but not destroyed; when it is gone already this deletes a
        // null pointer, which does nothing.
        delete alive.data();
        // The movement is made in the first pass and must not be made again in the second, so the
        // count is 1 both times.
        EXPECT_EQ(Rows(year(), QStringLiteral("Select count(*) from PrdEntDet where DocId = 92")), QStringLiteral("1"));
        EXPECT_EQ(Rows(master(), QStringLiteral("Select ActName from ActMst where ActId = 29")), QStringLiteral("TDS"));
    }
}
