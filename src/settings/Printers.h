#pragma once
// The printers installed on this computer, as the company's text-printer setting offers and
// checks them: the library's one list, which tests replace:
//
//   settings::SetPrinterSource([] { return settings::PrinterList{{"Counter", "Office"}, "Office"}; });

#include "lib/PrnSettings.h"

namespace settings {

using PrinterList = lib::PrinterList;
using PrinterSource = lib::InstalledPrintersSource;

inline PrinterList InstalledPrinters()
{
    return lib::InstalledPrinters();
}

// Puts a source in place and returns the one it replaced; an empty source means Qt's list.
inline PrinterSource SetPrinterSource(PrinterSource source)
{
    return lib::SetInstalledPrintersSource(std::move(source));
}

// The name of the printer port offered after the installed printers.
inline constexpr const char* kPrinterPort = "LPT1";

} // namespace settings
