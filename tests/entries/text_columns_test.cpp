// Fixed-width columns of the text layouts.

#include "printing/text/mdlTextPrint.h"

#include <gtest/gtest.h>

TEST(TextColumns, CutOrPaddedToTheWidthByAlignment)
{
    const struct {
        int width;
        const char* text;
        int alignment;
        const char* column;
    } cases[] = {
        {5, "abcdefg", 0, "abcde"}, {5, "abcdefg", 1, "abcde"}, {5, "abcdefg", 2, "abcde"},
        {5, "ab", 0, "ab   "},      {5, "ab", 1, "   ab"},      {6, "ab", 2, "  ab  "},
        {5, "ab", 2, " ab "},       {8, "", 0, "        "},    {5, "ab", 3, ""},
        {0, "ab", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(printing::QnSpcmnge(c.width, QString::fromLatin1(c.text), c.alignment), QString::fromLatin1(c.column))
            << c.width << " '" << c.text << "' " << c.alignment;
}
