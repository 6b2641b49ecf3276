#pragma once
// A year of tax for the tax registers: company "Sai's Medicals", year 2025-26; PARACETAMOL in
// sub group ANALGESIC of main group MEDICINES, COUGH SYRUP in SYRUPS of MEDICINES, BANDAGE
// without a group; MEDICO and RAM STORES (Sundry Debtors), SUPPLIER A (Sundry Creditors); the
// cost centres SHOP and O'BRIEN COUNTER. Documents:
//   wholesale bills (93) to MEDICO: W1 03/04/2025, PARACETAMOL 10 x 8.00 at 5 % (tax 4.00, tax
//     code "1", its Disc2Rate the stockist rate 12.5), cost centre SHOP; W7 15/05/2025, COUGH
//     SYRUP 2 x 90.00 at 12.5 % (tax 22.50, code "11"), cost centre O'BRIEN COUNTER;
//   retail bill (210) R1 10/05/2025 to RAM STORES, PARACETAMOL 24 x 10.00 at 5 % (tax 12.00);
//   purchase (92) P3 01/05/2025 from SUPPLIER A, BANDAGE 5 x 20.00 at 5 % (tax 5.00).

#include "lib/AppState.h"
#include "lib/ReportConnections.h"
#include "platform/report/Report.h"
#include "platform/report/ReportQuery.h"
#include "platform/report/ReportTemplate.h"
#include "platform/sys/Clock.h"
#include "support/CompanyYearTest.h"

#include <QDate>
#include <QStringList>
#include <gtest/gtest.h>
#include <cstdint>

class TaxRegDb : public CompanyYearTest {
protected:
    static constexpr std::int32_t kMedico = 41;
    static constexpr std::int32_t kRamStores = 42;
    static constexpr std::int32_t kSupplierA = 43;
    static constexpr std::int32_t kSalesAct = 2;
    static constexpr std::int32_t kPurchaseAct = 3;
    static constexpr std::int32_t kPara = 1;
    static constexpr std::int32_t kSyrup = 2;
    static constexpr std::int32_t kBandage = 3;
    static constexpr std::int32_t kMedicines = 101;
    static constexpr std::int32_t kAnalgesic = 201;
    static constexpr std::int32_t kSyrups = 202;
    static constexpr std::int32_t kShop = 11;
    static constexpr std::int32_t kOBrien = 12;

    testsupport::CompanyParams companyParams() const override
    {
        testsupport::CompanyParams p;
        p.name = QStringLiteral("Sai's Medicals");
        p.from = QDate(2025, 4, 1);
        p.to = QDate(2026, 3, 31);
        return p;
    }

    struct Doc {
        int docId;
        const char* pref;
        int no;
        QDate date;
        std::int32_t party;
        std::int32_t prdId;
        double qty, rate;
        double exRate, exPUnit;       // a pharma line's tax rate and tax
        const char* taxCode = "";     // PrdExt5
        double disc2Rate = 0, disc2Val = 0;
        std::int32_t costId = 0;
        std::int32_t act2Id = kSalesAct;
    };

    void SetUp() override
    {
        CompanyYearTest::SetUp();
        lib::AppState& s = App::state();
        s.dtYrFrDt = QDate(2025, 4, 1);
        s.dtYrToDt = QDate(2026, 3, 31);
        s.strCompName = QStringLiteral("Sai's Medicals");
        sys::SetToday(QDate(2025, 6, 30));
        master().Execute(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActGrpId) values (?, 1, 'MEDICO', 4), "
                                        "(?, 1, 'RAM STORES', 4), (?, 1, 'SUPPLIER A', 5)"),
                         {kMedico, kRamStores, kSupplierA});
        master().Execute(QStringLiteral("insert into PrdGrpMn (PrdGrpMnId, NewId, PrdGrpMnName) values (?, 1, 'MEDICINES')"),
                         {kMedicines});
        master().Execute(QStringLiteral("insert into PrdGrpMst (PrdGrpId, NewId, PrdGrpMnId, PrdGrpName) values "
                                        "(?, 1, ?, 'ANALGESIC'), (?, 1, ?, 'SYRUPS')"),
                         {kAnalgesic, kMedicines, kSyrups, kMedicines});
        master().Execute(QStringLiteral("insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdGrpId, PrdUnit1Id) values "
                                        "(?, 1, 'PARACETAMOL', 'PCM', ?, 1), (?, 1, 'COUGH SYRUP', 'CS', ?, 1), "
                                        "(?, 1, 'BANDAGE', 'BD', 0, 1)"),
                         {kPara, kAnalgesic, kSyrup, kSyrups, kBandage});
        master().Execute(QStringLiteral("insert into CostMst (CostId, NewId, CostName) values (?, 1, 'SHOP'), "
                                        "(?, 1, 'O''BRIEN COUNTER')"),
                         {kShop, kOBrien});
        Write({93, "W", 1, QDate(2025, 4, 3), kMedico, kPara, 10, 8, 5, 4, "1", 12.5, 9, kShop});
        Write({93, "W", 7, QDate(2025, 5, 15), kMedico, kSyrup, 2, 90, 12.5, 22.5, "11", 0, 0, kOBrien});
        Write({210, "R", 1, QDate(2025, 5, 10), kRamStores, kPara, 24, 10, 5, 12, "1"});
        Write({92, "P", 3, QDate(2025, 5, 1), kSupplierA, kBandage, 5, 20, 5, 5, "1", 0, 0, 0, kPurchaseAct});
    }

    void TearDown() override
    {
        sys::ResetToday();
        CompanyYearTest::TearDown();
    }

    // One field of the report's rows (numbers with two decimals); the subreport's with sub.
    static QStringList Column(const report::Request& rq, const char* field, int sub = -1)
    {
        const report::Report r = report::Report::Prepare(rq, lib::ReportConnections());
        const report::ReportRows all = report::FetchRows(r.Template(), rq, lib::ReportConnections());
        const report::ReportRows& rows = sub < 0 ? all : all.subreports.at(size_t(sub));
        const int col = rows.ColumnIndex(QString::fromLatin1(field));
        EXPECT_GE(col, 0) << field;
        QStringList out;
        for (const auto& row : rows.rows) {
            const db::Value& v = row[size_t(col)];
            out << (v.type() == db::Value::Type::Real ? QString::number(v.toDouble(), 'f', 2) : v.toString());
        }
        return out;
    }

    db::Connection& year() { return App::state().cnYear; }
    db::Connection& master() { return App::state().cnMaster; }
    db::Connection& dataWork() { return App::state().cnDataWork; }

    // A definition row of PrtyWRate (no window writes these: they come with older data).
    void Define(const char* defType, std::int32_t id, double rate, const QDate& from, const char* taxType = "1")
    {
        master().Execute(QStringLiteral("insert into PrtyWRate (PrtyWRateId, NewId, PrdId, RateDate, TaxType, TaxRate, "
                                        "DefType) values (?, 1, ?, ?, ?, ?, ?)"),
                         {++lastRate_, id, from, QString::fromLatin1(taxType), rate, QString::fromLatin1(defType)});
    }

    std::int64_t Write(const Doc& d)
    {
        const std::int64_t sp = ++lastSp_;
        year().Execute(QStringLiteral("insert into SP (SPId, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, Act1Id, "
                                      "Act2Id, CNTId, CostId, UpStk) values (?, 1, 1, 1, ?, ?, ?, ?, ?, ?, ?, ?, '1')"),
                       {sp, d.docId, QString::fromLatin1(d.pref), d.no, d.date, d.party, d.act2Id, d.party, d.costId});
        year().Execute(QStringLiteral("insert into SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Rate, UnitId, BasQty, BasRate, "
                                      "ExRate, ExPUnit, PrdExt5, Disc2Rate, Disc2Val) values (?, ?, 1, ?, ?, ?, 1, ?, ?, ?, "
                                      "?, ?, ?, ?)"),
                       {sp, sp, d.prdId, d.qty, d.rate, d.qty, d.rate, d.exRate, d.exPUnit, QString::fromLatin1(d.taxCode),
                        d.disc2Rate, d.disc2Val});
        return sp;
    }

private:
    std::int64_t lastSp_ = 0;
    std::int64_t lastRate_ = 0;
};
