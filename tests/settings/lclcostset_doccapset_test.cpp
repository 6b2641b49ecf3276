// The per-computer godown and cost centre window and the footer caption window, driven
// through their controls: what they show, what their saves write, their refusals and boxes.

#include "platform/sys/ProgramFolder.h"
#include "settings/FooterCaptions.h"
#include "settings/FrmDocCapSet.h"
#include "settings/LocalCostSet.h"
#include "settings/frmLclCostSet.h"
#include "settings_fixture.h"
#include "support/Windows.h"
#include "support/WriteRefusal.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace lclcost_test {

// The settings file opened again, so a WriteRefusal begun before reaches its connection.
void reopenSettings()
{
    // The reference makes this reopen the shared connection itself, not a copy of it, and the path
    // is kept in a variable of its own while Open works on that same object.
    db::Connection& cn = App::state().cnSetting;
    const QString file = cn.Path();
    cn.Open(file);
}

// Runs the window under a computer name that the test chooses, with master rows of two companies
// in one file, so that each test can tell the company's own entries from foreign ones.
class LclCostSetTest : public SettingsWindowTest<settings::frmLclCostSet> {
protected:
    void SetUp() override
    {
        SettingsWindowTest::SetUp();
        // The lambda reads the member at each call, so a test changes computers by assigning to
        // it. It holds this, so the former source must be put back before the fixture is gone.
        previousName_ = sys::SetComputerNameSource([this] { return computer; });
        // A godown and a cost centre of another company share the master file.
        execute(QStringLiteral("M1.sdb"), QStringLiteral("insert into GdnMst (GdnId, NewId, GdnName) values (2, 2, 'Far Godown')"));
        execute(QStringLiteral("M1.sdb"), QStringLiteral("insert into CostMst (CostId, NewId, CostName) values (2, 2, 'Far Centre')"));
        // With the main godown and the far one this makes three listed godowns, two of them the
        // company's own; the save tests use key 3 as a stored choice that differs from the main
        // godown.
        execute(QStringLiteral("M1.sdb"), QStringLiteral("insert into GdnMst (GdnId, NewId, GdnName) values (3, 1, 'Back Store')"));
    }
    void TearDown() override
    {
        // The window goes while the name source and the company still exist. The base TearDown
        // resets the same pointer again, which does nothing once it is empty.
        form.reset();
        sys::SetComputerNameSource(std::move(previousName_));
        SettingsWindowTest::TearDown();
    }

    // findText gives -1 for a text that is not listed, and setting index -1 clears the choice. An
    // empty text therefore means "choose nothing", which the Back Office case below relies on.
    static void choose(QComboBox* list, const QString& text) { list->setCurrentIndex(list->findText(text)); }

    // The stored rows as "name|GdnId|CostId", by key.
    QStringList rows()
    {
        // A connection of its own reads what has reached the file. An entry is the key, a colon,
        // then name, godown, cost centre and company: key 1 for POS-1 with godown 1 and cost
        // centre 1 in company 1 reads 1:POS-1|1|1|1.
        db::Connection cn;
        cn.Open(path(QStringLiteral("X1.sdb")));
        QStringList out;
        for (auto rs = cn.OpenRecordset(QStringLiteral("select LclCostSetId, CompName, GdnId, CostId, NewId from LclCostSet order by 1"));
             !rs.EOF_(); rs.MoveNext())
            out << QStringLiteral("%1:%2|%3|%4|%5").arg(rs[0].toString(), rs[1].toString(), rs[2].toString(),
                                                        rs[3].toString(), rs[4].toString());
        return out;
    }

    // The name that the replaced source reports; no row is stored under it when a test starts.
    QString computer = QStringLiteral("POS-1");

private:
    sys::ComputerNameSource previousName_;
};

TEST_F(LclCostSetTest, SavedOnOneComputerIsShownToItUnderAnyCaseAndTheWindowCloses)
{
    settings::frmLclCostSet& w = open();
    EXPECT_EQ(w.Caption(), QStringLiteral("Local Settings"));
    // This computer has no row yet: its name is proposed, with no godown or cost centre.
    EXPECT_EQ(w.TxtComp->text(), QStringLiteral("POS-1"));
    // Index -1 is Qt's value for no current item, so this tells an empty choice from a first item
    // chosen by default.
    EXPECT_EQ(w.CmbGdn->currentIndex(), -1);
    EXPECT_EQ(w.CmbCost->currentIndex(), -1);
    // Every godown of the file is listed, another company's too.
    EXPECT_EQ(w.CmbGdn->count(), 3);

    choose(w.CmbGdn, QStringLiteral("Main Godown"));
    choose(w.CmbCost, QStringLiteral("Main Cost Centre"));
    QPointer<settings::frmLclCostSet> alive(&w);
    testsupport::ExpectPictureShows(&w, QStringLiteral("frmLclCostSet"), testsupport::Controls(&w));
    boxes.Expect(QStringLiteral("Entry Saved Successfully"));
    // The callback runs while the box is up, still inside cmdSave_Click, so a row written only
    // after the message would fail here.
    boxes.OnBox([this](const ui::BoxRequest&) {
        // The box says so only once the row is stored.
        EXPECT_EQ(rows(), QStringList{QStringLiteral("1:POS-1|1|1|1")});
    });
    EXPECT_TRUE(w.cmdSave_Click());
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Information Message"));
    EXPECT_EQ(boxes.Last().icon, ui::vbInformation);
    EXPECT_FALSE(w.isVisible());
    // Removed so that a later box does not repeat a row check meant for this save only.
    boxes.OnBox(nullptr);
    // The fixture gives up the window and Qt deletes it later from the event loop. The pointer is
    // then empty for the next open(), and w must not be used after this line.
    form.release()->deleteLater();

    // Differs from the stored name in case and by a closing blank. The window must still find the
    // row, and it shows the stored spelling rather than this one.
    computer = QStringLiteral("pos-1 ");
    settings::frmLclCostSet& again = open();
    EXPECT_EQ(again.TxtComp->text(), QStringLiteral("POS-1"));
    EXPECT_EQ(again.CmbGdn->currentText(), QStringLiteral("Main Godown"));
    EXPECT_EQ(again.CmbCost->currentText(), QStringLiteral("Main Cost Centre"));
    EXPECT_EQ(settings::FindLclCostSet(App::state().cnSetting, 1, QStringLiteral("Pos-1"))->gdnId, 1);
}

TEST_F(LclCostSetTest, SavesUpdateTheRowOfTheNameWhateverItsCaseAndAddOnlyForANewName)
{
    // Two rows whose names differ only in case, one for each company. The row with key 7 belongs
    // to company 2 and has to come through every save unchanged, so each expected list repeats it.
    execute(QStringLiteral("X1.sdb"), QStringLiteral("insert into LclCostSet values (4, 1, 'Counter-2', 3, 1)"));
    execute(QStringLiteral("X1.sdb"), QStringLiteral("insert into LclCostSet values (7, 2, 'COUNTER-2', 2, 2)"));
    // The cases run in order on one database: rows is the whole table after that save and builds
    // on the saves before it.
    struct Case {
        const char* typed;
        const char* godown;   // nullptr: left as shown
        const char* cost;
        QStringList rows;
    } cases[] = {
        // Only the cost centre changed: the godown shown stays; the typed name replaces the stored one.
        {" counter-2", nullptr, "Main Cost Centre", {"4: counter-2|3|1|1", "7:COUNTER-2|2|2|2"}},
        {"Counter-2", "Main Godown", nullptr, {"4:Counter-2|1|1|1", "7:COUNTER-2|2|2|2"}},
        // A new name is added under the next key; nothing chosen stores 0.
        {"Back Office", "", "", {"4:Counter-2|1|1|1", "7:COUNTER-2|2|2|2", "8:Back Office|0|0|1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        settings::frmLclCostSet& w = open();
        // Leaving the box shows the stored row; the save keeps the name as typed after that.
        w.DispInfo(QString::fromLatin1(c.typed));
        w.TxtComp->setText(QString::fromLatin1(c.typed));
        // This tests the pointer, not the text: nullptr skips the list and keeps what DispInfo
        // showed, while "" goes on to choose() and clears the choice, which is stored as 0.
        if (c.godown)
            choose(w.CmbGdn, QString::fromLatin1(c.godown));
        if (c.cost)
            choose(w.CmbCost, QString::fromLatin1(c.cost));
        boxes.Expect(QStringLiteral("Entry Saved Successfully"));
        EXPECT_TRUE(w.cmdSave_Click());
        // The new name gets key 8 because 7 is the highest key in the table, although that row is
        // the other company's.
        EXPECT_EQ(rows(), c.rows);
        form.release()->deleteLater();
    }
}

TEST_F(LclCostSetTest, AGodownOrCostCentreOfAnotherCompanyIsRefusedOnLeavingTheListAndAtSave)
{
    settings::frmLclCostSet& w = open();
    // Focus changes reach the controls only in an active window, and the checks on leaving a box
    // depend on them; the test stops if the window cannot be activated.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.TxtComp->setText(QStringLiteral("POS-1"));
    // Leaving the name box shows the row of that name; there is none, so no choice stays.
    w.CmbGdn->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), w.CmbGdn);
    choose(w.CmbGdn, QStringLiteral("Far Godown"));
    boxes.Expect(QStringLiteral("Godown Name not found in the master."));
    // Tab would normally move on to the next control. The refusal has to bring the focus back to
    // the godown list, with the foreign godown still to be corrected.
    QTest::keyClick(w.CmbGdn, Qt::Key_Tab);
    // Runs what is still queued after the key, a delayed focus change included, before the focus
    // is looked at.
    QApplication::processEvents();
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation Message"));
    EXPECT_EQ(QApplication::focusWidget(), w.CmbGdn);

    choose(w.CmbGdn, QStringLiteral("Main Godown"));
    // Set from code while the focus is in the godown list, so the cost centre list is never left
    // and the save itself has to refuse the choice.
    choose(w.CmbCost, QStringLiteral("Far Centre"));
    boxes.Expect(QStringLiteral("Cost Name not found in the master."));
    EXPECT_FALSE(w.cmdSave_Click());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(rows(), QStringList());
}

TEST_F(LclCostSetTest, AFailedSaveShowsTheSavingBoxStoresNothingAndKeepsTheWindow)
{
    settings::frmLclCostSet& w = open();
    w.TxtComp->setText(QStringLiteral("POS-1"));
    choose(w.CmbGdn, QStringLiteral("Main Godown"));
    {
        // The refusal must exist before the connection is reopened, and the braces end it before
        // the stored rows are read.
        WriteRefusal refusal(folder());
        reopenSettings();
        boxes.AnswerDefault();
        EXPECT_FALSE(w.cmdSave_Click());
    }
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("Saving ")));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Information Message"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(rows(), QStringList());
}

class DocCapSetTest : public SettingsWindowTest<settings::FrmDocCapSet> {
protected:
    QStringList shown() const
    {
        // The boxes stand for FldCap2 to FldCap5 in that order. FldCap1 is not among them and can
        // be checked only through rows().
        return {form->TxtFld2->text(), form->TxtFld3->text(), form->TxtFld4->text(), form->TxtFld5->text()};
    }
    QStringList rows()
    {
        db::Connection cn;
        cn.Open(path(QStringLiteral("X1.sdb")));
        QStringList out;
        for (auto rs = cn.OpenRecordset(QStringLiteral("select CapSetId, NewId, DocId, FldCap1, FldCap2, FldCap3, FldCap4, FldCap5 "
                                                       "from CapSet order by 1"));
             !rs.EOF_(); rs.MoveNext()) {
            QStringList r;
            // The bound equals the number of selected columns and has to change with the query. An
            // empty field leaves two bars together: 1|1|7||VAT means key 1, company 1, document 7
            // and an empty FldCap1.
            for (int i = 0; i < 8; ++i)
                r << rs[i].toString();
            out << r.join(QLatin1Char('|'));
        }
        return out;
    }
};

TEST_F(DocCapSetTest, OkStoresOneRowOfTheSalesInvoiceAndASecondOkUpdatesIt)
{
    settings::FrmDocCapSet& w = open();
    EXPECT_EQ(w.Caption(), QStringLiteral("Set Caption for Document Footer Part"));
    QStringList docs;
    for (int i = 0; i < w.CboDoc->count(); ++i)
        docs << w.CboDoc->itemText(i) + QLatin1Char('=') + w.CboDoc->itemData(i).toString();
    EXPECT_EQ(docs, (QStringList{"Sales Invoice=7", "Sales Invoice 141=141", "Purchase Voucher=8",
                                 "Purchase Voucher 150=150", "Purchase Return=12", "Sales Return=11"}));
    EXPECT_EQ(w.CboDoc->currentText(), QStringLiteral("Sales Invoice"));
    EXPECT_EQ(shown(), (QStringList{"", "", "", ""}));

    // Typed key by key, so the boxes' own handling of keys takes part, which setText would pass
    // by.
    QTest::keyClicks(w.TxtFld2, QStringLiteral("VAT"));
    QTest::keyClicks(w.TxtFld3, QStringLiteral("Freight"));
    QTest::keyClicks(w.TxtFld4, QStringLiteral("Less Disc"));
    testsupport::ExpectPictureShows(&w, QStringLiteral("FrmDocCapSet"), testsupport::Controls(&w));
    boxes.Expect(QStringLiteral("Setting Saved."));
    w.CmdOk->click();
    EXPECT_EQ(boxes.Last().title, QString::fromLatin1(ui::kDefaultBoxTitle));
    EXPECT_EQ(boxes.Last().icon, ui::vbInformation);
    EXPECT_EQ(rows(), QStringList{QStringLiteral("1|1|7||VAT|Freight|Less Disc|")});

    // A second Ok updates the row and empties FldCap1 again; an apostrophe is not taken and a
    // caption stops at 15 characters.
    execute(QStringLiteral("X1.sdb"), QStringLiteral("update CapSet set FldCap1 = 'old'"));
    // The keys go on after the "Freight" still in the box: the apostrophe is dropped and the s is
    // kept, giving "Freights".
    QTest::keyClicks(w.TxtFld3, QStringLiteral("'s"));
    QTest::keyClicks(w.TxtFld5, QStringLiteral("A caption far too long"));
    boxes.Expect(QStringLiteral("Setting Saved."));
    w.CmdOk->click();
    EXPECT_EQ(rows(), QStringList{QStringLiteral("1|1|7||VAT|Freights|Less Disc|A caption far t")});
}

TEST_F(DocCapSetTest, ChoosingADocumentShowsItsOwnCaptionsAndDropsUnsavedEdits)
{
    // The NULL in FldCap3 has to show as an empty box, and the 'x' in FldCap1 must not turn up in
    // any of the four.
    execute(QStringLiteral("X1.sdb"), QStringLiteral("insert into CapSet values (3, 1, 12, 'x', 'Tax', NULL, 'Less', 'Fourth')"));
    execute(QStringLiteral("X1.sdb"), QStringLiteral("insert into CapSet values (4, 2, 7, '', 'Other firm', '', '', '')"));
    settings::FrmDocCapSet& w = open();
    EXPECT_EQ(shown(), (QStringList{"", "", "", ""}));   // another company's row is not shown
    w.TxtFld2->setText(QStringLiteral("typed"));
    w.CboDoc->setCurrentIndex(w.CboDoc->findText(QStringLiteral("Purchase Return")));
    EXPECT_EQ(shown(), (QStringList{"Tax", "", "Less", "Fourth"}));
    // Item 0 is the sales invoice, where "typed" was entered but not saved. Coming back reads the
    // stored captions again, and the company has none for it.
    w.CboDoc->setCurrentIndex(0);
    EXPECT_EQ(shown(), (QStringList{"", "", "", ""}));

    // Saving a document type of the company that has no row adds one under the next key.
    w.TxtFld2->setText(QStringLiteral("GST"));
    boxes.Expect(QStringLiteral("Setting Saved."));
    EXPECT_TRUE(w.SaveCaptions());
    // Element 0 is the caption entered in TxtFld2, so the result starts at FldCap2 and not at
    // FldCap1.
    EXPECT_EQ(settings::ReadFooterCaptions(App::state().cnSetting, 1, 7)[0], QStringLiteral("GST"));
    // Keys 3 and 4 are taken, the latter by the other company, so the new row gets 5: the next key
    // is counted over the whole table.
    EXPECT_EQ(scalar(QStringLiteral("X1.sdb"), QStringLiteral("select CapSetId from CapSet where NewId = 1 and DocId = 7")).toInt(), 5);
}

TEST_F(DocCapSetTest, AFailedSaveShowsItsBoxAndStoresNothing)
{
    settings::FrmDocCapSet& w = open();
    w.TxtFld2->setText(QStringLiteral("VAT"));
    {
        WriteRefusal refusal(folder());
        reopenSettings();
        boxes.AnswerDefault();
        // Called directly because its result is checked, which a click on the button would not
        // give back.
        EXPECT_FALSE(w.SaveCaptions());
    }
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("Saving ")));
    EXPECT_EQ(rows(), QStringList());
}

} // namespace lclcost_test
