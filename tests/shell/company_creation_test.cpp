// Company and financial-year creation: through the "Company Information" window and through
// the creation logic itself.
#include "company_fixture.h"
#include "lib/KeyConventions.h"
#include "shell/CompanyCreation.h"
#include "shell/CompanyFields.h"
#include "shell/frmCompInfo.h"
#include "shell/frmSelAccPhrm.h"
#include "support/Windows.h"
#include "support/KeyConventionsOn.h"

#include <QComboBox>
#include <QDateEdit>
#include <QTest>
#include <functional>

namespace {


// Exercises company and year creation by two routes: filling the window and pressing Save, or
// calling the creation logic on a connection of the test's own. The results are then read back
// from the system database, the folder's file list and the recorded message boxes. The window
// route starts the program and opens the window through Log In, which offers it only while no
// company exists. Boxes add up over a test, so a step that counts them clears the record first,
// and a step expected to raise one prepares its answer beforehand.
class CompanyCreationTest : public CompanyWindowTest {
protected:
    // The window as Log In opens it when no company exists.
    shell::frmCompInfo* openFromLogIn()
    {
        // Starting the program can itself record boxes. They are cleared here so that a test's
        // later check of the boxes sees only what happened after Log In.
        start();
        boxes.Clear();
        trigger("mnuLogIn");
        // The result is null when Log In did not open this window, as happens once a company
        // exists. Callers therefore check the pointer before using it.
        return window<shell::frmCompInfo>("frmCompInfo");
    }

    static void fill(shell::frmCompInfo* f, const QString& name, const char* type, const QDate& from, const QDate& to)
    {
        f->fields.txtname->setText(name);
        // The type has to match an item's text exactly. findText gives -1 for an unknown text, and
        // setting that index would leave the combo box with no selection.
        f->fields.cboType->setCurrentIndex(f->fields.cboType->findText(QString::fromLatin1(type)));
        f->dtpFinDate->setDate(from);
        f->DTPToDt->setDate(to);
    }

    // Ids left at 0 are chosen by the creation, while other values are used as given: 11 and 2
    // make company 11 with year 2. The refusal comes back in the result and shows no box, so tests
    // can check its reason and error number directly.
    lib::Result<shell::CreatedCompany> create(const QString& name, const QDate& from, const QDate& to, std::int16_t newId = 0,
                               std::int16_t oldId = 0)
    {
        db::Connection cn;
        cn.Open(path(kSys));
        shell::NewCompany c;
        c.details.NewName = name;
        c.from = from;
        c.to = to;
        c.newId = newId;
        c.oldId = oldId;
        return shell::CompanyCreation(cn, folder()).Create(c);
    }

    // Adds a year to a company without going through a window. The year's id is not a parameter:
    // the creation picks it, and callers read it from the result.
    lib::Result<shell::CreatedCompany> addYear(std::int16_t newId, const QDate& from, const QDate& to)
    {
        db::Connection cn;
        cn.Open(path(kSys));
        return shell::CompanyCreation(cn, folder()).AddYear(newId, from, to);
    }

    void setCreationList(const QStringList& templates)
    {
        // The rows of module 12 are removed first, so the list afterwards holds exactly the given
        // templates. An empty argument leaves the module with no rows at all.
        execute(QStringLiteral("Settings.mdb"), QStringLiteral("delete from Files where MdlId = 12"));
        int id = 100;
        for (const QString& t : templates)
            execute(QStringLiteral("Settings.mdb"),
                    QStringLiteral("insert into Files (FilesId, MdlId, FileType, Ext1, FrFile, ToFile) "
                                   "values (?, 12, '1', '0', ?, '')"),
                    {id++, t});
    }

    // Puts a recognisable text in place of a file's contents. WriteOnly truncates, so an existing
    // file such as a template is overwritten. A failed ASSERT in here returns from this helper
    // only, and the calling test runs on.
    void writeMarker(const QString& file, const QByteArray& text)
    {
        QFile f(path(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QByteArray readFile(const QString& file)
    {
        // A file that cannot be opened reads as empty, just as an empty file does. Comparing with
        // a non-empty marker text therefore fails for a lost file as well as for a changed one.
        QFile f(path(file));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Together with kMar2011 this is the longest period allowed from this start, so moving the end by
// a single day is enough to have it refused.
const QDate kApr2010(2010, 4, 1);
const QDate kMar2011(2011, 3, 31);

} // namespace

TEST_F(CompanyCreationTest, FirstCompanyFromLogInMakesItsRowsAndFiles)
{
    shell::frmCompInfo* f = openFromLogIn();
    ASSERT_NE(f, nullptr) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(App::state().blnFirstComp);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Company Information"));
    ASSERT_EQ(f->fields.cboType->count(), 3);
    const char* types[] = {"Super Stockist", "Stockist", "Retail Shop"};
    // The item data runs 1, 2, 3 in list order and is what ends up in NewRes1, padded to ten
    // digits. Retail Shop is the third item, hence 0000000003 further down.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f->fields.cboType->itemText(i), QString::fromLatin1(types[i]));
        EXPECT_EQ(f->fields.cboType->itemData(i).toInt(), i + 1);
    }
    EXPECT_EQ(f->fields.cboType->currentIndex(), 0);
    // Save is disabled because no name has been entered yet. fill() sets one, and the button is
    // expected to be enabled from then on.
    EXPECT_FALSE(f->cmdsave->isEnabled());
    EXPECT_EQ(f->cmdsave->text(), QStringLiteral("&Save"));
    EXPECT_EQ(f->cmdclose->text(), QStringLiteral("C&lose"));

    fill(f, QStringLiteral("Alpha"), "Retail Shop", kApr2010, kMar2011);
    // The blanks around the city are deliberate: the stored value is compared with them still in
    // place, so trimming the text on the way to the row would fail the test.
    f->fields.txtcity->setText(QStringLiteral(" Pune "));
    EXPECT_TRUE(f->cmdsave->isEnabled());
    // Taken after the window is open and just before Save, so the difference computed later holds
    // only the files made by the creation.
    const QStringList before = files();
    f->cmdsave->click();

    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(isOpen("frmCompInfo"));
    EXPECT_EQ(scalar(kSys, QStringLiteral("select count(*) from NewMst")).toInt(), 1);
    EXPECT_EQ(scalar(kSys, QStringLiteral("select NewName from NewMst where NewId = 1")).toString(), QStringLiteral("Alpha"));
    EXPECT_EQ(scalar(kSys, QStringLiteral("select NewCity from NewMst where NewId = 1")).toString(), QStringLiteral(" Pune "));
    EXPECT_EQ(scalar(kSys, QStringLiteral("select NewRes1 from NewMst where NewId = 1")).toString(),
              QStringLiteral("0000000003"));
    EXPECT_EQ(scalar(kSys, QStringLiteral("select NewRes2 from NewMst where NewId = 1")), db::Value(QString()));
    EXPECT_TRUE(scalar(kSys, QStringLiteral("select EdtDelPass from NewMst where NewId = 1")).toString().isEmpty());
    // The whole year row is checked as one string. The file name is T, the company id and the year
    // id, so company 1 with year 1 gives T11.sdb.
    EXPECT_EQ(scalar(kSys, QStringLiteral("select NewId || ' ' || OldFrDt || ' ' || OldToDt || ' ' || DbName "
                                          "from OldMst where OldId = 1")).toString(),
              QStringLiteral("1 2010-04-01 2011-03-31 T11.sdb"));

    QStringList made = files();
    for (const QString& f0 : before)
        made.removeOne(f0);
    EXPECT_EQ(made, QStringList({"F1.sdb", "M1.sdb", "P1.sdb", "S1.sdb", "T11.sdb", "X1.sdb"}));
    // No company is open afterwards; it is opened through the selection, which comes up.
    EXPECT_EQ(App::state().intNewId, 0);
    EXPECT_EQ(App::state().intOldId, 0);
    // Pending events are run before the selection is examined, so that anything the save left
    // queued has taken effect by then.
    QCoreApplication::processEvents();
    auto* selection = window<shell::frmSelAccPhrm>("frmSelAccPhrm");
    ASSERT_NE(selection, nullptr);
    EXPECT_TRUE(isOpen("frmSelAccPhrm"));
    ASSERT_EQ(selection->TvwNewOld->topLevelItemCount(), 1);
    EXPECT_TRUE(selection->TvwNewOld->topLevelItem(0)->text(0).contains(QStringLiteral("Alpha")));
}

// At the first start the selection comes up empty; closed by the user, it comes up again with
// the first company once that is made (left open, it lists it: the test above).
TEST_F(CompanyCreationTest, TheSelectionClosedAtTheFirstStartComesBackWithTheFirstCompany)
{
    start();
    boxes.Clear();
    auto* selection = window<shell::frmSelAccPhrm>("frmSelAccPhrm");
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->TvwNewOld->topLevelItemCount(), 0);
    selection->cmdCancel->click();
    EXPECT_FALSE(isOpen("frmSelAccPhrm"));

    trigger("mnuLogIn");
    auto* f = window<shell::frmCompInfo>("frmCompInfo");
    ASSERT_NE(f, nullptr);
    fill(f, QStringLiteral("Alpha"), "Retail Shop", kApr2010, kMar2011);
    f->cmdsave->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(isOpen("frmSelAccPhrm"));
    // The window is looked up again because the earlier pointer belongs to the selection that was
    // closed by Cancel.
    selection = window<shell::frmSelAccPhrm>("frmSelAccPhrm");
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->TvwNewOld->topLevelItemCount(), 1);
}

// The window shows every control it has, laid out inside it, with what was typed.
TEST_F(CompanyCreationTest, TheWindowShowsAllItsControls)
{
    shell::frmCompInfo* f = openFromLogIn();
    ASSERT_NE(f, nullptr);
    fill(f, QStringLiteral("Alpha Medicals"), "Retail Shop", kApr2010, kMar2011);
    main->show();
    EXPECT_EQ(f->fields.txtname->text(), QStringLiteral("Alpha Medicals"));
    EXPECT_EQ(f->fields.cboType->currentText(), QStringLiteral("Retail Shop"));
    const QList<QWidget*> controls = testsupport::Controls(f);
    // The lower bound keeps the picture check meaningful: with an empty list of controls there
    // would be nothing for it to look for.
    EXPECT_GE(controls.size(), 10);
    testsupport::ExpectPictureShows(f, QStringLiteral("frmCompInfo"), controls);
}

// The day is passed in, so the cases do not depend on the clock. The year runs from April to
// March: 15 January 2011 still belongs to the year begun on 1 April 2010. The last two cases are
// the neighbouring days on which the year changes.
TEST_F(CompanyCreationTest, DefaultPeriodIsTheFinancialYearOfToday)
{
    shell::frmCompInfo* f = openFromLogIn();
    ASSERT_NE(f, nullptr);
    const struct {
        QDate today, from, to;
    } cases[] = {
        {QDate(2011, 1, 15), QDate(2010, 4, 1), QDate(2011, 3, 31)},
        {QDate(2011, 4, 10), QDate(2011, 4, 1), QDate(2012, 3, 31)},
        {QDate(2011, 3, 31), QDate(2010, 4, 1), QDate(2011, 3, 31)},
        {QDate(2011, 4, 1), QDate(2011, 4, 1), QDate(2012, 3, 31)},
    };
    for (const auto& c : cases) {
        // The same window serves all the cases, so each call has to replace both dates left by the
        // case before it.
        f->SetDefaultPeriod(c.today);
        EXPECT_EQ(f->dtpFinDate->date(), c.from) << c.today.toString().toStdString();
        EXPECT_EQ(f->DTPToDt->date(), c.to) << c.today.toString().toStdString();
    }
}

// Taking the day before the start and moving it on a year gives all the expected ends. For 29
// February 2012 that is 28 February 2012, then 28 February 2013. Adding the year first would clamp
// to 28 February 2013 and then step back to the 27th, one day short.
TEST_F(CompanyCreationTest, PeriodIsAtMostOneYear)
{
    const struct {
        QDate from, latest;
    } cases[] = {
        {QDate(2010, 4, 1), QDate(2011, 3, 31)},
        {QDate(2010, 7, 15), QDate(2011, 7, 14)},
        {QDate(2010, 1, 1), QDate(2010, 12, 31)},   // not 31 December of the next year
        {QDate(2012, 3, 1), QDate(2013, 2, 28)},    // the day before is 29 February
        {QDate(2012, 2, 29), QDate(2013, 2, 28)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shell::LatestPeriodEnd(c.from), c.latest) << c.from.toString().toStdString();
}

// The period typed as digits, as a clerk types it, is the period of the year made.
TEST_F(CompanyCreationTest, APeriodTypedAsDigitsIsTheYearsPeriod)
{
    // The object has a name so that it lives until the end of the test. An unnamed temporary would
    // be destroyed at the end of this statement, before any key is typed.
    const testsupport::KeyConventionsOn remove;
    shell::frmCompInfo* f = openFromLogIn();
    ASSERT_NE(f, nullptr);
    f->fields.txtname->setText(QStringLiteral("Alpha"));
    // The main window on screen, the company window in it active.
    main->show();
    main->activateWindow();
    // Without an active window QApplication::focusWidget() can be null, and the keys below are
    // sent to whatever it returns. The wait makes the test stop here instead.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    f->dtpFinDate->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    // The digits are day, month and year without separators, so 01042010 is 1 April 2010. They go
    // to the widget holding the focus, as real typing would, and Return then has to move the focus
    // on to the end date.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("01042010"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), f->DTPToDt);
    // A day that does not exist is refused and the box keeps its date.
    const QDate shown = f->DTPToDt->date();
    // These digits spell 31 February 2011. After the refusal the next eight digits must count as a
    // fresh entry, so no part of the refused one may linger in the box.
    QTest::keyClicks(f->DTPToDt, QStringLiteral("31022011"));
    EXPECT_EQ(f->DTPToDt->date(), shown);
    QTest::keyClicks(f->DTPToDt, QStringLiteral("31032011"));
    EXPECT_EQ(f->dtpFinDate->date(), kApr2010);
    EXPECT_EQ(f->DTPToDt->date(), kMar2011);
    f->cmdsave->click();
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(scalar(kSys, QStringLiteral("select OldFrDt || ' ' || OldToDt from OldMst where OldId = 1")).toString(),
              QStringLiteral("2010-04-01 2011-03-31"));
}

// The company's boxes take at most the characters of their columns: a name typed longer is
// stored as far as the box took it.
TEST_F(CompanyCreationTest, TheBoxesTakeAtMostTheirColumnsWidth)
{
    shell::frmCompInfo* f = openFromLogIn();
    ASSERT_NE(f, nullptr);
    fill(f, QString(), "Retail Shop", kApr2010, kMar2011);
    // The phrase has 40 characters, so three of them make 120. The check below proves a cut only
    // while kCompanyNameLength is less than that; a wider column would need a longer text here.
    const QString typed = QStringLiteral("SHREE GANESH MEDICAL AND GENERAL STORES ").repeated(3);
    QTest::keyClicks(f->fields.txtname, typed);
    // Twelve digits are typed and the first ten are expected in the row: 411001411001 becomes
    // 4110014110.
    QTest::keyClicks(f->fields.txtpin, QStringLiteral("411001411001"));
    f->cmdsave->click();
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(scalar(kSys, QStringLiteral("select NewName from NewMst where NewId = 1")).toString(),
              typed.left(shell::kCompanyNameLength));
    EXPECT_EQ(scalar(kSys, QStringLiteral("select NewZip from NewMst where NewId = 1")).toString(),
              QStringLiteral("4110014110"));
}

TEST_F(CompanyCreationTest, PeriodOverOneYearIsRefusedWithItsBox)
{
    shell::frmCompInfo* f = openFromLogIn();
    ASSERT_NE(f, nullptr);
    // The latest end for a start on 1 April 2010 is 31 March 2011, so this period is too long by
    // exactly one day.
    fill(f, QStringLiteral("Alpha"), "Retail Shop", kApr2010, QDate(2011, 4, 1));
    boxes.Clear();
    // The answer is prepared before the click because the box comes up while the click is being
    // handled.
    boxes.AnswerDefault();
    f->cmdsave->click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("The accounting period is more than one year.\r\n"
                                                "Period can be up to maximum of one year."));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation message"));
    EXPECT_EQ(boxes.Last().icon, ui::vbInformation);
    EXPECT_TRUE(isOpen("frmCompInfo"));
    EXPECT_EQ(count(kSys, QStringLiteral("select count(*) from NewMst")), 0);

    // Leaving the end date by the keyboard checks it too; the last allowed day passes.
    boxes.Clear();
    boxes.AnswerDefault();
    // The check is called directly here. It reports a late end by returning false and showing a
    // box, and passes a good one silently, which is why the count after both calls is still one.
    EXPECT_FALSE(f->DTPToDt_Validate());
    f->DTPToDt->setDate(kMar2011);
    EXPECT_TRUE(f->DTPToDt_Validate());
    EXPECT_EQ(boxes.boxes().size(), 1);
}

TEST_F(CompanyCreationTest, TabOutOfAnEndDateTooLateShowsTheBox)
{
    shell::frmCompInfo* f = openFromLogIn();
    ASSERT_NE(f, nullptr);
    fill(f, QStringLiteral("Alpha"), "Retail Shop", kApr2010, QDate(2011, 6, 30));
    f->activateWindow();
    f->DTPToDt->setFocus();
    QApplication::processEvents();
    // Cleared only after the box has been given the focus, so that nothing shown on the way in is
    // mistaken for the result of leaving it.
    boxes.Clear();
    boxes.AnswerDefault();
    // The focus event is built and sent by hand, so the test does not rely on the window system
    // moving the focus.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(f->DTPToDt, &out);
    // The count is polled while events are processed, so a box that appears only after the focus
    // event has been handled is still seen.
    QTRY_COMPARE(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation message"));
}

TEST_F(CompanyCreationTest, EndBeforeStartIsRefused)
{
    shell::frmCompInfo* f = openFromLogIn();
    ASSERT_NE(f, nullptr);
    fill(f, QStringLiteral("Alpha"), "Retail Shop", kApr2010, QDate(2010, 3, 31));
    boxes.Clear();
    boxes.AnswerDefault();
    f->cmdsave->click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation message"));
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("The accounting period cannot end before it begins.")));
    EXPECT_EQ(count(kSys, QStringLiteral("select count(*) from NewMst")), 0);
    EXPECT_EQ(count(kSys, QStringLiteral("select count(*) from OldMst")), 0);

    // The creation logic refuses such a period by itself, without relying on the window's check.
    // No company exists yet at this point, so for the added year the refusal over the period is
    // also the one reported ahead of the unknown company.
    EXPECT_TRUE(create(QStringLiteral("Alpha"), kApr2010, kApr2010.addDays(-1)).refused(shell::CreateRefusal::EndBeforeStart));
    EXPECT_TRUE(addYear(1, kApr2010, kApr2010.addDays(-1)).refused(shell::CreateRefusal::EndBeforeStart));
    // A period of one day is a period.
    EXPECT_TRUE(create(QStringLiteral("Alpha"), kApr2010, kApr2010).ok());
}

// A "Period From" typed later than the To shown is taken as typed and the focus goes on to the
// To; the save checks the pair with its box, writes nothing and keeps both dates; the To then
// typed makes the period the year's.
TEST_F(CompanyCreationTest, AFromTypedAfterTheToIsTakenAndTheSaveChecksThePair)
{
    const testsupport::KeyConventionsOn remove;
    shell::frmCompInfo* f = openFromLogIn();
    ASSERT_NE(f, nullptr);
    fill(f, QStringLiteral("Alpha"), "Retail Shop", kApr2010, kMar2011);
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    const QDate from(2011, 4, 1);
    f->dtpFinDate->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("01042011"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->dtpFinDate->date(), from);
    ASSERT_EQ(QApplication::focusWidget(), f->DTPToDt);
    // Leaving the start date must not raise a box even though the pair is now reversed: the end
    // still shows 31 March 2011. Only the save judges the two dates together.
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();

    boxes.AnswerDefault();
    f->cmdsave->click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("The accounting period cannot end before it begins.")));
    EXPECT_EQ(count(kSys, QStringLiteral("select count(*) from NewMst")), 0);
    EXPECT_EQ(f->dtpFinDate->date(), from);
    EXPECT_EQ(f->DTPToDt->date(), kMar2011);

    boxes.Clear();
    f->DTPToDt->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    // 31 March 2012 is the latest end allowed for a start on 1 April 2011, so the corrected pair
    // passes both checks, the order and the length.
    QTest::keyClicks(f->DTPToDt, QStringLiteral("31032012"));
    EXPECT_EQ(f->DTPToDt->date(), QDate(2012, 3, 31));
    f->cmdsave->click();
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(scalar(kSys, QStringLiteral("select OldFrDt || ' ' || OldToDt from OldMst where OldId = 1")).toString(),
              QStringLiteral("2011-04-01 2012-03-31"));
}

TEST_F(CompanyCreationTest, SaveNeedsANameAndAcceptsBlanks)
{
    shell::frmCompInfo* f = openFromLogIn();
    ASSERT_NE(f, nullptr);
    // Setting a text and clearing it again makes the box report a change to empty. Clearing a box
    // that was already empty would report nothing, and the button's reaction would go untested.
    f->fields.txtname->setText(QStringLiteral("x"));
    f->fields.txtname->clear();
    EXPECT_FALSE(f->cmdsave->isEnabled());
    boxes.Clear();
    boxes.AnswerDefault();
    // A disabled button ignores click(), so the handler is called directly to reach its own check
    // of the name.
    f->cmdsave_Click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Please enter company name."));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation message"));

    // Three blanks count as a name and are stored as they are. Stockist is the second type, hence
    // the 0000000002 in the row.
    fill(f, QStringLiteral("   "), "Stockist", kApr2010, kMar2011);
    EXPECT_TRUE(f->cmdsave->isEnabled());
    boxes.Clear();
    f->cmdsave->click();
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(scalar(kSys, QStringLiteral("select NewName || '|' || NewRes1 from NewMst")).toString(),
              QStringLiteral("   |0000000002"));
}

TEST_F(CompanyCreationTest, FailedTemplateCopyLeavesNoRowAndNoFile)
{
    // A company deleted earlier left its master file; a failed creation must keep it.
    writeMarker(QStringLiteral("M1.sdb"), "left by a deleted company");
    // The template is removed before the list of files is taken, so the comparison after the
    // failure is not disturbed by its absence.
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("QNDATS.MDB"))));
    shell::frmCompInfo* f = openFromLogIn();
    ASSERT_NE(f, nullptr);
    fill(f, QStringLiteral("Alpha"), "Retail Shop", kApr2010, kMar2011);
    const QStringList before = files();
    boxes.Clear();
    boxes.AnswerDefault();
    f->cmdsave->click();

    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Following error occured while creating new company, Try again or else "
                                                "install once more.\r\n\r\n53 File not found: QNDATS.MDB"));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Critical error"));
    EXPECT_EQ(boxes.Last().icon, ui::vbCritical);
    EXPECT_TRUE(isOpen("frmCompInfo"));
    EXPECT_EQ(count(kSys, QStringLiteral("select count(*) from NewMst")), 0);
    EXPECT_EQ(count(kSys, QStringLiteral("select count(*) from OldMst")), 0);
    // Equal lists show that no new file and no temporary copy remains. The list holds names only,
    // so the contents of M1.sdb need the separate check that follows.
    EXPECT_EQ(files(), before);
    EXPECT_EQ(readFile(QStringLiteral("M1.sdb")), QByteArray("left by a deleted company"));
}

TEST_F(CompanyCreationTest, AnyFailingStepUndoesTheWholeCreation)
{
    // Each case damages one thing and names the ids to ask for, with 0 leaving the choice to the
    // creation. The cases with a taken id have to ask for that id explicitly, since otherwise a
    // free one would be picked and the creation would succeed.
    struct Case {
        const char* what;
        std::function<void()> spoil;
        std::int16_t newId, oldId;
        std::int32_t errNumber;   // 0: any
    };
    const Case cases[] = {
        {"settings template is no database",
         [this] { writeMarker(QStringLiteral("QNDATS.MDB"), "no database"); }, 0, 0, 0},
        {"year template missing", [this] { QFile::remove(path(QStringLiteral("QNDATF.MDB"))); }, 0, 0, 53},
        {"company id taken",
         [this] { execute(kSys, QStringLiteral("insert into NewMst (NewId, NewName) values (3, 'Gamma')")); }, 3, 0,
         db::ErrNo::Duplicate},
        {"year id taken",
         [this] { execute(kSys, QStringLiteral("insert into OldMst (OldId, NewId, DbName) values (5, 9, 'T95.sdb')")); },
         0, 5, db::ErrNo::Duplicate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh folder and system database by running the fixture's teardown and
        // setup by hand. The framework calls TearDown once more after the last case, so the pair
        // has to bear being repeated within one test.
        TearDown();
        SetUp();
        writeMarker(QStringLiteral("M1.sdb"), "old masters");
        c.spoil();
        // Files and rows are counted after the damage is done, because the damage itself changes
        // them. The cases with a taken id start with one row, so the count is compared with this
        // earlier one and not with zero.
        const QStringList before = files();
        const auto rows = count(kSys, QStringLiteral("select count(*) from NewMst")) +
                          count(kSys, QStringLiteral("select count(*) from OldMst"));
        const auto r = create(QStringLiteral("Alpha"), kApr2010, kMar2011, c.newId, c.oldId);
        ASSERT_TRUE(r.refused(shell::CreateRefusal::Failed));
        ASSERT_TRUE(r.refusal().error.has_value());
        if (c.errNumber) {
            EXPECT_EQ(r.refusal().error->number, c.errNumber);
        }
        EXPECT_FALSE(r.refusal().error->description.isEmpty());
        EXPECT_EQ(r.refusal().title, QStringLiteral("Critical error"));
        EXPECT_EQ(files(), before);
        EXPECT_EQ(readFile(QStringLiteral("M1.sdb")), QByteArray("old masters"));
        EXPECT_EQ(count(kSys, QStringLiteral("select count(*) from NewMst")) +
                      count(kSys, QStringLiteral("select count(*) from OldMst")),
                  rows);
    }
}

TEST_F(CompanyCreationTest, CompanyFilesOfADeletedCompanyAreReplaced)
{
    writeMarker(QStringLiteral("M1.sdb"), "left by a deleted company");
    const auto r = create(QStringLiteral("Alpha"), kApr2010, kMar2011);
    ASSERT_TRUE(r.ok()) << r.refusal().text.toStdString();
    // The marker text is not a database, so this query can find its row only if M1.sdb was really
    // replaced by the new company's file.
    EXPECT_EQ(count(QStringLiteral("M1.sdb"), QStringLiteral("select count(*) from GdnMst where NewId = 1")), 1);
    for (const QString& f : files())
        EXPECT_FALSE(f.contains(QLatin1String(".old")) || f.contains(QLatin1String(".new"))) << f.toStdString();
}

TEST_F(CompanyCreationTest, YearFileNamesNeverCollideNorOverwrite)
{
    // Company 11 year 2 and company 1 year 12 would both be T112.sdb.
    ASSERT_TRUE(create(QStringLiteral("Eleven"), kApr2010, kMar2011, 11, 2).ok());
    // The order matters: company 11 comes first and takes the plain name T112.sdb, so company 1
    // has to fall back to the form with an underscore between the ids.
    const auto one = create(QStringLiteral("One"), kApr2010, kMar2011, 1, 12);
    ASSERT_TRUE(one.ok()) << one.refusal().text.toStdString();
    EXPECT_EQ(scalar(kSys, QStringLiteral("select DbName from OldMst where OldId = 2")).toString(),
              QStringLiteral("T112.sdb"));
    EXPECT_EQ(one->yearFile, QStringLiteral("T1_12.sdb"));
    EXPECT_EQ(scalar(kSys, QStringLiteral("select DbName from OldMst where OldId = 12")).toString(), one->yearFile);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("T112.sdb"))));
    EXPECT_TRUE(QFile::exists(path(one->yearFile)));

    // A year file already in the folder, known to no year, is left alone.
    writeMarker(QStringLiteral("T113.sdb"), "stray year");
    const auto next = addYear(1, QDate(2011, 4, 1), QDate(2012, 3, 31));
    ASSERT_TRUE(next.ok());
    // Years are numbered across companies: the highest id in use is 12, so the next is 13. The
    // plain name T113.sdb is taken by the stray file, which gives T1_13.sdb.
    EXPECT_EQ(next->oldId, 13);
    EXPECT_EQ(next->yearFile, QStringLiteral("T1_13.sdb"));
    EXPECT_EQ(readFile(QStringLiteral("T113.sdb")), QByteArray("stray year"));
}

TEST_F(CompanyCreationTest, SecondCompanyNumbersItsYearsAfterAllYearsAndStampsItsRows)
{
    ASSERT_TRUE(create(QStringLiteral("Alpha"), kApr2010, kMar2011).ok());
    ASSERT_TRUE(addYear(1, QDate(2011, 4, 1), QDate(2012, 3, 31)).ok());
    ASSERT_TRUE(addYear(1, QDate(2012, 4, 1), QDate(2013, 3, 31)).ok());

    // The second company through the window, in a run that began with the first company.
    shell::frmCompInfo* f = openFromLogIn();
    ASSERT_EQ(f, nullptr);   // a company exists: Log In offers the selection
    // The flag is set by hand to stand for a run in which the first company was made. The window
    // is then opened directly, since Log In no longer leads to it.
    App::state().blnFirstComp = true;
    f = open<shell::frmCompInfo>("frmCompInfo");
    ASSERT_NE(f, nullptr);
    fill(f, QStringLiteral("Beta"), "Super Stockist", QDate(2011, 4, 1), QDate(2012, 3, 31));
    boxes.Clear();
    f->cmdsave->click();
    ASSERT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();

    // The first company already holds years 1 to 3, so the second company's first year gets id 4,
    // and its file is T, 2 and 4.
    EXPECT_EQ(scalar(kSys, QStringLiteral("select NewId || ' ' || DbName from OldMst where OldId = 4")).toString(),
              QStringLiteral("2 T24.sdb"));
    EXPECT_EQ(scalar(kSys, QStringLiteral("select NewRes1 from NewMst where NewId = 2")).toString(),
              QStringLiteral("0000000001"));
    for (const char* file : {"M2.sdb", "F2.sdb", "X2.sdb", "S2.sdb", "P2.sdb", "T24.sdb"})
        EXPECT_TRUE(QFile::exists(path(QString::fromLatin1(file)))) << file;

    // Every template row of the masters belongs to the new company, godowns and cost
    // centres included.
    const QString m2 = QStringLiteral("M2.sdb");
    for (const char* table : {"GdnMst", "CostMst", "LocMst", "ActMst", "ActGrpMst", "PrdCaption", "PrdFld"}) {
        const QString t = QString::fromLatin1(table);
        // The table must hold rows before the next check means anything: an empty table would also
        // have no row belonging to another company.
        EXPECT_GT(count(m2, QStringLiteral("select count(*) from ") + t), 0) << table;
        EXPECT_EQ(count(m2, QStringLiteral("select count(*) from ") + t + QStringLiteral(" where NewId <> 2")), 0)
            << table;
    }
    // The entry-form variants take the company and its first year; rows of no company stay so.
    const QString x2 = QStringLiteral("X2.sdb");
    // Here too the rows are counted first. Each of them must carry both ids, company 2 and year 4,
    // while the rows of FormDef1 keep company 0 and must not be stamped.
    EXPECT_GT(count(x2, QStringLiteral("select count(*) from FormDef")), 0);
    EXPECT_EQ(count(x2, QStringLiteral("select count(*) from FormDef where NewId <> 2 or OldId <> 4")), 0);
    EXPECT_EQ(count(x2, QStringLiteral("select count(*) from FormDef1 where NewId <> 0")), 0);
    // The first company's files are untouched.
    EXPECT_EQ(count(QStringLiteral("M1.sdb"), QStringLiteral("select count(*) from GdnMst where NewId <> 1")), 0);
}

TEST_F(CompanyCreationTest, CreationListDecidesTheTemplates)
{
    // A name outside the templates is passed over.
    setCreationList({"QNDATM1.MDB", "qndatf.mdb", "QNDATFR.MDB", "QNDATS.MDB", "QNDATSEC.MDB", "Other.MDB"});
    const auto r = create(QStringLiteral("Alpha"), kApr2010, kMar2011);
    ASSERT_TRUE(r.ok()) << r.refusal().text.toStdString();
    // The files come in the order of the list, and the lower-case qndatf.mdb still yields the year
    // file T11.sdb. QNDATP.MDB is not listed, so the creation succeeds without making P1.sdb.
    EXPECT_EQ(r->files, QStringList({"M1.sdb", "T11.sdb", "F1.sdb", "X1.sdb", "S1.sdb"}));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("P1.sdb"))));
}

TEST_F(CompanyCreationTest, UnusableCreationListRefusesWithTheSettingsBox)
{
    // The first list is empty and the second lacks only QNDATF.MDB, the template of the year file.
    // A list without that one is refused, whereas leaving out QNDATP.MDB is accepted, as the test
    // above shows.
    const QStringList lists[] = {{}, {"QNDATM1.MDB", "QNDATFR.MDB", "QNDATS.MDB", "QNDATSEC.MDB", "QNDATP.MDB"}};
    shell::frmCompInfo* f = openFromLogIn();
    ASSERT_NE(f, nullptr);
    fill(f, QStringLiteral("Alpha"), "Retail Shop", kApr2010, kMar2011);
    // Both lists are tried in the same open window, so a refusal must leave it filled in and ready
    // for another save.
    for (const QStringList& list : lists) {
        setCreationList(list);
        const QStringList before = files();
        boxes.Clear();
        boxes.AnswerDefault();
        f->cmdsave->click();
        ASSERT_EQ(boxes.boxes().size(), 1) << list.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(boxes.Last().text, QStringLiteral("Software has encountered a sever error of settings!\r\n"
                                                    "Either you install the software once more or contact the "
                                                    "vendor of software.\r\n\r\nThe company files listed in ") +
                                         path(QStringLiteral("Settings.mdb")) + QStringLiteral(" are incomplete."));
        EXPECT_EQ(boxes.Last().title, QStringLiteral("Critical message"));
        EXPECT_EQ(files(), before);
        EXPECT_EQ(count(kSys, QStringLiteral("select count(*) from NewMst")), 0);
    }
    // The program goes on; the window stays for another try.
    EXPECT_FALSE(ended);
    EXPECT_TRUE(isOpen("frmCompInfo"));
}

TEST_F(CompanyCreationTest, CloseWritesNothing)
{
    shell::frmCompInfo* f = openFromLogIn();
    ASSERT_NE(f, nullptr);
    fill(f, QStringLiteral("Alpha"), "Retail Shop", kApr2010, kMar2011);
    const QStringList before = files();
    // The window is complete and could be saved at this point, so the unchanged files and the
    // empty table are owed to Close alone.
    f->cmdclose->click();
    EXPECT_FALSE(isOpen("frmCompInfo"));
    EXPECT_EQ(files(), before);
    EXPECT_EQ(count(kSys, QStringLiteral("select count(*) from NewMst")), 0);
}

TEST_F(CompanyCreationTest, CreatingWhileLoggedInKeepsTheOpenCompanyOpen)
{
    testsupport::MakeCompany(folder());
    start();
    loginTo(1);
    // Remembered before the second company is made, so that the connection can be shown to point
    // at the same master file afterwards.
    const QString masterPath = App::state().cnMaster.Path();
    trigger("mnuAddComp1");
    auto* f = window<shell::frmCompInfo>("frmCompInfo");
    ASSERT_NE(f, nullptr);
    fill(f, QStringLiteral("Beta"), "Retail Shop", kApr2010, kMar2011);
    f->cmdsave->click();
    ASSERT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(kSys, QStringLiteral("select count(*) from NewMst where NewId = 2")), 1);
    const lib::AppState& s = App::state();
    // Making company 2 must not switch the session to it: the open ids stay at 1, and the settings
    // connection still ends in X1.sdb rather than the new company's X2.sdb.
    EXPECT_EQ(s.intNewId, 1);
    EXPECT_EQ(s.intOldId, 1);
    EXPECT_TRUE(s.blnLoggedIn);
    EXPECT_EQ(s.cnMaster.Path(), masterPath);
    EXPECT_TRUE(s.cnSetting.Path().endsWith(QLatin1String("X1.sdb")));
}
