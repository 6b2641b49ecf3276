// List printing in text mode beside writing the same lines straight to a file: a list of
// 100,000 rows and 8 columns printed by PrintLvw into LvwPrint.txt (left in the program folder,
// not sent), against plain code that makes the same lines from the same cells (kept as byte
// strings) and writes them with fwrite: the page heading copied from a made one, each column as
// wide as its caption and its widest cell (a pass over the rows first, as the list print
// makes), condensed past 80 characters, the rows padded into their columns, the right-aligned
// numbers with two decimals, the same page turns.
// The result compared is the size of the file written; the two files are also compared whole
// once before the timing. CPU time: the disk is not what is compared.
#include "BenchFolder.h"
#include "SideBySide.h"

#include "platform/sys/Allocator.h"
#include "platform/ui/Tag.h"
#include "printing/text/mdlQNWLvwPrnt.h"
#include "platform/ui/PaintThreads.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <memory>
#include <vector>

namespace {

constexpr int kRows = 100000;
constexpr int kColumns = 8;
const int kTwips[kColumns] = {1200, 3000, 1000, 800, 1400, 1400, 1600, 2000};

using Cells = std::array<std::string, kColumns>;

Cells RowCells(int r)
{
    char date[16];
    std::snprintf(date, sizeof date, "%02d/04/2010", 1 + r % 28);
    char debit[32], balance[32];
    std::snprintf(debit, sizeof debit, "%.1f", r * 1.5);
    std::snprintf(balance, sizeof balance, "%.2f Dr", r * 2.25);
    return {date, "PARTY ACCOUNT " + std::to_string(r % 5000), "Receipt", std::to_string(r), debit, "", balance,
            "Being cash received"};
}

const char* const kCaptions[kColumns] = {"Date", "Particulars", "Voucher", "No.", "Debit", "Credit", "Balance", "Narration"};

// A cell as printed: a number of a right-aligned column with two decimals (into `number`).
std::string_view CellText(const Cells& row, int c, char (&number)[48])
{
    std::string_view text = row[c];
    if (c >= 4 && c <= 6 && !text.empty()) {
        char* end = nullptr;
        const double v = std::strtod(row[c].c_str(), &end);
        if (end && *end == 0) {
            std::snprintf(number, sizeof number, "%.2f", v);
            text = number;
        }
    }
    return text;
}

// The straight writer: the heading lines of a page (the page number put in), the rows in their
// columns, the foot rule and the fill of the last page, as list printing counts them.
struct StraightWriter {
    std::vector<std::string> heading;   // the 12 heading lines of page 1, CR LF ended
    int pageLine = 0;                   // which of them holds the page number
    int pageLines = 70;

    void Write(const std::vector<Cells>& rows, const char* path) const
    {
        char number[48];
        int widths[kColumns];
        int total = 0;
        for (int c = 0; c < kColumns; ++c) {
            widths[c] = int(std::strlen(kCaptions[c]));
            for (const Cells& row : rows)
                widths[c] = std::max(widths[c], int(CellText(row, c, number).size()));
            total += widths[c] + 1;
        }
        const bool condensed = total > 80;
        std::FILE* out = std::fopen(path, "wb");
        std::string line;
        int page = 1, lines = 0;
        auto head = [&] {
            for (size_t i = 0; i < heading.size(); ++i) {
                if (int(i) == pageLine) {
                    line = "\x12" + std::string(65, ' ') + "Page No - " + std::to_string(page) + "\r\n";
                    std::fwrite(line.data(), 1, line.size(), out);
                } else {
                    std::fwrite(heading[i].data(), 1, heading[i].size(), out);
                }
            }
            lines = 11;
        };
        const std::string rule = "\x12" + std::string(80, '-') + "\r\n";
        head();
        for (const Cells& row : rows) {
            line.assign(1, condensed ? '\x0f' : '\x12');
            for (int c = 0; c < kColumns; ++c) {
                const std::string_view text = CellText(row, c, number);
                const bool right = c >= 4 && c <= 6;
                const size_t pad = size_t(widths[c]) - text.size();
                if (right)
                    line.append(pad, ' ');
                line.append(text);
                if (!right)
                    line.append(pad, ' ');
                line += ' ';
            }
            line += "\r\n";
            std::fwrite(line.data(), 1, line.size(), out);
            if (++lines + 2 >= pageLines) {
                std::fwrite(rule.data(), 1, rule.size(), out);
                ++page;
                head();
            }
        }
        std::fwrite(rule.data(), 1, rule.size(), out);
        for (++lines; lines <= pageLines; ++lines)
            std::fwrite("\r\n", 1, 2, out);
        std::fclose(out);
    }
};

std::unique_ptr<QTreeWidget> MakeList()
{
    auto list = std::make_unique<QTreeWidget>();
    list->setColumnCount(kColumns);
    QStringList captions;
    for (const char* c : kCaptions)
        captions << QString::fromLatin1(c);
    list->setHeaderLabels(captions);
    for (int c = 0; c < kColumns; ++c) {
        list->setColumnWidth(c, kTwips[c] / 15);
        if (c >= 4 && c <= 6)
            list->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    ui::SetTag(list.get(), QStringLiteral("Ledger of Cash Account~From 01/04/2010 To 31/03/2011~"));
    QList<QTreeWidgetItem*> items;
    items.reserve(kRows);
    for (int r = 0; r < kRows; ++r) {
        QStringList texts;
        for (const std::string& cell : RowCells(r))
            texts << QString::fromStdString(cell);
        items << new QTreeWidgetItem(texts);
    }
    list->addTopLevelItems(items);
    return list;
}

double FileSize(const QString& path)
{
    return double(QFileInfo(path).size());
}

} // namespace

int main(int argc, char** argv)
{
    sys::KeepFreedMemory();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    qputenv("TARVELO_HOME", dir.path().toLocal8Bit());
    QApplication app(argc, argv);
    ui::PaintOnOneThread();   // as the program paints
    const QString folder = bench::StartProgramFolder(dir);
    const QString page = folder + QStringLiteral("/") + QString::fromLatin1(printing::kLvwPrintFile);
    const QString raw = folder + QStringLiteral("/raw.txt");

    auto list = MakeList();
    if (!printing::PrintLvw(list.get(), printing::kLvwText, 1)) {
        std::fprintf(stderr, "list printing failed\n");
        return 1;
    }
    // The straight writer takes the heading lines from the first page and the same cells.
    StraightWriter straight;
    {
        QFile f(page);
        f.open(QIODevice::ReadOnly);
        const QList<QByteArray> made = f.readAll().split('\n');
        for (int i = 0; i < 12; ++i) {
            straight.heading.push_back((made[i] + '\n').toStdString());
            if (made[i].contains("Page No - 1"))
                straight.pageLine = i;
        }
    }
    straight.pageLines = printing::LvwTextPageLines();
    std::vector<Cells> rows;
    rows.reserve(kRows);
    for (int r = 0; r < kRows; ++r)
        rows.push_back(RowCells(r));
    straight.Write(rows, raw.toLocal8Bit().constData());
    if (QFile(page).size() == 0 || [&] {
            QFile a(page), b(raw);
            a.open(QIODevice::ReadOnly);
            b.open(QIODevice::ReadOnly);
            return a.readAll() != b.readAll();
        }()) {
        std::fprintf(stderr, "the straight writer's file differs from LvwPrint.txt\n");
        QFile a(page), b(raw);
        a.open(QIODevice::ReadOnly);
        b.open(QIODevice::ReadOnly);
        const QList<QByteArray> made = a.readAll().split('\n'), mine = b.readAll().split('\n');
        for (qsizetype i = 0; i < std::max(made.size(), mine.size()); ++i)
            if (i >= made.size() || i >= mine.size() || made[i] != mine[i]) {
                std::fprintf(stderr, "line %lld\nLvwPrint.txt: %s\nstraight:     %s\n", static_cast<long long>(i + 1),
                             i < made.size() ? made[i].constData() : "(none)", i < mine.size() ? mine[i].constData() : "(none)");
                break;
            }
        return 1;
    }
    std::printf("%d rows of %d columns: %.0f bytes\n", kRows, kColumns, FileSize(page));

    bench::SideBySide table(bench::Clock::Cpu);
    table.SetRawName("plain writing");
    table.Add(
        "PrintLvw text, 100k rows x 8 columns",
        [&] {
            printing::PrintLvw(list.get(), printing::kLvwText, 1);
            return FileSize(page);
        },
        [&] {
            straight.Write(rows, raw.toLocal8Bit().constData());
            return FileSize(raw);
        });
    table.Run(argc, argv);
    return 0;
}
