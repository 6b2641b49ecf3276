// The print settings windows driven through their controls: the margin window (document list,
// digits-only margins, the name check, one Frmt1 row per document type added or updated) and
// the format window (variants, their formats and stored choice, the heading, Save of the two
// PrnFrmt rows and its refusals).

#include "settings/PrintFormats.h"
#include "settings/frmPrnFrmt.h"
#include "settings/frmPrntFrmt.h"
#include "settings_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using settings::frmPrnFrmt;
using settings::frmPrntFrmt;

namespace {

class MarginWindow : public SettingsWindowTest<frmPrnFrmt> {
protected:
    // ASSERT_GE leaves only this helper, not the test that called it, so a missing caption is
    // reported here and the test goes on with the former choice.
    void choose(const QString& caption)
    {
        const int i = form->cmbDocName->findText(caption);
        ASSERT_GE(i, 0) << caption.toStdString();
        form->cmbDocName->setCurrentIndex(i);
    }
    // Sets the texts without any key events, so this does not exercise the digits-only rule; that
    // is tested with typed keys.
    void fill(const QString& name, const QString& top, const QString& bottom)
    {
        form->txtFrmtName->setText(name);
        form->txtTop->setText(top);
        form->txtBottom->setText(bottom);
    }
    // Reads through the shared format connection. An entry is name, top and bottom margin, as in
    // RV,2,3, and a document with more than one row would show as a longer list.
    QStringList rows(int docId)
    {
        QStringList out;
        auto rs = App::state().cnFormat.OpenRecordset(
            QStringLiteral("select FrmtName, TopMargin, BotMargin from Frmt1 where DocId = ? order by FrmtId"), {docId});
        for (; !rs.EOF_(); rs.MoveNext())
            out << rs[0].toString() + "," + rs[1].toString() + "," + rs[2].toString();
        return out;
    }
};

TEST_F(MarginWindow, ListsTheDocumentsInOrderWithNoneChosenAndSaveDisabled)
{
    frmPrnFrmt& f = open();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Document Print Margin Setting"));
    ASSERT_EQ(f.cmbDocName->count(), 30);
    EXPECT_EQ(f.cmbDocName->itemText(0), QStringLiteral("Crovani - Sales Invoice - Cash(Retail)"));
    // Captions are compared letter for letter, so the spelling here and the closing blank of item
    // 17 belong to the expected list; choose() finds this entry by the same text.
    EXPECT_EQ(f.cmbDocName->itemText(5), QStringLiteral("Rceipt Voucher"));
    // The item data is the document type under which the margins are stored, the 67 that later
    // tests pass to rows().
    EXPECT_EQ(f.cmbDocName->itemData(5).toInt(), 67);
    EXPECT_EQ(f.cmbDocName->itemText(17), QStringLiteral("Delivery Challan Standard "));
    EXPECT_EQ(f.cmbDocName->itemText(29), QStringLiteral("Sales bill pharma Retail"));
    EXPECT_EQ(f.cmbDocName->currentIndex(), -1);
    // Save has no document to write for until one is chosen; the next test sees it enabled after a
    // choice.
    EXPECT_FALSE(f.cmdSave->isEnabled());
    EXPECT_EQ(f.txtFrmtName->maxLength(), 10);
}

TEST_F(MarginWindow, SaveAddsOrUpdatesTheOneRowOfTheDocument)
{
    frmPrnFrmt& f = open();
    choose(QStringLiteral("Rceipt Voucher"));
    EXPECT_TRUE(f.cmdSave->isEnabled());
    EXPECT_EQ(f.txtFrmtName->text(), QStringLiteral("Default"));   // the row the company came with
    fill(QStringLiteral("RV"), QStringLiteral("2"), QStringLiteral("3"));
    boxes.Expect(QStringLiteral("Print Format Setting for selected doument saved."));
    f.cmdSave->click();
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation Message"));
    EXPECT_EQ(boxes.Last().icon, ui::vbInformation);
    EXPECT_EQ(rows(67), (QStringList{"RV,2,3"}));

    fill(QStringLiteral("RV2"), QStringLiteral("4"), QString());   // an empty margin is 0
    boxes.Expect(QStringLiteral("Print Format Setting for selected doument saved."));
    f.cmdSave->click();
    // Still one entry: the second save changed the row instead of adding another, and the empty
    // bottom margin became 0.
    EXPECT_EQ(rows(67), (QStringList{"RV2,4,0"}));

    // A document without a row gets one, Max(FrmtId) + 1; both entries of 87 show it.
    App::state().cnFormat.Execute(QStringLiteral("delete from Frmt1 where DocId = 87"));
    // Read after the delete, because the removed row may have held the highest key, and before the
    // save, which would raise the maximum itself.
    const int next = int(App::state().cnFormat.OpenRecordset(QStringLiteral("select max(FrmtId) from Frmt1"))[0].toInt()) + 1;
    choose(QStringLiteral("Sales Invoice (Appliances)"));
    EXPECT_EQ(f.txtFrmtName->text(), QString());
    EXPECT_EQ(f.txtTop->text(), QString());
    fill(QStringLiteral("APP"), QStringLiteral("1"), QStringLiteral("1"));
    boxes.Expect(QStringLiteral("Print Format Setting for selected doument saved."));
    f.cmdSave->click();
    EXPECT_EQ(rows(87), (QStringList{"APP,1,1"}));
    EXPECT_EQ(App::state().cnFormat.OpenRecordset(QStringLiteral("select FrmtId from Frmt1 where DocId = 87"))[0].toInt(), next);
    // Another document is shown in between, so the "APP" found next must have been read from the
    // stored row and not left in the box by the entry just saved.
    choose(QStringLiteral("Rceipt Voucher"));
    choose(QStringLiteral("Sales Invoice (PrdNos)"));
    EXPECT_EQ(f.txtFrmtName->text(), QStringLiteral("APP"));
}

TEST_F(MarginWindow, AnEmptyNameIsRefusedAndLettersNeverReachTheMargins)
{
    frmPrnFrmt& f = open();
    choose(QStringLiteral("Rceipt Voucher"));
    fill(QString(), QStringLiteral("2"), QStringLiteral("3"));
    boxes.Expect(QStringLiteral("Enter format name."));
    f.cmdSave->click();
    // The title is compared exactly and begins with a small letter here, unlike the one shown
    // after a successful save.
    EXPECT_EQ(boxes.Last().title, QStringLiteral("validation Message"));
    // The refused save leaves the row that came with the company, margins included.
    EXPECT_EQ(rows(67), (QStringList{"Default,0,0"}));

    f.txtTop->clear();
    f.txtTop->setFocus();
    // Of the six keys only the digits 1 and 2 are taken; the letters, the minus sign and the blank
    // are dropped, so no negative margin can be typed.
    QTest::keyClicks(f.txtTop, QStringLiteral("1a-2 b"));
    EXPECT_EQ(f.txtTop->text(), QStringLiteral("12"));
}

// Replaces the graphics formats of the voucher documents by two known ones for document 67, so the
// tests can name their keys, 900 and 901. The text formats stay as the program delivers them.
class FormatWindow : public SettingsWindowTest<frmPrntFrmt> {
protected:
    void SetUp() override
    {
        // Has to come first, since it opens the data set connection that the statements below use.
        SettingsWindowTest<frmPrntFrmt>::SetUp();
        // Graphics formats of the receipt voucher in place of the program's own voucher formats.
        App::state().cnDatSet.Execute(QStringLiteral("delete from FrmtList where WinText = 'W' and DocId between 62 and 71"));
        App::state().cnDatSet.Execute(QStringLiteral(
            "insert into FrmtList (FrmtListId, DocId, FormName, FrmtName, FrmtUsrName, FrmtDesc, WinText) values "
            "(900, 67, 'Receipt Voucher', 'RptRVWP.rpt', 'Receipt Voucher (WP)', 'Receipt voucher on plain paper', 'W'), "
            "(901, 67, 'Receipt Voucher', 'RptRVWP2.rpt', 'Receipt Voucher two parts', 'Two parts', 'W')"));
    }
    // Exactly one item must bear the name; none or several would leave it open which variant the
    // test is working on.
    void chooseDoc(const QString& name)
    {
        const auto found = form->lstPrnt->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        form->lstPrnt->setCurrentItem(found[0]);
    }
    // Qt sends activated only when a user picks an item, not when code sets the index, so it is
    // sent by hand to let the window react as it does to a real choice.
    void chooseIn(QComboBox* list, const QString& text)
    {
        const int i = list->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        list->setCurrentIndex(i);
        emit list->activated(i);
    }
    // Gives the rows of company 1, the graphics row (OldId 1) before the text row (OldId 2).
    QStringList prnFrmt(int docId)
    {
        QStringList out;
        auto rs = App::state().cnSetting.OpenRecordset(
            QStringLiteral("select PrnFrmtId, OldId, FrmtName, FrmtListId, FormListId, RptHdng from PrnFrmt where "
                           "NewId = 1 and DocId = ? order by OldId"),
            {docId});
        for (; !rs.EOF_(); rs.MoveNext()) {
            QStringList f;
            // Starts at 1 to leave out the key in column 0. An entry is therefore OldId, FrmtName,
            // FrmtListId, FormListId and heading.
            for (int i = 1; i < 6; ++i)
                f << rs[i].toString();
            out << f.join(QLatin1Char('|'));
        }
        return out;
    }
};

TEST_F(FormatWindow, AnEmptyCatalogueSaysSoAndSaveAsksForADocument)
{
    App::state().cnSetting.Execute(QStringLiteral("delete from PrnFrmt"));
    App::state().cnDatSet.Execute(QStringLiteral("delete from FormList"));
    // Announced before open(), because the window shows this box while it loads.
    boxes.Expect(QStringLiteral("Sorry no records"));
    frmPrntFrmt& f = open();
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Print Format"));
    EXPECT_EQ(f.lstPrnt->count(), 0);
    boxes.Expect(QStringLiteral("Select one item form list "));
    f.cmdsave->click();
    EXPECT_EQ(boxes.Last().icon, ui::vbInformation);
    // The table was emptied at the start, so a row here could come only from the refused save.
    EXPECT_EQ(App::state().cnSetting.OpenRecordset(QStringLiteral("select count(*) from PrnFrmt where DocId = 67"))[0].toInt(), 0);
}

TEST_F(FormatWindow, SaveKeepsOneRowPerModeWithTheHeadingCutToThirty)
{
    App::state().cnSetting.Execute(QStringLiteral("delete from PrnFrmt"));
    frmPrntFrmt& f = open();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Document Print Format Definition"));
    EXPECT_EQ(f.lstPrnt->currentRow(), 0);   // the first variant is chosen at once
    chooseDoc(QStringLiteral("Receipt Voucher (WP)"));
    EXPECT_EQ(f.intFrmtDocId, 67);
    ASSERT_EQ(f.cboPrnt->count(), 2);
    // Formats are listed but none is chosen, since no stored row names one.
    EXPECT_EQ(f.cboPrnt->currentIndex(), -1);
    EXPECT_EQ(f.cboText->count(), 3);
    chooseIn(f.cboPrnt, QStringLiteral("Receipt Voucher (WP)"));
    EXPECT_EQ(f.txtPrnt->text(), QStringLiteral("Receipt voucher on plain paper"));
    EXPECT_EQ(f.Label4->text(), QStringLiteral("RptRVWP.rpt"));
    chooseIn(f.cboText, QStringLiteral("Voucher5X6 (9)"));
    // The text has 41 characters and loses its last one here. The save keeps the first 30, "Cash
    // and Bank Receipts of the " with its closing blank, so the comparison also fails if that
    // blank is trimmed.
    const QString forty = QStringLiteral("Cash and Bank Receipts of the Main Branch").left(40);
    ASSERT_EQ(forty.size(), 40);
    f.txtNewName->setText(forty);
    boxes.Expect(QStringLiteral("Record saved"));
    f.cmdsave->click();
    EXPECT_EQ(boxes.Last().icon, ui::vbInformation);
    // Looked up by name because the key comes from the delivered catalogue; both rows of a variant
    // carry it.
    const QString formListId = QString::number(
        App::state().cnDatSet.OpenRecordset(QStringLiteral("select FormListId from FormList where FormUsrName = 'Receipt Voucher (WP)'"))[0].toInt());
    // The graphics row holds the report file, format 900 and the heading. The text row holds 9,
    // the number in brackets in "Voucher5X6 (9)", and format 227, and its heading stays empty.
    EXPECT_EQ(prnFrmt(67), (QStringList{"1|RptRVWP.rpt|900|" + formListId + "|" + forty.left(30),
                                        "2|9|227|" + formListId + "|"}));
    EXPECT_EQ(App::state().cnSetting.OpenRecordset(QStringLiteral("select PrnFrmtId from PrnFrmt order by OldId"))[0].toInt(), 1);

    // A second save with another text format and no heading adds no row.
    chooseIn(f.cboText, QStringLiteral("Voucher8X6 (8)"));
    // An emptied heading has to overwrite the stored one, not leave it standing.
    f.txtNewName->clear();
    boxes.Expect(QStringLiteral("Record saved"));
    f.cmdsave->click();
    EXPECT_EQ(prnFrmt(67), (QStringList{"1|RptRVWP.rpt|900|" + formListId + "|", "2|8|225|" + formListId + "|"}));

    // Shown again: the stored choice and heading; another format shows its own (empty) heading.
    App::state().cnSetting.Execute(QStringLiteral("update PrnFrmt set RptHdng = 'Receipts' where OldId = 1"));
    // Choosing the variant that is already current would change nothing in the list, so another
    // one is visited first to make the window read the changed heading.
    chooseDoc(QStringLiteral("Cash Deposit"));
    chooseDoc(QStringLiteral("Receipt Voucher (WP)"));
    EXPECT_EQ(f.cboPrnt->currentText(), QStringLiteral("Receipt Voucher (WP)"));
    EXPECT_EQ(f.txtNewName->text(), QStringLiteral("Receipts"));
    EXPECT_EQ(f.cboText->currentText(), QStringLiteral("Voucher8X6 (8)"));
    EXPECT_EQ(f.intWinFrmtId, 900);
    // The heading belongs to the stored format only. Switching to the other format shows an empty
    // box, and switching back brings "Receipts" again without any save between.
    chooseIn(f.cboPrnt, QStringLiteral("Receipt Voucher two parts"));
    EXPECT_EQ(f.txtNewName->text(), QString());
    chooseIn(f.cboPrnt, QStringLiteral("Receipt Voucher (WP)"));
    EXPECT_EQ(f.txtNewName->text(), QStringLiteral("Receipts"));
}

TEST_F(FormatWindow, WithoutAGraphicsFormatOnlyTheTextRowIsKeptAndATypedTextChoosesNothing)
{
    App::state().cnSetting.Execute(QStringLiteral("delete from PrnFrmt"));
    frmPrntFrmt& f = open();
    chooseDoc(QStringLiteral("Cash Deposit"));
    // Cash Deposit is document 62, within the range whose graphics formats SetUp removed, and the
    // two it added belong to 67.
    EXPECT_EQ(f.cboPrnt->count(), 0);
    EXPECT_EQ(f.txtNewName->text(), QString());
    // Changes only the text in the box. The listed items carry a number in brackets, so this text
    // equals none of them.
    f.cboText->setEditText(QStringLiteral("Voucher8X6"));   // typed, matching no item
    boxes.Expect(QStringLiteral("Record saved"));
    f.cmdsave->click();
    // There is no entry with OldId 1, as no graphics format exists to store. The text row is
    // written with its format, its FormListId and its heading empty.
    EXPECT_EQ(prnFrmt(62), (QStringList{"2||||"}));   // the keys only
    chooseIn(f.cboText, QStringLiteral("Voucher8X6 (55)"));
    boxes.Expect(QStringLiteral("Record saved"));
    f.cmdsave->click();
    // This time a real choice has been stored. Text that matches nothing must neither add a row
    // nor wipe out format 55 with its key 220.
    f.cboText->setEditText(QStringLiteral("nothing like it"));
    boxes.Expect(QStringLiteral("Record saved"));
    f.cmdsave->click();
    EXPECT_EQ(prnFrmt(62).size(), 1);
    // Only the start is compared, which leaves out the FormListId taken from the catalogue.
    EXPECT_TRUE(prnFrmt(62)[0].startsWith(QStringLiteral("2|55|220|")));
}

} // namespace
