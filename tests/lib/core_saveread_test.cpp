// The balance, stock and unit reads a save relies on, in the form a save calls them: the same
// values as the window's form, and a failing read throws with no box, so the save rolls back
// instead of writing on with 0.

#include "core_fixture.h"
#include "lib/ActBal.h"
#include "lib/MdlStock.h"
#include "lib/PrdDocVal.h"
#include "lib/UnitCnv.h"
#include "platform/db/Transaction.h"

#include <functional>

namespace save_reads {

// A box is 10 strips and a strip 10 tablets, so the figures below are easiest to follow in
// tablets.
enum Unit { BOX = 1, STRIP = 2, TAB = 3 };
enum Act { CASH = 1, SALES = 2 };

class SaveReads : public CoreDb {
protected:
    void SetUp() override
    {
        CoreDb::SetUp();
        AddTabletProduct();
        // In tablets: 100 from 10 opening strips, 200 from 2 boxes bought, 30 sold, so 270 are
        // left. Three different units make the reads convert.
        AddOpStk(1, 10, STRIP, 100, 1, 1);
        AddStockDoc({92, D(2010, 5, 1), {{1, 2, BOX, 200, 1}}});
        AddStockDoc({93, D(2010, 5, 10), {{1, 30, TAB, 30, 1}}});
        // Cash opens at 1000 and the voucher debits it with 200 against sales, giving a closing
        // balance of 1200.
        AddOpBal(CASH, 1000);
        AddVoucher(93, D(2010, 7, 1), CASH, QStringLiteral("1"), 200, {{SALES, QStringLiteral("2"), 200}});
    }

    // 0 means no filter for godown, location and cost centre; as the unit it means the product's
    // base unit, tablets.
    static constexpr std::int16_t kAll = 0;
    QDate day() const { return D(2010, 12, 31); }

    // Both date arguments get the same day because OP reads the first and CL the second; one
    // helper then serves either code.
    double PosOrThrow(const char* code, std::int16_t unit = kAll)
    {
        return lib::GetPosOrThrow(day(), day(), 1, year(), QString::fromLatin1(code), 1, 1, kAll, kAll, unit, kAll);
    }
    double ReclssQtyOrThrow(const char* cls)
    {
        return lib::P_ReclssQtyOrThrow(D(2010, 4, 1), day(), 1, year(), QString::fromLatin1(cls), 1, 1, kAll, kAll,
                                       kAll);
    }
    double ReclssTypeOrThrow(const char* types)
    {
        return lib::P_ReclssTypeOrThrow(D(2010, 4, 1), day(), 1, year(), 1, 1, QString::fromLatin1(types), kAll,
                                        kAll, kAll);
    }
    double BalOrThrow(std::int32_t act) { return lib::QAActBalOrThrow(act, day(), QStringLiteral("CL"), year(), 1, 1, 0); }
    double SideOrThrow(std::int32_t act, const char* side)
    {
        return lib::QAActOrCrOrThrow(act, D(2010, 4, 1), day(), QString::fromLatin1(side), year(), 1, 1, 1, 0);
    }

    std::int64_t Count(db::Connection& cn, const char* table)
    {
        return cn.OpenRecordset(QStringLiteral("select count(*) from ") + QLatin1String(table))[0].toInt();
    }
};

TEST_F(SaveReads, SaveFormsReadWhatTheWindowFormsRead)
{
    lib::AppState& s = App::state();
    struct Case {
        const char* what;
        double save;
        double window;
    };
    const Case cases[] = {
        {"stock in tablets", PosOrThrow("CL"), lib::GetPos(day(), day(), 1, year(), QStringLiteral("CL"), 1, 1, 0, 0, 0, 0)},
        {"stock in boxes", PosOrThrow("CL", BOX),
         lib::GetPos(day(), day(), 1, year(), QStringLiteral("CL"), 1, 1, 0, 0, BOX, 0)},
        {"received", ReclssQtyOrThrow("REC"),
         lib::P_ReclssQty(D(2010, 4, 1), day(), 1, year(), QStringLiteral("REC"), 1, 1, 0, 0, 0)},
        {"sold", ReclssTypeOrThrow("'SALE'"),
         lib::P_ReclssType(D(2010, 4, 1), day(), 1, year(), 1, 1, QStringLiteral("'SALE'"), 0, 0, 0)},
        {"balance", BalOrThrow(CASH),
         lib::QAActBal(CASH, day(), QStringLiteral("CL"), year(), s.cnMaster, 1, 1, QStringLiteral("1"), 0)},
        {"debits", SideOrThrow(CASH, "DR"),
         lib::QAActOrCr(CASH, D(2010, 4, 1), day(), QStringLiteral("DR"), year(), s.cnMaster, 1, 1,
                        QStringLiteral("1"), 1, 0)},
        {"strips in tablets", lib::GetCnvQtyOrThrow(1, 1, STRIP, TAB, 3), lib::GetCnvQty(1, 1, STRIP, TAB, 3)},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(c.save, c.window) << c.what;
    // Two forms that are wrong in the same way would still agree, so three results are checked
    // against fixed figures. The indexes follow the order of the table: a row added in front
    // shifts them.
    EXPECT_DOUBLE_EQ(cases[0].save, 270);   // 100 + 200 - 30
    EXPECT_DOUBLE_EQ(cases[1].save, 2.7);
    EXPECT_DOUBLE_EQ(cases[4].save, 1200);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// A case passes when the read throws DbError, the write made before it is gone and no box was
// shown; a box would wait for the user while the transaction is open.
TEST_F(SaveReads, FailingReadInsideASaveThrowsWithoutABoxAndTheSaveRollsBack)
{
    struct Case {
        const char* what;
        const char* yearDrop;     // a table of the year file the read finds missing
        const char* masterDrop;   // or of the master file
        // Kept as a function because the read has to run after the table is dropped; a plain value
        // would be read while the table is still there.
        std::function<double()> read;
    };
    // Where both tables are null nothing is dropped and the argument itself makes the read fail:
    // the codes XX and XYZ are unknown, and "soon" is no date. Batch ids are cast to double to fit
    // the common signature.
    const Case cases[] = {
        {"stock: opening rows", "OpStk", nullptr, [&] { return PosOrThrow("CL"); }},
        {"stock: voucher lines", "SF2", nullptr, [&] { return PosOrThrow("OP"); }},
        {"stock: no date condition", nullptr, nullptr, [&] { return PosOrThrow("XX"); }},
        {"stock: unit conversion", nullptr, "UnitCnv", [&] { return PosOrThrow("CL", BOX); }},
        {"movement class unknown", nullptr, nullptr, [&] { return ReclssQtyOrThrow("XYZ"); }},
        {"movement class lines", "SF1", nullptr, [&] { return ReclssQtyOrThrow("REC"); }},
        {"movement type lines", "SF1", nullptr, [&] { return ReclssTypeOrThrow("'SALE'"); }},
        {"balance: opening", "OpBal", nullptr, [&] { return BalOrThrow(CASH); }},
        {"balance: voucher lines", "File2", nullptr, [&] { return BalOrThrow(SALES); }},
        {"debits: voucher headers", "File1", nullptr, [&] { return SideOrThrow(CASH, "DR"); }},
        {"unit conversion", nullptr, "UnitCnv", [&] { return lib::GetCnvQtyOrThrow(1, 1, BOX, TAB, 1); }},
        {"product's base unit", nullptr, "PrdMst", [&] { return lib::GetCnvQtyOrThrow(1, 1, 0, BOX, 1); }},
        {"batch by number and expiry", "PrdEnt", nullptr,
         [&] { return double(lib::GetPrdEntIdOrThrow(1, 1, QStringLiteral("B1"), QStringLiteral("2012-01-31"), year())); }},
        {"batch expiry that is no date", nullptr, nullptr,
         [&] { return double(lib::GetPrdEntIdOrThrow(1, 1, QStringLiteral("B1"), QStringLiteral("soon"), year())); }},
        {"unused batch removed", "PrdEntDet", nullptr, [&] { return double(lib::DelPrdEntRecOrThrow(1, year())); }},
    };
    const std::int64_t opBalRows = Count(year(), "OpBal");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool thrown = false;
        try {
            // The save writes first, then reads what it relies on; the drops happen inside
            // transactions too, so they go with them.
            db::Transaction save(year());
            // Never committed, so a dropped master table comes back when this object goes out of
            // scope, whatever becomes of the save.
            db::Transaction masterChange(master());
            // This is the row that must not survive: it is written before the failing read, as in
            // a real save.
            AddOpBal(SALES, 50);
            if (c.yearDrop)
                year().Execute(QStringLiteral("drop table ") + QLatin1String(c.yearDrop));
            if (c.masterDrop)
                master().Execute(QStringLiteral("drop table ") + QLatin1String(c.masterDrop));
            c.read();
            // Reached only when the read does not throw. The row of 50 would then stay and thrown
            // remain false, so the checks below fail.
            save.Commit();
        } catch (const db::DbError&) {
            thrown = true;
        }
        EXPECT_TRUE(thrown);
        EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(year().InTransaction());
        // For the case that drops OpBal this also shows that the table is back, since counting a
        // missing table would fail.
        EXPECT_EQ(Count(year(), "OpBal"), opBalRows);
    }
    // Everything is back: the reads run again as before.
    EXPECT_DOUBLE_EQ(PosOrThrow("CL", BOX), 2.7);
}

} // namespace save_reads
