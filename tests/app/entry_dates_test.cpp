// The date a new document starts with, in every entry window: today when it lies inside the
// open year, else the year's last day (today after it) or its first (today before it); never a
// box on opening.

#include "app/Forms.h"
#include "lib/AppState.h"
#include "platform/sys/Clock.h"
#include "shell/frame/FormRegistry.h"
#include "support/CompanyYearTest.h"

#include <QApplication>
#include <QDateEdit>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

class EntryDates : public CompanyYearTest {
protected:
    void SetUp() override
    {
        CompanyYearTest::SetUp();
        lib::AppState& s = App::state();
        s.dtYrFrDt = QDate(2010, 4, 1);
        s.dtYrToDt = QDate(2011, 3, 31);
        app::RegisterForms(forms);
    }
    shell::FormRegistry forms;
};

} // namespace

TEST_F(EntryDates, ANewDocumentStartsOnTodayOrTheOpenYearsNearestDay)
{
    const struct {
        QDate today;
        QDate proposed;
    } clocks[] = {
        {QDate(2026, 12, 15), QDate(2011, 3, 31)},
        {QDate(2009, 5, 1), QDate(2010, 4, 1)},
        {QDate(2010, 9, 14), QDate(2010, 9, 14)},
    };
    const char* windows[] = {
        "FrmSalesPhrmI", "FrmSalPhrmN",  "FrmSalPhrmAct", "FrmDCPhrm",      "FrmDCPhrmDG",   "FrmSalRetPhrm",
        "FrmPurRetPhrm", "FrmPurPhrmI",  "FrmPurPhrmDG",  "FrmPurRetPhrmDG", "FrmGdn191",     "FrmSalCounter",
        "frmQuotation",  "FrmShortStk",  "FrmExcsStk",    "frmRecVchrWP",   "frmPayVchrWP",  "frmJVWP",
        "frmJVDbtWP",    "frmJVCdtWP",   "frmCashDep",    "frmCashWi",
    };
    // The boxes a window shows as it opens on a new company (computer: no godown set).
    const QHash<QString, QStringList> opening{
        {QStringLiteral("FrmSalesPhrmI"),
         {QStringLiteral("You had set Godown and Cost Center name for this computer. Please goto menu "
                         "'Utilities\\Settings - Rounding, Printing & Others' in 'Printer/Other' section and click "
                         "on 'Computer wise setting'.In 'Computer name type your computer name, and select the one "
                         "godown and cost center and save"),
          QStringLiteral("You had not set Cost center and Godown for this computer. The first Cost center and "
                         "Godown will be considered.")}},
    };
    for (const auto& c : clocks) {
        sys::SetToday(c.today);
        for (const char* name : windows) {
            SCOPED_TRACE(QStringLiteral("%1 on %2").arg(QLatin1String(name), c.today.toString(Qt::ISODate)).toStdString());
            for (const QString& text : opening.value(QLatin1String(name)))
                boxes.Expect(text);
            QPointer<QWidget> form = forms.Open(shell::OpenRequest(QLatin1String(name)));
            QCoreApplication::processEvents();
            EXPECT_EQ(boxes.PendingAnswers(), 0);
            ASSERT_TRUE(form);
            auto* date = form->findChild<QDateEdit*>(QStringLiteral("DTPDate"));
            ASSERT_TRUE(date);
            EXPECT_EQ(date->date(), c.proposed);
            delete form.data();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}
