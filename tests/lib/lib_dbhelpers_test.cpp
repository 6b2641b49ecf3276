// The database read helpers: their results for no row, Null, values and failures, the
// library's critical box, next keys, company options, and a failure inside a save.

#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "lib/RunKeys.h"
#include "lib/WorkTransaction.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "schema/Schema.h"
#include "support/ScriptedBoxes.h"

#include <QApplication>
#include <QCursor>
#include <QTemporaryDir>
#include <functional>
#include <future>
#include <thread>
#include <utility>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <ostream>
#include <sqlite3.h>

namespace lib {
void PrintTo(const ScalarValue& v, std::ostream* os)
{
    *os << (v.failed() ? "failed " : "") << (v.isEmpty() ? "<empty>" : v.toString().toStdString());
}
} // namespace lib

namespace {

const QString kRequest = QStringLiteral(
    "Please write down the above error number and message, and contact Kestrova support department. "
    "It is recommended that you capture the screen by 'Print Screen' key and save it.");

class LibDbHelpers : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        cn_.Open(dir_.filePath(QStringLiteral("T1.sdb")), true);
        cn_.Execute(QStringLiteral(
            "create table Doc (DocId INTEGER, DocName TEXT COLLATE NOCASE, Amt REAL, Note TEXT, DocNo TEXT);"
            "create table NewMst (NewId INTEGER PRIMARY KEY, NewName TEXT, NewRes1 TEXT);"
            "create table PrdDetFld (PrdId INTEGER, PrdFldId INTEGER, PrdFldVal TEXT)"));
    }

    // The error the engine gives for a query, as the helpers see it.
    db::DbError ErrorOf(const QString& sql)
    {
        try {
            cn_.OpenRecordset(sql);
        } catch (const db::DbError& e) {
            return e;
        }
        ADD_FAILURE() << "query did not fail: " << sql.toStdString();
        return db::DbError(0, QString());
    }

    int Count(const QString& table)
    {
        return int(cn_.OpenRecordset(QStringLiteral("select count(*) from ") + table).Field(0).toInt());
    }

    QTemporaryDir dir_;
    db::Connection cn_;
    ScriptedBoxes boxes_;
};

TEST_F(LibDbHelpers, GetScalarReadsNoRowNullAndFailureAlikeButKeepsValues)
{
    cn_.Execute(QStringLiteral("insert into Doc (DocId, DocName, Amt, Note) values "
                               "(1, 'CASH', 0, NULL), (2, '42', 12.5, ''), (41, NULL, -3, 'x')"));
    struct Case {
        const char* sql;
        db::Params params;
        bool empty;
        const char* text;     // toString()
        double number;        // toDouble()
        bool equalsBlank;     // == ""
        bool equalsZero;      // == 0
    };
    const Case cases[] = {
        {"select DocName from Doc where DocId = ?", {99}, true, "", 0, true, true},          // no row
        {"select Note from Doc where DocId = ?", {1}, true, "", 0, true, true},              // Null
        {"select Amt from Doc where DocId = ?", {1}, false, "0", 0, false, true},            // numeric 0
        {"select Note from Doc where DocId = ?", {2}, false, "", 0, true, false},            // stored ""
        {"select DocName from Doc where DocId = ?", {1}, false, "CASH", 0, false, false},    // text
        {"select Amt from Doc where DocId = ?", {2}, false, "12.5", 12.5, false, false},     // real
        {"select Max(DocId) from Doc", {}, false, "41", 41, false, false},                   // integer
        {"select DocName from Doc where DocName = ?", {"cash"}, false, "CASH", 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        const lib::ScalarValue v = lib::GetScalar(cn_, QString::fromUtf8(c.sql), c.params);
        EXPECT_FALSE(v.failed());
        EXPECT_EQ(v.isEmpty(), c.empty);
        EXPECT_EQ(v.toString(), QString::fromUtf8(c.text));
        EXPECT_DOUBLE_EQ(v.toDouble(), c.number);
        EXPECT_EQ(v == "", c.equalsBlank);
        EXPECT_EQ(v == 0, c.equalsZero);
    }
    EXPECT_TRUE(boxes_.boxes().isEmpty());
}

TEST_F(LibDbHelpers, ScalarComparesNumbersWithNumericTextAndTextExactly)
{
    cn_.Execute(QStringLiteral("insert into Doc (DocId, DocName, Amt) values (1, '42', 42), (2, 'Cash', 7.25)"));
    const auto text42 = lib::GetScalar(cn_, QStringLiteral("select DocName from Doc where DocId = 1"));
    const auto num42 = lib::GetScalar(cn_, QStringLiteral("select Amt from Doc where DocId = 1"));
    const auto cash = lib::GetScalar(cn_, QStringLiteral("select DocName from Doc where DocId = 2"));
    EXPECT_TRUE(text42 == 42);
    EXPECT_TRUE(num42 == "42");
    EXPECT_TRUE(num42 == 42.0);
    EXPECT_FALSE(num42 == "42abc");
    EXPECT_TRUE(cash == "Cash");
    EXPECT_FALSE(cash == "CASH");                    // callers upper-case themselves
    EXPECT_EQ(cash.toString().trimmed().toUpper(), QStringLiteral("CASH"));
    EXPECT_EQ(lib::GetScalar(cn_, QStringLiteral("select Amt from Doc where DocId = 2")).toInt(), 7);
}

TEST_F(LibDbHelpers, RecExistsAndGetNextIdOnRowsNullAndEmptyTables)
{
    EXPECT_FALSE(lib::RecExists(cn_, QStringLiteral("select DocId from Doc")));
    EXPECT_EQ(lib::GetNextId(cn_, QStringLiteral("select Max(DocId) from Doc")).value(), 1);      // Null
    EXPECT_EQ(lib::GetNextId(cn_, QStringLiteral("select DocId from Doc")).value(), 1);           // no row

    cn_.Execute(QStringLiteral("insert into Doc (DocId, DocName, Amt, DocNo) values "
                               "(7, 'A', 1, '12'), (41, 'B', 2, '3'), (40, 'A', 3, NULL)"));
    EXPECT_TRUE(lib::RecExists(cn_, QStringLiteral("select DocId from Doc where DocName = ?"), {"b"}));
    EXPECT_FALSE(lib::RecExists(cn_, QStringLiteral("select DocId from Doc where DocName = ?"), {"C"}));
    EXPECT_EQ(lib::GetNextId(cn_, QStringLiteral("select Max(DocId) from Doc")).value(), 42);
    // The filter of a document number is the caller's, with bound values.
    EXPECT_EQ(lib::GetNextId(cn_, QStringLiteral("select Max(DocId) from Doc where DocName = ?"), QString(), {"A"})
                  .value(),
              41);
    EXPECT_EQ(lib::GetNextId(cn_, QStringLiteral("select Max(DocId) from Doc where DocName = ?"), QString(), {"Z"})
                  .value(),
              1);
    // A number kept as text counts as that number.
    EXPECT_EQ(lib::GetNextId(cn_, QStringLiteral("select DocNo from Doc where DocId = 7")).value(), 13);
    const std::int64_t key = lib::GetNextId(cn_, QStringLiteral("select Max(DocId) from Doc"));
    EXPECT_EQ(key, 42);
    EXPECT_TRUE(boxes_.boxes().isEmpty());
}

TEST_F(LibDbHelpers, MissingTableShowsTheCriticalBoxAndTheFailureStaysVisible)
{
    const QString sql = QStringLiteral("select Max(SPId) from SP");
    const db::DbError err = ErrorOf(sql);
    ASSERT_LT(err.number(), 0);   // database errors are written negative
    const QString number = QString::number(err.number());

    boxes_.AnswerDefault(4);
    const lib::ScalarValue v = lib::GetScalar(cn_, sql);
    EXPECT_TRUE(v.failed());
    EXPECT_TRUE(v == "");
    EXPECT_TRUE(v == 0);
    EXPECT_EQ(v.toDouble(), 0);
    ASSERT_TRUE(v.error().has_value());
    EXPECT_EQ(v.error()->number, err.number());

    const lib::Found found = lib::RecExists(cn_, sql);
    EXPECT_FALSE(found);
    EXPECT_TRUE(found.failed());

    const lib::NextKey key = lib::GetNextId(cn_, sql, QStringLiteral("SP"));
    EXPECT_EQ(key.value(), 0);
    EXPECT_TRUE(key.failed());
    EXPECT_EQ(lib::GetNextId(cn_, sql).value(), 0);

    ASSERT_EQ(boxes_.boxes().size(), 4);
    const auto& b = boxes_.boxes();
    EXPECT_EQ(b[0].text, QStringLiteral("Kestrova library detected following error.\r\r") + number + u' '
                             + err.description() + u' ' + err.source() + QStringLiteral("\r\r") + kRequest);
    EXPECT_EQ(b[0].title, QStringLiteral("Kestrova internal error (LibFun01/01)"));
    EXPECT_EQ(b[1].text, QStringLiteral("Kestrova library detected following error (01/04).\r\r") + number + u' '
                             + err.description() + QStringLiteral("\r\r") + kRequest);
    EXPECT_EQ(b[1].title, QStringLiteral("Kestrova internal error(LibFun01/04)"));
    EXPECT_EQ(b[2].text, QStringLiteral("Kestrova library detected following error (01/03).\r\r") + number + u' '
                             + err.description() + QStringLiteral("\r\r") + kRequest);
    EXPECT_EQ(b[2].title, QStringLiteral("Kestrova internal error(LibFun01/03) [SP]"));
    EXPECT_EQ(b[3].title, QStringLiteral("Kestrova internal error(LibFun01/03) []"));
    for (const ui::BoxRequest& box : b) {
        EXPECT_EQ(box.icon, ui::vbCritical);
        EXPECT_EQ(box.buttons, ui::vbOKOnly);
    }
}

TEST_F(LibDbHelpers, ClosedConnectionAndNonNumericMaximumFailToo)
{
    cn_.Execute(QStringLiteral("insert into Doc (DocId, DocNo) values (1, 'A12')"));
    boxes_.AnswerDefault(2);
    const lib::NextKey textKey = lib::GetNextId(cn_, QStringLiteral("select Max(DocNo) from Doc"));
    EXPECT_TRUE(textKey.failed());
    EXPECT_EQ(textKey.value(), 0);
    EXPECT_THROW(lib::GetNextIdOrThrow(cn_, QStringLiteral("select Max(DocNo) from Doc")), db::DbError);

    db::Connection closed;
    const lib::ScalarValue v = lib::GetScalar(closed, QStringLiteral("select 1"));
    EXPECT_TRUE(v.failed());
    EXPECT_TRUE(v == "");
    ASSERT_EQ(boxes_.boxes().size(), 2);
    EXPECT_EQ(boxes_.boxes()[1].title, QStringLiteral("Kestrova internal error (LibFun01/01)"));
}

TEST_F(LibDbHelpers, ThrowingVariantsShowNoBox)
{
    cn_.Execute(QStringLiteral("insert into Doc (DocId, DocName) values (5, 'A')"));
    EXPECT_EQ(lib::GetNextIdOrThrow(cn_, QStringLiteral("select Max(DocId) from Doc")), 6);
    EXPECT_TRUE(lib::RecExistsOrThrow(cn_, QStringLiteral("select 1 from Doc where DocId = ?"), {5}));
    EXPECT_TRUE(lib::GetScalarOrThrow(cn_, QStringLiteral("select DocName from Doc where DocId = ?"), {6}) == "");

    const QString bad = QStringLiteral("select Max(Id) from Missing");
    try {
        lib::GetScalarOrThrow(cn_, bad);
        ADD_FAILURE() << "no exception";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), ErrorOf(bad).number());
    }
    EXPECT_THROW(lib::RecExistsOrThrow(cn_, bad), db::DbError);
    EXPECT_THROW(lib::GetNextIdOrThrow(cn_, bad), db::DbError);
    EXPECT_TRUE(boxes_.boxes().isEmpty());
}

// A save in the usual shape: one transaction, a header row, then a key read just before
// the row it keys. keySql fails when it names a missing table.
bool SaveWithThrowingKey(db::Connection& cn, const QString& keySql)
{
    try {
        db::Transaction tr(cn);
        cn.Execute(QStringLiteral("insert into NewMst (NewId, NewName) values (9, 'header')"));
        const std::int64_t id = lib::GetNextIdOrThrow(cn, keySql);
        cn.Execute(QStringLiteral("insert into Doc (DocId, DocName) values (?, ?)"), {id, "line"});
        tr.Commit();
        return true;
    } catch (const db::DbError&) {
        return false;
    }
}

bool SaveWithCheckedKey(db::Connection& cn, const QString& keySql)
{
    db::Transaction tr(cn);
    cn.Execute(QStringLiteral("insert into NewMst (NewId, NewName) values (9, 'header')"));
    const lib::NextKey id = lib::GetNextId(cn, keySql);
    if (id.failed())
        return false;
    cn.Execute(QStringLiteral("insert into Doc (DocId, DocName) values (?, ?)"), {id.value(), "line"});
    tr.Commit();
    return true;
}

TEST_F(LibDbHelpers, FailedKeyInsideASaveRollsBackEverything)
{
    const QString bad = QStringLiteral("select Max(DocId) from DocMissing");
    EXPECT_FALSE(SaveWithThrowingKey(cn_, bad));
    EXPECT_TRUE(boxes_.boxes().isEmpty());
    boxes_.AnswerDefault();
    // The helper's own box, then the save stops. A box inside a save keeps the file locked
    // while the user reads it: the tests' guard reports it (a save takes the throwing helper).
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(SaveWithCheckedKey(cn_, bad)), "transaction(s) are open");
    EXPECT_EQ(boxes_.boxes().size(), 1);
    EXPECT_FALSE(cn_.InTransaction());
    EXPECT_EQ(Count(QStringLiteral("Doc")), 0);
    EXPECT_EQ(Count(QStringLiteral("NewMst")), 0);
    EXPECT_FALSE(lib::RecExists(cn_, QStringLiteral("select 1 from Doc where DocId = 0")));

    // The same saves go through with a key query that works.
    EXPECT_TRUE(SaveWithThrowingKey(cn_, QStringLiteral("select Max(DocId) from Doc")));
    cn_.Execute(QStringLiteral("delete from NewMst"));
    EXPECT_TRUE(SaveWithCheckedKey(cn_, QStringLiteral("select Max(DocId) from Doc")));
    EXPECT_EQ(lib::GetScalar(cn_, QStringLiteral("select Max(DocId) from Doc")).toInt(), 2);
}

TEST_F(LibDbHelpers, GetCompOptServesEveryPosition)
{
    cn_.Execute(QStringLiteral("insert into NewMst (NewId, NewName, NewRes1) values "
                               "(1, 'A', '1234567823'), (2, 'B', NULL)"));
    struct Case {
        int newId;
        int position;
        const char* expected;
    };
    const Case cases[] = {
        {1, 1, "1"}, {1, 8, "8"}, {1, 9, "2"}, {1, 10, "3"}, {1, 11, ""}, {1, 0, ""}, {2, 8, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.newId << "/" << c.position);
        EXPECT_EQ(lib::GetCompOpt(c.newId, c.position, cn_), QString::fromUtf8(c.expected));
    }
    EXPECT_TRUE(boxes_.boxes().isEmpty());
}

TEST_F(LibDbHelpers, GetCompOptWithoutTheCompanyOrTheTable)
{
    boxes_.AnswerDefault();
    EXPECT_EQ(lib::GetCompOpt(5, 8, cn_), QStringLiteral("E"));
    ASSERT_EQ(boxes_.boxes().size(), 1);
    EXPECT_EQ(boxes_.Last().text,
              QStringLiteral("The requested company information can not be retrieved. (LibFun01/20)"));
    EXPECT_EQ(boxes_.Last().title, QStringLiteral("Internal working error"));
    EXPECT_EQ(boxes_.Last().icon, ui::vbCritical);

    cn_.Execute(QStringLiteral("drop table NewMst"));
    const db::DbError err = ErrorOf(QStringLiteral("Select NewRes1 from NewMst where NewId = 1"));
    boxes_.AnswerDefault();
    EXPECT_EQ(lib::GetCompOpt(1, 8, cn_), QString());
    ASSERT_EQ(boxes_.boxes().size(), 2);
    EXPECT_EQ(boxes_.Last().text, QStringLiteral("(01/20) ") + err.description() + u' '
                                      + QString::number(err.number()) + u' ' + err.source());
    EXPECT_EQ(boxes_.Last().title, QStringLiteral("Information message"));
    EXPECT_EQ(boxes_.Last().icon, ui::vbInformation);
}

TEST_F(LibDbHelpers, GetPrdFld1ReadsExtraFieldOne)
{
    cn_.Execute(QStringLiteral("insert into PrdDetFld values (3, 1, 'Rack 4'), (3, 2, 'other'), (4, 2, 'x')"));
    EXPECT_EQ(lib::GetPrdFld1(3, cn_), QStringLiteral("Rack 4"));
    EXPECT_EQ(lib::GetPrdFld1(4, cn_), QString());

    // Without a connection it reads the company's master file of the program state.
    App::resetState();
    App::state().cnMaster.Open(cn_.Path());
    EXPECT_EQ(lib::GetPrdFld1(3), QStringLiteral("Rack 4"));
    App::resetState();
}

} // namespace

// Run keys of the work tables come from one counter of the work file, shared by every
// connection (window or computer): a key goes to one run only. A key taken inside a
// transaction that rolls back goes back with it, never having been seen by another run.
TEST_F(LibDbHelpers, RunKeysComeFromOneCounterSharedByEveryConnection)
{
    const QString work = dir_.filePath(QStringLiteral("DataWork.mdb"));
    schema::CreateDataFile(work, QStringLiteral("DataWork.mdb"));
    db::Connection a, b;
    a.Open(work);
    b.Open(work);
    EXPECT_EQ(lib::NewRunKey(a), 1);
    EXPECT_EQ(lib::NewRunKey(b), 2);
    EXPECT_EQ(lib::NewRunKey(a), 3);
    {
        db::Transaction tr(b);
        EXPECT_EQ(lib::NewRunKey(b), 4);
    }
    EXPECT_EQ(lib::NewRunKey(a), 4);
    EXPECT_EQ(a.OpenRecordset(QStringLiteral("select count(*), max(LastKey) from WorkRunKey")).ReadAll(),
              (std::vector<std::vector<db::Value>>{{db::Value(1), db::Value(4)}}));
    // A work file without the counter (it could not be brought up to date) refuses the run.
    a.Execute(QStringLiteral("drop table WorkRunKey"));
    EXPECT_THROW(lib::NewRunKey(b), db::DbError);
}

// A run key taken while another computer holds the work file's write lock shows that it
// waits, from the first second, with the busy cursor and a notice naming the file: when the
// other computer lets go, the key is taken and the notice goes; when it holds on past the
// busy timeout, the notice goes and then the failure comes, a lock conflict, no key taken.
TEST_F(LibDbHelpers, ARunKeyWaitingForAnotherComputerSaysSoUntilTheWaitEnds)
{
    const QString work = dir_.filePath(QStringLiteral("DataWork.mdb"));
    schema::CreateDataFile(work, QStringLiteral("DataWork.mdb"));
    db::Connection cn;
    cn.Open(work);
    cn.SetBusyTimeout(1500);
    struct Shown {
        QString text;
        bool busyCursor;
    };
    std::vector<Shown> shown;
    std::function<void()> onShown;   // the other computer, told that this one says it waits
    const lib::LockWaitNotice kept = lib::SetLockWaitNotice([&](const QString& text) {
        const QCursor* cursor = QApplication::overrideCursor();
        shown.push_back({text, cursor && cursor->shape() == Qt::WaitCursor});
        if (onShown)
            std::exchange(onShown, nullptr)();
    });
    const struct {
        const char* what;
        bool letGo;   // the other computer lets go once the wait is shown, else holds on
    } cases[] = {{"let go", true}, {"held on", false}};
    std::int64_t keys = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        shown.clear();
        db::Connection other;
        other.Open(work);
        ASSERT_EQ(sqlite3_exec(other.handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        std::promise<void> release;
        std::thread otherComputer([&other, done = release.get_future()] {
            done.wait();
            sqlite3_exec(other.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        });
        if (c.letGo)
            onShown = [&release] { release.set_value(); };
        bool conflict = false;
        try {
            EXPECT_EQ(lib::NewRunKey(cn), ++keys);
        } catch (const db::DbError& e) {
            conflict = e.LockConflict();
            --keys;
        }
        const bool cursorAfter = QApplication::overrideCursor() != nullptr;
        if (!c.letGo)
            release.set_value();
        otherComputer.join();
        EXPECT_EQ(conflict, !c.letGo);
        ASSERT_GE(shown.size(), 2u);
        EXPECT_EQ(shown.front().text, lib::LockWaitText(work, 1));
        EXPECT_TRUE(shown.front().text.contains(QStringLiteral("Another computer is writing to ") + work));
        for (size_t i = 0; i + 1 < shown.size(); ++i) {
            EXPECT_FALSE(shown[i].text.isEmpty());
            EXPECT_TRUE(shown[i].busyCursor);
        }
        EXPECT_TRUE(shown.back().text.isEmpty()) << "the notice taken down";
        EXPECT_FALSE(cursorAfter) << "the cursor given back";
        // The connection waits as before once the notice is down.
        EXPECT_EQ(cn.BusyTimeout(), 1500);
    }
    lib::SetLockWaitNotice(kept);
    // No lock held: no notice at all.
    shown.clear();
    EXPECT_EQ(lib::NewRunKey(cn), keys + 1);
    EXPECT_TRUE(shown.empty());
}

// A library error keeps whether it was a lock conflict, also when thrown on again as a
// database error; a full disk shares the conflict's number but is no conflict.
TEST_F(LibDbHelpers, ALibraryErrorKeepsWhetherItWasALockConflict)
{
    const db::DbError busy(db::ErrNo::Busy, QStringLiteral("database is locked"), SQLITE_BUSY);
    const db::DbError full(db::ErrNo::Busy, QStringLiteral("database or disk is full"), SQLITE_FULL);
    EXPECT_TRUE(lib::LibError::From(busy).lockConflict);
    EXPECT_TRUE(lib::LibError::From(busy).ToDbError().LockConflict());
    EXPECT_FALSE(lib::LibError::From(full).lockConflict);
    EXPECT_FALSE(lib::LibError::From(full).ToDbError().LockConflict());
    EXPECT_EQ(lib::LibError::From(full).ToDbError().number(), db::ErrNo::Busy);
}

// The named box of a run tells another computer's lock in words, naming the files held and
// what to do, without the engine's number or the run's label; any other failure keeps the
// label, the number and the description.
TEST_F(LibDbHelpers, TheNamedBoxTellsALockInWords)
{
    const QString held = dir_.filePath(QStringLiteral("DataWork.mdb"));
    struct Case {
        const char* name;
        db::DbError error;
        QString text;
    } cases[] = {
        {"lock, files named",
         db::DbError(db::ErrNo::Busy, QStringLiteral("database is locked (") + held + QLatin1Char(')'), SQLITE_BUSY)
             .WithFiles({held}),
         QStringLiteral("The data file ") + held +
             QStringLiteral(" is in use on another computer, which is saving to it. Wait until "
                            "it has finished there, then try again.")},
        {"lock, no file", db::DbError(db::ErrNo::Busy, QStringLiteral("database is locked"), SQLITE_BUSY),
         QStringLiteral("A data file is in use on another computer, which is saving to it. "
                        "Wait until it has finished there, then try again.")},
        {"disk full", db::DbError(db::ErrNo::Busy, QStringLiteral("database or disk is full"), SQLITE_FULL),
         QStringLiteral("(Building) -2147467259 database or disk is full")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes_.Clear();
        boxes_.Expect(c.text);
        lib::ShowNamedInfoBox(QStringLiteral("(Building)"), lib::LibError::From(c.error));
        ASSERT_EQ(boxes_.boxes().size(), 1u);
        EXPECT_EQ(boxes_.Last().title, QStringLiteral("Information Message"));
    }
}
