// The amount in words printed on bills and vouchers, and the word builders under it.

#include "printing/text/mdlTextPrint.h"
#include "support/ScriptedBoxes.h"

#include <gtest/gtest.h>

// Checks how amounts and digit strings turn into words, always comparing the whole string, so
// doubled spaces and trailing hyphens count. QnToWords is the entry for amounts: mode 0 uses lakh
// and crore with the rupee and paise words, mode 1 uses millions without them, and other modes
// give an error text unless the amount is zero. ToText and TowMillion spell bare digit strings in
// the two numberings, and ToWd gives a single word for a value at a place. Input that cannot be
// read is reported in a message box, which a test must announce to ScriptedBoxes before the call.
TEST(AmountInWords, IndianSystemWithItsSpacing)
{
    // The grouping follows the mode: 1234567.50 is read as 12, 34, 5 and 67 in mode 0, but as 1,
    // 234 and 567 in mode 1. Mode 1 keeps the leading space of the words, mode 0 does not.
    struct Case {
        double amount;
        int mode;
        const char* words;
    } cases[] = {
        {0, 0, "Zero Ruppes"},
        {20, 0, "Rupees Twenty-"},
        {23, 0, "Rupees Twenty- Three"},
        {0.05, 0, "Paise Five"},
        {100000, 0, "Rupees One Lakh"},
        {1015, 0, "Rupees One Thousand  Fifteen"},
        {-15.25, 0, "Negative Rupees Fifteen And Paise Twenty- Five"},
        {1234567.50, 0, "Rupees Twelve Lakh  Thirty- Four Thousand  Five Hundred  Sixty- Seven And Paise Fifty-"},
        {750.5, 0, "Rupees Seven Hundred  Fifty- And Paise Fifty-"},
        {927, 0, "Rupees Nine Hundred  Twenty- Seven"},
        {40, 0, "Rupees Fourty-"},
        {11.10, 0, "Rupees Eleven And Paise Ten"},
        {20000, 0, "Rupees Twenty- Thousand"},
        {2000000, 0, "Rupees Twenty- Lakh"},
        {1000000000, 0, "Rupees One Arab"},
        {12345678901.0, 0, "Rupees Twelve Arab  Thirty- Four Crore  Fifty- Six Lakh  Seventy- Eight Thousand  Nine Hundred  One"},
        {1001, 1, " One Thousand  One"},
        {0.5, 1, " Fifty-"},
        {1234567.50, 1, " One Million  Two Hundred  Thirty- Four Thousand  Five Hundred  Sixty- Seven and  Fifty-"},
        {1000001, 1, " One Million  One"},
        {-2.05, 1, "Negative  Two and  Five"},
        {-3, 2, "Conversion Value is incorrect"},
        {750.5, 2, "Conversion Value is incorrect"},
        {750.5, -1, "Conversion Value is incorrect"},
        {0, 2, "Zero Ruppes"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(printing::QnToWords(c.amount, c.mode), QString::fromLatin1(c.words)) << c.amount << " mode " << c.mode;
}

// Most of these amounts have no exact binary form, so a tie such as 2.135 exists only in the
// decimal digits: 13.5 paise go to 14, while 2.125 gives 12 and 2.1251, being above the half, 13.
// Rounding comes before the zero test and the sign, so -0.004 reads as zero without "Negative".
TEST(AmountInWords, PaiseRoundedOnTheDecimalDigitsHalfToEven)
{
    struct Case {
        double amount;
        int mode;
        const char* words;
    } cases[] = {
        {0.985, 0, "Paise Ninety- Eight"},     // half goes to the even paise
        {0.975, 0, "Paise Ninety- Eight"},
        {2.125, 0, "Rupees Two And Paise Twelve"},
        {2.135, 0, "Rupees Two And Paise Fourteen"},
        {2.1251, 0, "Rupees Two And Paise Thirteen"},
        {1.994, 0, "Rupees One And Paise Ninety- Nine"},
        // paise that round to a whole rupee carry
        {0.995, 0, "Rupees One"},
        {1.999, 0, "Rupees Two"},
        {99.995, 0, "Rupees One Hundred"},
        {-1.999, 0, "Negative Rupees Two"},
        {1.995, 1, " Two"},
        // an amount that rounds to nothing is zero
        {0.004, 0, "Zero Ruppes"},
        {-0.004, 1, "Zero Ruppes"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(printing::QnToWords(c.amount, c.mode), QString::fromLatin1(c.words)) << c.amount << " mode " << c.mode;
}

TEST(AmountInWords, BeyondTheRangeOfMoneyIsReported)
{
    ScriptedBoxes boxes;
    boxes.Expect(QStringLiteral("(QnToWords) 6 Overflow"));
    // After the report the result is empty, so no partial wording can reach a bill.
    EXPECT_EQ(printing::QnToWords(1e16, 0), QString());
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Information Message"));
}

// A tens place takes either a tens digit from 2 to 9 or a whole value from 10 to 19, which covers
// the units digit too. The tens places here are 2, 5, 7, 11 and 13, as the Indian groups have two
// digits above the hundreds. Whatever does not suit its place gives an empty word.
TEST(AmountInWords, OneWordByValueAndPlace)
{
    struct Case {
        int value;
        int place;
        const char* word;
    } cases[] = {
        {1, 1, "One"},        {9, 3, "Nine"},         {4, 12, "Four"},
        {2, 2, "Twenty-"},    {4, 5, "Fourty-"},      {9, 13, "Ninety-"},
        {10, 2, "Ten"},       {19, 7, "Nineteen"},    {14, 11, "Fourteen"},
        {1, 2, ""},           // a lone 1 at a tens place is no word
        {10, 1, ""},          // nor a teen at a units place
        {0, 1, ""},           {0, 2, ""},             {20, 2, ""},
        {5, 14, "Five"},      // beyond the tens places every place reads units
    };
    for (const Case& c : cases)
        EXPECT_EQ(printing::ToWd(c.value, c.place), QString::fromLatin1(c.word)) << c.value << " at " << c.place;
}

// Groups of zeros are left out with their scale word: 2000005000 names no crore or lakh. Scale
// words bring their own trailing space, which stays when only zeros follow and makes the double
// space when more words follow. The 13 nines fill every group up to Kharab and Trillion.
TEST(AmountInWords, DigitStringsInBothNumberings)
{
    struct Case {
        const char* digits;
        const char* indian;          // ToText
        const char* international;   // TowMillion
    } cases[] = {
        {"7", " Seven", " Seven"},
        {"05", " Five", " Five"},
        {"10", " Ten", " Ten"},
        {"1015", " One Thousand  Fifteen", " One Thousand  Fifteen"},
        {"20000", " Twenty- Thousand ", " Twenty- Thousand "},
        {"110000", " One Lakh  Ten Thousand ", " One Hundred  Ten Thousand "},
        {"1000000", " Ten Lakh ", " One Million "},
        {"2000005000", " Two Arab  Five Thousand ", " Two Billion  Five Thousand "},
        {"9999999999999", " Ninety- Nine Kharab  Ninety- Nine Arab  Ninety- Nine Crore  Ninety- Nine Lakh  Ninety- Nine Thousand  Nine Hundred  Ninety- Nine",
         " Nine Trillion  Nine Hundred  Ninety- Nine Billion  Nine Hundred  Ninety- Nine Million  Nine Hundred  Ninety- Nine Thousand  Nine Hundred  Ninety- Nine"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const QString digits = QString::fromLatin1(c.digits);
        EXPECT_EQ(printing::ToText(digits), QString::fromLatin1(c.indian)) << c.digits;
        EXPECT_EQ(printing::TowMillion(digits), QString::fromLatin1(c.international)) << c.digits;
    }
}

// The bad character keeps its place as an empty tens digit, so the 2 still counts as hundreds and
// the rest is read on after the box.
TEST(AmountInWords, CharacterThatIsNoDigitIsReportedAndReadsAsNothing)
{
    ScriptedBoxes boxes;
    boxes.Expect(QStringLiteral("(ToText) 13 Type mismatch"));
    EXPECT_EQ(printing::ToText(QStringLiteral("2x5")), QStringLiteral(" Two Hundred  Five"));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Information Message"));
    EXPECT_EQ(boxes.Last().icon, ui::vbInformation);
}
