/*
 * Maps a print-format code to the function that prints a bill, and runs that function with its
 * failures turned into a message box. Registering writes to one process-wide list; look-ups go
 * through Filled(), which puts the program's own layouts in on first use. PrintSavedBill reads the
 * company's code for the document type and hands it to PrintBill, which finds the entry and calls
 * it.
 */
#include "printing/pharma/PharmaLayouts.h"

#include "lib/LibErrors.h"
#include "lib/PrnSettings.h"
#include "platform/ui/MsgBox.h"
#include "printing/pharma/LayoutModules.h"

#include <utility>
#include <vector>

namespace printing::pharma {

namespace {

struct Table {
    std::vector<std::pair<QString, LayoutEntry>> rows;
    // Needed beside rows, because outside registrations can leave rows non-empty before the
    // program's layouts are in.
    bool filled = false;
};

Table& table()
{
    static Table t;
    return t;
}

// The layouts of the program go in before the first look-up; a layout registered from outside
// before then keeps its place after them.
Table& Filled()
{
    Table& t = table();
    if (!t.filled) {
        // Set before registering, so a look-up made while the layouts register does not start the
        // filling again.
        t.filled = true;
        auto added = std::move(t.rows);
        t.rows.clear();
        RegisterPharmaLayouts();
        // An outside entry for a code the program also has wins but takes the program's place:
        // with A and B built in, an outside B replaces the entry in B's row.
        for (auto& [code, entry] : added)
            RegisterLayout(code, std::move(entry));
    }
    return t;
}

// The dispatcher's box of a failure no layout handled.
void ShowPrintingFailure(const std::exception& e)
{
    const lib::LibError err = lib::LibError::From(e);
    ui::MsgBox(QStringLiteral("(Printing) %1 %2 %3").arg(err.description).arg(err.number).arg(err.source),
               ui::vbInformation, QStringLiteral("Informative message"));
}

} // namespace

void RegisterLayout(const QString& code, LayoutEntry entry)
{
    Table& t = table();
    const QString key = code.trimmed();
    for (auto& row : t.rows)
        if (row.first == key) {
            row.second = std::move(entry);
            return;
        }
    t.rows.emplace_back(key, std::move(entry));
}

LayoutEntry FindLayout(const QString& code)
{
    const QString key = code.trimmed();
    for (const auto& row : Filled().rows)
        if (row.first == key)
            return row.second;
    return {};
}

QStringList LayoutCodes()
{
    QStringList codes;
    for (const auto& row : Filled().rows)
        codes << row.first;
    return codes;
}

QString CompanyLayoutCode(int docId)
{
    return lib::GetPrnFrmt(docId, lib::kPrnModeText).value(0).trimmed();
}

bool PrintBill(const QString& code, const BillToPrint& bill)
{
    const LayoutEntry entry = FindLayout(code);
    if (!entry) {
        ui::MsgBox(QString::fromLatin1(kNoLayoutText), ui::vbInformation);
        return false;
    }
    try {
        return entry(bill);
    } catch (const std::exception& e) {
        ShowPrintingFailure(e);
        return false;
    }
}

bool PrintSavedBill(int docId, std::int32_t spId)
{
    QString code;
    // The code is read under its own try, because the one in PrintBill covers only the layout's
    // run.
    try {
        code = CompanyLayoutCode(docId);
    } catch (const std::exception& e) {
        ShowPrintingFailure(e);
        return false;
    }
    return PrintBill(code, BillToPrint{docId, spId});
}

} // namespace printing::pharma
