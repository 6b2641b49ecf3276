// The pharma text bills through the layout table: the 8x6 tax invoice against its golden page,
// and the refusals every layout shares (no margin row, a deleted bill, a type it does not
// print, a code of no layout).

#include "pharma_fixture.h"
#include "printing/pharma/PharmaBill.h"
#include "printing/pharma/PharmaLayouts.h"
#include "printing/text/mdlTextPrint.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

namespace pharma = printing::pharma;

// Reads the stored page as raw bytes, so a comparison with it also covers line ends and control
// characters.
QByteArray Golden(const char* name)
{
    return testsupport::FileBytes(QStringLiteral(TARVELO_ENTRIES_TEST_DIR "/pharma_golden/") + QLatin1String(name));
}

class PharmaBill8X6 : public PharmaPrintDb {
protected:
    // The retail bill of the cash account: item 1 and nine cotton lines, gross 180.25, its
    // voucher's net 180.00.
    std::int32_t TenItemBill()
    {
        // Item 1 comes to 10 x 12.50 - 5.00 + 6.25 = 126.25, and the cotton lines, k rolls at 1.00
        // for k from 2 to 10, add 54.00.
        std::vector<Line> lines{Paracetamol()};
        for (int k = 2; k <= 10; ++k)
            lines.push_back(Cotton(k));
        // 180.25 with the round-off of -0.25 is 180.00. WriteBill stores the posted amount as
        // given and computes nothing, so the two values must be kept in step by hand.
        Bill b;
        b.roundUp = -0.25;
        b.posted = 180.00;
        return WriteBill(b, lines);
    }
};

TEST_F(PharmaBill8X6, TenItemsMakeTwoPagesEqualToTheGoldenPageAndReachThePort)
{
    SetCode(210, QStringLiteral("2"));
    const std::int32_t sp = TenItemBill();
    ASSERT_TRUE(pharma::PrintSavedBill(210, sp));
    const QByteArray page = Page(QStringLiteral("Bill8X6.txt"));
    EXPECT_EQ(page, Golden("Bill8X6.txt")) << page.toStdString();
    EXPECT_EQ(testsupport::FileBytes(Port()), page);
    // The indexes below count from 0 across both pages. The size is asserted first because reading
    // past the end of a shorter list would crash the test.
    const QStringList lines = PageLines(QStringLiteral("Bill8X6.txt"));
    ASSERT_EQ(lines.size(), 72);
    EXPECT_TRUE(lines[13].endsWith(QStringLiteral("126.25")));
    EXPECT_TRUE(lines[64].endsWith(QStringLiteral("180.00"))) << lines[64].toStdString();
    // Only the first 45 characters of the amount in words are compared, so the line need not hold
    // the whole text.
    EXPECT_TRUE(lines[66].contains(printing::QnToWords(180.00, 0).left(45)));
}

TEST_F(PharmaBill8X6, RefusalsShowOneBoxAndTouchNoFile)
{
    const std::int32_t sp = TenItemBill();
    // Only the document type is given, so no voucher is written for the challan.
    const std::int32_t challan = WriteBill(Bill{95}, {Cotton(1)});
    // Each case spoils one thing just before printing. WriteBill numbers bills from the highest
    // SPId upward, so sp + 100 belongs to no bill.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        int docId;
        std::int32_t spId;
        QString box;
    } cases[] = {
        {"no margin row of the type", [] { App::state().cnFormat.Execute(QStringLiteral("delete from Frmt1 where DocId = 210")); },
         210, sp, QStringLiteral("Printing format margin is not defined.")},
        {"the bill deleted meanwhile", [] {}, 210, sp + 100, QStringLiteral("Bill is deleted by somebody.")},
        {"a challan in code 2", [] {}, 95, challan, QString::fromLatin1(pharma::PharmaBill::kTypeRefused)},
        {"a code of no layout", [this] { SetCode(210, QStringLiteral("99")); }, 210, sp,
         QString::fromLatin1(pharma::kNoLayoutText)},
        {"no text format row",
         [] { App::state().cnSetting.Execute(QStringLiteral("delete from PrnFrmt where DocId = 210 and OldId = 2")); }, 210, sp,
         QString::fromLatin1(pharma::kNoLayoutText)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one database, so the codes and the margin row that an earlier case
        // changed or deleted are put back before the next is arranged.
        SetCode(210, QStringLiteral("2"));
        SetCode(95, QStringLiteral("2"));
        App::state().cnFormat.Execute(QStringLiteral("insert or replace into Frmt1 (FrmtId, DocId, FrmtName, TopMargin, "
                                                     "BotMargin) values (22, 210, 'Default', 0, 0)"));
        // Files left from an earlier print would make the checks for absent files fail.
        QFile::remove(PageFile(QStringLiteral("Bill8X6.txt")));
        QFile::remove(Port());
        c.arrange();
        // The box is queued before the print; none pending afterwards means that it was shown.
        boxes.Expect(c.box);
        EXPECT_FALSE(pharma::PrintSavedBill(c.docId, c.spId));
        EXPECT_EQ(boxes.PendingAnswers(), 0);
        EXPECT_FALSE(QFileInfo::exists(PageFile(QStringLiteral("Bill8X6.txt"))));
        EXPECT_FALSE(QFileInfo::exists(Port()));
    }
}

} // namespace
