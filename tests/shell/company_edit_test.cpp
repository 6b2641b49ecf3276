// Company edit through the "Company Information" window of the open company.
#include "company_fixture.h"
#include "platform/sys/PasswordHash.h"
#include "shell/CompanyEdit.h"
#include "shell/frmCmpEdtPharma.h"

#include <QComboBox>
#include <QTest>

namespace {


// Works on a single company, Alpha, with id 1, so some selects on NewMst do without a where
// clause. The tests drive the window, or call the load and save functions directly where just the
// stored text matters. The company type is the tenth character of NewRes1, which is why so many
// checks read that column.
class CompanyEditTest : public CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        testsupport::MakeCompany(folder());
    }

    // Logs in first, because the window shows the company that is open. Returns null if the window
    // did not come up.
    shell::frmCmpEdtPharma* openEdit()
    {
        start();
        loginTo(1);
        trigger("mnuEditComp1");
        return window<shell::frmCmpEdtPharma>("frmCmpEdtPharma");
    }

    // Reads the stored value from the file rather than from the window, so it shows what was
    // really saved.
    QString res1() { return scalar(kSys, QStringLiteral("select NewRes1 from NewMst where NewId = 1")).toString(); }
};

} // namespace

TEST_F(CompanyEditTest, ShowsTheOpenCompanyAndSavesItsDetailsAndType)
{
    const QString hash = sys::HashPassword(QStringLiteral("Lock 7"));
    // Written before the window opens, so that loading and saving both meet these values. The NULL
    // short name must show as an empty field.
    execute(kSys, QStringLiteral("update NewMst set EdtDelPass = ?, NewSName = NULL where NewId = 1"), {hash});
    shell::frmCmpEdtPharma* f = openEdit();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Company Information"));
    EXPECT_EQ(f->fields.txtname->text(), QStringLiteral("Alpha"));
    EXPECT_EQ(f->fields.txtaddr->text(), QStringLiteral("1 Market Road"));
    EXPECT_EQ(f->fields.txtcity->text(), QStringLiteral("Pune"));
    EXPECT_EQ(f->fields.txtsname->text(), QString());
    EXPECT_EQ(f->fields.cboType->currentText(), QStringLiteral("Retail Shop"));
    EXPECT_TRUE(f->cmdsave->isEnabled());

    // The blank at the end is deliberate input: it must reach the file, the program state and the
    // status bar untrimmed.
    f->fields.txtname->setText(QStringLiteral("Alpha Pharma "));
    f->fields.txtregcity->setText(QStringLiteral("Mumbai"));
    f->fields.txtmstno->setText(QStringLiteral("LST-9"));
    // Chosen by its text, so the test does not depend on the order of the list.
    f->fields.cboType->setCurrentIndex(f->fields.cboType->findText(QStringLiteral("Stockist")));
    f->cmdsave->click();

    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(isOpen("frmCmpEdtPharma"));
    // NewAdd1 was not edited and must come back unchanged. In SQL, joining with a NULL gives NULL,
    // so a single column lost to NULL would fail the whole comparison.
    EXPECT_EQ(scalar(kSys, QStringLiteral("select NewName || '|' || NewROCity || '|' || SSTNo || '|' || NewAdd1 "
                                          "from NewMst where NewId = 1")).toString(),
              QStringLiteral("Alpha Pharma |Mumbai|LST-9|1 Market Road"));
    // Nine filler characters, then type 2 for "Stockist" in the tenth place.
    EXPECT_EQ(res1(), QStringLiteral("0000000002"));
    // The edit/delete password is no field of this window and stays as it was.
    EXPECT_EQ(scalar(kSys, QStringLiteral("select EdtDelPass from NewMst where NewId = 1")).toString(), hash);
    // The program's company details and the status bar follow.
    EXPECT_EQ(App::state().strCompName, QStringLiteral("Alpha Pharma "));
    EXPECT_EQ(App::state().strCompROCity, QStringLiteral("Mumbai"));
    EXPECT_EQ(main->Panel(1), QStringLiteral("Alpha Pharma "));
    EXPECT_EQ(App::state().intNewId, 1);
}

TEST_F(CompanyEditTest, OnlyTheTypePositionOfThePreferencesChanges)
{
    // Stored text, type to save, and expected text. With type 3, "10" is filled up with seven
    // zeros to nine characters and the 3 follows as the tenth. Text after the tenth place, as in
    // the first case, is kept.
    const struct {
        const char* stored;
        int type;
        const char* saved;
    } cases[] = {
        {"00000000021111111111222222222233333", 3, "00000000031111111111222222222233333"},
        {"1234567892", 1, "1234567891"},
        {"123456789", 2, "1234567892"},
        {"10", 3, "1000000003"},   // too short: filled with "0" so the type sits at position 10
        {"", 3, "0000000003"},
    };
    db::Connection cn;
    cn.Open(path(kSys));
    for (const auto& c : cases) {
        cn.Execute(QStringLiteral("update NewMst set NewRes1 = ? where NewId = 1"), {QString::fromLatin1(c.stored)});
        // The details go back exactly as loaded, so the type is the one thing that can change the
        // record.
        const shell::CompanyDetails d = shell::LoadCompanyRecord(cn, 1)->details;
        ASSERT_TRUE(shell::SaveCompanyEdit(cn, 1, d, c.type).ok());
        EXPECT_EQ(res1(), QString::fromLatin1(c.saved)) << c.stored;
    }
}

TEST_F(CompanyEditTest, WithoutAKnownTypeNothingIsSaved)
{
    // Three ways to have no usable type: a number that stands for none, a text too short to have a
    // tenth character, and a tenth character that is no digit.
    for (const char* stored : {"0000000009", "00", "000000000x"}) {
        SCOPED_TRACE(stored);
        execute(kSys, QStringLiteral("update NewMst set NewRes1 = ? where NewId = 1"), {QString::fromLatin1(stored)});
        // The main window is started in the first round and kept for the others; they just open
        // the edit window again.
        if (!main) {
            start();
            loginTo(1);
        }
        trigger("mnuEditComp1");
        auto* f = window<shell::frmCmpEdtPharma>("frmCmpEdtPharma");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->fields.cboType->currentIndex(), -1);
        // A changed name makes a partial save visible: NewName would no longer read Alpha.
        f->fields.txtname->setText(QStringLiteral("Changed"));
        boxes.Clear();
        boxes.AnswerDefault();
        f->cmdsave->click();
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.Last().text, QStringLiteral("Please select company type. Data not saved"));
        EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation message"));
        EXPECT_EQ(boxes.Last().icon, ui::vbInformation);
        EXPECT_EQ(scalar(kSys, QStringLiteral("select NewName from NewMst")).toString(), QStringLiteral("Alpha"));
        EXPECT_EQ(res1(), QString::fromLatin1(stored));
        // Closed so that the next round loads the newly stored value into a fresh window.
        f->cmdclose->click();
        EXPECT_FALSE(isOpen("frmCmpEdtPharma"));
    }
}

TEST_F(CompanyEditTest, EmptyNameDisablesSave)
{
    shell::frmCmpEdtPharma* f = openEdit();
    ASSERT_NE(f, nullptr);
    f->fields.txtname->clear();
    EXPECT_FALSE(f->cmdsave->isEnabled());
    // A single blank is enough to enable saving, as the name is not trimmed for this check.
    f->fields.txtname->setText(QStringLiteral(" "));
    EXPECT_TRUE(f->cmdsave->isEnabled());
}

TEST_F(CompanyEditTest, WithNoCompanyOpenTheWindowSaysSoAndCloses)
{
    // Alpha exists in the file, but no year is opened, so there is no current company.
    start();
    boxes.Clear();
    boxes.AnswerDefault();
    // Opened through the registry, since trigger() would insist on an enabled menu item.
    auto* f = open<shell::frmCmpEdtPharma>("frmCmpEdtPharma");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text,
              QStringLiteral("Not found any company defined till now, Please create the firm and then proceed."));
    // The window has been returned and its message shown before it closes, so the check is
    // repeated while events are processed.
    QTRY_VERIFY(!isOpen("frmCmpEdtPharma"));
    EXPECT_EQ(scalar(kSys, QStringLiteral("select NewName from NewMst")).toString(), QStringLiteral("Alpha"));
}
