// The lines of a document typed faster than the program runs: every key of two lines (the
// product by the first letters of its name, the quantity, the rate) and of the save queued
// before the event loop runs, in the standard sales bill and delivery challan, the older sales
// invoice and the quotation; the saved lines are the lines typed. Then the next new document
// is walked by Enter to the same first cell of its lines as the first one was.

#include "entries/document/EntryWindow.h"
#include "lib/AppState.h"
#include "platform/ui/FlexGrid.h"
#include "shell/frame/FormRegistry.h"
#include "support/EntryForms.h"
#include "support/Keyboard.h"
#include "today_year_fixture.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace typedahead {

using testsupport::EntryOf;
using testsupport::GridOf;

struct TypedDocument {
    const char* window;
    int docId;
    const char* newQuestion;      // asked by New
    int openingBoxes;             // boxes the window shows as it opens (confirmed)
    // The keys of a line from its first cell: %1 the first letters of the product's name, %2
    // the quantity, %3 the rate, %4 the product's whole name.
    QStringList line;
    QStringList save;             // the keys that save it
};

class TypedAhead : public TodayYearTest {
protected:
    void SetUp() override
    {
        TodayYearTest::SetUp();
        lib::AppState& s = App::state();
        s.cnMaster.Execute(QStringLiteral("insert into UnitMst (UnitId, UnitName, UnitSName) values (41, 'STRIP', 'STR')"));
        s.cnMaster.Execute(QStringLiteral("insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdUnit1Id, PrdUnit1Id2, "
                                          "PrdNoCtrl) values (41, 1, 'CETIRIZINE 10', '', 41, 0, '0'), "
                                          "(42, 1, 'IBUPROFEN 400', '', 41, 0, '0')"));
        s.cnMaster.Execute(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActUsrCode1, ActGrpId) values "
                                          "(41, 1, 'RAVI MEDICALS', 'RAVI', 4)"));
    }
    void TearDown() override
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        delete form_.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TodayYearTest::TearDown();
    }

    // The window opened, a new document begun by New and its party typed by its code; the
    // focus then in the lines.
    ui::FlexGrid* Begin(const TypedDocument& d)
    {
        main->activateWindow();
        if (d.openingBoxes > 0)
            boxes.AnswerDefault(d.openingBoxes);
        form_ = shell::FormRegistry::global().Open(shell::OpenRequest(QLatin1String(d.window)));
        testsupport::Settle();
        if (!form_)
            return nullptr;
        form_->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form_->window()));
        entries::EntryWindow* entry = EntryOf(form_);
        if (!entry)
            return nullptr;
        boxes.Expect(QLatin1String(d.newQuestion));
        entry->Controls().cmdNew->click();
        testsupport::Settle();
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        if (auto* credit = form_->findChild<QRadioButton*>(QStringLiteral("optCredit")))
            credit->click();
        return form_->findChild<ui::FlexGrid*>();
    }

    // Enter from the focus until it is in the lines: the presses it took.
    static int EntersToGrid(ui::FlexGrid* grid)
    {
        int enters = 0;
        for (; enters < 40 && GridOf(QApplication::focusWidget()) != grid; ++enters) {
            testsupport::Press(Qt::Key_Return);
            testsupport::Settle();
        }
        return enters;
    }

    // The party typed by its code into its box.
    void TypeParty()
    {
        auto* party = form_->findChild<QLineEdit*>(QStringLiteral("TxtParty"));
        ASSERT_TRUE(party);
        party->setFocus();
        testsupport::Type(QStringLiteral("RAVI"));
    }

    // The lines of the latest document of the type: "<product>:<qty>:<rate>|...".
    static QString StoredLines(int docId)
    {
        QStringList lines;
        lib::AppState& s = App::state();
        auto rs = s.cnYear.OpenRecordset(QStringLiteral("select PrdId, Qty, Rate from SPDet where SPId = (select max(SPId) "
                                                        "from SP where DocId = ?) order by SrNo"),
                                         {docId});
        for (; !rs.EOF_(); rs.MoveNext())
            lines << QStringLiteral("%1:%2:%3").arg(rs[0].toInt()).arg(rs[1].toDouble()).arg(rs[2].toDouble());
        return lines.join(QLatin1Char('|'));
    }

    QPointer<QWidget> form_;
};

} // namespace typedahead

using typedahead::TypedAhead;
using typedahead::TypedDocument;

TEST_F(TypedAhead, TwoLinesAndTheSaveTypedAheadAreSavedAsTyped)
{
    const QString enter = QStringLiteral("<Enter>");
    const TypedDocument documents[] = {
        // The name typed into the code column; the unit as proposed; on from the amount over
        // the discounts, the tax and the total to the next line.
        {"FrmSalesBill", 7, "Do you want to add new Sales bill?", 0,
         {"%1", enter, "%2", enter, enter, "%3", enter, enter, enter, enter, enter, enter, enter, enter},
         {"<F6>", "<Alt+T>", "<Alt+S>"}},
        // No code; the picker on the name's first letter; the unit as proposed; the amount.
        {"frmDC", 10, "Do you want to add new delivery challan?", 0,
         {enter, "%1", enter, "%2", enter, enter, "%3", enter, enter},
         {"<F6>"}},
        // No code; the picker; the free quantity; from the amount over the discounts, the
        // total and the MRP to the next line.
        {"FrmSalesPhrm", 93, "Do you want to add new Sales bill?", 1,
         {enter, "%1", enter, "%2", enter, enter, "%3", enter, enter, enter, enter, enter, enter},
         {"<F6>", "<Alt+T>", "<Alt+S>"}},
        // No code; the whole name in the name list; the unit as proposed; the amount.
        {"frmQuotation", 77, "Do you want to add new Quotation?", 0,
         {enter, "%4", enter, "%2", enter, enter, "%3", enter, enter},
         {"<F6>"}},
    };
    for (const TypedDocument& d : documents) {
        SCOPED_TRACE(d.window);
        ui::FlexGrid* grid = Begin(d);
        ASSERT_TRUE(grid);
        const int enters = EntersToGrid(grid);
        const std::pair<int, int> firstCell{grid->Row(), grid->Col()};
        TypeParty();
        grid->setFocus();
        testsupport::Settle();
        ASSERT_EQ(typedahead::GridOf(QApplication::focusWidget()), grid);
        for (const auto& [letters, name, qty, rate] : {std::tuple{"CET", "CETIRIZINE 10", "3", "6"},
                                                       std::tuple{"IBU", "IBUPROFEN 400", "2", "12.5"}}) {
            QStringList keys;
            for (const QString& k : d.line)
                keys << (k == QLatin1String("%1")   ? QString::fromLatin1(letters)
                         : k == QLatin1String("%2") ? QString::fromLatin1(qty)
                         : k == QLatin1String("%3") ? QString::fromLatin1(rate)
                         : k == QLatin1String("%4") ? QString::fromLatin1(name)
                                                    : k);
            testsupport::QueueScript(keys);
        }
        testsupport::QueueScript(d.save);
        QTest::qWaitFor([&] { return !StoredLines(d.docId).isEmpty(); }, 10000);
        testsupport::Settle();
        EXPECT_EQ(StoredLines(d.docId), QStringLiteral("41:3:6|42:2:12.5")) << boxes.Texts().join('|').toStdString();

        // The next document after the save: the same walk to the same first cell.
        boxes.Expect(QLatin1String(d.newQuestion));
        typedahead::EntryOf(form_)->Controls().cmdNew->click();
        testsupport::Settle();
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        EXPECT_EQ(EntersToGrid(grid), enters);
        EXPECT_EQ(std::make_pair(grid->Row(), grid->Col()), firstCell);
        delete form_.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
