// The entry-form option string: reading it by position, finding a form's row, and the
// string and caption column the settings window writes.

#include "settings/FormOpt.h"
#include "settings_fixture.h"

using settings::ComposeCapCol1;
using settings::ComposeFormExt1;
using settings::FormOptChoices;
using settings::FormOpts;
using settings::OptChar;
using settings::OptDigit;
namespace formopt = settings::formopt;

namespace {

// One reading and its two expected results: the character as text, and its value as a digit.
// Positions count from 1, unlike the indexes of QString.
struct PositionCase {
    const char* text;
    int position;
    const char* character;
    int digit;
};

// A position outside the string gives an empty character and a character that is no digit gives 0,
// so callers need not check the length first. A digit of 0 therefore does not tell a stored "0"
// from a missing one.
const PositionCase kPositions[] = {
    {"0016", 4, "6", 6},     // a digit
    {"0016", 1, "0", 0},
    {"0016", 5, "", 0},      // past the end
    {"0016", 0, "", 0},      // before the start
    {"", 1, "", 0},          // an empty string
    {"00A1", 3, "A", 0},     // not a digit
    {"00 1", 3, " ", 0},     // blank
    {"12345678901234567890", 17, "7", 7},
};

} // namespace

TEST(OptString, ReadsOneCharacterAndItsDigitByPosition)
{
    for (const PositionCase& c : kPositions) {
        SCOPED_TRACE(std::string(c.text) + " @" + std::to_string(c.position));
        EXPECT_EQ(OptChar(QString::fromLatin1(c.text), c.position), QString::fromLatin1(c.character));
        EXPECT_EQ(OptDigit(QString::fromLatin1(c.text), c.position), c.digit);
        // The wrapper class has to agree with the free function, for positions outside the string
        // too.
        EXPECT_EQ(FormOpts(QString::fromLatin1(c.text)).Digit(c.position), c.digit);
    }
}

TEST(FormOptCompose, FixedPositionsAndLength)
{
    // Whatever is chosen, the string is 50 long with its fixed blanks and zeros.
    FormOptChoices all;
    // Sets every choice away from its default. Run next to a default-built one, it shows which
    // characters do not depend on the choices.
    all.entCols = 4; all.disc = 3; all.taxPos = 2; all.freeQty = true; all.taxWhat = 1; all.taxExempt = true;
    all.mrp = true; all.aobt = true; all.excise = true; all.addCol = true; all.disc2 = true; all.decRate = "3";
    all.prdList = true; all.pack = true; all.addOth = 2; all.rateForAdd = true; all.dcMore = true;
    all.qty2Sys = true; all.qtyBreak = true;
    for (const FormOptChoices& c : {FormOptChoices{}, all}) {
        const QString s = ComposeFormExt1(c);
        ASSERT_EQ(s.size(), 50);
        // mid() counts from 0, so this is positions 7 to 9, which stay blank. The next check
        // covers positions 26 to 50.
        EXPECT_EQ(s.mid(6, 3), "   ");
        EXPECT_EQ(s.mid(25), QString(25, QLatin1Char(' ')));
        EXPECT_EQ(OptChar(s, 13), "0");
        EXPECT_EQ(OptChar(s, 21), "0");
        // Position 3 repeats the entry-columns choice of position 1, so both have to be written
        // together.
        EXPECT_EQ(OptChar(s, 1), OptChar(s, 3));
    }
    // Nothing chosen: the unticked boxes of positions 5, 10, 11 give "2", position 12 "1".
    EXPECT_EQ(ComposeFormExt1(FormOptChoices{}).left(25), "000020   221" + QString(13, QLatin1Char('0')));
}

TEST(FormOptCompose, EachChoiceAtItsPosition)
{
    // Describes one choice by the position it writes and the characters expected before and after
    // it is made.
    struct Case {
        const char* what;
        std::function<void(FormOptChoices&)> set;
        int position;
        const char* off;   // character with nothing chosen
        const char* on;    // character with the choice made
    };
    // The positions do not share one coding. Lists write their own number; some boxes write "1" or
    // "2", later ones "1" or "0"; add-other-out-of-tax is reversed, with "2" for ticked. The
    // decimals text is trimmed and gives its first character if that is a digit: " 3 " gives "3",
    // "42" gives "4", "x2" gives "0". A list value above 9 becomes "0", because two digits would
    // shift every position after it.
    const std::vector<Case> cases = {
        {"entry columns", [](FormOptChoices& c) { c.entCols = 2; }, formopt::kEntCols, "0", "2"},
        {"entry columns copy", [](FormOptChoices& c) { c.entCols = 2; }, formopt::kEntColsCopy, "0", "2"},
        {"discount", [](FormOptChoices& c) { c.disc = 4; }, formopt::kDisc, "0", "4"},
        {"tax position", [](FormOptChoices& c) { c.taxPos = 1; }, formopt::kTaxPos, "0", "1"},
        {"free qty", [](FormOptChoices& c) { c.freeQty = true; }, formopt::kFreeQty, "2", "1"},
        {"tax on what", [](FormOptChoices& c) { c.taxWhat = 2; }, formopt::kTaxWhat, "0", "2"},
        {"tax exempted", [](FormOptChoices& c) { c.taxExempt = true; }, formopt::kTaxExempt, "2", "1"},
        {"MRP column", [](FormOptChoices& c) { c.mrp = true; }, formopt::kMRP, "2", "1"},
        {"add other out of tax", [](FormOptChoices& c) { c.aobt = true; }, formopt::kAOBT, "1", "2"},
        {"excise", [](FormOptChoices& c) { c.excise = true; }, formopt::kExcise, "0", "1"},
        {"added column", [](FormOptChoices& c) { c.addCol = true; }, formopt::kAddCol, "0", "1"},
        {"second discount", [](FormOptChoices& c) { c.disc2 = true; }, formopt::kDisc2, "0", "1"},
        {"decimals", [](FormOptChoices& c) { c.decRate = " 3 "; }, formopt::kDecRate, "0", "3"},
        {"decimals, first digit", [](FormOptChoices& c) { c.decRate = "42"; }, formopt::kDecRate, "0", "4"},
        {"decimals, not a digit", [](FormOptChoices& c) { c.decRate = "x2"; }, formopt::kDecRate, "0", "0"},
        {"product list", [](FormOptChoices& c) { c.prdList = true; }, formopt::kPrdList, "0", "1"},
        {"packing", [](FormOptChoices& c) { c.pack = true; }, formopt::kPack, "0", "1"},
        {"add other required", [](FormOptChoices& c) { c.addOth = 1; }, formopt::kAddOth, "0", "1"},
        {"add on free goods", [](FormOptChoices& c) { c.addOth = 2; }, formopt::kAddOth, "0", "2"},
        {"add other, unknown value", [](FormOptChoices& c) { c.addOth = 7; }, formopt::kAddOth, "0", "0"},
        {"basic rate", [](FormOptChoices& c) { c.rateForAdd = true; }, formopt::kRateForAdd, "0", "1"},
        {"challan length", [](FormOptChoices& c) { c.dcMore = true; }, formopt::kDCMore, "0", "1"},
        {"second quantity", [](FormOptChoices& c) { c.qty2Sys = true; }, formopt::kQty2Sys, "0", "1"},
        {"quantity break-up", [](FormOptChoices& c) { c.qtyBreak = true; }, formopt::kQtyBreak, "0", "1"},
        {"list value above 9", [](FormOptChoices& c) { c.taxPos = 12; }, formopt::kTaxPos, "0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormOptChoices choices;
        // Checked on fresh choices before the setter runs, so a case cannot pass just because the
        // position holds the expected character anyway.
        EXPECT_EQ(OptChar(ComposeFormExt1(choices), c.position), QString::fromLatin1(c.off));
        c.set(choices);
        const QString s = ComposeFormExt1(choices);
        EXPECT_EQ(s.size(), 50);
        EXPECT_EQ(OptChar(s, c.position), QString::fromLatin1(c.on));
    }
}

TEST(FormOptCompose, ParseGivesBackTheChoices)
{
    FormOptChoices c;
    c.entCols = 3; c.disc = 1; c.taxPos = 2; c.freeQty = true; c.taxWhat = 2; c.mrp = true; c.aobt = true;
    c.disc2 = true; c.decRate = "2"; c.pack = true; c.addOth = 1; c.dcMore = true; c.qtyBreak = true;
    const FormOptChoices back = settings::ParseFormExt1(ComposeFormExt1(c));
    // Comparing the composed strings checks all positions at once. The single fields below guard
    // against a value that is read wrongly but composes to the same character.
    EXPECT_EQ(ComposeFormExt1(back), ComposeFormExt1(c));
    EXPECT_EQ(back.entCols, 3);
    // This box is stored the other way round, so "2" must read back as ticked here, while the "2"
    // of the tax-exempted box below must read as not ticked.
    EXPECT_TRUE(back.aobt);
    EXPECT_FALSE(back.taxExempt);
    EXPECT_EQ(back.decRate, "2");
}

// The value has three parts of fixed width: 10 characters kept from the stored text, 20 for the
// caption and 1 for the tick, 31 in all. "Insurance" has 9 letters and so gets 11 blanks before
// the "1".
TEST(FormOptCompose, CaptionColumn)
{
    // Characters 1-10 kept from the stored value, 10 blanks for a blank one.
    EXPECT_EQ(ComposeCapCol1("", "Insurance", true), QString(10, ' ') + "Insurance           1");
    EXPECT_EQ(ComposeCapCol1("          ", "Ins", false), QString(10, ' ') + "Ins                 0");
    EXPECT_EQ(ComposeCapCol1("ABCDEFGHIJKLMN", "x", false).left(10), "ABCDEFGHIJ");
    // A stored value that is too short is filled up to 10. Otherwise the caption would begin too
    // early and be read from the wrong place.
    EXPECT_EQ(ComposeCapCol1("AB", "x", false).left(10), "AB        ");
    // A caption longer than 20 is cut.
    const QString cut = ComposeCapCol1("", "A caption much longer than twenty", true);
    EXPECT_EQ(cut.size(), 31);
    EXPECT_EQ(cut.mid(10, 20), "A caption much longe");
    EXPECT_EQ(cut.right(1), "1");
}

class FormOptReadTest : public SettingsTest {
protected:
    // ext1 is a db::Value and not a string so that a test can store a null. The values are bound,
    // which keeps the blanks around a form name intact.
    void addRow(int id, int newId, int oldId, const QString& menu, const QString& form, const db::Value& ext1)
    {
        execute(QStringLiteral("X1.sdb"),
                QStringLiteral("insert into FormDef (FormDefId, NewId, OldId, MenuName, FormName, Ext1) values (?, ?, ?, ?, ?, ?)"),
                {id, newId, oldId, menu, form, ext1});
    }
};

TEST_F(FormOptReadTest, FindsTheRowByFormNameCompanyAndYear)
{
    // Clears the rows the fixture brings along, so that the ones added here are the only
    // candidates.
    execute(QStringLiteral("X1.sdb"), QStringLiteral("delete from FormDef"));
    // Stored with a blank on each side: trimming has to apply to the stored name as well as to the
    // name asked for.
    addRow(10, 1, 1, "mnuSales1", " FrmSalesPhrmI ", "0002020000");
    addRow(11, 1, 2, "mnuSales1", "FrmSalesPhrmI", "0001010000");   // another year
    addRow(12, 2, 1, "mnuSales1", "FrmSalesPhrmI", "0001010000");   // another company
    addRow(13, 1, 1, "mnuPurch1", "FrmPurPhrmI", "0001010000");

    lib::AppState& s = App::state();
    // Form names compare trimmed and case-blind.
    for (const char* name : {"FrmSalesPhrmI", "frmsalesphrmi", "  FRMSALESPHRMI"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(settings::ReadFormExt1(s.cnSetting, QString::fromLatin1(name), 1, 1), "0002020000");
    }
    EXPECT_EQ(settings::ReadFormExt1(s.cnSetting, "FrmSalesPhrmI", 1, 2), "0001010000");

    // This form takes no company or year and uses the current ones, so it must find row 10. Its
    // "0002020000" has "2" at positions 4 and 6, whereas the other rows have "1" there.
    const FormOpts opts = settings::ReadFormOpts("FrmSalesPhrmI");   // current company 1, year 1
    EXPECT_EQ(opts.Digit(formopt::kTaxPos), 2);
    EXPECT_EQ(opts.Digit(formopt::kTaxWhat), 2);
    // The stored string has 10 characters and this option stands at position 20, so it reads as 0.
    EXPECT_EQ(opts.Digit(formopt::kAddOth), 0);   // past the end
}

TEST_F(FormOptReadTest, NoRowNullAndQuotesReadAsEmpty)
{
    execute(QStringLiteral("X1.sdb"), QStringLiteral("delete from FormDef"));
    // The row exists but its option string is null. It reads the same as a missing row: an empty
    // string.
    addRow(1, 1, 1, "mnuDC1", "FrmDCPhrm", db::Null{});
    ScriptedBoxes boxes;
    lib::AppState& s = App::state();
    EXPECT_EQ(settings::ReadFormExt1(s.cnSetting, "FrmDCPhrm", 1, 1), "");
    EXPECT_EQ(settings::ReadFormExt1(s.cnSetting, "FrmSalCounter", 1, 1), "");
    // A name with quotes is a value, not part of the query.
    EXPECT_EQ(settings::ReadFormExt1(s.cnSetting, "x' or '1'='1", 1, 1), "");
    const FormOpts none = settings::ReadFormOpts("FrmSalCounter");
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_EQ(none.Digit(formopt::kTaxPos), 0);
    EXPECT_EQ(none.Char(formopt::kTaxPos), "");
    // A missing row is an ordinary case and must pass without a message, unlike the failing query
    // in the last test.
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(FormOptReadTest, TwoMenuItemsWithOneFormNameShareTheFirstRow)
{
    execute(QStringLiteral("X1.sdb"), QStringLiteral("delete from FormDef"));
    // The higher key is inserted first, so the answer 1 from row 3 shows that the lowest key
    // decides and not the order of insertion.
    addRow(7, 1, 1, "mnuSales2", "frmSalBilNew", "0002");
    addRow(3, 1, 1, "mnuSales1", "frmSalBilNew", "0001");
    EXPECT_EQ(settings::ReadFormOpts("frmSalBilNew").Digit(formopt::kTaxPos), 1);
}

TEST_F(FormOptReadTest, FailingQueryShowsTheLibraryBoxAndReadsEmpty)
{
    execute(QStringLiteral("X1.sdb"), QStringLiteral("drop table FormDef"));
    ScriptedBoxes boxes;
    boxes.AnswerDefault();
    // After the message the caller gets an empty string, the same as for a form without a row, so
    // every option falls back to its default.
    EXPECT_EQ(settings::ReadFormExt1(App::state().cnSetting, "FrmSalesPhrmI", 1, 1), "");
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.Last().title, "Kestrova internal error (LibFun01/01)");
}
