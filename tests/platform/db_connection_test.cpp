// The database layer: error numbers, Null, case-blind text, transactions, recordsets.
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "support/DiskFull.h"
#include "support/WriteRefusal.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <sqlite3.h>

using namespace db;

namespace {

class DbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("T11.sdb"));
        cn.Open(file, true);
        cn.Execute(QStringLiteral(
            "CREATE TABLE ActMst (ActId INTEGER PRIMARY KEY, ActName TEXT COLLATE NOCASE NOT NULL UNIQUE,"
            " ActCode TEXT COLLATE NOCASE, OpBal REAL, ActDt TEXT);"
            "INSERT INTO ActMst VALUES (1, 'Cash Account', NULL, 0, '2010-04-01');"
            "INSERT INTO ActMst VALUES (2, 'Sales Account', 'SAL', 12.5, NULL);"));
    }

    std::int32_t errorOf(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const DbError& e) {
            return e.number();
        }
        return 0;
    }

    QTemporaryDir dir;
    QString file;
    Connection cn;
};

} // namespace

TEST_F(DbTest, ErrorNumbersFollowTheProgramsConvention)
{
    struct Case {
        const char* what;
        const char* sql;
        std::int32_t number;
    };
    const Case cases[] = {
        {"duplicate primary key", "INSERT INTO ActMst (ActId, ActName) VALUES (1, 'Other')", ErrNo::Duplicate},
        {"duplicate unique name, other case", "INSERT INTO ActMst (ActId, ActName) VALUES (3, 'CASH ACCOUNT')",
         ErrNo::Duplicate},
        {"missing value", "INSERT INTO ActMst (ActId, ActName) VALUES (4, NULL)", ErrNo::Conversion},
        {"missing table", "SELECT * FROM NoSuchTable", ErrNo::Command},
        {"bad syntax", "SELEC 1", ErrNo::Command},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(errorOf([&] { cn.Execute(QString::fromLatin1(c.sql)); }), c.number);
    }
    EXPECT_EQ(ErrNo::Duplicate, std::int32_t(0x80040E2F));
    EXPECT_EQ(ErrNo::Busy, -2147467259);
}

TEST_F(DbTest, ErrorKeepsTheEnginesDescriptionAndNamesTheFiles)
{
    // Every box that shows the text names the data file: the connection's own, then any file
    // attached to it.
    const auto descriptionOf = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const DbError& e) {
            EXPECT_FALSE(e.source().isEmpty());
            return e.description();
        }
        return QStringLiteral("no error");
    };
    const QString own = QStringLiteral(" (%1)").arg(file);
    EXPECT_EQ(descriptionOf([&] { cn.Execute(QStringLiteral("SELECT * FROM NoSuchTable")); }),
              QStringLiteral("no such table: NoSuchTable") + own);
    EXPECT_EQ(descriptionOf([&] { cn.OpenRecordset(QStringLiteral("SELECT * FROM ActMst WHERE ActId = ?"), {}); }),
              QStringLiteral("The statement takes 1 values but 0 were given."));   // not the engine's
    cn.Execute(QStringLiteral("CREATE TRIGGER Full BEFORE INSERT ON ActMst BEGIN SELECT raise(abort, 'disk full'); END"));
    EXPECT_EQ(descriptionOf([&] { cn.Execute(QStringLiteral("INSERT INTO ActMst (ActId, ActName) VALUES (9, 'X')")); }),
              QStringLiteral("disk full") + own);
    // A failure found while stepping through the rows.
    EXPECT_EQ(descriptionOf([&] {
                  auto rs = cn.OpenRecordset(QStringLiteral("SELECT ActId, CASE WHEN ActId = 2 THEN "
                                                            "abs(-9223372036854775807 - 1) END FROM ActMst ORDER BY ActId"));
                  rs.MoveNext();
              }),
              QStringLiteral("integer overflow") + own);

    const QString other = dir.filePath(QStringLiteral("M1.sdb"));
    {
        Connection make;
        make.Open(other, true);
    }
    ASSERT_TRUE(cn.Attach(QStringLiteral("Mst"), other));
    EXPECT_EQ(descriptionOf([&] { cn.Execute(QStringLiteral("SELECT * FROM Mst.NoSuchTable")); }),
              QStringLiteral("no such table: Mst.NoSuchTable (%1, %2)").arg(file, other));
}

// The program tests the number, which a lock held by another user shares with a full disk,
// a read-only folder and other I/O errors; LockConflict() tells the conflict apart.
TEST_F(DbTest, ALockConflictIsToldApartFromAFullDiskAReadOnlyFolderAndOtherFailures)
{
    struct Outcome {
        std::int32_t number = 0;
        bool conflict = false;
        QString text;
    };
    auto outcome = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const DbError& e) {
            return Outcome{e.number(), e.LockConflict(), e.description()};
        }
        return Outcome{};
    };
    const QString update = QStringLiteral("UPDATE ActMst SET OpBal = OpBal + 1 WHERE ActId = 1");
    auto writeThroughNewConnection = [&] {
        Connection c;
        c.Open(file);
        Transaction tr(c);
        c.Execute(update);
        tr.Commit();
    };

    const Outcome full = outcome([&] {
        DiskFull disk(dir.path());
        writeThroughNewConnection();
    });
    const Outcome readOnly = outcome([&] {
        WriteRefusal refusal(dir.path());
        writeThroughNewConnection();
    });
    Outcome busy, locked;
    {
        Connection other;
        other.Open(file);
        other.SetBusyTimeout(0);
        Transaction holding(cn);
        cn.Execute(update);
        busy = outcome([&] { Transaction refused(other); });
    }
    {
        auto reading = cn.OpenRecordset(QStringLiteral("SELECT * FROM ActMst"));
        locked = outcome([&] { cn.Execute(QStringLiteral("DROP TABLE ActMst")); });
    }
    const Outcome duplicate = outcome([&] { cn.Execute(QStringLiteral("INSERT INTO ActMst (ActId, ActName) VALUES (1, 'X')")); });
    const Outcome missing = outcome([&] { cn.Execute(QStringLiteral("SELECT * FROM NoSuchTable")); });

    const QString own = QStringLiteral(" (%1)").arg(file);
    struct Case {
        const char* what;
        Outcome got;
        std::int32_t number;
        bool conflict;
        QString text;
    };
    const Case cases[] = {
        {"another connection's write lock", busy, ErrNo::Busy, true, QStringLiteral("database is locked") + own},
        {"a table another statement reads", locked, ErrNo::Busy, true, QStringLiteral("database table is locked") + own},
        {"a full disk", full, ErrNo::Busy, false, QStringLiteral("database or disk is full") + own},
        {"a read-only folder", readOnly, ErrNo::Busy, false, QStringLiteral("attempt to write a readonly database") + own},
        {"a duplicate key", duplicate, ErrNo::Duplicate, false, QString()},
        {"a missing table", missing, ErrNo::Command, false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.got.number, c.number);
        EXPECT_EQ(c.got.conflict, c.conflict);
        if (!c.text.isEmpty()) {
            EXPECT_EQ(c.got.text, c.text);
        }
    }
    EXPECT_EQ(cn.OpenRecordset(QStringLiteral("SELECT OpBal FROM ActMst WHERE ActId = 1"))[0].toDouble(), 0.0);
}

TEST_F(DbTest, IsAttachedNamesOnlyTheFilesAttachedNow)
{
    const QString other = dir.filePath(QStringLiteral("M1.sdb"));
    {
        Connection make;
        make.Open(other, true);
    }
    EXPECT_FALSE(cn.IsAttached("Mst"));
    ASSERT_TRUE(cn.Attach(QStringLiteral("Mst"), other));
    EXPECT_TRUE(cn.IsAttached("Mst"));
    EXPECT_TRUE(cn.IsAttached("mst"));   // schema names are case-blind
    EXPECT_FALSE(cn.IsAttached("SLog"));
    EXPECT_FALSE(cn.IsAttached("main"));   // the connection's own file is no attached file
    EXPECT_FALSE(cn.IsAttached("temp"));
    cn.Detach(QStringLiteral("Mst"));
    EXPECT_FALSE(cn.IsAttached("Mst"));
    cn.Close();
    EXPECT_FALSE(cn.IsAttached("Mst"));
}

TEST_F(DbTest, AnotherComputerHoldingTheWriteLockGivesBusy)
{
    Connection other;
    other.Open(file);
    other.SetBusyTimeout(50);
    {
        Transaction tr(cn);
        cn.Execute(QStringLiteral("UPDATE ActMst SET OpBal = 1 WHERE ActId = 1"));
        EXPECT_EQ(errorOf([&] { Transaction refused(other); }), ErrNo::Busy);
        EXPECT_EQ(other.TransLevel(), 0);
        tr.Commit();
    }
    Transaction again(other);   // free again
    EXPECT_TRUE(again.Active());
}

TEST_F(DbTest, ResultColumnsAreNamedWithoutReadingTheFile)
{
    // Another computer holds the file exclusively: nothing can be read, yet a query's columns
    // are known (the schema was read before), as its recordset names them.
    const QString sql = QStringLiteral("SELECT ActId, ActName AS Name, OpBal * 2 FROM ActMst WHERE ActId > ?");
    Connection other;
    other.Open(file);
    ASSERT_EQ(sqlite3_exec(other.handle(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    cn.SetBusyTimeout(50);
    EXPECT_EQ(cn.ResultColumns(sql), (QStringList{QStringLiteral("ActId"), QStringLiteral("Name"), QStringLiteral("OpBal * 2")}));
    EXPECT_EQ(errorOf([&] { cn.OpenRecordset(sql, {0}); }), ErrNo::Busy);
    ASSERT_EQ(sqlite3_exec(other.handle(), "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);

    Recordset rs = cn.OpenRecordset(sql, {1});
    EXPECT_EQ(rs.FieldNames(), cn.ResultColumns(sql));
    EXPECT_EQ(rs[QStringLiteral("Name")].toString(), QStringLiteral("Sales Account"));
    EXPECT_NE(errorOf([&] { cn.ResultColumns(QStringLiteral("SELECT Missing FROM ActMst")); }), 0);
    EXPECT_EQ(errorOf([&] { cn.ResultColumns(QStringLiteral("BEGIN")); }), ErrNo::Command);
}

TEST_F(DbTest, MissingOrForeignFileIsRefused)
{
    Connection c2;
    EXPECT_EQ(errorOf([&] { c2.Open(dir.filePath(QStringLiteral("missing.sdb"))); }), ErrNo::Busy);
    EXPECT_FALSE(c2.IsOpen());
    QFile junk(dir.filePath(QStringLiteral("junk.mdb")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    EXPECT_NE(errorOf([&] { c2.Open(junk.fileName()); }), 0);
    EXPECT_FALSE(c2.IsOpen());
}

TEST_F(DbTest, NullStaysDistinctFromEmptyAndZero)
{
    cn.Execute(QStringLiteral("INSERT INTO ActMst (ActId, ActName, ActCode, OpBal) VALUES (?, ?, ?, ?)"),
               {3, QStringLiteral("Bank"), QString(""), 0});
    auto rs = cn.OpenRecordset(QStringLiteral("SELECT ActCode, OpBal, ActDt FROM ActMst ORDER BY ActId"));
    ASSERT_FALSE(rs.EOF_());
    EXPECT_TRUE(rs["ActCode"].isNull());
    EXPECT_EQ(rs["ActCode"].toString(), QString());
    EXPECT_EQ(rs["ActDt"].toDate(), QDate(2010, 4, 1));
    rs.MoveNext();
    EXPECT_EQ(rs["ActCode"].toString(), QStringLiteral("SAL"));
    EXPECT_DOUBLE_EQ(rs["OpBal"].toDouble(), 12.5);
    EXPECT_TRUE(rs["ActDt"].isNull());
    rs.MoveNext();
    EXPECT_FALSE(rs["ActCode"].isNull());
    EXPECT_TRUE(rs["ActCode"].isText());
    EXPECT_FALSE(rs["OpBal"].isNull());
    EXPECT_EQ(rs["OpBal"].toInt(), 0);
    rs.MoveNext();
    EXPECT_TRUE(rs.EOF_());
    EXPECT_THROW(rs.MoveNext(), DbError);
    EXPECT_THROW(rs.Field(0), DbError);

    // Binding a Null value stores Null, and "= NULL" finds nothing.
    cn.Execute(QStringLiteral("UPDATE ActMst SET ActCode = ? WHERE ActId = 3"), {Value()});
    auto r2 = cn.OpenRecordset(QStringLiteral("SELECT count(*) FROM ActMst WHERE ActCode IS NULL"));
    EXPECT_EQ(r2[0].toInt(), 2);
}

// A cell read by position and type is what its Value converted gives, for every kind of cell
// (a number, text read as a number by its leading digits, text beyond ASCII, an empty text,
// Null); the typed reads leave the row's Values as they were, and each row is its own.
TEST_F(DbTest, TypedCellReadsGiveWhatTheValuesGive)
{
    const char* const cells[] = {"7", "-3", "2.5", "1e300", "'12abc'", "'1 000'", "' 4.75 '", "'abc'", "''", "'D\xc3\xa9j\xc3\xa0'",
                                 "'a longer text of more than thirty-two characters'", "NULL", "x'4142'"};
    QString sql = QStringLiteral("SELECT ");
    for (const char* c : cells)
        sql += QString::fromUtf8(c) + QStringLiteral(", ");
    sql += QStringLiteral("1 UNION ALL SELECT ");
    for (std::size_t i = 0; i < std::size(cells); ++i)
        sql += QStringLiteral("'row two', ");
    sql += QStringLiteral("2");
    auto rs = cn.OpenRecordset(sql);
    const int n = int(std::size(cells));
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(cells[i]);
        EXPECT_EQ(rs.FieldInt(i), rs.Field(i).toInt());
        EXPECT_EQ(rs.FieldDouble(i), rs.Field(i).toDouble());
        EXPECT_EQ(rs.FieldText(i), rs.Field(i).toString());
        EXPECT_EQ(rs.FieldText(i).isNull(), rs.Field(i).toString().isNull());
        EXPECT_EQ(rs.FieldIsNull(i), rs.Field(i).isNull());
        // The bytes of a text cell (not of a number or Null), those of its text; a blob read
        // as a text before gives the bytes of that text.
        std::string_view bytes;
        const bool text = rs.FieldUtf8(i, bytes);
        if (cells[i][0] != 'x')
            EXPECT_EQ(text, cells[i][0] == '\'');
        if (text)
            EXPECT_EQ(QString::fromUtf8(bytes.data(), qsizetype(bytes.size())), rs.Field(i).toString());
    }
    EXPECT_EQ(rs.FieldText(9), QString::fromUtf8("D\xc3\xa9j\xc3\xa0"));
    EXPECT_EQ(rs.FieldDouble(5), 1000);   // blanks inside the number passed over, as SQLite does not
    const std::vector<Value> first = rs.Row();
    rs.MoveNext();
    // The second row read by type first, then as Values.
    EXPECT_EQ(rs.FieldText(0), QStringLiteral("row two"));
    EXPECT_EQ(rs.FieldInt(n), 2);
    EXPECT_EQ(rs.Row()[0].toString(), QStringLiteral("row two"));
    EXPECT_NE(rs.Row(), first);
    std::string_view bytes;
    ASSERT_TRUE(rs.FieldUtf8(0, bytes));   // its Values made
    EXPECT_EQ(bytes, "row two");
    EXPECT_THROW(rs.FieldInt(n + 1), DbError);
    EXPECT_THROW(rs.FieldText(-1), DbError);
    rs.MoveNext();
    ASSERT_TRUE(rs.EOF_());
    EXPECT_THROW(rs.FieldDouble(0), DbError);
    EXPECT_THROW(rs.FieldIsNull(0), DbError);
    EXPECT_THROW(rs.FieldUtf8(0, bytes), DbError);
}

// A row's texts read after a row of the same texts: each row gives its own, equal or not.
TEST_F(DbTest, ARowOfTextsAfterAnotherGivesItsOwn)
{
    const QString cells[] = {QStringLiteral("abc"), QStringLiteral("abc"), QStringLiteral("abd"), QStringLiteral("ABD"),
                             QString::fromUtf8("ab\xc3\xa9"), QString::fromUtf8("ab\xc3\xa9"), QStringLiteral("abc"),
                             QString(), QStringLiteral("abc"), QStringLiteral("7")};
    cn.Execute(QStringLiteral("CREATE TABLE T (Id INTEGER PRIMARY KEY, Txt TEXT)"));
    for (std::size_t i = 0; i < std::size(cells); ++i)
        cn.Execute(QStringLiteral("INSERT INTO T VALUES (?, ?)"),
                   {int(i), i == 7 ? Value() : i == 9 ? Value(7) : Value(cells[i])});
    std::size_t i = 0;
    for (auto rs = cn.OpenRecordset(QStringLiteral("SELECT Txt FROM T ORDER BY Id")); !rs.EOF_(); rs.MoveNext(), ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rs.Row()[0].isNull(), i == 7);
        EXPECT_EQ(rs.Row()[0].toString(), cells[i]);
    }
    EXPECT_EQ(i, std::size(cells));
}

// A cell compared with a value as the writer compares a stored row with what it would write:
// numbers by value whichever kind stores them, texts by their exact text, Null only as Null.
TEST_F(DbTest, ACellHoldsAValueAsItsFieldComparesWithIt)
{
    struct Case {
        const char* cell;
        Value value;
        bool holds;
    };
    const QString deja = QString::fromUtf8("D\xc3\xa9j\xc3\xa0");
    const Case cases[] = {
        {"7", Value(7), true},
        {"7", Value(7.0), true},
        {"7.0", Value(7), true},
        {"7.5", Value(7), false},
        {"7", Value(8), false},
        {"'7'", Value(7), false},
        {"7", Value(QStringLiteral("7")), false},
        {"'abc'", Value(QStringLiteral("abc")), true},
        {"'abc'", Value(QStringLiteral("ABC")), false},
        {"'abc'", Value(QStringLiteral("abcd")), false},
        {"'abcd'", Value(QStringLiteral("abc")), false},
        {"''", Value(QString()), true},
        {"''", Value(), false},
        {"NULL", Value(), true},
        {"NULL", Value(QString()), false},
        {"NULL", Value(0), false},
        {"0", Value(), false},
        {"'D\xc3\xa9j\xc3\xa0'", Value(deja), true},
        {"'D\xc3\xa9ja'", Value(deja), false},
        {"'Deja'", Value(deja), false},
        {"x'4142'", Value(QStringLiteral("AB")), true},
        {"'2013-12-31'", Value(QDate(2013, 12, 31)), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        SCOPED_TRACE(c.value.toString().toStdString());
        auto rs = cn.OpenRecordset(QStringLiteral("SELECT ") + QString::fromUtf8(c.cell));
        EXPECT_EQ(rs.FieldHolds(0, c.value), c.holds);
    }
}

// A text read against one made before is that one when equal, shared rather than made again,
// and the cell's own text otherwise: another text, another length, beyond ASCII, not a text.
TEST_F(DbTest, ATextEqualToOneReadBeforeIsThatOne)
{
    const QString before = QString::fromLatin1("31/Dec/2013");   // made, not static: shared by count
    const QString accented = QString::fromUtf8("D\xc3\xa9j\xc3\xa0");
    // The bytes of "\xc3\xa9" in UTF-8 read as two characters of Latin-1: the same length.
    const QString asBytes = QString::fromLatin1("\xc3\xa9");
    auto rs = cn.OpenRecordset(
        QStringLiteral("SELECT '31/Dec/2013', '31/DEC/2013', '31/Dec/201', ?, 20131231, NULL, ?"),
        {accented, QString::fromUtf8("\xc3\xa9")});
    const QString same = rs.FieldText(0, before);
    EXPECT_TRUE(same.isSharedWith(before));
    for (int i = 1; i < 7; ++i) {
        SCOPED_TRACE(i);
        const QString got = rs.FieldText(i, i == 3 ? accented : i == 6 ? asBytes : before);
        EXPECT_EQ(got, rs.FieldText(i));
        EXPECT_EQ(got.isNull(), rs.FieldText(i).isNull());
    }
    EXPECT_EQ(rs.FieldText(0, QString()), before);
}

TEST_F(DbTest, TextComparesCaseBlindLikeTheOldFiles)
{
    auto rs = cn.OpenRecordset(QStringLiteral("SELECT ActId FROM ActMst WHERE ActName = ?"), {QStringLiteral("sales ACCOUNT")});
    ASSERT_FALSE(rs.EOF_());
    EXPECT_EQ(rs[0].toInt(), 2);
    auto rs2 = cn.OpenRecordset(QStringLiteral("SELECT ActName FROM ActMst ORDER BY ActName DESC"));
    EXPECT_EQ(rs2[0].toString(), QStringLiteral("Sales Account"));
    auto rs3 = cn.OpenRecordset(QStringLiteral("SELECT ActId FROM ActMst WHERE UCASE(TRIM(ActName)) = ?"),
                                {QStringLiteral("CASH ACCOUNT")});
    EXPECT_FALSE(rs3.EOF_());
}

TEST_F(DbTest, UserTextTravelsAsValueNotAsSql)
{
    const QString evil = QStringLiteral("D'Souza Traders'); DROP TABLE ActMst; --");
    cn.Execute(QStringLiteral("INSERT INTO ActMst (ActId, ActName) VALUES (?, ?)"), {5, evil});
    auto rs = cn.OpenRecordset(QStringLiteral("SELECT ActName FROM ActMst WHERE ActId = ?"), {5});
    EXPECT_EQ(rs[0].toString(), evil);
    EXPECT_TRUE(cn.TableExists(QStringLiteral("actmst")));
    // A statement given the wrong number of values is refused rather than run half-bound.
    EXPECT_EQ(errorOf([&] { cn.Execute(QStringLiteral("DELETE FROM ActMst WHERE ActId = ?")); }), ErrNo::Command);
}

// A statement's texts are stored as given, whatever their kind and however many, and the same
// statement run again (from the cache) stores its new texts, not what the last run bound.
TEST_F(DbTest, TextsOfAStatementAreStoredAsGivenRunAfterRun)
{
    const QString sql = QStringLiteral("INSERT INTO ActMst (ActId, ActName, ActCode, ActDt) VALUES (?, ?, ?, ?)");
    const QString longName = QStringLiteral("Shree Ganesh Medical & General Stores ").repeated(40);
    struct Case {
        int id;
        QString name, code, day;
    };
    const Case cases[] = {
        {10, QStringLiteral("Apex Pharma"), QString(""), QStringLiteral("2025-04-01")},
        {11, QStringLiteral("Café Médicale ₹"), QStringLiteral("Ä1"), QStringLiteral("2025-04-02")},
        {12, longName, QStringLiteral("L"), QString("")},
        {13, QStringLiteral("Zeta"), QStringLiteral("Z"), QStringLiteral("2025-04-04")},
    };
    for (const Case& c : cases)
        cn.Execute(sql, {c.id, c.name, c.code, c.day});
    for (const Case& c : cases) {
        auto rs = cn.OpenRecordset(QStringLiteral("SELECT ActName, ActCode, ActDt FROM ActMst WHERE ActId = ?"), {c.id});
        ASSERT_FALSE(rs.EOF_()) << c.id;
        EXPECT_EQ(rs[0].toString(), c.name) << c.id;
        EXPECT_EQ(rs[1].toString(), c.code) << c.id;
        EXPECT_FALSE(rs[1].isNull()) << c.id;
        EXPECT_EQ(rs[2].toString(), c.day) << c.id;
    }
}

std::int64_t CountOf(Connection& cn, const char* where)
{
    return cn.OpenRecordset(QStringLiteral("SELECT count(*) FROM ActMst WHERE ") + QLatin1String(where))[0].toInt();
}

TEST_F(DbTest, GuardRollsBackUnlessCommitted)
{
    // Left without Commit(), as when a save throws or returns a refusal.
    {
        Transaction tr(cn);
        EXPECT_EQ(cn.TransLevel(), 1);
        cn.Execute(QStringLiteral("INSERT INTO ActMst (ActId, ActName) VALUES (10, 'Ten')"));
    }
    EXPECT_EQ(cn.TransLevel(), 0);
    EXPECT_EQ(CountOf(cn, "ActId = 10"), 0);
    try {
        Transaction tr(cn);
        cn.Execute(QStringLiteral("INSERT INTO ActMst (ActId, ActName) VALUES (10, 'Ten')"));
        cn.Execute(QStringLiteral("INSERT INTO ActMst (ActId, ActName) VALUES (11, 'Ten')"));   // duplicate name
        tr.Commit();
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), ErrNo::Duplicate);
    }
    EXPECT_FALSE(cn.InTransaction());
    EXPECT_EQ(CountOf(cn, "ActId >= 10"), 0);

    // Committed: kept, and the guard has nothing left to undo.
    {
        Transaction tr(cn);
        cn.Execute(QStringLiteral("INSERT INTO ActMst (ActId, ActName) VALUES (10, 'Ten')"));
        tr.Commit();
        EXPECT_FALSE(tr.Active());
        EXPECT_THROW(tr.Commit(), DbError);
        tr.Rollback();   // nothing to do
    }
    Connection other;
    other.Open(file);
    EXPECT_EQ(CountOf(other, "ActId = 10"), 1);
}

TEST_F(DbTest, NestedGuardsAreSavepoints)
{
    {
        Transaction outer(cn);
        cn.Execute(QStringLiteral("INSERT INTO ActMst (ActId, ActName) VALUES (10, 'Ten')"));
        {
            Transaction inner(cn);   // a helper's own transaction inside the caller's
            EXPECT_EQ(cn.TransLevel(), 2);
            cn.Execute(QStringLiteral("INSERT INTO ActMst (ActId, ActName) VALUES (11, 'Eleven')"));
            inner.Commit();
        }
        EXPECT_EQ(cn.TransLevel(), 1);
        // The outer guard is left without Commit(): the inner commit goes with it.
    }
    EXPECT_EQ(cn.TransLevel(), 0);
    EXPECT_EQ(CountOf(cn, "1 = 1"), 2);

    // An inner rollback undoes only the inner part.
    {
        Transaction outer(cn);
        cn.Execute(QStringLiteral("INSERT INTO ActMst (ActId, ActName) VALUES (10, 'Ten')"));
        {
            Transaction inner(cn);
            cn.Execute(QStringLiteral("INSERT INTO ActMst (ActId, ActName) VALUES (11, 'Eleven')"));
        }
        outer.Commit();
    }
    Connection other;
    other.Open(file);
    auto r2 = other.OpenRecordset(QStringLiteral("SELECT group_concat(ActId) FROM ActMst"));
    EXPECT_EQ(r2[0].toString(), QStringLiteral("1,2,10"));
}

TEST_F(DbTest, StatementsRewritingPagesTheirTransactionFreedKeepTheirOwnRollback)
{
    // A run that replaces its own rows in one transaction: the delete frees the old rows'
    // pages, the insert takes them again and keeps each one's old content for its own
    // rollback, as does an update that fails on its last row. That content outgrows memory
    // and moves to a temporary file; the statements must go on and roll back alike, however
    // far past memory they go.
    const int kRowBytes = 1000;
    for (int times : {1, 3, 40}) {
        SCOPED_TRACE(times);
        const int rows = times * Connection::kStatementJournalInMemory / kRowBytes + 10;
        const auto n = QString::number(rows);
        const QString series =
            QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < %1) ").arg(n);
        cn.Execute(QStringLiteral("DROP TABLE IF EXISTS Run; CREATE TABLE Run (Id INTEGER PRIMARY KEY, RunKey INT, "
                                  "Tag INT UNIQUE, Body BLOB)"));
        cn.Execute(series + QStringLiteral("INSERT INTO Run SELECT i, 1, i, zeroblob(%1) FROM s").arg(kRowBytes));
        Transaction tr(cn);
        cn.Execute(QStringLiteral("DELETE FROM Run WHERE RunKey = 1"));
        EXPECT_EQ(cn.Execute(series + QStringLiteral("INSERT INTO Run SELECT %1 + i, 2, i, zeroblob(%2) FROM s")
                                          .arg(n)
                                          .arg(kRowBytes)),
                  rows);
        // Every row rewritten, then the last one takes the tag of the one before it.
        EXPECT_EQ(errorOf([&] {
                      cn.Execute(QStringLiteral("UPDATE Run SET Body = randomblob(%1), Tag = CASE Id WHEN %2 THEN Tag "
                                                "- 1 ELSE Tag END")
                                     .arg(kRowBytes)
                                     .arg(2 * rows));
                  }),
                  ErrNo::Duplicate);
        tr.Commit();
        auto rs = cn.OpenRecordset(
            QStringLiteral("SELECT count(*), sum(RunKey = 2 AND Body = zeroblob(%1) AND Tag = Id - %2) FROM Run")
                .arg(kRowBytes)
                .arg(n));
        EXPECT_EQ(rs[0].toInt(), rows);
        EXPECT_EQ(rs[1].toInt(), rows);
    }
}

TEST_F(DbTest, TransactionTheEngineEndedTakesNoMoreStatements)
{
    // An interrupted statement makes the engine roll the whole transaction back; what the save
    // runs after it (a helper that goes on with its next step) must not be kept outside it.
    static bool interrupt = false;
    sqlite3_progress_handler(cn.handle(), 1, [](void*) { return std::exchange(interrupt, false) ? 1 : 0; }, nullptr);
    {
        Transaction outer(cn);
        cn.Execute(QStringLiteral("INSERT INTO ActMst (ActId, ActName) VALUES (10, 'Ten')"));
        interrupt = true;
        EXPECT_THROW(cn.Execute(QStringLiteral("INSERT INTO ActMst (ActId, ActName) VALUES (11, 'Eleven')")), DbError);
        EXPECT_EQ(errorOf([&] { Transaction inner(cn); }), ErrNo::Busy);
        EXPECT_THROW(cn.Execute(QStringLiteral("INSERT INTO ActMst (ActId, ActName) VALUES (12, 'Twelve')")), DbError);
        EXPECT_THROW(cn.OpenRecordset(QStringLiteral("SELECT count(*) FROM ActMst")), DbError);
        EXPECT_THROW(outer.Commit(), DbError);
    }
    sqlite3_progress_handler(cn.handle(), 0, nullptr, nullptr);
    EXPECT_EQ(cn.TransLevel(), 0);
    EXPECT_EQ(CountOf(cn, "1 = 1"), 2);
    // The connection works on as before.
    Transaction next(cn);
    cn.Execute(QStringLiteral("INSERT INTO ActMst (ActId, ActName) VALUES (13, 'Thirteen')"));
    next.Commit();
    EXPECT_EQ(CountOf(cn, "1 = 1"), 3);
}

TEST_F(DbTest, FailedCommitLeavesTheGuardToRollBack)
{
    // A reader in the middle of a statement on another connection keeps the commit from
    // taking the file: the commit fails with busy, and the guard still rolls back.
    Connection reader;
    reader.Open(file);
    auto rs = reader.OpenRecordset(QStringLiteral("SELECT ActId FROM ActMst"));
    ASSERT_FALSE(rs.EOF_());
    cn.SetBusyTimeout(50);
    {
        Transaction tr(cn);
        cn.Execute(QStringLiteral("INSERT INTO ActMst (ActId, ActName) VALUES (10, 'Ten')"));
        EXPECT_EQ(errorOf([&] { tr.Commit(); }), ErrNo::Busy);
        EXPECT_TRUE(tr.Active());
        EXPECT_TRUE(cn.InTransaction());
    }
    EXPECT_FALSE(cn.InTransaction());
    rs.Close();
    EXPECT_EQ(CountOf(reader, "ActId = 10"), 0);
}

TEST_F(DbTest, ClosingInsideATransactionDiscardsIt)
{
    {
        Transaction tr(cn);
        cn.Execute(QStringLiteral("INSERT INTO ActMst (ActId, ActName) VALUES (10, 'Ten')"));
        cn.Close();
        cn.Open(file);
        // The guard outlived its file: it leaves the re-opened file alone.
        Transaction next(cn);
        cn.Execute(QStringLiteral("INSERT INTO ActMst (ActId, ActName) VALUES (11, 'Eleven')"));
        next.Commit();
        EXPECT_THROW(tr.Commit(), DbError);
    }
    EXPECT_EQ(CountOf(cn, "ActId = 10"), 0);
    EXPECT_EQ(CountOf(cn, "ActId = 11"), 1);
}

TEST_F(DbTest, SameQueryCanRunNestedAndRepeatedly)
{
    const QString sql = QStringLiteral("SELECT ActId FROM ActMst WHERE ActId >= ? ORDER BY ActId");
    int pairs = 0;
    for (auto outer = cn.OpenRecordset(sql, {1}); !outer.EOF_(); outer.MoveNext())
        for (auto inner = cn.OpenRecordset(sql, {outer[0].toInt()}); !inner.EOF_(); inner.MoveNext())
            ++pairs;
    EXPECT_EQ(pairs, 3);   // (1,1) (1,2) (2,2)
    for (int i = 0; i < 200; ++i)
        cn.Execute(QStringLiteral("UPDATE ActMst SET OpBal = ? WHERE ActId = ?"), {double(i), 1});
    EXPECT_DOUBLE_EQ(cn.OpenRecordset(QStringLiteral("SELECT OpBal FROM ActMst WHERE ActId = 1"))[0].toDouble(), 199.0);
}

TEST_F(DbTest, AKeptStatementNamesTheColumnsTheTableHasNow)
{
    // A "Select *" kept from before a change of its table's columns (Update Database adding one,
    // here or on another computer) names the columns as they are now, with or without rows, and
    // so do the result columns of a kept query asked for without reading it (a report learns its
    // columns that way).
    struct Case {
        const char* what;
        const char* change;
        bool otherComputer;
        QStringList columns;
    };
    const Case cases[] = {
        {"column added here", "ALTER TABLE T ADD COLUMN Extra TEXT DEFAULT 'x'", false,
         {QStringLiteral("Id"), QStringLiteral("Name"), QStringLiteral("Extra")}},
        {"column added by another computer", "ALTER TABLE T ADD COLUMN Extra TEXT DEFAULT 'x'", true,
         {QStringLiteral("Id"), QStringLiteral("Name"), QStringLiteral("Extra")}},
        {"column renamed, as many columns", "ALTER TABLE T RENAME COLUMN Name TO Extra", false,
         {QStringLiteral("Id"), QStringLiteral("Extra")}},
        {"column renamed by another computer", "ALTER TABLE T RENAME COLUMN Name TO Extra", true,
         {QStringLiteral("Id"), QStringLiteral("Extra")}},
        {"column dropped", "ALTER TABLE T DROP COLUMN Name", false, {QStringLiteral("Id")}},
    };
    const QString sql = QStringLiteral("SELECT * FROM T WHERE Id >= ? ORDER BY Id");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cn.Execute(QStringLiteral("DROP TABLE IF EXISTS T; CREATE TABLE T (Id INTEGER PRIMARY KEY, Name TEXT); "
                                  "INSERT INTO T VALUES (1, 'x')"));
        const QString columnsOnly = QStringLiteral("SELECT * FROM (SELECT * FROM T) AS r WHERE 0");
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(cn.OpenRecordset(sql, {1}).FieldNames(), (QStringList{QStringLiteral("Id"), QStringLiteral("Name")}));
            EXPECT_EQ(cn.ResultColumns(columnsOnly), (QStringList{QStringLiteral("Id"), QStringLiteral("Name")}));
        }
        if (c.otherComputer) {
            Connection other;
            other.Open(file);
            other.Execute(QString::fromLatin1(c.change));
        } else {
            cn.Execute(QString::fromLatin1(c.change));
        }
        EXPECT_EQ(cn.ResultColumns(columnsOnly), c.columns);
        const Recordset none = cn.OpenRecordset(sql, {2});
        EXPECT_TRUE(none.EOF_());
        EXPECT_EQ(none.FieldNames(), c.columns);
        const Recordset row = cn.OpenRecordset(sql, {1});
        ASSERT_FALSE(row.EOF_());
        EXPECT_EQ(row.FieldNames(), c.columns);
        EXPECT_EQ(int(row.Row().size()), int(c.columns.size()));
        if (c.columns.contains(QStringLiteral("Extra"))) {
            EXPECT_EQ(row[QStringLiteral("Extra")].toString(), QStringLiteral("x"));
        }
    }
}

TEST_F(DbTest, RecordsetFindsFieldsByNameAnyCase)
{
    auto rs = cn.OpenRecordset(QStringLiteral("SELECT ActMst.ActName, OpBal AS Bal FROM ActMst WHERE ActId = 2"));
    EXPECT_EQ(rs[QStringLiteral("actname")].toString(), QStringLiteral("Sales Account"));
    EXPECT_EQ(rs[QStringLiteral("ActMst.ActName")].toString(), QStringLiteral("Sales Account"));
    EXPECT_DOUBLE_EQ(rs[QStringLiteral("BAL")].toDouble(), 12.5);
    EXPECT_THROW(rs[QStringLiteral("NoSuchField")], DbError);
    EXPECT_EQ(rs.FieldCount(), 2);
}

TEST_F(DbTest, AFieldIsFoundByNameAsTheNamesAreCompared)
{
    // The first column of a name, any case; "Table.Column" as "Column"; a name beyond ASCII
    // compared as the other names are; a name of no column.
    struct Case {
        const char* name;
        int index;
    };
    const Case cases[] = {{"Qty", 0},    {"QTY", 0},     {"qty1", 2},      {"Rate", 3},  {"SP.Rate", 3},
                          {"Mst.x.Qty", 0}, {"Qt", -1},  {"Qtyy", -1},     {"", -1},     {"Näme", 4},
                          {"NÄME", 4},   {"Name", -1},   {"Rate2", -1},    {"r", 5}};
    const QString plain = QStringLiteral("SELECT 1 AS Qty, 2 AS qty, 3 AS Qty1, 4 AS Rate, 5 AS \"N\u00e4me\", 6 AS R");
    for (int run = 0; run < 2; ++run) {   // as first prepared, and kept
        auto rs = cn.OpenRecordset(plain);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(rs.FieldIndex(QString::fromUtf8(c.name)), c.index);
        }
    }
    // Names all plain ASCII, many of them, one twice.
    QString many = QStringLiteral("SELECT 0 AS c0");
    for (int i = 1; i < 70; ++i)
        many += QStringLiteral(", %1 AS C%1").arg(i);
    many += QStringLiteral(", 99 AS c5");
    auto rs = cn.OpenRecordset(many);
    for (int i = 0; i < 70; ++i)
        EXPECT_EQ(rs.FieldIndex(QStringLiteral("c%1").arg(i)), i);
    EXPECT_EQ(rs[QStringLiteral("C5")].toInt(), 5);
    EXPECT_EQ(rs.FieldIndex(QStringLiteral("c70")), -1);
}

TEST_F(DbTest, ReopeningAnotherFileDoesNotReuseOldStatements)
{
    const QString sql = QStringLiteral("SELECT count(*) FROM ActMst");
    EXPECT_EQ(cn.OpenRecordset(sql)[0].toInt(), 2);
    Connection c2;
    const QString f2 = dir.filePath(QStringLiteral("T12.sdb"));
    c2.Open(f2, true);
    c2.Execute(QStringLiteral("CREATE TABLE ActMst (ActId INTEGER PRIMARY KEY)"));
    c2.Close();
    cn.Open(f2);
    EXPECT_EQ(cn.OpenRecordset(sql)[0].toInt(), 0);
}

TEST_F(DbTest, ClosingGathersStatisticsOfTheTablesSearchedByAnIndex)
{
    // A year's rows all carry the same company: the statistics must say so, so the next
    // opening does not take an index led by the company for a selective one.
    cn.Execute(QStringLiteral("CREATE TABLE Line (LineId INTEGER PRIMARY KEY, NewId INTEGER, PrdId INTEGER);"
                              "CREATE INDEX IX_Line_NewId ON Line (NewId); CREATE INDEX IX_Line_PrdId ON Line (PrdId);"
                              "CREATE TABLE Other (OtherId INTEGER PRIMARY KEY, Code TEXT);"
                              "CREATE INDEX IX_Other_Code ON Other (Code)"));
    cn.Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                              "INSERT INTO Line SELECT i, 1, i % 100 FROM n"));
    cn.OpenRecordset(QStringLiteral("SELECT count(*) FROM Line WHERE PrdId = ?"), {5}).Close();
    cn.Close();

    cn.Open(file);
    auto stat = [&](const char* index) {
        auto rs = cn.OpenRecordset(QStringLiteral("SELECT stat FROM sqlite_stat1 WHERE idx = ?"), {index});
        return rs.EOF_() ? QString() : rs[0].toString();
    };
    EXPECT_EQ(stat("IX_Line_NewId"), QStringLiteral("2000 2000"));
    EXPECT_EQ(stat("IX_Line_PrdId"), QStringLiteral("2000 20"));
    EXPECT_EQ(stat("IX_Other_Code"), QString());   // never searched
}

// An index without rows gets no statistics from the analysis, and optimize takes that for a
// reason to analyse its table at every close. A partial index of rows that should not be there
// (none, as a rule) is given those of an empty index by the close that analysed its table; a
// table without rows at all (a new year's documents) is not analysed, and keeps the engine's
// own estimates. Either way the next sessions that search it leave the file as it was, as a
// session that only read it should; rows coming into a table that had none have it analysed by
// the next close that searches it.
TEST_F(DbTest, AnEmptyIndexDoesNotHaveItsTableAnalysedAtEveryClose)
{
    struct Case {
        const char* name;
        int rows;
        const char* prdStat;     // IX_Line_PrdId's statistics after the sessions
        const char* noPrefStat;  // IX_Line_NoPref's
    };
    const Case cases[] = {{"an empty partial index of a table with rows", 2000, "2000 20", "0"},
                          {"a table without rows", 0, "", ""}};
    const auto fill = [&](int rows) {
        cn.Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                  "INSERT INTO Line SELECT i, 'S', i % 100 FROM n"),
                   {rows});
    };
    const auto session = [&] {
        cn.Open(file);
        EXPECT_TRUE(cn.OpenRecordset(QStringLiteral("SELECT 1 FROM Line WHERE DocPref IS NULL LIMIT 1")).EOF_());
        cn.OpenRecordset(QStringLiteral("SELECT count(*) FROM Line WHERE PrdId = ?"), {5}).Close();
        cn.Close();
    };
    const auto changeCounter = [&] {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.read(100).mid(24, 4);
    };
    const auto stat = [&](const char* index) {
        auto rs = cn.OpenRecordset(QStringLiteral("SELECT stat FROM sqlite_stat1 WHERE idx = ?"), {index});
        return rs.EOF_() ? QString() : rs[0].toString();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cn.Execute(QStringLiteral("DROP TABLE IF EXISTS Line;"
                                  "CREATE TABLE Line (LineId INTEGER PRIMARY KEY, DocPref TEXT, PrdId INTEGER);"
                                  "CREATE INDEX IX_Line_PrdId ON Line (PrdId);"
                                  "CREATE INDEX IX_Line_NoPref ON Line (DocPref) WHERE DocPref IS NULL"));
        if (c.rows > 0)
            fill(c.rows);
        cn.Close();
        session();   // analysed
        const QByteArray analysed = changeCounter();
        session();
        session();
        EXPECT_EQ(changeCounter(), analysed) << "the file was written by a session that only read it";

        cn.Open(file);
        EXPECT_EQ(stat("IX_Line_PrdId"), QString::fromLatin1(c.prdStat));
        EXPECT_EQ(stat("IX_Line_NoPref"), QString::fromLatin1(c.noPrefStat));
        if (c.rows > 0) {
            // Rows come into the partial index: the next analysis of the table gives it its
            // real statistics.
            cn.Execute(QStringLiteral("UPDATE Line SET DocPref = NULL WHERE LineId <= 10"));
            cn.Execute(QStringLiteral("ANALYZE Line"));
            EXPECT_EQ(stat("IX_Line_NoPref"), QStringLiteral("10 10"));
        } else {
            // Rows come into the table: the next close that searched it analyses it again.
            fill(2000);
            cn.Close();
            session();
            cn.Open(file);
            EXPECT_EQ(stat("IX_Line_PrdId"), QStringLiteral("2000 20"));
            EXPECT_EQ(stat("IX_Line_NoPref"), QStringLiteral("0"));
        }
    }
}

// Only a db::Transaction guard begins and ends a transaction: Execute and OpenRecordset refuse
// any statement that would, in whatever case, after white space or a comment, and in a
// script; a word that merely starts so, or a trigger's BEGIN ... END, is no such statement.
TEST_F(DbTest, OnlyTheGuardControlsTransactions)
{
    const char* refused[] = {
        "BEGIN", "begin immediate", "  BEGIN TRANSACTION", "-- a note\n COMMIT", "/* x */ end", "END TRANSACTION",
        "ROLLBACK", "rollback to tr0", "SAVEPOINT a", "RELEASE a", "Release Savepoint a",
    };
    for (const char* sql : refused) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(errorOf([&] { cn.Execute(QString::fromLatin1(sql)); }), ErrNo::Command);
        EXPECT_EQ(errorOf([&] { cn.OpenRecordset(QString::fromLatin1(sql)); }), ErrNo::Command);
        EXPECT_TRUE(sqlite3_get_autocommit(cn.handle()));
    }
    EXPECT_EQ(errorOf([&] { cn.Execute(QStringLiteral("UPDATE ActMst SET OpBal = 2; BEGIN; UPDATE ActMst SET OpBal = 3")); }),
              ErrNo::Command);
    EXPECT_TRUE(sqlite3_get_autocommit(cn.handle()));
    // The script's statements before the refused one ran on their own, as a script's do.
    EXPECT_EQ(cn.OpenRecordset(QStringLiteral("SELECT OpBal FROM ActMst WHERE ActId = 1"))[0].toDouble(), 2.0);

    cn.Execute(QStringLiteral("CREATE TABLE Ending (Endorse TEXT, Begins TEXT)"));
    cn.Execute(QStringLiteral("CREATE TRIGGER Kept AFTER INSERT ON Ending BEGIN UPDATE Ending SET Begins = 'x'; END"));
    cn.Execute(QStringLiteral("INSERT INTO Ending (Endorse) VALUES ('BEGIN')"));
    EXPECT_EQ(cn.OpenRecordset(QStringLiteral("SELECT Begins FROM Ending"))[0].toString(), QStringLiteral("x"));

    // The guard's own statements stay its own after it has used them.
    {
        Transaction tr(cn);
        EXPECT_EQ(errorOf([&] { cn.Execute(QStringLiteral("COMMIT")); }), ErrNo::Command);
        EXPECT_TRUE(cn.InTransaction());
        tr.Commit();
    }
    EXPECT_EQ(errorOf([&] { cn.Execute(QStringLiteral("BEGIN IMMEDIATE")); }), ErrNo::Command);
    EXPECT_EQ(cn.TransLevel(), 0);
}

// The process keeps count of the transactions open through guards, savepoints included,
// however each ends: committed, rolled back, or closed with its file.
TEST_F(DbTest, TheProcessCountsItsOpenTransactions)
{
    EXPECT_EQ(OpenTransactions(), 0);
    {
        Transaction outer(cn);
        Transaction inner(cn);
        EXPECT_EQ(OpenTransactions(), 2);
        inner.Commit();
        EXPECT_EQ(OpenTransactions(), 1);
        Connection other;
        other.Open(dir.filePath(QStringLiteral("O.sdb")), true);
        Transaction second(other);
        EXPECT_EQ(OpenTransactions(), 2);
        other.Close();   // its transaction ends with the file
        EXPECT_EQ(OpenTransactions(), 1);
        second.Rollback();
        EXPECT_EQ(OpenTransactions(), 1);
    }
    EXPECT_EQ(OpenTransactions(), 0);
    Connection other;
    other.Open(file);
    other.SetBusyTimeout(0);
    Transaction holding(cn);
    EXPECT_THROW(Transaction refused(other), DbError);   // never begun: not counted
    EXPECT_EQ(OpenTransactions(), 1);
}

