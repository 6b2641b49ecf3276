// The definition itself: names the engine accepts as they stand, one key per table, indexes
// on columns that exist, and the column kinds that the rest of the program relies on.
#include "schema/SchemaDef.h"

#include <QSet>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace schema;

namespace {

bool isKeyword(const QString& name)
{
    const QByteArray n = name.toUtf8();
    return sqlite3_keyword_check(n.constData(), int(n.size())) != 0;
}

const ColumnDef* columnOf(const char* file, const char* table, const char* column)
{
    const DataFileDef* f = FindDataFile(QString::fromLatin1(file));
    const TableDef* t = f ? f->table(QString::fromLatin1(table)) : nullptr;
    return t ? t->column(QString::fromLatin1(column)) : nullptr;
}

} // namespace

TEST(SchemaDefinition, NamesAreUniqueAndNoneIsAnSqlWord)
{
    QSet<QString> files;
    for (const DataFileDef& f : Definition()) {
        EXPECT_FALSE(files.contains(f.fileName.toUpper())) << f.fileName.toStdString();
        files.insert(f.fileName.toUpper());
        if (!f.startUpTemplate.isEmpty()) {
            EXPECT_FALSE(files.contains(f.startUpTemplate.toUpper()));
            files.insert(f.startUpTemplate.toUpper());
        }
        QSet<QString> tables;
        for (const TableDef& t : f.tables) {
            SCOPED_TRACE((f.fileName + QLatin1Char('.') + t.name).toStdString());
            EXPECT_FALSE(tables.contains(t.name.toUpper()));
            tables.insert(t.name.toUpper());
            EXPECT_FALSE(isKeyword(t.name));
            QSet<QString> cols;
            int keys = 0;
            for (const ColumnDef& c : t.columns) {
                EXPECT_FALSE(cols.contains(c.name.toUpper())) << c.name.toStdString();
                cols.insert(c.name.toUpper());
                EXPECT_FALSE(isKeyword(c.name)) << c.name.toStdString();
                keys += c.kind == ColumnKind::Key;
            }
            EXPECT_LE(keys, 1);
            for (const IndexDef& ix : t.indexes)
                for (const QString& c : ix.columns)
                    EXPECT_TRUE(cols.contains(IndexColumn(c).toUpper())) << "index on " << c.toStdString();
        }
    }
}

TEST(SchemaDefinition, ColumnsKeepTheKindTheProgramReadsThemAs)
{
    struct Case {
        const char* file;
        const char* table;
        const char* column;
        ColumnKind kind;
    };
    const Case cases[] = {
        // document type as text in the voucher header, as a number everywhere else
        {"QNDATF.MDB", "File1", "DocId", ColumnKind::Text},
        {"QNDATF.MDB", "SP", "DocId", ColumnKind::Integer},
        // batch expiry keeps its dd/MMM/yyyy text
        {"QNDATF.MDB", "PrdEnt", "RgPgNo", ColumnKind::Text},
        {"QNDATF.MDB", "SPDet", "RgPgNo", ColumnKind::Text},
        // numbers written into text columns, and one-character flags
        {"QNDATF.MDB", "SP", "IssTime", ColumnKind::Text},
        {"QNDATF.MDB", "SP", "RemvTime", ColumnKind::Text},
        {"QNDATF.MDB", "SP", "UpStk", ColumnKind::Text},
        {"QNDATF.MDB", "SP", "SttsId", ColumnKind::Text},
        {"QNDATF.MDB", "File2", "ActEffect", ColumnKind::Text},
        {"QNDATM1.MDB", "PrdMst", "PrdNoCtrl", ColumnKind::Text},
        {"QNDATM1.MDB", "ActDet", "MWLL", ColumnKind::Text},
        {"QNSYSDB.MDB", "NewMst", "NewRes1", ColumnKind::Text},
        {"QNSYSDB.MDB", "QNCompSettings", "usPass", ColumnKind::Text},
        // the stock log keeps its dates as printed text
        {"StockLog.mdb", "StkLog", "DocDate", ColumnKind::Text},
        // the VAT report's column switches are numbers although named like columns
        {"QNDATF.MDB", "TaxDetails", "DocDate", ColumnKind::Integer},
        // dates
        {"QNDATF.MDB", "SP", "DocDate", ColumnKind::Date},
        {"QNDATF.MDB", "AgA1", "DueDate", ColumnKind::Date},
        {"QNSYSDB.MDB", "OldMst", "OldFrDt", ColumnKind::Date},
        {"QNDATM1.MDB", "PrtyWRate", "RateDate", ColumnKind::Date},
        {"QNDATM1.MDB", "PrdSource", "PrdSourceDt", ColumnKind::Date},
        // money and quantities
        {"QNDATF.MDB", "SPDet", "Qty", ColumnKind::Real},
        {"QNDATF.MDB", "File2", "Amt", ColumnKind::Real},
        {"QNDATF.MDB", "OpBal", "OpAmt", ColumnKind::Real},
        // keys the program supplies
        {"QNDATF.MDB", "SP", "SPId", ColumnKind::Key},
        {"QNDATM1.MDB", "ActDet", "ActId", ColumnKind::Key},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const ColumnDef* col = columnOf(c.file, c.table, c.column);
        ASSERT_NE(col, nullptr);
        EXPECT_EQ(int(col->kind), int(c.kind));
    }
}

TEST(SchemaDefinition, ColumnsNamedAsDatesAreDates)
{
    // A date column declared as text would sort and compare wrongly once someone writes a
    // date of another form into it; the exceptions are kept as the program stores them.
    const QSet<QString> textDates = {QStringLiteral("StkLog.DocDate"), QStringLiteral("StkLog.EntryDate"),
                                     QStringLiteral("SalCntDet.ExpDate")};
    for (const DataFileDef& f : Definition())
        for (const TableDef& t : f.tables)
            for (const ColumnDef& c : t.columns) {
                const QString full = t.name + QLatin1Char('.') + c.name;
                const bool named = c.name.endsWith(QStringLiteral("Date")) || c.name.endsWith(QStringLiteral("Dt"))
                                   || c.name.contains(QStringLiteral("DateA"));
                if (!named || textDates.contains(full) || t.name == QLatin1String("TaxDetails")
                    || t.name == QLatin1String("EntFrmDef"))
                    continue;
                EXPECT_EQ(int(c.kind), int(ColumnKind::Date)) << full.toStdString();
            }
}

TEST(SchemaDefinition, PositionalInsertsOfTheProgramFitTheColumnOrder)
{
    // Statements that insert by position: the reserved groups and accounts added by the
    // database update, the posting rows of the recalculation, the customisation reset.
    struct Case {
        const char* file;
        const char* table;
        QStringList order;
    };
    const Case cases[] = {
        {"QNDATM1.MDB", "ActGrpMst",
         {"ActGrpId", "NewId", "OldId", "MnGrpId", "ActGrpName", "ActGrpType", "ActGrpCode"}},
        {"QNDATM1.MDB", "ActMst",
         {"ActId", "NewId", "OldId", "LocId", "ActName", "ActType", "ActGrpId", "ActUsrCode1", "ActUsrCode2", "Mstts",
          "UserId"}},
        {"QNDATM1.MDB", "PrdUpd", {"PrdUpdId", "PrdUpd1"}},
        {"StockLog.mdb", "StkLog",
         {"StkLogId", "NewId", "CompName", "DocType", "DocPref", "DocNo", "DocDate", "Party", "BalQty", "IssQty",
          "EntryDate", "EntryTime", "UserName"}},
        {"QNDATF.MDB", "PrdEntDet",
         {"PrdEntDetId", "PrdEntId", "NewId", "OldId", "GdnId", "LocId", "DocId", "SPId", "SPDetId", "SF1Id", "SF2Id",
          "DocDate", "DocPref", "DocNo", "PrdQty", "UnitId", "PrdRate", "BasQty", "BasRate", "Qty1", "Qty2", "Qty3",
          "Rate1", "Rate2", "MRPRate", "CostId", "UserId", "Ext", "ExumRate", "SalRate"}},
        {"QNDATS.MDB", "FormDef2",
         {"FormDef2Id", "FormDef1Id", "CtrlType", "CtrlName", "CtrlName2", "CtrlLblname", "Required", "FontName",
          "CtrlCaption", "CtrlAlign", "CtrlTop", "CtrlLeft", "CtrlWidth", "CtrlTabStop", "CtrlDefault",
          "CtrlValidation", "CtrlCompulsory"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const TableDef* t = FindDataFile(QString::fromLatin1(c.file))->table(QString::fromLatin1(c.table));
        ASSERT_NE(t, nullptr);
        const QStringList names = t->columnNames();
        ASSERT_GE(names.size(), c.order.size());
        EXPECT_EQ(names.mid(0, c.order.size()), c.order);
    }
    const TableDef* flags = FindDataFile(QStringLiteral("QNDATF.MDB"))->table(QStringLiteral("TaxDetails"));
    EXPECT_EQ(flags->columns.size(), 30u);
}
