#pragma once
// Reading back what a report wrote.

#include <QString>

namespace testsupport {

// The text pdftotext finds in a PDF (with its layout, pages separated by form feeds); a
// missing tool or a failed run fails the test and gives the empty text.
QString PdfText(const QString& pdf);

} // namespace testsupport
