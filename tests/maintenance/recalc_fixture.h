#pragma once
// The year of reprocess_fixture.h with what the recalculation reads: the company rounding to
// a whole rupee upward ("6", "1"), a posting definition of the wholesale invoice (93) from
// 01-Apr-2025 with the discount on "Discount Allowed" (7) and VAT on account 27, and a way to
// write a document of the class straight into SP and SPDet.

#include "reprocess_fixture.h"

#include "accounts/billwise/PostingDefinitions.h"
#include "maintenance/recalc/Recalc.h"

class RecalcTest : public ReprocessTest {
protected:
    static constexpr std::int32_t kDiscountAllowed = 7;
    static constexpr std::int32_t kVatAct = 27;

    void SetUp() override
    {
        ReprocessTest::SetUp();
        App::state().cnSystem.Execute(QStringLiteral("update NewMst set NewRes1 = '00061' where NewId = 1"));
        std::array<std::int32_t, billwise::kPostKindCount> accounts{};
        accounts[0] = kVatAct;            // VAT
        accounts[4] = kDiscountAllowed;   // Discount
        ASSERT_OK(billwise::SavePostDef(App::state().cnSetting, 1, 1, 93, QDate(2025, 4, 1), accounts));
    }

    // A wholesale invoice of CITY HOSPITAL dated 15-May-2025 with `lines` lines of 8 at 15.00,
    // first discount 10 %, second 5 %, VAT ("1") 5 %, and a header discount of 2 %.
    std::int32_t AddCityDoc(int lines = 1, int docId = 93, int no = 1)
    {
        std::vector<Line> ls;
        for (int i = 0; i < lines; ++i) {
            Line l{cotton, 8, 15};
            l.disc1 = 10;
            l.disc3 = 5;
            l.exRate = 5;
            ls.push_back(l);
        }
        Doc d{docId, QDate(2025, 5, 15), ls};
        d.pref = QStringLiteral("A");
        d.docNo = no;
        const std::int32_t sp = std::int32_t(AddDoc(d));
        year().Execute(QStringLiteral("update SP set Act1Id = ?, Grp1Id = 4, Act2Id = 2, DueDays = 0, DiscRate = 2, "
                                      "STaxRate = 0, AddOthRate = 0, LessOthRate = 0, TOTRate = 0, SurRate = 0 where SPId = ?"),
                       {city, sp});
        year().Execute(QStringLiteral("update SPDet set PrdExt5 = '1', AddOnFG = 0 where SPId = ?"), {sp});
        return sp;
    }

    // The voucher a document's accounts link names: header, then lines.
    QString Voucher(std::int32_t sp, int mdlId = 20)
    {
        const QString f1 = QStringLiteral("(select EngnFrTrnId from MdlsDefM where MdlId = %1 and EngnId = 1 and "
                                          "MdlFrTrnId = %2)")
                               .arg(mdlId)
                               .arg(sp);
        return Rows(year(), QStringLiteral("select ActId, ActEffect, DocAmt from File1 where File1Id = ") + f1) + "|" +
               Rows(year(), QStringLiteral("select ActId, ActEffect, Amt, ChqNo from File2 where File1Id = ") + f1 +
                                QStringLiteral(" order by File2Id"));
    }

    // Debits less credits of every voucher, header and lines together, in paise.
    long long Unbalanced()
    {
        return year()
            .OpenRecordset(QStringLiteral(
                "select cast(round(coalesce(sum(case when ActEffect = '1' then Amt else -Amt end), 0) * 100) as integer) from (select ActEffect, "
                "DocAmt as Amt from File1 union all select ActEffect, Amt from File2)"))[0]
            .toInt();
    }
};
