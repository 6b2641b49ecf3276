#pragma once
// A company with "CETIRIZINE-TAB-10MG" (product 41) counted in Strip (unit 1) with Box
// (unit 2) as its second unit, one Box being 10 Strips, the party "CITY HOSPITAL" (account
// 31, code "CH01") and the godowns "Main Godown" (1, no code) and "Back Store" (2, "BS"); the
// rate and tax windows made as the product master opens them.

#include "prodtree_window_fixture.h"

#include "masters/frmPrdRate.h"
#include "masters/frmPrdTax.h"
#include "platform/ui/FlexGrid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <memory>

class ProdRateTest : public ProdTreeWindowTest {
protected:
    static constexpr int kCetirizine = 41;
    static constexpr int kStrip = 1;
    static constexpr int kBox = 2;
    static constexpr int kCityHospital = 31;

    void SetUp() override
    {
        ProdTreeWindowTest::SetUp();
        state().dtYrFrDt = QDate(2010, 4, 1);
        state().dtYrToDt = QDate(2011, 3, 31);
        if (!state().cnDatSet.IsOpen())
            state().cnDatSet.Open(path(QStringLiteral("QNDATSet1.mdb")));
        addMainGroup(1, QStringLiteral("01"), QStringLiteral("Antiallergics"));
        addSubGroup(5, 1, QStringLiteral("0101"), QStringLiteral("Tablets"));
        addUnit(kStrip, QStringLiteral("Strip"), QStringLiteral("Strip"));
        addUnit(kBox, QStringLiteral("Box"), QStringLiteral("Box"));
        addProduct(kCetirizine, QStringLiteral("CETIRIZINE-TAB-10MG"), 5, {}, {kStrip, kBox, 0});
        master(QStringLiteral("insert into UnitCnv (UnitCnvId, NewId, PrdId, FrUnitId, ToUnitId, Factor) "
                              "values (1, 1, ?, ?, ?, 10)"),
               {kCetirizine, kBox, kStrip});
        master(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActGrpId, ActUsrCode1) values (?, 1, "
                              "'CITY HOSPITAL', 9, 'CH01')"),
               {kCityHospital});
        master(QStringLiteral("insert into GdnMst (GdnId, NewId, GdnCode, GdnName, LocId) values (2, 1, 'BS', "
                              "'Back Store', 1)"));
    }

    // The window for the product, loaded and shown as the product master shows it.
    template <class W>
    std::unique_ptr<W> openFor(int prdId)
    {
        auto w = std::make_unique<W>();
        w->intId = prdId;
        w->Form_Load();
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }

    // Types the date into the picker and presses Enter in it.
    static void enterDate(QDateEdit* dtp, const QDate& date)
    {
        dtp->setFocus();
        dtp->setDate(date);
        QTest::keyClick(dtp, Qt::Key_Return);
    }

    // Types text into the current cell of a grid (the first character opens its editor) and
    // presses Enter in the editor.
    static void typeCell(ui::FlexGrid* grid, int row, int col, const QString& text)
    {
        grid->setFocus();
        grid->SetRowCol(row, col);
        QTest::keyClicks(grid, text.left(1));
        QWidget* editor = grid->Editor();
        ASSERT_NE(editor, nullptr) << "no editor opened at " << row << "," << col;
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    }

    // The rows of a query on the master file, as committed, each as its fields joined by "|".
    QStringList committedRows(const QString& sql)
    {
        db::Connection cn;
        cn.Open(path(QString::fromLatin1(kMaster)));
        auto rs = cn.OpenRecordset(sql);
        QStringList rows;
        for (const auto& row : rs.ReadAll()) {
            QStringList fields;
            for (const db::Value& v : row)
                fields << v.toString();
            rows << fields.join(QLatin1Char('|'));
        }
        return rows;
    }
};
