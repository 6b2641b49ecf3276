// The checked boxes of the criteria windows, driven by the keyboard:
//  * every registered criteria window with a box that checks its name or code as the focus
//    leaves it, closed with an unknown entry in that box by Escape, by its Close key, by the
//    frame's close (Ctrl+F4) and by the main window closing its windows: the
//    window goes without a box (a window that is closing checks nothing), and the program goes
//    on;
//  * a name box of each kind (account, party, product, godown) takes a name only typed whole,
//    in any case, or picked by the arrow keys: a part of a name and Enter stays as typed and is
//    refused by the box's check, a whole name in another case with the list open is taken by
//    Ok, an unknown one refused by Ok.

#include "lib/LeaveChecks.h"
#include "platform/ui/Form.h"
#include "reports/RegisterForms.h"
#include "shell/frame/FormRegistry.h"
#include "support/EnterOnBoxes.h"
#include "support/Keyboard.h"
#include "support/ReportYear.h"
#include "today_year_fixture.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace reportboxes {

using testsupport::EnterOnBoxes;

QString NameOf(const QWidget* w)
{
    if (!w)
        return QStringLiteral("(nothing)");
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The access letter of a caption ("&Close" C, "C&lose" L), or 0.
QChar AccessLetter(const QString& caption)
{
    const qsizetype at = caption.indexOf(QLatin1Char('&'));
    return at >= 0 && at + 1 < caption.size() ? caption[at + 1].toUpper() : QChar();
}

// The button that closes the window: the one Escape presses.
QPushButton* CloseButton(QWidget* form)
{
    for (QPushButton* b : form->findChildren<QPushButton*>())
        if (b->isVisible()
            && (b->objectName().compare(QLatin1String("cmdClose"), Qt::CaseInsensitive) == 0
                || b->objectName().compare(QLatin1String("cmdCancel"), Qt::CaseInsensitive) == 0))
            return b;
    return nullptr;
}

// The frame's close is what Ctrl+F4 does (the main window's shortcut closes the active frame).
enum class CloseBy { Escape, CloseKey, Frame, MainWindow };

const char* Named(CloseBy by)
{
    switch (by) {
    case CloseBy::Escape: return "Escape";
    case CloseBy::CloseKey: return "its Close key";
    case CloseBy::Frame: return "the frame's close";
    case CloseBy::MainWindow: return "the main window closing its windows";
    }
    return "";
}

class ReportBoxes : public TodayYearTest {
protected:
    void SetUp() override
    {
        TodayYearTest::SetUp();
        testsupport::FillReportYear({vouchers::kCashActId, 15, 22, 23});
    }
    QMdiArea* Area() const { return main->findChild<QMdiArea*>(); }

    // The boxes of the window that check a name or code typed into them (not its dates).
    static QList<QWidget*> NameBoxes(QWidget* form)
    {
        QList<QWidget*> boxes;
        for (QWidget* box : lib::CheckedBoxes(form))
            if (qobject_cast<QLineEdit*>(box) || qobject_cast<QComboBox*>(box))
                boxes << box;
        return boxes;
    }

    // The registered window opened as its menu opens it, when it is a criteria window.
    QWidget* Open(const QString& name)
    {
        main->activateWindow();
        QPointer<QWidget> form = shell::FormRegistry::global().Open(testsupport::MenuRequest(*main->Menus(), name));
        testsupport::Settle();
        if (form && !ui::IsCriteriaWindow(form)) {
            delete form.data();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return nullptr;
        }
        return form;
    }

    static void Gone(QPointer<QWidget>& form)
    {
        if (!form)
            return;
        delete form.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        testsupport::Settle();
    }

    // Makes the box ready for typing: a box a choice of the window opens ("Selected") is opened
    // by its option or tick. False when none opens it.
    static bool Ready(QWidget* form, QWidget* box)
    {
        const auto usable = [box] { return box->isVisible() && box->isEnabled(); };
        QWidget* output = form->findChild<QWidget*>(QStringLiteral("fraOutPut"));
        for (QAbstractButton* b : form->findChildren<QAbstractButton*>()) {
            if (usable())
                break;
            if ((!qobject_cast<QRadioButton*>(b) && !qobject_cast<QCheckBox*>(b)) || !b->isVisible() || !b->isEnabled()
                || (output && output->isAncestorOf(b)))
                continue;
            if (qobject_cast<QCheckBox*>(b) || !b->isChecked()) {
                b->click();
                testsupport::Settle();
            }
        }
        return usable();
    }
};

} // namespace reportboxes

using reportboxes::ReportBoxes;

// Every registered criteria window closed with an unknown entry in one of its checked boxes,
// every way a window closes: it goes, with no box.
TEST_F(ReportBoxes, AWindowClosedWithAnUnknownEntryInABoxGoesWithoutABox)
{
    using reportboxes::CloseBy;
    using reportboxes::NameOf;
    int closed = 0;
    shell::FormRegistry reports;
    reports::RegisterForms(reports);
    for (const QString& name : reports.Names()) {
        QPointer<QWidget> probe = Open(name);
        if (!probe)
            continue;
        const int boxes = int(NameBoxes(probe).size());
        Gone(probe);
        for (int b = 0; b < boxes; ++b) {
            for (const CloseBy by : {CloseBy::Escape, CloseBy::CloseKey, CloseBy::Frame, CloseBy::MainWindow}) {
                EnterOnBoxes answers;
                QPointer<QWidget> form = Open(name);
                ASSERT_TRUE(form) << name.toStdString();
                QWidget* box = NameBoxes(form).value(b);
                SCOPED_TRACE((name + QStringLiteral(" ") + NameOf(box) + QStringLiteral(" closed by ")
                              + QString::fromLatin1(reportboxes::Named(by))).toStdString());
                if (!box || !Ready(form, box)) {
                    Gone(form);
                    continue;
                }
                box->setFocus(Qt::TabFocusReason);
                testsupport::Settle();
                testsupport::Type(QStringLiteral("ZQX9"));
                testsupport::Settle();
                answers.shown.clear();
                QPointer<QMdiSubWindow> sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
                switch (by) {
                case CloseBy::Escape:
                    if (QApplication::activePopupWidget())
                        testsupport::Press(Qt::Key_Escape);   // the list first
                    testsupport::Press(Qt::Key_Escape);
                    break;
                case CloseBy::CloseKey: {
                    QPushButton* close = reportboxes::CloseButton(form);
                    const QChar letter = close ? reportboxes::AccessLetter(close->text()) : QChar();
                    if (letter.isNull()) {
                        ADD_FAILURE() << "no Close with an access key";
                        break;
                    }
                    testsupport::Press(Qt::Key_A + (letter.unicode() - 'A'), Qt::AltModifier);
                    break;
                }
                case CloseBy::Frame:
                    ASSERT_TRUE(sub);
                    sub->close();
                    break;
                case CloseBy::MainWindow:
                    Area()->closeAllSubWindows();
                    break;
                }
                testsupport::Settle();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                testsupport::Settle();
                EXPECT_TRUE(answers.shown.isEmpty()) << "boxes: " << answers.Texts().join(QLatin1Char('|')).toStdString();
                EXPECT_FALSE(form) << "the window stays";
                EXPECT_FALSE(sub) << "its frame stays";
                EXPECT_TRUE(main->isVisible());
                ++closed;
                Gone(form);
            }
        }
    }
    EXPECT_GE(closed, 40) << "windows closed with an unknown entry";
}

namespace reportboxes {

// A name box of a kind, in a window that has one.
struct NameBox {
    const char* kind;
    const char* window;
    const char* box;
    QString name;            // a name of the master the box looks up
    const char* refusal;     // its check's box for a name it does not know
    const char* chosenBox;   // the box that shows what the name found ("" none)
    QString chosen;          // what it shows then
};

QString FirstGodown()
{
    lib::AppState& s = App::state();
    db::Recordset rs = s.cnMaster.OpenRecordset(
        QStringLiteral("Select GdnName from GdnMst where NewId = ? And LocId = ? order by GdnName"), {s.intNewId, s.intLocId});
    return rs.EOF_() ? QString() : rs[0].toString().trimmed();
}

QString Mixed(const QString& name)
{
    QString mixed = name.toLower();
    for (qsizetype i = 0; i < mixed.size(); i += 2)
        mixed[i] = mixed[i].toUpper();
    return QStringLiteral("  ") + mixed + QStringLiteral(" ");
}

} // namespace reportboxes

// Part of a name and Enter stays as typed (the box refuses it); a whole name in another case,
// its list open, is what Ok takes; a name the master does not know is refused by Ok.
TEST_F(ReportBoxes, ANameBoxTakesANameOnlyTypedWholeOrPickedAndOkChecksTheTextShown)
{
    using reportboxes::NameOf;
    const QString godown = reportboxes::FirstGodown();
    ASSERT_FALSE(godown.isEmpty());
    const reportboxes::NameBox cases[] = {
        {"account", "RptLedger", "cmbActName", testsupport::kLongParty, "There is no Account with this name!", "txtActCode",
         QStringLiteral("LNG")},
        {"party", "RptStkLdgParty", "CmbParty", testsupport::kLongParty, "There is no party with this name.", "TxtParty",
         QStringLiteral("LNG")},
        {"register's party", "RptPhPrtyWse", "CmbSelected", testsupport::kLongParty, "Party Name does not found", "", {}},
        {"product", "RptStockLedger", "cboProduct", testsupport::kLongProduct, "Product not found.", "txtPrdId",
         testsupport::kLongProductCode},
        {"godown", "RptStockLedger", "CboGdn", godown, "Godown name not found in the master.", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " in " + c.window);
        const auto begin = [&](QPointer<QWidget>& form) -> QComboBox* {
            form = Open(QString::fromLatin1(c.window));
            if (!form)
                return nullptr;
            auto* combo = form->findChild<QComboBox*>(QLatin1String(c.box));
            if (!combo || !Ready(form, combo))
                return nullptr;
            // What else the run needs: the product of a party's stock ledger is every product.
            combo->setFocus(Qt::TabFocusReason);
            testsupport::Settle();
            return combo;
        };

        {   // part of the name, then Enter
            EnterOnBoxes answers;
            QPointer<QWidget> form;
            QComboBox* combo = begin(form);
            ASSERT_TRUE(combo);
            const QString part = c.name.left(4);
            testsupport::Type(part);
            testsupport::Settle();
            if (QAbstractItemView* list = testsupport::DroppedList(combo); list && list->isVisible())
                EXPECT_FALSE(list->currentIndex().isValid()) << "the list highlights "
                                                             << list->currentIndex().data().toString().toStdString();
            testsupport::Press(Qt::Key_Return);
            testsupport::Settle();
            EXPECT_EQ(combo->currentText(), part) << "Enter took a name for a part of it";
            EXPECT_EQ(answers.Texts(), QStringList{QString::fromLatin1(c.refusal)});
            EXPECT_TRUE(combo->hasFocus() || combo->isAncestorOf(QApplication::focusWidget()))
                << "the focus left for " << NameOf(QApplication::focusWidget()).toStdString();
            Gone(form);
        }
        {   // the whole name in another case, the list open, then Alt+O
            EnterOnBoxes answers;
            QPointer<QWidget> form;
            QComboBox* combo = begin(form);
            ASSERT_TRUE(combo);
            testsupport::Type(reportboxes::Mixed(c.name));
            testsupport::Settle();
            testsupport::Press(Qt::Key_O, Qt::AltModifier);
            testsupport::Settle();
            ASSERT_TRUE(form);
            for (const char* refused : {c.refusal, "Please select Godown", "Select the party."})
                EXPECT_FALSE(answers.Texts().contains(QString::fromLatin1(refused)))
                    << "refused: " << answers.Texts().join(QLatin1Char('|')).toStdString();
            if (*c.chosenBox) {
                auto* shown = form->findChild<QLineEdit*>(QLatin1String(c.chosenBox));
                ASSERT_TRUE(shown);
                EXPECT_EQ(shown->text().trimmed(), c.chosen);
            }
            for (QMdiSubWindow* s : Area()->subWindowList())
                if (s->widget() != form)
                    s->close();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w != main.get() && w->isVisible() && !w->inherits("QMenu"))
                    w->close();
            Gone(form);
        }
        {   // a name the master does not know, then Alt+O
            EnterOnBoxes answers;
            QPointer<QWidget> form;
            QComboBox* combo = begin(form);
            ASSERT_TRUE(combo);
            testsupport::Type(QStringLiteral("ZQX NOBODY"));
            testsupport::Settle();
            testsupport::Press(Qt::Key_O, Qt::AltModifier);
            testsupport::Settle();
            ASSERT_TRUE(form) << "the window went";
            EXPECT_TRUE(answers.Texts().contains(QString::fromLatin1(c.refusal)))
                << answers.Texts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(combo->currentText(), QStringLiteral("ZQX NOBODY"));
            Gone(form);
        }
    }
}
