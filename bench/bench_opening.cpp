// Opening a company's year beside raw SQLite doing the least an opening does, on an empty year
// and on a year of 1,000,000 bill lines (100,000 bills, their postings and stock movements:
// the sales benchmark's year).
//
// The layer: shell::OpenCompanyYearJet, the opening's work on the data files: the company's
// seven files opened and each checked against the program's definition (tables, columns,
// indexes, kept tables), the year's rows without a document prefix looked for in SP, SF1,
// OpBal and File1 (each table keeps an index of only those rows), the master attached to the
// year connection, the check of the files for damage as it runs when the year is opened again
// unchanged (the record of the last check, left by the last clean close, stands for it); then
// the files closed (shell::CloseConnections) and any check left to a thread of its own waited
// for. Raw SQLite and plain code, the floor of that work (RawOpening): a record of checked
// files of its own read and written as the program's is (taken out at the opening, written
// back once at the close, the files identified by their stat and header), the same seven files
// opened with sqlite3_open_v2 and their schemas' text compared with the text held from the
// last run, the four look-ups through the same indexes, the master attached to the year
// connection, the files closed. CPU time of the whole process (every
// thread), both sides warm. The first opening of each year, which
// checks every file whole, is timed once and printed before the table.
//
// Compared: the number of rows without a prefix found (0 on both years).
#include "BenchFolder.h"
#include "RawSqlite.h"
#include "SalesYear.h"
#include "SideBySide.h"

#include "lib/AppState.h"
#include "lib/ReportConnections.h"
#include "platform/db/Damage.h"
#include "platform/sys/Allocator.h"
#include "shell/CompanyCreation.h"
#include "shell/QNConnect.h"
#include "shell/SubMainPharma.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <ctime>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

using namespace bench;

const QDate kFrom(2010, 4, 1), kTo(2011, 3, 31);

// A company made by the program's own creation; its first year's file.
QString MakeCompany(const QString& folder)
{
    lib::AppState& s = App::state();
    shell::NewCompany company;
    company.details.NewName = QStringLiteral("OPENING BENCH PHARMA");
    company.details.NewAdd1 = QStringLiteral("1 Market Road");
    company.details.NewCity = QStringLiteral("Pune");
    company.companyType = 3;
    company.from = kFrom;
    company.to = kTo;
    company.newId = 1;
    company.oldId = 1;
    shell::CompanyCreation creation(s.cnSystem, folder);
    const auto made = creation.Create(company);
    if (!made.ok())
        Fail("company creation", nullptr);
    return folder + QLatin1Char('/') + made->yearFile;
}

// Raw SQLite and plain code: the same work the plainest way. The record of checked files (a
// file of its own in the folder, a line a file: name and identity) read, each file's identity
// (its stat and the 100 bytes of its header) compared with its line, and the record written
// again without them (a file beside it, synced and renamed over it), as a session that holds
// the files leaves none; each file opened, its schema's text read and compared with the text
// held from the last run (the check against the definition); the four look-ups through the
// same indexes; the master attached to the year connection; then each file closed, and the record written once with each file's identity as the close
// left it.
class RawOpening {
public:
    RawOpening(std::vector<QString> files, const QString* year, const QString& folder)
        : files_(std::move(files)), year_(year), record_((folder + QStringLiteral("/RawChecked.lst")).toStdString())
    {
    }

    double Run()
    {
        std::vector<QString> all = files_;
        all.push_back(*year_);
        master_ = files_.front();
        // The record read; the files' lines taken out, each compared with the file as it is.
        std::map<std::string, std::string> record = ReadRecord();
        double standing = 0;
        for (const QString& f : all) {
            const std::string name = f.toStdString();
            const auto it = record.find(name);
            if (it == record.end())
                continue;
            standing += it->second == Identify(name) ? 1 : 0;
            record.erase(it);
        }
        WriteRecord(record);
        std::vector<sqlite3*> open;
        for (const QString& f : files_)
            open.push_back(OpenChecked(f));
        sqlite3* year = OpenChecked(*year_);
        double found = 0;
        for (const char* sql : {"select count(*) from (select 1 from SP where DocPref is null limit 1)",
                                "select count(*) from (select 1 from SF1 where DocPrefix is null limit 1)",
                                "select count(*) from (select 1 from OpBal where DocPref is null limit 1)",
                                "select count(*) from (select 1 from File1 where DocPref is null limit 1)"}) {
            sqlite3_stmt* st = Prepare(year, sql);
            found += StepInt(st);
            sqlite3_finalize(st);
        }
        Exec(year, "attach database '" + master_.toStdString() + "' as Mst");
        Exec(year, "select count(*) from Mst.sqlite_master");
        open.push_back(year);
        for (sqlite3* db : open)
            sqlite3_close(db);
        for (const QString& f : all)
            record[f.toStdString()] = Identify(f.toStdString());
        WriteRecord(record);
        if (standing < 0)
            Fail("record", nullptr);
        return found;
    }

private:
    // Opens a file and compares its schema's text with the one it had at the last run.
    sqlite3* OpenChecked(const QString& f)
    {
        sqlite3* db = Open(f, SQLITE_OPEN_READWRITE);
        sqlite3_stmt* st = Prepare(db, "select type, name, tbl_name, sql from sqlite_master");
        std::string text;
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < 4; ++c) {
                if (const unsigned char* t = sqlite3_column_text(st, c))
                    text.append(reinterpret_cast<const char*>(t), std::size_t(sqlite3_column_bytes(st, c)));
                text += '\x1f';
            }
        sqlite3_finalize(st);
        // A schema that changed (the statistics' table made by an analysis) is held anew.
        std::string& held = schemas_[f.toStdString()];
        if (held != text)
            held = text;
        return db;
    }

    static std::string Identify(const std::string& path)
    {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0)
            return {};
        char header[100] = {};
        const int fd = ::open(path.c_str(), O_RDONLY);
        if (fd < 0 || ::pread(fd, header, sizeof header, 0) != ssize_t(sizeof header)) {
            if (fd >= 0)
                ::close(fd);
            return {};
        }
        ::close(fd);
        char text[160];
        std::snprintf(text, sizeof text, "%llu %llu %lld %lld.%ld %lld.%ld ", (unsigned long long)st.st_dev,
                      (unsigned long long)st.st_ino, (long long)st.st_size, (long long)st.st_mtim.tv_sec,
                      st.st_mtim.tv_nsec, (long long)st.st_ctim.tv_sec, st.st_ctim.tv_nsec);
        std::string id = text;
        static const char* const kHex = "0123456789abcdef";
        for (const char c : header) {
            id += kHex[(unsigned char)c >> 4];
            id += kHex[(unsigned char)c & 15];
        }
        return id;
    }

    std::map<std::string, std::string> ReadRecord() const
    {
        std::map<std::string, std::string> record;
        std::FILE* f = std::fopen(record_.c_str(), "r");
        if (!f)
            return record;
        char line[2048];
        while (std::fgets(line, sizeof line, f)) {
            std::string l(line);
            const auto tab = l.find('\t');
            if (tab == std::string::npos || l.empty() || l.back() != '\n')
                continue;
            record[l.substr(0, tab)] = l.substr(tab + 1, l.size() - tab - 2);
        }
        std::fclose(f);
        return record;
    }

    void WriteRecord(const std::map<std::string, std::string>& record) const
    {
        std::string text;
        for (const auto& [name, id] : record)
            text += name + '\t' + id + '\n';
        const std::string temp = record_ + ".new";
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::write(fd, text.data(), text.size()) != ssize_t(text.size()) || ::fdatasync(fd) != 0 ||
            ::close(fd) != 0 || ::rename(temp.c_str(), record_.c_str()) != 0)
            Fail("writing the record", nullptr);
    }

    std::vector<QString> files_;
    const QString* year_;
    std::string record_;
    QString master_;
    std::map<std::string, std::string> schemas_;
};

} // namespace

int main(int argc, char** argv)
{
    sys::KeepFreedMemory();
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = bench::StartBenchYear(dir, kFrom, kTo);
    shell::InitConstants();
    lib::AppState& s = App::state();
    s.strAppPath = folder;
    s.strSystemPath = folder + QStringLiteral("/QNSYSDB.MDB");
    s.strDataWorkPath = folder + QStringLiteral("/DataWork.mdb");
    s.strStkLogPath = folder + QStringLiteral("/StockLog.mdb");
    s.cnSystem.Open(s.strSystemPath);
    const QString emptyYear = MakeCompany(folder);
    // A check run opens a year of 100,000 lines in place of the big one.
    const int lines = bench::CheckRun() ? 100000 : 1000000;
    const sales::YearFiles cached = sales::BenchYear(folder, lines);
    const QString bigYear = folder + QStringLiteral("/BigYear.sdb");
    QFile::copy(cached.year, bigYear);
    QFile::setPermissions(bigYear, QFile::ReadOwner | QFile::WriteOwner);
    const std::string bigLabel = QLocale(QLocale::English).toString(lines).toStdString() + " lines";
    std::printf("an empty year and a year of %s bill lines\n", bigLabel.c_str());

    // The company's first year is the year file named: the system file's year row names it.
    QString current;
    const auto useYear = [&](const QString& path) {
        s.cnSystem.Execute(QStringLiteral("Update OldMst set dbName = ? where OldId = 1"),
                           {QFileInfo(path).fileName()});
        current = path;
    };
    const std::vector<QString> others{folder + QStringLiteral("/M1.sdb"), folder + QStringLiteral("/F1.sdb"),
                                      folder + QStringLiteral("/X1.sdb"), folder + QStringLiteral("/S1.sdb"),
                                      s.strDataWorkPath, s.strStkLogPath};
    auto layer = [&] {
        const QString error = shell::OpenCompanyYearJet();
        if (!error.isEmpty())
            Fail("opening: " + error.toStdString(), nullptr);
        shell::CloseConnections();
        db::WaitForBackgroundChecks();
        return 0.0;
    };
    const auto processCpuMs = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    };
    RawOpening raw(others, &current, folder);

    bench::SideBySide table(bench::Clock::Cpu);
    for (const auto& [label, path] : {std::pair{"empty year", emptyYear}, std::pair{bigLabel.c_str(), bigYear}}) {
        const QString y = path;
        const std::string name = label;
        // The year put in place before each run; brought to the program's definition by one
        // opening the first time.
        auto brought = std::make_shared<bool>(false);
        table.Add(std::string("opening, ") + label, layer, [&raw] { return raw.Run(); }, 0, [&, y, name, brought] {
            useYear(y);
            if (!*brought) {
                *brought = true;
                layer();
                // Opened as after a change by another program: every file checked whole.
                db::ForgetDamage();
                QFile::remove(folder + QLatin1Char('/') + db::CheckRecordName());
                const double before = processCpuMs();
                const int checks = db::ChecksRunAtOpening();
                layer();
                std::printf("opening, %s, every file checked: %.1f ms CPU, %d files checked\n", name.c_str(),
                            processCpuMs() - before, db::ChecksRunAtOpening() - checks);
            }
        });
    }
    table.Run(argc, argv);
    s.CloseAll();
    return 0;
}
