#pragma once
// A company with the year 1 April 2025 to 31 March 2026 for the older sales invoice windows:
// the company a stockist that takes its rates from the rate masters and rounds the net half
// way to the rupee (NewRes1 positions 4 "6", 5 "2", 10 "2", 11 "2"), FrmSalesPhrm with the tax
// in the products on the rate (FormDef Ext1 positions 4 "2", 6 "2"); the party "CITY CLINIC"
// (account 31, debtors, a stockist), godowns MAIN (1) and G2 (2); "COTTON 100G" (code "C100",
// no batch, NOS, general sale rate 18.00) and "AMOXY 250" (code "A250", by batch, TAB, 10 TAB
// to the STRIP) with batch "B7" (31/Dec/2026) bought at 2.00: 30 TAB in MAIN.

#include "entries/RegisterForms.h"
#include "entries/document/EntryHeader.h"
#include "entries/oldsales/OldSalesWindow.h"
#include "lib/AppState.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Tag.h"
#include "shell/frame/FormRegistry.h"
#include "support/CompanyYearTest.h"
#include "support/ScriptedBoxes.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cstdint>
#include <gtest/gtest.h>

class OldSalesDb : public CompanyYearTest {
protected:
    static constexpr std::int32_t kParty = 31;
    static constexpr std::int32_t kCotton = 1;
    static constexpr std::int32_t kAmoxy = 2;
    static constexpr std::int32_t kNos = 1, kTab = 2, kStrip = 3;
    static constexpr std::int32_t kMain = 1, kG2 = 2;

    testsupport::CompanyParams companyParams() const override
    {
        testsupport::CompanyParams p;
        p.from = QDate(2025, 4, 1);
        p.to = QDate(2026, 3, 31);
        p.res1 = QStringLiteral("00062000022");
        return p;
    }

    void SetUp() override
    {
        CompanyYearTest::SetUp();
        lib::AppState& s = App::state();
        s.dtYrFrDt = QDate(2025, 4, 1);
        s.dtYrToDt = QDate(2026, 3, 31);
        s.intUserId = -1;
        master().Execute(QStringLiteral("insert into UnitMst (UnitId, UnitName, UnitSName) values (1, 'NOS', 'NOS'), "
                                        "(2, 'TAB', 'TAB'), (3, 'STRIP', 'STRIP')"));
        master().Execute(QStringLiteral("insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdUnit1Id, PrdUnit1Id2, "
                                        "PrdNoCtrl) values (1, 1, 'COTTON 100G', 'C100', 1, 0, '0'), "
                                        "(2, 1, 'AMOXY 250', 'A250', 2, 3, '1')"));
        master().Execute(QStringLiteral("insert into UnitCnv (UnitCnvId, NewId, PrdId, FrUnitId, ToUnitId, Factor) "
                                        "values (1, 1, 2, 3, 2, 10)"));
        master().Execute(QStringLiteral("insert into PrtyWRate (PrtyWRateId, NewId, PrdId, RateType, RateDate, ActId, "
                                        "SalRate, UnitId) values (1, 1, 1, '1', '2025-04-01', 0, 18, 1)"));
        master().Execute(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActUsrCode1, ActGrpId) values "
                                        "(?, 1, 'CITY CLINIC', 'CC1', 4)"),
                         {kParty});
        master().Execute(QStringLiteral("insert into ActDet (ActId, MWLL) values (?, '2')"), {kParty});
        master().Execute(QStringLiteral("delete from GdnMst"));
        master().Execute(QStringLiteral("insert into GdnMst (GdnId, NewId, GdnName, LocId) values (1, 1, 'MAIN', 1), "
                                        "(2, 1, 'G2', 1)"));
        SetFormOptions(QStringLiteral("000202"));
        // B7: bought on 5 April 2025, 30 tablets in MAIN at 2.00 (MRP 2.50).
        year().Execute(QStringLiteral("insert into PrdEnt (PrdEntId, NewId, PrdId, RgEntNo, RgPgNo) values "
                                      "(1, 1, 2, 'B7', '31/Dec/2026')"));
        year().Execute(QStringLiteral("insert into SP (SPId, DocPref, DocNo, NewId, OldId, DocId, DocDate, UpStk, GdnId, "
                                      "LocId) values (1, 'P', 1, 1, 1, 92, '2025-04-05', '1', 1, 1)"));
        year().Execute(QStringLiteral("insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, "
                                      "SPId, DocDate, PrdQty, UnitId, BasQty, BasRate, Rate1, Rate2, MRPRate) values "
                                      "(1, 1, 1, 1, 1, 1, 92, 1, '2025-04-05', 30, 2, 30, 2, 2.2, 2.4, 2.5)"));
        entries::RegisterForms(forms);
    }
    void TearDown() override
    {
        delete window_;
        CompanyYearTest::TearDown();
    }

    db::Connection& year() { return App::state().cnYear; }
    db::Connection& master() { return App::state().cnMaster; }

    // FrmSalesPhrm's option string ("" none).
    void SetFormOptions(const QString& ext1)
    {
        App::state().cnSetting.Execute(QStringLiteral("delete from FormDef where FormName = 'FrmSalesPhrm'"));
        if (!ext1.isEmpty())
            App::state().cnSetting.Execute(QStringLiteral("insert into FormDef (FormDefId, NewId, OldId, MenuName, "
                                                          "FormName, Ext1) values (400, 1, 1, 'mnuSalPhrmOld2', "
                                                          "'FrmSalesPhrm', ?)"),
                                           {ext1});
    }

    // The window of that name as its menu item opens it.
    entries::OldSalesWindow* Open(const QString& name)
    {
        window_ = qobject_cast<entries::OldSalesWindow*>(forms.Open(shell::OpenRequest(name, shell::OpenMode::New)));
        return window_;
    }
    // A new bill begun by New (Yes to "Do you want to add new Sales bill?"), party CITY CLINIC
    // chosen as a credit bill, dated 10 June 2025.
    void BeginBill(entries::OldSalesWindow* w, ScriptedBoxes& boxes)
    {
        boxes.Expect(QStringLiteral("Do you want to add new Sales bill?"), ui::vbYes);
        w->CmdNew->click();
        w->optCredit->click();
        w->TxtParty->setText(QStringLiteral("CC1"));
        ui::SetTag(w->TxtParty, QString::number(kParty));
        w->DTPDate->setDate(QDate(2025, 6, 10));
        // The header godown MAIN (the first by name is G2), as leaving the list takes it.
        if (!w->CboGdn->isHidden()) {
            w->CboGdn->setEditText(QStringLiteral("MAIN"));
            ASSERT_TRUE(Header(w) && Header(w)->CboGdn_Validate());
        }
    }
    // The window's header checks (no Q_OBJECT: found by their type).
    static entries::EntryHeader* Header(entries::OldSalesWindow* w)
    {
        for (QObject* child : w->children())
            if (auto* h = dynamic_cast<entries::EntryHeader*>(child))
                return h;
        return nullptr;
    }

    // The grid column of a field of the window's line.
    static int Col(entries::OldSalesWindow* w, entries::SalCol c)
    {
        const std::vector<entries::SalCol> cols = entries::OldSalesColumns(w->Kind());
        for (size_t i = 0; i < cols.size(); ++i)
            if (cols[i] == c)
                return int(i);
        return -1;
    }
    static QString Cell(entries::OldSalesWindow* w, int row, entries::SalCol c) { return w->FG->TextMatrix(row, Col(w, c)); }
    // Keys typed on a cell as a user types them (the first opens the editor), then Enter.
    static void TypeCell(entries::OldSalesWindow* w, int row, entries::SalCol c, const QString& text, bool enter = true)
    {
        w->FG->CancelEdit();
        w->FG->SetRowCol(row, Col(w, c));
        for (const QChar ch : text)
            QTest::keyClick(w->FG->EditorOpen() ? w->FG->Editor() : static_cast<QWidget*>(w->FG), ch.toLatin1());
        if (enter)
            QTest::keyClick(w->FG->EditorOpen() ? w->FG->Editor() : static_cast<QWidget*>(w->FG), Qt::Key_Return);
    }
    // A key on a cell with no editor open.
    static void KeyOn(entries::OldSalesWindow* w, int row, entries::SalCol c, char key)
    {
        w->FG->CancelEdit();
        w->FG->SetRowCol(row, Col(w, c));
        QTest::keyClick(w->FG, key);
    }

    shell::FormRegistry forms;
    entries::OldSalesWindow* window_ = nullptr;
};
