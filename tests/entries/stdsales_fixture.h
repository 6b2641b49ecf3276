#pragma once
// A company with the year 1 April 2025 to 31 March 2026 for the standard bill and challan:
// the net rounded up to 0.10 (NewRes1 positions 4 "2" and 5 "1"), the bill window with the tax
// on the lines and the free quantity shown (FormDef "frmSalesBill" Ext1 positions 4 "2", 5 "1"),
// the unit NOS, the product "GAUZE ROLL" (code "G10", general sale rate 40.00), the party
// "CITY CLINIC" (account 31, group 4 debtors), godowns MAIN (1) and SIDE (2), cost centre 1.

#include "entries/stdsales/StdBill.h"
#include "entries/stdsales/StdSave.h"
#include "lib/AppState.h"
#include "support/CompanyYearTest.h"

#include <QDate>
#include <cstdint>

class StdSalesDb : public CompanyYearTest {
protected:
    static constexpr std::int32_t kParty = 31;
    static constexpr std::int32_t kGauze = 1;
    static constexpr std::int32_t kNos = 1;
    static constexpr std::int32_t kMain = 1;
    static constexpr std::int32_t kSide = 2;

    testsupport::CompanyParams companyParams() const override
    {
        testsupport::CompanyParams p;
        p.from = QDate(2025, 4, 1);
        p.to = QDate(2026, 3, 31);
        p.res1 = QStringLiteral("0002100000");
        return p;
    }

    void SetUp() override
    {
        CompanyYearTest::SetUp();
        lib::AppState& s = App::state();
        s.dtYrFrDt = QDate(2025, 4, 1);
        s.dtYrToDt = QDate(2026, 3, 31);
        s.intUserId = -1;
        s.intLocId = 1;
        // The stock directions of the document types, as the catalogue gives them at start-up.
        s.strInDocIds = QStringLiteral("8,9,11,92,94,96,101,117,119,192");
        s.strOutDocIds = QStringLiteral("7,10,12,93,95,97,100,118,120,191,210");
        master().Execute(QStringLiteral("insert into UnitMst (UnitId, UnitName, UnitSName) values (1, 'NOS', 'NOS')"));
        master().Execute(QStringLiteral("insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdUnit1Id, PrdUnit1Id2, "
                                        "PrdNoCtrl) values (1, 1, 'GAUZE ROLL', 'G10', 1, 0, '0')"));
        master().Execute(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActGrpId) values (?, 1, 'CITY CLINIC', 4)"),
                         {kParty});
        master().Execute(QStringLiteral("delete from GdnMst"));
        master().Execute(QStringLiteral("insert into GdnMst (GdnId, NewId, GdnName, LocId) values (1, 1, 'MAIN', 1), "
                                        "(2, 1, 'SIDE', 1)"));
        s.cnSetting.Execute(QStringLiteral("delete from FormDef where FormName = 'frmSalesBill'"));
        s.cnSetting.Execute(QStringLiteral("insert into FormDef (FormDefId, NewId, OldId, MenuName, FormName, Ext1) "
                                           "values (300, 1, 1, 'mnuSales1', 'frmSalesBill', '00021')"));
    }

    db::Connection& year() { return App::state().cnYear; }
    db::Connection& master() { return App::state().cnMaster; }

    std::int64_t Count(const QString& table, const QString& where = QStringLiteral("1 = 1"))
    {
        auto rs = year().OpenRecordset(QStringLiteral("select count(*) from %1 where %2").arg(table, where));
        return rs[0].toInt();
    }
    // The first column of the first row of sql on the year file, as text ("" for none).
    QString Row(const QString& sql, const db::Params& params = {})
    {
        auto rs = year().OpenRecordset(sql, params);
        return rs.EOF_() ? QString() : rs[0].toString();
    }

    // A line of gauze rolls as product entry leaves it: one roll at 40.00.
    static entries::SalesLine Gauze()
    {
        entries::SalesLine l;
        l.prdId = kGauze;
        l.prdCode = QStringLiteral("G10");
        l.prdName = QStringLiteral("GAUZE ROLL");
        l.unitId = kNos;
        l.unit = QStringLiteral("NOS");
        l.qty = 1;
        l.rate = l.actRate = 40;
        return l;
    }

    // A document of the party dated 12 June 2025 in the main godown and cost centre 1.
    static entries::SalesBill Doc(const QString& pref, std::int32_t no, std::vector<entries::SalesLine> lines)
    {
        entries::SalesBill b;
        b.header.docPref = pref;
        b.header.docNo = no;
        b.header.docDate = QDate(2025, 6, 12);
        b.header.dueDate = b.header.docDate;
        b.header.cash = false;
        b.header.partyId = kParty;
        b.header.partyName = QStringLiteral("CITY CLINIC");
        b.header.gdnId = kMain;
        b.header.costId = 1;
        b.lines = std::move(lines);
        return b;
    }
};
