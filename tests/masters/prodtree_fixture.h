/*
 * Writes rows straight into the master file by SQL, so the code under test meets data that has not
 * passed through its own checks or numbering. The caller picks the keys, and these ids tie a
 * product to its sub group and the sub group to its main group. The newId argument is the company:
 * it defaults to 1, and a test passes 2 for rows that must stay out of company 1's results. Two
 * helpers build on the others: one makes a complete product, the other fills the tables that hang
 * on a product.
 */
#pragma once
// A company with an open year for the product tree, parts, units and extra fields: the
// small masters' fixture with helpers that put groups, products, units and rows of the
// product's companion tables into the company's files.

#include "smallmst_fixture.h"

#include <QStringList>
#include <array>

class ProdTreeTest : public SmallMstTest {
protected:
    static constexpr const char* kMaster = "M1.sdb";

    void master(const QString& sql, const db::Params& params = {}) { execute(QString::fromLatin1(kMaster), sql, params); }
    db::Value masterScalar(const QString& sql, const db::Params& params = {})
    {
        return scalar(QString::fromLatin1(kMaster), sql, params);
    }
    // The table and the condition are pasted into the statement as text; values belong in params.
    // An empty condition counts the whole table.
    int masterCount(const QString& table, const QString& where = QString(), const db::Params& params = {})
    {
        return int(masterScalar(QStringLiteral("select count(*) from ") + table
                                    + (where.isEmpty() ? QString() : QStringLiteral(" where ") + where),
                                params)
                       .toInt());
    }

    // The user is fixed at 0, so a row that carries another user was written by the store
    // functions.
    void addMainGroup(int id, const QString& code, const QString& name, int newId = 1)
    {
        master(QStringLiteral("insert into PrdGrpMn (PrdGrpMnId, NewId, PrdGrpMnCode, PrdGrpMnName, PrdGrpMnRmk, LocId, "
                              "PrdGrpMnExt, UserId) values (?, ?, ?, ?, '', 1, '', 0)"),
               {id, newId, code, name});
    }

    // The code is stored whole, with the main group's code in front: 0101 is a sub group of 01.
    void addSubGroup(int id, int mainId, const QString& code, const QString& name, int newId = 1)
    {
        master(QStringLiteral("insert into PrdGrpMst (PrdGrpId, NewId, PrdGrpMnId, PrdGrpCode, PrdGrpName, PrdGrpRmk, "
                              "LocId, PrdGrpExt, UserId) values (?, ?, ?, ?, ?, '', 1, '', 0)"),
               {id, newId, mainId, code, name});
    }

    void addUnit(int id, const QString& name, const QString& shortName)
    {
        master(QStringLiteral("insert into UnitMst (UnitId, UnitName, UnitSName) values (?, ?, ?)"), {id, name, shortName});
    }

    // A product row with its part ids (0: no part) and units.
    void addProduct(int id, const QString& name, int subGroupId, std::array<int, 5> parts = {},
                    std::array<int, 3> units = {1, 0, 0}, int newId = 1)
    {
        // Twelve parameters fill sixteen columns, the rest being literals. The units come before
        // the parts here although the call takes the parts first, so the order of the list below
        // matters.
        master(QStringLiteral("insert into PrdMst (PrdId, NewId, LocId, PrdName, PrdType, PrdGrpId, PrdUnit1Id, "
                              "PrdUnit1Id2, PrdUnit1Id3, PrdNoCtrl, PrdId1, PrdId2, PrdId3, PrdId4, PrdId5, UserId) "
                              "values (?, ?, 1, ?, '3', ?, ?, ?, ?, '0', ?, ?, ?, ?, ?, 0)"),
               {id, newId, name, subGroupId, units[0], units[1], units[2], parts[0], parts[1], parts[2], parts[3],
                parts[4]});
    }

    // Table and column names cannot be bound as parameters, so the part number is put into the
    // text: part 2 writes PrdId2 and PrdName2 into PrdMst2. It has to be 1 to 5, like the
    // product's PrdId1 to PrdId5.
    void addPart(int part, int id, const QString& name, int newId = 1)
    {
        const QString n = QString::number(part);
        master(QStringLiteral("insert into PrdMst%1 (PrdId%1, NewId, PrdName%1) values (?, ?, ?)").arg(n), {id, newId, name});
    }

    // "PARACETAMOL-TAB-500MG" (id 31) made of parts 1 to 3, under "Analgesics" / "Tablets",
    // counted in Box (1), Strip (2) and Tablet (3).
    void addParacetamol()
    {
        addMainGroup(1, QStringLiteral("01"), QStringLiteral("Analgesics"));
        addSubGroup(5, 1, QStringLiteral("0101"), QStringLiteral("Tablets"));
        addUnit(1, QStringLiteral("Box"), QStringLiteral("BOX"));
        addUnit(2, QStringLiteral("Strip"), QStringLiteral("STRP"));
        addUnit(3, QStringLiteral("Tablet"), QStringLiteral("TAB"));
        // Each part has a table of its own, so all three can have id 1, which is why the product
        // below carries 1, 1, 1, 0, 0.
        addPart(1, 1, QStringLiteral("PARACETAMOL"));
        addPart(2, 1, QStringLiteral("TAB"));
        addPart(3, 1, QStringLiteral("500MG"));
        addProduct(31, QStringLiteral("PARACETAMOL-TAB-500MG"), 5, {1, 1, 1, 0, 0}, {1, 2, 3});
    }

    // Rows of the product in each companion table of the master file.
    void addCompanions(int prdId)
    {
        // One row per table, so a later count of 1 shows that a product's rows were left alone.
        master(QStringLiteral("insert into PrdDetFld (PrdId, PrdFldId, PrdFldVal) values (?, 1, 'A1')"), {prdId});
        master(QStringLiteral("insert into PrdSource (PrdId, ActId) values (?, 1)"), {prdId});
        master(QStringLiteral("insert into UnitCnv (NewId, PrdId, FrUnitId, ToUnitId, Factor) values (1, ?, 1, 2, 10)"),
               {prdId});
        master(QStringLiteral("insert into PrtyWRate (NewId, PrdId, UnitId, RateType, ActId, RateDate) "
                              "values (1, ?, 1, '1', 0, '2010-04-01')"),
               {prdId});
        master(QStringLiteral("insert into PrdGdnRate (NewId, PrdId, GdnId, UnitId, RateDate) values (1, ?, 1, 1, '2010-04-01')"),
               {prdId});
        master(QStringLiteral("insert into PrdTax (NewId, LocId, PrdId, PrdTaxDate, TaxId) values (1, 1, ?, '2010-04-01', 1)"),
               {prdId});
        master(QStringLiteral("insert into PrdGdnSet (NewId, PrdId, GdnId, MinLevel, MaxLevel) values (1, ?, 1, 0, 5)"),
               {prdId});
    }

    // Must name the same tables that addCompanions fills; a table added to one belongs in the
    // other.
    static const QStringList& companionTables()
    {
        static const QStringList tables = {"PrdDetFld", "PrdSource", "UnitCnv", "PrtyWRate", "PrdGdnRate", "PrdTax", "PrdGdnSet"};
        return tables;
    }
};
