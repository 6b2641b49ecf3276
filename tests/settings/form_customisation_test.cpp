// The entry-form customisation: the editor's Show, its Yes/No keys and Save, the reset from
// the settings template, and the default rows of SetDefFormDef.

#include "platform/ui/FlexGrid.h"
#include "settings/FormCustomisation.h"
#include "settings/MdlUpCustPharma.h"
#include "settings/frmFormDef.h"
#include "settings_fixture.h"
#include "support/Windows.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace formdef_test {

// Drives the window through its own controls and reads FormDef1 and FormDef2 straight from the
// settings database, so what the grids show and what is stored are checked apart. choose() goes
// through form and therefore needs open() first; the query helpers do not, which lets the
// SetDefFormDef tests run without a window.
class FormDefTest : public SettingsWindowTest<settings::frmFormDef> {
protected:
    // findText gives -1 for a name that is not in the list, and setCurrentIndex(-1) then clears
    // the selection. A misspelt name thus looks like "no document chosen" rather than failing
    // here.
    void choose(const QString& doc) { form->cboDoc->setCurrentIndex(form->cboDoc->findText(doc)); }

    // Starts at row 1 because row 0 holds the headings. A grid without data has Rows() == 1 and
    // gives an empty list.
    QStringList column(ui::FlexGrid* grid, int c) const
    {
        QStringList out;
        for (int r = 1; r < grid->Rows(); ++r)
            out << grid->TextMatrix(r, c);
        return out;
    }
    // Gives the first row with this caption, or -1. Row 0 is the heading and is not searched, so a
    // result above 0 means the caption was found.
    int rowOf(ui::FlexGrid* grid, const QString& caption) const
    {
        for (int r = 1; r < grid->Rows(); ++r)
            if (grid->TextMatrix(r, settings::frmFormDef::ColName) == caption)
                return r;
        return -1;
    }

    // Rows of a table as lines of their columns.
    QStringList dump(const QString& table, const QString& order)
    {
        QStringList out;
        // Table and column names cannot be bound as parameters, so they are put into the query
        // text. The order makes two dumps comparable line by line.
        for (auto rs = App::state().cnSetting.OpenRecordset(QStringLiteral("select * from %1 order by %2").arg(table, order));
             !rs.EOF_(); rs.MoveNext()) {
            QStringList cells;
            // A null is written out as <null>, so a column that changes from null to an empty
            // string shows up as a difference between two dumps.
            for (const db::Value& v : rs.Row())
                cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // "first-last" of the keys of a form's rows, and their number.
    QString keyRange(int formDef1Id)
    {
        // An aggregate without grouping gives one row even when nothing matches, so no EOF check
        // is needed. For a form without rows min and max are null and the result reads "- (0)".
        auto rs = App::state().cnSetting.OpenRecordset(
            QStringLiteral("select min(FormDef2Id), max(FormDef2Id), count(*) from FormDef2 where FormDef1Id = ?"), {formDef1Id});
        return QStringLiteral("%1-%2 (%3)").arg(rs[0].toString(), rs[1].toString(), rs[2].toString());
    }
    // The caption alone does not identify a row: "Tax", for one, occurs in both form 4 and form 5.
    // Without a match the result is an empty Value; the default form 4 is the pharma sales
    // invoice.
    db::Value required(const QString& caption, int formDef1Id = 4)
    {
        auto rs = App::state().cnSetting.OpenRecordset(
            QStringLiteral("select Required from FormDef2 where CtrlCaption = ? and FormDef1Id = ?"), {caption, formDef1Id});
        return rs.EOF_() ? db::Value() : rs[0];
    }
};

// Follows one document through the whole cycle: an empty Show, a Reset that fills the tables, a
// refused and an accepted key, and a Save. The later steps depend on the rows the reset created.
TEST_F(FormDefTest, ResetRegistersTheFormsAndCopiesTheTemplateThenNOnFreeQtyIsSaved)
{
    settings::frmFormDef& w = open();
    EXPECT_EQ(w.Caption(), QStringLiteral("Entry form customisation"));
    // Nothing is chosen at the start, and the tabs and Save stay disabled until a Show has run.
    EXPECT_EQ(w.cboDoc->currentIndex(), -1);
    EXPECT_FALSE(w.SSTab1->isEnabled());
    EXPECT_FALSE(w.cmdSave->isEnabled());
    EXPECT_EQ(w.FG->TextMatrix(0, 0), QStringLiteral("Field Name"));
    EXPECT_EQ(w.FGP->TextMatrix(0, 0), QStringLiteral("Field Nament"));
    EXPECT_EQ(w.FG->ColWidth(settings::frmFormDef::ColId), 0);

    // The template's forms belong to no company yet: two empty grids.
    choose(QStringLiteral("Sales Invoice Pharma"));
    w.cmdShow->click();
    EXPECT_TRUE(w.SSTab1->isEnabled());
    EXPECT_EQ(w.FG->Rows(), 1);
    EXPECT_EQ(w.FGP->Rows(), 1);

    // The box comes up inside click(), so its answer has to be queued beforehand.
    boxes.Expect(QStringLiteral("Reset completed."));
    w.cmdReset->click();
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Information message"));
    // The last cell is an empty string and not null, since dump would print a null as <null>.
    // SetDefFormDef leaves a single blank there instead.
    EXPECT_EQ(dump(QStringLiteral("FormDef1"), QStringLiteral("FormDef1Id")),
              (QStringList{"4|1|FrmSalesPhrmI|93|", "5|1|FrmPurPhrmI|92|", "6|1|FrmOpStkPhrm|99|"}));
    // New keys run on without a gap in the order of the forms: 254 + 50 = 304 starts form 5, 304 +
    // 35 = 339 starts form 6, and 339 + 4 - 1 = 342 is the last.
    EXPECT_EQ(keyRange(4), QStringLiteral("254-303 (50)"));
    EXPECT_EQ(keyRange(5), QStringLiteral("304-338 (35)"));
    EXPECT_EQ(keyRange(6), QStringLiteral("339-342 (4)"));
    // The 50 rows of form 4 are split between the two grids, 32 + 18, so no row is lost or shown
    // twice.
    EXPECT_EQ(w.FG->Rows() - 1, 32);
    EXPECT_EQ(w.FGP->Rows() - 1, 18);
    EXPECT_EQ(column(w.FGP, 0).mid(0, 3), (QStringList{"Prod code", "Free Qty", "Actual Rate"}));
    EXPECT_EQ(column(w.FGP, 1), QStringList(18, QStringLiteral("Yes")));

    const int freeQty = rowOf(w.FGP, QStringLiteral("Free Qty"));
    // The steps below place the cursor on this row, so the test stops here if the caption is
    // missing.
    ASSERT_GT(freeQty, 0);
    // The grid is itself a page of the tab control. It is brought to the front so the keys go to a
    // grid the user could see and the saved picture shows it.
    w.SSTab1->setCurrentWidget(w.FGP);
    w.FGP->SetRowCol(freeQty, settings::frmFormDef::ColRequired);
    boxes.Expect(QStringLiteral("Please press either 'Y' or 'N'"));
    // A wrong key brings up the box and leaves the cell at its old value.
    QTest::keyClick(w.FGP, Qt::Key_X);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Wrong key pressed"));
    EXPECT_EQ(w.FGP->TextMatrix(freeQty, 1), QStringLiteral("Yes"));
    // With Shift this is a capital N. The opening stock test sends the key without Shift, so both
    // cases of the letter are covered.
    QTest::keyClick(w.FGP, Qt::Key_N, Qt::ShiftModifier);
    EXPECT_EQ(w.FGP->TextMatrix(freeQty, 1), QStringLiteral("No"));
    testsupport::SavePicture(&w, QStringLiteral("frmFormDef"));

    boxes.Expect(QStringLiteral("Saved new settings"));
    // Runs while the "Saved" box is up and reads the table at that moment: the row must already be
    // written when the user is told so.
    boxes.OnBox([this](const ui::BoxRequest&) { EXPECT_EQ(required(QStringLiteral("Free Qty")).toInt(), 0); });
    w.cmdSave->click();
    // Taken off again so that the check does not run for a later box.
    boxes.OnBox(nullptr);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Setting Saved"));
    EXPECT_EQ(required(QStringLiteral("Free Qty")).toInt(), 0);
    // The untouched rows keep 1. "Due Days" belongs to the other grid, FG, so this also covers a
    // save of both grids.
    EXPECT_EQ(required(QStringLiteral("Actual Rate")).toInt(), 1);
    EXPECT_EQ(required(QStringLiteral("Due Days")).toInt(), 1);
    // After a save only the list, Show, Reset and Close act.
    EXPECT_FALSE(w.cmdSave->isEnabled());
    EXPECT_FALSE(w.SSTab1->isEnabled());
    EXPECT_EQ(w.FGP->Rows(), 1);
    EXPECT_EQ(w.cboDoc->currentText(), QStringLiteral("Sales Invoice Pharma"));
}

TEST_F(FormDefTest, KeysOtherThanYOrNAreRefusedOutsideTheFirstColumnAndIgnoredInIt)
{
    // Gives the registered forms to company 1, so Show finds rows without a Reset and the rows
    // keep their original keys, such as 193 and 194 below.
    execute(QStringLiteral("X1.sdb"), QStringLiteral("update FormDef1 set NewId = 1"));
    // One row neither shown nor hidden, one without a caption.
    execute(QStringLiteral("X1.sdb"), QStringLiteral("update FormDef2 set Required = 7 where FormDef2Id = 193"));
    execute(QStringLiteral("X1.sdb"), QStringLiteral("update FormDef2 set CtrlCaption = '' where FormDef2Id = 194"));
    settings::frmFormDef& w = open();
    choose(QStringLiteral("Sales Invoice Pharma"));
    w.cmdShow->click();
    // One fewer than the 32 rows of the first test: the row with the blank caption is left out,
    // while the one with Required = 7 still appears.
    EXPECT_EQ(w.FG->Rows() - 1, 31);
    const int dueDays = rowOf(w.FG, QStringLiteral("Due Days"));
    // 7 is neither 1 nor 0, so the cell shows neither "Yes" nor "No".
    EXPECT_EQ(w.FG->TextMatrix(dueDays, 1), QString());

    // In the caption column even Y brings up the wrong-key box, and the caption stays as it was.
    // In the name column the same key passes without a box.
    w.FG->SetRowCol(dueDays, settings::frmFormDef::ColCaption);
    boxes.Expect(QStringLiteral("Please press either 'Y' or 'N'"));
    QTest::keyClick(w.FG, Qt::Key_Y);
    w.FG->SetRowCol(dueDays, settings::frmFormDef::ColName);
    QTest::keyClick(w.FG, Qt::Key_Y);   // nothing
    EXPECT_EQ(w.FG->TextMatrix(dueDays, settings::frmFormDef::ColCaption), QStringLiteral("Due Days"));

    boxes.Expect(QStringLiteral("Saved new settings"));
    w.cmdSave->click();
    // The empty cell is stored as 0, so the odd value 7 does not survive a save.
    EXPECT_EQ(required(QStringLiteral("Due Days")).toInt(), 0);
    // Row 194 was in neither grid, so the save has nothing to write for it and it keeps its 1.
    EXPECT_EQ(scalar(QStringLiteral("X1.sdb"), QStringLiteral("select Required from FormDef2 where FormDef2Id = 194")).toInt(), 1);
}

TEST_F(FormDefTest, OpeningStockHasOnlyGridRowsAndAShowReplacesBothGrids)
{
    execute(QStringLiteral("X1.sdb"), QStringLiteral("update FormDef1 set NewId = 1"));
    settings::frmFormDef& w = open();
    choose(QStringLiteral("Sales Invoice Pharma"));
    w.cmdShow->click();
    choose(QStringLiteral("Opening Stock Pharma"));
    w.cmdShow->click();
    // The sales rows of the first Show are gone: each Show starts from the headings instead of
    // adding to what is there.
    EXPECT_EQ(w.FG->Rows(), 1);
    EXPECT_EQ(column(w.FGP, 0), (QStringList{"Prod.Code", "Stockist Rate", "Retailer Rate", "Value"}));
    // Row 2 is "Stockist Rate": row 0 holds the headings and row 1 "Prod.Code".
    w.FGP->SetRowCol(2, settings::frmFormDef::ColRequired);
    QTest::keyClick(w.FGP, Qt::Key_N);
    boxes.Expect(QStringLiteral("Saved new settings"));
    w.cmdSave->click();
    EXPECT_EQ(required(QStringLiteral("Stockist Rate"), 6).toInt(), 0);
    EXPECT_EQ(required(QStringLiteral("Value"), 6).toInt(), 1);
}

TEST_F(FormDefTest, ResetWithoutADocumentAsksForOneAndStillCompletes)
{
    settings::frmFormDef& w = open();
    // The reset ends with a Show, which asks for a document when none is chosen. That box
    // therefore comes before "Reset completed.", and the two are queued in this order.
    boxes.Expect(QStringLiteral("Please select any one document then press button 'Show'"));
    boxes.Expect(QStringLiteral("Reset completed."));
    w.cmdReset->click();
    EXPECT_EQ(boxes.boxes()[0].title, QStringLiteral("Please select document"));
    EXPECT_EQ(keyRange(6), QStringLiteral("339-342 (4)"));
}

TEST_F(FormDefTest, ATemplateThatCannotBeOpenedLeavesEveryRowAsItWas)
{
    // Asserted because with the template still in place the reset would succeed and the test would
    // prove nothing.
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("QNDATS.MDB"))));
    const QStringList before = dump(QStringLiteral("FormDef2"), QStringLiteral("FormDef2Id"));
    settings::frmFormDef& w = open();
    choose(QStringLiteral("Purchase Bill Pharma"));
    // One box for each of the three forms, as each one tries the template by itself.
    boxes.AnswerDefault(3);
    boxes.Expect(QStringLiteral("Reset completed."));
    w.cmdReset->click();
    ASSERT_EQ(boxes.boxes().size(), 4);
    for (int i = 0; i < 3; ++i) {
        // The "-1" in the prefix tells a template that could not be opened from a failed copy,
        // whose box starts with "(Updating customisation) ".
        EXPECT_TRUE(boxes.boxes()[i].text.startsWith(QStringLiteral("(Updating customisation-1) "))) << boxes.boxes()[i].text.toStdString();
        EXPECT_EQ(boxes.boxes()[i].title, QStringLiteral("Information message"));
    }
    EXPECT_EQ(dump(QStringLiteral("FormDef2"), QStringLiteral("FormDef2Id")), before);
    // The forms are registered all the same, so the purchase shows its rows.
    EXPECT_EQ(w.FGP->Rows() - 1, 17);
}

TEST_F(FormDefTest, AFailedCopyRollsThatFormBackWhileTheOthersAreReset)
{
    const QStringList before = dump(QStringLiteral("FormDef2"), QStringLiteral("FormDef2Id"));
    // The trigger stops the copy at the "Tax" row of form 5. In SQLite raise(abort) undoes just
    // the failing statement, so whatever the copy did before it must be undone by a rollback of
    // the whole form.
    execute(QStringLiteral("X1.sdb"),
            QStringLiteral("create trigger NoPurchase before insert on FormDef2 when new.FormDef1Id = 5 "
                           "and new.CtrlCaption = 'Tax' begin select raise(abort, 'disk full'); end"));
    settings::frmFormDef& w = open();
    boxes.AnswerDefault(3);
    w.cmdReset->click();
    // The failed form's box, then the Show without a document, then the end of the reset.
    ASSERT_EQ(boxes.boxes().size(), 3);
    EXPECT_TRUE(boxes.boxes()[0].text.startsWith(QStringLiteral("(Updating customisation) disk full")));
    EXPECT_EQ(keyRange(4), QStringLiteral("254-303 (50)"));
    EXPECT_EQ(keyRange(5), QStringLiteral("156-249 (35)"));   // its old rows, none deleted
    // Form 6 starts right after 303, the last key of form 4. The keys tried for the rolled-back
    // form are free again: 304 + 4 - 1 = 307.
    EXPECT_EQ(keyRange(6), QStringLiteral("304-307 (4)"));
    QStringList purchase;
    for (const QString& row : before)
        if (row.section(QLatin1Char('|'), 1, 1) == QLatin1String("5"))
            purchase << row;
    QStringList purchaseNow;
    for (const QString& row : dump(QStringLiteral("FormDef2"), QStringLiteral("FormDef2Id")))
        if (row.section(QLatin1Char('|'), 1, 1) == QLatin1String("5"))
            purchaseNow << row;
    EXPECT_EQ(purchaseNow, purchase);
}

TEST_F(FormDefTest, SetDefFormDefWritesTheDefaultRowsAtTheirKeysHiddenAndASecondRunChangesNothing)
{
    execute(QStringLiteral("X1.sdb"), QStringLiteral("delete from FormDef2"));
    // Spoils the registration of the purchase form; the FormDef1 check below expects company 1 and
    // the blank extension back.
    execute(QStringLiteral("X1.sdb"), QStringLiteral("update FormDef1 set NewId = 9, FormDef1Ext = 'x' where FormDef1Id = 5"));
    settings::SetDefFormDef();
    EXPECT_EQ(keyRange(4), QStringLiteral("193-248 (50)"));
    EXPECT_EQ(keyRange(5), QStringLiteral("156-249 (35)"));
    EXPECT_EQ(keyRange(6), QStringLiteral("250-253 (4)"));
    // 50 + 35 + 4 = 89 rows. The keys from 156 to 253 are 98, and the nine listed next account for
    // the difference. The ranges of forms 4 and 5 overlap, so a key alone does not tell its form.
    EXPECT_EQ(scalar(QStringLiteral("X1.sdb"), QStringLiteral("select count(*) from FormDef2 where Required = 0")).toInt(), 89);
    // The keys the routine never writes.
    EXPECT_EQ(scalar(QStringLiteral("X1.sdb"),
                     QStringLiteral("select count(*) from FormDef2 where FormDef2Id in (173, 174, 177, 178, 212, 213, 214, 215, 217)"))
                  .toInt(),
              0);
    EXPECT_EQ(dump(QStringLiteral("FormDef2"), QStringLiteral("FormDef2Id")).filter(QStringLiteral("233|")).first(),
              QStringLiteral("233|4|TB|TxtSTaxRate|TxtSTaxVal|CboTax|0| |Tax|0|0|0|0|0| ||0"));
    EXPECT_EQ(dump(QStringLiteral("FormDef1"), QStringLiteral("FormDef1Id")),
              (QStringList{"4|1|FrmSalesPhrmI|93| ", "5|1|FrmPurPhrmI|92| ", "6|1|FrmOpStkPhrm|99| "}));

    // The user's choice and a changed caption: the caption goes back, Required stays.
    execute(QStringLiteral("X1.sdb"), QStringLiteral("update FormDef2 set Required = 1, CtrlCaption = 'Mine' where FormDef2Id = 216"));
    settings::SetDefFormDef();
    // Taken after the second run has put the caption back, so the third run is compared with a
    // settled state.
    const QStringList once = dump(QStringLiteral("FormDef2"), QStringLiteral("FormDef2Id"));
    // Cells 6 to 8, counted from 0, are Required, a blank and the caption: the 1 set by the user
    // survives while "Mine" is replaced.
    EXPECT_EQ(once.filter(QStringLiteral("216|")).first().section(QLatin1Char('|'), 6, 8), QStringLiteral("1| |Free Qty"));
    settings::SetDefFormDef();
    EXPECT_EQ(dump(QStringLiteral("FormDef2"), QStringLiteral("FormDef2Id")), once);
}

TEST_F(FormDefTest, AFailingStepOfSetDefFormDefIsRolledBackAndTheNextStepsRun)
{
    execute(QStringLiteral("X1.sdb"), QStringLiteral("delete from FormDef2"));
    // Refuses key 192, a row of the purchase form. The rows that step wrote before it have to
    // disappear as well, which the "- (0)" below confirms.
    execute(QStringLiteral("X1.sdb"),
            QStringLiteral("create trigger NoPurchase before insert on FormDef2 when new.FormDef2Id = 192 "
                           "begin select raise(abort, 'refused'); end"));
    boxes.AnswerDefault();
    settings::SetDefFormDef();
    // A failing step is reported once, and the steps for forms 4 and 6 still write all their rows.
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("(Updateing pur customisation) refused")));
    EXPECT_TRUE(boxes.Last().text.endsWith(QStringLiteral(" SQLite database engine")));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Information message"));
    EXPECT_EQ(keyRange(5), QStringLiteral("- (0)"));
    EXPECT_EQ(keyRange(4), QStringLiteral("193-248 (50)"));
    EXPECT_EQ(keyRange(6), QStringLiteral("250-253 (4)"));
}

} // namespace formdef_test

namespace formdef_test {

TEST_F(FormDefTest, ASettingsFileWithoutTheTablesAsksForTheNewFiles)
{
    execute(QStringLiteral("X1.sdb"), QStringLiteral("drop table FormDef2"));
    settings::frmFormDef& w = open();
    choose(QStringLiteral("Purchase Bill Pharma"));
    // The box comes up during Show, when the missing table makes the query fail. The grids are
    // left with their headings alone.
    boxes.AnswerDefault();
    w.cmdShow->click();
    EXPECT_TRUE(boxes.Last().text.startsWith(
        QStringLiteral("This is new release of 'Tarvelo'. Please make X1, X2 files for this company. For assistance please contact\n\n")));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Important message"));
    EXPECT_EQ(w.FG->Rows(), 1);
}

} // namespace formdef_test
