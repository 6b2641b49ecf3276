// The amount in words printed on bills.

#include "printing/text/mdlTextPrint.h"

#include <gtest/gtest.h>

TEST(AmountInWords, IndianSystemWithItsSpacing)
{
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
        {927, 0, "Rupees Nine Hundred  Twenty- Seven"},
        {1001, 1, " One Thousand  One"},
        {0.5, 1, " Fifty-"},
        {1234567.50, 1, " One Million  Two Hundred  Thirty- Four Thousand  Five Hundred  Sixty- Seven and  Fifty-"},
        {-3, 2, "Conversion Value is incorrect"},
        // paise that round to a whole rupee carry
        {0.995, 0, "Rupees One"},
        {1.999, 0, "Rupees Two"},
        {99.995, 0, "Rupees One Hundred"},
        {-1.999, 0, "Negative Rupees Two"},
        {1.995, 1, " Two"},
        {1.994, 0, "Rupees One And Paise Ninety- Nine"},
        // an amount that rounds to nothing is zero
        {0.004, 0, "Zero Ruppes"},
        {-0.004, 1, "Zero Ruppes"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(printing::QnToWords(c.amount, c.mode), QString::fromLatin1(c.words)) << c.amount << " mode " << c.mode;
}
