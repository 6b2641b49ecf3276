// The older data helpers of the utility module: renumbering a document's bill-wise rows,
// finding and opening the company's previous year, and creating products from a name.

#include "lib/AppState.h"
#include "lib/QAUtil01.h"
#include "platform/db/Connection.h"
#include "support/CompanyFixture.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedBoxes.h"

#include <gtest/gtest.h>

namespace {

// Each test runs against a company folder built afresh with two adjoining years, with the system
// file open in the program state and the master file open in the fixture. The tests change rows
// through these connections, call a library helper and read the tables back to see what was
// written or left alone. Most failures should end in a message box and an empty result, so an
// answer is queued before such a call. RenumAgA differs in that its errors go to the caller.
class UtilData : public ProgramFolderTest {
protected:
    // The base class goes first because folder() and path() depend on it, and the company files
    // must exist before they are opened.
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        yearFile_ = testsupport::MakeCompany(folder());   // company 1, year 1: 2010-04-01 .. 2011-03-31
        // Year 2 starts the day after year 1 ends, which is the link the previous-year tests rely
        // on.
        testsupport::AddYear(folder(), 1, 2, QDate(2011, 4, 1), QDate(2012, 3, 31));
        App::state().strAppPath = folder();
        App::state().cnSystem.Open(path(QStringLiteral("QNSYSDB.MDB")));
        master_.Open(path(QStringLiteral("M1.sdb")));
    }
    void TearDown() override
    {
        // The master file is closed before the base class takes down what its SetUp made.
        master_.Close();
        ProgramFolderTest::TearDown();
    }

    // Returns the first column of the first row, so it also serves to read a single id. The query
    // must yield a row, because the end of the recordset is not checked.
    std::int64_t Count(db::Connection& cn, const QString& sql, const db::Params& params = {})
    {
        return cn.OpenRecordset(sql, params)[0].toInt();
    }

    QString yearFile_;
    db::Connection master_;
    ScriptedBoxes boxes_;
};

TEST_F(UtilData, RenumAgAMovesOnlyTheDocumentsOwnRows)
{
    db::Connection year;
    year.Open(path(yearFile_));
    // (company, year, document type, prefix, number): the first two are the document.
    const std::tuple<int, int, int, const char*, int> rows[] = {
        {1, 1, 62, "O'K", 5}, {1, 1, 62, "O'K", 5}, {1, 1, 62, "O'K", 6},
        {1, 1, 63, "O'K", 5}, {1, 2, 62, "O'K", 5}, {1, 1, 62, "B", 5},
    };
    int id = 0;
    for (const auto& [newId, oldId, docId, pref, no] : rows) {
        ++id;
        year.Execute(QStringLiteral("Insert into AgA1 (AgA1Id, NewId, OldId, DocId, DocPref, DocNo) values (?,?,?,?,?,?)"),
                     {id, newId, oldId, docId, pref, no});
        year.Execute(QStringLiteral("Insert into AgA2 (AgA2Id, NewId, OldId, DocId, DocPref, DocNo) values (?,?,?,?,?,?)"),
                     {id, newId, oldId, docId, pref, no});
    }

    // The result counts both tables: two matching rows in AgA1 and two in AgA2 make 4.
    EXPECT_EQ(lib::RenumAgA(year, QStringLiteral("O'K"), 5, QStringLiteral("N"), 40, 62, 1, 1), 4);
    for (const char* table : {"AgA1", "AgA2"}) {
        // A table name cannot be bound as a parameter, so it is put into the SQL text, while the
        // prefix below is bound.
        const QString t = QLatin1String(table);
        EXPECT_EQ(Count(year, QStringLiteral("select count(*) from %1 where DocPref = 'N' and DocNo = 40").arg(t)), 2);
        EXPECT_EQ(Count(year, QStringLiteral("select count(*) from %1 where %1Id in (1, 2) and DocPref = 'N'").arg(t)), 2);
        // Rows 3, 4 and 5 keep the old prefix; row 6 never had it.
        EXPECT_EQ(Count(year, QStringLiteral("select count(*) from %1 where DocPref = ?").arg(t), {"O'K"}), 3);
    }
    EXPECT_TRUE(boxes_.boxes().isEmpty());
}

TEST_F(UtilData, RenumAgAHandsAFailureToItsCaller)
{
    db::Connection empty;
    empty.Open(path(QStringLiteral("empty.sdb")), true);
    // The new file has no tables, so the update fails. The error is thrown without a box, which
    // leaves rollback and message to the caller.
    EXPECT_THROW(lib::RenumAgA(empty, QString(), 1, QString(), 2, 62, 1, 1), db::DbError);
    EXPECT_TRUE(boxes_.boxes().isEmpty());
}

TEST_F(UtilData, ThePreviousYearIsTheOneEndingTheDayBefore)
{
    db::Connection& sys = App::state().cnSystem;
    // The start date less one day must be another year's last day: 1 April 2011 gives 31 March
    // 2011, the end of year 1. Starting on 2 April misses it by a day, and year 1 has no
    // predecessor.
    EXPECT_TRUE(lib::ChkLastYear(QDate(2011, 4, 1), 1, 2, sys));
    EXPECT_FALSE(lib::ChkLastYear(QDate(2011, 4, 2), 1, 2, sys));
    EXPECT_FALSE(lib::ChkLastYear(QDate(2010, 4, 1), 1, 1, sys));
    EXPECT_FALSE(lib::ChkLastYear(QDate(2011, 4, 1), 2, 2, sys));   // another company

    auto last = lib::OpenLastYearCn(QDate(2011, 4, 1), 1, 2, sys);
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->IsOpen());
    EXPECT_EQ(last->Path(), path(yearFile_));
    // Having no previous year is a normal answer, a null pointer without a box. The next test
    // covers a year that is listed but cannot be opened.
    EXPECT_EQ(lib::OpenLastYearCn(QDate(2010, 4, 1), 1, 1, sys), nullptr);
    EXPECT_TRUE(boxes_.boxes().isEmpty());
}

TEST_F(UtilData, AMissingPreviousYearFileOrSystemTableIsReported)
{
    db::Connection& sys = App::state().cnSystem;
    // Year 1 is still found by its dates, but its file name now leads nowhere, so the failure
    // comes at opening.
    sys.Execute(QStringLiteral("Update OldMst set DbName = 'Gone.sdb' where OldId = 1"));
    boxes_.AnswerDefault();
    EXPECT_EQ(lib::OpenLastYearCn(QDate(2011, 4, 1), 1, 2, sys), nullptr);
    ASSERT_EQ(boxes_.boxes().size(), 1);
    EXPECT_TRUE(boxes_.Last().text.startsWith(QStringLiteral("(Util-01/19 Last connection) ")));
    EXPECT_EQ(boxes_.Last().title, "Information message");

    db::Connection empty;
    empty.Open(path(QStringLiteral("empty.sdb")), true);
    boxes_.AnswerDefault();
    EXPECT_FALSE(lib::ChkLastYear(QDate(2011, 4, 1), 1, 2, empty));
    // The count is 2 because the box from the first half of the test is still in the list.
    ASSERT_EQ(boxes_.boxes().size(), 2);
    EXPECT_TRUE(boxes_.Last().text.startsWith(QStringLiteral("(Util-01/20 Check Last Year) ")));
    EXPECT_EQ(boxes_.Last().title, "Information message");
}

TEST_F(UtilData, AddPrdMst1CreatesAProductOfOneNamePart)
{
    // Group 11 is added second and comes later by name, yet the product is expected to get it. The
    // default is thus neither the first group entered nor the first in the alphabet.
    master_.Execute(QStringLiteral("Insert into PrdGrpMst (PrdGrpId, NewId, PrdGrpName) values (12, 1, 'Syrups')"));
    master_.Execute(QStringLiteral("Insert into PrdGrpMst (PrdGrpId, NewId, PrdGrpName) values (11, 1, 'Tablets')"));
    master_.Execute(QStringLiteral("Insert into PrdMst1 (PrdId1, NewId, PrdName1) values (4, 1, 'CROCIN')"));

    const std::int32_t first = lib::AddPrdMst1(QStringLiteral("  Crocin "), 1, master_);
    const std::int32_t second = lib::AddPrdMst1(QStringLiteral("Avil"), 1, master_);
    ASSERT_GT(first, 0);
    // Ids continue from the one before. In the same way the part for Avil gets 5, one above the
    // existing 4.
    EXPECT_EQ(second, first + 1);

    auto rs = master_.OpenRecordset(QStringLiteral("select * from PrdMst where PrdId = ?"), {first});
    ASSERT_FALSE(rs.EOF_());
    EXPECT_EQ(rs["PrdName"].toString(), "Crocin");
    EXPECT_EQ(rs["PrdType"].toString(), "3");
    EXPECT_EQ(rs["PrdGrpId"].toInt(), 11);
    EXPECT_EQ(rs["PrdUnit1Id"].toInt(), 1);
    EXPECT_EQ(rs["PrdNoCtrl"].toString(), "0");
    EXPECT_EQ(rs["PrdId1"].toInt(), 4);   // the existing part, matched in any case
    for (const char* col : {"PrdId2", "PrdId3", "PrdId4", "PrdId5"})
        EXPECT_EQ(rs[QLatin1String(col)].toInt(), 0);
    rs.Close();
    // Crocin reused the part already there, so only Avil added one.
    EXPECT_EQ(Count(master_, QStringLiteral("select count(*) from PrdMst1")), 2);
    EXPECT_EQ(Count(master_, QStringLiteral("select PrdId1 from PrdMst where PrdId = ?"), {second}), 5);
    EXPECT_TRUE(boxes_.boxes().isEmpty());
}

TEST_F(UtilData, AddPrdMst1LeavesNothingHalfDoneWhenTheProductCannotBeWritten)
{
    // Without PrdMst the name part can still be inserted and only the product after it fails,
    // which puts the rollback to the test.
    master_.Execute(QStringLiteral("Drop table PrdMst"));
    boxes_.AnswerDefault();
    EXPECT_EQ(lib::AddPrdMst1(QStringLiteral("Crocin"), 1, master_), 0);
    EXPECT_EQ(Count(master_, QStringLiteral("select count(*) from PrdMst1")), 0);   // the part was rolled back
    ASSERT_EQ(boxes_.boxes().size(), 1);
    EXPECT_TRUE(boxes_.Last().text.startsWith(QStringLiteral("(Util-01/05) no such table: PrdMst")))
        << boxes_.Last().text.toStdString();
    EXPECT_EQ(boxes_.Last().title, "Informative message");
    // A transaction left open would get in the way of the next save on this connection.
    EXPECT_FALSE(master_.InTransaction());
}

TEST_F(UtilData, AddPrdInMstSlicesALongNameIntoParts)
{
    // The second character is the option that PrdNoCtrl must take over. The product therefore gets
    // "1" here, where the earlier test saw "0".
    App::state().cnSystem.Execute(QStringLiteral("Update NewMst set NewRes1 = '0100000003' where NewId = 1"));
    // The name has 83 characters and a part holds 40, so it is cut into 40, 40 and 3. Parts 1 to 3
    // are filled and part 4 stays 0.
    const QString name = QString(40, QLatin1Char('A')) + QString(40, QLatin1Char('B')) + QStringLiteral("Cee");
    int asked = 0;
    // The sub-group comes from a callback, which must be asked once per product and not once per
    // name part.
    const std::int32_t id = lib::AddPrdInMst(name, 1, master_, [&] {
        ++asked;
        return 21;
    });
    ASSERT_GT(id, 0);
    EXPECT_EQ(asked, 1);

    auto rs = master_.OpenRecordset(QStringLiteral("select * from PrdMst where PrdId = ?"), {id});
    ASSERT_FALSE(rs.EOF_());
    EXPECT_EQ(rs["PrdName"].toString(), name);
    EXPECT_EQ(rs["PrdGrpId"].toInt(), 21);
    EXPECT_EQ(rs["PrdNoCtrl"].toString(), "1");   // second option of the company
    EXPECT_EQ(rs["PrdType"].toString(), "3");
    EXPECT_NE(rs["PrdId3"].toInt(), 0);
    EXPECT_EQ(rs["PrdId4"].toInt(), 0);
    const std::pair<int, QString> parts[] = {{1, QString(40, QLatin1Char('A'))},
                                             {2, QString(40, QLatin1Char('B'))},
                                             {3, QStringLiteral("Cee")}};
    // Part k lives in its own table PrdMstk, and the product's PrdIdk points to it. All three
    // places in the SQL take the same number.
    for (const auto& [k, part] : parts)
        EXPECT_EQ(master_
                      .OpenRecordset(QStringLiteral("select PrdName%1 from PrdMst%1 where PrdId%1 = ?").arg(k),
                                     {rs[QStringLiteral("PrdId%1").arg(k)]})[0]
                      .toString(),
                  part);
}

TEST_F(UtilData, AddPrdInMstCreatesNothingWithoutASubGroupOrOnFailure)
{
    // A sub-group of 0 means none was chosen. This ends the call quietly with 0 and no box, unlike
    // the failed write below.
    EXPECT_EQ(lib::AddPrdInMst(QStringLiteral("Crocin"), 1, master_, [] { return 0; }), 0);
    EXPECT_EQ(Count(master_, QStringLiteral("select count(*) from PrdMst")), 0);
    EXPECT_TRUE(boxes_.boxes().isEmpty());

    master_.Execute(QStringLiteral("Drop table PrdMst"));
    boxes_.AnswerDefault();
    EXPECT_EQ(lib::AddPrdInMst(QStringLiteral("Crocin"), 1, master_, [] { return 3; }), 0);
    // The name part written before the failure must be gone as well, or a part belonging to no
    // product would remain.
    EXPECT_EQ(Count(master_, QStringLiteral("select count(*) from PrdMst1")), 0);
    ASSERT_EQ(boxes_.boxes().size(), 1);
    EXPECT_TRUE(boxes_.Last().text.startsWith(QStringLiteral("Adding product in master: ")));
    EXPECT_EQ(boxes_.Last().title, "Informtive message");
}

} // namespace
