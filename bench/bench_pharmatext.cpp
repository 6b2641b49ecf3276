// The plain pharma text bill (code "1") beside the same page made in plain code: a saved
// wholesale bill of 10 and of 1,000 lines printed by printing::pharma::PrintBill into pur.txt and
// sent to the port LPT1 (a file), against plain code that reads the same rows with raw SQLite
// (one joined query, prepared once), formats the item lines, the filler and the total line with
// snprintf (a figure wider than its column written whole, as the program's columns write it)
// and writes the bytes to its own page file and port file by open, write and close, each file
// as the program writes its own: the page file removed and made anew, the port truncated and
// written over (truncating a written file costs the file system far more than making a new
// one, so writing both over would be no floor). The plain side takes the heading
// and the footer's fixed lines from a page the program made (their text does not depend on the
// lines). The result compared is the size of the page; the two pages are also compared whole
// once before the timing.
#include "BenchFolder.h"
#include "RawSqlite.h"
#include "SideBySide.h"

#include "lib/AppState.h"
#include "platform/sys/Allocator.h"
#include "platform/sys/ProgramFolder.h"
#include "printing/pharma/PharmaLayouts.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <cmath>
#include <fcntl.h>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kParty = 31;
constexpr int kItemArea = 25;

void Masters(sqlite3* db)
{
    bench::Exec(db, "insert into UnitMst (UnitId, UnitName, UnitSName) values (1, 'TAB', 'TAB')");
    bench::Exec(db, "insert into ActMst (ActId, NewId, ActName, ActGrpId) values (31, 1, 'Deccan Chemists', 4)");
    sqlite3_stmt* st = bench::Prepare(db, "insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdUnit1Id) values (?, 1, ?, ?, 1)");
    for (int p = 1; p <= 200; ++p) {
        const std::string name = "PRODUCT " + std::to_string(p) + (p % 3 ? "-TAB-500MG" : "-SYRUP-100ML");
        const std::string code = std::to_string(100000 + p);
        sqlite3_bind_int(st, 1, p);
        sqlite3_bind_text(st, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, code.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) != SQLITE_DONE)
            bench::Fail("product", db);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

// A wholesale bill of `lines` lines; its SPId.
int Bill(sqlite3* db, int spId, int docNo, int lines)
{
    bench::Exec(db, "insert into SP (SPId, DocId, NewId, OldId, SttsId, DocPref, DocNo, DocDate, Act1Id, DcNo, PONo, "
                    "DispDocNo, DiscVal, STaxVal, AddOthVal, LessOthVal, RoundUp) values (" +
                        std::to_string(spId) + ", 93, 1, 1, '1', 'A', " + std::to_string(docNo) +
                        ", '2010-04-10', 31, '', '', '', 0, 0, 0, 0, 0)");
    sqlite3_stmt* st = bench::Prepare(db, "insert into SPDet (SPDetId, SPId, SrNo, PrdId, UnitId, Qty, Qty1, Rate, Disc1Val, "
                                          "Disc2Val, Disc3Val, ExPUnit, AddOnFG, PrdExt5) values (?, ?, ?, ?, 1, ?, 0, ?, ?, 0, 0, ?, 0, '1')");
    for (int k = 1; k <= lines; ++k) {
        sqlite3_bind_int(st, 1, spId * 10000 + k);
        sqlite3_bind_int(st, 2, spId);
        sqlite3_bind_int(st, 3, k);
        sqlite3_bind_int(st, 4, 1 + k % 200);
        sqlite3_bind_double(st, 5, 1 + k % 17);
        sqlite3_bind_double(st, 6, 2.5 + k % 40);
        sqlite3_bind_double(st, 7, k % 5 ? 0 : 1.25);
        sqlite3_bind_double(st, 8, k % 4 ? 0.6 : 0);
        if (sqlite3_step(st) != SQLITE_DONE)
            bench::Fail("line", db);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    return spId;
}

std::string Left(std::string_view s, int w)
{
    std::string out(s.substr(0, size_t(w)));
    out.append(size_t(w) - out.size(), ' ');
    return out;
}

// The bill's lines, as the plain side reads them (the year file with the master attached as m).
const char* const kPlainLines =
    "select d.SrNo, d.Qty, d.Rate, round(d.Qty * d.Rate - ifnull(d.Disc1Val, 0) - ifnull(d.Disc3Val, 0) + "
    "ifnull(d.ExPUnit, 0) + ifnull(d.AddOnFG, 0), 2), p.PrdName from SPDet d left join m.PrdMst p on p.PrdId = d.PrdId "
    "where d.SPId = ? order by d.SrNo";

// Writes the bytes to the file at path by open, write and close; `anew`: the file of the
// path is removed first and made again (a page file, as the program makes it), else it is
// truncated and written over (the port).
void WriteFile(const std::string& path, const std::string& bytes, bool anew)
{
    if (anew)
        ::unlink(path.c_str());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()) || ::close(fd) != 0)
        bench::Fail("write " + path, nullptr);
}

// The plain side: the bill's lines by one query prepared once, the page made anew and the
// port written over, each by one write.
struct Plain {
    sqlite3_stmt* st = nullptr;         // kPlainLines
    std::vector<std::string> head;      // the heading's lines, CR LF ended
    std::vector<std::string> foot;      // the footer's lines after the total line, CR LF ended
    std::string page, port;

    void Write(int spId) const
    {
        sqlite3_bind_int(st, 1, spId);
        std::string out;
        for (const std::string& l : head)
            out += l;
        char num[3][32];
        int count = 0;
        double qty = 0, gross = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const double q = sqlite3_column_double(st, 1), amount = sqlite3_column_double(st, 3);
            const char* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 4));
            std::snprintf(num[0], sizeof num[0], "%.2f", q);
            std::snprintf(num[1], sizeof num[1], "%.2f", sqlite3_column_double(st, 2));
            std::snprintf(num[2], sizeof num[2], "%.2f", amount);
            char line[160];
            std::snprintf(line, sizeof line, "  %-2s %-40.40s%7s%12s%13s\r\n", std::to_string(sqlite3_column_int(st, 0)).c_str(),
                          name ? name : "", num[0], num[1], num[2]);
            out += line;
            qty += q;
            gross += amount;
            ++count;
        }
        sqlite3_reset(st);
        for (int i = count; i < kItemArea; ++i)
            out += "\r\n";
        out += std::string(80, '-') + "\r\n";
        std::snprintf(num[0], sizeof num[0], "%.2f", qty);
        std::snprintf(num[1], sizeof num[1], "%.2f", std::round(gross * 100) / 100);
        char total[160];
        std::snprintf(total, sizeof total, "%45s%7s%12s%13s\r\n", "Total : ", num[0], "Gross : ", num[1]);
        out += total;
        for (const std::string& l : foot)
            out += l;
        WriteFile(page, out, true);
        WriteFile(port, out, false);
    }
};

QByteArray Bytes(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

int main(int argc, char** argv)
{
    sys::KeepFreedMemory();
    QTemporaryDir dir;
    qputenv("TARVELO_HOME", dir.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    const QString folder = bench::StartProgramFolder(dir);
    lib::AppState& s = App::state();
    const QString year = folder + QStringLiteral("/T11.sdb"), master = folder + QStringLiteral("/M1.sdb"),
                  setting = folder + QStringLiteral("/S1.sdb"), prints = folder + QStringLiteral("/prints");
    bench::CopyTemplate(folder, QStringLiteral("QNDATF.MDB"), year);
    bench::CopyTemplate(folder, QStringLiteral("QNDATM1.MDB"), master);
    bench::CopyTemplate(folder, QStringLiteral("QNDATS.MDB"), setting);
    QDir().mkpath(prints);
    const QString port = folder + QStringLiteral("/lpt1.out");
    QSettings(sys::InProgramFolder(QStringLiteral("Tarvelo.ini")), QSettings::IniFormat).setValue(QStringLiteral("Printing/LPT1"), port);

    sqlite3* raw = bench::Open(year);
    bench::Exec(raw, "attach '" + master.toStdString() + "' as m");
    {
        sqlite3* m = bench::Open(master);
        bench::Exec(m, "BEGIN");
        Masters(m);
        bench::Exec(m, "COMMIT");
        sqlite3_close(m);
    }
    const struct {
        int spId, lines;
        const char* name;
    } bills[] = {{1, 10, "code 1 bill, 10 lines"}, {2, 1000, "code 1 bill, 1,000 lines"}};
    // One transaction for the rows, not one (and a wait for the disk) a row.
    bench::Exec(raw, "BEGIN");
    for (const auto& b : bills)
        Bill(raw, b.spId, b.spId, b.lines);
    bench::Exec(raw, "COMMIT");
    {
        sqlite3* st = bench::Open(setting);
        bench::Exec(st, "insert into PrintSet (PrintSetId, NewId, PrintName, LocFldr) values (1, 1, 'LPT1', '" +
                            prints.toStdString() + "')");
        sqlite3_close(st);
    }
    s.cnYear.Open(year);
    s.cnMaster.Open(master);
    s.cnSetting.Open(setting);
    s.strCompName = QStringLiteral("Alpha Medicals");
    s.strCompCity = QStringLiteral("Pune");

    const QString page = prints + QStringLiteral("/pur.txt");
    Plain plain;
    plain.st = bench::Prepare(raw, kPlainLines);
    plain.page = (folder + QStringLiteral("/plain.txt")).toStdString();
    plain.port = (folder + QStringLiteral("/plain-lpt1.out")).toStdString();

    bench::SideBySide table;
    table.SetRawName("plain code");
    for (const auto& b : bills) {
        // The heading and the footer's fixed lines from the program's page of the bill.
        if (!printing::pharma::PrintBill(QStringLiteral("1"), {93, b.spId})) {
            std::fprintf(stderr, "the bill did not print\n");
            return 1;
        }
        const QList<QByteArray> made = Bytes(page).split('\n');
        const int items = std::max(b.lines, kItemArea);
        plain.head.clear();
        plain.foot.clear();
        for (int i = 0; i < 17; ++i)
            plain.head.push_back((made[i] + '\n').toStdString());
        for (int i = 17 + items + 2; i + 1 < made.size(); ++i)
            plain.foot.push_back((made[i] + '\n').toStdString());
        plain.Write(b.spId);
        if (Bytes(page) != Bytes(QString::fromStdString(plain.page)) || Bytes(port) != Bytes(page)) {
            std::fprintf(stderr, "%s: the plain page differs from pur.txt\n", b.name);
            const QList<QByteArray> mine = Bytes(QString::fromStdString(plain.page)).split('\n');
            for (qsizetype i = 0; i < std::max(made.size(), mine.size()); ++i)
                if (i >= made.size() || i >= mine.size() || made[i] != mine[i]) {
                    std::fprintf(stderr, "line %lld\npur.txt: %s\nplain:   %s\n", static_cast<long long>(i + 1),
                                 i < made.size() ? made[i].constData() : "(none)",
                                 i < mine.size() ? mine[i].constData() : "(none)");
                    break;
                }
            return 1;
        }
        std::printf("%s: %lld bytes\n", b.name, static_cast<long long>(QFileInfo(page).size()));
        const Plain side = plain;
        const int spId = b.spId;
        table.Add(
            b.name,
            [&, spId] {
                printing::pharma::PrintBill(QStringLiteral("1"), {93, spId});
                return double(QFileInfo(page).size());
            },
            [&, side, spId] {
                side.Write(spId);
                return double(QFileInfo(QString::fromStdString(side.page)).size());
            });
    }
    table.Run(argc, argv);
    sqlite3_finalize(plain.st);
    sqlite3_close(raw);
    return 0;
}
