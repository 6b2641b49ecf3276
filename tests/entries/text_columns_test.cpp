// Fixed-width columns of the text layouts, the padders, one-line remarks and columns placed
// on a drawn page.

#include "printing/text/mdlTextPrint.h"
#include "support/ScriptedBoxes.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Used both to script the box and to check it afterwards, so the blank before each comma has to
// match the text shown exactly.
const QString kAlignmentRefusal = QStringLiteral("Alignment value is wrong 0=Left , 1=Right , 2=Center");

// Expects the one box a bad alignment shows: its text, title "Error" and the critical icon.
void ExpectAlignmentRefusal(const ScriptedBoxes& boxes)
{
    // The assertion leaves only this helper when the count is wrong, so Last() is not read without
    // a box; the calling test still runs on.
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text, kAlignmentRefusal);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Error"));
    EXPECT_EQ(boxes.Last().icon, ui::vbCritical);
}

} // namespace

TEST(TextColumns, CutOrPaddedToTheWidthByAlignment)
{
    // Cutting keeps the left end under all three alignments. Centring puts half the spare width,
    // rounded down, on both sides, so an odd spare leaves the column one short: "ab" in 5 has 3
    // spare, gets 1 blank each side and comes out 4 long.
    const struct {
        int width;
        const char* text;
        int alignment;
        const char* column;
    } cases[] = {
        {5, "abcdefg", 0, "abcde"}, {5, "abcdefg", 1, "abcde"}, {5, "abcdefg", 2, "abcde"},
        {5, "ab", 0, "ab   "},      {5, "ab", 1, "   ab"},      {6, "ab", 2, "  ab  "},
        {5, "ab", 2, " ab "},       {10, "abc", 2, "   abc   "}, {8, "", 0, "        "},
        {0, "ab", 0, ""},           {5, "abcde", 2, "abcde"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(printing::QnSpcmnge(c.width, QString::fromLatin1(c.text), c.alignment), QString::fromLatin1(c.column))
            << c.width << " '" << c.text << "' " << c.alignment;
}

TEST(TextColumns, CondensedColumnCountsPairsOfCharacters)
{
    // A width of 4 stands for 8 characters. The text is first made even, then padded: centred
    // "abc" becomes " abc", and the 4 characters still free go 2 to each side, giving "   abc  ".
    const struct {
        int width;
        const char* text;
        int alignment;
        const char* column;
    } cases[] = {
        // an odd text gets its blank after it when left, before it otherwise
        {4, "abc", 0, "abc     "},
        {4, "abc", 1, "     abc"},
        {4, "abc", 2, "   abc  "},
        {4, "abcd", 0, "abcd    "},
        {4, "abcd", 1, "    abcd"},
        {4, "abcd", 2, "  abcd  "},
        {3, "", 1, "      "},
        // wider than the column: not cut, only the blank that evens it
        {3, "abcdefghij", 0, "abcdefghij"},
        {3, "abcdefghij", 2, "abcdefghij"},
        {2, "abcdefg", 0, "abcdefg "},
        {2, "abcdefg", 1, " abcdefg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(printing::QncndSpcMng(c.width, QString::fromLatin1(c.text), c.alignment), QString::fromLatin1(c.column))
            << c.width << " '" << c.text << "' " << c.alignment;
}

TEST(TextColumns, BadAlignmentIsRefusedWithItsBoxAndAnEmptyColumn)
{
    // Both procedures share one signature, so a plain function pointer can hold either.
    const struct {
        const char* procedure;
        QString (*column)(int, const QString&, int);
        int alignment;
    } cases[] = {
        {"QnSpcmnge", printing::QnSpcmnge, 3},
        {"QnSpcmnge", printing::QnSpcmnge, -1},
        {"QncndSpcMng", printing::QncndSpcMng, 3},
        {"QncndSpcMng (odd text)", printing::QncndSpcMng, 7},
    };
    for (const auto& c : cases) {
        // Failures inside ExpectAlignmentRefusal are reported at the helper's own lines; the trace
        // tells which case was running.
        SCOPED_TRACE(c.procedure);
        // Made anew for each case, because the helper expects exactly one box.
        ScriptedBoxes boxes;
        boxes.Expect(kAlignmentRefusal);
        EXPECT_EQ(c.column(5, QStringLiteral("abc"), c.alignment), QString());
        ExpectAlignmentRefusal(boxes);
    }
}

TEST(TextColumns, PaddersRepeatTheFillWholeOrCutTheText)
{
    // The fill is repeated once per missing character, not trimmed to the width: "ab" in 5 lacks
    // 3, so "-=" goes in three times and the result is 8 long. An empty fill therefore leaves the
    // text short. When cutting, both padders keep the left end.
    const struct {
        int width;
        const char* text;
        const char* fill;
        const char* right;   // RhtPad
        const char* left;    // LftPad
    } cases[] = {
        {5, "ab", "*", "ab***", "***ab"},
        {3, "abcdef", "*", "abc", "abc"},
        {5, "ab", "-=", "ab-=-=-=", "-=-=-=ab"},
        {5, "ab", "", "ab", "ab"},
        {5, "abcde", "*", "abcde", "abcde"},
        {15, "secret", " ", "secret         ", "         secret"},
        {0, "ab", "*", "", ""},
        {4, "", "0", "0000", "0000"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text), fill = QString::fromLatin1(c.fill);
        EXPECT_EQ(printing::RhtPad(c.width, text, fill), QString::fromLatin1(c.right)) << c.width << " '" << c.text << "'";
        EXPECT_EQ(printing::LftPad(c.width, text, fill), QString::fromLatin1(c.left)) << c.width << " '" << c.text << "'";
    }
}

TEST(TextColumns, NegativeWidthIsReportedByTheProcedureThatGotIt)
{
    // The padders and QnSpcmnge take different parameters, so each call is wrapped in a lambda of
    // one common type. The name in parentheses in the box text shows which procedure reported the
    // error.
    const struct {
        const char* box;
        std::function<QString()> call;
    } cases[] = {
        {"(RhtPad) 5 Invalid procedure call or argument", [] { return printing::RhtPad(-1, "ab", "*"); }},
        {"(LftPad) 5 Invalid procedure call or argument", [] { return printing::LftPad(-2, "ab", "*"); }},
        {"(QnSpcmnge) 5 Invalid procedure call or argument", [] { return printing::QnSpcmnge(-1, "ab", 0); }},
    };
    for (const auto& c : cases) {
        ScriptedBoxes boxes;
        boxes.Expect(QString::fromLatin1(c.box));
        EXPECT_EQ(c.call(), QString()) << c.box;
        EXPECT_EQ(boxes.Last().title, QStringLiteral("Information Message"));
        EXPECT_EQ(boxes.Last().icon, ui::vbInformation);
    }
}

TEST(TextColumns, RemarksFlattenedOntoOneLine)
{
    // A carriage return and whatever character follows it become one blank. In "a\r\rb" the second
    // return is that following character, so only one blank appears; a return at the very end has
    // nothing to swallow and still gives its blank.
    const struct {
        const char* text;
        const char* line;
    } cases[] = {
        {"Shop 4, Main Road\r\nNear Bus Stand", "Shop 4, Main Road Near Bus Stand"},
        {"no break here", "no break here"},
        {"a\r\nb\r\nc", "a b c"},
        {"ends with a return\r", "ends with a return "},
        {"ends with a break\r\n", "ends with a break "},
        {"a\rXb", "a b"},         // the character after a lone return is lost
        {"a\r\rb", "a b"},
        {"a\nb", "a\nb"},         // a line feed alone is kept
        {"\r\n", " "},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(printing::QnRemSpc(QString::fromLatin1(c.text)), QString::fromLatin1(c.line)) << c.text;
}

namespace {

// A page drawn on an image of 1440 dots to the inch, so one twip is one dot, with a font
// whose characters measure several hundred twips.
class DrawnPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 1440 dots / 0.0254 m = 56692.9, rounded to 56693. At this resolution the 12 point font
        // is 12/72 inch, or 240 dots, high.
        image_.setDotsPerMeterX(56693);   // 1440 dots to the inch
        image_.setDotsPerMeterY(56693);
        painter_.begin(&image_);
        QFont font(QStringLiteral("Monospace"));
        font.setPointSize(12);
        // QPainter ignores a font set while it is not active, so begin() has to come first.
        painter_.setFont(font);
        printer_.painter = &painter_;
        // A position no successful case expects, so a test can tell whether the call wrote one.
        printer_.CurrentX = -1;
        printer_.CurrentY = -1;
    }
    void TearDown() override { painter_.end(); }

    // Widths depend on the font the machine supplies for Monospace, so the tests work out their
    // expectations from this measure instead of fixed numbers.
    double Measure(const QString& text) const { return printer_.TextWidth(text); }

    // Declared before the painter so that it is destroyed after it. Its few pixels are enough,
    // since the tests read returned text and positions, not the picture.
    QImage image_{8, 8, QImage::Format_RGB32};
    QPainter painter_;
    printing::PagePrinter printer_;
};

} // namespace

TEST_F(DrawnPage, NarrowTextIsPlacedByItsAlignment)
{
    const QString text = QStringLiteral("Total");
    const double w = Measure(text);
    ASSERT_GT(w, 100);
    // Leaves a little over 300 twips spare. With w = 720 the width is 1021, so right alignment
    // starts at 360 + 301 = 661 and centring at 360 + 150.5 = 510.5.
    const int width = int(w) + 301;
    const struct {
        int alignment;
        double x;
    } cases[] = {
        {0, 360},
        {1, 360 + width - w},
        {2, 360 + (width - w) / 2},   // the half twip is kept
    };
    for (const auto& c : cases) {
        // The text comes back without blanks: here alignment shows only in CurrentX.
        EXPECT_EQ(printing::QNSpcMngW(printer_, 360, width, text, c.alignment, 720), text) << c.alignment;
        EXPECT_DOUBLE_EQ(printer_.CurrentX, c.x) << c.alignment;
        EXPECT_EQ(printer_.CurrentY, 720) << c.alignment;
    }
}

TEST_F(DrawnPage, NarrowTextWithBadAlignmentIsRefusedAndLeavesThePosition)
{
    ScriptedBoxes boxes;
    boxes.Expect(kAlignmentRefusal);
    // The text has to fit the 5000 twips for its alignment to be examined; a text that is cut
    // accepts even 9, as the next test shows.
    EXPECT_EQ(printing::QNSpcMngW(printer_, 360, 5000, QStringLiteral("ab"), 3, 720), QString());
    ExpectAlignmentRefusal(boxes);
    EXPECT_EQ(printer_.CurrentX, -1);
    EXPECT_EQ(printer_.CurrentY, -1);
}

TEST_F(DrawnPage, WideTextIsCutAndPlacedAtTheColumnStartWhateverTheAlignment)
{
    const QString text = QStringLiteral("Paracetamol Tablets");
    const double three = std::nearbyint(Measure(text.left(3)));
    const double four = std::nearbyint(Measure(text.left(4)));
    // Guarantees whole widths strictly between the two measures. With 432 and 576, widths 432, 433
    // and 575 keep three characters and 576 keeps four.
    ASSERT_LT(three + 1, four);
    const struct {
        int width;
        int alignment;
        const char* result;
    } cases[] = {
        {int(three) + 1, 0, "Par"},     // four characters pass the width: three remain
        {int(three) + 1, 1, "Par"},
        {int(four) - 1, 2, "Par"},
        {int(three), 1, "Par"},         // three characters fill the width exactly: kept
        {int(four), 0, "Para"},
        {int(three) + 1, 9, "Par"},     // the alignment is not looked at when cutting
    };
    for (const auto& c : cases) {
        // Reset for each case, or the 500 and 900 left by the previous one would satisfy the
        // checks below.
        printer_.CurrentX = printer_.CurrentY = -1;
        EXPECT_EQ(printing::QNSpcMngW(printer_, 500, c.width, text, c.alignment, 900), QString::fromLatin1(c.result))
            << c.width << " " << c.alignment;
        EXPECT_EQ(printer_.CurrentX, 500);
        EXPECT_EQ(printer_.CurrentY, 900);
    }
}

TEST(TextColumns, PrinterWithoutDeviceIsReported)
{
    QPainter idle;   // never begun: no device to measure on
    // The position starts at 7 and 8, unlike the 360 and 720 passed in, so finding it unchanged
    // shows that the failed call did not move it.
    printing::PagePrinter printer{&idle, 7, 8};
    ScriptedBoxes boxes;
    boxes.Expect(QStringLiteral("(QNSpcMngW) 482 Printer error"));
    EXPECT_EQ(printing::QNSpcMngW(printer, 360, 1000, QStringLiteral("ab"), 0, 720), QString());
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Information Message"));
    EXPECT_EQ(printer.CurrentX, 7);
    EXPECT_EQ(printer.CurrentY, 8);
}
