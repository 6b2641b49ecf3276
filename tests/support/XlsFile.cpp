/*
 * Builds a small Excel workbook for a test by filling a Python script with the caller's rows and
 * running it in a child interpreter, whose exit code decides success.
 */
#include "support/XlsFile.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace testsupport {

void WriteXls(const QString& path, const QStringList& rows)
{
    // Rows are pasted in as Python source, so quotes inside a cell must be escaped by the caller.
    // "D:2024-3-5" loses its first two characters, splits into 2024, 3, 5 and becomes a real date
    // cell.
    const QString script = QStringLiteral(
        "import sys, datetime, xlwt\n"
        "wb = xlwt.Workbook(); ws = wb.add_sheet('Stock')\n"
        "df = xlwt.easyxf(num_format_str='DD/MM/YYYY')\n"
        "rows = [%1]\n"
        "for r, row in enumerate(rows):\n"
        "    for c, v in enumerate(row):\n"
        "        if v is None: continue\n"
        "        if isinstance(v, str) and v.startswith('D:'):\n"
        "            ws.write(r, c, datetime.date(*map(int, v[2:].split('-'))), df)\n"
        "        else: ws.write(r, c, v)\n"
        "wb.save(sys.argv[1])\n")
                               .arg(rows.join(QStringLiteral(", ")));
    QProcess p;
    // Debian's python3, where python3-xlwt is installed (another python3 may come first on PATH).
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                              : QStringLiteral("python3");
    // With -c, argv[0] is "-c" and the path arrives as argv[1], needing no Python quoting.
    p.start(python, {QStringLiteral("-c"), script, path});
    // False after 60 seconds, or if Python never started. ASSERT returns from this function only;
    // the caller carries on.
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

} // namespace testsupport
