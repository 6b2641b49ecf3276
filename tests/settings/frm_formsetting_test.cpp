// The entry-form settings window driven through its controls, its options panel with a fake
// reader, and the option string a save composes over the stored one.

#include "settings/FormOpt.h"
#include "settings/FormSetting.h"
#include "settings/frmFormSetting.h"
#include "lib/KeyConventions.h"
#include "settings_fixture.h"
#include "shell/frame/FormRegistry.h"
#include "support/Windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace formsetting_test {

using settings::Opt;

// Works the window as a user would and then reads the FormDef row of the menu item, so a test can
// compare the stored string character by character. The helpers that touch controls go through
// form and need open() first.
class FormSettingTest : public SettingsWindowTest<settings::frmFormSetting> {
protected:
    void showItem(const QString& caption)
    {
        // Matched exactly because several captions begin alike, such as "Sales Invoice -
        // Wholesale" and "Sales Invoice - Retail". Making the item current is what shows its
        // panel.
        const auto found = form->lstFrmSet->findItems(caption, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << caption.toStdString();
        form->lstFrmSet->setCurrentItem(found.first());
    }
    // Chooses a variant as the user does (which shows its panel).
    void chooseVariant(const QString& caption)
    {
        const int i = form->cboFrmSet->findText(caption);
        ASSERT_GE(i, 0) << caption.toStdString();
        form->cboFrmSet->setCurrentIndex(i);
        // Qt sends activated for a choice made by the user and not for setCurrentIndex, so it is
        // emitted by hand to let the window react.
        emit form->cboFrmSet->activated(i);
    }
    // The same for the option lists of the panel, some of which show or hide other controls when
    // they change.
    static void choose(QComboBox* box, const QString& caption)
    {
        const int i = box->findText(caption);
        ASSERT_GE(i, 0) << caption.toStdString();
        box->setCurrentIndex(i);
        emit box->activated(i);
    }
    // Saves through the button, expecting the two boxes of a save.
    void save()
    {
        // Both boxes come up within the click, first the confirmation and then the help text, so
        // they are queued in that order. A test that calls save() must expect both to be used up.
        boxes.Expect(QString::fromLatin1(settings::kFormSavedText));
        boxes.Expect(settings::FormSavedHelpText());
        form->cmdsave->click();
    }

    // A default-built Row stands for "no such row": formDefId stays 0, which the quotation test
    // uses to show that a refused save wrote nothing.
    struct Row {
        int formDefId = 0;
        int formListId = 0;
        QString formName, ext1, capQty1, capCol1;
    };
    // Looks the row up by menu name for company 1 and year 1. The form name would not do, since a
    // save can change it.
    Row row(const QString& menuName)
    {
        Row r;
        auto rs = App::state().cnSetting.OpenRecordset(
            QStringLiteral("select FormDefId, FormListId, FormName, Ext1, CapQty1, CapCol1 from FormDef where MenuName = ? "
                           "and NewId = 1 and OldId = 1"),
            {menuName});
        if (rs.EOF_())
            return r;
        r.formDefId = int(rs[0].toInt());
        r.formListId = int(rs[1].toInt());
        r.formName = rs[2].toString();
        r.ext1 = rs[3].toString();
        r.capQty1 = rs[4].toString();
        r.capCol1 = rs[5].toString();
        return r;
    }
};

TEST_F(FormSettingTest, WholesaleSwitchedToThePharmaInvoiceKeepsItsRowAndWritesTheShownPositions)
{
    settings::frmFormSetting& w = open();
    EXPECT_EQ(w.Caption(), QStringLiteral("Form Setting"));
    EXPECT_EQ(w.lstFrmSet->count(), 11);
    // The first item is already current after opening, with the variant, help text and controls of
    // its stored form.
    EXPECT_EQ(w.lstFrmSet->currentItem()->text(), QStringLiteral("Sales Invoice - Wholesale"));
    EXPECT_EQ(w.cboFrmSet->currentText(), QStringLiteral("Sales Invoice - Godown in header."));
    EXPECT_EQ(w.txtFrmSet->text(), QStringLiteral("Standard sales bill; godown in the header."));
    EXPECT_TRUE(w.cboTaxOpt->isVisibleTo(&w));
    EXPECT_EQ(w.cboTaxOpt->currentText(), QStringLiteral("Tax in products"));
    EXPECT_FALSE(w.cboTaxWhat->isVisibleTo(&w));

    chooseVariant(QStringLiteral("Sales Invoice - Pharma - New"));
    // Choosing a variant shows its lists at once, before anything is saved.
    EXPECT_TRUE(w.cboTaxWhat->isVisibleTo(&w));
    EXPECT_FALSE(w.Frame2->isVisibleTo(&w));   // shown once the item is saved with this variant
    EXPECT_FALSE(w.chkFreeQty->isVisibleTo(&w));
    choose(w.cboTaxOpt, QStringLiteral("Tax in footer."));
    choose(w.cboTaxWhat, QStringLiteral("Tax on Rate."));
    testsupport::ExpectPictureShows(&w, QStringLiteral("frmFormSetting"), {w.lstFrmSet, w.cboFrmSet, w.cboTaxOpt, w.cboTaxWhat});
    save();
    EXPECT_EQ(boxes.boxes()[0].icon, ui::vbInformation);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Help message"));
    EXPECT_EQ(boxes.Last().text,
              QStringLiteral("The new setting will not changed the values of already saved data as per your new setting."
                             "You need to edit the vouchers and save them to update the values as per your new settings."));

    const Row r = row(QStringLiteral("mnuSales1"));
    // The row keeps its key 1 while its form name and list entry change: switching the variant
    // updates the row and does not replace it.
    EXPECT_EQ(r.formDefId, 1);
    EXPECT_EQ(r.formListId, 7);
    EXPECT_EQ(r.formName, QStringLiteral("FrmSalesPhrmI"));
    // Positions 4 and 6 take the choices; every other stored character stays
    // ("112221222221000020020").
    EXPECT_EQ(r.ext1, QStringLiteral("112122222221000020020"));
    // The reader finds the row by the form name, so this also shows that the new name was saved
    // together with the string.
    EXPECT_EQ(settings::ReadFormOpts(QStringLiteral("FrmSalesPhrmI")).Digit(settings::formopt::kTaxPos), 1);

    // Shown again, the item's stored pharma invoice shows the frame of the add-other column.
    showItem(QStringLiteral("Sales Invoice - Retail"));
    showItem(QStringLiteral("Sales Invoice - Wholesale"));
    EXPECT_EQ(w.cboFrmSet->currentText(), QStringLiteral("Sales Invoice - Pharma - New"));
    EXPECT_TRUE(w.Frame2->isVisibleTo(&w));
    EXPECT_EQ(w.cboTaxOpt->currentText(), QStringLiteral("Tax in footer."));
    // Position 20 holds "2", add-on free goods, which only goes with the tax in the products.
    EXPECT_FALSE(w.optOth2->isVisibleTo(&w));
    // The stored "2" belongs to a button that is hidden with this tax position. None of the three
    // is ticked, rather than another one standing in for it.
    EXPECT_FALSE(w.optOth1->isChecked() || w.optOth2->isChecked() || w.optOth3->isChecked());
    // With the tax back in the products the button is offered again, and the "2" can be chosen and
    // saved.
    choose(w.cboTaxOpt, QStringLiteral("Tax in products"));
    EXPECT_TRUE(w.optOth2->isVisibleTo(&w));
    w.optOth2->setChecked(true);
    save();
    // mid() counts from 0, so index 19 is position 20.
    EXPECT_EQ(row(QStringLiteral("mnuSales1")).ext1.mid(19, 1), QStringLiteral("2"));
}

TEST_F(FormSettingTest, SaveWithoutAVariantIsRefusedAndAFirstSaveAddsTheRow)
{
    // Removes the row of one menu item, so that the window meets an item nobody has set up yet.
    execute(QStringLiteral("X1.sdb"), QStringLiteral("delete from FormDef where MenuName = 'mnuQtn1'"));
    settings::frmFormSetting& w = open();
    showItem(QStringLiteral("Quotation"));
    // Without a row there is no variant to select, hence no help text and no option controls.
    EXPECT_EQ(w.cboFrmSet->currentIndex(), -1);
    EXPECT_EQ(w.txtFrmSet->text(), QString());
    EXPECT_FALSE(w.cboTaxOpt->isVisibleTo(&w));
    boxes.Expect(QStringLiteral("Please select item form combo"));
    w.cmdsave->click();
    EXPECT_EQ(boxes.Last().icon, ui::vbInformation);
    // The refused save must not leave a half-filled row behind.
    EXPECT_EQ(row(QStringLiteral("mnuQtn1")).formDefId, 0);

    chooseVariant(QStringLiteral("Quotation"));
    save();
    const Row added = row(QStringLiteral("mnuQtn1"));
    EXPECT_EQ(added.formDefId, 12);
    EXPECT_EQ(added.formName, QStringLiteral("frmQuatation"));
    // Nothing showed: a new row's string has no character.
    EXPECT_EQ(added.ext1, QString());
    // The second save finds the row the first one added: the key stays 12 and the table stays at
    // 11 rows.
    save();
    EXPECT_EQ(row(QStringLiteral("mnuQtn1")).formDefId, 12);
    EXPECT_EQ(scalar(QStringLiteral("X1.sdb"), QStringLiteral("select count(*) from FormDef")).toInt(), 11);
}

TEST_F(FormSettingTest, ABoxTickedForOneItemAndHiddenForTheNextStaysOutOfItsString)
{
    settings::frmFormSetting& w = open();
    showItem(QStringLiteral("Sales Invoice - Standard"));
    ASSERT_TRUE(w.chkExcise->isVisibleTo(&w));
    // Sets two controls that the next item does not show. Since a hidden control keeps its value,
    // a save that looked at the values alone would carry them over into the wrong row.
    w.chkExcise->setChecked(true);
    w.txtPack->setText(QStringLiteral("Pack of"));
    showItem(QStringLiteral("Sales Invoice - Wholesale"));
    EXPECT_FALSE(w.chkExcise->isVisibleTo(&w));
    EXPECT_TRUE(w.chkExcise->isChecked());   // a hidden box keeps its value
    save();
    const Row r = row(QStringLiteral("mnuSales1"));
    // Index 13 is position 14. It keeps the stored "0" although the hidden box is still ticked.
    EXPECT_EQ(r.ext1.mid(13, 1), QStringLiteral("0"));   // excise as stored
    EXPECT_EQ(r.capQty1, QString());                       // the packing caption was not shown
    EXPECT_EQ(r.formName, QStringLiteral("frmSalesBill"));
}

TEST_F(FormSettingTest, ThePurchaseColumnCaptionKeepsTheFirstTenCharactersOfCapCol1)
{
    // The stored value is "KEEP THIS " with 10 characters, then "Old caption" filled to 20, then
    // "1" for the tick.
    execute(QStringLiteral("X1.sdb"),
            QStringLiteral("update FormDef set CapCol1 = 'KEEP THIS Old caption         1' where MenuName = 'mnuPurch1'"));
    settings::frmFormSetting& w = open();
    showItem(QStringLiteral("Purchase"));
    EXPECT_EQ(w.cboFrmSet->currentText(), QStringLiteral("Purchase bill - with settings"));
    // The caption is shown with its trailing blanks, just as characters 11 to 30 hold it. The last
    // character, "1", ticks the box checked next.
    EXPECT_EQ(w.txtCol1->text(), QStringLiteral("Old caption         "));
    EXPECT_TRUE(w.chkAddInTot->isChecked());
    w.txtCol1->setText(QStringLiteral("Insurance"));
    w.chkAddInTot->setChecked(false);
    // The leading blank must be dropped, or position 17 would not get the "3".
    w.txtDecRate->setText(QStringLiteral(" 3"));
    testsupport::SavePicture(&w, QStringLiteral("frmFormSetting-purchase"));
    save();
    const Row r = row(QStringLiteral("mnuPurch1"));
    // The first ten characters belong to something the window does not show, so they have to come
    // through a save unchanged.
    EXPECT_EQ(r.capCol1, QStringLiteral("KEEP THIS Insurance           0"));
    EXPECT_EQ(r.ext1.mid(16, 1), QStringLiteral("3"));
}

// The panel alone, with rows given by the test.
class PanelTest : public ::testing::Test {
protected:
    // Stands in for the FormDef table, keyed by form name. It is declared before the panel because
    // the panel's reader uses it.
    std::map<QString, settings::FormRowText> rows;
    // The reader looks into the map at each call, so a test may fill in rows after the panel
    // exists. A name without an entry gives an empty row text, like a form that has no row.
    settings::FormSettingPanel panel{[this](const QString& name) {
        auto it = rows.find(name);
        return it == rows.end() ? settings::FormRowText{} : it->second;
    }};

    // Lists the visible controls in the order of Opt, so the expected lists in the tests have to
    // follow that order too.
    QStringList shown() const
    {
        // The names stand in the order of the Opt values and are picked by index. A new option
        // needs its name at the same place here, or every later name would be wrong.
        static const char* names[] = {"EntColOpt", "DiscOpt", "TaxOpt", "TaxWhat", "FreeQty", "TaxExump", "MRP", "AOBT",
                                      "Excise", "Ins", "Disc2", "PrdList", "Pack", "AddInTot", "RateForAdd", "DCMore",
                                      "Qty2Sys", "QtyBreak", "DecRate", "PackCaption", "Col1", "Frame2", "Oth2"};
        QStringList out;
        for (int i = 0; i < settings::kOptCount; ++i)
            if (panel.visible(Opt(i)))
                out << QString::fromLatin1(names[i]);
        return out;
    }
    // A negative index means that nothing is chosen and gives an empty text, which also avoids
    // reading before the start of the items.
    QString chosenText(Opt o) const
    {
        const auto& c = panel.at(o);
        return c.chosen < 0 ? QString() : c.items[size_t(c.chosen)].first;
    }
};

TEST_F(PanelTest, EachStoredFormNameShowsItsOwnControls)
{
    // The last two cases show no controls. "frmsalesbill" differs from the first entry in case
    // alone: the panel compares names exactly, while ReadFormExt1 ignores case.
    const struct {
        const char* form;
        QStringList shown;
    } cases[] = {
        {"frmSalesBill", {"TaxOpt", "FreeQty", "MRP"}},
        {"FrmSalesRet", {"MRP"}},
        {"FrmPurRet", {"FreeQty"}},
        {"FrmSalPrdNo", {"DiscOpt"}},
        {"frmDC", {"Pack", "PackCaption"}},
        {"FrmSalNRetTP", {"TaxOpt"}},
        {"frmPur", {"TaxOpt", "TaxWhat", "FreeQty", "Oth2"}},
        {"FrmPurPhrmI", {"TaxOpt", "TaxWhat", "Oth2"}},
        {"FrmSalesPhrmI", {"TaxOpt", "TaxWhat", "Frame2", "Oth2"}},
        {"FrmPurNew", {"EntColOpt", "DiscOpt", "TaxOpt", "FreeQty", "TaxExump", "AOBT", "Excise", "Ins", "Disc2",
                       "PrdList", "Pack", "AddInTot", "RateForAdd", "DecRate", "PackCaption", "Col1"}},
        {"frmSalBilNew", {"EntColOpt", "DiscOpt", "TaxOpt", "FreeQty", "TaxExump", "MRP", "Excise", "Ins", "Disc2",
                          "PrdList", "Pack", "AddInTot", "RateForAdd", "DCMore", "Qty2Sys", "QtyBreak", "DecRate",
                          "PackCaption", "Col1"}},
        {"FrmSalCounterTP", {}},
        {"frmsalesbill", {}},   // compared exactly
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        panel.Open();
        panel.ShowStoredPanel(QString::fromLatin1(c.form));
        // Comparing the whole list makes an extra control fail as well as a missing one.
        EXPECT_EQ(shown(), c.shown);
    }
}

TEST_F(PanelTest, AFormWithoutARowShowsTheDefaults)
{
    panel.Open();
    panel.ShowStoredPanel(QStringLiteral("FrmPurNew"));
    EXPECT_EQ(chosenText(Opt::TaxOpt), QStringLiteral("Tax in products"));
    EXPECT_EQ(chosenText(Opt::EntColOpt), QStringLiteral("Without shortage of qty"));
    EXPECT_EQ(chosenText(Opt::DiscOpt), QStringLiteral("Discount on Quantity"));
    // With an empty string this box is ticked while the ones below are not, so an empty row does
    // not simply mean "everything off".
    EXPECT_TRUE(panel.at(Opt::AOBT).checked);
    for (Opt o : {Opt::FreeQty, Opt::TaxExump, Opt::Excise, Opt::Ins, Opt::Disc2, Opt::PrdList, Opt::Pack})
        EXPECT_FALSE(panel.at(o).checked) << int(o);

    // The same form with the same empty row, but reached by choosing the variant: these four boxes
    // now start ticked, whereas the stored panel above left them unticked.
    panel.ShowVariantPanel(QStringLiteral("Purchase bill - with settings"), QStringLiteral("FrmPurNew"), QString());
    for (Opt o : {Opt::Excise, Opt::Ins, Opt::Disc2, Opt::PrdList})
        EXPECT_TRUE(panel.at(o).checked) << int(o);

    panel.ShowVariantPanel(QStringLiteral("Sales Invoice - Pharma - New"), QStringLiteral("FrmSalesPhrmI"), QString());
    EXPECT_EQ(chosenText(Opt::TaxWhat), QStringLiteral("Tax on MRP"));
}

TEST_F(PanelTest, ReadsTheRowOfTheFormTheVariantOrPanelNames)
{
    // The string has a letter at position 17 and the caption value is built of ten digits, the
    // caption and a "1", so the test can tell which part ends up in which control.
    rows[QStringLiteral("frmSalBilNew")] = {QStringLiteral("3140100001000001A110011010"), QStringLiteral("Pk"),
                                            QStringLiteral("0123456789Extra col           1")};
    rows[QStringLiteral("frmSalesBillDG")] = {QStringLiteral("0000100000100"), {}, {}};
    panel.Open();
    // This variant has its own row and yet the tax list follows the row of another form, so both
    // rows are filled in.
    panel.ShowVariantPanel(QStringLiteral("Sales Invoice - Godown is product wise."), QStringLiteral("frmSalesBillDG"), QString());
    EXPECT_EQ(shown(), (QStringList{"TaxOpt", "FreeQty", "MRP"}));
    EXPECT_EQ(chosenText(Opt::TaxOpt), QStringLiteral("Tax in products"));   // "0" at position 4 of frmSalBilNew's row
    EXPECT_TRUE(panel.at(Opt::FreeQty).checked);
    EXPECT_TRUE(panel.at(Opt::MRP).checked);

    panel.ShowVariantPanel(QStringLiteral("Sales Invoice - Standard with settings"), QStringLiteral("frmSalBilNew"), QString());
    EXPECT_EQ(chosenText(Opt::EntColOpt), QStringLiteral("Liters"));
    EXPECT_EQ(chosenText(Opt::DiscOpt), QStringLiteral("Discount on Amount"));
    // The box shows the stored character as it is, even a letter. It turns into "0" when the
    // string is composed, as checked below.
    EXPECT_EQ(panel.at(Opt::DecRate).text, QStringLiteral("A"));
    EXPECT_EQ(panel.at(Opt::PackCaption).text, QStringLiteral("Pk"));
    EXPECT_FALSE(panel.visible(Opt::TaxWhat));
    EXPECT_TRUE(panel.visible(Opt::Col1));

    // A letter in the decimals box saves 0 there.
    const QString ext1 = settings::ComposeFormExt1Over(QString(), panel.Choices(), panel.ShownPositions());
    // Index 16 is position 17, the decimals. The stored string passed in was empty, so this "0"
    // comes from composing.
    EXPECT_EQ(ext1.mid(16, 1), QStringLiteral("0"));

    // Any other caption hides the lists and boxes of the standard forms (the tax-exempted box
    // is not among them).
    panel.ShowVariantPanel(QStringLiteral("Quotation"), QStringLiteral("frmQuatation"), QString());
    EXPECT_EQ(shown(), QStringList{"TaxExump"});

    // There is no row for this form in the map, so the tick must come from the string passed in,
    // whose one "1" stands at position 18.
    panel.ShowVariantPanel(QStringLiteral("Sales Invoice (Retail) - Counter"), QStringLiteral("FrmSalCounter"),
                           QStringLiteral("00000000000000000100"));
    // The tax-exempted box is still visible from the panels before, because this variant does not
    // hide it either.
    EXPECT_EQ(shown(), (QStringList{"TaxExump", "PrdList"}));
    EXPECT_TRUE(panel.at(Opt::PrdList).checked);
}

TEST(ComposeFormExt1Over, OnlyTheShownPositionsReplaceTheStoredCharacters)
{
    // Makes more choices than any single case shows, so a choice whose position is not listed must
    // leave no trace in the result.
    settings::FormOptChoices c;
    c.entCols = 4;
    c.taxPos = 1;
    c.freeQty = true;
    c.excise = true;
    c.addOth = 2;
    // With positions 5, 14 and 20 shown, free quantity turns "2" into "1", excise "9" into "1" and
    // add-other "9" into "2", and all else stays. With position 4 shown over "12", the gap at
    // position 3 is filled with a blank to give "12 1".
    const struct {
        const char* stored;
        std::vector<int> shown;
        const char* expected;
    } cases[] = {
        // Nothing shown: the stored string as it is, with its length and its characters at 3, 7-9.
        {"21222X222222999929992", {}, "21222X222222999929992"},
        {"21222X222222999929992", {1, 3, 4}, "41412X222222999929992"},
        {"21222X222222999929992", {4}, "21212X222222999929992"},
        {"21222X222222999929992", {5, 14, 20}, "21221X222222919929922"},
        // A shown position past the end: blanks up to it, nothing after it.
        {"12", {4}, "12 1"},
        {"", {}, ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.expected);
        EXPECT_EQ(settings::ComposeFormExt1Over(QString::fromLatin1(k.stored), c, k.shown), QString::fromLatin1(k.expected));
    }
}

} // namespace formsetting_test

namespace formsetting_test {

TEST_F(FormSettingTest, ACatalogueWithoutMenuItemsSaysSoAndSaveAsksForAnItem)
{
    // Moves all menu items to another product number, which leaves the window's list without an
    // entry.
    App::state().cnDatSet.Execute(QStringLiteral("update MenuList set ProdId = 5"));
    // The box comes up while the window is being opened, so it has to be queued before open().
    boxes.Expect(QStringLiteral("Sorry no records"));
    settings::frmFormSetting& w = open();
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Print Format"));
    EXPECT_EQ(w.lstFrmSet->count(), 0);
    // Without an item the save stops at this message, ahead of the question for a variant that the
    // quotation test gets.
    boxes.Expect(QStringLiteral("Select one item form list "));
    w.cmdsave->click();
}

} // namespace formsetting_test

namespace formsetting_test {

// The wholesale item's tax position changed by keys in its dropped list and saved with Alt+S:
// the stored string changes at position 4 alone; its characters at 3 and 7 to 9 and its length
// stay as stored ("112221222221000020020").
TEST_F(FormSettingTest, ATaxPositionChangedByKeysWritesThatPositionAlone)
{
    // Installed on the whole application, so it has to be taken off again below or the tests that
    // follow would run with it.
    lib::InstallKeyConventions(*qApp);
    settings::frmFormSetting& w = open();
    w.activateWindow();
    // Keys go to the active window and its focused control, so the test cannot go on until the
    // window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_EQ(w.lstFrmSet->currentItem()->text(), QStringLiteral("Sales Invoice - Wholesale"));
    ASSERT_EQ(w.cboTaxOpt->currentText(), QStringLiteral("Tax in products"));
    w.cboTaxOpt->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.cboTaxOpt, Qt::Key_F4);   // the list opens on a key
    // Lets the dropped list appear before its visibility is checked.
    QCoreApplication::processEvents();
    ASSERT_TRUE(w.cboTaxOpt->view()->isVisible());
    // While the list is open the keys belong to its view and not to the box. One step up from "Tax
    // in products" lands on "Tax in footer.", and Return accepts it.
    QTest::keyClick(w.cboTaxOpt->view(), Qt::Key_Up);
    QTest::keyClick(w.cboTaxOpt->view(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.cboTaxOpt->currentText(), QStringLiteral("Tax in footer."));
    boxes.Expect(QString::fromLatin1(settings::kFormSavedText));
    boxes.Expect(settings::FormSavedHelpText());
    // Sent to whichever control has the focus after the list has closed, as the shortcut has to
    // work from there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    QCoreApplication::processEvents();
    lib::RemoveKeyConventions(*qApp);
    EXPECT_EQ(boxes.Texts().size(), 2);
    // Position 4 goes from "2" to "1". Position 6 keeps its "1", since this variant does not show
    // the tax-on list.
    EXPECT_EQ(row(QStringLiteral("mnuSales1")).ext1, QStringLiteral("112121222221000020020"));
    EXPECT_EQ(settings::ReadFormOpts(QStringLiteral("frmSalesBill")).Digit(settings::formopt::kTaxPos), 1);
}

// Opened in the main window at its own size, every panel shows each of its controls whole:
// none shorter or narrower than it needs, none over another. The pictures go to the build
// folder (frmFormSetting-<item>.png).
TEST_F(FormSettingTest, EachPanelIsReadableAtTheOpeningSize)
{
    shell::FormRegistry& forms = shell::FormRegistry::global();
    // The window is opened through the registry as in the running program, so the registry needs
    // its maker and, further down, the area to place it in.
    forms.Register(QStringLiteral("frmFormSetting"), [] { return new settings::frmFormSetting; });
    QMainWindow main;
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.resize(1280, 900);
    forms.SetMdiArea(area);
    main.show();
    // Sizes and positions are settled once the main window is on the screen, so nothing is
    // measured before that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    auto* w = qobject_cast<settings::frmFormSetting*>(forms.Open(shell::OpenRequest(QStringLiteral("frmFormSetting"))));
    ASSERT_NE(w, nullptr);
    // It opens inside the main window at the size its largest panel needs, and keeps it.
    const QSize opening = w->size();
    // The window's corner is translated into the area's coordinates, so this checks the whole
    // window and not just its size.
    EXPECT_TRUE(area->rect().contains(QRect(w->mapTo(area, QPoint(0, 0)), opening)));

    // Collected anew for each item, as every panel shows other controls. Those directly inside a
    // group box are left out, and the box is measured in their place.
    const auto shownControls = [w] {
        QList<QWidget*> out;
        for (QWidget* c : testsupport::Controls(w))
            if (c->isVisibleTo(w) && !qobject_cast<QGroupBox*>(c->parentWidget()))
                out << c;
        return out;
    };
    for (const char* item : {"Sales Invoice - Standard", "Purchase", "Sales Invoice - Retail", "Delivery Challan"}) {
        SCOPED_TRACE(item);
        const auto found = w->lstFrmSet->findItems(QString::fromLatin1(item), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        w->lstFrmSet->setCurrentItem(found.first());
        QCoreApplication::processEvents();
        // Changing the panel must not resize the window: the opening size has to be enough for
        // each of these items.
        EXPECT_EQ(w->size(), opening);
        const QList<QWidget*> controls = shownControls();
        testsupport::ExpectPictureShows(w, QStringLiteral("frmFormSetting-") + QString::fromLatin1(item).remove(QLatin1Char(' ')),
                                        controls);
        for (QWidget* c : controls) {
            // minimumSizeHint is the least size Qt reckons the control needs to be shown whole, so
            // anything smaller would cut its text or frame.
            const QSize need = c->minimumSizeHint();
            EXPECT_GE(c->height(), need.height()) << c->objectName().toStdString() << " is squashed";
            EXPECT_GE(c->width(), need.width()) << c->objectName().toStdString() << " is cut";
            // Both rectangles are taken in the coordinates of the window; positions relative to
            // different parents could not be compared.
            const QRect area(c->mapTo(w, QPoint(0, 0)), c->size());
            // A control lies inside its own container by design, so pairs of ancestor and
            // descendant are skipped. For any other pair an overlap is an error, and the message
            // names both.
            for (QWidget* other : controls)
                if (other != c && !other->isAncestorOf(c) && !c->isAncestorOf(other)) {
                    EXPECT_FALSE(area.intersects(QRect(other->mapTo(w, QPoint(0, 0)), other->size())))
                        << c->objectName().toStdString() << " lies over " << other->objectName().toStdString();
                }
        }
    }
}

} // namespace formsetting_test
