// "Merge Data" of the masters beside raw SQLite doing the same work, in CPU time:
// - into the target: the source company's account groups, accounts, units, product groups,
//   products with their rates, conversion and supplier found by name or added, through the
//   window's own path (offscreen: "Merge" opened, the source folder typed, its year picked in
//   "Select Company", "Masters" ticked, "&Ok" pressed, the bars and status box shown as the
//   run goes), against raw SQLite's INSERT ... SELECT of the same rows with the same trimmed,
//   case-blind name joins, in one transaction: each side's names in a temporary table indexed
//   on the trimmed, upper-cased name, and a code the target uses looked for through the
//   code's index (named: the target's statistics, every code empty, make SQLite scan the
//   table for each product instead, which grows with the square of the products); and, as
//   the run does after its commit, the year file's copies of the accounts and products
//   brought up to date (names updated, the added rows copied by INSERT ... SELECT);
// - a rerun, nothing left to add, against raw SQLite running the same anti-joins.
// The source is not flat: products over 300 sub groups of skewed sizes, two rates, a
// conversion and a supplier each, 5,000 accounts over 40 groups; a quarter of the names are
// in the target already, in another case and spacing. Sources of 2,000 and of 20,000
// products. The raw side's page cache is the program's. The result compared is a digest of
// the target's master tables and of the year file's copies.
#include "BenchFolder.h"
#include "RawSqlite.h"
#include "SideBySide.h"

#include "datatransfer/frmMergePhrm.h"
#include "datatransfer/frmSelCmpPhrm.h"
#include "lib/AppState.h"
#include "platform/sys/Allocator.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/PaintThreads.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

using namespace bench;

constexpr int kAccounts = 5000;
constexpr int kAccountGroups = 40;
constexpr int kSubGroups = 300;
constexpr int kMainGroups = 10;
constexpr int kSrcCompany = 5;
constexpr int kSrcYear = 3;

// The box a run shows at its end, "Completed merging of data." with the log's path, is
// answered as the clerk's OK; any other (a refused row is one) ends the benchmark.
class Enter : public ui::BoxHandler {
public:
    int Show(const ui::BoxRequest& box) override
    {
        if (box.text.startsWith(QStringLiteral("Completed merging of data.\n")))
            return ui::vbOK;
        std::fprintf(stderr, "box: %s\n", qPrintable(box.text));
        std::exit(EXIT_FAILURE);
    }
    QString Input(const ui::InputRequest&, bool* ok) override
    {
        *ok = false;
        return QString();
    }
};

// The name as the target holds it when it has it: another case, blanks around and doubled
// at the ends.
std::string Respelled(const std::string& name, int i)
{
    std::string lower;
    for (char c : name)
        lower += char(std::tolower(static_cast<unsigned char>(c)));
    return i % 2 ? "  " + lower : lower + "   ";
}

void Insert(sqlite3_stmt* st, std::initializer_list<db::Value> values)
{
    int i = 0;
    for (const db::Value& v : values) {
        ++i;
        if (v.type() == db::Value::Type::Integer)
            sqlite3_bind_int64(st, i, v.toInt());
        else if (v.type() == db::Value::Type::Real)
            sqlite3_bind_double(st, i, v.toDouble());
        else {
            const QByteArray t = v.toString().toUtf8();
            sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
    }
    StepDone(st);
}

struct Folders {
    QString source;   // the source data folder
    QString target;   // the target company's master file
    QString year;     // the target year file
};

// The source folder (system file, company 5's master file with `products` products, its year
// file) and the target's master and year files, a quarter of the source's names in them.
Folders MakeFiles(const QString& programFolder, const QString& base, int products)
{
    Folders f{base + QStringLiteral("-src"), base + QStringLiteral("M.sdb"), base + QStringLiteral("Y.sdb")};
    QDir(f.source).removeRecursively();
    QDir().mkpath(f.source);
    CopyTemplate(programFolder, QStringLiteral("QNSYSDB.MDB"), f.source + QStringLiteral("/QNSYSDB.mdb"));
    CopyTemplate(programFolder, QStringLiteral("QNDATM1.MDB"), f.source + QStringLiteral("/M5.sdb"));
    CopyTemplate(programFolder, QStringLiteral("QNDATF.MDB"), f.source + QStringLiteral("/T53.sdb"));
    CopyTemplate(programFolder, QStringLiteral("QNDATM1.MDB"), f.target);
    CopyTemplate(programFolder, QStringLiteral("QNDATF.MDB"), f.year);

    sqlite3* sys = Open(f.source + QStringLiteral("/QNSYSDB.mdb"));
    Exec(sys, "insert into NewMst (NewId, NewName) values (5, 'SOURCE CO'); insert into OldMst (OldId, NewId, OldFrDt, "
              "OldToDt, DbName) values (3, 5, '2025-04-01', '2026-03-31', 'T53.sdb')");
    sqlite3_close(sys);

    sqlite3* src = Open(f.source + QStringLiteral("/M5.sdb"));
    sqlite3* dst = Open(f.target);
    for (sqlite3* db : {src, dst})
        Exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN");
    // Units: the target has TAB and STRIP, the source " tab " and "Strip".
    Exec(dst, "insert or ignore into UnitMst (UnitId, UnitName, UnitSName) values (1, 'TAB', 'TAB'), (2, 'STRIP', 'STRIP')");
    Exec(src, "insert into UnitMst (UnitId, UnitName, UnitSName) values (11, ' tab ', 'TAB'), (12, 'Strip', 'STRIP')");

    std::mt19937 rnd(62001);
    std::uniform_real_distribution<double> u(0, 1);
    const auto skewed = [&](int n) { return int(n * std::pow(u(rnd), 3)); };

    sqlite3_stmt* grp = Prepare(src, "insert into ActGrpMst (ActGrpId, NewId, OldId, ActGrpName, ActGrpType, ActGrpCode, "
                                     "MnGrpId) values (?, 5, 3, ?, 'CUST', '', 0)");
    sqlite3_stmt* grpT = Prepare(dst, "insert into ActGrpMst (ActGrpId, NewId, OldId, ActGrpName, ActGrpType, ActGrpCode, "
                                      "MnGrpId) values (?, 1, 1, ?, 'CUST', '', 0)");
    for (int g = 1; g <= kAccountGroups; ++g) {
        const std::string name = "PARTY GROUP " + std::to_string(g);
        Insert(grp, {100 + g, QString::fromStdString(name)});
        if (g % 4 == 0)
            Insert(grpT, {200 + g, QString::fromStdString(Respelled(name, g))});
    }
    sqlite3_stmt* act = Prepare(src, "insert into ActMst (ActId, NewId, OldId, LocId, ActName, ActType, ActGrpId, "
                                     "ActUsrCode1, ActUsrCode2, Mstts) values (?, 5, 3, 1, ?, 'ASST', ?, ?, '', 1)");
    sqlite3_stmt* actT = Prepare(dst, "insert into ActMst (ActId, NewId, OldId, LocId, ActName, ActType, ActGrpId, "
                                      "ActUsrCode1, ActUsrCode2, Mstts) values (?, 1, 1, 1, ?, 'ASST', 4, '', '', 1)");
    for (int a = 1; a <= kAccounts; ++a) {
        const std::string name = "PARTY " + std::to_string(a);
        Insert(act, {1000 + a, QString::fromStdString(name), 101 + skewed(kAccountGroups),
                     QStringLiteral("C%1").arg(a)});
        if (a % 4 == 0)
            Insert(actT, {10000 + a, QString::fromStdString(Respelled(name, a))});
    }
    sqlite3_stmt* mn = Prepare(src, "insert into PrdGrpMn (PrdGrpMnId, NewId, PrdGrpMnName, PrdGrpMnCode, PrdGrpMnRmk) values "
                                    "(?, 5, ?, '', '')");
    for (int m = 1; m <= kMainGroups; ++m)
        Insert(mn, {m, QStringLiteral("MAIN GROUP %1").arg(m)});
    sqlite3_stmt* sub = Prepare(src, "insert into PrdGrpMst (PrdGrpId, NewId, PrdGrpName, PrdGrpMnId, PrdGrpCode, PrdGrpRmk) "
                                     "values (?, 5, ?, ?, '', '')");
    for (int g = 1; g <= kSubGroups; ++g)
        Insert(sub, {g, QStringLiteral("SUB GROUP %1").arg(g), 1 + g % kMainGroups});
    sqlite3_stmt* prd = Prepare(src, "insert into PrdMst (PrdId, NewId, PrdName, PrdSpec, PrdCode, PrdType, PrdGrpId, "
                                     "PrdUnit1Id, PrdUnit1Id2, PrdUnit1Id3, PrdMinLevel, PrdMaxLevel, PrdReOrd, PrdTerifCls, "
                                     "PrdIdMark, PrdChaptHead, PrdNoCtrl, PrdExt1, PrdExt2, PrdId1, PrdId2, PrdId3, PrdId4, "
                                     "PrdId5) values (?, 5, ?, '', ?, '', ?, 11, 12, 0, 0, 0, 0, '', '', '', '1', '', '', 0, "
                                     "0, 0, 0, 0)");
    sqlite3_stmt* prdT = Prepare(dst, "insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdGrpId, PrdUnit1Id, PrdNoCtrl) "
                                      "values (?, 1, ?, '', 0, 1, '1')");
    sqlite3_stmt* rate = Prepare(src, "insert into PrtyWRate (PrtyWRateId, NewId, PrdId, RateType, UnitId, RateDate, ActId, "
                                      "PurRate, SalRate) values (?, 5, ?, ?, 11, '2025-04-01', ?, ?, ?)");
    sqlite3_stmt* cnv = Prepare(src, "insert into UnitCnv (UnitCnvId, NewId, PrdId, FrUnitId, Factor, ToUnitId) values (?, "
                                     "5, ?, 12, 10, 11)");
    sqlite3_stmt* sup = Prepare(src, "insert into PrdSource (PrdSourceId, PrdId, PrdSourceDt, ActId, SupplCode) values (?, ?, "
                                     "'2025-04-01', ?, ?)");
    for (int p = 1; p <= products; ++p) {
        const std::string name = "PRODUCT " + std::to_string(p);
        const int supplier = 1001 + skewed(kAccounts);
        Insert(prd, {p, QString::fromStdString(name), QStringLiteral("P%1").arg(p), 1 + skewed(kSubGroups)});
        Insert(rate, {2 * p - 1, p, QStringLiteral("1"), 0, 8.0 + p % 7, 10.0 + p % 7});
        Insert(rate, {2 * p, p, QStringLiteral("2"), supplier, 8.5 + p % 5, 10.5 + p % 5});
        Insert(cnv, {p, p});
        Insert(sup, {p, p, supplier, QStringLiteral("S%1").arg(p)});
        if (p % 4 == 0)
            Insert(prdT, {100000 + p, QString::fromStdString(Respelled(name, p))});
    }
    for (sqlite3_stmt* st : {grp, grpT, act, actT, mn, sub, prd, prdT, rate, cnv, sup})
        sqlite3_finalize(st);
    for (sqlite3* db : {src, dst}) {
        Exec(db, "COMMIT; ANALYZE");
        sqlite3_close(db);
    }
    return f;
}

// The digest both sides give: what the target's master tables hold.
const char* const kDigest =
    "select (select count(*) from Mst.ActGrpMst) + (select count(*) from Mst.ActMst) * 3 + (select "
    "total(length(g.ActGrpName)) from Mst.ActMst a join Mst.ActGrpMst g on g.ActGrpId = a.ActGrpId) + (select count(*) "
    "from Mst.UnitMst) * 5 + (select count(*) from Mst.PrdGrpMn) * 7 + (select count(*) from Mst.PrdGrpMst) * 11 + "
    "(select count(*) from Mst.PrdMst) * 13 + (select total(length(g.PrdGrpName)) from Mst.PrdMst p join Mst.PrdGrpMst g "
    "on g.PrdGrpId = p.PrdGrpId) + (select total(length(m.PrdGrpMnName)) from Mst.PrdGrpMst g join Mst.PrdGrpMn m on "
    "m.PrdGrpMnId = g.PrdGrpMnId) + (select total(PrdUnit1Id + PrdUnit1Id2 * 3) from Mst.PrdMst) + (select count(*) from "
    "Mst.PrdMst where PrdCode = '') + (select total(r.SalRate + r.PurRate + r.UnitId + length(ifnull(a.ActName, ''))) "
    "from Mst.PrtyWRate r left join Mst.ActMst a on a.ActId = r.ActId) + (select total(Factor + FrUnitId * 3 + ToUnitId) "
    "from Mst.UnitCnv) + (select total(length(a.ActName)) + count(*) from Mst.PrdSource r join Mst.ActMst a on a.ActId = "
    "r.ActId) + (select count(*) from Mst.ActDet)";

// What the target year file's copies of the accounts and products hold.
const char* const kYearDigest = "select (select count(*) from ActMst) * 17 + (select count(*) from PrdMst) * 19 + (select "
                                "total(length(PrdName)) from PrdMst) + (select total(length(ActName)) from ActMst)";

// The product columns the year file's copy takes from the master.
const char* const kProductColumns =
    "PrdName, PrdSpec, PrdCode, PrdType, PrdGrpId, PrdUnit1Id, PrdUnit1Id2, PrdUnit1Id3, PrdMinLevel, PrdMaxLevel, "
    "PrdReOrd, PrdTerifCls, PrdIdMark, PrdChaptHead, PrdNoCtrl, PrdExt1, PrdExt2, PrdId1, PrdId2, PrdId3, PrdId4, PrdId5";

// --- the program -----------------------------------------------------------------------

// The program's target: the company master and year file open as after company selection.
void UseTarget(const Folders& f)
{
    lib::AppState& s = App::state();
    if (s.cnYear.IsOpen() && s.strYearPath == f.year)
        return;
    s.cnYear.Close();
    s.cnMaster.Close();
    s.strMasterPath = f.target;
    s.strYearPath = f.year;
    s.cnMaster.Open(f.target);
    s.cnYear.Open(f.year);
}

// "Select Company": the source company's year picked and OK pressed.
class PickYear : public ui::DialogHandler {
public:
    void Shown(QDialog& dialog) override
    {
        auto* picker = qobject_cast<datatransfer::frmSelCmpPhrm*>(&dialog);
        if (!picker)
            Fail("an unexpected dialog: " + dialog.objectName().toStdString(), nullptr);
        const QString year = QStringLiteral("O%1").arg(kSrcYear);
        for (QTreeWidgetItemIterator it(picker->TvwNewOld); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == year)
                picker->TvwNewOld->setCurrentItem(*it);
        picker->cmdOk->click();
    }
};

double ProgramMerge(const Folders& f)
{
    UseTarget(f);
    QPointer<datatransfer::frmMergePhrm> w = new datatransfer::frmMergePhrm(datatransfer::TransferVariant::Merge);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    w->Dir1->setText(f.source);
    w->CmdSelComp->click();
    if (w->source().compId != kSrcCompany || w->source().yearId != kSrcYear)
        Fail("the source was not picked", nullptr);
    w->ChMaster->setChecked(true);
    w->CmdOk->click();
    if (w && w->isVisible())
        Fail("the merge window stayed open", nullptr);
    delete w.data();
    // The digest read on the master file itself.
    return App::state().cnMaster.OpenRecordset(QString::fromLatin1(kDigest).remove(QStringLiteral("Mst.")))[0].toDouble() +
           App::state().cnYear.OpenRecordset(QString::fromLatin1(kYearDigest))[0].toDouble();
}

// --- raw SQLite --------------------------------------------------------------------------

// The names of a target table by their trimmed, upper-cased text (a temporary table with its
// index), and the same of the source's rows with their keys.
std::string NameKeys(const std::string& temp, const std::string& from, const std::string& key, const std::string& name,
                     const std::string& where)
{
    return "create temp table " + temp + " as select upper(trim(" + name + ")) as k, " + key + " as id from " + from +
           where + "; create index " + temp + "_k on " + temp + " (k);";
}

class Raw {
public:
    explicit Raw(const Folders& f) : f_(f) {}
    ~Raw() { Close(); }
    void Close()
    {
        if (db_)
            sqlite3_close(db_);
        db_ = nullptr;
    }
    void Open()
    {
        db_ = OpenRawYear(f_.year, f_.target);
        Exec(db_, "ATTACH '" + (f_.source + QStringLiteral("/M5.sdb")).toStdString() + "' AS Src");
        ProgramPageCache(db_, "Src");
        ProgramPageCache(db_, "Mst");
    }

    // The look-ups of both sides' names.
    void Keys()
    {
        Exec(db_, NameKeys("tg", "Mst.ActGrpMst", "ActGrpId", "ActGrpName", " where NewId = 1") +
                      NameKeys("ta", "Mst.ActMst", "ActId", "ActName", " where NewId = 1") +
                      NameKeys("tu", "Mst.UnitMst", "UnitId", "UnitName", "") +
                      NameKeys("tm", "Mst.PrdGrpMn", "PrdGrpMnId", "PrdGrpMnName", " where NewId = 1") +
                      NameKeys("ts", "Mst.PrdGrpMst", "PrdGrpId", "PrdGrpName", " where NewId = 1") +
                      NameKeys("tp", "Mst.PrdMst", "PrdId", "PrdName", " where NewId = 1"));
    }
    void DropKeys() { Exec(db_, "drop table tg; drop table ta; drop table tu; drop table tm; drop table ts; drop table tp"); }

    // Every master added by INSERT ... SELECT, in one transaction.
    double Merge()
    {
        if (!db_)
            Open();
        Exec(db_, "BEGIN IMMEDIATE");
        Keys();
        const auto adds = [&](const std::string& sql) { Exec(db_, sql); };
        // Account groups, then the look-up of the added ones.
        adds("insert into Mst.ActGrpMst (ActGrpId, NewId, OldId, ActGrpName, ActGrpType, ActGrpCode, MnGrpId, ActGrpExt, "
             "UserId) select max(31, (select ifnull(max(ActGrpId), 0) + 1 from Mst.ActGrpMst)) + row_number() over (order "
             "by g.ActGrpId) - 1, 1, 1, g.ActGrpName, g.ActGrpType, g.ActGrpCode, 0, '', -1 from Src.ActGrpMst g where "
             "g.NewId = 5 and not exists (select 1 from tg where tg.k = upper(trim(g.ActGrpName))) order by g.ActGrpId");
        adds("insert into tg select upper(trim(ActGrpName)), ActGrpId from Mst.ActGrpMst where NewId = 1 and not exists "
             "(select 1 from tg where tg.id = ActGrpId)");
        // Accounts with their groups by name; a code the target uses is left empty.
        adds("insert into Mst.ActMst (ActId, NewId, OldId, LocId, ActName, ActType, ActGrpId, ActUsrCode1, ActUsrCode2, "
             "Mstts, UserId) select max(31, (select ifnull(max(ActId), 0) + 1 from Mst.ActMst)) + row_number() over (order "
             "by a.ActId) - 1, 1, 1, 1, a.ActName, a.ActType, ifnull((select tg.id from Src.ActGrpMst g join tg on tg.k = "
             "upper(trim(g.ActGrpName)) where g.ActGrpId = a.ActGrpId), 0), case when trim(ifnull(a.ActUsrCode1, '')) <> '' "
             "and exists (select 1 from Mst.ActMst u indexed by IX_ActMst_ActUsrCode1 where u.NewId = 1 and u.ActUsrCode1 = a.ActUsrCode1) then '' else "
             "a.ActUsrCode1 end, a.ActUsrCode2, a.Mstts, -1 from Src.ActMst a where a.NewId = 5 and not exists (select 1 "
             "from ta where ta.k = upper(trim(a.ActName))) order by a.ActId");
        adds("insert into ta select upper(trim(ActName)), ActId from Mst.ActMst where NewId = 1 and ActId > (select "
             "max(id) from ta)");
        adds("insert into Mst.ActDet (ActId) select ta.id from Src.ActDet d join Src.ActMst a on a.ActId = d.ActId join ta "
             "on ta.k = upper(trim(a.ActName)) where a.NewId = 5 and not exists (select 1 from Mst.ActDet x where x.ActId = "
             "ta.id)");
        adds("insert into Mst.UnitMst (UnitId, UnitName, UnitSName) select (select ifnull(max(UnitId), 0) from Mst.UnitMst) "
             "+ row_number() over (order by u.UnitId), u.UnitName, u.UnitSName from Src.UnitMst u where not exists (select "
             "1 from tu where tu.k = upper(trim(u.UnitName))) order by u.UnitId");
        adds("insert into tu select upper(trim(UnitName)), UnitId from Mst.UnitMst where not exists (select 1 from tu "
             "where tu.id = UnitId)");
        // The products to add, their sub groups and main groups.
        adds("create temp table np as select p.PrdId as src, p.PrdGrpId as grp from Src.PrdMst p where p.NewId = 5 and "
             "not exists (select 1 from tp where tp.k = upper(trim(p.PrdName)))");
        adds("insert into Mst.PrdGrpMn (PrdGrpMnId, NewId, PrdGrpMnName, PrdGrpMnCode, PrdGrpMnRmk) select (select "
             "ifnull(max(PrdGrpMnId), 0) from Mst.PrdGrpMn) + row_number() over (order by m.PrdGrpMnId), 1, "
             "m.PrdGrpMnName, m.PrdGrpMnCode, '' from Src.PrdGrpMn m where m.PrdGrpMnId in (select s.PrdGrpMnId from "
             "Src.PrdGrpMst s where s.PrdGrpId in (select grp from np) and not exists (select 1 from ts where ts.k = "
             "upper(trim(s.PrdGrpName)))) and not exists (select 1 from tm where tm.k = upper(trim(m.PrdGrpMnName))) order "
             "by m.PrdGrpMnId");
        adds("insert into tm select upper(trim(PrdGrpMnName)), PrdGrpMnId from Mst.PrdGrpMn where NewId = 1 and not "
             "exists (select 1 from tm where tm.id = PrdGrpMnId)");
        adds("insert into Mst.PrdGrpMst (PrdGrpId, NewId, PrdGrpName, PrdGrpMnId, PrdGrpCode, PrdGrpRmk) select (select "
             "ifnull(max(PrdGrpId), 0) from Mst.PrdGrpMst) + row_number() over (order by s.PrdGrpId), 1, s.PrdGrpName, "
             "ifnull((select tm.id from Src.PrdGrpMn m join tm on tm.k = upper(trim(m.PrdGrpMnName)) where m.PrdGrpMnId = "
             "s.PrdGrpMnId), 0), s.PrdGrpCode, s.PrdGrpRmk from Src.PrdGrpMst s where s.PrdGrpId in (select grp from np) "
             "and not exists (select 1 from ts where ts.k = upper(trim(s.PrdGrpName))) order by s.PrdGrpId");
        adds("insert into ts select upper(trim(PrdGrpName)), PrdGrpId from Mst.PrdGrpMst where NewId = 1 and not exists "
             "(select 1 from ts where ts.id = PrdGrpId)");
        const std::string unit = "ifnull((select tu.id from Src.UnitMst x join tu on tu.k = upper(trim(x.UnitName)) where "
                                 "x.UnitId = %), 0)";
        const auto unitOf = [&](const std::string& column) {
            std::string s = unit;
            s.replace(s.find('%'), 1, column);
            return s;
        };
        adds("insert into Mst.PrdMst (PrdId, NewId, PrdName, PrdSpec, PrdCode, PrdType, PrdGrpId, PrdUnit1Id, PrdUnit1Id2, "
             "PrdUnit1Id3, PrdMinLevel, PrdMaxLevel, PrdReOrd, PrdTerifCls, PrdIdMark, PrdChaptHead, PrdNoCtrl, PrdExt1, "
             "PrdExt2, PrdId1, PrdId2, PrdId3, PrdId4, PrdId5) select (select ifnull(max(PrdId), 0) from Mst.PrdMst) + "
             "row_number() over (order by p.PrdId), 1, p.PrdName, p.PrdSpec, case when trim(ifnull(p.PrdCode, '')) <> '' "
             "and exists (select 1 from Mst.PrdMst c indexed by IX_PrdMst_PrdCode where c.NewId = 1 and c.PrdCode = p.PrdCode) then '' else p.PrdCode "
             "end, p.PrdType, ifnull((select ts.id from Src.PrdGrpMst s join ts on ts.k = upper(trim(s.PrdGrpName)) where "
             "s.PrdGrpId = p.PrdGrpId), 0), max(" + unitOf("p.PrdUnit1Id") + ", 1), " + unitOf("p.PrdUnit1Id2") + ", " +
             unitOf("p.PrdUnit1Id3") + ", p.PrdMinLevel, p.PrdMaxLevel, p.PrdReOrd, p.PrdTerifCls, p.PrdIdMark, "
             "p.PrdChaptHead, p.PrdNoCtrl, p.PrdExt1, p.PrdExt2, 0, 0, 0, 0, 0 from Src.PrdMst p where p.PrdId in (select "
             "src from np) order by p.PrdId");
        // The added products' rows, their accounts and units by name.
        adds("create temp table pm as select np.src, t.PrdId as id from np join Src.PrdMst p on p.PrdId = np.src join "
             "Mst.PrdMst t on t.NewId = 1 and t.PrdName = p.PrdName and t.PrdId > (select max(id) from tp)");
        const std::string account = "ifnull((select ta.id from Src.ActMst x join ta on ta.k = upper(trim(x.ActName)) "
                                    "where x.ActId = r.ActId), 0)";
        adds("insert into Mst.PrdSource (PrdSourceId, PrdId, PrdSourceDt, ActId, SupplCode) select (select "
             "ifnull(max(PrdSourceId), 0) from Mst.PrdSource) + row_number() over (order by pm.id, r.PrdSourceId), pm.id, "
             "r.PrdSourceDt, " + account + ", r.SupplCode from pm join Src.PrdSource r on r.PrdId = pm.src");
        adds("insert into Mst.PrtyWRate (PrtyWRateId, NewId, PrdId, RateType, UnitId, RateDate, ActId, PurRate, SalRate) "
             "select (select ifnull(max(PrtyWRateId), 0) from Mst.PrtyWRate) + row_number() over (order by pm.id, "
             "r.PrtyWRateId), 1, pm.id, r.RateType, " + unitOf("r.UnitId") + ", r.RateDate, " + account + ", r.PurRate, "
             "r.SalRate from pm join Src.PrtyWRate r on r.PrdId = pm.src");
        adds("insert into Mst.PrdDetFld (PrdDetFldId, PrdId, PrdFldId, PrdFldVal) select (select ifnull(max(PrdDetFldId), "
             "0) from Mst.PrdDetFld) + row_number() over (order by pm.id, r.PrdDetFldId), pm.id, 0, r.PrdFldVal from pm "
             "join Src.PrdDetFld r on r.PrdId = pm.src");
        adds("insert into Mst.PrdGdnRate (PGRId, PrdId, NewId, LocId, GdnId, UnitId, RateDate, PurRate, SalRate, PrdGdnExt) "
             "select (select ifnull(max(PGRId), 0) from Mst.PrdGdnRate) + row_number() over (order by pm.id, r.PGRId), "
             "pm.id, 1, 1, 0, " + unitOf("r.UnitId") + ", r.RateDate, r.PurRate, r.SalRate, '' from pm join "
             "Src.PrdGdnRate r on r.PrdId = pm.src");
        adds("insert into Mst.UnitCnv (UnitCnvId, PrdId, NewId, FrUnitId, Factor, ToUnitId) select (select "
             "ifnull(max(UnitCnvId), 0) from Mst.UnitCnv) + row_number() over (order by pm.id, r.UnitCnvId), pm.id, 1, " +
             unitOf("r.FrUnitId") + ", r.Factor, " + unitOf("r.ToUnitId") + " from pm join Src.UnitCnv r on r.PrdId = "
             "pm.src");
        OtherMasters(false);
        // The year file's copies of the accounts and products: names brought up to date, the
        // added rows copied.
        Exec(db_, "update ActMst set ActName = (select m.ActName from Mst.ActMst m where m.ActId = ActMst.ActId) where "
                  "ActId in (select ActId from Mst.ActMst where NewId = 1) and ActName is not (select m.ActName from "
                  "Mst.ActMst m where m.ActId = ActMst.ActId) collate binary; "
                  "insert into ActMst (ActId, NewId, OldId, LocId, ActName, ActType, ActGrpId, ActUsrCode1, ActUsrCode2, "
                  "Mstts, UserId) select ActId, 1, 1, 1, ActName, ActType, ActGrpId, ActUsrCode1, ifnull(ActUsrCode2, 0), "
                  "ifnull(Mstts, 0), -1 from Mst.ActMst m where m.NewId = 1 and not exists (select 1 from ActMst y where "
                  "y.ActId = m.ActId) order by m.ActId; "
                  "update PrdMst set PrdName = (select m.PrdName from Mst.PrdMst m where m.PrdId = PrdMst.PrdId) where "
                  "PrdId in (select PrdId from Mst.PrdMst where NewId = 1) and PrdName is not (select m.PrdName from "
                  "Mst.PrdMst m where m.PrdId = PrdMst.PrdId) collate binary; "
                  "insert into PrdMst (PrdId, NewId, LocId, " + std::string(kProductColumns) + ", UserId) select PrdId, 1, "
                  "1, " + kProductColumns + ", ifnull(UserId, 0) from Mst.PrdMst m where m.NewId = 1 and not exists (select "
                  "1 from PrdMst y where y.PrdId = m.PrdId) order by m.PrdId");
        Exec(db_, "drop table np; drop table pm");
        DropKeys();
        Exec(db_, "COMMIT");
        return Digest();
    }

    // Nothing to add: the same name look-ups and anti-joins, counted.
    double Rerun()
    {
        if (!db_)
            Open();
        Exec(db_, "BEGIN IMMEDIATE");
        Keys();
        int missing = 0;
        for (const char* sql :
             {"select count(*) from Src.ActGrpMst g where g.NewId = 5 and not exists (select 1 from tg where tg.k = "
              "upper(trim(g.ActGrpName)))",
              "select count(*) from Src.ActMst a where a.NewId = 5 and not exists (select 1 from ta where ta.k = "
              "upper(trim(a.ActName)))",
              "select count(*) from Src.ActDet d join Src.ActMst a on a.ActId = d.ActId join ta on ta.k = "
              "upper(trim(a.ActName)) where not exists (select 1 from Mst.ActDet x where x.ActId = ta.id)",
              "select count(*) from Src.UnitMst u where not exists (select 1 from tu where tu.k = upper(trim(u.UnitName)))",
              "select count(*) from Src.PrdMst p where p.NewId = 5 and not exists (select 1 from tp where tp.k = "
              "upper(trim(p.PrdName)))"}) {
            sqlite3_stmt* st = Prepare(db_, sql);
            missing += StepInt(st);
            sqlite3_finalize(st);
        }
        OtherMasters(true);
        DropKeys();
        Exec(db_, "COMMIT");
        if (missing)
            Fail("the rerun finds rows to add", db_);
        return Digest();
    }

    double Digest()
    {
        double v = 0;
        for (const char* sql : {kDigest, kYearDigest}) {
            sqlite3_stmt* st = Prepare(db_, sql);
            v += StepDouble(st);
            sqlite3_finalize(st);
        }
        return v;
    }

private:
    // The small masters the run walks too (terms, fields, locations, godowns, cost centres,
    // the lists of removal, consignee, packing, country, state, city, document fields and
    // stores): none of the source's rows is missing in the bench's target.
    void OtherMasters(bool count)
    {
        struct Small {
            const char* table;
            const char* name;
            const char* company;
        };
        static const Small kSmall[] = {
            {"TermMst", "TermName", nullptr},       {"PrdFld", "PrdFldName", "NewId"},  {"LocMst", "LocName", "NewId"},
            {"GdnMst", "GdnName", "NewId"},         {"CostMst", "CostName", "NewId"},   {"NatRmvMst", "NatOfRmv", nullptr},
            {"CngeeCat", "Category", nullptr},      {"PackMst", "PackType", nullptr},   {"CountryMst", "CountryName", nullptr},
            {"StateMst", "StateName", nullptr},     {"CityMst", "CityName", nullptr},   {"SPFldMst", "SPFldName", "SPFldNewId"},
            {"StoreMst", "StoreName", "NewId"},
        };
        for (const Small& t : kSmall) {
            const std::string c = t.company ? std::string(t.company) : std::string();
            const std::string sql = "select count(*) from Src." + std::string(t.table) + " s where " +
                                    (c.empty() ? std::string() : "s." + c + " = 5 and ") + "not exists (select 1 from Mst." +
                                    t.table + " m where " + (c.empty() ? std::string() : "m." + c + " = 1 and ") +
                                    "upper(trim(m." + t.name + ")) = upper(trim(s." + t.name + ")))";
            sqlite3_stmt* st = Prepare(db_, sql);
            const int n = StepInt(st);
            sqlite3_finalize(st);
            if (n && !count)
                Fail(std::string("the bench's source has ") + t.table + " rows to add", db_);
        }
    }

    Folders f_;
    sqlite3* db_ = nullptr;
};

} // namespace

int main(int argc, char** argv)
{
    sys::KeepFreedMemory();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::PaintOnOneThread();   // as the program paints
    Enter enter;
    ui::SetBoxHandler(&enter);
    PickYear pick;
    ui::SetDialogHandler(&pick);
    QTemporaryDir dir;
    const QString folder = StartBenchYear(dir, QDate(2025, 4, 1), QDate(2026, 3, 31));
    lib::AppState& s = App::state();
    s.strCompName = QStringLiteral("TARGET CO");
    s.cnSystem.Open(folder + QStringLiteral("/QNSYSDB.MDB"));

    struct Size {
        std::string label;
        int products;
        Folders made, program, raw;
        std::unique_ptr<Raw> rawSide;
        bool merged = false;   // both sides' targets hold the source's masters
    };
    std::vector<std::unique_ptr<Size>> sizes;
    for (const auto& [label, products] : RunSizes({std::pair{"2,000 products", 2000}, std::pair{"20,000 products", 20000}})) {
        auto z = std::make_unique<Size>();
        z->label = label;
        z->products = products;
        const QString base = folder + QStringLiteral("/S%1").arg(products);
        z->made = MakeFiles(folder, base, products);
        // Both sides' targets; the source folder is shared, read only.
        z->program = {z->made.source, base + QStringLiteral("PM.sdb"), base + QStringLiteral("PY.sdb")};
        z->raw = {z->made.source, base + QStringLiteral("RM.sdb"), base + QStringLiteral("RY.sdb")};
        sizes.push_back(std::move(z));
    }
    // Both sides' targets put back as made (the program's closed first).
    const auto putBack = [](Size& z) {
        lib::AppState& st = App::state();
        if (z.rawSide)
            z.rawSide->Close();
        st.cnYear.Close();
        st.cnMaster.Close();
        st.strYearPath.clear();
        z.merged = false;
        for (const auto& [from, to] : {std::pair{z.made.target, z.program.target}, std::pair{z.made.year, z.program.year},
                                       std::pair{z.made.target, z.raw.target}, std::pair{z.made.year, z.raw.year}}) {
            QFile::remove(to);
            QFile::copy(from, to);
        }
        if (!z.rawSide)
            z.rawSide = std::make_unique<Raw>(z.raw);
    };

    SideBySide table(Clock::Cpu);
    table.SetRawName("raw SQLite");
    for (const auto& z : sizes) {
        Size* size = z.get();
        table.Add("merge into the target, " + size->label, [size] { return ProgramMerge(size->program); },
                  [size] { return size->rawSide->Merge(); }, 1e-6, [size, putBack] { putBack(*size); });
        table.OneCallPerRun();
    }
    for (const auto& z : sizes) {
        Size* size = z.get();
        table.Add("rerun, nothing to add, " + size->label, [size] { return ProgramMerge(size->program); },
                  [size] { return size->rawSide->Rerun(); }, 1e-6, [size, putBack] {
                      if (size->merged)
                          return;
                      putBack(*size);
                      ProgramMerge(size->program);
                      size->rawSide->Merge();
                      size->merged = true;
                  });
    }
    const auto medians = table.Run(argc, argv);
    for (const char* run : {"merge into the target", "rerun, nothing to add"}) {
        if (CheckRun())
            break;
        const Medians& a = medians.at(std::string(run) + ", 2,000 products");
        const Medians& b = medians.at(std::string(run) + ", 20,000 products");
        std::printf("%s, growth 2,000 -> 20,000 products: program %.2fx, raw SQLite %.2fx, ratio %.2f\n", run,
                    b.layer / a.layer, b.raw / a.raw, (b.layer / a.layer) / (b.raw / a.raw));
    }
    for (const auto& z : sizes)
        z->rawSide.reset();
    App::state().cnYear.Close();
    App::state().cnMaster.Close();
    return 0;
}
