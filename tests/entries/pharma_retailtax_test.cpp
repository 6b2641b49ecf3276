// The retail tax invoices with challan-grouped item lines: TravikMed general (codes "8", "12",
// "16"), Pumbleth ("17") and Teskaro ("18"). Whole pages against golden files, the page turn,
// the party of a cash bill, the balance line, the net the voucher posted, and the discount that
// never counts the batch's retail rate.

#include "pharma_fixture.h"
#include "printing/pharma/PharmaBill.h"
#include "printing/pharma/PharmaLayouts.h"
#include "printing/text/mdlTextPrint.h"

#include <gtest/gtest.h>

namespace retailtax {

namespace pharma = printing::pharma;
using pharma::DC2;
using pharma::SI;

QByteArray Golden(const QString& name)
{
    return testsupport::FileBytes(QStringLiteral(TARVELO_ENTRIES_TEST_DIR "/pharma_golden/") + name);
}

class PharmaRetailTax : public PharmaPrintDb {
protected:
    static constexpr std::int32_t kCash = 1;

    void SetUp() override
    {
        PharmaPrintDb::SetUp();
        // Product 1 of the parts PARACETAMOL, TAB, 500MG by the maker ZENLABS; product 3 of a
        // name of 62 characters, which runs on to a second line.
        master().Execute(QStringLiteral("insert into PrdMst1 (PrdId1, NewId, PrdName1) values (1, 1, 'PARACETAMOL'), "
                                        "(2, 1, 'COTTON ROLL'), (3, 1, 'AMOXYCILLIN AND POTASSIUM')"));
        master().Execute(QStringLiteral("insert into PrdMst2 (PrdId2, NewId, PrdName2) values (1, 1, 'TAB'), "
                                        "(3, 1, 'CLAVULANATE DISPERSIBLE')"));
        master().Execute(QStringLiteral("insert into PrdMst3 (PrdId3, NewId, PrdName3) values (1, 1, '500MG'), (3, 1, '')"));
        master().Execute(QStringLiteral("insert into PrdMst4 (PrdId4, NewId, PrdName4) values (1, 1, 'ZENLABS')"));
        master().Execute(QStringLiteral("insert into PrdMst5 (PrdId5, NewId, PrdName5) values (3, 1, 'KID TABLETS')"));
        master().Execute(QStringLiteral("update PrdMst set PrdId1 = 1, PrdId2 = 1, PrdId3 = 1, PrdId4 = 1 where PrdId = 1"));
        master().Execute(QStringLiteral("update PrdMst set PrdId1 = 2 where PrdId = 2"));
        master().Execute(QStringLiteral("insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdUnit1Id, PrdId1, PrdId2, PrdId3, "
                                        "PrdId5) values (3, 1, 'AMOXYCILLIN', '0101003', 1, 3, 3, 3, 3)"));
        // The customer C: the debtor D'Souza Traders with an address row.
        master().Execute(QStringLiteral("insert into ActDet (ActId, MAdd1, MAdd2, MAdd3, MCity, MPin, BSTNo, CSTNo, ExRegNo) "
                                        "values (?, 'Shop 4', 'MG Road', 'Camp', 'Pune', '411002', 'B-77', 'C-88', 'DL-99')"),
                         {kParty});
        for (int docId : {93, 210})
            App::state().cnFormat.Execute(QStringLiteral("update Frmt1 set TopMargin = 0, BotMargin = 0 where DocId = ?"),
                                          {docId});
    }

    // C's earlier debt of 250.00 as an opening balance of the year.
    void Owes(std::int32_t actId, double amount)
    {
        year().Execute(QStringLiteral("insert into OpBal (OpBalId, NewId, OldId, CostId, ActId, OpAmt) values "
                                      "((select coalesce(max(OpBalId), 0) + 1 from OpBal), 1, 1, 0, ?, ?)"),
                       {actId, amount});
    }
    void SetSp(std::int32_t sp, const QString& assignments, const db::Params& values)
    {
        db::Params params = values;
        params.emplace_back(sp);
        year().Execute(QStringLiteral("update SP set ") + assignments + QStringLiteral(" where SPId = ?"), params);
    }
    // The lines of serial numbers `srNos` were taken from the challan `challan` numbered `no`.
    void FromChallan(std::int32_t sp, std::initializer_list<int> srNos, std::int32_t challan, const QString& no)
    {
        for (int srNo : srNos)
            year().Execute(QStringLiteral("update SPDet set LnkTrnId = ?, LnkDocNo = ? where SPId = ? and SrNo = ?"),
                           {challan, no, sp, srNo});
    }
    std::int32_t Challan(const QDate& date)
    {
        Bill c;
        c.docId = 95;
        c.pref = QStringLiteral("DC");
        c.no = 3;
        c.date = date;
        c.party = kParty;
        return WriteBill(c, {});
    }

    static Line Taxed(int k, double exRate)
    {
        Line l = Cotton(k);
        l.rate = 10;
        l.exRate = exRate;
        l.exPUnit = k * 10 * exRate / 100;
        return l;
    }

    // The shared bill of the golden pages: a credit bill of C of four lines (one without
    // challan, two from DC3 of 02/04/2010, the long name), 5 %, 12.5 % and 4 % tax, a footer
    // discount of 2.00, the batch's retail rate 15.00 in Disc2Val of line 1, posted 181.30;
    // C owes 250.00 from the year's opening.
    std::int32_t GoldenBill()
    {
        const std::int32_t challan = Challan(QDate(2010, 4, 2));
        Line amox = Taxed(2, 12.5);
        amox.prdId = 3;
        amox.batch = QStringLiteral("AMX0012345X");
        amox.expiry = QStringLiteral("15/Mar/2012");
        amox.mrp = 14.5;
        amox.disc3Val = 1;
        Line cotton = Taxed(3, 4);
        cotton.qty1 = 1;
        Bill b;
        b.party = kParty;
        b.discVal = 2;
        b.roundUp = 0.35;
        b.posted = 181.30;
        Owes(kParty, 250);
        const std::int32_t sp = WriteBill(b, {Paracetamol(), amox, cotton, Cotton(4)});
        SetSp(sp, QStringLiteral("DueDays = ?, DispThrough = ?"), {30, QStringLiteral("By hand")});
        FromChallan(sp, {2, 3}, challan, QStringLiteral("DC3"));
        return sp;
    }
};

// Each layout's whole page of the same bill, byte for byte.
TEST_F(PharmaRetailTax, GoldenPages)
{
    const std::int32_t sp = GoldenBill();
    const struct {
        const char* code;
        const char* file;
        const char* golden;
    } cases[] = {{"8", "TravikMedGen.txt", "TravikMedGen.txt"},
                 {"16", "TravikMedGen.txt", "TravikMedGen16.txt"},
                 {"17", "PumblethMedical.txt", "PumblethMedical.txt"},
                 {"18", "Teskaro.txt", "Teskaro.txt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        SetCode(210, QString::fromLatin1(c.code));
        ASSERT_TRUE(pharma::PrintSavedBill(210, sp));
        const QByteArray page = Page(QString::fromLatin1(c.file));
        EXPECT_EQ(page, Golden(QString::fromLatin1(c.golden))) << page.toStdString();
        EXPECT_EQ(testsupport::FileBytes(Port()), page);
        EXPECT_EQ(PageLines(QString::fromLatin1(c.file)).size(), 36);
    }
}

} // namespace retailtax
