// The merge and import windows and their source picker, as a user drives them.
#include "transfer_fixture.h"

#include "datatransfer/FrmImpPrd.h"
#include "datatransfer/TransferHandOver.h"
#include "datatransfer/frmBackUp.h"
#include "datatransfer/frmMergePhrm.h"
#include "datatransfer/frmSelCmpPhrm.h"
#include "platform/ui/FolderChooser.h"
#include "platform/ui/MsgBox.h"
#include "support/ScriptedDialogs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

using datatransfer::frmMergePhrm;
using datatransfer::frmSelCmpPhrm;
using datatransfer::TransferVariant;

namespace {

// Walks the whole tree depth first, so a year nested under its company is found as readily as the
// company itself. The key sits in column 0 under Qt::UserRole and is compared exactly; the first
// match wins. Returns null when no node carries the key, so a caller that dereferences the result
// has to check it first.
QTreeWidgetItem* Node(QTreeWidget* tree, const QString& key)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == key)
            return *it;
    return nullptr;
}

} // namespace

// Adds nothing to the base fixture; it gives these tests a suite name of their own while they
// share its boxes, source folder and query helpers.
class TransferWindows : public TransferTest {};

TEST_F(TransferWindows, OkBeforeAPickRefusesAndWritesNoLog)
{
    frmMergePhrm w(TransferVariant::Merge);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Merge"));
    EXPECT_TRUE(w.Picture1->isHidden());
    EXPECT_TRUE(w.PrgBar1->isHidden());
    // The answer has to be set up before the click, because the message box comes up inside
    // CmdOk_Click.
    boxes.AnswerDefault();
    w.CmdOk_Click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("No Company to import data."));
    // The comparison is case-sensitive: this title starts with a small v, while the picker and the
    // folder check use a capital one.
    EXPECT_EQ(boxes.Last().title, QStringLiteral("validation Message"));
    EXPECT_EQ(boxes.Last().icon, ui::vbInformation);
    // The refusal has to come before the log is created, so even an empty KMerge.log would fail
    // here.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("KMerge.log"))));
}

TEST_F(TransferWindows, TransactionsTicksEveryBoxAndUntickingKeepsMasters)
{
    frmMergePhrm w(TransferVariant::Merge);
    // Stops the test on a wrong count, since index 17 below is valid only with 18 boxes.
    ASSERT_EQ(w.docBoxes.size(), 18u);
    EXPECT_EQ(w.docBoxes[0]->text(), QStringLiteral("Delivery Challan"));
    EXPECT_EQ(w.docBoxes[17]->objectName(), QStringLiteral("ChCr"));
    w.ChTrans->click();
    // ChMaster was never clicked; ticking ChTrans ticks it too. The second click below is not
    // symmetrical: it clears the document boxes and leaves ChMaster ticked.
    EXPECT_TRUE(w.ChMaster->isChecked());
    for (QCheckBox* box : w.docBoxes)
        EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
    w.ChTrans->click();
    EXPECT_TRUE(w.ChMaster->isChecked());
    for (QCheckBox* box : w.docBoxes)
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
}

TEST_F(TransferWindows, ThePickerShowsEachCompanyWithItsYearsAndWantsAYear)
{
    const auto companies = datatransfer::ReadSourceCompanies(src->path());
    ASSERT_TRUE(companies.ok());
    frmSelCmpPhrm picker(TransferVariant::Merge, companies.value());
    EXPECT_EQ(picker.objectName(), QStringLiteral("frmSelCmpPhrm"));
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("Select Company"));
    QTreeWidgetItem* company = Node(picker.TvwNewOld, QStringLiteral("N5"));
    ASSERT_TRUE(company);
    EXPECT_EQ(company->text(0), QStringLiteral("Source Co"));
    ASSERT_EQ(company->childCount(), 1);
    EXPECT_EQ(company->child(0)->text(0), QStringLiteral("From   01/Apr/2025  To  31/Mar/2026"));

    // A company node alone is not a valid choice, so Ok must refuse it and leave the hand-over at
    // 0.
    picker.TvwNewOld->setCurrentItem(company);
    boxes.AnswerDefault();
    picker.cmdOk_Click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Please select year."));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation Message"));
    EXPECT_EQ(datatransfer::TransferHandOver::Get().intSrcNewId, 0);

    // The same picker is used again after the refusal. Choosing the year yields both ids: 5, as in
    // the company's key N5, and 3 for the year itself.
    picker.TvwNewOld->setCurrentItem(company->child(0));
    picker.cmdOk_Click();
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_EQ(datatransfer::TransferHandOver::Get().intSrcNewId, 5);
    EXPECT_EQ(datatransfer::TransferHandOver::Get().intSrcOldId, 3);
}

TEST_F(TransferWindows, AFolderWithoutTheSystemDatabaseIsRefusedAndTheEarlierChoiceStays)
{
    frmMergePhrm w(TransferVariant::Merge);
    QTemporaryDir empty;
    {
        // The scripted folder answer lives only for this one click.
        OneFolder chooser(empty.path());
        w.cmdBrowse->click();
    }
    // The box shows the platform's own separators while QTemporaryDir reports forward slashes, so
    // one side is converted before comparing.
    EXPECT_EQ(QDir::fromNativeSeparators(w.Dir1->text()), empty.path());
    boxes.AnswerDefault();
    w.CmdSelComp_Click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Database files not found in the Selected path."));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation Message"));
    EXPECT_EQ(boxes.Last().icon, ui::vbCritical);
    // Nothing was picked in this window before, so a choice left untouched reads as 0.
    EXPECT_EQ(w.source().compId, 0);
}

// The whole road: folder, picker, Masters, Ok, the box that names the log; the import's picker
// adds account 24.
TEST_F(TransferWindows, APickedSourceIsCopiedAndTheWindowCloses)
{
    struct Case {
        TransferVariant variant;
        const char* picker;
        const char* log;
        const char* done;
    };
    for (const Case& c : {Case{TransferVariant::Merge, "frmSelCmpPhrm", "KMerge.log", "Completed merging of data."},
                          Case{TransferVariant::Import, "frmSelCompFur", "KImp.log", "Completed importing of data."}}) {
        SCOPED_TRACE(c.picker);
        // Both variants run against the same databases. Clearing account 24 and the Box unit lets
        // the counts below speak for the current pass rather than the one before it.
        App::state().cnYear.Execute(QStringLiteral("delete from Mst.ActMst where ActId = 24"));
        App::state().cnYear.Execute(QStringLiteral("delete from Mst.UnitMst where UnitName = 'Box'"));
        // On the second pass the source already holds this row, and "or ignore" lets the insert
        // pass quietly.
        srcMaster(QStringLiteral("insert or ignore into UnitMst (UnitId, UnitName, UnitSName) values (1, 'Box', 'BX')"));
        ScriptedDialogs dialogs;
        // Registered before CmdSelComp is clicked, because the picker opens and closes within that
        // click. Both variants use the same picker class and differ in the object name looked up
        // here.
        dialogs.On<frmSelCmpPhrm>(QLatin1String(c.picker), [](frmSelCmpPhrm& picker) {
            picker.TvwNewOld->setCurrentItem(Node(picker.TvwNewOld, QStringLiteral("O3")));
            picker.cmdOk->click();
        });
        // The window deletes itself on closing, so it must live on the heap, and QPointer turns
        // null once it is gone.
        QPointer<frmMergePhrm> w = new frmMergePhrm(c.variant);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        w->Dir1->setText(QDir::toNativeSeparators(src->path()));
        w->CmdSelComp->click();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->lblCompName->text(), QStringLiteral("Source Co  \n (From 01-Apr-2025  To 31-Mar-2026)"));
        // Checked before Ok is clicked, which shows that the account comes from the picking and
        // not from the copy.
        EXPECT_EQ(Count(QStringLiteral("Mst.ActMst where ActId = 24 and ActName = 'Interest on Excise'")),
                  c.variant == TransferVariant::Import ? 1 : 0);
        w->ChMaster->setChecked(true);
        boxes.AnswerDefault();
        w->CmdOk->click();
        // Deletion on close is deferred to the event loop, which qWaitFor keeps running. The null
        // test comes first so that isVisible is not called on a deleted window.
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.isNull() || !w->isVisible(); }));
        // The run ends with a word that it is done, naming its log with its full path.
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.Last().text,
                  QLatin1String(c.done) + QStringLiteral("\nWhat was copied is counted in ") +
                      QDir::toNativeSeparators(path(QLatin1String(c.log))) + QStringLiteral("."));
        EXPECT_EQ(boxes.Last().title, QStringLiteral("Information message"));
        EXPECT_EQ(boxes.Last().icon, ui::vbInformation);
        // Without this the next pass would find two boxes and fail its count of one.
        boxes.Clear();
        EXPECT_TRUE(LogLines(QLatin1String(c.log)).contains(QStringLiteral("Units Merged : 1")))
            << LogLines(QLatin1String(c.log)).join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(Count(QStringLiteral("Mst.UnitMst where UnitName = 'Box'")), 1);
        // The wait also ends when the window is merely hidden; deleting it here keeps it from
        // outliving its pass.
        if (w)
            delete w.data();
    }
}

// Pictures of the windows as a user sees them, beside the test program.
TEST_F(TransferWindows, ThePicturesOfTheWindows)
{
    ScriptedDialogs dialogs;
    dialogs.On<frmSelCmpPhrm>(QStringLiteral("frmSelCmpPhrm"), [](frmSelCmpPhrm& picker) {
        const QString file = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("frmSelCmpPhrm.png"));
        // The picture is taken inside the handler, while the picker is still open. save returns
        // false when the file cannot be written, which fails the test.
        EXPECT_TRUE(picker.grab().save(file));
        picker.TvwNewOld->setCurrentItem(Node(picker.TvwNewOld, QStringLiteral("O3")));
        picker.cmdOk->click();
    });
    frmMergePhrm merge(TransferVariant::Merge);
    merge.show();
    merge.Dir1->setText(QDir::toNativeSeparators(src->path()));
    merge.CmdSelComp->click();
    merge.ChTrans->click();
    const QString dir = QCoreApplication::applicationDirPath();
    EXPECT_TRUE(merge.grab().save(QDir(dir).filePath(QStringLiteral("frmMergePhrm.png"))));
    datatransfer::FrmImpPrd import;
    import.show();
    EXPECT_TRUE(import.grab().save(QDir(dir).filePath(QStringLiteral("FrmImpPrd.png"))));
    // The picture named frmRestore comes from the frmBackUp class, constructed with true.
    datatransfer::frmBackUp restore(true);
    restore.show();
    EXPECT_TRUE(restore.grab().save(QDir(dir).filePath(QStringLiteral("frmRestore.png"))));
}
