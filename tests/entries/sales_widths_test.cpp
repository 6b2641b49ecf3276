// The walk-in bill's header keeps its layout whatever names were stored before: a patient
// recorded with a very long name widens neither the patient list nor squeezes the doctor,
// address and city boxes beside it.

#include "lib/KeyConventions.h"
#include "sales_window_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace entries;
using namespace saleswin;

namespace {

class SalesWidths : public SalesWindow {
protected:
    void SetUp() override
    {
        SalesWindow::SetUp();
        lib::InstallKeyConventions(*qApp);
        SetFormOptions(QString());
    }
    void TearDown() override
    {
        lib::RemoveKeyConventions(*qApp);
        SalesWindow::TearDown();
    }

    // The widths of the doctor, patient, address and city boxes of a new walk-in bill.
    QList<int> HeaderWidths()
    {
        boxes.Expect(kTaxMessage).Expect(kCostGdn1).Expect(kCostGdn2);
        FrmSalesPhrmI* w = Open(kDocRetail, 1);
        EXPECT_TRUE(w);
        if (!w)
            return {};
        QCoreApplication::processEvents();
        const QList<int> widths{w->CboDrName->width(), w->CboPatName->width(), w->TxtAdd1->width(), w->TxtCity->width()};
        delete w;
        window_ = nullptr;
        return widths;
    }
};

} // namespace

TEST_F(SalesWidths, AVeryLongStoredPatientNameSqueezesNoBoxOfTheNextBill)
{
    App::state().cnYear.Execute(QStringLiteral("insert into PatInfo (PatInfoId, SPId, PatName, DrName) values "
                                               "(1, 0, 'RAVI KUMAR', 'DR MEHTA')"));
    const QList<int> before = HeaderWidths();
    ASSERT_EQ(before.size(), 4);

    const QString longName = QStringLiteral("SRINIVASA RAGHAVAN ").repeated(16).left(300);
    App::state().cnYear.Execute(
        QStringLiteral("insert into PatInfo (PatInfoId, SPId, PatName, DrName) values (2, 0, ?, 'DR MEHTA')"), {longName});
    const QList<int> after = HeaderWidths();
    EXPECT_EQ(after, before) << "doctor, patient, address, city";
}

// A patient or doctor name typed past 49 characters stops there and can still be shortened.
TEST_F(SalesWidths, ANameTypedPastItsLengthStopsAndCanBeShortened)
{
    boxes.Expect(kTaxMessage).Expect(kCostGdn1).Expect(kCostGdn2);
    FrmSalesPhrmI* w = Open(kDocRetail, 1);
    ASSERT_TRUE(w);
    for (QComboBox* name : {w->CboPatName, w->CboDrName}) {
        SCOPED_TRACE(name->objectName().toStdString());
        QLineEdit* box = name->lineEdit();
        ASSERT_TRUE(box);
        box->clear();
        QTest::keyClicks(box, QStringLiteral("A").repeated(60));
        EXPECT_EQ(box->text().size(), 49);
        QTest::keyClick(box, Qt::Key_Backspace);
        EXPECT_EQ(box->text().size(), 48);
    }
}
