#pragma once
// The VAT computation's workbooks, written from the criteria form: the standard one (every
// tax bucket, in the columns of the stored column choice) and the custom one (one tax type
// and rate). Both start by deleting the program folder's TaxSummery.xlsx and
// TaxInformation.xlsx, then ask where to save ("Save File"); without a name the workbook
// goes to TaxInformation.xlsx of the program folder. A name that is a data or program file
// is refused with its box and nothing is written; a selection that cannot be read ends the
// run with its box, before any workbook is written.

#include <QString>

namespace sheet {
class XlsxBook;
}

namespace vat {

class rptTaxReportNew;

inline constexpr const char* kTaxSummeryFile = "TaxSummery.xlsx";
inline constexpr const char* kTaxInformationFile = "TaxInformation.xlsx";

// Each gives the file written, empty when none was.
QString ExlPrint(rptTaxReportNew& form);
QString ExlPrintCust(rptTaxReportNew& form);

} // namespace vat
