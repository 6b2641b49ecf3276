#pragma once
// A shop's April for the trade registers: company "Sai's Medicals", year 2025-26; ABC PHARMA
// (Sundry Creditors), CITY HOSPITAL and D'SOUZA TRADERS (Sundry Debtors); PARACETAMOL 500 in
// sub group TABLETS of MEDICINES and COTTON ROLL in COTTON of SURGICALS. Documents:
//   purchase P1 of 10/04/2025 from ABC PHARMA, bill INV-77 of 09/04/2025, lines 2 x 50.00 and
//     10 x 20.00, tax 13.50, discount 30.00, round-off 0.50 (net 284.00); P2 of 02/05/2025;
//   retail bills R1 to R6 and 1 to 3 without prefix of 05/04/2025, all cash but R4 (credit,
//     CITY HOSPITAL); R1 is for the patient "RAVI KUMAR";
//   sales return S1 of 15/04/2025 for D'SOUZA TRADERS (CNTId 0, as returns are saved).

#include "lib/AppState.h"
#include "lib/ReportConnections.h"
#include "lib/ReportOutputWindow.h"
#include "platform/report/ReportTemplate.h"
#include "platform/report/Report.h"
#include "platform/report/ReportQuery.h"
#include "platform/sys/Clock.h"
#include "support/CompanyYearTest.h"

#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QStringList>
#include <gtest/gtest.h>
#include <cstdint>
#include <vector>

class TradeRegisterDb : public CompanyYearTest {
protected:
    static constexpr std::int32_t kCash = 1;
    static constexpr std::int32_t kAbc = 41;
    static constexpr std::int32_t kCity = 42;
    static constexpr std::int32_t kDsouza = 43;
    static constexpr std::int32_t kPara = 1;
    static constexpr std::int32_t kCotton = 2;
    static constexpr std::int32_t kMedicines = 101;
    static constexpr std::int32_t kSurgicals = 102;
    static constexpr std::int32_t kTablets = 201;
    static constexpr std::int32_t kCottonGrp = 202;

    testsupport::CompanyParams companyParams() const override
    {
        testsupport::CompanyParams p;
        p.name = QStringLiteral("Sai's Medicals");
        p.from = QDate(2025, 4, 1);
        p.to = QDate(2026, 3, 31);
        return p;
    }

    struct Line {
        std::int32_t prdId;
        double qty;
        double rate;
        double free = 0;
    };
    struct Head {
        int docId;
        const char* pref;
        int no;
        QDate date;
        std::int32_t party;
        std::vector<Line> lines;
        double sTaxVal = 0, discVal = 0, roundUp = 0;
        const char* billNo = "";
        QDate billDate;
    };

    void SetUp() override
    {
        CompanyYearTest::SetUp();
        lib::AppState& s = App::state();
        s.dtYrFrDt = QDate(2025, 4, 1);
        s.dtYrToDt = QDate(2026, 3, 31);
        s.strCompName = QStringLiteral("Sai's Medicals");
        sys::SetToday(QDate(2025, 4, 30));
        master().Execute(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActGrpId) values (?, 1, 'ABC PHARMA', 5), "
                                        "(?, 1, 'CITY HOSPITAL', 4), (?, 1, 'D''SOUZA TRADERS', 4)"),
                         {kAbc, kCity, kDsouza});
        master().Execute(QStringLiteral("insert into PrdGrpMn (PrdGrpMnId, NewId, PrdGrpMnName) values (?, 1, 'MEDICINES'), "
                                        "(?, 1, 'SURGICALS')"),
                         {kMedicines, kSurgicals});
        master().Execute(QStringLiteral("insert into PrdGrpMst (PrdGrpId, NewId, PrdGrpMnId, PrdGrpName) values "
                                        "(?, 1, ?, 'TABLETS'), (?, 1, ?, 'COTTON')"),
                         {kTablets, kMedicines, kCottonGrp, kSurgicals});
        master().Execute(QStringLiteral("insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdGrpId, PrdUnit1Id) values "
                                        "(?, 1, 'PARACETAMOL 500', 'P500', ?, 1), (?, 1, 'COTTON ROLL', 'CR', ?, 1)"),
                         {kPara, kTablets, kCotton, kCottonGrp});

        Write({92, "P", 1, QDate(2025, 4, 10), kAbc, {{kPara, 2, 50}, {kCotton, 10, 20}}, 13.5, 30, 0.5, "INV-77",
               QDate(2025, 4, 9)});
        Write({92, "P", 2, QDate(2025, 5, 2), kAbc, {{kPara, 5, 50}}});
        for (int no = 1; no <= 6; ++no)
            Write({210, "R", no, QDate(2025, 4, 5), no == 4 ? kCity : kCash, {{no == 4 ? kCotton : kPara, double(no), 10}}});
        for (int no = 1; no <= 3; ++no)
            Write({210, "", no, QDate(2025, 4, 5), kCash, {{kPara, 1, 10}}});
        Write({96, "S", 1, QDate(2025, 4, 15), kDsouza, {{kPara, 3, 10, 1}}});
        year().Execute(QStringLiteral("insert into PatInfo (PatInfoId, SPId, PatName) select 1, SPId, 'RAVI KUMAR' from SP "
                                      "where DocId = 210 and DocPref = 'R' and DocNo = 1"));
    }

    void TearDown() override
    {
        sys::ResetToday();
        CompanyYearTest::TearDown();
    }

    // The report's rows: one field of each, numbers with two decimals.
    static QStringList Column(const report::Request& rq, const char* field)
    {
        const report::Report r = report::Report::Prepare(rq, lib::ReportConnections());
        const report::ReportRows rows = report::FetchRows(r.Template(), rq, lib::ReportConnections());
        const int col = rows.ColumnIndex(QString::fromLatin1(field));
        EXPECT_GE(col, 0) << field;
        QStringList out;
        for (const auto& row : rows.rows) {
            const db::Value& v = row[size_t(col)];
            out << (v.type() == db::Value::Type::Real ? QString::number(v.toDouble(), 'f', 2) : v.toString());
        }
        return out;
    }

    // Runs the window's report to a text file of the reports output folder; gives its text.
    static QString RunToTextFile(lib::ReportOutputWindow& w, const char* name)
    {
        w.optFile->setChecked(true);
        w.txtFileName->setText(QString::fromLatin1(name));
        EXPECT_TRUE(w.cmdOk_Click());
        QFile f(report::DefaultTemplateFolder() + QStringLiteral("/output/") + QString::fromLatin1(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        return QString::fromUtf8(f.readAll());
    }

    db::Connection& year() { return App::state().cnYear; }
    db::Connection& master() { return App::state().cnMaster; }

    // The document as the trade saves write its header and lines: the party in Act1Id, and
    // in CNTId too but on returns.
    std::int64_t Write(const Head& h)
    {
        const std::int64_t sp = ++lastSp_;
        const bool ret = h.docId == 96 || h.docId == 97;
        year().Execute(QStringLiteral("insert into SP (SPId, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, Act1Id, "
                                      "CNTId, STaxVal, DiscVal, RoundUp, BillNo, BillDate, UpStk) values "
                                      "(?, 1, 1, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '1')"),
                       {sp, h.docId, QString::fromLatin1(h.pref), h.no, h.date, h.party, ret ? 0 : h.party, h.sTaxVal,
                        h.discVal, h.roundUp, QString::fromLatin1(h.billNo), h.billDate});
        int srNo = 0;
        for (const Line& l : h.lines) {
            year().Execute(QStringLiteral("insert into SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Qty1, Rate, UnitId, BasQty, "
                                          "BasRate) values (?, ?, ?, ?, ?, ?, ?, 1, ?, ?)"),
                           {++lastLine_, sp, ++srNo, l.prdId, l.qty, l.free, l.rate, l.qty + l.free, l.rate});
        }
        return sp;
    }

private:
    std::int64_t lastSp_ = 0;
    std::int64_t lastLine_ = 0;
};
