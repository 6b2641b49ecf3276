// The date a new document starts with, in every entry window: today when it lies inside the
// open year, else the year's last day (today after it) or its first (today before it); never a
// box on opening.

#include "app/Forms.h"
#include "entries/document/EntryWindow.h"
#include "lib/AppState.h"
#include "platform/sys/Clock.h"
#include "platform/sys/ProgramFolder.h"
#include "settings/LocalCostSet.h"
#include "support/KeyConventionsOn.h"
#include "shell/frame/FormRegistry.h"
#include "support/CompanyYearTest.h"

#include <QApplication>
#include <QDateEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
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

// A date typed outside the open year of a past year's company, then Enter: its box comes once
// (not again as the box itself takes the focus from the date box), and the date becomes the
// year's nearer end. A table over the counter and windows of the entry-window controller.
TEST_F(EntryDates, ADateOutsideTheYearShowsItsBoxOnceAsItsBoxIsLeft)
{
    testsupport::KeyConventionsOn conventions;
    sys::SetToday(QDate(2026, 12, 15));
    settings::SaveLclCostSet(App::state().cnSetting, 1, sys::ComputerName(), 1, 1);
    // The box takes the focus as a real one does: its window becomes the active one while it
    // shows, and the form's again once it is answered.
    bool inBox = false;
    boxes.OnBox([&](const ui::BoxRequest&) {
        QWidget* const behind = QApplication::activeWindow();
        if (inBox || !behind)
            return;
        inBox = true;
        QWidget standIn;
        standIn.setWindowTitle(QStringLiteral("box"));
        standIn.show();
        standIn.activateWindow();
        QTest::qWaitForWindowActive(&standIn);
        standIn.hide();
        behind->activateWindow();
        QTest::qWaitForWindowActive(behind);
        inBox = false;
    });
    const struct {
        const char* name;
        const char* addNew;   // New's question, answered Yes
    } windows[] = {{"FrmSalCounter", nullptr},
                   {"FrmSalesPhrmI", nullptr},
                   {"FrmShortStk", "Do you want to add new record?"},
                   {"FrmGdn191", "Do you want to add new Transfer?"},
                   {"frmRecVchrWP", "Do you want to add new voucher?"}};
    for (const auto& [name, addNew] : windows) {
        SCOPED_TRACE(name);
        if (addNew)
            boxes.Expect(QLatin1String(addNew), ui::vbYes);
        QPointer<QWidget> form = forms.Open(shell::OpenRequest(QLatin1String(name)));
        ASSERT_TRUE(form);
        form->window()->show();
        form->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form->window()));
        for (QObject* child : form->children())
            if (auto* entry = dynamic_cast<entries::EntryWindow*>(child))
                if (entry->Controls().cmdNew && entry->Controls().cmdNew->isEnabled())
                    entry->Controls().cmdNew->click();
        QCoreApplication::processEvents();
        auto* date = form->findChild<QDateEdit*>(QStringLiteral("DTPDate"));
        ASSERT_TRUE(date && date->isEnabled());
        date->setFocus();
        QCoreApplication::processEvents();
        ASSERT_TRUE(date->hasFocus());
        date->setDate(QDate(2001, 3, 31));
        boxes.Clear();
        boxes.Expect(QStringLiteral("Date is ealier than the selected financial year. 01-04-2010 will be assigned."));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(boxes.Texts().size(), 1) << boxes.Texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(date->date(), QDate(2010, 4, 1));
        EXPECT_EQ(boxes.PendingAnswers(), 0);
        delete form.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
