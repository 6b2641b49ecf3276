/*
 * Sends a finished page file by one of two routes: its bytes are copied straight to the configured
 * port, or an external command is run with the queue name and the file's path. SendPageFile picks
 * the route by the printer name, and the calling thread waits until the copy or the command ends.
 * Each step returns a SendResult, which ShowSendFailure turns into a message. A page file must be
 * closed before it is sent, because PageFile holds its last lines in memory until then.
 */
#include "platform/print/PrinterPort.h"

#include "platform/sys/ProgramFolder.h"
#include "platform/ui/MsgBox.h"

#include <QFile>
#include <QProcess>
#include <QSettings>

namespace print {

namespace {

constexpr int kErrBadFileName = 52;
constexpr int kErrFileNotFound = 53;
constexpr int kErrPathNotFound = 76;
constexpr int kRawCommandWaitMs = 60 * 1000;

SendResult Failed(SendFailure kind, int number, const QString& description)
{
    return SendResult{kind, number, description};
}

// Opens the port by name as if it were a file. Unbuffered, so a device error shows in the write's
// result rather than later.
SendResult CopyToPort(const QByteArray& bytes, const PortSettings& settings)
{
    const QString port = settings.lpt1.trimmed();
    if (port.isEmpty())
        return Failed(SendFailure::InvalidPrinterName, kErrBadFileName, QStringLiteral("Bad file name or number"));
    QFile out(port);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return Failed(SendFailure::Network, kErrPathNotFound, out.errorString());
    if (out.write(bytes) != bytes.size() || !out.flush())
        return Failed(SendFailure::Network, kErrPathNotFound, out.errorString());
    out.close();
    return {};
}

SendResult SendToQueue(const QString& pageFile, const QString& queue, const PortSettings& settings)
{
    // ReadPortSettings supplies the default only when the key is absent; this also covers a key
    // present but blank, and settings passed in by a caller.
    const QString line = settings.rawCommand.trimmed().isEmpty() ? QString::fromLatin1(kDefaultRawCommand)
                                                                 : settings.rawCommand;
    QStringList args = RawCommandArguments(line, queue, pageFile);
    if (args.isEmpty())
        return Failed(SendFailure::Other, kErrFileNotFound, QStringLiteral("No print command is set"));
    // Program and arguments go to QProcess separately, with no shell between, so blanks or quotes
    // in a queue name need no escaping.
    const QString program = args.takeFirst();
    QProcess p;
    // Puts the command's error output into the same stream, so the description below holds it
    // whichever channel was used.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args, QIODevice::ReadOnly);
    if (!p.waitForStarted())
        return Failed(SendFailure::Other, kErrFileNotFound,
                      QStringLiteral("The print command %1 cannot be run: %2").arg(program, p.errorString()));
    if (!p.waitForFinished(kRawCommandWaitMs)) {
        p.kill();
        // Waits for the killed process to end before p is destroyed.
        p.waitForFinished();
        return Failed(SendFailure::Network, kErrPathNotFound, QStringLiteral("The printer queue does not answer"));
    }
    // The exit code means something only after a normal exit, so a crash counts as a failure
    // whatever the code.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return Failed(SendFailure::Network, kErrPathNotFound, QString::fromLocal8Bit(p.readAll()).trimmed());
    return {};
}

} // namespace

PortSettings ReadPortSettings()
{
    QSettings ini(sys::InProgramFolder(QStringLiteral("Tarvelo.ini")), QSettings::IniFormat);
    PortSettings s;
    // A missing key gives an empty string, which CopyToPort refuses as an invalid printer name.
    s.lpt1 = ini.value(QStringLiteral("Printing/LPT1")).toString();
    s.rawCommand = ini.value(QStringLiteral("Printing/RawCommand"), QString::fromLatin1(kDefaultRawCommand)).toString();
    return s;
}

QStringList RawCommandArguments(const QString& commandLine, const QString& queue, const QString& file)
{
    // Split before the names are put in, so a queue "Front Desk" stays one argument even where
    // <queue> stands unquoted.
    QStringList args = QProcess::splitCommand(commandLine);
    for (QString& a : args) {
        // One pass over the word, so a queue name holding "<file>" is not replaced again.
        QString out;
        // Placeholders match in small letters only and may stand inside a word: "-d<queue>" with
        // queue "Office" gives "-dOffice".
        for (qsizetype i = 0; i < a.size();) {
            if (a.mid(i, 7) == QLatin1String("<queue>")) {
                out += queue;
                i += 7;
            } else if (a.mid(i, 6) == QLatin1String("<file>")) {
                out += file;
                i += 6;
            } else {
                out += a.at(i++);
            }
        }
        a = out;
    }
    return args;
}

SendResult SendPageFile(const QString& pageFile, const QString& printerName)
{
    return SendPageFile(pageFile, printerName, ReadPortSettings());
}

SendResult SendPageFile(const QString& pageFile, const QString& printerName, const PortSettings& settings)
{
    // Opened for both routes, so an unreadable page file is reported before a port is opened or a
    // command started.
    QFile in(pageFile);
    if (!in.open(QIODevice::ReadOnly))
        return Failed(SendFailure::Other, kErrFileNotFound, QStringLiteral("File not found: ") + pageFile);
    if (printerName.trimmed().compare(QLatin1String(kPortName), Qt::CaseInsensitive) == 0)
        return CopyToPort(in.readAll(), settings);
    // Released first, so the command does not find the file still held open here.
    in.close();
    return SendToQueue(pageFile, printerName.trimmed(), settings);
}

// Does nothing for a success, so any result can be passed in. Only the Other kind shows its number
// and description; for the two fixed messages the detail stays in the result.
void ShowSendFailure(const SendResult& result)
{
    switch (result.failure) {
    case SendFailure::None:
        return;
    case SendFailure::Network:
        ui::MsgBox(QStringLiteral("Network Error."), ui::vbCritical, QStringLiteral("Message"));
        return;
    case SendFailure::InvalidPrinterName:
        ui::MsgBox(QStringLiteral("Invalid Printer Name."), ui::vbCritical, QStringLiteral("Message"));
        return;
    case SendFailure::Other:
        ui::MsgBox(QString::number(result.number) + QLatin1Char('\n') + result.description, ui::vbCritical,
                   QStringLiteral("Error"));
        return;
    }
}

} // namespace print
