// The small masters' checks, saves and use look-ups, without windows.
#include "smallmst_fixture.h"

#include "platform/db/DbError.h"

using masters::MasterUse;
using masters::SmallMstRefusal;
using masters::SmallMstKind;

namespace {

// Fixes the company, location and user for the tests below, so a case names only the kind, the id
// and the texts. The checks go straight to the masters functions and the files, and no window is
// opened.
class SmallMstLogicTest : public SmallMstTest {
protected:
    // Id 0 adds a row and any other id edits the row that has it. The result holds the id of the
    // saved row, or the refusal.
    lib::Result<std::int32_t> save(SmallMstKind kind, int id, const QString& code, const QString& name)
    {
        // The GdnMst test reads these back as NewId 1, LocId 1 and UserId 7. The 7 is the user id
        // the fixture puts into the state.
        return masters::SaveSmallMst(kind, state().cnMaster, {id, code, name}, 1, 1, 7);
    }
    masters::MasterUse use(SmallMstKind kind, int id)
    {
        // The scope is asked for afresh on each call, so a year added to or moved in OldMst
        // between two calls counts in the second.
        return masters::FindSmallMstUse(kind, masters::CurrentUseScope(), id);
    }
};

// Term is left out because the cases need both a code box and a name box to focus.
const SmallMstKind kCoded[] = {SmallMstKind::Godown, SmallMstKind::Cost, SmallMstKind::Area};

// Runs the same table of cases against each coded kind. CheckSmallMst is called on its own and
// nothing is saved between cases, so each case meets the same rows and their order does not
// matter.
TEST_F(SmallMstLogicTest, CodedMastersCheckCodeAndNameTrimmedAndCaseBlindWithinTheCompany)
{
    enum class Box { None, Code, Name };   // the entry box a refusal focuses
    struct Case {
        // 0 is checked as a new row. 11 is the row added below, which must be left out when its
        // own code and name are compared: "k1" is refused for id 0 and accepted for id 11.
        int id;
        const char* code;
        const char* name;
        Box box;   // None: accepted
        const char* what;
    } cases[] = {
        {0, " k1 ", "Other", Box::Code, "code of another row, other case and blanks"},
        {0, "", "Other", Box::None, "empty codes may repeat"},
        {0, "K2", "  ", Box::Name, "a name of blanks is no name"},
        {0, "K2", " main store ", Box::Name, "name of another row"},
        {0, "K2", "Main Store 2", Box::None, "new code and name"},
        {11, "k1", "MAIN STORE", Box::None, "the row itself under its own code and name"},
        {0, "X9", "Branch", Box::None, "another company's name does not clash"},
    };
    for (SmallMstKind kind : kCoded) {
        const masters::SmallMstDef& d = masters::SmallMstDefOf(kind);
        addRow(kind, 11, QStringLiteral("K1"), QStringLiteral("Main Store"));
        // A row without a code is already there, so the case with an empty code shows that empty
        // codes are not compared with each other.
        addRow(kind, 12, QString(), QStringLiteral("No Code"));
        // Belongs to company 2 while the check below asks for company 1, so X9 and Branch are both
        // still free there.
        addRow(kind, 13, QStringLiteral("X9"), QStringLiteral("Branch"), /*newId=*/2);
        for (const Case& c : cases) {
            // " k1 " is trimmed and compared without case, so it meets the K1 of row 11. The name
            // "Other" is free, which leaves the code as the only reason for the refusal.
            const lib::Result<> issue = masters::CheckSmallMst(kind, state().cnMaster, 1, c.id,
                                                               QString::fromUtf8(c.code), QString::fromUtf8(c.name));
            const QString box = c.box == Box::Code ? d.codeBox : c.box == Box::Name ? d.nameBox : QString();
            // The refusal is read only when the check failed; an accepted case is compared as an
            // empty text.
            EXPECT_EQ(issue ? QString() : issue.refusal().focus, box) << d.table.toStdString() << ": " << c.what;
            // The focused box cannot tell the two name refusals apart. "  " and " main store "
            // both focus the name box, but the first must give the text for an empty name and the
            // second the one for a taken name.
            const bool blankName = QString::fromUtf8(c.name).trimmed().isEmpty();
            const QString expected = c.box == Box::Code ? d.codeTakenText
                : c.box == Box::None                    ? QString()
                : blankName                             ? d.nameEmptyText
                                                        : d.nameTakenText;
            EXPECT_EQ(issue ? QString() : issue.refusal().text, expected) << d.table.toStdString() << ": " << c.what;
        }
    }
}

// Saves a 20 character code and a 50 character name and reads them back, so a save that cuts
// either of them fails here. The second half edits the same row.
TEST_F(SmallMstLogicTest, GodownSaveWritesItsColumnsWholeUpToTheirWidths)
{
    const QString longCode = QStringLiteral("C").repeated(20);
    const QString longName = QStringLiteral("N").repeated(50);
    const auto saved = save(SmallMstKind::Godown, 0, longCode, longName);
    ASSERT_TRUE(saved.ok()) << saved.refusal().text.toStdString();
    EXPECT_EQ(saved.value(), 2);   // Max + 1 over the template's godown 1
    {
        // Read through a connection of its own, which sees what is in the file rather than what
        // the saving connection holds. The block ends the recordset and the connection before the
        // edit writes to the file again.
        db::Connection cn;
        cn.Open(path(QStringLiteral("M1.sdb")));
        auto rs = cn.OpenRecordset(
            QStringLiteral("select NewId, LocId, GdnCode, GdnName, GdnRmk, GdnExt, UserId from GdnMst where GdnId = 2"));
        ASSERT_FALSE(rs.EOF_());
        EXPECT_EQ(rs[0].toInt(), 1);
        EXPECT_EQ(rs[1].toInt(), 1);
        EXPECT_EQ(rs[2].toString(), longCode);
        EXPECT_EQ(rs[3].toString(), longName);
        EXPECT_EQ(rs[4], db::Value(QString()));
        EXPECT_EQ(rs[5], db::Value(QString()));
        EXPECT_EQ(rs[6].toInt(), 7);
    }

    // An edit rewrites the same row.
    const auto edited = save(SmallMstKind::Godown, 2, QStringLiteral("G1"), QStringLiteral("Godown One"));
    EXPECT_TRUE(edited.ok());
    // The template's godown 1 and the saved godown 2. A count of 3 would mean that the edit had
    // added a row.
    EXPECT_EQ(scalar(QStringLiteral("M1.sdb"), QStringLiteral("select count(*) from GdnMst")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("M1.sdb"), QStringLiteral("select GdnName from GdnMst where GdnId = 2")).toString(),
              QStringLiteral("Godown One"));
}

TEST_F(SmallMstLogicTest, AreaAndTermSavesWriteTheirOwnColumns)
{
    ASSERT_TRUE(save(SmallMstKind::Area, 0, QStringLiteral("A1"), QStringLiteral("North")).ok());
    {
        db::Connection cn;
        cn.Open(path(QStringLiteral("M1.sdb")));
        // Needs no where clause: the area master has no rows before this save, so the first record
        // is the saved one.
        auto rs = cn.OpenRecordset(QStringLiteral("select AreaExt1, AreaExt2, AreaExt3, AreaExt4, NewId from AreaMst"));
        ASSERT_FALSE(rs.EOF_());
        EXPECT_EQ(rs[0], db::Value(QString()));
        EXPECT_EQ(rs[1], db::Value(QString()));
        EXPECT_EQ(rs[2].toInt(), 0);
        EXPECT_EQ(rs[3].toDouble(), 0.0);
        EXPECT_EQ(rs[4].toInt(), 1);
    }

    // A term keeps its whole text, apostrophes included, and takes Max + 1 though lower ids are free.
    addRow(SmallMstKind::Term, 5, QString(), QStringLiteral("Payment in 30 days"));
    // 117 characters with an apostrophe in them. A text cut to a short width, or put into the SQL
    // without quoting, would not read back equal.
    const QString text = QStringLiteral("Goods once sold won't be taken back; ") + QStringLiteral("x").repeated(80);
    const auto saved = save(SmallMstKind::Term, 0, QString(), text);
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved.value(), 6);
    EXPECT_EQ(scalar(QStringLiteral("M1.sdb"), QStringLiteral("select TermName from TermMst where TermId = 6")).toString(), text);
    // The same text in other case and with blanks around it is refused, and the box emptied.
    const lib::Result<> again = masters::CheckSmallMst(SmallMstKind::Term, state().cnMaster, 1, 0, QString(),
                                                       QStringLiteral("  ") + text.toUpper() + QStringLiteral(" "));
    ASSERT_TRUE(again.refused(SmallMstRefusal::NameTaken));
    EXPECT_EQ(again.refusal().text, QStringLiteral("Term Name already exist"));
    EXPECT_EQ(again.refusal().title, QStringLiteral("Validation Message"));
    EXPECT_TRUE(again.refusal().clearBox);
    // With the row's own id the same text is accepted; just above, id 0 was refused for it.
    EXPECT_TRUE(masters::CheckSmallMst(SmallMstKind::Term, state().cnMaster, 1, 6, QString(), text).ok());
}

// Covers both ways a save can fail after it was called: a clash with another row, and an edit
// whose row is no longer there. Neither may change the row count or leave a transaction open.
TEST_F(SmallMstLogicTest, RefusedSaveWritesNothingAndAnEditOfAVanishedRowBringsNothingBack)
{
    addRow(SmallMstKind::Cost, 5, QStringLiteral("C1"), QStringLiteral("Shop"));
    // "c1" meets the "C1" of row 5 because codes are compared without case.
    const auto refused = save(SmallMstKind::Cost, 0, QStringLiteral("c1"), QStringLiteral("Other"));
    ASSERT_TRUE(refused.refused(SmallMstRefusal::CodeTaken));
    EXPECT_EQ(refused.refusal().text, QStringLiteral("Code already exist."));
    // cnMaster is the connection held in the program's state. A transaction left open by a refusal
    // would take in whatever is written through it next.
    EXPECT_FALSE(state().cnMaster.InTransaction());
    // The template's cost centre and the row added above.
    EXPECT_EQ(scalar(QStringLiteral("M1.sdb"), QStringLiteral("select count(*) from CostMst")).toInt(), 2);

    // No row has id 9. As the id is not 0 this is an edit, and it must end in RowGone instead of
    // falling back to an insert.
    const auto gone = save(SmallMstKind::Cost, 9, QStringLiteral("C9"), QStringLiteral("Ghost"));
    EXPECT_TRUE(gone.refused(SmallMstRefusal::RowGone));
    EXPECT_FALSE(state().cnMaster.InTransaction());
    EXPECT_EQ(scalar(QStringLiteral("M1.sdb"), QStringLiteral("select count(*) from CostMst")).toInt(), 2);
}

// A row of another year's file, of the open year or of the master file that keeps the id.
struct UseCase {
    SmallMstKind kind;
    const char* file;   // "year2" = the second year, "year1" = the open year, "M1.sdb" = the master file
    // Must begin "insert into <table> ", because the loop takes the third word as the table to
    // empty afterwards.
    const char* sql;
    // The table name that the look-up is expected to report.
    const char* table;
};

// Puts one row naming id 4 into one file at a time and expects the look-up to report that very
// table and file. No master row with id 4 is needed, as the look-up goes by the id alone.
TEST_F(SmallMstLogicTest, DeleteCheckFindsTheIdInEveryYearFileAndInTheLines)
{
    // The returned file name is used both to write the rows and to compare with the file the
    // look-up reports.
    const QString year2 = testsupport::AddYear(folder(), 1, 2, QDate(2011, 4, 1), QDate(2012, 3, 31));
    // The column differs by table: a godown is PGdnId in SPDet and SF2 but GdnId in SP and OpStk,
    // and a cost centre is ACostId in File2. An area is kept as text in SP.RemvTime, so its
    // look-up has to match '4'.
    const UseCase cases[] = {
        {SmallMstKind::Godown, "year2", "insert into SPDet (SPDetId, SPId, PGdnId) values (1, 1, 4)", "SPDet"},
        {SmallMstKind::Godown, "year2", "insert into SF2 (SF2Id, SF1Id, PGdnId) values (1, 1, 4)", "SF2"},
        {SmallMstKind::Godown, "year2", "insert into PrdEntDet (PrdEntDetId, GdnId) values (1, 4)", "PrdEntDet"},
        {SmallMstKind::Godown, "year2", "insert into SP (SPId, GdnId) values (1, 4)", "SP"},
        {SmallMstKind::Godown, "year1", "insert into OpStk (OpStkId, GdnId) values (1, 4)", "OpStk"},
        {SmallMstKind::Godown, "M1.sdb", "insert into PrdGdnSet (PrdGdnSetId, NewId, PrdId, GdnId) values (1, 1, 1, 4)",
         "PrdGdnSet"},
        {SmallMstKind::Godown, "M1.sdb", "insert into PrdGdnRate (PGRId, NewId, PrdId, GdnId) values (1, 1, 1, 4)",
         "PrdGdnRate"},
        {SmallMstKind::Cost, "year2", "insert into OpBal (OpBalId, CostId) values (1, 4)", "OpBal"},
        {SmallMstKind::Cost, "year2", "insert into File2 (File2Id, File1Id, ACostId) values (1, 1, 4)", "File2"},
        {SmallMstKind::Cost, "year2", "insert into PrdEntDet (PrdEntDetId, CostId) values (1, 4)", "PrdEntDet"},
        {SmallMstKind::Cost, "year1", "insert into File1 (File1Id, CostId) values (1, 4)", "File1"},
        {SmallMstKind::Area, "year2", "insert into SP (SPId, RemvTime) values (1, '4')", "SP"},
        {SmallMstKind::Term, "year2", "insert into SPTerm (SPTermId, SPId, TermId) values (1, 1, 4)", "SPTerm"},
    };
    for (const UseCase& c : cases) {
        const QString file = QString::fromLatin1(c.file) == QLatin1String("year2") ? year2
            : QString::fromLatin1(c.file) == QLatin1String("year1")                ? QStringLiteral("T11.sdb")
                                                                                   : QString::fromLatin1(c.file);
        const QString sql = QString::fromLatin1(c.sql);
        // Splits at blanks and counts from 0: in "insert into SPDet (SPDetId, ..." part 2 is
        // SPDet.
        const QString table = sql.section(QLatin1Char(' '), 2, 2);
        const std::string what = (masters::SmallMstDefOf(c.kind).table + QLatin1Char('/') + QString::fromLatin1(c.sql)).toStdString();
        // Shows that the id is free before the insert, so the use found next can come only from
        // this case's row.
        EXPECT_TRUE(use(c.kind, 4).free()) << what;
        execute(file, sql);
        const MasterUse found = use(c.kind, 4);
        EXPECT_EQ(found.state, MasterUse::State::Used) << what;
        EXPECT_EQ(found.table, QString::fromLatin1(c.table)) << what;
        EXPECT_EQ(found.file, file) << what;
        // Another id of the same master stays free.
        EXPECT_TRUE(use(c.kind, 5).free()) << what;
        // The next case often has the same kind and id 4. A row left here would be found there too
        // and fail its check that the id is free.
        execute(file, QStringLiteral("delete from ") + table);
    }
}

TEST_F(SmallMstLogicTest, AYearFileThatCannotBeFoundKeepsTheRow)
{
    // Lists a third year for company 1 whose file T13.sdb does not exist.
    execute(QStringLiteral("QNSYSDB.MDB"),
            QStringLiteral("insert into OldMst (OldId, NewId, OldFrDt, OldToDt, DbName) values (3, 1, '2012-04-01', "
                           "'2013-03-31', 'T13.sdb')"));
    const MasterUse found = use(SmallMstKind::Godown, 1);
    // A year that cannot be read might hold a use, so the answer must differ from free, and it
    // names the file that is missing.
    EXPECT_EQ(found.state, MasterUse::State::FileMissing);
    EXPECT_EQ(found.file, QStringLiteral("T13.sdb"));
    // Another company's years are not looked at.
    execute(QStringLiteral("QNSYSDB.MDB"), QStringLiteral("update OldMst set NewId = 2 where OldId = 3"));
    EXPECT_TRUE(use(SmallMstKind::Godown, 1).free());
}

TEST_F(SmallMstLogicTest, DeleteRemovesOnlyThatRow)
{
    addRow(SmallMstKind::Term, 1, QString(), QStringLiteral("One"));
    addRow(SmallMstKind::Term, 2, QString(), QStringLiteral("Two"));
    // DeleteSmallMst returns the use it found; free means that nothing held the row and it was
    // deleted.
    EXPECT_TRUE(masters::DeleteSmallMst(SmallMstKind::Term, masters::CurrentUseScope(), 1).free());
    const auto rows = masters::ReadSmallMstList(SmallMstKind::Term, state().cnMaster, 1);
    // The term master has no rows of its own at the start, so only "Two" is left.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, QStringLiteral("Two"));
    EXPECT_FALSE(state().cnMaster.InTransaction());
}

// Plays the two steps one after the other for each kind: a look-up that finds nothing, then a use
// written before DeleteSmallMst is called. The delete must rely on its own look-up and not on the
// earlier one.
TEST_F(SmallMstLogicTest, DeleteLooksForUsesAgainUnderTheWriteLock)
{
    // Free when the window looked, then used by a line another computer saved before the
    // delete took the lock: every kind keeps its row.
    const struct {
        SmallMstKind kind;
        const char* use;   // a year-file row naming id 5
    } cases[] = {
        {SmallMstKind::Godown, "insert into SPDet (SPDetId, SPId, PGdnId) values (1, 1, 5)"},
        {SmallMstKind::Cost, "insert into SP (SPId, NewId, OldId, CostId) values (1, 1, 1, 5)"},
        {SmallMstKind::Area, "insert into SP (SPId, NewId, OldId, RemvTime) values (1, 1, 1, '5')"},
        {SmallMstKind::Term, "insert into SPTerm (SPTermId, SPId, TermId) values (1, 1, 5)"},
    };
    for (const auto& c : cases) {
        const masters::SmallMstDef& d = masters::SmallMstDefOf(c.kind);
        SCOPED_TRACE(d.table.toStdString());
        addRow(c.kind, 5, QString(), QStringLiteral("Fifth"));
        // Stands for the look the window takes before it asks for the delete.
        ASSERT_TRUE(use(c.kind, 5).free());
        // Goes into the open year's file directly, as a save from another computer would.
        execute(QStringLiteral("T11.sdb"), QString::fromLatin1(c.use));
        const MasterUse found = masters::DeleteSmallMst(c.kind, masters::CurrentUseScope(), 5);
        EXPECT_EQ(found.state, MasterUse::State::Used);
        EXPECT_EQ(found.file, QStringLiteral("T11.sdb"));
        // Counts afresh on each call, as it is asked once after the refused delete and once after
        // the one that goes through.
        auto fifth = [&] {
            return scalar(QStringLiteral("M1.sdb"),
                          QStringLiteral("select count(*) from %1 where %2 = 5").arg(d.table, d.idColumn))
                .toInt();
        };
        EXPECT_EQ(fifth(), 1);
        EXPECT_FALSE(state().cnMaster.InTransaction());
        // Empties each table the cases write to. This frees id 5 for the delete below and keeps
        // the SP row of the Cost case out of the Area case.
        execute(QStringLiteral("T11.sdb"), QStringLiteral("delete from SP; delete from SPDet; delete from SPTerm"));
        // The same call now deletes the row, which shows that the use alone had held it back.
        EXPECT_TRUE(masters::DeleteSmallMst(c.kind, masters::CurrentUseScope(), 5).free());
        EXPECT_EQ(fifth(), 0);
    }
}

} // namespace
