#include "maintenance/UpdateDatabase.h"
#include "maintenance/UpdateUnits.h"

#include "accounts/billwise/BillWise.h"
#include "lib/AppState.h"
#include "lib/DocIds.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MsgBox.h"
#include "schema/Schema.h"
#include "schema/SchemaDef.h"
#include "schema/SeedRows.h"
#include "yearend/YearEnd.h"

#include <QFileInfo>
#include <QStringList>
#include <iterator>
#include <vector>

namespace maintenance {

namespace {

lib::AppState& S() { return App::state(); }

using units::FailedBox;
using units::Unit;

const QString kDataLead = QStringLiteral("(Updating data) ");

// A first value of a column, written only where the table and the column are there. The
// values of a table come together in the list.
struct FirstValue {
    const char* table;
    const char* column;
    const char* set;     // the first value, as SQL
    const char* where;   // the rows that lack it
};

// The values of one table are written by one statement, so a big table is walked once:
// each column takes its first value only in the rows that lack it. Answers the rows changed.
int WriteFirstValues(db::Connection& cn, const std::vector<FirstValue>& values)
{
    int changed = 0;
    for (std::size_t i = 0; i < values.size();) {
        const QString table = QString::fromLatin1(values[i].table);
        QStringList sets, lacks;
        std::size_t next = i;
        for (; next < values.size() && table == QLatin1String(values[next].table); ++next) {
            const FirstValue& v = values[next];
            const QString column = QString::fromLatin1(v.column);
            if (!cn.TableExists(table) || !cn.ColumnExists(table, column))
                continue;
            const QString lacking = QLatin1Char('(') + QString::fromLatin1(v.where).arg(column) + QLatin1Char(')');
            sets << QStringLiteral("%1 = case when %2 then %3 else %1 end").arg(column, lacking, QLatin1String(v.set));
            lacks << lacking;
        }
        if (!sets.isEmpty())
            changed += cn.Execute(QStringLiteral("Update %1 set %2 where %3")
                                      .arg(table, sets.join(QStringLiteral(", ")), lacks.join(QStringLiteral(" or "))));
        i = next;
    }
    return changed;
}

// The seed rows of a table of a template, written where the table holds none that `exists`
// finds.
int SeedWhereMissing(db::Connection& cn, const char* templateName, const char* tableName, const QString& exists)
{
    const schema::DataFileDef* file = schema::FindDataFile(QString::fromLatin1(templateName));
    const schema::TableDef* table = file ? file->table(QString::fromLatin1(tableName)) : nullptr;
    if (!table)
        throw db::DbError(0, QStringLiteral("No table %1 in %2").arg(QLatin1String(tableName), QLatin1String(templateName)));
    if (lib::GetScalarOrThrow(cn, exists).toInt() > 0)
        return 0;
    const schema::SeedRows seed = schema::LoadSeedRows(*file, *table);
    QStringList marks;
    for (int i = 0; i < seed.columns.size(); ++i)
        marks << QStringLiteral("?");
    for (const db::Params& row : seed.rows)
        cn.Execute(QStringLiteral("Insert into %1 (%2) values (%3)")
                       .arg(table->name, seed.columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                   row);
    return int(seed.rows.size());
}

// One file's group: brought to the definition, then its own first values in one transaction.
int FileGroup(db::Connection& cn, const char* templateName, const std::function<int(db::Connection&)>& firstValues)
{
    try {
        int changed = schema::UpdateDataFile(cn, QString::fromLatin1(templateName));
        db::Transaction tr(cn);
        changed += firstValues(cn);
        tr.Commit();
        return changed;
    } catch (const std::exception& e) {
        const lib::LibError err = lib::LibError::From(e);
        ui::MsgBox(QStringLiteral("The file ") + QFileInfo(cn.Path()).fileName() +
                       QStringLiteral(" could not be brought up to date.\n") + err.description,
                   ui::vbInformation, kUpdateTitle);
        return 0;
    }
}

} // namespace

int UpdateSchemaList()
{
    lib::AppState& s = S();
    int changed = FileGroup(s.cnMaster, "QNDATM1.MDB", [&](db::Connection& cn) {
        int n = 0;
        // Every row of the master tables belongs to the open company.
        for (const char* table : {"ActMst", "ActGrpMst", "ActGrpMn", "PrdCaption", "PrdFld", "PrdMst", "PrdGrpMst",
                                  "PrdGrpMn", "PrdMst1", "PrdMst2", "PrdMst3", "PrdMst4", "PrdMst5", "PrtyWRate",
                                  "MsgMst"}) {
            const QString name = QString::fromLatin1(table);
            if (cn.TableExists(name) && cn.ColumnExists(name, QStringLiteral("NewId")))
                n += cn.Execute(QStringLiteral("Update %1 set NewId = ? where NewId is null or NewId <> ?").arg(name),
                                {s.intNewId, s.intNewId});
        }
        n += WriteFirstValues(cn, {{"ActDet", "DLNo", "' '", "%1 is null"}});
        n += SeedWhereMissing(cn, "QNDATM1.MDB", "PrdUpd", QStringLiteral("Select Count(*) from PrdUpd where PrdUpdId = 1"));
        return n;
    });
    changed += FileGroup(s.cnYear, "QNDATF.MDB", [&](db::Connection& cn) {
        int n = 0;
        // An older year's column the definition does not have.
        if (cn.ColumnExists(QStringLiteral("SPDet"), QStringLiteral("DiscRate"))) {
            cn.Execute(QStringLiteral("Alter table SPDet drop column DiscRate"));
            ++n;
        }
        const char* negativeOrNull = "%1 is null or %1 < 0";
        const char* null = "%1 is null";
        n += WriteFirstValues(cn, {{"SPDet", "AddOnFG", "0", negativeOrNull},
                                   {"SPDet", "AddOth", "0", negativeOrNull},
                                   {"SPDet", "LessOth", "0", negativeOrNull},
                                   {"SPDet", "Disc3Rate", "0", negativeOrNull},
                                   {"SPDet", "Disc3Val", "0", negativeOrNull},
                                   {"SPDet", "ExVal", "0", null},
                                   {"OpStk", "TaxRate", "0", negativeOrNull},
                                   {"OpStk", "TaxVal", "0", negativeOrNull},
                                   {"OpStk", "TaxType", "' '", null},
                                   {"TempTbl", "Opening", "0", null},
                                   {"TempTbl", "Received", "0", null},
                                   {"TempTbl", "Issued", "0", null},
                                   {"TempTbl", "GdnName", "''", null},
                                   {"SF2", "Qty1", "0", null},
                                   {"SF2", "Qty2", "0", null},
                                   {"SF2", "Qty3", "0", null},
                                   {"SF2", "Qty4", "0", null},
                                   {"SF2", "Qty5", "0", null}});
        const int seeded =
            SeedWhereMissing(cn, "QNDATF.MDB", "TaxDetails", QStringLiteral("Select Count(DocDate) from TaxDetails"));
        n += seeded;
        if (seeded == 0)
            n += WriteFirstValues(cn, {{"TaxDetails", "Vat5Bas", "1", null},
                                       {"TaxDetails", "Vat5Val", "1", null},
                                       {"TaxDetails", "LSTNo", "1", null},
                                       {"TaxDetails", "CSTNo", "1", null},
                                       {"TaxDetails", "BillDate", "1", null}});
        return n;
    });
    changed += FileGroup(s.cnSetting, "QNDATS.MDB", [&](db::Connection& cn) {
        return WriteFirstValues(cn, {{"FormDef2", "CtrlValidation", "''", "%1 is null"},
                                     {"FormDef2", "CtrlCompulsory", "'0'", "%1 is null or %1 = ''"}});
    });
    return changed;
}

int DelOrphanPrdEnt()
{
    return Unit(S().cnYear, QStringLiteral("(Updating Batch Nos) "), [](db::Connection& cn) {
        return cn.Execute(QStringLiteral("Delete from PrdEnt where not exists (Select 1 from PrdEntDet d where d.PrdEntId "
                                         "= PrdEnt.PrdEntId)"));
    });
}

int UpdatePrdEntEntry(const Progress& progress)
{
    const lib::Result<int> filled = yearend::FillBatchRows(progress);
    if (!filled) {
        ui::MsgBox(QStringLiteral("Updating Entries ") + filled.refusal().text, ui::vbInformation,
                   QStringLiteral("Information Message"));
        return 0;
    }
    return filled.value();
}

namespace {

// The SPIds the query lists, read whole before anything goes; a failed read shows its box and
// lists none.
std::vector<std::int64_t> ListDocs(db::Connection& cn, const QString& sql, const db::Params& params = {})
{
    std::vector<std::int64_t> out;
    try {
        for (db::Recordset rs = cn.OpenRecordset(sql, params); !rs.EOF_(); rs.MoveNext())
            out.push_back(rs[0].toInt());
    } catch (const std::exception& e) {
        FailedBox(kDataLead, e);
        out.clear();
    }
    return out;
}

// Every row a trade document wrote, inside the caller's transaction: the accounting and stock
// vouchers its own links name (MdlId 20, 2 or 3; commission and other links carry other
// module ids in MdlFrTrnId and stay, with their vouchers), its batch movements (the running
// balances follow through their triggers), those links, its lines, patient row and terms, and
// its header when it is there. Answers 1 when anything went.
int RemoveDocRows(db::Connection& c, std::int64_t spId)
{
    const QString own = QStringLiteral("Select EngnFrTrnId from MdlsDefM where MdlFrTrnId = ? And EngnId = %1 And "
                                       "MdlId in (20, 2, 3)");
    int rows = 0;
    rows += c.Execute(QStringLiteral("Delete from File2 where File1Id in (") + own.arg(1) + QLatin1Char(')'), {spId});
    rows += c.Execute(QStringLiteral("Delete from File1 where File1Id in (") + own.arg(1) + QLatin1Char(')'), {spId});
    rows += c.Execute(QStringLiteral("Delete from SF2 where SF1Id in (") + own.arg(2) + QLatin1Char(')'), {spId});
    rows += c.Execute(QStringLiteral("Delete from SF1 where SF1Id in (") + own.arg(2) + QLatin1Char(')'), {spId});
    // An opening movement's SPId names an opening-stock row, not a document.
    rows += c.Execute(QStringLiteral("Delete from PrdEntDet where SPId = ? And DocId not in (") +
                          QLatin1String(lib::doc::kOpeningRateDocIds) + QLatin1Char(')'),
                      {spId});
    rows += c.Execute(QStringLiteral("Delete from MdlsDefM where MdlFrTrnId = ? And MdlId in (20, 2, 3)"), {spId});
    rows += c.Execute(QStringLiteral("Delete from SPDet where SPId = ?"), {spId});
    for (const char* table : {"PatInfo", "SPTerm"})
        if (c.TableExists(QString::fromLatin1(table)))
            rows += c.Execute(QStringLiteral("Delete from %1 where SPId = ?").arg(QLatin1String(table)), {spId});
    rows += c.Execute(QStringLiteral("Delete from SP where SPId = ?"), {spId});
    return rows > 0 ? 1 : 0;
}

} // namespace

int DelEmptyDocs()
{
    db::Connection& cn = S().cnYear;
    const std::vector<std::int64_t> empty = ListDocs(
        cn, QStringLiteral("Select SPId from SP where not exists (Select 1 from SPDet d where d.SPId = SP.SPId) order by SPId"));
    int removed = 0;
    for (const std::int64_t spId : empty)
        removed += Unit(cn, kDataLead, [&](db::Connection& c) { return RemoveDocRows(c, spId); });
    return removed;
}

int DelHeaderlessDocs()
{
    lib::AppState& s = S();
    db::Connection& cn = s.cnYear;
    // The documents some row still names whose header is gone: by their lines, their batch
    // movements of the open year (an opening movement names an opening-stock row), their
    // own posting links, patient rows and terms. Each kind of row is held against the
    // headers' key by itself (SPId is SP's own key, never Null), so only the ids of gone
    // headers reach the union that makes them distinct.
    const QString gone = QStringLiteral(" not in (Select SPId from SP)");
    QStringList named{QStringLiteral("Select SPId as Id from SPDet where SPId is not null And SPId") + gone,
                      QStringLiteral("Select SPId from PrdEntDet where SPId > 0 And NewId = ? And OldId = ? And DocId "
                                     "not in (") +
                          QLatin1String(lib::doc::kOpeningRateDocIds) + QStringLiteral(") And SPId") + gone,
                      QStringLiteral("Select MdlFrTrnId from MdlsDefM where MdlId in (20, 2, 3) And MdlFrTrnId > 0 And "
                                     "MdlFrTrnId") +
                          gone};
    for (const char* table : {"PatInfo", "SPTerm"})
        if (cn.TableExists(QString::fromLatin1(table)))
            named << QStringLiteral("Select SPId from %1 where SPId is not null And SPId").arg(QLatin1String(table)) +
                         gone;
    const std::vector<std::int64_t> headerless =
        ListDocs(cn, named.join(QStringLiteral(" union ")) + QStringLiteral(" order by 1"), {s.intNewId, s.intOldId});
    int removed = 0;
    for (const std::int64_t spId : headerless)
        removed += Unit(cn, kDataLead, [&](db::Connection& c) { return RemoveDocRows(c, spId); });
    // The stock adjustments keep their movements under their stock voucher (SPId 0), and any
    // voucher its lines: lines and movements of a voucher whose header is gone go with it (a
    // line naming no header among them). The headers' keys are their own, never Null.
    removed += Unit(cn, kDataLead, [&](db::Connection& c) {
        int rows = c.Execute(QStringLiteral("Delete from PrdEntDet where SPId = 0 And SF1Id > 0 And NewId = ? And "
                                            "OldId = ? And DocId not in (") +
                                 QLatin1String(lib::doc::kOpeningRateDocIds) +
                                 QStringLiteral(") And SF1Id not in (Select SF1Id from SF1)"),
                             {s.intNewId, s.intOldId});
        rows += c.Execute(QStringLiteral("Delete from SF2 where SF1Id is null Or SF1Id not in (Select SF1Id from SF1)"));
        rows += c.Execute(
            QStringLiteral("Delete from File2 where File1Id is null Or File1Id not in (Select File1Id from File1)"));
        return rows;
    });
    return removed;
}

int SetDocTypes()
{
    db::Connection& cn = S().cnYear;
    int changed = 0;
    for (const char* sql : {"Update File1 set DocId = trim(upper(DocId)) where cast(trim(DocId) as integer) = 92 And "
                            "DocId <> trim(upper(DocId))",
                            "Update SP set DocId = 93 where DocId = 0",
                            "Update File1 set DocId = '93' where DocId = '0'",
                            "Update SF1 set DocId = 93 where DocId = 0"})
        changed += Unit(cn, kDataLead, [&](db::Connection& c) { return c.Execute(QString::fromLatin1(sql)); });
    return changed;
}

int DelDupOpStkBatch()
{
    lib::AppState& s = S();
    return Unit(s.cnYear, kDataLead, [&](db::Connection& cn) {
        // A movement goes when an earlier one of its row (SPId, Null alike) is there: each is
        // held against its row's movements by the SPId index, rather than every opening
        // movement grouped first.
        return cn.Execute(QStringLiteral("Delete from PrdEntDet where DocId = ? And NewId = ? And OldId = ? And exists "
                                         "(Select 1 from PrdEntDet e where e.DocId = PrdEntDet.DocId And e.NewId = "
                                         "PrdEntDet.NewId And e.OldId = PrdEntDet.OldId And e.SPId Is PrdEntDet.SPId And "
                                         "e.PrdEntDetId < PrdEntDet.PrdEntDetId)"),
                          {lib::doc::kOpeningStock, s.intNewId, s.intOldId});
    });
}

namespace {

// The trade documents that own an accounting voucher (File1.DocId is text).
const char* const kTradeVoucherDocIds =
    "'2','5','7','14','87','93','108','110','112','114','116','118','120','122','124','135','141','142','146','148',"
    "'162','163','165','186','210','224','228','1','6','8','13','86','92','107','109','111','113','115','117','119',"
    "'121','123','134','150','151','170','225','229','11','80','90','96','12','81','91','97'";

struct Orphans {
    const char* lead;
    const char* header;   // the voucher table, its key and its lines' table
    const char* key;
    const char* lines;
    int engnId;
    QString docIds;
};

// The vouchers of the open year whose link names a document not in SP, each removed with its
// lines and the link in a transaction of its own. The vouchers are found by their type's index
// and the few found sorted by date ("+": the date's index would walk every voucher).
int RemoveOrphans(const Orphans& o, const Progress& progress)
{
    lib::AppState& s = S();
    db::Connection& cn = s.cnYear;
    std::vector<std::pair<std::int64_t, std::int64_t>> found;   // voucher, link
    try {
        for (db::Recordset rs = cn.OpenRecordset(
                 QStringLiteral("Select v.%1, m.MdlDefMId from %2 v join MdlsDefM m on m.EngnFrTrnId = v.%1 And "
                                "m.EngnId = ? where v.NewId = ? And v.OldId = ? And v.DocId in (%3) And m.MdlFrTrnId "
                                "not in (Select SPId from SP) order by "
                                "+v.DocDate, v.%1, m.MdlDefMId")
                     .arg(QLatin1String(o.key), QLatin1String(o.header), o.docIds),
                 {o.engnId, s.intNewId, s.intOldId});
             !rs.EOF_(); rs.MoveNext())
            found.emplace_back(rs[0].toInt(), rs[1].toInt());
    } catch (const std::exception& e) {
        FailedBox(QString::fromLatin1(o.lead), e);
        return 0;
    }
    int removed = 0;
    const int maximum = int(found.size());
    if (progress && maximum > 0)
        progress(0, maximum);
    for (int i = 0; i < maximum; ++i) {
        const auto [voucher, link] = found[std::size_t(i)];
        removed += Unit(cn, QString::fromLatin1(o.lead), [&](db::Connection& c) {
            c.Execute(QStringLiteral("Delete from %1 where %2 = ?").arg(QLatin1String(o.lines), QLatin1String(o.key)),
                      {voucher});
            c.Execute(QStringLiteral("Delete from %1 where %2 = ?").arg(QLatin1String(o.header), QLatin1String(o.key)),
                      {voucher});
            return c.Execute(QStringLiteral("Delete from MdlsDefM where MdlDefMId = ?"), {link});
        });
        if (progress)
            progress(i + 1, maximum);
    }
    return removed;
}

} // namespace

int ChkStockEntries(const Progress& progress)
{
    return RemoveOrphans({"(Checking stock entries) ", "SF1", "SF1Id", "SF2", 2, QStringLiteral("95,93,210,96,94,92,97")},
                         progress);
}

int ChkAccountEntries(const Progress& progress)
{
    return RemoveOrphans({"(Checking accounts entries) ", "File1", "File1Id", "File2", 1,
                          QString::fromLatin1(kTradeVoucherDocIds)},
                         progress);
}

int ChkDuplicateLinks(const Progress& progress)
{
    db::Connection& cn = S().cnYear;
    const QString lead = QStringLiteral("(Checking duplicate entries) ");
    struct Repeat {
        std::int64_t link, voucher;
        int engnId;
        bool ownVoucher;   // names a voucher no earlier link of the pair names
    };
    std::vector<Repeat> repeats;
    try {
        // Links of one module, document and kind after the first; a repeat naming a voucher an
        // earlier link of the pair names takes no voucher with it.
        for (db::Recordset rs = cn.OpenRecordset(QStringLiteral(
                 "Select m.MdlDefMId, m.EngnFrTrnId, m.EngnId, not exists (Select 1 from MdlsDefM k where k.MdlId = "
                 "m.MdlId And k.MdlFrTrnId = m.MdlFrTrnId And k.EngnId = m.EngnId And k.MdlDefMId < m.MdlDefMId And "
                 "k.EngnFrTrnId = m.EngnFrTrnId) from MdlsDefM m where m.EngnId in (1, 2) And exists (Select 1 from "
                 "MdlsDefM f where f.MdlId = m.MdlId And f.MdlFrTrnId = m.MdlFrTrnId And f.EngnId = m.EngnId And "
                 "f.MdlDefMId < m.MdlDefMId) order by m.MdlDefMId"));
             !rs.EOF_(); rs.MoveNext())
            repeats.push_back({rs[0].toInt(), rs[1].toInt(), int(rs[2].toInt()), rs[3].toInt() != 0});
    } catch (const std::exception& e) {
        FailedBox(lead, e);
        return 0;
    }
    int removed = 0;
    const int maximum = int(repeats.size());
    if (progress && maximum > 0)
        progress(0, maximum);
    for (int i = 0; i < maximum; ++i) {
        const Repeat& r = repeats[std::size_t(i)];
        removed += Unit(cn, lead, [&](db::Connection& c) {
            if (r.ownVoucher) {
                const bool accounts = r.engnId == 1;
                c.Execute(accounts ? QStringLiteral("Delete from File2 where File1Id = ?")
                                   : QStringLiteral("Delete from SF2 where SF1Id = ?"),
                          {r.voucher});
                c.Execute(accounts ? QStringLiteral("Delete from File1 where File1Id = ?")
                                   : QStringLiteral("Delete from SF1 where SF1Id = ?"),
                          {r.voucher});
            }
            return c.Execute(QStringLiteral("Delete from MdlsDefM where MdlDefMId = ?"), {r.link});
        });
        if (progress)
            progress(i + 1, maximum);
    }
    return removed;
}

int AddDefaultAccounts()
{
    lib::AppState& s = S();
    const schema::DataFileDef* file = schema::FindDataFile(QStringLiteral("QNDATM1.MDB"));
    struct Reserved {
        const char* table;
        const char* key;
        int from, to;
    };
    int added = 0;
    for (const Reserved& r : {Reserved{"ActGrpMst", "ActGrpId", 23, 24}, Reserved{"ActMst", "ActId", 24, 30}}) {
        const schema::TableDef* table = file ? file->table(QString::fromLatin1(r.table)) : nullptr;
        if (!table)
            continue;
        const schema::SeedRows seed = schema::LoadSeedRows(*file, *table);
        const qsizetype keyAt = seed.columns.indexOf(QString::fromLatin1(r.key));
        for (const db::Params& row : seed.rows) {
            const std::int64_t id = keyAt >= 0 ? row[std::size_t(keyAt)].toInt() : 0;
            if (id < r.from || id > r.to)
                continue;
            // The open company's, year's, location's and user's ids in place of the template's.
            db::Params values = row;
            QStringList marks;
            for (int c = 0; c < seed.columns.size(); ++c) {
                marks << QStringLiteral("?");
                const QString& column = seed.columns[c];
                if (column == QLatin1String("NewId"))
                    values[std::size_t(c)] = s.intNewId;
                else if (column == QLatin1String("OldId"))
                    values[std::size_t(c)] = s.intOldId;
                else if (column == QLatin1String("LocId") && QLatin1String(r.table) == QLatin1String("ActMst"))
                    values[std::size_t(c)] = s.intLocId;
                else if (column == QLatin1String("UserId"))
                    values[std::size_t(c)] = s.intUserId;
            }
            added += Unit(s.cnMaster, QStringLiteral("(Updating accounts) "), [&](db::Connection& cn) {
                if (lib::RecExistsOrThrow(cn, QStringLiteral("Select %1 from %2 where %1 = ?")
                                                  .arg(QLatin1String(r.key), QLatin1String(r.table)),
                                          {id}))
                    return 0;
                cn.Execute(QStringLiteral("Insert into %1 (%2) values (%3)")
                               .arg(QLatin1String(r.table), seed.columns.join(QStringLiteral(", ")),
                                    marks.join(QStringLiteral(", "))),
                           values);
                return 1;
            });
        }
    }
    return added;
}

int SetDefaultGdnCost()
{
    db::Connection& cn = S().cnYear;
    int changed = 0;
    for (const auto& [table, column] :
         {std::pair{"OpBal", "CostId"}, std::pair{"File1", "CostId"}, std::pair{"File2", "ACostId"},
          std::pair{"OpStk", "CostId"}, std::pair{"OpStk", "GdnId"}, std::pair{"SF1", "CostId"}, std::pair{"SF1", "GdnId"},
          std::pair{"SF2", "PGdnId"}, std::pair{"SP", "CostId"}, std::pair{"SP", "GdnId"}, std::pair{"SPDet", "PGdnId"}})
        changed += Unit(cn, kDataLead, [&](db::Connection& c) {
            return c.Execute(QStringLiteral("Update %1 set %2 = 1 where %2 <= 0").arg(QLatin1String(table),
                                                                                    QLatin1String(column)));
        });
    return changed;
}

int SetLineTaxType()
{
    return Unit(S().cnYear, kDataLead, [](db::Connection& cn) {
        return cn.Execute(QStringLiteral("Update SPDet set PrdExt5 = '1' where PrdExt5 = '' And ExRate > 0"));
    });
}

int ChkBatchBal()
{
    const int differing = Unit(S().cnYear, kDataLead, [](db::Connection& cn) {
        const int n = int(schema::CompareKeptTables(cn, QStringLiteral("QNDATF.MDB")).size());
        if (n > 0)
            schema::RebuildKeptTables(cn, QStringLiteral("QNDATF.MDB"));
        return n;
    });
    if (differing > 0)
        ui::MsgBox(kBatchBalRebuiltText.arg(differing), ui::vbInformation, kUpdateTitle);
    return differing;
}

int RunUpdate(const Progress& progress, const std::function<void(const QString&)>& status)
{
    const std::function<int()> steps[] = {
        [] { return UpdateSchemaList(); },
        // The documents' rows go before the batches that no movement names any longer.
        [] { return DelHeaderlessDocs(); },
        [] { return DelEmptyDocs(); },
        [] { return DelOrphanPrdEnt(); },
        [&] { return UpdatePrdEntEntry(progress); },
        [] { return SetDocTypes(); },
        [] { return DelDupOpStkBatch(); },
        [] { return AddDefaultAccounts(); },
        [&] { return ChkStockEntries(progress); },
        [&] { return ChkAccountEntries(progress); },
        [&] { return ChkDuplicateLinks(progress); },
        [&] { return ChkBillWiseAdj(progress, status); },
        [] { return SetDefaultGdnCost(); },
        [] { return SetLineTaxType(); },
        [] { return ChkBatchBal(); },
        [&] { return RemLastYrAdj(progress); },
    };
    const int count = int(std::size(steps));
    int changed = 0;
    for (int i = 0; i < count; ++i) {
        if (status)
            status(QStringLiteral("Updating step %1 of %2...").arg(i + 1).arg(count));
        if (progress)
            progress(i, count);
        changed += steps[i]();
    }
    if (progress)
        progress(count, count);
    return changed;
}

namespace units {

void FailedBox(const QString& lead, const std::exception& e)
{
    const lib::LibError err = lib::LibError::From(e);
    ui::MsgBox(lead + err.description + QLatin1Char(' ') + QString::number(err.number) + QLatin1Char(' ') + err.source,
               ui::vbInformation, kUpdateTitle);
}

void FailedBox(const std::exception& e, const QString& title, int icon)
{
    const lib::LibError err = lib::LibError::From(e);
    ui::MsgBox(err.description + QLatin1Char('\n') + err.source + QLatin1Char(' ') + QString::number(err.number), icon,
               title);
}

int Unit(db::Connection& cn, const std::function<void(const std::exception&)>& failed,
         const std::function<int(db::Connection&)>& work)
{
    try {
        db::Transaction tr(cn);
        const int changed = work(cn);
        tr.Commit();
        return changed;
    } catch (const std::exception& e) {
        failed(e);
        return 0;
    }
}

int Unit(db::Connection& cn, const QString& lead, const std::function<int(db::Connection&)>& work)
{
    return Unit(cn, [&](const std::exception& e) { FailedBox(lead, e); }, work);
}

} // namespace units

} // namespace maintenance
