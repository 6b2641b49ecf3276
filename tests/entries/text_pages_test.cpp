// The text-page frame of the layouts and one print job: margins, fixed lines and the item area,
// the page turn with its carried- and brought-forward lines, wrapped names that go on under the
// B/F line, the page file in the print folder sent to the text printer, and the refusals: a
// print folder that is no absolute writable folder, a page file that cannot be written whole,
// a printer that cannot be reached.

#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "lib/PrnSettings.h"
#include "platform/sys/ProgramFolder.h"
#include "printing/text/TextPage.h"
#include "printing/text/TextPrintJob.h"
#include "printing/text/mdlTextPrint.h"
#include "support/CompanyYearTest.h"
#include "support/FileContents.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// Prints small pages through TextPrintJob into a temporary folder and reads back the page file and
// what reached the printer. SetUp gives each test its own folder, names it beside printer LPT1 in
// the single PrintSet row, and maps LPT1 in Tarvelo.ini to a plain file there, so the sent bytes
// can be compared. A test opens a job by file name, adds lines directly or through a TextPager,
// then calls Finish, whose result tells whether the page was sent. Refusals show as a false result
// and a message box, and mostly also as a port file that does not exist.
class TextPages : public CompanyYearTest {
protected:
    void SetUp() override
    {
        CompanyYearTest::SetUp();
        ASSERT_TRUE(printDir.isValid());
        setPrintSet(QStringLiteral("LPT1"), printDir.path());
        setPort(printDir.filePath(QStringLiteral("lpt1.out")));
    }
    void TearDown() override
    {
        // The source is set for the whole process, so the printer faked by the raw command test
        // would otherwise still be there for later tests.
        lib::SetInstalledPrintersSource({});
        CompanyYearTest::TearDown();
    }
    void setPrintSet(const QString& printer, const QString& folder)
    {
        // The old row goes first, so a second call within a test replaces the folder given by
        // SetUp and PrintSetId 1 can be used again.
        App::state().cnSetting.Execute(QStringLiteral("delete from PrintSet"));
        App::state().cnSetting.Execute(
            QStringLiteral("insert into PrintSet (PrintSetId, NewId, PrintName, LocFldr) values (1, 1, ?, ?)"),
            {printer, folder});
    }
    void setPort(const QString& port)
    {
        // The object is local on purpose: its destructor writes the value to the file, so a job
        // opened afterwards reads the new port.
        QSettings ini(sys::InProgramFolder(QStringLiteral("Tarvelo.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Printing/LPT1"), port);
    }
    QString port() const { return printDir.filePath(QStringLiteral("lpt1.out")); }
    QStringList fileLines(const QString& path) const
    {
        QString text = QString::fromLatin1(testsupport::FileBytes(path));
        EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
        // Without this cut, split would add an empty entry after the last CRLF. A blank last line
        // still counts: "a", CRLF, CRLF gives "a" and "".
        text.chop(2);
        return text.split(QStringLiteral("\r\n"));
    }

    QTemporaryDir printDir;
};

// A small layout on the frame: pages of 12 lines, margins 1 and 1, a heading of 2 lines, a page
// end of 2 (C/F and page number), a final foot of 2; items of a name wrapped at 8 and an amount.
struct ToyLayout {
    struct Row {
        QString name;
        double amount;
    };
    static void Print(printing::TextPrintJob& job, const std::vector<Row>& rows)
    {
        printing::TextPager pager(job, printing::Margins{1, 1}, 12);
        double total = 0;
        // Page 1 calls this directly, because onPageStart would also print a B/F line, and nothing
        // has been brought forward yet.
        auto heading = [&] {
            pager.Fixed(QStringLiteral("HEAD ") + QString::number(pager.Page()));
            pager.Fixed(QStringLiteral("----"));
        };
        // Runs at a page turn while Page() still gives the page being closed. The total already
        // holds the row being printed, so in the long name case C/F is 5 + 5 = 10.00 although the
        // name ends overleaf.
        pager.onPageEnd = [&] {
            pager.Fixed(QStringLiteral(" C/F ") + lib::FmtAmt(total, 2));
            pager.Fixed(QStringLiteral("Page No ") + QString::number(pager.Page()));
        };
        pager.onPageStart = [&] {
            heading();
            // Item, unlike Fixed, takes a line of the item area. Page 2 of the long name case
            // therefore fills its six lines with B/F, two name pieces and three blanks.
            pager.Item(QStringLiteral(" B/F ") + lib::FmtAmt(total, 2));
        };
        // Two margin lines, two of heading and two of foot leave 12 - 6 = 6 item lines. The page
        // end and the final foot share the last two, so both must keep the same height or the
        // pages lose their length.
        pager.SetFixedLines(1 + 1 + 2 + 2);
        pager.TopMargin();
        heading();
        for (const Row& r : rows) {
            QStringList lines = printing::WrapText(r.name, 8);
            total += r.amount;
            // Only the first piece carries the amount. Index 0 exists even for an empty name,
            // since WrapText then returns one empty piece.
            lines[0] = printing::QnSpcmnge(8, lines[0], 0) + printing::QnSpcmnge(8, lib::FmtAmt(r.amount, 2), 1);
            pager.Items(lines);
        }
        // Blank lines push the foot down to its fixed place: two rows get four of them, six rows
        // none.
        pager.FillItemArea();
        pager.Fixed(QStringLiteral("TOTAL ") + lib::FmtAmt(total, 2));
        pager.Fixed(QStringLiteral("END"));
        pager.BottomMargin();
    }
};

// Even empty text or a width of 0 yields one empty piece, so callers can take the first piece
// without a check.
TEST_F(TextPages, WrapTextCutsPiecesOfTheWidth)
{
    EXPECT_EQ(printing::WrapText(QStringLiteral("ABCDEFGHIJ"), 4), (QStringList{"ABCD", "EFGH", "IJ"}));
    EXPECT_EQ(printing::WrapText(QStringLiteral("ABCD"), 4), (QStringList{"ABCD"}));
    EXPECT_EQ(printing::WrapText(QString(), 4), (QStringList{""}));
    EXPECT_EQ(printing::WrapText(QStringLiteral("AB"), 0), (QStringList{""}));
}

// The turn waits for a further line instead of coming when the area fills. Six one-line rows stay
// on one page; five rows and a name of three pieces need eight lines, so two pieces move to page
// 2.
TEST_F(TextPages, ItemAreaTurnsOnlyWhenALineIsLeftAndWrappedNamesGoOnUnderBroughtForward)
{
    struct Case {
        const char* what;
        std::vector<ToyLayout::Row> rows;
        QStringList lines;
    } cases[] = {
        {"fits one page, area filled",
         {{"Alpha", 1}, {"Beta", 2}},
         {"", "HEAD 1", "----", "Alpha       1.00", "Beta        2.00", "", "", "", "", "TOTAL 3.00", "END", ""}},
        {"exactly full: the last row turns no page",
         {{"A", 1}, {"B", 1}, {"C", 1}, {"D", 1}, {"E", 1}, {"F", 1}},
         {"", "HEAD 1", "----", "A           1.00", "B           1.00", "C           1.00", "D           1.00",
          "E           1.00", "F           1.00", "TOTAL 6.00", "END", ""}},
        {"a name ending past the page goes on under B/F, the last row included",
         {{"A", 1}, {"B", 1}, {"C", 1}, {"D", 1}, {"E", 1}, {"LongNameGoesOnAndOn", 5}},
         {"", "HEAD 1", "----", "A           1.00", "B           1.00", "C           1.00", "D           1.00",
          "E           1.00", "LongName    5.00", " C/F 10.00", "Page No 1", "",
          "", "HEAD 2", "----", " B/F 10.00", "GoesOnAn", "dOn", "", "", "", "TOTAL 10.00", "END", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        printing::TextPrintJob job;
        ASSERT_TRUE(job.OpenInPrintFolder(QStringLiteral("Toy.txt")));
        ToyLayout::Print(job, c.rows);
        ASSERT_TRUE(job.Finish());
        EXPECT_EQ(fileLines(printDir.filePath(QStringLiteral("Toy.txt"))), c.lines);
        EXPECT_EQ(c.lines.size() % 12, 0);
    }
}

// Without a row for the type there are no margins at all, not zeros. With rows 900 and 901 both
// present, the values of 900 win.
TEST_F(TextPages, MarginsAreTheFirstFrmt1RowOfTheType)
{
    App::state().cnFormat.Execute(QStringLiteral("delete from Frmt1 where DocId = 67"));
    EXPECT_FALSE(printing::ReadMargins(App::state().cnFormat, 67));
    App::state().cnFormat.Execute(
        QStringLiteral("insert into Frmt1 (FrmtId, DocId, FrmtName, TopMargin, BotMargin) values (900, 67, 'RV', 2, 3)"));
    App::state().cnFormat.Execute(
        QStringLiteral("insert into Frmt1 (FrmtId, DocId, FrmtName, TopMargin, BotMargin) values (901, 67, 'RV2', 7, 7)"));
    const auto m = printing::ReadMargins(App::state().cnFormat, 67);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->top, 2);
    EXPECT_EQ(m->bottom, 3);
}

TEST_F(TextPages, JobWritesInThePrintFolderAndSendsTheSameBytesToThePort)
{
    printing::TextPrintJob job;
    ASSERT_TRUE(job.OpenInPrintFolder(QStringLiteral("RptRVWP.txt")));
    job.Line(QStringLiteral("\x12 RECEIPT"));
    job.Blank(2);
    ASSERT_TRUE(job.Finish());
    const QString page = printDir.filePath(QStringLiteral("RptRVWP.txt"));
    EXPECT_EQ(job.Path(), page);
    EXPECT_EQ(testsupport::FileBytes(page), QByteArray("\x12 RECEIPT\r\n\r\n\r\n"));
    EXPECT_EQ(testsupport::FileBytes(port()), testsupport::FileBytes(page));
}

// The PrintSet name "counter" finds the installed "Counter", so case does not matter, and the
// command receives the name as PrintSet spells it. The script exits with 3 on any other spelling
// and then writes no queue.out.
TEST_F(TextPages, AnInstalledPrinterGetsThePageThroughTheRawCommand)
{
    lib::SetInstalledPrintersSource([] { return lib::PrinterList{{QStringLiteral("Counter")}, QStringLiteral("Counter")}; });
    setPrintSet(QStringLiteral("counter"), printDir.path());
    const QString script = printDir.filePath(QStringLiteral("raw.sh"));
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("#!/bin/sh\n[ \"$1\" = counter ] || exit 3\ncat \"$2\" > '%1'\n")
                .arg(printDir.filePath(QStringLiteral("queue.out")))
                .toUtf8());
    // Closing flushes the script to disk; Linux also refuses to run a file that is still open for
    // writing.
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    QSettings(sys::InProgramFolder(QStringLiteral("Tarvelo.ini")), QSettings::IniFormat)
        .setValue(QStringLiteral("Printing/RawCommand"), script + QStringLiteral(" <queue> <file>"));

    printing::TextPrintJob job;
    ASSERT_TRUE(job.OpenInPrintFolder(QStringLiteral("Q.txt")));
    job.Line(QStringLiteral("queued"));
    ASSERT_TRUE(job.Finish());
    EXPECT_EQ(testsupport::FileBytes(printDir.filePath(QStringLiteral("queue.out"))), QByteArray("queued\r\n"));
    EXPECT_FALSE(QFile::exists(port()));
}

TEST_F(TextPages, APrintFolderThatIsNoAbsoluteWritableFolderPrintsNothing)
{
    QFile plain(printDir.filePath(QStringLiteral("plain-file")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    for (const QString& folder : {QStringLiteral("prints"), plain.fileName()}) {
        SCOPED_TRACE(folder.toStdString());
        setPrintSet(QStringLiteral("LPT1"), folder);
        // Cleared in each round so that the count of one below belongs to this folder alone.
        boxes.Clear();
        boxes.AnswerDefault();
        printing::TextPrintJob job;
        EXPECT_FALSE(job.OpenInPrintFolder(QStringLiteral("Bill.txt")));
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("The print folder \"") + folder + "\" is not a folder"))
            << boxes.Last().text.toStdString();
        EXPECT_EQ(boxes.Last().icon, ui::vbCritical);
    }
    EXPECT_FALSE(QFile::exists(port()));
    // The relative name must not be resolved against the program folder either.
    EXPECT_FALSE(QFile::exists(QDir(sys::ProgramFolder()).filePath(QStringLiteral("prints/Bill.txt"))));
}

TEST_F(TextPages, AFailedWriteEndsThePrintWithOneBoxAndSendsNothing)
{
    printing::TextPrintJob job;
    ASSERT_TRUE(job.OpenInPrintFolder(QStringLiteral("Big.txt")));
    // The shortest line takes 41 bytes with its CRLF, so the page needs over 200,000 bytes, far
    // beyond the limit set below.
    for (int i = 0; i < 5000; ++i)
        job.Line(QStringLiteral("line %1 of a page file that will not fit").arg(i));
    // Files of this process may grow no further than 1000 bytes while the page is written.
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // By default this signal ends the process; when it is ignored, the write past the limit fails
    // with an error that the job can report.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // Only the soft limit is lowered, as a process may raise that again up to its hard limit
    // without special rights.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    boxes.AnswerDefault();
    const bool sent = job.Finish();
    // Limit and signal are put back before the checks, because a failing ASSERT leaves the test at
    // once.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(sent);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.Last().text.contains(QStringLiteral("could not be written whole")));
    EXPECT_TRUE(boxes.Last().text.endsWith(QStringLiteral("Nothing was printed.")));
    EXPECT_FALSE(QFile::exists(port()));
}

// The page is written before the port is looked up, so a missing port loses the print but not the
// file.
TEST_F(TextPages, APortWithoutDeviceShowsInvalidPrinterNameAndKeepsThePage)
{
    setPort(QString());
    boxes.Expect(QStringLiteral("Invalid Printer Name."));
    printing::TextPrintJob job;
    ASSERT_TRUE(job.OpenInPrintFolder(QStringLiteral("Kept.txt")));
    job.Line(QStringLiteral("kept"));
    EXPECT_FALSE(job.Finish());
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Message"));
    EXPECT_EQ(testsupport::FileBytes(printDir.filePath(QStringLiteral("Kept.txt"))), QByteArray("kept\r\n"));
}

} // namespace
