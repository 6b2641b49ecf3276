#pragma once
// Reading back an .xlsx workbook the program wrote: the cells of its first sheet, and what a
// spreadsheet would show of them cut.

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <map>
#include <set>
#include <unzip.h>

namespace testsupport {

// One file of an open zip archive (empty when it has none of that name).
inline QByteArray ZipEntry(unzFile zip, const char* name)
{
    QByteArray data;
    if (unzLocateFile(zip, name, 0) != UNZ_OK || unzOpenCurrentFile(zip) != UNZ_OK)
        return data;
    char buf[8192];
    int n = 0;
    while ((n = unzReadCurrentFile(zip, buf, sizeof buf)) > 0)
        data.append(buf, n);
    unzCloseCurrentFile(zip);
    return data;
}

// One file of the workbook's archive (empty when the workbook or the file is missing).
inline QByteArray WorkbookEntry(const QString& path, const char* name)
{
    unzFile zip = unzOpen(QFile::encodeName(path).constData());
    if (!zip)
        return {};
    const QByteArray data = ZipEntry(zip, name);
    unzClose(zip);
    return data;
}

// A cell of the first sheet: its value (a shared string resolved), whether it is a text, and
// the number format it is shown in ("" for none).
struct SheetCell {
    QString value;
    bool text = false;
    QString format;
};

struct Sheet {
    std::map<QString, SheetCell> cells;   // by address ("C6")
    std::map<int, double> widths;         // column (from 1) to width in characters, where set
};

// The column number of an address's letters ("C6" gives 3) and its row.
inline std::pair<int, int> CellAt(const QString& address)
{
    int col = 0, i = 0;
    while (i < address.size() && address[i].isLetter())
        col = col * 26 + (address[i++].toUpper().unicode() - 'A' + 1);
    return {col, address.mid(i).toInt()};
}

inline Sheet ReadWorkbook(const QString& path)
{
    Sheet sheet;
    QStringList shared;
    {
        QXmlStreamReader xml(WorkbookEntry(path, "xl/sharedStrings.xml"));
        QString text;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("si"))
                text.clear();
            else if (xml.isStartElement() && xml.name() == QLatin1String("t"))
                text += xml.readElementText();
            else if (xml.isEndElement() && xml.name() == QLatin1String("si"))
                shared << text;
        }
    }
    // The number format of each cell style.
    QStringList styleFormats;
    {
        std::map<QString, QString> codes;
        QXmlStreamReader xml(WorkbookEntry(path, "xl/styles.xml"));
        bool inXfs = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("numFmt"))
                codes[xml.attributes().value(QLatin1String("numFmtId")).toString()] =
                    xml.attributes().value(QLatin1String("formatCode")).toString();
            else if (xml.name() == QLatin1String("cellXfs"))
                inXfs = xml.isStartElement();
            else if (inXfs && xml.isStartElement() && xml.name() == QLatin1String("xf"))
                styleFormats << codes[xml.attributes().value(QLatin1String("numFmtId")).toString()];
        }
    }
    QXmlStreamReader xml(WorkbookEntry(path, "xl/worksheets/sheet1.xml"));
    QString at;
    SheetCell cell;
    bool sharedText = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("col")) {
            const auto a = xml.attributes();
            for (int c = a.value(QLatin1String("min")).toInt(); c <= a.value(QLatin1String("max")).toInt(); ++c)
                sheet.widths[c] = a.value(QLatin1String("width")).toDouble();
        } else if (xml.name() == QLatin1String("c")) {
            const auto a = xml.attributes();
            at = a.value(QLatin1String("r")).toString();
            cell = SheetCell();
            const QString type = a.value(QLatin1String("t")).toString();
            sharedText = type == QLatin1String("s");
            cell.text = type == QLatin1String("s") || type == QLatin1String("inlineStr") || type == QLatin1String("str");
            cell.format = styleFormats.value(a.value(QLatin1String("s")).toInt());
        } else if (xml.name() == QLatin1String("v")) {
            const QString v = xml.readElementText();
            cell.value = sharedText ? shared.value(v.toInt()) : v;
            sheet.cells[at] = cell;
        } else if (xml.name() == QLatin1String("t") && !at.isEmpty()) {
            cell.value = xml.readElementText();
            sheet.cells[at] = cell;
        }
    }
    return sheet;
}

// The cells of the first sheet of an .xlsx workbook, by address ("C6").
inline std::map<QString, QString> ReadSheet(const QString& path)
{
    std::map<QString, QString> values;
    for (const auto& [at, cell] : ReadWorkbook(path).cells)
        values[at] = cell.value;
    return values;
}

// What a spreadsheet would show of a cell: a date in its format's length, an amount with its
// format's decimals, a text as it is.
inline int SheetShownLength(const SheetCell& cell)
{
    if (cell.text)
        return int(cell.value.size());
    QString format = cell.format;
    format.remove(QLatin1Char('\\'));
    if (format.contains(QLatin1String("yy")))
        return int(format.size());
    const int point = int(format.indexOf(QLatin1Char('.')));
    const int decimals = point < 0 ? -1 : int(format.size()) - point - 1;
    return int((decimals >= 0 ? QString::number(cell.value.toDouble(), 'f', decimals) : cell.value).size());
}

// What a reader of the workbook finds wrong, one line a fault: a number or date wider than
// its column (shown as "####"), a text cut by a filled cell to its right, an amount kept as a
// text (a spreadsheet's sum skips it), a "&&" in a text.
inline QStringList WorkbookFaults(const QString& path)
{
    static const QRegularExpression amount(QStringLiteral("^-?[0-9]+\\.[0-9]{2}$"));
    constexpr double kDefaultWidth = 8.43;
    const Sheet sheet = ReadWorkbook(path);
    std::set<std::pair<int, int>> filled;
    for (const auto& [at, cell] : sheet.cells)
        if (!cell.value.isEmpty())
            filled.insert(CellAt(at));
    QStringList faults;
    for (const auto& [at, cell] : sheet.cells) {
        const auto [col, row] = CellAt(at);
        const auto w = sheet.widths.find(col);
        const double width = w == sheet.widths.end() ? kDefaultWidth : w->second;
        const bool rightFilled = filled.count({col + 1, row}) > 0;
        if ((!cell.text || rightFilled) && SheetShownLength(cell) > width)
            faults << QStringLiteral("%1: \"%2\" wider than its column (%3 > %4)")
                          .arg(at, cell.value)
                          .arg(SheetShownLength(cell))
                          .arg(width);
        if (cell.text && amount.match(cell.value.trimmed()).hasMatch())
            faults << QStringLiteral("%1: the amount %2 is a text").arg(at, cell.value);
        if (cell.text && cell.value.contains(QLatin1String("&&")))
            faults << QStringLiteral("%1: \"%2\" holds \"&&\"").arg(at, cell.value);
    }
    return faults;
}

} // namespace testsupport
