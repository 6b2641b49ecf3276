// The purchase windows over their saved documents: opened from the menu and from a ledger
// line, the goods received note's layout, the godown per line shown.

#include "entries/RegisterForms.h"
#include "entries/purchase/FrmPurPhrmI.h"
#include "platform/ui/FlexGrid.h"
#include "purchase_fixture.h"
#include "shell/frame/CallForms.h"
#include "shell/frame/DrillDownHandOver.h"
#include "shell/frame/FormRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace entries;

namespace {

// Opens purchase windows through a form registry and checks what they show for documents saved by
// the fixture. A window learns which document to load from the id in the shared DrillDownHandOver,
// so that id has to be in place before the form opens and back at 0 afterwards. The tests reach
// the window by a ledger line through CallForms, by a request as the menu makes it, and by the
// form name for a godown on each line. The window a test leaves in window_ is deleted in TearDown.
class PurchaseWindow : public PurchaseDb {
protected:
    void SetUp() override
    {
        PurchaseDb::SetUp();
        entries::RegisterForms(forms);
    }
    void TearDown() override
    {
        // The window goes before the fixture's own teardown, so it is never alive without its
        // database. Deleting is harmless when no window was opened, as window_ starts null.
        delete window_;
        PurchaseDb::TearDown();
    }
    // The window as the menu item opens it.
    FrmPurPhrmI* Open(int docId, const char* caption, bool grn)
    {
        shell::OpenRequest request(QStringLiteral("FrmPurPhrmI"), shell::OpenMode::New);
        request.member("localDocId", docId).caption(QString::fromLatin1(caption));
        if (grn)
            request.callAfterShow("FormDef");
        window_ = qobject_cast<FrmPurPhrmI*>(forms.Open(request));
        return window_;
    }

    shell::FormRegistry forms;
    FrmPurPhrmI* window_ = nullptr;
};

TEST_F(PurchaseWindow, ALedgerLineOpensANewPurchaseWindowOnTheDocument)
{
    PurchaseDoc d = Doc({Azit("AZ7", 5, 1)});
    const PurchaseKeys k = Save(d);
    window_ = qobject_cast<FrmPurPhrmI*>(shell::CallForms(k.file1Id, year(), master(), forms));
    ASSERT_TRUE(window_);
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Purchase"));
    EXPECT_EQ(window_->localDocId, kDocPurchase);
    EXPECT_EQ(window_->lngTrnId, k.spId);
    EXPECT_EQ(window_->TxtDocNo->text(), QStringLiteral("1"));
    EXPECT_EQ(window_->TxtBillNo->text(), QStringLiteral("MD/771"));
    EXPECT_EQ(window_->FG->TextMatrix(1, 3), QStringLiteral("AZ7"));
    // "Bal. Stk.": the 5 boxes and 1 free the purchase brought into MAIN, in strips.
    EXPECT_EQ(window_->FG->TextMatrix(1, 5), QStringLiteral("60.00 STRIP"));
    EXPECT_EQ(window_->FG->TextMatrix(1, 20), QStringLiteral("315.00"));
    EXPECT_EQ(window_->LblNet->text(), QStringLiteral("315.00"));
    EXPECT_TRUE(window_->CmdDelete->isEnabled());
    // CallForms has to leave the id at 0 again, or the next window opened would take up this
    // purchase as well.
    EXPECT_EQ(shell::DrillDownHandOver::Get().lngCallTrnId, 0);
}

TEST_F(PurchaseWindow, ASalesBillHandedOverLeavesTheWindowEmpty)
{
    Sale(0, QDate(2025, 6, 1), 0);
    // Sales bills are rows of SP too, told apart by DocId, so this id is a real one of the wrong
    // kind. The zeros expected below show that the window turned the row down, not that it found
    // no row.
    const auto saleId = std::int32_t(Row(QStringLiteral("select SPId from SP where DocId = 93"))[0].toInt());
    shell::DrillDownHandOver::Get().lngCallTrnId = saleId;
    FrmPurPhrmI* w = Open(kDocPurchase, "Purchase", false);
    // Reset before the assertion, because a failing ASSERT_TRUE returns at once and would leave
    // the id set for later tests.
    shell::DrillDownHandOver::Get().lngCallTrnId = 0;
    ASSERT_TRUE(w);
    EXPECT_EQ(w->lngTrnId, 0);
    EXPECT_TRUE(w->Document().lines.empty());
    EXPECT_FALSE(w->CmdDelete->isEnabled());
}

TEST_F(PurchaseWindow, TheGoodsReceivedNoteHidesThePartyBillAndStockControls)
{
    FrmPurPhrmI* w = Open(kDocGrn, "GRN", true);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("GRN"));
    EXPECT_EQ(w->localDocId, kDocGrn);
    // isHidden tells whether a control itself was hidden, whatever the state of its parents, so it
    // suits a check of the layout.
    for (QWidget* hidden : std::initializer_list<QWidget*>{w->TxtBillNo, w->LblBillNo, w->ChkUpStk, w->txtGRNNo,
                                                           w->LblGrnNo})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    EXPECT_FALSE(w->TxtOrderNo->isHidden());
    EXPECT_FALSE(w->CboGdn->isHidden());

    // Opened while the goods received note is still there: the hiding must belong to that one
    // window and not carry over to the next. It is held in a local, since window_ is taken, and so
    // must be deleted here.
    FrmPurPhrmI* purchase = qobject_cast<FrmPurPhrmI*>(forms.Open(
        shell::OpenRequest(QStringLiteral("FrmPurPhrmI"), shell::OpenMode::New).member("localDocId", kDocPurchase)));
    ASSERT_TRUE(purchase);
    EXPECT_FALSE(purchase->LblBillNo->isHidden());
    EXPECT_FALSE(purchase->ChkUpStk->isHidden());
    delete purchase;
}

TEST_F(PurchaseWindow, TheGodownPerLineWindowShowsEachLinesGodown)
{
    // Two lines in two godowns, so a window that showed one godown for the whole document would
    // fail on row 2.
    PurchaseDoc d = Doc({Azit("AZ7", 1, 0, 60, kMain), Azit("AZ8", 2, 0, 60, kG2)});
    d.godownPerLine = true;
    const PurchaseKeys k = Save(d);
    shell::DrillDownHandOver::Get().lngCallTrnId = k.spId;
    // This second form name yields the same class, but column 5 now holds the godown where the
    // other layout has the stock balance.
    window_ = qobject_cast<FrmPurPhrmI*>(forms.Open(shell::OpenRequest(QStringLiteral("FrmPurPhrmDG"))));
    shell::DrillDownHandOver::Get().lngCallTrnId = 0;
    ASSERT_TRUE(window_);
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Purchase"));
    EXPECT_EQ(window_->lngTrnId, k.spId);
    EXPECT_EQ(window_->FG->TextMatrix(1, 5), QStringLiteral("MAIN"));
    EXPECT_EQ(window_->FG->TextMatrix(2, 5), QStringLiteral("G2"));
    EXPECT_EQ(window_->FG->TextMatrix(2, 17), QStringLiteral("2"));
    // A hidden column still counts in the grid's numbering and its text can still be read, as on
    // row 2 above.
    EXPECT_TRUE(window_->FG->isColumnHidden(17));
}

} // namespace
