// Text page files and the printer port: the single-byte page file with its line ends and
// control bytes, the port and queue a page file is sent to, the argument list of the raw
// command, and the box of each failure.

#include "platform/print/PageFile.h"
#include "platform/print/PrinterPort.h"
#include "platform/sys/ProgramFolder.h"
#include "support/FileContents.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedBoxes.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Writes page files with PageFile, hands them to SendPageFile and compares the bytes that arrive.
// A temporary folder takes the place of the devices: a plain file is the port and a shell script
// is the raw command, so no printer is needed. The name LPT1 leads to the port file, the queue
// names used here to the raw command. A failed SendResult then goes to ShowSendFailure, and the
// scripted boxes record what it shows. The helpers use fixed file names, so a second call within a
// test replaces the first one's file.
class PrintPort : public ProgramFolderTest {
protected:
    QString page(const QString& name = QStringLiteral("page.txt")) const { return dir.filePath(name); }

    // A page file of two lines with the control bytes.
    QString writePage()
    {
        print::PageFile f;
        EXPECT_TRUE(f.Open(page()));
        f.WriteLine(QStringLiteral("\x0e\x0fTarvelo\x12"));
        f.WriteLine(QStringLiteral("Total 12.50"));
        // Closed before the path is handed out, so that whoever sends the file finds both lines on
        // disk.
        EXPECT_TRUE(f.Close());
        return page();
    }

    // A script that copies its last argument to `out` and records its arguments, one a line.
    QString recordingScript(const QString& out, int exitCode = 0)
    {
        const QString script = dir.filePath(QStringLiteral("rawprint.sh"));
        QFile f(script);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // QString::arg fills %1 in both places and leaves printf's %s alone. The quoted "$@" keeps
        // an argument with blanks whole, and the second loop ends with the last argument in
        // `last`. The exit comes after the copy, so a script told to fail has still written its
        // output.
        f.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1.args'\n"
                               "for a in \"$@\"; do last=\"$a\"; done\ncat \"$last\" > '%1'\nexit %2\n")
                    .arg(out)
                    .arg(exitCode)
                    .toUtf8());
        // Must come before the script is run: Linux refuses to execute a file that is still open
        // for writing.
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        return script;
    }

    QTemporaryDir dir;
    ScriptedBoxes boxes;
};

TEST_F(PrintPort, PageFileIsSingleByteWithCrLfAndControlBytesKept)
{
    struct Case {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {QStringLiteral("Plain"), "Plain"},
        {QStringLiteral("\x0e\x0f" "Bold\x12"), "\x0e\x0f" "Bold\x12"},
        {QString::fromUtf8("Caf\u00e9 \u20ac5"), "Caf\xe9 \x80" "5"},          // Latin-1 and the euro of 1252
        {QString::fromUtf8("\u20b9 100 \u0915"), "? 100 ?"},                   // no rupee sign nor Devanagari
        {QString::fromUtf8("\U0001F600x"), "?x"},                              // one "?" for a pair
        {QString(), ""},
    };
    print::PageFile f;
    ASSERT_TRUE(f.Open(page()));
    QByteArray expected;
    // Each text is checked alone and also written to one file, where it must be followed by CR LF;
    // the empty text still makes a line.
    for (const Case& c : cases) {
        EXPECT_EQ(print::ToSingleByte(c.text), c.bytes) << c.text.toStdString();
        f.WriteLine(c.text);
        expected += c.bytes + "\r\n";
    }
    ASSERT_TRUE(f.Close());
    // One for each row of the table, so a new row changes this number.
    EXPECT_EQ(f.Lines(), 6);
    EXPECT_EQ(testsupport::FileBytes(page()), expected);
}

TEST_F(PrintPort, PageFileReplacesAnOldFileAndReportsOneThatCannotBeMade)
{
    // The old file has 31 bytes and the new page 25, so without truncation the last 6 old bytes
    // would remain.
    QFile old(page());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older and longer page file\r\n");
    old.close();
    writePage();
    EXPECT_EQ(testsupport::FileBytes(page()), QByteArray("\x0e\x0fTarvelo\x12\r\nTotal 12.50\r\n"));

    print::PageFile bad;
    EXPECT_FALSE(bad.Open(dir.filePath(QStringLiteral("no/such/folder/page.txt"))));
    EXPECT_TRUE(bad.Failed());
    EXPECT_FALSE(bad.ErrorText().isEmpty());
}

TEST_F(PrintPort, LptOneCopiesThePageOverThePortFileWhateverItsCase)
{
    const QString file = writePage();
    const QString port = dir.filePath(QStringLiteral("lpt1.dev"));
    QFile before(port);
    ASSERT_TRUE(before.open(QIODevice::WriteOnly));
    before.write(QByteArray(500, 'x'));   // the last job, longer: written over, not appended to
    before.close();
    // The name is matched without regard to case or blanks around it. The second pass writes over
    // the first one's copy, so appending would show as a doubled file.
    for (const char* name : {"LPT1", " lpt1 "}) {
        const print::SendResult r = print::SendPageFile(file, QString::fromLatin1(name), {port, {}});
        EXPECT_TRUE(r.Ok()) << r.description.toStdString();
        EXPECT_EQ(testsupport::FileBytes(port), testsupport::FileBytes(file));
    }
    EXPECT_TRUE(QFile::exists(file));   // the page file stays
}

TEST_F(PrintPort, PortSettingsComeFromTheProgramIni)
{
    const print::PortSettings none = print::ReadPortSettings();
    EXPECT_EQ(none.lpt1, QString());
    EXPECT_EQ(none.rawCommand, QStringLiteral("lp -d <queue> -o raw <file>"));
    {
        // The inner scope matters: QSettings writes its changes to the file when it is destroyed,
        // before the send below reads them.
        QSettings ini(sys::InProgramFolder(QStringLiteral("Tarvelo.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Printing/LPT1"), dir.filePath(QStringLiteral("port.out")));
    }
    const QString file = writePage();
    // Called without settings, so SendPageFile has to take the port from the ini itself.
    EXPECT_TRUE(print::SendPageFile(file, QStringLiteral("LPT1")).Ok());
    EXPECT_EQ(testsupport::FileBytes(dir.filePath(QStringLiteral("port.out"))), testsupport::FileBytes(file));
    // The database section is still there.
    QSettings ini(sys::InProgramFolder(QStringLiteral("Tarvelo.ini")), QSettings::IniFormat);
    EXPECT_FALSE(ini.value(QStringLiteral("Database/Password")).toString().isEmpty());
}

TEST_F(PrintPort, RawCommandWordsAreSplitAndFilledNeverPassedToAShell)
{
    // The command is split into words before the names are filled in, so the blank in "Bill 1.txt"
    // doesn't make a second argument.
    EXPECT_EQ(print::RawCommandArguments(QStringLiteral("lp -d <queue> -o raw <file>"), QStringLiteral("Counter"),
                                         QStringLiteral("/p/Bill 1.txt")),
              (QStringList{"lp", "-d", "Counter", "-o", "raw", "/p/Bill 1.txt"}));
    // Names with shell characters stay one word each; a queue named like a placeholder is not filled again.
    EXPECT_EQ(print::RawCommandArguments(QStringLiteral("\"/opt/my print\" --queue=<queue> <file>"),
                                         QStringLiteral("a;rm -rf x <file>"), QStringLiteral("$(x).txt")),
              (QStringList{"/opt/my print", "--queue=a;rm -rf x <file>", "$(x).txt"}));

    const QString out = dir.filePath(QStringLiteral("queue.out"));
    const QString script = recordingScript(out);
    const QString file = writePage();
    const print::SendResult r =
        print::SendPageFile(file, QStringLiteral("Office; touch pwned"), {QString(), script + QStringLiteral(" -d <queue> <file>")});
    ASSERT_TRUE(r.Ok()) << r.description.toStdString();
    EXPECT_EQ(testsupport::FileBytes(out), testsupport::FileBytes(file));
    // The queue name arrives whole as one argument, on one line; a shell would have ended the
    // command at the semicolon.
    EXPECT_EQ(testsupport::FileBytes(out + QStringLiteral(".args")),
              (QStringLiteral("-d\nOffice; touch pwned\n") + file + QStringLiteral("\n")).toUtf8());
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("pwned"))));
}

TEST_F(PrintPort, EachFailureShowsItsBox)
{
    const QString file = writePage();
    // Starts and copies the page but exits with 1, so the failure can come from the exit status
    // alone.
    const QString failing = recordingScript(dir.filePath(QStringLiteral("q.out")), 1);
    // The settings are the port file, then the raw command. A command that runs and fails is a
    // Network failure, one that can't be started is Other. An empty text means that the message is
    // checked just for its "53" first line.
    struct Case {
        const char* what;
        QString file;
        QString printer;
        print::PortSettings settings;
        print::SendFailure failure;
        QString text;
        QString title;
    } cases[] = {
        {"port not set", file, "LPT1", {}, print::SendFailure::InvalidPrinterName, "Invalid Printer Name.", "Message"},
        {"port unreachable", file, "LPT1", {dir.filePath("no/such/dev"), {}}, print::SendFailure::Network,
         "Network Error.", "Message"},
        {"queue refuses", file, "Office", {{}, failing + " <queue> <file>"}, print::SendFailure::Network,
         "Network Error.", "Message"},
        {"no command", file, "Office", {{}, dir.filePath("no-such-command") + " <file>"}, print::SendFailure::Other,
         "", "Error"},
        {"page missing", dir.filePath("gone.txt"), "LPT1", {dir.filePath("p.out"), {}}, print::SendFailure::Other,
         "53\nFile not found: " + dir.filePath("gone.txt"), "Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const print::SendResult r = print::SendPageFile(c.file, c.printer, c.settings);
        EXPECT_EQ(r.failure, c.failure);
        // Cleared for each row, so the count of one box below covers this failure alone.
        boxes.Clear();
        boxes.AnswerDefault();
        print::ShowSendFailure(r);
        ASSERT_EQ(boxes.boxes().size(), 1);
        if (!c.text.isEmpty())
            EXPECT_EQ(boxes.Last().text, c.text);
        else
            EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("53\n"))) << boxes.Last().text.toStdString();
        EXPECT_EQ(boxes.Last().title, c.title);
        EXPECT_EQ(boxes.Last().icon, ui::vbCritical);
    }
    // No failure, whether at the port or in the command, may cost the user the page file.
    EXPECT_TRUE(QFile::exists(file));
}

} // namespace
