// Start-up of the main window, company and year opening, login and log-out, driven through
// the real windows offscreen.
#include "shell/QNConnect.h"
#include "shell/SubMainPharma.h"
#include "support/FileContents.h"
#include "support/ShellTest.h"
#include "support/WriteRefusal.h"
#include "support/OtherComputerSave.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <utility>

using StartUpTest = ShellTest;

// Prepares or spoils the files of a program folder, starts the main window on it and checks what
// follows: the boxes shown, the windows on screen, the shared application state and the stored
// rows. Boxes have to be scripted before the step that raises them, and company files made before
// the start. The window path runs from start() through the selection window and openYear() to the
// login window. Tests that repeat an opening call OpenCompanyYear directly, and close the
// connections first where file bytes or locks matter.
TEST_F(StartUpTest, EmptyStartUpListEndsTheProgram)
{
    // The rows of Files with MdlId 16 are the start-up list. With none left the start has nothing
    // to work from and ends with a single box.
    execute(QStringLiteral("Settings.mdb"), QStringLiteral("delete from Files where MdlId = 16"));
    boxes.AnswerDefault();
    start();
    // The fixture's end-program handler only sets this flag, so an ended program is something the
    // test can check while its own process runs on.
    EXPECT_TRUE(ended);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Software has encountered a sever error of settings!\r\n"
                                                "Either you install the software once more or contact the vendor of software."
                                                "\r\n\r\nNo start-up files are listed in ") +
                                     path(QStringLiteral("Settings.mdb")) + QLatin1Char('.'));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Critical message"));
    EXPECT_EQ(boxes.Last().icon, ui::vbCritical);
    EXPECT_EQ(selection(), nullptr);
}

TEST_F(StartUpTest, FirstStartInANewFolderWritesTheStartUpFilesAndOffersTheCompanies)
{
    // TARVELO_HOME naming an empty folder, or one not made yet.
    QTemporaryDir empty;
    // The first home exists but is empty; the second lies three folder levels below anything that
    // exists, so the start has to make the whole chain of folders before it can write a file.
    for (const QString& home : {empty.path(), folder() + QStringLiteral("/not/made/yet")}) {
        SCOPED_TRACE(home.toStdString());
        // The window and the connections of the previous home go before the variable changes, so
        // nothing opened under the old folder is mistaken for the new one. InitConstants then runs
        // again, after the variable is set and before the start.
        main.reset();
        App::state().CloseAll();
        qputenv("TARVELO_HOME", home.toUtf8());
        shell::InitConstants();
        start();
        EXPECT_FALSE(ended);
        EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
        ASSERT_NE(selection(), nullptr);
        // A new folder has no companies yet. The selection window still has to appear, with an
        // empty tree, instead of the program ending.
        EXPECT_EQ(selection()->TvwNewOld->topLevelItemCount(), 0);
        for (const char* file : {"Settings.mdb", "QNSYSDB.MDB", "QNDATSet1.mdb", "QNiDatDet.MDB", "QNDATM1.MDB",
                                 "QNDATF.MDB", "Tarvelo.ini"})
            EXPECT_TRUE(QFile::exists(home + QLatin1Char('/') + QLatin1String(file))) << file;
        EXPECT_TRUE(App::state().cnSystem.IsOpen());
        EXPECT_EQ(App::state().cnSystem.Path(), home + QStringLiteral("/QNSYSDB.MDB"));
        EXPECT_EQ(App::state().strDbPwd, QStringLiteral("qm7461kvz"));   // read from the settings written
    }
}

TEST_F(StartUpTest, StartUpFilesThatCannotBeReadOrWrittenEndTheProgramWithABoxNamingThem)
{
    // An ordinary file is put at this path by the second case. No folder can be made below a file,
    // so the failure does not depend on the rights of the account running the tests.
    const QString blocker = path(QStringLiteral("blocker"));
    const struct {
        const char* what;
        QString home;                  // TARVELO_HOME
        std::function<void()> spoil;
        QStringList says;              // the box's text holds each
    } cases[] = {
        {"corrupt settings file", folder(),
         [this] {
             QFile f(path(QStringLiteral("Settings.mdb")));
             // ASSERT_TRUE in a lambda returns from the lambda alone, which is also why the lambda
             // has to return void. The loop below goes on after a failure here, though the test is
             // already marked as failed.
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             // The content matters: these bytes lack SQLite's file header, which gives the "not a
             // database" error. An empty file would not do, since SQLite takes a file of zero
             // length for a new, empty database.
             f.write(QByteArray(4096, 'x'));
         },
         {QStringLiteral("Software has encountered a sever error of settings!"),
          QStringLiteral("file is not a database"), path(QStringLiteral("Settings.mdb"))}},
        {"folder that cannot be made", blocker + QStringLiteral("/home"),
         [&] {
             QFile f(blocker);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         {QStringLiteral("The program's data files could not be written in ") + blocker + QStringLiteral("/home."),
          QStringLiteral("Cannot create the folder")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Window, flag and recorded boxes outlive a case. Without this reset, an ended flag left
        // true by the first case would satisfy the check of the second, and the count of one box
        // would be wrong.
        main.reset();
        ended = false;
        boxes.Clear();
        // The damage is done after the old window is gone and before the next start, so it is the
        // start that meets it.
        c.spoil();
        qputenv("TARVELO_HOME", c.home.toUtf8());
        shell::InitConstants();
        boxes.AnswerDefault();
        start();
        EXPECT_TRUE(ended);
        ASSERT_EQ(boxes.boxes().size(), 1);
        for (const QString& part : c.says)
            EXPECT_TRUE(boxes.Last().text.contains(part)) << boxes.Last().text.toStdString();
        EXPECT_EQ(boxes.Last().title, QStringLiteral("Critical message"));
        EXPECT_EQ(selection(), nullptr);
    }
}

TEST_F(StartUpTest, EmptyServerInformationEndsTheProgram)
{
    // No row at all is what ends the program; compare the next test, where a row with an empty
    // server name is enough to start.
    execute(QStringLiteral("QNiDatDet.MDB"), QStringLiteral("delete from DataDet"));
    // Two boxes come one after the other in this path, so two answers are scripted.
    boxes.AnswerDefault(2);
    start();
    EXPECT_TRUE(ended);
    EXPECT_EQ(boxes.Texts(), (QStringList{QStringLiteral("Server and database information not found."),
                                          QStringLiteral("Please provide the server information then start.")}));
    EXPECT_EQ(boxes.Titles(), (QStringList{QStringLiteral("Information message"), QStringLiteral("Information message")}));
    // The program ends without leaving the system catalogue open.
    EXPECT_FALSE(App::state().cnSystem.IsOpen());
}

TEST_F(StartUpTest, ServerRowWithEmptyNameStillStarts)
{
    // The row stays and only its name is emptied. The start accepts it without a box, so it is the
    // presence of a row that counts and not what its name holds.
    execute(QStringLiteral("QNiDatDet.MDB"), QStringLiteral("update DataDet set ServerName = ''"));
    start();
    EXPECT_FALSE(ended);
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_NE(selection(), nullptr);
}

TEST_F(StartUpTest, LoadOpensCataloguesAndCollectsStockDirections)
{
    MDIPharma& w = start();
    EXPECT_FALSE(ended);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tarvelo Pharma Retail 1.9.96"));
    const lib::AppState& s = App::state();
    EXPECT_TRUE(s.cnSystem.IsOpen());
    EXPECT_TRUE(s.cnDatSet.IsOpen());
    // Unlike the two catalogues above, the server information is not kept open once the window has
    // loaded.
    EXPECT_FALSE(s.cnSrvInfo.IsOpen());
    // The catalogue's directions: purchases and goods received add, sales take away.
    const QStringList in = s.strInDocIds.split(QLatin1Char(','));
    // The lists are split into whole ids before the look-up. A search in the joined text would
    // find 92 inside a longer id such as 192.
    const QStringList out = s.strOutDocIds.split(QLatin1Char(','));
    EXPECT_TRUE(in.contains(QStringLiteral("92")));
    EXPECT_TRUE(in.contains(QStringLiteral("94")));
    EXPECT_TRUE(out.contains(QStringLiteral("93")));
    EXPECT_TRUE(out.contains(QStringLiteral("210")));
    EXPECT_FALSE(in.contains(QStringLiteral("210")));
    EXPECT_EQ(w.Panel(3), QStringLiteral("User: Not log in"));
    EXPECT_NE(selection(), nullptr);
}

TEST_F(StartUpTest, MissingStartUpFileIsCopiedAndExistingOnesKept)
{
    // The list's targets are made from its sources when missing; a row not marked "0" is skipped.
    execute(QStringLiteral("Settings.mdb"), QStringLiteral("delete from Files where MdlId = 16"));
    // Three rows, one for each outcome: Copied.mdb is missing and gets made, Skipped.mdb has '1'
    // in Ext1 and is passed over, and DataWork.mdb is already there and must not be replaced by
    // QNDATP.MDB.
    execute(QStringLiteral("Settings.mdb"),
            QStringLiteral("insert into Files (MdlId, FileType, Ext1, FrFile, ToFile) values "
                           "(16, '1', '0', 'QNDATP.MDB', 'Copied.mdb'), (16, '1', '1', 'QNDATP.MDB', 'Skipped.mdb'),"
                           "(16, '1', '0', 'QNDATP.MDB', 'DataWork.mdb')"));
    // Taken before the start, because the third row names this file as a target; the same size
    // afterwards shows that it was left alone.
    const auto before = QFileInfo(path(QStringLiteral("DataWork.mdb"))).size();
    start();
    EXPECT_FALSE(ended);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("Copied.mdb"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Skipped.mdb"))));
    EXPECT_EQ(QFileInfo(path(QStringLiteral("DataWork.mdb"))).size(), before);
}

TEST_F(StartUpTest, OkWithoutAYearAsksForOne)
{
    testsupport::MakeCompany(folder());
    start();
    shell::frmSelAccPhrm* sel = selection();
    ASSERT_NE(sel, nullptr);
    ASSERT_EQ(sel->TvwNewOld->topLevelItemCount(), 1);
    // Both clicks on OK below are refused with a box of their own, hence two answers.
    boxes.AnswerDefault(2);
    sel->cmdOk->click();
    // The first click came with no year picked. This one has the company's own row current, which
    // is refused as well: only the child rows stand for years.
    sel->TvwNewOld->setCurrentItem(sel->TvwNewOld->topLevelItem(0));
    sel->cmdOk->click();
    EXPECT_EQ(boxes.Texts(), (QStringList{QStringLiteral("Please select year."), QStringLiteral("Please select year.")}));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation Message"));
    EXPECT_TRUE(sel->isVisible());
    // An id of 0 means that no company is open.
    EXPECT_EQ(App::state().intNewId, 0);
}

TEST_F(StartUpTest, TreeListsCompaniesByNameWithTheirYears)
{
    // Zenith is made first and yet expected second, so the order in which companies were added
    // does not decide the order of the tree.
    testsupport::MakeCompany(folder(), {2, 3, QStringLiteral("Zenith"), QDate(2011, 4, 1), QDate(2012, 3, 31), QStringLiteral("00")});
    testsupport::MakeCompany(folder(), {1, 1, QStringLiteral("Alpha"), QDate(2010, 4, 1), QDate(2011, 3, 31), QStringLiteral("00")});
    // Year ids run across companies: Alpha has years 1 and 4, while year 3 belongs to Zenith. A
    // year therefore has to be placed by its company and not by its neighbours in the id order.
    testsupport::AddYear(folder(), 1, 4, QDate(2011, 4, 1), QDate(2012, 3, 31));
    start();
    QTreeWidget* tree = selection()->TvwNewOld;
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Alpha"));
    ASSERT_EQ(tree->topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("From   01/Apr/2010  To  31/Mar/2011"));
    EXPECT_EQ(tree->topLevelItem(0)->child(1)->text(0), QStringLiteral("From   01/Apr/2011  To  31/Mar/2012"));
    EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("Zenith"));
}

TEST_F(StartUpTest, OpeningAYearFillsStateStatusBarAndRepairsTheYear)
{
    const QString yearFile = testsupport::MakeCompany(folder());
    // A document row without a prefix.
    execute(yearFile, QStringLiteral("insert into SP (SPId, NewId, OldId, DocId, DocNo, DocPref) values (1, 1, 1, 210, 1, NULL)"));
    // The steps other subsystems add run on the open master file, after the shared lists.
    QStringList steps;
    // The step notes three flags: whether it was handed the shared master connection itself,
    // whether that is open, and whether the unit list already has columns.
    shell::AddOpeningStep(QStringLiteral("test"), [&steps](db::Connection& cnMaster) {
        steps << QStringLiteral("%1 %2 %3").arg(&cnMaster == &App::state().cnMaster).arg(cnMaster.IsOpen()).arg(
                     App::state().rsUnitList.columns.isEmpty() ? 0 : 1);
    });
    MDIPharma& w = start();
    const shell::frmLoginPharma* shownLogin = openYear(1);
    // The step holds the local list by reference, so an empty step takes its place under the same
    // name before that list goes out of scope. This comes ahead of the assertion below, which
    // could leave the test early.
    shell::AddOpeningStep(QStringLiteral("test"), {});
    ASSERT_NE(shownLogin, nullptr) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    // One entry shows that the step ran once. Its three ones say that the connection was the
    // shared one, that it was open and that the unit list had been loaded before the step.
    EXPECT_EQ(steps, QStringList{"1 1 1"});
    const lib::AppState& s = App::state();
    EXPECT_EQ(s.intNewId, 1);
    EXPECT_EQ(s.intOldId, 1);
    EXPECT_EQ(s.dtYrFrDt, QDate(2010, 4, 1));
    EXPECT_EQ(s.dtYrToDt, QDate(2011, 3, 31));
    EXPECT_EQ(s.strCompName, QStringLiteral("Alpha"));
    EXPECT_EQ(s.strCompCity, QStringLiteral("Pune"));
    EXPECT_EQ(s.strYrFilter, QStringLiteral("NewId = 1 And OldId = 1 And SttsId = '1'"));
    EXPECT_EQ(w.Panel(1), QStringLiteral("Alpha"));
    EXPECT_EQ(w.Panel(2), QStringLiteral("01-Apr-2010 - 31-Mar-2011"));
    for (const db::Connection* cn : {&s.cnMaster, &s.cnYear, &s.cnFormat, &s.cnSetting, &s.cnSecurity, &s.cnDataWork,
                                     &s.cnStkLog})
        EXPECT_TRUE(cn->IsOpen());
    // Equal addresses: cnYear3 is another name for the year connection and not a second one, so
    // closing or reopening either affects both.
    EXPECT_EQ(&s.cnYear3, &s.cnYear);
    // The row was inserted with a NULL prefix, so a value here can only come from the opening.
    EXPECT_FALSE(scalar(yearFile, QStringLiteral("select DocPref from SP where SPId = 1")).isNull());
    EXPECT_EQ(selection(), nullptr);
}

TEST_F(StartUpTest, OpeningGivesTheFilesOfAnEarlierVersionTheIndexesOfThisOne)
{
    const QString yearFile = testsupport::MakeCompany(folder());
    // Puts the year file back to an older layout: the five-column index goes and the two-column
    // one returns. The opening has to undo both halves, creating the one and dropping the other.
    execute(yearFile, QStringLiteral("DROP INDEX IX_OpStk_PrdId_NewId_OldId_GdnId_CostId; "
                                     "CREATE INDEX IX_OpStk_PrdId_GdnId ON OpStk (PrdId, GdnId)"));
    execute(QStringLiteral("M1.sdb"), QStringLiteral("DROP INDEX IX_ActMst_ActGrpId"));
    start();
    ASSERT_NE(openYear(1), nullptr) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    // sqlite_master holds a row for each index of a file, so the count is 1 where the index exists
    // and 0 where it does not.
    const QString count = QStringLiteral("select count(*) from sqlite_master where name = '%1'");
    EXPECT_EQ(scalar(yearFile, count.arg(QLatin1String("IX_OpStk_PrdId_NewId_OldId_GdnId_CostId"))).toInt(), 1);
    EXPECT_EQ(scalar(yearFile, count.arg(QLatin1String("IX_OpStk_PrdId_GdnId"))).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("M1.sdb"), count.arg(QLatin1String("IX_ActMst_ActGrpId"))).toInt(), 1);
}

// Every opening looks for the year's rows without a prefix: each table answers from an index
// of only those rows, so the look-up costs the same on a year of any size, and still finds
// such a row.
TEST_F(StartUpTest, TheRowsWithoutAPrefixAreLookedForInAnIndexOfOnlyThem)
{
    const QString yearFile = testsupport::MakeCompany(folder());
    // Row 7 has no prefix and row 8 has one. The first has to be found and mended by the opening,
    // the second has to come through unchanged.
    execute(yearFile, QStringLiteral("insert into File1 (File1Id, NewId, OldId, DocId, DocNo, DocPref) values (7, 1, 1, '67', 1, NULL); "
                                     "insert into File1 (File1Id, NewId, OldId, DocId, DocNo, DocPref) values (8, 1, 1, '67', 2, 'R')"));
    db::Connection year;
    year.Open(path(yearFile));
    for (const auto& [table, column] : {std::pair{"SP", "DocPref"}, std::pair{"SF1", "DocPrefix"},
                                        std::pair{"OpBal", "DocPref"}, std::pair{"File1", "DocPref"}}) {
        const QString lookUp = QStringLiteral("select 1 from %1 where %2 Is Null limit 1").arg(QLatin1String(table), QLatin1String(column));
        // Field 3, counted from zero, is the detail text of SQLite's query plan, the part that
        // names the index in use.
        const QString plan = year.OpenRecordset(QStringLiteral("explain query plan ") + lookUp)[3].toString();
        // The index name is built from table and column, and the column is not the same
        // everywhere: SF1 with DocPrefix gives IX_SF1_DocPrefix_WhereDocPrefixIsNull. An index
        // named otherwise fails here even if it covers the same rows.
        EXPECT_TRUE(plan.contains(QStringLiteral("INDEX IX_%1_%2_Where%2IsNull").arg(QLatin1String(table), QLatin1String(column))))
            << plan.toStdString();
        // Only File1 was given a row without a prefix, so its look-up yields 1 and the other three
        // yield 0. The limit inside the subquery keeps the count from going above 1.
        EXPECT_EQ(year.OpenRecordset(QStringLiteral("select count(*) from (") + lookUp + QLatin1Char(')'))[0].toInt(),
                  QLatin1String(table) == QLatin1String("File1") ? 1 : 0);
    }
    year.Close();
    start();
    ASSERT_NE(openYear(1), nullptr) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(scalar(yearFile, QStringLiteral("select count(*) from File1 where DocPref Is Null")).toInt(), 0);
    EXPECT_EQ(scalar(yearFile, QStringLiteral("select DocPref from File1 where File1Id = 8")).toString(), QStringLiteral("R"));
}

// Opening a company that has nothing to mend writes to none of its files and takes no write
// lock: it opens where nothing may be written (a read-only share or year) and while another
// computer saves. A mend that cannot be written does not stop the opening either.
TEST_F(StartUpTest, OpeningACompanyWithNothingToMendWritesNothing)
{
    const QString yearFile = testsupport::MakeCompany(folder());
    start();
    // The first opening uses up whatever there is to mend, so that any write seen in the later
    // ones would be needless.
    ASSERT_TRUE(shell::OpenCompanyYear(1, 1, QStringLiteral("Alpha")));   // mends what the copy lacks
    // The connections are closed first, so the bytes read below belong to files the program no
    // longer holds open.
    shell::CloseConnections();
    const QStringList files = {yearFile, QStringLiteral("M1.sdb"), QStringLiteral("F1.sdb"), QStringLiteral("X1.sdb"),
                               QStringLiteral("S1.sdb"), QStringLiteral("DataWork.mdb"), QStringLiteral("StockLog.mdb")};
    std::map<QString, QByteArray> before;
    for (const QString& f : files)
        before[f] = testsupport::FileBytes(path(f));
    {
        WriteRefusal refusal(folder());
        EXPECT_TRUE(shell::OpenCompanyYear(1, 1, QStringLiteral("Alpha")));
        // Zero refusals says more than a successful opening would: no write was even tried. An
        // opening that tried one and swallowed the error would still return true.
        EXPECT_EQ(refusal.Refused(), 0);
        shell::CloseConnections();
    }
    // Compares whole files, so a changed byte in any of the seven fails the test, even when the
    // rows read the same.
    for (const QString& f : files)
        EXPECT_EQ(testsupport::FileBytes(path(f)), before[f]) << f.toStdString();

    // Another computer's save holds the year's write lock.
    {
        testsupport::OtherComputerSave saving(path(yearFile));
        EXPECT_TRUE(shell::OpenCompanyYear(1, 1, QStringLiteral("Alpha")));
        shell::CloseConnections();
    }

    // A row without a prefix, in a year that cannot be written: the year opens as it is.
    execute(yearFile, QStringLiteral("insert into SP (SPId, NewId, OldId, DocId, DocNo, DocPref) values (1, 1, 1, 210, 1, NULL)"));
    {
        WriteRefusal refusal(folder());
        EXPECT_TRUE(shell::OpenCompanyYear(1, 1, QStringLiteral("Alpha")));
        // This time a write is attempted and turned away, and the opening still reports success.
        EXPECT_GT(refusal.Refused(), 0);
        shell::CloseConnections();
    }
    EXPECT_TRUE(scalar(yearFile, QStringLiteral("select DocPref from SP where SPId = 1")).isNull());
    // With writing possible again, the next opening makes the mend that was refused before, and
    // the prefix is no longer NULL.
    EXPECT_TRUE(shell::OpenCompanyYear(1, 1, QStringLiteral("Alpha")));
    EXPECT_EQ(scalar(yearFile, QStringLiteral("select DocPref from SP where SPId = 1")).toString(), QString());
    EXPECT_FALSE(scalar(yearFile, QStringLiteral("select DocPref from SP where SPId = 1")).isNull());
}

// A save killed before its commit synced anything leaves blank journals and a super-journal
// that nothing needs; the program's start and a company's opening remove them.
TEST_F(StartUpTest, LeftoversOfAKilledSaveGoAtTheStartAndAtTheOpening)
{
    const QString yearFile = testsupport::MakeCompany(folder());
    auto leave = [&](const QString& name, const QByteArray& content) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    };
    // Counts rollback journals and super-journals by their name patterns; the database files
    // themselves do not match.
    auto leftovers = [&] {
        return QDir(folder()).entryList({QStringLiteral("*-journal"), QStringLiteral("*-mj*")}, QDir::Files);
    };
    auto killedSave = [&](const QString& first, const QString& other) {
        // A journal whose header is still zeros has no pages to play back, so removing it loses
        // nothing. One with a written header would be needed to restore its database.
        leave(first + QStringLiteral("-journal"), QByteArray(1024, '\0'));
        leave(other + QStringLiteral("-journal"), QByteArray(1024, '\0'));
        // A super-journal holds the full path of each journal taking part, each ended by a zero
        // byte, so the list for two databases is two paths and two zero bytes.
        leave(first + QStringLiteral("-mjA0B1C29D3"),
              (path(first) + QStringLiteral("-journal")).toUtf8() + '\0' + (path(other) + QStringLiteral("-journal")).toUtf8() + '\0');
    };
    killedSave(QStringLiteral("QNSYSDB.MDB"), QStringLiteral("QNDATSet1.mdb"));
    // Two journals and one super-journal. The check makes sure the leftovers really exist before
    // the start is credited with removing them.
    ASSERT_EQ(leftovers().size(), 3);
    start();
    EXPECT_EQ(leftovers(), QStringList());

    // The first leftovers were laid beside the catalogues, for the start to find. These lie beside
    // a year file and the stock log, and it is the opening of the company that has to clear them.
    killedSave(yearFile, QStringLiteral("StockLog.mdb"));
    ASSERT_NE(openYear(1), nullptr) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(leftovers(), QStringList());
}

TEST_F(StartUpTest, PreferenceStringGetsItsFirstTwoPositions)
{
    // A stored string is filled up on the right with zeros to two positions: "1" becomes "10". One
    // that is already longer, such as "0123", stays as it is, and Null stays Null.
    struct Case {
        const char* stored;   // nullptr = Null
        const char* after;
    } cases[] = {{"", "00"}, {"1", "10"}, {"0123", "0123"}, {nullptr, nullptr}};
    testsupport::MakeCompany(folder());
    start();
    for (const Case& c : cases) {
        execute(QStringLiteral("QNSYSDB.MDB"), QStringLiteral("update NewMst set NewRes1 = ? where NewId = 1"),
                {c.stored ? db::Value(c.stored) : db::Value()});
        // Each pass opens the same year over the one already open, so the opening has to read the
        // value stored just above and not one kept from the pass before.
        ASSERT_TRUE(shell::OpenCompanyYear(1, 1, QStringLiteral("Alpha"), shell::StatusPanels(main.get())));
        const db::Value v = scalar(QStringLiteral("QNSYSDB.MDB"), QStringLiteral("select NewRes1 from NewMst where NewId = 1"));
        if (c.after)
            EXPECT_EQ(v.toString(), QString::fromLatin1(c.after)) << c.stored;
        else
            EXPECT_TRUE(v.isNull());
    }
}

// A year file name in OldMst that leads out of the program folder is not followed, even to a
// real year file there: the year is refused as one whose files cannot be opened.
TEST_F(StartUpTest, YearFileNamedOutsideTheProgramFolderIsNotOpened)
{
    const QString yearFile = testsupport::MakeCompany(folder());
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::copy(path(yearFile), elsewhere.filePath(yearFile)));
    // Climbs out of the program folder and down into the other one, which works only when both
    // share a parent folder.
    const QString outside = QStringLiteral("../") + QFileInfo(elsewhere.path()).fileName() + QLatin1Char('/') + yearFile;
    // Confirms that the climbing path reaches the real file. Otherwise the refusal below might
    // only mean that the file is missing.
    ASSERT_TRUE(QFileInfo::exists(folder() + QLatin1Char('/') + outside));
    start();
    // Both ways out are tried: a relative name with ".." in it and an absolute path. Each must be
    // refused with a box, with no year connection left open.
    for (const QString& name : {outside, elsewhere.filePath(yearFile)}) {
        SCOPED_TRACE(name.toStdString());
        execute(QStringLiteral("QNSYSDB.MDB"), QStringLiteral("update OldMst set DbName = ? where OldId = 1"), {name});
        boxes.AnswerDefault();
        EXPECT_FALSE(shell::OpenCompanyYear(1, 1, QStringLiteral("Alpha")));
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_TRUE(boxes.Last().text.contains(QStringLiteral("is not a file of the program folder")))
            << boxes.Last().text.toStdString();
        EXPECT_FALSE(App::state().cnYear.IsOpen());
        EXPECT_EQ(App::state().intNewId, 0);
        boxes.Clear();
    }
}

TEST_F(StartUpTest, MissingYearFileLeavesNothingHalfOpen)
{
    const QString yearFile = testsupport::MakeCompany(folder());
    // SQLite by default creates a database that is missing when it is opened, which is why the
    // test looks for this file once more at its end.
    QFile::remove(path(yearFile));
    MDIPharma& w = start();
    shell::frmSelAccPhrm* sel = selection();
    // The catalogue still lists the year although its file is gone, so it can be picked; the
    // failure comes only with OK.
    ASSERT_TRUE(sel->SelectYear(1));
    boxes.AnswerDefault();
    sel->cmdOk->click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("The files of this company and year could not be opened.")));
    EXPECT_EQ(boxes.Last().icon, ui::vbCritical);
    const lib::AppState& s = App::state();
    EXPECT_EQ(s.intNewId, 0);
    EXPECT_EQ(s.intOldId, 0);
    EXPECT_FALSE(s.cnMaster.IsOpen());
    EXPECT_FALSE(s.cnYear.IsOpen());
    // Only the connections of the company are closed again. The catalogue stays open and the
    // selection window stays up, so another year can be chosen.
    EXPECT_TRUE(s.cnDatSet.IsOpen());
    EXPECT_EQ(w.Panel(1), QString());
    EXPECT_TRUE(sel->isVisible());
    EXPECT_EQ(login(), nullptr);
    EXPECT_FALSE(QFile::exists(path(yearFile)));   // nothing was created in its place
}
