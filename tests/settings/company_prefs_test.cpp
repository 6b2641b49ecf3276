// The company preference string without a window: showing a stored string, the string the
// save writes, the checks of the save, and the one-transaction save of string, printer row
// and heading lines.

#include "platform/ui/MsgBox.h"
#include "settings/CompanyPrefs.h"
#include "settings_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using settings::ApplyPrefString;
using settings::CompanyPrefs;
using settings::CompanyPrefsStore;
using settings::ComposePrefString;
using settings::OptChar;
using settings::PrintSettings;
namespace pref = settings::pref;

namespace {

// Characters of a string that are not "0", as "position=character" pairs.
QStringList nonZero(const QString& s)
{
    // Positions are reported from 1, as the preference constants count them, while the string is
    // indexed from 0: "0000000003" gives the single entry "10=3".
    QStringList out;
    for (int i = 0; i < s.size(); ++i)
        if (s.at(i) != QLatin1Char('0'))
            out << QStringLiteral("%1=%2").arg(i + 1).arg(s.at(i));
    return out;
}

} // namespace

// A stored string of ten characters has nothing at positions 11, 12, 18, 24 and 35, so this test
// also fixes what a missing character means for each of those choices.
TEST(PrefString, NewCompanyShowsDefaultsAndSavesThirtyFourCharacters)
{
    CompanyPrefs p;
    ApplyPrefString("0000000003", p);
    EXPECT_TRUE(p.prdCodeEditable);
    EXPECT_FALSE(p.noCtrlDefault);
    EXPECT_FALSE(p.purRateUpdate);
    EXPECT_EQ(p.roundStep, 0);
    EXPECT_TRUE(p.dupPrdAllowed);
    // Position 11 is missing, and anything but "1" there shows as the master rate. The save then
    // writes that choice out as "2", which is why "11=2" appears below though it was not stored.
    EXPECT_TRUE(p.masterRate);
    EXPECT_EQ(p.prdCodeScheme, "");
    EXPECT_EQ(p.salesRateSystem, "0");   // the rate from the purchase, as the sales invoice picks it
    EXPECT_FALSE(p.partyRateUpdate);
    EXPECT_EQ(p.printMode, "");

    const QString saved = ComposePrefString(p, "0000000003");
    // The string stops at 34 because the print mode is empty; position 35 is written only when a
    // mode is chosen.
    EXPECT_EQ(saved.size(), 34);
    EXPECT_EQ(nonZero(saved), (QStringList{"10=3", "11=2"}));
}

// Sets the choices away from zero where possible, so that a character written to a wrong position
// shows up in the list of non-zero positions.
TEST(PrefString, FullChoiceSavesThirtyFiveCharacters)
{
    CompanyPrefs p;
    p.prdCodeEditable = true;
    p.noCtrlDefault = true;
    p.purRateUpdate = true;
    p.roundStep = 6;
    p.roundStyle = 1;
    p.dupPrdAllowed = true;
    p.masterRate = false;
    p.prdCodeScheme = "1";
    p.salesRateSystem = "9";
    p.partyRateUpdate = true;
    // Print mode "0" is a real choice, unlike the empty string, and adds a 35th character. The
    // list of non-zero positions cannot show it, hence the separate check of the last character.
    p.printMode = "0";
    const QString saved = ComposePrefString(p, "0000000003");
    EXPECT_EQ(saved.size(), 35);
    EXPECT_EQ(nonZero(saved), (QStringList{"2=1", "3=1", "4=6", "5=1", "10=3", "11=1", "12=1", "18=9", "24=1"}));
    EXPECT_EQ(saved.right(1), "0");

    // Showing what was saved gives the same choices back.
    CompanyPrefs shown;
    ApplyPrefString(saved, shown);
    // Compares whole objects, so a choice that is composed but not read back, or the reverse,
    // fails here.
    EXPECT_EQ(shown, p);
}

// Table test of the save: a row changes a default CompanyPrefs, composes the string and looks at
// one position. Some flags are stored inverted, as an editable code writes "0" and forbidden
// duplicates write "1".
TEST(PrefString, EachChoiceWritesItsPosition)
{
    struct Case {
        const char* what;
        std::function<void(CompanyPrefs&)> set;
        int position;
        const char* character;
    };
    // The rounding rows set step and style together because the style is written only while a step
    // is chosen: step 1 with style 2 stores "2", step 0 with style 2 stores "0". An empty code
    // scheme or rate system is stored as "0", but an empty print mode leaves no character at all.
    const std::vector<Case> cases = {
        {"code not editable", [](CompanyPrefs& p) { p.prdCodeEditable = false; }, pref::kPrdCodeLocked, "1"},
        {"code editable", [](CompanyPrefs& p) { p.prdCodeEditable = true; }, pref::kPrdCodeLocked, "0"},
        {"number control", [](CompanyPrefs& p) { p.noCtrlDefault = true; }, pref::kNoCtrlDefault, "1"},
        {"purchase rate update", [](CompanyPrefs& p) { p.purRateUpdate = true; }, pref::kPurRateUpdate, "1"},
        {"round 5 paise", [](CompanyPrefs& p) { p.roundStep = 1; p.roundStyle = 2; }, pref::kRoundStep, "1"},
        {"half rounding", [](CompanyPrefs& p) { p.roundStep = 1; p.roundStyle = 2; }, pref::kRoundStyle, "2"},
        {"rounding off", [](CompanyPrefs& p) { p.roundStep = 0; p.roundStyle = 2; }, pref::kRoundStyle, "0"},
        {"no duplicates", [](CompanyPrefs& p) { p.dupPrdAllowed = false; }, pref::kNoDupInOpStk, "1"},
        {"purchase rate", [](CompanyPrefs& p) { p.masterRate = false; }, pref::kNonCtrlRate, "1"},
        {"master rate", [](CompanyPrefs& p) { p.masterRate = true; }, pref::kNonCtrlRate, "2"},
        {"8 digit code", [](CompanyPrefs& p) { p.prdCodeScheme = "3"; }, pref::kPrdCodeScheme, "3"},
        {"no code", [](CompanyPrefs& p) { p.prdCodeScheme = "2"; }, pref::kPrdCodeScheme, "2"},
        {"no code scheme", [](CompanyPrefs& p) { p.prdCodeScheme = ""; }, pref::kPrdCodeScheme, "0"},
        {"party rate system", [](CompanyPrefs& p) { p.salesRateSystem = "A"; }, pref::kSalesRateSystem, "A"},
        {"rate from purchase", [](CompanyPrefs& p) { p.salesRateSystem = "0"; }, pref::kSalesRateSystem, "0"},
        {"no rate system", [](CompanyPrefs& p) { p.salesRateSystem = ""; }, pref::kSalesRateSystem, "0"},
        {"party rates", [](CompanyPrefs& p) { p.partyRateUpdate = true; }, pref::kPartyRateUpdate, "1"},
        {"graphics to printer", [](CompanyPrefs& p) { p.printMode = "1"; }, pref::kPrintMode, "1"},
        {"preview", [](CompanyPrefs& p) { p.printMode = "2"; }, pref::kPrintMode, "2"},
        {"ask", [](CompanyPrefs& p) { p.printMode = "3"; }, pref::kPrintMode, "3"},
        {"no print mode", [](CompanyPrefs& p) { p.printMode = ""; }, pref::kPrintMode, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CompanyPrefs p;
        c.set(p);
        const QString s = ComposePrefString(p, "0000000002");
        // OptChar gives an empty string for a position past the end, which is what the row without
        // a print mode expects at position 35.
        EXPECT_EQ(OptChar(s, c.position), QString::fromLatin1(c.character));
        // No choice moves another position: 18 and 35 stay where they are.
        EXPECT_EQ(OptChar(s, pref::kCompType), "2");
        EXPECT_EQ(s.size(), p.printMode.isEmpty() ? 34 : 35);
    }
}

// The save builds a new string instead of editing the stored one. Only the company type at
// position 10 is carried over, so a new preference kept at another position is lost on save until
// ComposePrefString writes it.
TEST(PrefString, PositionsTheWindowDoesNotShowComeBackAsZero)
{
    // Every position holds "7", past 35 too.
    const QString stored(50, QLatin1Char('7'));
    CompanyPrefs p;
    // A print mode is needed to bring the string to 35 characters.
    p.printMode = "3";
    const QString saved = ComposePrefString(p, stored);
    ASSERT_EQ(saved.size(), 35);
    // These are the 23 positions without a choice. The 12 left out are 1 to 5, 7, 10, 11, 12, 18,
    // 24 and 35, which hold the choices and the company type.
    for (int pos : {6, 8, 9, 13, 14, 15, 16, 17, 19, 20, 21, 22, 23, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34})
        EXPECT_EQ(OptChar(saved, pos), "0") << "position " << pos;
    // The company type passes through; a string without position 10 gives "0".
    EXPECT_EQ(OptChar(saved, pref::kCompType), "7");
    EXPECT_EQ(OptChar(ComposePrefString(p, "00"), pref::kCompType), "0");
    EXPECT_EQ(OptChar(ComposePrefString(p, ""), pref::kCompType), "0");
}

TEST(PrefString, ShowingKeepsGroupsWhoseCharacterNamesNoOption)
{
    // Start values that differ from what the odd characters could suggest, so a group that is kept
    // can be told from one that is reset.
    CompanyPrefs p;
    p.prdCodeScheme = "3";
    p.salesRateSystem = "A";
    p.partyRateUpdate = true;
    p.printMode = "2";
    // 12 "7", 24 "X", 35 "9": none names an option. 18 "5": the rate from the purchase, which
    // the sales invoice picks for any character but "9" and "A".
    QString odd = QString(34, QLatin1Char('0')) + "9";
    // Index 11 is position 12; the two below are positions 18 and 24 in the same way.
    odd[11] = '7';
    odd[17] = '5';
    odd[23] = 'X';
    ApplyPrefString(odd, p);
    EXPECT_EQ(p.prdCodeScheme, "3");
    // The rate system does not keep its "A" as the other groups keep their values: an unknown
    // character here falls back to "0".
    EXPECT_EQ(p.salesRateSystem, "0");
    EXPECT_TRUE(p.partyRateUpdate);
    EXPECT_EQ(p.printMode, "2");

    // Position 11: anything but "1" is the master rate.
    p.masterRate = false;
    ApplyPrefString("0000000000X", p);
    EXPECT_TRUE(p.masterRate);
    ApplyPrefString("00000000001", p);
    EXPECT_FALSE(p.masterRate);
}

// The step is at position 4 and the style at position 5, so "00061" reads as step 6, style 1. A
// step outside 1 to 6 turns rounding off and clears the style too, as "00071" shows, while an
// unknown style leaves the step standing.
TEST(PrefString, RoundingStepAndStyle)
{
    struct Case {
        const char* stored;
        int step;
        int style;
    };
    const Case cases[] = {
        {"00061", 6, 1}, {"00012", 1, 2}, {"00053", 5, 0},   // a style that is neither 1 nor 2
        {"00050", 5, 0}, {"00001", 0, 0}, {"00071", 0, 0},   // step 0 or above 6: off
        {"000A1", 0, 0}, {"000", 0, 0},                       // not a digit, missing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        CompanyPrefs p;
        // Rounding starts switched on, so the zeros expected for bad input must be set by
        // ApplyPrefString and cannot be leftovers.
        p.roundStep = 3;
        p.roundStyle = 1;
        ApplyPrefString(QString::fromLatin1(c.stored), p);
        EXPECT_EQ(p.roundStep, c.step);
        EXPECT_EQ(p.roundStyle, c.style);
        if (c.step == 0) {
            // Characters 4 and 5 together: even a stored "A1" is saved as "00" once rounding is
            // off.
            EXPECT_EQ(ComposePrefString(p, QString::fromLatin1(c.stored)).mid(3, 2), "00");
        }
    }
}

// --- the checks of the save ----------------------------------------------------------------

TEST(PrefChecks, InOrderWithTheControlConcerned)
{
    QTemporaryDir dir;
    CompanyPrefs rounding;
    rounding.roundStep = 2;   // no style
    struct Case {
        const char* what;
        CompanyPrefs prefs;
        PrintSettings print;
        QString message;
        const char* control;   // the control that takes the focus
    };
    // An expected message that is empty marks the row that must pass. A folder of blanks alone
    // counts as no folder, so the last row passes without one being created.
    const std::vector<Case> cases = {
        {"no printer comes first", rounding, {"", ""}, "Select Printer Nmae", "CboPrinter"},
        {"rounding without style", rounding, {"Office Laser", ""}, "Please select the method of rounding.",
         "CboRndStyle"},
        {"printer with a blank", CompanyPrefs{}, {"Office Laser", ""},
         "Printer Name contains spaces. \nSelect another printer OR Change name of printer using printer properties.",
         "CboPrinter"},
        {"folder under a missing parent", CompanyPrefs{}, {"LPT1", dir.path() + "/missing/prints"},
         "The folder \"" + dir.path() + "/missing/prints\" can not be created.", "TxtFldr"},
        {"all good", CompanyPrefs{}, {"LPT1", "   "}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const lib::Result<> check = settings::CheckPreferences(c.prefs, c.print);
        EXPECT_EQ(check.ok(), c.message.isEmpty());
        // A check that passed has no refusal to look into.
        if (check.ok())
            continue;
        EXPECT_EQ(check.refusal().text, c.message);
        EXPECT_EQ(check.refusal().focus, QString::fromLatin1(c.control));
        EXPECT_EQ(check.refusal().title, QStringLiteral("Message"));
        EXPECT_EQ(check.refusal().icon, int(ui::vbCritical));
    }
}

// The check has a side effect: a typed folder that does not exist yet is created when its parent
// does. With the parent missing, as in the table above, the check refuses.
TEST(PrefChecks, CreatesATypedFolderOneLevelDeep)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/prints";
    // Makes sure that the folder found after the check was made by it.
    ASSERT_FALSE(QDir(folder).exists());
    EXPECT_TRUE(settings::CheckPreferences({}, {"LPT1", folder}).ok());
    EXPECT_TRUE(QDir(folder).exists());
    // A file of that name is no folder.
    QFile file(dir.path() + "/afile");
    // Opening for writing is what creates the file on disk.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(settings::CheckPreferences({}, {"LPT1", file.fileName()}).refusal().focus, QStringLiteral("TxtFldr"));
}

// --- loading and saving --------------------------------------------------------------------

class PrefsStoreTest : public SettingsTest {
protected:
    // Builds a new store for company 1 on each call, so what a test reads back comes from the
    // database and not from an earlier store object.
    CompanyPrefsStore store() { return CompanyPrefsStore(App::state().cnSystem, App::state().cnSetting, 1); }
    long long printRows() { return scalar("X1.sdb", "select count(*) from PrintSet where NewId = 1").toInt(); }
};

// Separates a missing row from empty columns. No company row or no printer row gives nullopt,
// whereas missing headings give five empty lines, and a null column reads as an empty string.
TEST_F(PrefsStoreTest, LoadsWhatIsStored)
{
    EXPECT_EQ(store().PrefString(), QString("0000000003"));
    EXPECT_EQ(store().PrintSet(), std::nullopt);
    EXPECT_EQ(store().RptHead(7), settings::Headings{});
    EXPECT_EQ(CompanyPrefsStore(App::state().cnSystem, App::state().cnSetting, 9).PrefString(), std::nullopt);

    setPrintSet("Billing", "");
    // Null folder in an existing row: the row is still found and the folder comes back empty.
    execute("X1.sdb", "update PrintSet set LocFldr = null");
    execute("X1.sdb", "insert into RptHead (RptHeadId, NewId, DocId, Line1, Line3) values (1, 1, 7, 'Head', 'Third')");
    EXPECT_EQ(store().PrintSet(), (PrintSettings{"Billing", ""}));
    EXPECT_EQ(store().RptHead(7), (settings::Headings{"Head", "", "Third", "", ""}));
    setRes1("");
    // Null in the company row must give an empty string, not the nullopt that stands for a company
    // without a row.
    execute("QNSYSDB.MDB", "update NewMst set NewRes1 = null");
    EXPECT_EQ(store().PrefString(), QString(""));
}

// The first save inserts the printer and heading rows, the second must find and update them. The
// string returned by Save is the one stored in the company row.
TEST_F(PrefsStoreTest, SaveWritesStringPrinterRowAndHeadingsTogether)
{
    QTemporaryDir dir;
    CompanyPrefs p;
    p.roundStep = 4;
    p.roundStyle = 2;
    p.printMode = "1";
    // Headings are keyed by document type. The second line has 120 characters to show that the
    // save cuts it to 100.
    const std::map<int, settings::Headings> headings{{7, {"Line one", QString(120, 'x'), "", "", "Five"}}};
    // The blanks around the folder are trimmed before it is stored and before it becomes the
    // program's text path.
    const auto result = store().Save(p, {"Billing", "  " + dir.path() + "  "}, headings);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(storedRes1(), result.value());
    EXPECT_EQ(OptChar(storedRes1(), pref::kRoundStep), "4");
    EXPECT_EQ(OptChar(storedRes1(), pref::kCompType), "3");

    EXPECT_EQ(printRows(), 1);
    EXPECT_EQ(scalar("X1.sdb", "select PrintSetId from PrintSet").toInt(), 1);
    EXPECT_EQ(scalar("X1.sdb", "select PrintName from PrintSet").toString(), "Billing");
    EXPECT_EQ(scalar("X1.sdb", "select LocFldr from PrintSet").toString(), dir.path());
    // The column must hold text, not null, in a newly inserted row.
    EXPECT_TRUE(scalar("X1.sdb", "select PrintExt1 from PrintSet").isText());
    EXPECT_EQ(App::state().strTxtPath, dir.path());

    EXPECT_EQ(scalar("X1.sdb", "select Line1 from RptHead where NewId = 1 and DocId = 7").toString(), "Line one");
    EXPECT_EQ(scalar("X1.sdb", "select length(Line2) from RptHead where DocId = 7").toInt(), 100);
    EXPECT_EQ(scalar("X1.sdb", "select Line5 from RptHead where DocId = 7").toString(), "Five");

    // A second save changes the same rows; a blank folder means the program folder.
    ASSERT_TRUE(store().Save(p, {"LPT1", "   "}, {{7, {"New one", "", "", "", ""}}}).ok());
    EXPECT_EQ(printRows(), 1);
    EXPECT_EQ(scalar("X1.sdb", "select PrintName from PrintSet").toString(), "LPT1");
    EXPECT_EQ(scalar("X1.sdb", "select LocFldr from PrintSet").toString(), "");
    // The stored folder stays empty, but the text path in the program state is set to the real
    // program folder.
    EXPECT_EQ(App::state().strTxtPath, folder());
    EXPECT_EQ(scalar("X1.sdb", "select count(*) from RptHead where DocId = 7").toInt(), 1);
    // In SQL, joining a null gives null, so "New one|" also proves that the cleared second line is
    // stored as an empty string.
    EXPECT_EQ(scalar("X1.sdb", "select Line1 || '|' || Line2 from RptHead where DocId = 7").toString(), "New one|");
}

// Keys run across companies: company 2 holds printer key 4 and heading key 9, so company 1 gets 5
// and 10. Taking the highest key of one's own company would give 1 and collide sooner or later.
TEST_F(PrefsStoreTest, NewRowsTakeTheNextKeys)
{
    execute("X1.sdb", "insert into PrintSet (PrintSetId, NewId, PrintName) values (4, 2, 'LPT1')");
    execute("X1.sdb", "insert into RptHead (RptHeadId, NewId, DocId) values (9, 2, 7)");
    ASSERT_TRUE(store().Save({}, {"LPT1", ""}, {{7, {"a", "", "", "", ""}}}).ok());
    EXPECT_EQ(scalar("X1.sdb", "select PrintSetId from PrintSet where NewId = 1").toInt(), 5);
    EXPECT_EQ(scalar("X1.sdb", "select RptHeadId from RptHead where NewId = 1").toInt(), 10);
    // The other company's rows are untouched.
    EXPECT_EQ(scalar("X1.sdb", "select count(*) from RptHead where NewId = 2 and Line1 is null").toInt(), 1);
}

TEST_F(PrefsStoreTest, CompanyTypeIsReadAtSaveTime)
{
    // Shown as a retail shop, changed to a stockist by company edit before the save.
    CompanyPrefs p;
    // The preferences are filled while the stored type is still "3"; the type is changed
    // afterwards, and the save must not bring the old one back.
    ApplyPrefString(*store().PrefString(), p);
    setRes1("0000000002");
    ASSERT_TRUE(store().Save(p, {"LPT1", ""}).ok());
    EXPECT_EQ(OptChar(storedRes1(), pref::kCompType), "2");
}

// The refusal must come without leaving printer or heading rows behind, although both were passed
// to the save.
TEST_F(PrefsStoreTest, CompanyWithoutRowSavesNothing)
{
    execute("QNSYSDB.MDB", "delete from NewMst");
    const auto result = store().Save({}, {"LPT1", ""}, {{7, {"a", "", "", "", ""}}});
    EXPECT_TRUE(result.refused(CompanyPrefsStore::Refused::NoCompany));
    EXPECT_EQ(printRows(), 0);
    EXPECT_EQ(scalar("X1.sdb", "select count(*) from RptHead").toInt(), 0);
}

// The preference string is in the system file and the printer and heading rows are in the settings
// file, so a failure in the second must also undo the write to the first.
TEST_F(PrefsStoreTest, FailureInTheSettingsFileLeavesBothFilesAsTheyWere)
{
    // Old values that differ from those being saved, so a change that was not rolled back can be
    // seen.
    setPrintSet("Billing", "old");
    App::state().strTxtPath = "before";
    // The heading table is gone: the last write of the save fails.
    execute("X1.sdb", "drop table RptHead");
    CompanyPrefs p;
    p.roundStep = 6;
    p.roundStyle = 1;
    const auto result = store().Save(p, {"LPT1", ""}, {{7, {"a", "", "", "", ""}}});
    ASSERT_TRUE(result.refused(CompanyPrefsStore::Refused::Failed));
    ASSERT_TRUE(result.refusal().error.has_value());
    // The refusal carries the database error, and its text naming the table shows that the save
    // failed at the headings and not earlier.
    EXPECT_TRUE(result.refusal().error->description.contains("RptHead"));
    EXPECT_TRUE(result.refusal().text.startsWith("(Saving): "));
    EXPECT_EQ(storedRes1(), "0000000003");
    EXPECT_EQ(scalar("X1.sdb", "select PrintName || '|' || LocFldr from PrintSet").toString(), "Billing|old");
    // The text path is held in memory, where no rollback reaches it, so it may change only once
    // the save has succeeded.
    EXPECT_EQ(App::state().strTxtPath, "before");
}

TEST_F(PrefsStoreTest, DocumentTypesInTableOrder)
{
    const auto types = settings::DocumentTypes(App::state().cnDatSet);
    // Stops the test here if the list is empty, since front() on an empty container is undefined.
    ASSERT_FALSE(types.empty());
    EXPECT_EQ(types.front().first, 1);
    EXPECT_EQ(types.front().second, "Purchase - excise trading");
    // Starts at 1 to compare each type with the one before; the strict comparison rules out
    // duplicate ids as well as wrong order.
    for (size_t i = 1; i < types.size(); ++i)
        EXPECT_LT(types[i - 1].first, types[i].first);
}
