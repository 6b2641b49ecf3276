#pragma once
// Sends a finished page file to the text printer. The printer is named as the company's print
// settings give it: "LPT1" (any case) is the printer port, whose device or file the program's
// Tarvelo.ini names under [Printing] LPT1= (written over at every job); any other name is a
// printer queue of this computer, to which the file goes raw by the command of [Printing]
// RawCommand= (by default "lp -d <queue> -o raw <file>"), run with its arguments as a list,
// never through a shell. The page file is left where it is.

#include <QString>
#include <QStringList>

namespace print {

inline constexpr const char* kPortName = "LPT1";
inline constexpr const char* kDefaultRawCommand = "lp -d <queue> -o raw <file>";

// What Tarvelo.ini says of the text printer.
struct PortSettings {
    QString lpt1;         // device or file of the port; "" when none is set
    QString rawCommand;   // the command line with <queue> and <file> in place of the two names
};
// Reads [Printing] of the program folder's Tarvelo.ini (the default command when none is set).
PortSettings ReadPortSettings();

// The arguments of the raw command for a queue and a file: the command line split as a shell
// would split words (quotes kept together), <queue> and <file> replaced inside each word. The
// names never pass through a shell.
QStringList RawCommandArguments(const QString& commandLine, const QString& queue, const QString& file);

enum class SendFailure {
    None,
    Network,              // the port or the queue cannot be reached or written
    InvalidPrinterName,   // the port has no device or file set
    Other,                // anything else (number and description)
};

struct SendResult {
    SendFailure failure = SendFailure::None;
    int number = 0;
    QString description;
    bool Ok() const { return failure == SendFailure::None; }
};

// Sends the page file to the printer named; settings as read from Tarvelo.ini unless given.
SendResult SendPageFile(const QString& pageFile, const QString& printerName);
SendResult SendPageFile(const QString& pageFile, const QString& printerName, const PortSettings& settings);

// The box of a failed send: "Network Error." or "Invalid Printer Name." (critical, title
// "Message"), else the number, a line feed and the description (critical, title "Error").
void ShowSendFailure(const SendResult& result);

} // namespace print
