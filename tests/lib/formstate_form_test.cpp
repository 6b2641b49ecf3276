// Form state: view mode (ClearLockForm), edit mode (UnlockForm) and emptying a form
// (ClearForm) over an entry form's controls, which controls the walk reaches, and how each
// helper reports a control that fails.

#include "lib/LibFormState.h"
#include "platform/db/DbError.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Tag.h"
#include "support/ScriptedBoxes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A control of our own that fails on demand.
class FailingPicker : public QWidget, public lib::FormStateControl {
public:
    // The picker becomes a child of the form directly, without a layout. The walk meets children
    // in the order they were made, so the place of this call in a test decides which controls come
    // before and after a failure.
    explicit FailingPicker(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("ctlPicker")); }
    void ClearValue() override
    {
        // Throwing comes first, so cleared is true only when a call got through.
        if (clearError)
            throw *clearError;
        cleared = true;
    }
    void SetControlEnabled(bool enabled) override
    {
        // A failure leaves the enabled state as it was.
        if (enableError)
            throw *enableError;
        setEnabled(enabled);
    }
    // Empty means the call succeeds. Tests fill these in after building the picker, some only
    // after ClearLockForm so that the locking succeeds first.
    std::optional<db::DbError> clearError, enableError;
    bool cleared = false;
};

// An entry form: header fields, a frame of options, a tab with a note, two grids,
// caption and value labels, a line, a date, buttons and a report control.
struct EntryForm : QWidget {
    // Plain pointers for the checks; the widgets belong to the form through Qt's parent chain and
    // are deleted with it.
    QLineEdit* txtDocNo;
    QLineEdit* txtParty;
    QComboBox* cboSalesman;
    QComboBox* cboCity;   // editable
    QListWidget* lstBatch;
    QCheckBox* chkCash;
    QGroupBox* fraMode;
    QRadioButton* optRetail;
    QRadioButton* optWholesale;
    QTabWidget* tabMain;
    QTextEdit* txtNote;
    ui::FlexGrid* FG;
    ui::FlexGrid* fgExt;
    QLabel* lblParty;
    QLabel* lblNetAmt;
    QLabel* lblValue;
    QFrame* linTop;
    QDateEdit* dtpDocDate;
    QTreeWidget* lvwBills;
    QPushButton* cmdSave;
    // A bare QWidget; only the property set in the constructor makes it a report control to the
    // helpers.
    QWidget* rptBill;
    // A QTimer is a QObject but no widget, so ForEachControl, which hands out QWidget pointers,
    // leaves it out.
    QTimer* tmrClock;

    // Adding a widget to an installed layout makes it a child of the layout's widget, so the order
    // of the add calls is the order the walk test expects.
    template <class W>
    W* add(QLayout* layout, W* w, const char* name)
    {
        w->setObjectName(QLatin1String(name));
        layout->addWidget(w);
        return w;
    }

    // Texts, selections and check marks are set here because a control that starts empty would
    // pass the clearing tests without being touched.
    EntryForm()
    {
        auto* layout = new QVBoxLayout(this);
        txtDocNo = add(layout, new QLineEdit(QStringLiteral("15")), "txtDocNo");
        txtParty = add(layout, new QLineEdit(QStringLiteral("Sai Medicals")), "txtParty");
        cboSalesman = add(layout, new QComboBox, "cboSalesman");
        cboSalesman->addItems({QStringLiteral("Ravi"), QStringLiteral("Meena")});
        cboSalesman->setCurrentIndex(1);
        cboCity = add(layout, new QComboBox, "cboCity");
        cboCity->setEditable(true);
        cboCity->addItems({QStringLiteral("Pune"), QStringLiteral("Nashik")});
        // Typed text that matches no item. currentText of an editable box reads its edit field, so
        // the tests check that rather than the index.
        cboCity->setEditText(QStringLiteral("Satara"));
        lstBatch = add(layout, new QListWidget, "lstBatch");
        lstBatch->addItems({QStringLiteral("B101"), QStringLiteral("B102")});
        lstBatch->setCurrentRow(1);
        chkCash = add(layout, new QCheckBox(QStringLiteral("Cash")), "chkCash");
        chkCash->setChecked(true);

        fraMode = add(layout, new QGroupBox(QStringLiteral("Mode")), "fraMode");
        auto* modeLayout = new QVBoxLayout(fraMode);
        optRetail = add(modeLayout, new QRadioButton(QStringLiteral("Retail")), "optRetail");
        optWholesale = add(modeLayout, new QRadioButton(QStringLiteral("Wholesale")), "optWholesale");
        optRetail->setChecked(true);

        tabMain = add(layout, new QTabWidget, "tabMain");
        // The page has no name and is not handed out by the walk, which goes from tabMain straight
        // to txtNote.
        auto* page = new QWidget;
        auto* pageLayout = new QVBoxLayout(page);
        txtNote = add(pageLayout, new QTextEdit(QStringLiteral("Deliver by noon")), "txtNote");
        tabMain->addTab(page, QStringLiteral("Note"));

        FG = add(layout, new ui::FlexGrid, "FG");
        FG->SetCols(3);
        FG->SetRows(4);
        // Row 0 is the caption row, so the lines fill rows 1 to 3 of the 4.
        for (int r = 1; r < 4; ++r)
            FG->SetTextMatrix(r, 1, QStringLiteral("Line %1").arg(r));
        fgExt = add(layout, new ui::FlexGrid, "fgExt");
        fgExt->SetRows(3);
        fgExt->SetTextMatrix(2, 1, QStringLiteral("kept"));

        lblParty = add(layout, new QLabel(QStringLiteral("Party")), "lblParty");
        lblNetAmt = add(layout, new QLabel(QStringLiteral("120.00")), "lblNetAmt");
        // ClearForm empties a label with this tag despite the spaces around it. The tag VALUE
        // below does not count, so matching only the beginning of the tag would be wrong.
        ui::SetTag(lblNetAmt, QStringLiteral(" val "));
        lblValue = add(layout, new QLabel(QStringLiteral("7")), "lblValue");
        ui::SetTag(lblValue, QStringLiteral("VALUE"));
        linTop = add(layout, new QFrame, "linTop");
        linTop->setFrameShape(QFrame::HLine);
        dtpDocDate = add(layout, new QDateEdit(QDate(2010, 6, 1)), "dtpDocDate");
        lvwBills = add(layout, new QTreeWidget, "lvwBills");
        cmdSave = add(layout, new QPushButton(QStringLiteral("&Save")), "cmdSave");
        rptBill = add(layout, new QWidget, "rptBill");
        rptBill->setProperty(lib::kReportControlProperty, true);
        tmrClock = new QTimer(this);
    }
};

TEST(FormState, TheWalkReachesEveryControlOnceFramesFirstAndNothingInside)
{
    EntryForm f;
    QStringList seen;
    lib::ForEachControl(&f, [&](QWidget* w, lib::ControlKind) {
        seen << w->objectName();
        return true;
    });
    // A frame or tab comes just before its contents, as in fraMode, optRetail, optWholesale.
    // Widgets that Qt puts inside a control, such as the line edit of the editable cboCity, must
    // not appear, or they would be handled as controls of their own.
    EXPECT_EQ(seen, (QStringList{"txtDocNo", "txtParty", "cboSalesman", "cboCity", "lstBatch", "chkCash", "fraMode",
                                 "optRetail", "optWholesale", "tabMain", "txtNote", "FG", "fgExt", "lblParty",
                                 "lblNetAmt", "lblValue", "linTop", "dtpDocDate", "lvwBills", "cmdSave",
                                 "rptBill"}));
}

TEST(FormState, ClearLockFormEmptiesAndLocksTheFieldsButNotLabelsLinesOrTheReport)
{
    ScriptedBoxes boxes;
    EntryForm f;
    lib::ClearLockForm(&f);

    for (QLineEdit* t : {f.txtDocNo, f.txtParty}) {
        EXPECT_EQ(t->text(), "");
        EXPECT_FALSE(t->isEnabled());
    }
    EXPECT_EQ(f.txtNote->toPlainText(), "");
    EXPECT_EQ(f.cboSalesman->currentIndex(), -1);
    EXPECT_EQ(f.cboCity->currentText(), "");
    EXPECT_EQ(f.lstBatch->currentRow(), -1);
    EXPECT_FALSE(f.chkCash->isChecked());
    EXPECT_FALSE(f.optRetail->isChecked());   // an option of an exclusive set is switched off too
    EXPECT_FALSE(f.optWholesale->isChecked());
    // A disabled parent disables its children in Qt, so the options and the note are not listed:
    // their state would follow fraMode and tabMain anyway.
    for (QWidget* w : std::initializer_list<QWidget*>{f.cboSalesman, f.lstBatch, f.chkCash, f.fraMode, f.tabMain,
                                                      f.FG, f.fgExt, f.dtpDocDate, f.lvwBills, f.cmdSave})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

    EXPECT_EQ(f.lblParty->text(), "Party");
    // Even the label tagged as a value keeps its text here; emptying it is left to ClearForm.
    EXPECT_EQ(f.lblNetAmt->text(), "120.00");
    EXPECT_TRUE(f.lblParty->isEnabled());
    EXPECT_TRUE(f.linTop->isEnabled());
    EXPECT_TRUE(f.rptBill->isEnabled());
    EXPECT_EQ(f.FG->Rows(), 4);   // locking leaves the lines alone
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// Qt ignores setChecked(false) on the checked button of an exclusive group, so ClearForm has to
// get round the exclusiveness. The last check makes sure it is on afterwards, otherwise A and B
// could both be checked later.
TEST(FormState, AnOptionOfAButtonGroupIsSwitchedOff)
{
    QWidget f;
    auto* a = new QRadioButton(QStringLiteral("A"), &f);
    auto* b = new QRadioButton(QStringLiteral("B"), &f);
    QButtonGroup group;
    group.addButton(a);
    group.addButton(b);
    b->setChecked(true);

    lib::ClearForm(&f);
    EXPECT_FALSE(b->isChecked());
    EXPECT_EQ(group.checkedButton(), nullptr);
    EXPECT_TRUE(group.exclusive());
}

TEST(FormState, UnlockFormEnablesAllButLinesAndTheReportControl)
{
    ScriptedBoxes boxes;
    EntryForm f;
    lib::ClearLockForm(&f);
    // ClearLockForm leaves these two enabled, so they are switched off by hand; otherwise enabling
    // them could not be told from leaving them alone.
    f.linTop->setEnabled(false);
    f.rptBill->setEnabled(false);

    lib::UnlockForm(&f);
    lib::ForEachControl(&f, [](QWidget* w, lib::ControlKind kind) {
        const bool untouched = kind == lib::ControlKind::Line || kind == lib::ControlKind::Report;
        // A line or the report must therefore still be disabled, and every other kind enabled.
        EXPECT_EQ(w->isEnabled(), !untouched) << w->objectName().toStdString();
        return true;
    });
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST(FormState, UnlockFormPassesOverAControlWithNothingToEnable)
{
    ScriptedBoxes boxes;
    EntryForm f;
    auto* picker = new FailingPicker(&f);
    // UnlockForm passes over this one error number; with the Busy error of the next test it stops
    // and shows a box.
    picker->enableError = db::DbError(lib::kErrNoSuchProperty, QStringLiteral("Object doesn't support this property"));
    // Made after the picker, so the walk reaches it only by getting past the failure.
    auto* last = new QLineEdit(&f);
    lib::ClearLockForm(&f);

    lib::UnlockForm(&f);
    EXPECT_TRUE(last->isEnabled());
    EXPECT_TRUE(f.cmdSave->isEnabled());
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST(FormState, UnlockFormStopsAtAFailingControlWithItsBox)
{
    ScriptedBoxes boxes;
    QWidget f;
    auto* before = new QLineEdit(&f);
    auto* picker = new FailingPicker(&f);
    auto* after = new QLineEdit(&f);
    // Locking runs before the error is set, so all three controls start disabled and an enabled
    // one afterwards can only come from UnlockForm.
    lib::ClearLockForm(&f);
    picker->enableError = db::DbError(db::ErrNo::Busy, QStringLiteral("database is locked"));

    boxes.AnswerDefault();
    lib::UnlockForm(&f);
    EXPECT_TRUE(before->isEnabled());
    // The walk ends at the picker and nothing is rolled back, so the form is left half unlocked.
    EXPECT_FALSE(after->isEnabled());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text, "Please note down the following error message, and contact Kestrova.\n\n"
                                 "-2147467259, database is locked");
    // The number in the title tells the helper: 01/02 for UnlockForm, 01/03 for ClearForm.
    EXPECT_EQ(boxes.Last().title, "Kestrova Libraty Procedure 01/02 Error");
    EXPECT_EQ(boxes.Last().icon, ui::vbCritical);
}

TEST(FormState, ClearLockFormGoesOnPastAFailingControlWithoutABox)
{
    ScriptedBoxes boxes;
    QWidget f;
    auto* picker = new FailingPicker(&f);
    picker->clearError = db::DbError(5, QStringLiteral("Invalid procedure call or argument"));
    // Both steps fail on the picker, yet the field after it is still emptied and locked.
    // ClearForm, in contrast, stops at such an error.
    picker->enableError = picker->clearError;
    auto* after = new QLineEdit(QStringLiteral("x"), &f);

    lib::ClearLockForm(&f);
    EXPECT_EQ(after->text(), "");
    EXPECT_FALSE(after->isEnabled());
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST(FormState, ClearFormEmptiesFieldsGridsAndValueLabelsButKeepsTheLocks)
{
    ScriptedBoxes boxes;
    EntryForm f;
    // Locked by hand to show that ClearForm empties a disabled field too and does not unlock it.
    f.txtParty->setEnabled(false);
    f.FG->SetCellBackColor(Qt::yellow);

    lib::ClearForm(&f);
    EXPECT_EQ(f.txtDocNo->text(), "");
    EXPECT_EQ(f.txtParty->text(), "");
    EXPECT_FALSE(f.txtParty->isEnabled());
    EXPECT_TRUE(f.txtDocNo->isEnabled());
    EXPECT_TRUE(f.cmdSave->isEnabled());
    EXPECT_EQ(f.cboSalesman->currentIndex(), -1);
    EXPECT_EQ(f.cboCity->currentText(), "");
    EXPECT_FALSE(f.optRetail->isChecked());
    EXPECT_EQ(f.txtNote->toPlainText(), "");

    // The grid: its caption row and one empty line.
    EXPECT_EQ(f.FG->Rows(), 2);
    EXPECT_EQ(f.FG->TextMatrix(1, 1), "");
    // "fgExt" keeps its lines.
    EXPECT_EQ(f.fgExt->Rows(), 3);
    EXPECT_EQ(f.fgExt->TextMatrix(2, 1), "kept");

    EXPECT_EQ(f.lblNetAmt->text(), "");       // tag " val ": a computed value
    EXPECT_EQ(f.lblValue->text(), "7");       // another tag: a caption
    EXPECT_EQ(f.lblParty->text(), "Party");
    // The date is not emptied with the other fields; it stands until the caller sets another.
    EXPECT_EQ(f.dtpDocDate->date(), QDate(2010, 6, 1));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST(FormState, ClearFormKeepsEveryCaptionRowOfAGrid)
{
    QWidget f;
    auto* grid = new ui::FlexGrid(&f);
    grid->SetRows(6);
    // ClearForm cuts the grid down to its fixed rows plus one empty line, here 2 + 1 = 3, so row 3
    // with its product disappears and row 2 is the empty line. Assuming a single caption row would
    // give 2 rows and leave no line to type in.
    grid->SetFixedRows(2);
    grid->SetTextMatrix(0, 1, QStringLiteral("Product"));
    grid->SetTextMatrix(1, 1, QStringLiteral("Name"));
    grid->SetTextMatrix(3, 1, QStringLiteral("Crocin"));

    lib::ClearForm(&f);
    EXPECT_EQ(grid->Rows(), 3);
    EXPECT_EQ(grid->TextMatrix(0, 1), "Product");
    EXPECT_EQ(grid->TextMatrix(1, 1), "Name");
    EXPECT_EQ(grid->TextMatrix(2, 1), "");
}

TEST(FormState, ClearFormStopsAtTheFirstFailureWithItsBox)
{
    ScriptedBoxes boxes;
    QWidget f;
    auto* before = new QLineEdit(QStringLiteral("a"), &f);
    auto* picker = new FailingPicker(&f);
    picker->clearError = db::DbError(13, QStringLiteral("Type mismatch"));
    auto* after = new QLineEdit(QStringLiteral("b"), &f);

    boxes.AnswerDefault();
    lib::ClearForm(&f);
    EXPECT_EQ(before->text(), "");
    // Clearing is not undone on a failure: the first field is already empty while this one keeps
    // its text, so a caller can be left with a half-cleared form.
    EXPECT_EQ(after->text(), "b");
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text,
              "Please note down the following error message, and contact Kestrova.\n\n13, Type mismatch");
    EXPECT_EQ(boxes.Last().title, "Kestrova Libraty Procedure 01/03 Error");
}

TEST(FormState, AControlOfOurOwnIsClearedAsOneControl)
{
    QWidget f;
    auto* picker = new FailingPicker(&f);
    auto* inner = new QLineEdit(QStringLiteral("inside"), picker);
    // No error is set, so ClearValue runs through and sets cleared. It does not touch the picker's
    // children, so the inner text would change only if the walk went inside.
    lib::ClearForm(&f);
    EXPECT_TRUE(picker->cleared);
    EXPECT_EQ(inner->text(), "inside");   // the control clears itself; the walk does not go in
}

} // namespace
