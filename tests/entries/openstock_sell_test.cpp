// Products the opening stock's import makes are products like any other: the opening stock's
// search finds them, and the walk-in bill's product picker, already loaded before the import,
// lists them, finds them by name and sells them.

#include "entries/RegisterForms.h"
#include "entries/openstock/FrmOpStkPhrm.h"
#include "entries/sales/FrmSalesPhrmI.h"
#include "lib/KeyConventions.h"
#include "masters/FrmPrdSelect.h"
#include "masters/RegisterForms.h"
#include "openstock_fixture.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/FlexGrid.h"
#include "settings/LocalCostSet.h"
#include "shell/frame/FormRegistry.h"
#include "support/Keyboard.h"
#include "support/ScriptedDialogs.h"
#include "support/XlsFile.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using entries::FrmOpStkPhrm;
using entries::FrmSalesPhrmI;
using entries::SalCol;
using testsupport::Settle;

// Sets up a shop where both windows can be worked: the import makes the products and writes their
// stock, then the sales window bills them through a picker loaded earlier. The sales and stock
// windows open from the fixture's own registry, while the picker lives in the global one.
class OpStkImportedSale : public OpStkDb {
protected:
    void SetUp() override
    {
        OpStkDb::SetUp();
        App::state().intBackEnd = 4;
        App::state().dtWorkDate = QDate(2025, 6, 1);
        // The name has to match the one the next call saves the cost settings under. The source it
        // replaces is kept for TearDown to put back.
        previousName_ = sys::SetComputerNameSource([] { return QStringLiteral("COUNTER-1"); });
        settings::SaveLclCostSet(settings(), 1, QStringLiteral("COUNTER-1"), 1, 1);
        settings().Execute(QStringLiteral("insert into FormDef (FormDefId, NewId, OldId, MenuName, FormName, Ext1) "
                                          "values (100, 1, 1, 'mnuSales1', 'FrmSalesPhrmI', '000102000000000000000')"));
        lib::InstallKeyConventions(*qApp);
        entries::RegisterForms(forms);
        masters::RegisterForms(shell::FormRegistry::global());
    }
    void TearDown() override
    {
        // The windows go before the base tears down the databases. Either pointer is still null if
        // the test stopped early, and deleting null does nothing.
        delete sale_;
        delete stock_;
        // The global registry outlives this fixture, so a picker left loaded would carry its lists
        // into a later test.
        shell::FormRegistry::global().Unload(QStringLiteral("FrmPrdSelect"));
        lib::RemoveKeyConventions(*qApp);
        sys::SetComputerNameSource(std::move(previousName_));
        OpStkDb::TearDown();
    }

    shell::FormRegistry forms;
    ScriptedDialogs dialogs;
    FrmOpStkPhrm* stock_ = nullptr;
    FrmSalesPhrmI* sale_ = nullptr;

private:
    sys::ComputerNameSource previousName_;
};

TEST_F(OpStkImportedSale, ImportedProductsAreFoundListedAndSold)
{
    const QStringList names = {QStringLiteral("CETIRIZINE 10"), QStringLiteral("ORS SACHET")};
    // The picker was loaded (its lists read) before the import, as in a session that billed first.
    ASSERT_NE(shell::FormRegistry::global().Load(QStringLiteral("FrmPrdSelect")), nullptr);

    testsupport::WriteXls(
        sys::InProgramFolder(QStringLiteral("OpeningStock.xls")),
        {QStringLiteral("['Code','Name','Batch','Expiry','Qty','Unit','Rate','SRate','RRate','MRP','Tax','Tax%',"
                        "'TaxVal','SubGrp','MainGrp']"),
         QStringLiteral("['CZ10', '%1', 'CZ1', 'D:2027-6-30', 40, 'STRIP', 2, 0, 0, 3, 'VAT', 0, 0, 'TABS', 'MED']")
             .arg(names[0]),
         QStringLiteral("['ORS1', '%1', 'OR1', 'D:2027-1-31', 25, 'PKT', 5, 0, 0, 8, 'VAT', 0, 0, 'POWDER', 'MED']")
             .arg(names[1])});
    stock_ = qobject_cast<FrmOpStkPhrm*>(forms.Open(shell::OpenRequest(QStringLiteral("FrmOpStkPhrm"))));
    ASSERT_NE(stock_, nullptr);
    // The range counts sheet rows with the heading as row 1, so 2 to 3 takes in exactly the two
    // products.
    stock_->TxtFrom->setText(QStringLiteral("2"));
    stock_->TxtTo->setText(QStringLiteral("3"));
    stock_->cmdExcel->click();
    // Four rows are the heading, the two imported lines and the empty row for the next line.
    ASSERT_EQ(stock_->FG->Rows(), 4) << boxes.Texts().join('|').toStdString();

    // The window's search finds each product it made, on its line.
    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        stock_->FG->SetRowCol(1, 1);
        stock_->CboSrchPrd->setEditText(names[i]);
        stock_->CmdSearch->click();
        EXPECT_EQ(stock_->FG->Row(), i + 1);
    }
    boxes.Expect(QStringLiteral("Records Saved."));
    stock_->CmdSave->click();
    ASSERT_EQ(Count(QStringLiteral("PrdEntDet"), QStringLiteral("DocId = 99")), 2);
    // Written as the product master writes one, and marked for the year's copies.
    EXPECT_EQ(Scalar(master(), QStringLiteral("select count(*) from PrdMst where PrdId > 1 and LocId = 1 and "
                                              "UserId = -1 and PrdUnit1Id2 = 0"))
                  .toInt(),
              2);
    EXPECT_EQ(Scalar(master(), QStringLiteral("select PrdUpd1 from PrdUpd")).toInt(), 1);

    // Each sold on a walk-in bill, picked by its name.
    shell::OpenRequest request(QStringLiteral("FrmSalesPhrmI"), shell::OpenMode::New);
    request.member("intLocalDocId", entries::kDocRetail).member("pubSalCash", 1).appendCaption(
        QStringLiteral(" Walk In"));
    sale_ = qobject_cast<FrmSalesPhrmI*>(forms.Open(request));
    ASSERT_NE(sale_, nullptr);
    sale_->show();
    sale_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sale_));
    Settle();
    sale_->DTPDate->setDate(QDate(2025, 6, 1));
    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        QStringList listed;
        // The handler must be in place before the keys below, because they bring the picker up. It
        // is set again on each pass since it fills that pass's own list.
        dialogs.On<masters::FrmPrdSelect>(QStringLiteral("FrmPrdSelect"), [&](masters::FrmPrdSelect& picker) {
            Settle();
            // The names are read before Enter, while the picker is still open.
            for (int k = 0; k < picker.cmbPrd->count(); ++k)
                listed << picker.cmbPrd->itemText(k);
            testsupport::Press(Qt::Key_Return);
        });
        sale_->FG->setFocus();
        sale_->FG->SetRowCol(i + 1, int(SalCol::PrdName));
        // Four letters tell the two apart: "CETI" for the first and "ORS " with its blank for the
        // second.
        QTest::keyClicks(sale_->FG, names[i].left(4));
        Settle();
        // The picker took the activation, and the cell keys that follow need the sales window
        // active again.
        sale_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(sale_));
        EXPECT_TRUE(listed.contains(names[i])) << listed.join('|').toStdString();
        // Each pick must add exactly one line. The test stops here otherwise, as the cells below
        // belong to that line.
        ASSERT_EQ(sale_->Bill().lines.size(), size_t(i + 1)) << boxes.Texts().join('|').toStdString();
        EXPECT_EQ(sale_->FG->TextMatrix(i + 1, int(SalCol::PrdName)), names[i]);
        // No retail rate was imported: the rate, then the quantity.
        for (const auto& [col, text] : {std::pair{SalCol::Rate, QStringLiteral("4")}, std::pair{SalCol::Qty, QStringLiteral("3")}}) {
            // An editor still open from the pick would take the keys meant for this cell.
            sale_->FG->CancelEdit();
            sale_->FG->SetRowCol(i + 1, int(col));
            // The target is looked up for each key: the grid while no editor is open, and the
            // editor once there is one.
            for (const QChar ch : text)
                QTest::keyClick(sale_->FG->EditorOpen() ? sale_->FG->Editor() : static_cast<QWidget*>(sale_->FG),
                                ch.toLatin1());
            // Without this commit, the CancelEdit of the next pass would drop the figure just
            // typed.
            ASSERT_TRUE(sale_->FG->CommitOpenEdit());
        }
    }
    // The walk-in bill is dated inside the year as proposed: the save asks nothing about the year.
    sale_->cmdSave->click();
    Settle();
    EXPECT_TRUE(sale_->SaveOk()) << boxes.Texts().join('|').toStdString();
    // PrdId 1 is the fixture's own product, so the count covers just the imported ones, each sold
    // with the quantity 3 typed above.
    EXPECT_EQ(Count(QStringLiteral("SPDet"), QStringLiteral("PrdId > 1 and Qty = 3")), 2);
}
