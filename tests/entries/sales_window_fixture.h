#pragma once
// The sales invoice window over the sales fixture's company: opened as its menu items open it,
// with this computer's godown and cost centre, lines put on its document, keys typed.

#include "entries/RegisterForms.h"
#include "entries/sales/FrmSalesPhrmI.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Tag.h"
#include "sales_fixture.h"
#include "settings/LocalCostSet.h"
#include "shell/frame/FormRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace entries;

namespace saleswin {

const QString kTaxMessage = QStringLiteral(
    "You had not defined where you want tax, in footer or in products.Please go the menu 'Utilities\\Entry Form "
    "Settings' and select 'Tax options'");
const QString kCostGdn1 = QStringLiteral(
    "You had set Godown and Cost Center name for this computer. Please goto menu 'Utilities\\Settings - Rounding, "
    "Printing & Others' in 'Printer/Other' section and click on 'Computer wise setting'.In 'Computer name type your "
    "computer name, and select the one godown and cost center and save");
const QString kCostGdn2 = QStringLiteral(
    "You had not set Cost center and Godown for this computer. The first Cost center and Godown will be considered.");

// Cancel asks this before it drops the lines of a bill being entered or edited.
const QString kCancelBill = QStringLiteral("Are you sure to cancel the bill? The lines typed will be lost.");

} // namespace saleswin

class SalesWindow : public SalesDb {
protected:
    void SetUp() override
    {
        SalesDb::SetUp();
        previousName_ = sys::SetComputerNameSource([] { return QStringLiteral("COUNTER-1"); });
        entries::RegisterForms(forms);
    }
    void TearDown() override
    {
        delete window_;
        sys::SetComputerNameSource(std::move(previousName_));
        SalesDb::TearDown();
    }

    // The option string of the sales invoice (positions 4 tax position, 6 tax base); "" none.
    void SetFormOptions(const QString& ext1)
    {
        App::state().cnSetting.Execute(QStringLiteral("delete from FormDef where FormName = 'FrmSalesPhrmI'"));
        if (!ext1.isEmpty())
            App::state().cnSetting.Execute(QStringLiteral("insert into FormDef (FormDefId, NewId, OldId, MenuName, FormName, "
                                                          "Ext1) values (100, 1, 1, 'mnuSales1', 'FrmSalesPhrmI', ?)"),
                                           {ext1});
    }
    void SetThisComputer() { settings::SaveLclCostSet(App::state().cnSetting, 1, QStringLiteral("COUNTER-1"), 1, 1); }

    // The window as its menu item opens it.
    FrmSalesPhrmI* Open(int docId, int cash)
    {
        shell::OpenRequest request(QStringLiteral("FrmSalesPhrmI"), shell::OpenMode::New);
        request.member("intLocalDocId", docId).member("pubSalCash", cash);
        if (cash == 1)
            request.appendCaption(QStringLiteral(" Walk In"));
        window_ = qobject_cast<FrmSalesPhrmI*>(forms.Open(request));
        return window_;
    }

    // Lines put on the window's document (line entry fills them so), then the totals.
    void PutLines(FrmSalesPhrmI* w, std::vector<SalesLine> lines)
    {
        // Line entry leaves each line's total; the footer tax recomputes it.
        for (SalesLine& l : lines)
            if (l.totAmt == 0)
                l.totAmt = R2(l.qty * l.actRate - l.discVal);
        w->Bill().lines = std::move(lines);
        w->ShowLines();
        w->Bill().footer.chgBox = kChgLines;
        w->CalBillTot();
    }
    static void Type(QLineEdit* box, const QString& text)
    {
        box->clear();
        QTest::keyClicks(box, text);
    }
    // Keys typed on the grid's cell as the user types them: the first on the grid, which opens
    // the cell's editor, the others into the editor while it is open; then Enter.
    static void TypeCell(FrmSalesPhrmI* w, int row, SalCol col, const QString& text, bool enter = true)
    {
        w->FG->CancelEdit();
        w->FG->SetRowCol(row, int(col));
        for (const QChar ch : text)
            QTest::keyClick(w->FG->EditorOpen() ? w->FG->Editor() : static_cast<QWidget*>(w->FG), ch.toLatin1());
        if (enter)
            PressEnter(w);
    }
    static void PressEnter(FrmSalesPhrmI* w)
    {
        QTest::keyClick(w->FG->EditorOpen() ? w->FG->Editor() : static_cast<QWidget*>(w->FG), Qt::Key_Return);
    }
    static QString Cell(FrmSalesPhrmI* w, int row, SalCol col) { return w->FG->TextMatrix(row, int(col)); }

    shell::FormRegistry forms;
    FrmSalesPhrmI* window_ = nullptr;

private:
    sys::ComputerNameSource previousName_;
};

