#pragma once
// A company that generates its product codes (preference positions 1, 2 and 12 "1": the code
// box locked, number control on, sub-group code and three digits), with the main group
// "Analgesics" ("01"), its sub group "Tablets" ("0101") and the units Strip and Box; the
// masters' windows registered, and helpers that open the product entry window from the
// product tree as the user does.

#include "prodtree_window_fixture.h"

#include "masters/FrmProductAddMaster.h"
#include "masters/ProductRecord.h"

#include <QComboBox>
#include <QLineEdit>
#include <functional>

class ProdEntryTest : public ProdTreeWindowTest {
protected:
    static constexpr int kStrip = 1;
    static constexpr int kBox = 2;
    static constexpr int kTablets = 5;

    testsupport::CompanyParams companyParams() const override
    {
        testsupport::CompanyParams p = ProdTreeWindowTest::companyParams();
        p.res1 = QStringLiteral("110000000301");
        return p;
    }

    void SetUp() override
    {
        ProdTreeWindowTest::SetUp();
        state().intLocId = 1;
        addMainGroup(1, QStringLiteral("01"), QStringLiteral("Analgesics"));
        addSubGroup(kTablets, 1, QStringLiteral("0101"), QStringLiteral("Tablets"));
        addUnit(kStrip, QStringLiteral("Strip"), QStringLiteral("STRP"));
        addUnit(kBox, QStringLiteral("Box"), QStringLiteral("BOX"));
    }

    // The product tree as the menu shows it (the registry's window).
    masters::FrmProductMaster* openTree()
    {
        auto* tree = qobject_cast<masters::FrmProductMaster*>(
            shell::FormRegistry::global().Load(QStringLiteral("FrmProductMaster")));
        tree->show();
        return tree;
    }

    // Opens the entry window by the tree's button on the node of that text and runs `act` on
    // it while it is up; the window is closed afterwards when `act` left it open.
    void onEntryWindow(masters::FrmProductMaster* tree, const QString& nodeText, QPushButton* button,
                       const std::function<void(masters::FrmProductAddMaster&)>& act)
    {
        click(*tree, node(*tree, nodeText));
        bool shown = false;
        testsupport::WhenModalShows([&](QDialog* d) {
            auto* w = qobject_cast<masters::FrmProductAddMaster*>(d);
            ASSERT_NE(w, nullptr);
            shown = true;
            act(*w);
        });
        button->click();
        EXPECT_TRUE(shown);
    }

    // A part typed into its list and left, as the user leaves it for the next control.
    static void typePart(masters::FrmProductAddMaster& w, int part, const QString& text)
    {
        QComboBox* c = w.cmbPrd[size_t(part - 1)];
        c->setFocus();
        c->setEditText(text);
        w.cmbPrd[size_t(part % 5)]->setFocus();
    }

    static void chooseUnit(QComboBox* c, int unitId) { c->setCurrentIndex(c->findData(unitId)); }

    // A record as the window would hand it to the save: the company's fields, a name, a sub
    // group and a base unit.
    masters::ProductRecord record(const QString& name, const QString& code = QString())
    {
        masters::ProductRecord p;
        p.name = name;
        p.code = code;
        p.groupId = kTablets;
        p.unit1 = kStrip;
        p.fields = masters::ReadFieldLines(state().cnMaster, 1);
        return p;
    }
};
