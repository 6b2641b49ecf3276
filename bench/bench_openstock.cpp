// The opening stock save and Show: 10,000 opening lines saved (SaveOpStk, across the year
// and settings files) into a year file already holding 1,000,000 batch movements, beside raw
// SQLite inserting the same OpStk, PrdEnt and PrdEntDet rows in one transaction with prepared
// statements; and a page of fifteen stored lines (LoadOpStkPage) of a godown holding 20,000,
// first, middle and last page, each line with its product's code and name, its unit's short
// name and its opening movement and batch, beside one select on raw SQLite doing the same
// (the page's rows by the godown's index, joined to their first movement and to the master
// attached) with every column read.
//
// Every run saves into a godown of its own with batch numbers of its own, so each run adds
// new rows on both sides, as a first save of a godown's opening stock does.
//
// And the import of OpeningStock.xls: a sheet of 10,000 rows of new products (PopulateExcelData:
// the sheet read and checked, each group, unit and product looked up once, the new masters
// written in one transaction, each line's batch looked up in the year), beside the same work
// in plain code on raw SQLite (RawImport: the sheet read with FreeXL and checked, the names
// read once into hash maps, prepared inserts in one transaction). Before each run the masters
// go back to the products they had, on both sides.
#include "BenchFolder.h"
#include "RawSqlite.h"
#include "SideBySide.h"

#include "entries/openstock/OpeningStock.h"
#include "lib/AppState.h"
#include "platform/db/CrossFileTransaction.h"
#include "platform/sys/Allocator.h"

#include "entries/openstock/OpStkImport.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QDate>
#include <QTemporaryDir>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <freexl.h>
#include <unordered_map>
#include <vector>
#include <random>
#include <sqlite3.h>
#include <string>

namespace {

using namespace bench;

constexpr int kProducts = 2000;
constexpr int kBatchesPerProduct = 10;
const int kMovements = bench::CheckRun() ? 100000 : 1000000;   // a check run: a tenth
constexpr int kSaveLines = 10000;
constexpr int kShowLines = 20000;
constexpr int kShowGodown = 50;
constexpr int kImportRows = 10000;
const QDate kYearFrom(2025, 4, 1);

void Step(sqlite3_stmt* st)
{
    if (sqlite3_step(st) != SQLITE_DONE)
        Fail("insert", sqlite3_db_handle(st));
    sqlite3_reset(st);
}

// The master: products 1..kProducts in unit 1.
void GenerateMaster(const QString& path)
{
    sqlite3* db = Open(path);
    Exec(db, "BEGIN IMMEDIATE");
    Exec(db, "insert into UnitMst (UnitId, UnitName, UnitSName) values (1, 'STRIP', 'STRIP')");
    sqlite3_stmt* p = Prepare(db, "insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdUnit1Id) values (?, 1, ?, ?, 1)");
    for (int i = 1; i <= kProducts; ++i) {
        const std::string name = "PRODUCT " + std::to_string(i);
        sqlite3_bind_int(p, 1, i);
        sqlite3_bind_text(p, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(p, 3, std::to_string(i).c_str(), -1, SQLITE_TRANSIENT);
        Step(p);
    }
    sqlite3_finalize(p);
    Exec(db, "COMMIT");
    sqlite3_close(db);
}

// The year: 20,000 batches and a million sale movements of them.
void GenerateYear(const QString& path)
{
    sqlite3* db = Open(path);
    Exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF");
    Exec(db, "BEGIN IMMEDIATE");
    const auto indexes = DropIndexes(db, "'PrdEnt', 'PrdEntDet'");
    sqlite3_stmt* ent = Prepare(db, "insert into PrdEnt (PrdEntId, NewId, PrdId, RgEntNo, RgPgNo) values (?, 1, ?, ?, "
                                    "'31/Dec/2027')");
    for (int b = 1; b <= kProducts * kBatchesPerProduct; ++b) {
        sqlite3_bind_int(ent, 1, b);
        sqlite3_bind_int(ent, 2, (b - 1) / kBatchesPerProduct + 1);
        sqlite3_bind_text(ent, 3, ("B" + std::to_string(b)).c_str(), -1, SQLITE_TRANSIENT);
        Step(ent);
    }
    sqlite3_finalize(ent);
    sqlite3_stmt* mv = Prepare(db, "insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, SPId, "
                                   "SPDetId, DocDate, PrdQty, UnitId, BasQty) values (?, ?, 1, 1, 1, 1, 93, ?, ?, ?, 1, 1, "
                                   "1)");
    std::mt19937 rnd(20250401);
    std::uniform_int_distribution<int> batch(1, kProducts * kBatchesPerProduct), day(0, 364);
    for (int i = 1; i <= kMovements; ++i) {
        sqlite3_bind_int(mv, 1, i);
        sqlite3_bind_int(mv, 2, batch(rnd));
        sqlite3_bind_int(mv, 3, (i - 1) / 10 + 1);
        sqlite3_bind_int(mv, 4, i);
        sqlite3_bind_text(mv, 5, kYearFrom.addDays(day(rnd)).toString(Qt::ISODate).toUtf8().constData(), -1,
                          SQLITE_TRANSIENT);
        Step(mv);
    }
    sqlite3_finalize(mv);
    CreateIndexes(db, indexes);
    Exec(db, "COMMIT");
    Exec(db, "ANALYZE");
    sqlite3_close(db);
}

entries::OpStkLine Line(int run, int i)
{
    entries::OpStkLine l;
    l.prdId = i % kProducts + 1;
    l.batch = QStringLiteral("R%1L%2").arg(run).arg(i);
    l.expiry = QStringLiteral("31/Dec/2027");
    l.qty = 10;
    l.unitId = 1;
    l.rate = 5;
    l.mrp = 8;
    l.taxType = 1;
    l.taxRate = 5;
    l.taxVal = 2.5;
    return l;
}

entries::OpStkSaveInput Input(int run, int gdnId, int lines)
{
    entries::OpStkSaveInput in;
    in.gdnId = gdnId;
    in.costId = 1;
    for (int i = 0; i < lines; ++i)
        in.lines.push_back(Line(run, i));
    return in;
}

// The raw side: the same rows by prepared inserts in one transaction.
struct Raw {
    sqlite3* db = nullptr;
    sqlite3_stmt *op = nullptr, *ent = nullptr, *mv = nullptr, *page = nullptr;

    Raw(const QString& path, const QString& masterPath)
    {
        db = Open(path);
        ProgramPageCache(db);
        op = Prepare(db, "insert into OpStk (OpStkId, NewId, OldId, GdnId, LocId, DocId, SrNo, PrdId, PrdExt1, PrdExt2, "
                         "Qty, UnitId, Rate, BasQty, BasRate, TaxType, TaxRate, TaxVal, RefId, PrdExt3, PrdExt4, "
                         "PrdExt5, Rmk, CostId, UserId, Rate1, Rate2, Rate3, Rate4, Rate5, Qty1) values (?, 1, 1, ?, 1, "
                         "99, ?, ?, ?, ?, ?, 1, ?, ?, ?, '1', ?, ?, 1, '', '', '', '', 1, -1, 0, 0, ?, 0, 0, 0)");
        ent = Prepare(db, "insert into PrdEnt (PrdEntId, NewId, PrdId, RgEntNo, RgPgNo, PrdExt3, PrdExt4, PrdExt5) "
                          "values (?, 1, ?, ?, ?, '', '', '')");
        mv = Prepare(db, "insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, SPId, SPDetId, "
                         "SF1Id, SF2Id, DocDate, DocPref, DocNo, PrdQty, UnitId, PrdRate, BasQty, BasRate, Qty1, Qty2, "
                         "Qty3, Rate1, Rate2, MRPRate, CostId, UserId, Ext) values (?, ?, 1, 1, ?, 1, 99, ?, 0, 0, 0, "
                         "?, '', 0, ?, 1, ?, ?, ?, 0, 0, 0, 0, 0, ?, 1, -1, '')");
        // A shown line names its product, unit and opening movement: the master attached, as
        // the program keeps it on its year connection.
        Exec(db, ("attach database '" + masterPath.toStdString() + "' as Mst").c_str());
        page = Prepare(db, "select o.OpStkId, o.PrdId, o.PrdExt1, o.PrdExt2, o.Qty, o.Qty1, o.UnitId, o.Rate, o.Rate1, "
                           "o.Rate2, o.Rate3, o.TaxType, o.TaxRate, o.TaxVal, m.PrdEntDetId, m.PrdEntId, p.PrdCode, "
                           "p.PrdName, u.UnitSName from (select * from OpStk where DocId = 99 and NewId = 1 and "
                           "OldId = 1 and RefId = 1 and CostId = 1 and GdnId = ? and LocId = 1 order by OpStkId "
                           "limit 15 offset ?) o left join PrdEntDet m on m.PrdEntDetId = (select min(d.PrdEntDetId) "
                           "from PrdEntDet d where d.DocId = 99 and d.SPId = o.OpStkId and d.NewId = 1 and "
                           "d.OldId = 1) left join Mst.PrdMst p on p.PrdId = o.PrdId left join Mst.UnitMst u on "
                           "u.UnitId = o.UnitId order by o.OpStkId");
    }
    ~Raw()
    {
        for (sqlite3_stmt* st : {op, ent, mv, page})
            sqlite3_finalize(st);
        sqlite3_close(db);
    }
    std::int64_t Max(const char* sql)
    {
        sqlite3_stmt* st = Prepare(db, sql);
        sqlite3_step(st);
        const std::int64_t v = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return v;
    }
    double Save(const entries::OpStkSaveInput& in)
    {
        Exec(db, "BEGIN IMMEDIATE");
        std::int64_t opId = Max("select coalesce(max(OpStkId), 0) from OpStk");
        std::int64_t entId = Max("select coalesce(max(PrdEntId), 0) from PrdEnt");
        std::int64_t mvId = Max("select coalesce(max(PrdEntDetId), 0) from PrdEntDet");
        int sr = 0;
        for (const entries::OpStkLine& l : in.lines) {
            const QByteArray batch = l.batch.toUtf8(), expiry = l.expiry.toUtf8();
            sqlite3_bind_int64(op, 1, ++opId);
            sqlite3_bind_int(op, 2, in.gdnId);
            sqlite3_bind_int(op, 3, ++sr);
            sqlite3_bind_int(op, 4, l.prdId);
            sqlite3_bind_text(op, 5, batch.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(op, 6, expiry.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(op, 7, l.qty);
            sqlite3_bind_double(op, 8, l.rate);
            sqlite3_bind_double(op, 9, l.qty);
            sqlite3_bind_double(op, 10, l.rate);
            sqlite3_bind_double(op, 11, l.taxRate);
            sqlite3_bind_double(op, 12, l.taxVal);
            sqlite3_bind_double(op, 13, l.mrp);
            Step(op);
            sqlite3_bind_int64(ent, 1, ++entId);
            sqlite3_bind_int(ent, 2, l.prdId);
            sqlite3_bind_text(ent, 3, batch.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(ent, 4, expiry.constData(), -1, SQLITE_TRANSIENT);
            Step(ent);
            sqlite3_bind_int64(mv, 1, ++mvId);
            sqlite3_bind_int64(mv, 2, entId);
            sqlite3_bind_int(mv, 3, in.gdnId);
            sqlite3_bind_int64(mv, 4, opId);
            sqlite3_bind_text(mv, 5, "2025-04-01", -1, SQLITE_STATIC);
            sqlite3_bind_double(mv, 6, l.qty);
            sqlite3_bind_double(mv, 7, l.rate);
            sqlite3_bind_double(mv, 8, l.qty);
            sqlite3_bind_double(mv, 9, l.rate);
            sqlite3_bind_double(mv, 10, l.mrp);
            Step(mv);
        }
        Exec(db, "COMMIT");
        return double(in.lines.size());
    }
    double Page(int gdnId, int from)
    {
        sqlite3_bind_int(page, 1, gdnId);
        sqlite3_bind_int(page, 2, from);
        int rows = 0;
        double read = 0;   // every column read in its own type, as a line is filled from them
        while (sqlite3_step(page) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < sqlite3_column_count(page); ++c)
                switch (sqlite3_column_type(page, c)) {
                case SQLITE_INTEGER: read += double(sqlite3_column_int64(page, c)); break;
                case SQLITE_FLOAT: read += sqlite3_column_double(page, c); break;
                case SQLITE_TEXT: read += double(sqlite3_column_bytes(page, c) + (sqlite3_column_text(page, c) ? 1 : 0)); break;
                default: break;
                }
        }
        if (read == 0 && rows > 0)
            Fail("an empty page", db);
        sqlite3_reset(page);
        return rows;
    }
};

// OpeningStock.xls in the folder: a header row, then kImportRows rows of new products in one
// main group, one sub group and one unit.
void WriteImportSheet(const QString& folder)
{
    const QString script = QStringLiteral(
        "import sys, datetime, xlwt\n"
        "wb = xlwt.Workbook(); ws = wb.add_sheet('Stock')\n"
        "df = xlwt.easyxf(num_format_str='DD/MM/YYYY')\n"
        "for c, t in enumerate(['Code','Name','Batch','Expiry','Qty','Unit','Rate','SRate','RRate','MRP','Tax',"
        "'Tax%%','TaxVal','SubGrp','MainGrp']): ws.write(0, c, t)\n"
        "for i in range(%1):\n"
        "    r = i + 1\n"
        "    for c, v in enumerate(['IMP%05d' % i, 'IMPORTED PRODUCT %05d' % i, 'IB%d' % i]): ws.write(r, c, v)\n"
        "    ws.write(r, 3, datetime.date(2027, 12, 31), df)\n"
        "    for c, v in enumerate([10, 'BOTTLE', 5.25, 0, 0, 8, 'VAT', 5, 0, 'IMPORT SUB', 'IMPORT MAIN']):\n"
        "        ws.write(r, 4 + c, v)\n"
        "wb.save(sys.argv[1])\n")
                               .arg(kImportRows);
    QProcess p;
    p.start(QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                              : QStringLiteral("python3"),
            {QStringLiteral("-c"), script, folder + QStringLiteral("/OpeningStock.xls")});
    if (!p.waitForFinished(300000) || p.exitCode() != 0)
        Fail("writing OpeningStock.xls (python3-xlwt): " + p.readAllStandardError().toStdString(), nullptr);
}

// The masters as they were before an import: the generated products, the first unit, no groups.
const char* const kUndoImport = "delete from PrdMst where PrdId > 2000; delete from PrdMst1; delete from PrdGrpMn; "
                                "delete from PrdGrpMst; delete from UnitMst where UnitId > 1";

// The raw side of the import, the same work in plain code: the sheet's rows read cell by cell
// with FreeXL into byte strings and every row checked before anything is written (the groups
// and the unit present, a name, the number columns numbers not below zero, the quantity above
// zero, the expiry a date); then in one transaction on the master the names of each kind read
// once into hash maps (by their trimmed, upper-cased text without apostrophes), a new product's
// code checked against the codes held, each new main group, sub group, unit, name part and
// product inserted by prepared statements, the mark that the year's product copies are behind
// set, and each line's batch looked up in the year file (PrdEnt by product and batch number).
struct RawImport {
    sqlite3* db = nullptr;
    sqlite3* year = nullptr;
    sqlite3* system = nullptr;
    std::string sheetPath;
    sqlite3_stmt *part = nullptr, *prd = nullptr, *mainGrp = nullptr, *subGrp = nullptr, *unit = nullptr,
                 *batch = nullptr, *noCtrl = nullptr;

    RawImport(const QString& path, const QString& yearPath, const QString& systemPath, const QString& sheet)
        : sheetPath(sheet.toStdString())
    {
        db = Open(path);
        ProgramPageCache(db);
        year = Open(yearPath, SQLITE_OPEN_READONLY);
        ProgramPageCache(year);
        system = Open(systemPath, SQLITE_OPEN_READONLY);
        part = Prepare(db, "insert into PrdMst1 (PrdId1, NewID, PrdName1) values (?, 1, ?)");
        prd = Prepare(db, "insert into PrdMst (PrdId, NewID, LocId, PrdName, PrdSpec, PrdCode, PrdType, PrdGrpId, "
                          "PrdUnit1Id, PrdUnit1Id2, PrdUnit1Id3, PrdMinLevel, PrdMaxLevel, PrdReOrd, PrdTerifCls, "
                          "PrdIdMark, PrdChaptHead, PrdNoCtrl, PrdExt1, PrdExt2, PrdId1, PrdId2, PrdId3, PrdId4, PrdId5, "
                          "UserId) values (?, 1, 1, ?, '', ?, '3', ?, ?, 0, 0, 0, 0, 0, '', '', '', ?, '', '', ?, 0, 0, "
                          "0, 0, -1)");
        mainGrp = Prepare(db, "insert into PrdGrpMn (PrdGrpMnId, NewID, PrdGrpMnName, PrdGrpMnCode, PrdGrpMnRmk, LocId, "
                              "PrdGrpMnExt, UserId) values (?, 1, ?, '', '', 1, '', -1)");
        subGrp = Prepare(db, "insert into PrdGrpMst (PrdGrpId, NewID, PrdGrpMnId, PrdGrpName, PrdGrpCode, PrdGrpRmk, "
                             "LocId, UserId, PrdGrpExt) values (?, 1, ?, ?, '', '', 1, -1, '')");
        unit = Prepare(db, "insert into UnitMst (UnitId, UnitName, UnitSName, UnitExt, UserId) values (?, ?, ?, '', -1)");
        batch = Prepare(year, "select PrdEntId, RgPgNo from PrdEnt where PrdId = ? and NewId = 1 and "
                              "trim(upper(RgEntNo)) = ? order by PrdEntId");
        noCtrl = Prepare(system, "select substr(NewRes1, 2, 1) from NewMst where NewId = 1");
    }
    ~RawImport()
    {
        for (sqlite3_stmt* st : {part, prd, mainGrp, subGrp, unit, batch, noCtrl})
            sqlite3_finalize(st);
        sqlite3_close(db);
        sqlite3_close(year);
        sqlite3_close(system);
    }

    struct Row {
        std::string cells[15];   // A .. O
        double numbers[7] = {};  // E, G, H, I, J, L, M
    };

    // The master names of a kind by key, and the next id.
    struct Names {
        std::unordered_map<std::string, std::int64_t> ids;
        std::int64_t next = 1;
    };

    static std::string Key(const std::string& text)
    {
        std::string k;
        for (char c : text)
            if (c != '\'')
                k += char(std::toupper(static_cast<unsigned char>(c)));
        const auto first = k.find_first_not_of(' '), last = k.find_last_not_of(' ');
        return first == std::string::npos ? std::string() : k.substr(first, last - first + 1);
    }

    Names Read(const char* sql)
    {
        Names n;
        sqlite3_stmt* st = Prepare(db, sql);
        while (sqlite3_step(st) == SQLITE_ROW) {
            n.ids[Key(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)))] = sqlite3_column_int64(st, 0);
            n.next = std::max<std::int64_t>(n.next, sqlite3_column_int64(st, 0) + 1);
        }
        sqlite3_finalize(st);
        return n;
    }

    std::int64_t FindOrAdd(Names& names, const std::string& name, sqlite3_stmt* insert, std::int64_t parent = 0)
    {
        const std::string key = Key(name);
        const auto known = names.ids.find(key);
        if (known != names.ids.end())
            return known->second;
        const std::int64_t id = names.next++;
        int i = 0;
        sqlite3_bind_int64(insert, ++i, id);
        if (parent)
            sqlite3_bind_int64(insert, ++i, parent);
        sqlite3_bind_text(insert, ++i, key.c_str(), -1, SQLITE_TRANSIENT);
        if (insert == unit)
            sqlite3_bind_text(insert, ++i, key.c_str(), -1, SQLITE_TRANSIENT);
        Step(insert);
        names.ids.emplace(key, id);
        return id;
    }

    // The rows first..last of the sheet's first worksheet (rows from 1), read and checked.
    std::vector<Row> ReadSheet(int first, int last)
    {
        const void* wb = nullptr;
        if (freexl_open(sheetPath.c_str(), &wb) != FREEXL_OK || freexl_select_active_worksheet(wb, 0) != FREEXL_OK)
            Fail("the raw side cannot read " + sheetPath, nullptr);
        std::vector<Row> rows(std::size_t(last - first + 1));
        char number[64];
        for (int r = first; r <= last; ++r) {
            Row& row = rows[std::size_t(r - first)];
            for (unsigned short c = 0; c < 15; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(wb, unsigned(r - 1), c, &v) != FREEXL_OK)
                    continue;
                if (v.type == FREEXL_CELL_INT)
                    row.cells[c] = std::to_string(v.value.int_value);
                else if (v.type == FREEXL_CELL_DOUBLE) {
                    std::snprintf(number, sizeof number, "%.15g", v.value.double_value);
                    row.cells[c] = number;
                } else if (v.type != FREEXL_CELL_NULL && v.value.text_value)
                    row.cells[c] = v.value.text_value;
            }
            const std::string& name = row.cells[1];
            if (Key(row.cells[14]).empty() || Key(row.cells[13]).empty() || Key(row.cells[5]).empty() || Key(name).empty())
                Fail("raw import: a row without group, unit or name", nullptr);
            int y = 0, m = 0, d = 0;
            if (!row.cells[3].empty() && std::sscanf(row.cells[3].c_str(), "%d-%d-%d", &y, &m, &d) != 3)
                Fail("raw import: an expiry that is not a date", nullptr);
            int k = 0;
            for (const int c : {4, 6, 7, 8, 9, 11, 12}) {
                const std::string& text = row.cells[c];
                double& out = row.numbers[k++];
                if (text.empty())
                    continue;
                char* end = nullptr;
                out = std::strtod(text.c_str(), &end);
                if (*end || !std::isfinite(out) || out < 0)
                    Fail("raw import: a number column holds no number", nullptr);
                out = std::round(out * 100) / 100;
            }
            if (row.numbers[0] <= 0)
                Fail("raw import: a quantity not above zero", nullptr);
        }
        freexl_close(wb);
        return rows;
    }

    double Import()
    {
        const std::vector<Row> rows = ReadSheet(2, kImportRows + 1);
        Exec(db, "BEGIN IMMEDIATE");
        Names mains = Read("select PrdGrpMnId, PrdGrpMnName from PrdGrpMn order by PrdGrpMnId desc");
        Names subs = Read("select PrdGrpId, PrdGrpName from PrdGrpMst order by PrdGrpId desc");
        Names units = Read("select UnitId, UnitSName from UnitMst order by UnitId desc");
        Names products = Read("select PrdId, PrdName from PrdMst where NewId = 1 order by PrdId desc");
        Names parts = Read("select PrdId1, PrdName1 from PrdMst1 order by PrdId1 desc");
        Names codes = Read("select PrdId, PrdCode from PrdMst where NewId = 1 order by PrdId desc");
        for (const Row& r : rows)
            if (!products.ids.count(Key(r.cells[1])) && !Key(r.cells[0]).empty() &&
                !codes.ids.emplace(Key(r.cells[0]), 0).second)
                Fail("raw import: a code taken", nullptr);
        std::string ctrl;   // none without the company's row
        if (sqlite3_step(noCtrl) == SQLITE_ROW && sqlite3_column_text(noCtrl, 0))
            ctrl = reinterpret_cast<const char*>(sqlite3_column_text(noCtrl, 0));
        sqlite3_reset(noCtrl);
        double lines = 0;
        for (const Row& r : rows) {
            const std::int64_t mainId = FindOrAdd(mains, r.cells[14], mainGrp);
            const std::int64_t grpId = FindOrAdd(subs, r.cells[13], subGrp, mainId);
            const std::int64_t unitId = FindOrAdd(units, r.cells[5], unit);
            const std::string name = Key(r.cells[1]);
            auto known = products.ids.find(name);
            std::int64_t prdId = known == products.ids.end() ? 0 : known->second;
            if (!prdId) {
                const std::int64_t partId = FindOrAdd(parts, name.substr(0, 40), part);
                prdId = products.next++;
                sqlite3_bind_int64(prd, 1, prdId);
                sqlite3_bind_text(prd, 2, name.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(prd, 3, r.cells[0].c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int64(prd, 4, grpId);
                sqlite3_bind_int64(prd, 5, unitId);
                sqlite3_bind_text(prd, 6, ctrl.empty() ? "0" : ctrl.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int64(prd, 7, partId);
                Step(prd);
                products.ids.emplace(name, prdId);
            }
            sqlite3_bind_int64(batch, 1, prdId);
            sqlite3_bind_text(batch, 2, Key(r.cells[2]).c_str(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(batch) == SQLITE_ROW) {
            }
            sqlite3_reset(batch);
            ++lines;
        }
        Exec(db, "update PrdUpd set PrdUpd1 = 1; COMMIT");
        return lines;
    }
};

} // namespace

int main(int argc, char** argv)
{
    sys::KeepFreedMemory();
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = bench::StartBenchYear(dir, kYearFrom, kYearFrom.addYears(1).addDays(-1));
    lib::AppState& s = App::state();

    const QString master = folder + QStringLiteral("/OSM.sdb"), settings = folder + QStringLiteral("/OSX.sdb");
    const QString programYear = folder + QStringLiteral("/OSP.sdb"), rawYear = folder + QStringLiteral("/OSR.sdb");
    CopyTemplate(folder, QStringLiteral("QNDATM1.MDB"), master);
    CopyTemplate(folder, QStringLiteral("QNDATS.MDB"), settings);
    CopyTemplate(folder, QStringLiteral("QNDATF.MDB"), programYear);
    GenerateMaster(master);
    const QString rawMaster = folder + QStringLiteral("/OSRM.sdb");
    QFile::copy(master, rawMaster);
    GenerateYear(programYear);
    qputenv("TARVELO_HOME", folder.toLocal8Bit());
    WriteImportSheet(folder);
    QFile::copy(programYear, rawYear);
    std::printf("year files of %d batch movements made\n", kMovements);

    s.strMasterPath = master;
    s.strSettingPath = settings;
    s.strYearPath = programYear;
    s.cnMaster.Open(master);
    s.cnSetting.Open(settings);
    s.cnYear.Open(programYear);
    // The master is read through the year connection while the company is open.
    s.cnYear.Attach(QLatin1String(db::schema::Master), master);
    s.cnSystem.Open(folder + QStringLiteral("/QNSYSDB.MDB"));   // the company's batch control of a new product
    Raw raw(rawYear, rawMaster);
    RawImport rawImport(rawMaster, rawYear, folder + QStringLiteral("/QNSYSDB.MDB"),
                        folder + QStringLiteral("/OpeningStock.xls"));

    // The godown that Show pages through, on both sides.
    for (int part = 0; part < kShowLines / kSaveLines; ++part) {
        const auto in = Input(1000 + part, kShowGodown, kSaveLines);
        if (!entries::SaveOpStk(in).ok())
            Fail("the program's save of the Show godown", nullptr);
        raw.Save(in);
    }

    int programRun = 0, rawRun = 0;
    bench::SideBySide table(bench::Clock::Cpu);
    table.SetMinTime(0.05);
    table.Add("save 10,000 lines, 1M movements",
              [&] {
                  ++programRun;
                  const auto r = entries::SaveOpStk(Input(programRun, 100 + programRun, kSaveLines));
                  if (!r.ok())
                      Fail("the program's save: " + r.refusal().text.toStdString(), nullptr);
                  return double(r.value().size());
              },
              [&] {
                  ++rawRun;
                  return raw.Save(Input(rawRun, 100 + rawRun, kSaveLines));
              });
    for (const auto& [label, from] : {std::pair{"Show page 1 of 20,000 lines", 0},
                                      std::pair{"Show page 667 of 20,000 lines", 9990},
                                      std::pair{"Show last page of 20,000 lines", kShowLines - 15}})
        table.Add(label, [from] { return double(entries::LoadOpStkPage(kShowGodown, 1, from, 15).size()); },
                  [&raw, from] { return raw.Page(kShowGodown, from); });
    table.Add("import 10,000 new products from OpeningStock.xls",
              [] {
                  const auto r = entries::PopulateExcelData(2, kImportRows + 1);
                  if (!r.ok())
                      Fail("the program's import: " + r.refusal().text.toStdString(), nullptr);
                  return double(r.value().size());
              },
              [&rawImport] { return rawImport.Import(); }, 0,
              [&rawImport] {
                  App::state().cnMaster.Execute(QString::fromLatin1(kUndoImport));
                  Exec(rawImport.db, kUndoImport);
              });
    table.OneCallPerRun();
    table.Run(argc, argv);
    s.CloseAll();
    return 0;
}
