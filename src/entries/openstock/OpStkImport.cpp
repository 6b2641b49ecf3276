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

lib::Refusal Stop(OpStkImportRefused why, const QString& text)
{
    return lib::Refuse(why, text, kInfoTitle);
}

std::int64_t NextId(db::Connection& cn, const QString& table, const QString& key)
{
    return lib::GetNextIdOrThrow(cn, QStringLiteral("Select Max(%1) from %2").arg(key, table));
}

// Finds a master row by its name (trimmed, case-blind) or adds it; each in a transaction of
// its own, as the run keeps what it made.
std::int64_t FindOrAdd(const QString& table, const QString& key, const QString& nameCol, const QString& name,
                       const std::function<void(db::Connection&, std::int64_t)>& add)
{
    db::Connection& cn = App::state().cnMaster;
    db::Transaction tr(cn);
    auto rs = cn.OpenRecordset(QStringLiteral("Select %1 from %2 where Trim(Ucase(%3)) = ? Order By %1")
                                   .arg(key, table, nameCol),
                               {Clean(name).toUpper()});
    std::int64_t id = rs.EOF_() ? 0 : rs[0].toInt();
    if (id <= 0) {
        id = NextId(cn, table, key);
        add(cn, id);
    }
    tr.Commit();
    return id;
}

std::int64_t AddProduct(const QString& rawName, const QString& code, std::int64_t grpId, std::int64_t unitId)
{
    lib::AppState& s = App::state();
    const QString name = Clean(rawName);
    const QString noCtrl =
        lib::GetScalarOrThrow(s.cnSystem, QStringLiteral("Select NewRes1 from NewMst where NewId = ?"), {s.intNewId})
            .toString()
            .mid(1, 1);
    db::Connection& cn = App::state().cnMaster;
    db::Transaction tr(cn);
    const QStringList parts = PrdNameParts(name);
    std::int64_t partIds[5] = {0, 0, 0, 0, 0};
    for (int i = 0; i < 5; ++i) {
        if (parts[i].isEmpty())
            continue;
        const QString table = QStringLiteral("PrdMst%1").arg(i + 1);
        const QString key = QStringLiteral("PrdId%1").arg(i + 1);
        const QString col = QStringLiteral("PrdName%1").arg(i + 1);
        auto rs = cn.OpenRecordset(QStringLiteral("Select %1 from %2 where Trim(Ucase(%3)) = ?").arg(key, table, col),
                                   {Clean(parts[i]).toUpper()});
        partIds[i] = rs.EOF_() ? 0 : rs[0].toInt();
        if (partIds[i] <= 0) {
            partIds[i] = NextId(cn, table, key);
            cn.Execute(QStringLiteral("Insert into %1 (%2, NewID, %3) values (?, ?, ?)").arg(table, key, col),
                       {partIds[i], s.intNewId, parts[i]});
        }
    }
    const std::int64_t id = NextId(cn, QStringLiteral("PrdMst"), QStringLiteral("PrdId"));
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
    tr.Commit();
    return id;
}

int TaxCode(const QString& k)
{
    const QString up = k.toUpper();
    if (up == QLatin1String("VAT") || up == QLatin1String("VATE"))
        return 1;
    if (up == QLatin1String("CST"))
        return 2;
    if (up == QLatin1String("LST"))
        return 3;
    if (up == QLatin1String("RST"))
        return 4;
    if (up == QLatin1String("VATI"))
        return 6;
    return 0;
}

double Num(const QString& text)
{
    return db::Value(text.trimmed()).toDouble();
}

OpStkLine LineOf(const sheet::XlsSheet& sh, int row, std::int32_t prdId, std::int32_t unitId)
{
    auto cell = [&](const char* col) { return sh.Cell(row, QString::fromLatin1(col)); };
    OpStkLine l;
    l.prdId = prdId;
    l.unitId = unitId;
    l.prdCode = Clean(cell("A"));
    l.prdName = Clean(cell("B"));
    l.batch = Clean(cell("C"));
    const QDate expiry = db::Value(cell("D").trimmed()).toDate();
    l.expiry = expiry.isValid() ? expiry.toString(QStringLiteral("dd/MMM/yyyy")) : QString();
    l.qty = Num(cell("E"));
    l.unit = cell("F");
    l.rate = Num(cell("G"));
    l.rate1 = Num(cell("H"));
    l.rate2 = Num(cell("I"));
    l.mrp = Num(cell("J"));
    const QString k = cell("K");
    l.taxType = TaxCode(k);
    l.taxName = l.taxType > 0 ? Clean(k) : QString();
    l.taxRate = Num(cell("L"));
    const double m = Num(cell("M"));
    l.taxVal = m > 0 ? m : l.qty * l.rate * l.taxRate / 100;
    l.prdEntId = lib::GetPrdEntId(prdId, App::state().intNewId, l.batch, l.expiry, App::state().cnYear);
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
    lib::AppState& s = App::state();
    std::vector<OpStkLine> lines;
    try {
        for (int row = from; row <= to; ++row) {
            auto cell = [&](const char* col) { return sh->Cell(row, QString::fromLatin1(col)); };
            const QString b = cell("B");
            const QString o = cell("O"), n = cell("N"), f = cell("F");
            if (Clean(o).isEmpty())
                return Stop(OpStkImportRefused::MissingValue, QStringLiteral("Please provide Main Group for Product - ") + b);
            const std::int64_t mainId = FindOrAdd(
                QStringLiteral("PrdGrpMn"), QStringLiteral("PrdGrpMnId"), QStringLiteral("PrdGrpMnName"), o,
                [&](db::Connection& cn, std::int64_t id) {
                    cn.Execute(QStringLiteral("Insert into PrdGrpMn (PrdGrpMnId, NewID, PrdGrpMnName, PrdGrpMnCode, "
                                              "PrdGrpMnRmk, LocId, PrdGrpMnExt, UserId) values (?, ?, ?, '', '', ?, '', ?)"),
                               {id, s.intNewId, Clean(o), s.intLocId, s.intUserId});
                });
            if (Clean(n).isEmpty())
                return Stop(OpStkImportRefused::MissingValue, QStringLiteral("Please provide Sub Group for Product - ") + b);
            const std::int64_t grpId = FindOrAdd(
                QStringLiteral("PrdGrpMst"), QStringLiteral("PrdGrpId"), QStringLiteral("PrdGrpName"), n,
                [&](db::Connection& cn, std::int64_t id) {
                    cn.Execute(QStringLiteral("Insert into PrdGrpMst (PrdGrpId, NewID, PrdGrpMnId, PrdGrpName, PrdGrpCode, "
                                              "PrdGrpRmk, LocId, UserId, PrdGrpExt) values (?, ?, ?, ?, '', '', ?, ?, '')"),
                               {id, s.intNewId, mainId, Clean(n), s.intLocId, s.intUserId});
                });
            if (Clean(f).isEmpty())
                return Stop(OpStkImportRefused::MissingValue, QStringLiteral("Please Unit for Product - ") + b);
            const std::int64_t unitId = FindOrAdd(
                QStringLiteral("UnitMst"), QStringLiteral("UnitId"), QStringLiteral("UnitSName"), f,
                [&](db::Connection& cn, std::int64_t id) {
                    cn.Execute(QStringLiteral("Insert into UnitMst (UnitId, UnitName, UnitSName, UnitExt, UserId) "
                                              "values (?, ?, ?, '', ?)"),
                               {id, Clean(f), Clean(f), s.intUserId});
                });
            if (Clean(b).isEmpty())
                return Stop(OpStkImportRefused::NoName,
                            QStringLiteral("Please provide Product Name in row ") + QString::number(row) + QLatin1Char('.'));
            std::int64_t prdId =
                lib::GetScalarOrThrow(s.cnMaster, QStringLiteral("Select PrdId from PrdMst where NewId = ? And "
                                                                 "Trim(Ucase(PrdName)) = ?"),
                                      {s.intNewId, Clean(b).toUpper()})
                    .toInt();
            if (prdId < 1) {
                const QString code = cell("A");
                const QString holder = Clean(code).isEmpty()
                                           ? QString()
                                           : lib::GetScalarOrThrow(s.cnMaster,
                                                                   QStringLiteral("Select PrdName from PrdMst where "
                                                                                  "NewId = ? And Trim(Ucase(PrdCode)) = ?"),
                                                                   {s.intNewId, Clean(code).toUpper()})
                                                 .toString();
                if (!holder.isEmpty())
                    return Stop(OpStkImportRefused::CodeTaken,
                                QStringLiteral("Product code ") + Clean(code) + QStringLiteral(" of row ") +
                                    QString::number(row) + QStringLiteral(" belongs to product ") + holder +
                                    QLatin1Char('.'));
                prdId = AddProduct(b, code, grpId, unitId);
            }
            lines.push_back(LineOf(*sh, row, std::int32_t(prdId), std::int32_t(unitId)));
        }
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
