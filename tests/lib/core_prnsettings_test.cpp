// Bill rounding by the company's preference (every step and style), the account-group test
// and the company's print settings: format, printer and print folder.

#include "core_fixture.h"
#include "lib/PrnSettings.h"

#include <QDir>
#include <QFile>

namespace {

class CoreRounding : public CoreDb {
protected:
    double Round(const QString& step, const QString& style, double net)
    {
        // The fourth character of the option string is the step and the fifth the style. Step 1
        // with style 2 gives 0001200000; the zeros around them keep both in place.
        SetCompanyOptions(QStringLiteral("000") + step + style + QStringLiteral("00000"));
        return lib::RoundNetAmt(App::state().cnSystem, 1, net);
    }
};

// Steps 1 to 6 round to multiples of 0.05, 0.10, 0.20, 0.25, 0.50 and 1.00. Full style goes up to
// the next multiple, half style to the nearest one with an exact half going up, and a net already
// on a multiple stays as it is.
TEST_F(CoreRounding, EveryStepInFullAndHalfStyle)
{
    struct Case {
        const char* step;
        double net, full, half;
    };
    // With step 3, 10.25 lies between 10.20 and 10.40: full gives 10.40, half the nearer 10.20.
    // 10.30 is exactly midway, so half gives 10.40 too.
    const Case cases[] = {
        {"1", 123.42, 123.45, 123.40}, {"1", 123.45, 123.45, 123.45}, {"1", 123.43, 123.45, 123.45},
        {"1", 0.02, 0.05, 0.00},       {"1", 0, 0, 0},
        {"2", 10.01, 10.10, 10.00},    {"2", 10.05, 10.10, 10.10},    {"2", 10.04, 10.10, 10.00},
        {"2", 10.30, 10.30, 10.30},
        {"3", 10.25, 10.40, 10.20},    {"3", 10.30, 10.40, 10.40},    {"3", 10.40, 10.40, 10.40},
        {"4", 10.30, 10.50, 10.25},    {"4", 10.40, 10.50, 10.50},    {"4", 10.75, 10.75, 10.75},
        {"5", 10.20, 10.50, 10.00},    {"5", 10.25, 10.50, 10.50},    {"5", 10.75, 11.00, 11.00},
        {"6", 99.50, 100.00, 100.00},  {"6", 99.49, 100.00, 99.00},   {"6", 100.00, 100.00, 100.00},
        {"6", 0.3, 1.00, 0.00},
    };
    for (const Case& c : cases) {
        const QString step = QString::fromLatin1(c.step);
        EXPECT_DOUBLE_EQ(Round(step, QStringLiteral("1"), c.net), c.full) << "step " << c.step << " full " << c.net;
        EXPECT_DOUBLE_EQ(Round(step, QStringLiteral("2"), c.net), c.half) << "step " << c.step << " half " << c.net;
        EXPECT_DOUBLE_EQ(Round(step, QStringLiteral("0"), c.net), c.full) << "step " << c.step << " style 0 " << c.net;
    }
    EXPECT_DOUBLE_EQ(Round(QStringLiteral("0"), QStringLiteral("0"), 123.42), 123.42);   // no rounding
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// The step is the fourth argument here, not the stored one. The rounded nets tell the styles
// apart: half style would make 123.40 of 123.42 and 99.00 of 99.20.
TEST_F(CoreRounding, AStepCodeGivenByTheCallerRoundsInFullStyle)
{
    lib::AppState& s = App::state();
    EXPECT_DOUBLE_EQ(lib::RoundNetAmt(s.cnSystem, 1, 123.42, 1), 123.45);
    EXPECT_DOUBLE_EQ(lib::RoundNetAmt(s.cnSystem, 1, 99.20, 6), 100.00);
    EXPECT_DOUBLE_EQ(lib::RoundNetAmt(s.cnSystem, 1, 99.20, 0), 99.20);
    // No company row: the net as it is, without a box.
    EXPECT_DOUBLE_EQ(lib::RoundNetAmt(s.cnSystem, 9, 99.20), 99.20);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// A step that cannot be read must not change a bill. The text of the box separates a step that is
// there but unusable from one that is absent.
TEST_F(CoreRounding, ABadOrMissingStepIsReportedAndLeavesTheNet)
{
    struct Case {
        const char* res1;
        const char* text;
    };
    // In the first two strings the fourth character is no step: 7 is above the last one, 6, and X
    // is no digit. The other two end before that character.
    const Case cases[] = {
        {"0007100000", "Rounding value is not given properly"},
        {"000X100000", "Rounding value is not given properly"},
        {"000", "Rounding value is not given in database"},
        {"", "Rounding value is not given in database"},
    };
    for (const Case& c : cases) {
        SetCompanyOptions(QString::fromLatin1(c.res1));
        boxes.Clear();
        boxes.AnswerDefault();
        EXPECT_DOUBLE_EQ(lib::RoundNetAmt(App::state().cnSystem, 1, 123.42), 123.42) << c.res1;
        ASSERT_EQ(boxes.boxes().size(), 1) << c.res1;
        EXPECT_EQ(boxes.Last().text, QString::fromLatin1(c.text));
        EXPECT_EQ(boxes.Last().icon, 0);
        EXPECT_EQ(boxes.Last().buttons, ui::vbOKOnly);
        EXPECT_EQ(boxes.Last().title, QString::fromLatin1(ui::kDefaultBoxTitle));
    }
    boxes.Clear();
    boxes.AnswerDefault();
    // The last case left company 1 with an empty option string, which would give the database
    // text. Getting the other text shows that the caller's 7 was judged and not the row.
    EXPECT_DOUBLE_EQ(lib::RoundNetAmt(App::state().cnSystem, 1, 50.5, 7), 50.5);
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Rounding value is not given properly")});
}

// RoundToStep gets the step as an amount, not as a code, and takes the style by reference: a 0
// becomes 1 in the caller's variable. 0.42 in steps of 0.05 goes up to 0.45.
TEST(CoreRoundToStep, StyleZeroBecomesFull)
{
    int style = 0;
    EXPECT_DOUBLE_EQ(lib::RoundToStep(0.05, 0.42, style), 0.45);
    EXPECT_EQ(style, 1);
    style = 3;
    EXPECT_DOUBLE_EQ(lib::RoundToStep(0.05, 0.42, style), 0);   // no such style
}

using CorePrintSettings = CoreDb;

TEST_F(CorePrintSettings, AccountGroupTypes)
{
    master().Execute(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActGrpId) values (31, 1, 'RAVI', 4)"));
    const QString noAdjust = QStringLiteral("'CASH', 'BANK', 'INCO', 'EXPN', 'SALE', 'PURC'");
    struct Case {
        std::int32_t act;
        QString list;
        bool expected;
    };
    // Account 31 is no cash account, so the list with or (1=1 would give true for it if the text
    // went into the query as it stands. An empty list matches nothing, not even for the cash
    // account 1.
    const Case cases[] = {
        {1, noAdjust, true},   {1, QStringLiteral("'CASH'"), true}, {2, noAdjust, true},  // cash, sales
        {31, noAdjust, false}, {31, QStringLiteral("'ASST'"), true},                      // a debtor
        {999, noAdjust, false},                                                           // no account
        {31, QStringLiteral("'CASH') or (1=1"), false}, {1, QString(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lib::IsActGrpType(master(), c.act, c.list), c.expected) << c.act << " " << c.list.toStdString();
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(CorePrintSettings, PrintFormatAndHeadingOfADocumentType)
{
    db::Connection& set = App::state().cnSetting;
    // The last row has the type and OldId of the first but another NewId, so a lookup that forgets
    // the company could return Other.rpt.
    set.Execute(QStringLiteral("insert into PrnFrmt (PrnFrmtId, NewId, OldId, DocId, FrmtName, RptHdng) values "
                               "(1, 1, 1, 93, 'RptSale.rpt', 'TAX INVOICE'), (2, 1, 2, 93, '4', 'INVOICE'), "
                               "(3, 1, 1, 92, 'RptPur.rpt', 'PURCHASE'), (4, 2, 1, 93, 'Other.rpt', 'X')"));
    // The template of 93 is there, the one of 92 is not.
    QDir(folder()).mkdir(QStringLiteral("reports"));
    // A template is found by the report name plus .json in the reports folder. The empty file made
    // here is enough, as its presence is what counts.
    QFile f(path(QStringLiteral("reports/RptSale.rpt.json")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(lib::GetPrnFrmt(93, 1), (QStringList{QStringLiteral("RptSale.rpt"), QStringLiteral("TAX INVOICE")}));
    EXPECT_EQ(lib::GetPrnFrmt(93, 2), (QStringList{QStringLiteral("4"), QStringLiteral("INVOICE")}));
    // A missing report file blanks the name but keeps the heading, and a type without a row still
    // gives two strings, so callers may read both places.
    EXPECT_EQ(lib::GetPrnFrmt(92, 1), (QStringList{QString(), QStringLiteral("PURCHASE")}));
    EXPECT_EQ(lib::GetPrnFrmt(95, 1), (QStringList{QString(), QString()}));
    EXPECT_EQ(lib::GetPrnFrmtFile(93), QStringLiteral("RptSale.rpt"));
    EXPECT_EQ(lib::GetPrnFrmtFile(92), QString());
    // The file itself in the program folder also counts.
    QFile g(path(QStringLiteral("RptPur.rpt")));
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.close();
    EXPECT_EQ(lib::GetPrnFrmt(92, 1).value(0), QStringLiteral("RptPur.rpt"));
}

TEST_F(CorePrintSettings, TextPagesGoToLpt1OrAnInstalledPrinter)
{
    // The fixed list replaces the machine's printers, so the result does not depend on where the
    // test runs. The previous source is kept and set again at the end for the tests that follow.
    auto previous = lib::SetInstalledPrintersSource([] {
        return QStringList{QStringLiteral("Office Laser"), QStringLiteral("DOT-MATRIX")};
    });
    db::Connection& set = App::state().cnSetting;
    EXPECT_EQ(lib::GetPrnName(1), QStringLiteral("LPT1"));   // no row
    // Stored names are compared without regard to case or outer spaces, but returned exactly as
    // stored, as "lpt1 " with its space shows. A printer not in the list, or an empty name, falls
    // back to LPT1.
    const std::pair<const char*, const char*> cases[] = {
        {"lpt1 ", "lpt1 "},          {"LPT1", "LPT1"},         {"dot-matrix", "dot-matrix"},
        {" Office Laser", " Office Laser"}, {"Unplugged", "LPT1"}, {"", "LPT1"},
    };
    set.Execute(QStringLiteral("insert into PrintSet (PrintSetId, NewId, PrintName) values (1, 1, '')"));
    for (const auto& [stored, expected] : cases) {
        set.Execute(QStringLiteral("update PrintSet set PrintName = ? where NewId = 1"), {QString::fromLatin1(stored)});
        EXPECT_EQ(lib::GetPrnName(1), QString::fromLatin1(expected)) << stored;
    }
    lib::SetInstalledPrintersSource(previous);
}

TEST_F(CorePrintSettings, PrintFolderIsTheSettingOrTheProgramFolder)
{
    lib::AppState& s = App::state();
    db::Connection& set = s.cnSetting;
    set.Execute(QStringLiteral("insert into PrintSet (PrintSetId, NewId, LocFldr, Pprsize) values (1, 1, '  ', 3)"));
    EXPECT_TRUE(lib::SetPrnFolder(1));
    EXPECT_EQ(s.strTxtPath, folder());
    EXPECT_EQ(lib::GetPprSize(1), 3);

    const QString printFolder = path(QStringLiteral("prints"));
    set.Execute(QStringLiteral("update PrintSet set LocFldr = ?"), {printFolder});
    EXPECT_TRUE(lib::SetPrnFolder(1));
    EXPECT_EQ(s.strTxtPath, printFolder);
    EXPECT_TRUE(QDir(printFolder).exists());
    EXPECT_TRUE(lib::SetPrnFolder(1));   // already there

    const QString deep = path(QStringLiteral("no/such/folder"));
    set.Execute(QStringLiteral("update PrintSet set LocFldr = ?"), {deep});
    EXPECT_FALSE(lib::SetPrnFolder(1));  // one level only: the caller reports it
    // The path is set even when the folder could not be made, so a caller has to look at the
    // return value and not at strTxtPath.
    EXPECT_EQ(s.strTxtPath, deep);
    EXPECT_FALSE(QDir(deep).exists());

    // A folder without its full path is not made in whatever folder the program runs in.
    const QString relative = QStringLiteral("print-folder-of-no-path");
    set.Execute(QStringLiteral("update PrintSet set LocFldr = ?"), {relative});
    EXPECT_FALSE(lib::SetPrnFolder(1));
    EXPECT_EQ(s.strTxtPath, relative);
    EXPECT_FALSE(QDir::current().exists(relative));
}

TEST_F(CorePrintSettings, CatalogueListsAndFormSettings)
{
    EXPECT_EQ(lib::GetDocIdList(QStringLiteral("'PRRT'")), QStringLiteral("12,81,91,97"));
    EXPECT_EQ(lib::GetDocIdList(QStringLiteral("'nope'")), QString());
    App::state().cnSetting.Execute(QStringLiteral("insert into FormSet (FormSetId, NewId, ERPDocType, DocId, "
                                                  "AutoDocNo, DiscType) values (1, 1, 'SALE', 93, 'Y', 'P')"));
    // The last argument picks the column: 1 gives AutoDocNo and 3 DiscType. The space after SALE
    // does not stop the match.
    EXPECT_EQ(lib::GetFormSetVal(1, QStringLiteral("SALE "), 93, QStringLiteral("1")), QStringLiteral("Y"));
    EXPECT_EQ(lib::GetFormSetVal(1, QStringLiteral("SALE"), 93, QStringLiteral("3")), QStringLiteral("P"));
    EXPECT_EQ(lib::GetFormSetVal(1, QStringLiteral("SALE"), 93, QStringLiteral("4")), QString());
    EXPECT_EQ(lib::GetFormSetVal(1, QStringLiteral("SALE"), 92, QStringLiteral("1")), QString());
}

} // namespace

namespace {

TEST_F(CorePrintSettings, EntryFormShowsOnlyTheOptionalControlsItsSettingsAsk)
{
    QWidget form;
    for (const char* name : {"TxtDcNo", "DTPDCDate", "TxtDiscRate", "TxtDiscVal", "txtRmk"}) {
        auto* w = new QWidget(&form);
        w->setObjectName(QString::fromLatin1(name));
    }
    // A child counts as visible only when its form is shown; without this the checks for true
    // would fail whatever the settings say.
    form.show();
    // Without a row nothing changes.
    lib::ApplyEntFrmDef(&form, 1, 93);
    EXPECT_TRUE(form.findChild<QWidget*>(QStringLiteral("TxtDcNo"))->isVisible());
    App::state().cnSetting.Execute(QStringLiteral("insert into EntFrmDef (EntFrmDefId, NewId, DocId, DcNo, DiscVal, "
                                                  "DocRmk) values (1, 1, 93, 0, 1, 0)"));
    lib::ApplyEntFrmDef(&form, 1, 93);
    // The row fills three columns for five controls: DcNo 0 hides both the number and the date,
    // DiscVal 1 keeps both rate and value, and DocRmk 0 hides the remark.
    const std::pair<const char*, bool> expected[] = {
        {"TxtDcNo", false}, {"DTPDCDate", false}, {"TxtDiscRate", true}, {"TxtDiscVal", true}, {"txtRmk", false}};
    for (const auto& [name, visible] : expected)
        EXPECT_EQ(form.findChild<QWidget*>(QString::fromLatin1(name))->isVisible(), visible) << name;
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

} // namespace
