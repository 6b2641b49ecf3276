/*
 * Lists the printers through a replaceable source and falls back to Qt's own query while that
 * source is empty.
 */
#include "settings/Printers.h"

#include <QPrinterInfo>

namespace settings {

namespace {

PrinterSource& source()
{
    static PrinterSource s;
    return s;
}

PrinterList qtPrinters()
{
    return PrinterList{QPrinterInfo::availablePrinterNames(), QPrinterInfo::defaultPrinterName()};
}

} // namespace

PrinterList InstalledPrinters()
{
    return source() ? source()() : qtPrinters();
}

PrinterSource SetPrinterSource(PrinterSource s)
{
    // The old source is moved out first, before the assignment overwrites it.
    PrinterSource previous = std::move(source());
    source() = std::move(s);
    return previous;
}

} // namespace settings
