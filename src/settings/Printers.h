#pragma once
// The printers installed on this computer, as the company's text-printer setting offers and
// checks them. By default Qt's printer list; tests (and a computer without a print system)
// put their own list in place:
//
//   settings::SetPrinterSource([] { return settings::PrinterList{{"Epson", "Office"}, "Office"}; });

#include <QString>
#include <QStringList>
#include <functional>

namespace settings {

struct PrinterList {
    QStringList names;      // device names, in the order the system lists them
    QString defaultName;    // device name of the default printer; "" when there is none
};

using PrinterSource = std::function<PrinterList()>;

// The installed printers, through the source in place.
PrinterList InstalledPrinters();

// Puts a source in place and returns the one it replaced; an empty source means Qt's list.
PrinterSource SetPrinterSource(PrinterSource source);

// The name of the printer port offered after the installed printers.
inline constexpr const char* kPrinterPort = "LPT1";

} // namespace settings
