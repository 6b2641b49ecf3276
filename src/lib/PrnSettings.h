#pragma once
// Print settings of the company (settings file, cnSetting), the bill rounding preference and
// the account-group test the entry forms and print routines share.

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class QWidget;

namespace lib {

// True when the account's group has one of the types of `list`, SQL text of quoted codes
// such as "'CASH', 'BANK', 'INCO'". The codes are bound as parameters. An account without a
// row, or whose group cannot be read, is not of the types.
bool IsActGrpType(db::Connection& cn, std::int32_t actId, const QString& list);

// Print-format mode of PrnFrmt.OldId.
inline constexpr int kPrnModeTemplate = 1;
inline constexpr int kPrnModeText = 2;

// Element 0: the format name of the document type for the open company (intNewId) and
// mode (1 report template, 2 text layout); element 1: the report heading. "" where there
// is no row. Mode 1: a template file that is not in the program folder (as it stands, or as
// the template file reports/<name>.rpt.json) gives "" as element 0.
QStringList GetPrnFrmt(int docId, int mode);

// The box of a document type that has no report template to show on the screen: "Report file
// name not found", then what to choose and where (the document under "Document Name" of
// Utilities > Document Print Format Definition, a "Graphics Print Format", Save), naming the
// file chosen when it is the file that is missing.
QString NoTemplateText(int docId);

// Where text pages go: the company's PrintSet.PrintName as stored when it is "LPT1" or the
// name of an installed printer (both trimmed and compared case-blind); "LPT1" otherwise.
QString GetPrnName(std::int16_t newId);

// The printers installed on this computer, in the platform's order, and the default one.
// The program uses Qt's list; tests (and a computer without a print system) put their own
// source in place. Returns the source it replaced (empty = Qt).
struct PrinterList {
    PrinterList(QStringList printerNames = {}, QString defaultPrinter = {})
        : names(std::move(printerNames)), defaultName(std::move(defaultPrinter)) {}
    QStringList names;      // device names, in the order the system lists them
    QString defaultName;    // device name of the default printer; "" when there is none
};
using InstalledPrintersSource = std::function<PrinterList()>;
InstalledPrintersSource SetInstalledPrintersSource(InstalledPrintersSource source);
PrinterList InstalledPrinters();
QStringList InstalledPrinterNames();

// Sets strTxtPath: the company's PrintSet.LocFldr, created (one level, and only when it is
// a full path) when missing, or the program folder when the setting is blank. Returns false
// when the folder neither exists nor could be created; strTxtPath then still holds the setting, and the print
// routine that writes into it reports the failure.
bool SetPrnFolder(std::int16_t newId);

// The net amount rounded by the company's preference (stepCode -1: characters 4 and 5 of
// NewMst.NewRes1 on cn, the system database), or by the step code given with full style:
// "0" none, "1" 0.05, "2" 0.10, "3" 0.20, "4" 0.25, "5" 0.50, "6" 1.00; style "1" up to the
// next step, "2" to the nearest step (half a step goes up), "0" as "1"; a step code given
// takes the style given with it.
// No company row gives the net; an empty step shows "Rounding value is not given in
// database", any other step "Rounding value is not given properly", and give the net.
// Throws db::DbError when the company row cannot be read.
double RoundNetAmt(db::Connection& cn, std::int16_t newId, double netAmt, int stepCode = -1, int stepStyle = 0);

// The amount rounded to a multiple of step by style (0 is taken as, and set to, 1).
double RoundToStep(double step, double amount, int& style);

// Procedures of the same family kept for callers:
// PrintSet.Pprsize of the company as a whole number (0 when none).
int GetPprSize(std::int16_t newId);
// PrnFrmt.FrmtName for intNewId, OldId = intOldId and the document type, when that file is
// in the program folder; else "".
QString GetPrnFrmtFile(int docId);
// DocIds of the catalogue rows whose trimmed, upper-cased DocType is in `list` (quoted
// codes), joined by "," in the order read; "" when none.
QString GetDocIdList(const QString& list);
// FormSet of the company, document kind and type: AutoDocNo for code "1", DiscType for "2"
// and "3"; "" otherwise or without a row.
QString GetFormSetVal(std::int16_t newId, const QString& docKind, int docId, const QString& code);
// Shows or hides the optional header and footer controls of an entry form by the company's
// EntFrmDef row of the document type (a column of 0 hides, any other value shows); controls
// the form lacks are skipped, and without a row nothing changes.
void ApplyEntFrmDef(QWidget* form, std::int16_t newId, int docId);
inline bool RetTrue() { return true; }

} // namespace lib
