#include "entries/openstock/OpStkImport.h"

#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "lib/PrdDocVal.h"
#include "platform/db/Transaction.h"
#include "platform/sheet/XlsSheet.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/MsgBox.h"

#include <QFile>
#include <QHash>
#include <cmath>
#include <functional>

namespace entries {

namespace {

const QString kInfoTitle = QStringLiteral("Information Message");

QString Clean(const QString& text)
{
    QString t = text.trimmed();
    t.remove(QLatin1Char('\''));
    return t.trimmed();
}

// The key a master name is matched by: trimmed, case-blind, without apostrophes.
QString Key(const QString& name)
{
    return Clean(name).toUpper();
}

lib::Refusal Stop(OpStkImportRefused why, const QString& text)
{
    return lib::Refuse(why, text, kInfoTitle);
}

// One row of the sheet, read and checked.
struct SheetRow {
    int row = 0;
    QString code, name, batch, expiry, unit, taxText, subGroup, mainGroup;
    double qty = 0, rate = 0, rate1 = 0, rate2 = 0, mrp = 0, taxRate = 0, taxVal = 0;
};

// A cell that does not hold what its column takes: "Row 12, column E (quantity): 'ten' is not
// a number."; an empty cell "Row 12, column E (quantity) is empty."
lib::Refusal BadCell(int row, const char* column, const char* meaning, const QString& value, const QString& fault)
{
    const QString where = QStringLiteral("Row %1, column %2 (%3)").arg(row).arg(QLatin1String(column), QLatin1String(meaning));
    return Stop(OpStkImportRefused::BadCell, value.isEmpty() ? where + QStringLiteral(" is empty.")
                                                             : where + QStringLiteral(": '%1' %2").arg(value, fault));
}

// The number of a cell of a number column: an empty cell is 0; text that is not wholly a
// number ("4,50", "ten"), one that is not finite ("nan", "inf", a number cell holding either),
// one beyond lib::kMaxAmount ("1e13", "1e308") and a number below zero are refused.
std::optional<lib::Refusal> ReadNumber(const sheet::XlsSheet& sh, int row, const char* column, const char* meaning,
                                       double& out)
{
    const QString text = sh.Cell(row, QString::fromLatin1(column)).trimmed();
    if (text.isEmpty()) {
        out = 0;
        return std::nullopt;
    }
    bool ok = false;
    out = text.toDouble(&ok);
    if (!ok || !std::isfinite(out))
        return BadCell(row, column, meaning, text, QStringLiteral("is not a number."));
    if (!lib::InAmountRange(out))
        return BadCell(row, column, meaning, text, lib::BeyondRangeText());
    if (out < 0)
        return BadCell(row, column, meaning, text, QStringLiteral("is below zero."));
    return std::nullopt;
}

// Reads one row and checks every cell before anything is written: the groups and the unit
// (named by the product, as the window always said), the name, the numbers, the quantity
// above zero and the expiry a date.
std::optional<lib::Refusal> ReadRow(const sheet::XlsSheet& sh, int row, SheetRow& r)
{
    auto cell = [&](const char* col) { return sh.Cell(row, QString::fromLatin1(col)); };
    r.row = row;
    const QString b = cell("B");
    r.mainGroup = Clean(cell("O"));
    if (r.mainGroup.isEmpty())
        return Stop(OpStkImportRefused::MissingValue, QStringLiteral("Please provide Main Group for Product - ") + b);
    r.subGroup = Clean(cell("N"));
    if (r.subGroup.isEmpty())
        return Stop(OpStkImportRefused::MissingValue, QStringLiteral("Please provide Sub Group for Product - ") + b);
    r.unit = cell("F");
    if (Clean(r.unit).isEmpty())
        return Stop(OpStkImportRefused::MissingValue, QStringLiteral("Please Unit for Product - ") + b);
    r.name = Clean(b);
    if (r.name.isEmpty())
        return BadCell(row, "B", "product name", QString(), QString());
    r.code = Clean(cell("A"));
    r.batch = Clean(cell("C"));
    const QString expiry = cell("D").trimmed();
    if (!expiry.isEmpty()) {
        const QDate date = db::Value(expiry).toDate();
        if (!date.isValid())
            return BadCell(row, "D", "expiry date", expiry, QStringLiteral("is not a date."));
        r.expiry = date.toString(QStringLiteral("dd/MMM/yyyy"));
    }
    struct Number {
        const char* column;
        const char* meaning;
        double* value;
    };
    for (const Number& n : {Number{"E", "quantity", &r.qty}, Number{"G", "rate", &r.rate},
                            Number{"H", "stockist rate", &r.rate1}, Number{"I", "retailer rate", &r.rate2},
                            Number{"J", "MRP", &r.mrp}, Number{"L", "tax %", &r.taxRate},
                            Number{"M", "tax value", &r.taxVal}}) {
        if (auto refused = ReadNumber(sh, row, n.column, n.meaning, *n.value))
            return refused;
        *n.value = lib::R2(*n.value);   // two decimals, as the grid's cells hold it
    }
    if (r.qty <= 0)
        return BadCell(row, "E", "quantity", cell("E").trimmed(), QStringLiteral("is not above zero."));
    // The line's value, quantity times rate, is totalled and printed as the amounts are.
    if (!lib::InAmountRange(r.qty * r.rate))
        return BadCell(row, "G", "rate", cell("G").trimmed(),
                       QStringLiteral("times the quantity ") + lib::NumText(r.qty) + QLatin1Char(' ') +
                           lib::BeyondRangeText());
    r.taxText = cell("K");
    return std::nullopt;
}

// The master rows of one kind, read once: the id of each name (by Key), and the next id.
struct MasterNames {
    QHash<QString, std::int64_t> ids;
    std::int64_t next = 1;

    void Read(db::Connection& cn, const QString& table, const QString& key, const QString& nameCol,
              const QString& where = QString(), const db::Params& params = {})
    {
        // The lowest id of a name, as a look-up ordered by the id finds it.
        auto rs = cn.OpenRecordset(QStringLiteral("Select %1, %3 from %2 %4 Order By %1 Desc")
                                       .arg(key, table, nameCol, where.isEmpty() ? QString() : QStringLiteral("where ") + where),
                                   params);
        for (; !rs.EOF_(); rs.MoveNext())
            ids.insert(Key(rs[1].toString()), rs[0].toInt());
        next = lib::GetNextIdOrThrow(cn, QStringLiteral("Select Max(%1) from %2").arg(key, table));
    }
    // The id of the name, or 0.
    std::int64_t Find(const QString& name) const { return ids.value(Key(name), 0); }
    // The id of the name; a name not there yet is added by `add` under the next id.
    std::int64_t FindOrAdd(const QString& name, const std::function<void(std::int64_t)>& add)
    {
        std::int64_t id = Find(name);
        if (id <= 0) {
            id = next++;
            add(id);
            ids.insert(Key(name), id);
        }
        return id;
    }
};

// The masters the import finds and adds to, each read once per run.
struct ImportMasters {
    MasterNames mainGroups, subGroups, units, products, parts[5];
    QHash<QString, QString> codeHolders;   // product code (by Key) -> the name of its product
    QString noCtrl;                        // PrdNoCtrl of a new product

    void Read(db::Connection& cn, std::int32_t newId)
    {
        mainGroups.Read(cn, QStringLiteral("PrdGrpMn"), QStringLiteral("PrdGrpMnId"), QStringLiteral("PrdGrpMnName"));
        subGroups.Read(cn, QStringLiteral("PrdGrpMst"), QStringLiteral("PrdGrpId"), QStringLiteral("PrdGrpName"));
        units.Read(cn, QStringLiteral("UnitMst"), QStringLiteral("UnitId"), QStringLiteral("UnitSName"));
        products.Read(cn, QStringLiteral("PrdMst"), QStringLiteral("PrdId"), QStringLiteral("PrdName"),
                      QStringLiteral("NewId = ?"), {newId});
        for (int i = 0; i < 5; ++i)
            parts[i].Read(cn, QStringLiteral("PrdMst%1").arg(i + 1), QStringLiteral("PrdId%1").arg(i + 1),
                          QStringLiteral("PrdName%1").arg(i + 1));
        codeHolders.clear();
        auto rs = cn.OpenRecordset(
            QStringLiteral("Select PrdCode, PrdName from PrdMst where NewId = ? Order By PrdId Desc"), {newId});
        for (; !rs.EOF_(); rs.MoveNext())
            if (!Key(rs[0].toString()).isEmpty())
                codeHolders.insert(rs[0].toString().trimmed().toUpper(), rs[1].toString());
    }
};

std::int64_t AddProduct(db::Connection& cn, ImportMasters& m, const SheetRow& r, std::int64_t grpId,
                        std::int64_t unitId)
{
    lib::AppState& s = App::state();
    const QString& name = r.name;
    const QStringList parts = PrdNameParts(name);
    std::int64_t partIds[5] = {0, 0, 0, 0, 0};
    for (int i = 0; i < 5; ++i) {
        if (parts[i].isEmpty())
            continue;
        partIds[i] = m.parts[i].FindOrAdd(parts[i], [&](std::int64_t id) {
            cn.Execute(QStringLiteral("Insert into PrdMst%1 (PrdId%1, NewID, PrdName%1) values (?, ?, ?)").arg(i + 1),
                       {id, s.intNewId, parts[i]});
        });
    }
    const std::int64_t id = m.products.next++;
    const QString& code = r.code;
    const QString& noCtrl = m.noCtrl;
    // Written as the product master writes a product: this location and user, no second or
    // third unit, and the mark that the year file's copies of the products are behind.
    cn.Execute(QStringLiteral("Insert into PrdMst (PrdId, NewID, LocId, PrdName, PrdSpec, PrdCode, PrdType, PrdGrpId, "
                              "PrdUnit1Id, PrdUnit1Id2, PrdUnit1Id3, PrdMinLevel, PrdMaxLevel, PrdReOrd, PrdTerifCls, "
                              "PrdIdMark, PrdChaptHead, PrdNoCtrl, PrdExt1, PrdExt2, PrdId1, PrdId2, PrdId3, PrdId4, "
                              "PrdId5, UserId) values "
                              "(?, ?, ?, ?, '', ?, '3', ?, ?, 0, 0, 0, 0, 0, '', '', '', ?, '', '', ?, ?, ?, ?, ?, ?)"),
               {id, s.intNewId, s.intLocId, name.left(200), code, grpId, unitId,
                noCtrl.isEmpty() ? QStringLiteral("0") : noCtrl, partIds[0], partIds[1], partIds[2], partIds[3],
                partIds[4], s.intUserId});
    cn.Execute(QStringLiteral("update PrdUpd set PrdUpd1 = 1"));
    m.products.ids.insert(Key(name), id);
    return id;
}

OpStkLine LineOf(const SheetRow& r, std::int32_t prdId, std::int32_t unitId)
{
    OpStkLine l;
    l.prdId = prdId;
    l.unitId = unitId;
    l.prdCode = r.code;
    l.prdName = r.name;
    l.batch = r.batch;
    l.expiry = r.expiry;
    l.qty = r.qty;
    l.unit = r.unit;
    l.rate = r.rate;
    l.rate1 = r.rate1;
    l.rate2 = r.rate2;
    l.mrp = r.mrp;
    // A tax type is known by its name in any case ("vat" is VATE); the line holds the name
    // the list shows, so the saved row and the grid agree.
    l.taxType = OpStkTaxCode(r.taxText);
    l.taxName = OpStkTaxName(l.taxType);
    l.taxRate = r.taxRate;
    l.taxVal = r.taxVal > 0 ? r.taxVal : lib::R2(l.qty * l.rate * l.taxRate / 100);
    l.prdEntId = lib::GetPrdEntIdOrThrow(prdId, App::state().intNewId, l.batch, l.expiry, App::state().cnYear);
    return l;
}

} // namespace

QStringList PrdNameParts(const QString& name)
{
    QStringList parts;
    for (int i = 0; i < 5; ++i)
        parts << name.mid(i * 40, 40);
    return parts;
}

lib::Result<std::vector<OpStkLine>> PopulateExcelData(int from, int to)
{
    if (to < from || from < 1)
        return Stop(OpStkImportRefused::NoRows, QStringLiteral("There is no record to import"));
    const QString path = sys::InProgramFolder(QStringLiteral("OpeningStock.xls"));
    QString error;
    const auto sh = sheet::XlsSheet::Open(path, &error);
    if (!sh && !QFile::exists(path))
        return lib::Refuse(OpStkImportRefused::NoFile,
                           QStringLiteral("File 'OpeningStock.xls' not found in the Selected path."),
                           QStringLiteral("Validation Message"), ui::vbCritical);
    if (!sh)
        return lib::Refuse(OpStkImportRefused::BadFile, QStringLiteral("(Populating Excel Data): ") + error,
                           QStringLiteral("Informative message"), ui::vbExclamation);

    // Every row is read and checked before anything is written.
    std::vector<SheetRow> rows(std::size_t(to - from + 1));
    for (int row = from; row <= to; ++row)
        if (auto refused = ReadRow(*sh, row, rows[std::size_t(row - from)]))
            return *refused;

    lib::AppState& s = App::state();
    std::vector<OpStkLine> lines;
    lines.reserve(rows.size());
    try {
        db::Connection& cn = s.cnMaster;
        db::Transaction tr(cn);
        ImportMasters m;
        m.Read(cn, s.intNewId);
        // A new product may not take the code of another one.
        for (const SheetRow& r : rows) {
            if (m.products.ids.contains(Key(r.name)) || r.code.isEmpty())
                continue;
            const auto holder = m.codeHolders.constFind(r.code.toUpper());
            if (holder != m.codeHolders.cend())
                return Stop(OpStkImportRefused::CodeTaken,
                            QStringLiteral("Product code ") + r.code + QStringLiteral(" of row ") + QString::number(r.row) +
                                QStringLiteral(" belongs to product ") + holder.value() + QLatin1Char('.'));
            // The first row of a new name makes the product; a later row of another name and
            // the same code would make a second product with it.
            m.codeHolders.insert(r.code.toUpper(), r.name);
            m.products.ids.insert(Key(r.name), -1);
        }
        m.products.ids.removeIf([](const auto& it) { return it.value() < 0; });
        m.noCtrl = lib::GetScalarOrThrow(s.cnSystem, QStringLiteral("Select NewRes1 from NewMst where NewId = ?"),
                                         {s.intNewId})
                       .toString()
                       .mid(1, 1);

        for (const SheetRow& r : rows) {
            const std::int64_t mainId = m.mainGroups.FindOrAdd(r.mainGroup, [&](std::int64_t id) {
                cn.Execute(QStringLiteral("Insert into PrdGrpMn (PrdGrpMnId, NewID, PrdGrpMnName, PrdGrpMnCode, "
                                          "PrdGrpMnRmk, LocId, PrdGrpMnExt, UserId) values (?, ?, ?, '', '', ?, '', ?)"),
                           {id, s.intNewId, r.mainGroup, s.intLocId, s.intUserId});
            });
            const std::int64_t grpId = m.subGroups.FindOrAdd(r.subGroup, [&](std::int64_t id) {
                cn.Execute(QStringLiteral("Insert into PrdGrpMst (PrdGrpId, NewID, PrdGrpMnId, PrdGrpName, PrdGrpCode, "
                                          "PrdGrpRmk, LocId, UserId, PrdGrpExt) values (?, ?, ?, ?, '', '', ?, ?, '')"),
                           {id, s.intNewId, mainId, r.subGroup, s.intLocId, s.intUserId});
            });
            const QString unit = Clean(r.unit);
            const std::int64_t unitId = m.units.FindOrAdd(unit, [&](std::int64_t id) {
                cn.Execute(QStringLiteral("Insert into UnitMst (UnitId, UnitName, UnitSName, UnitExt, UserId) "
                                          "values (?, ?, ?, '', ?)"),
                           {id, unit, unit, s.intUserId});
            });
            std::int64_t prdId = m.products.Find(r.name);
            if (prdId < 1)
                prdId = AddProduct(cn, m, r, grpId, unitId);
            lines.push_back(LineOf(r, std::int32_t(prdId), std::int32_t(unitId)));
        }
        tr.Commit();
    } catch (const std::exception& e) {
        const lib::LibError err = lib::LibError::From(e);
        return lib::Refuse(OpStkImportRefused::Database,
                           QStringLiteral("(Populating Excel Data): ") + err.description + QLatin1Char(' ') +
                               QString::number(err.number) + QLatin1Char(' ') + err.source,
                           QStringLiteral("Informative message"), ui::vbExclamation);
    }
    return lines;
}

} // namespace entries
