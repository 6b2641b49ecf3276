#pragma once
// Tiny .xls workbooks for the import tests, written with Debian's python3-xlwt.
//
//   testsupport::WriteXls(path, {"['Code', 'Name']", "['A250', 'AMOX 250']"});

#include <QString>
#include <QStringList>

namespace testsupport {

// A first worksheet of the rows given as Python list literals: each cell a text, a number,
// None (left empty) or a date written "D:y-m-d". Fails the test when the workbook cannot be
// written.
void WriteXls(const QString& path, const QStringList& rows);

} // namespace testsupport
