// Every registered entry window, opened in the main window as the program opens it and driven
// by the keyboard as a clerk drives it:
//  * Enter from the first box of a new document walks the header to the line grid, and from
//    the grid's empty entry row on to the footer or narration;
//  * Escape then Enter (by habit) keeps the window and what was typed into it;
//  * the next new document, after Cancel and New and after a save, is walked by as many
//    Enters to the same first cell of its lines as the first one.
// And every registered window opens inside the main window at its designed size. Every
// criteria window of the report registry (one test each) opens as a child of the main window
// with the focus in its first box and no box, takes a date typed into each of its date boxes
// as eight digits (all keys queued ahead of the program), walks by Enter from its first box to
// Ok keeping them, and Enter on Ok runs the report for the dates typed, on a year of the books
// with the party, account or product the window asks for chosen first; its option buttons
// exclude each other. The other registered criteria windows walk the same way. Every criteria
// window fits, at the least size its layout needs, in the main window's area on a 1280x800
// screen.

#include "app/Forms.h"
#include "entries/document/EntryWindow.h"
#include "lib/AppState.h"
#include "lib/KeyConventions.h"
#include "lib/KeyDates.h"
#include "platform/ui/FlexGrid.h"
#include "platform/report/ReportPreview.h"
#include "platform/sys/Clock.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Tag.h"
#include "settings/LocalCostSet.h"
#include "platform/ui/Form.h"
#include "platform/ui/ModalDialog.h"
#include "reports/RegisterForms.h"
#include "shell/frame/FormRegistry.h"
#include "support/EntryForms.h"
#include "support/EnterOnBoxes.h"
#include "support/Keyboard.h"
#include "support/ReportYear.h"
#include "support/ShellTest.h"
#include "support/Windows.h"
#include "today_year_fixture.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QMenu>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QRadioButton>
#include <QDialog>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QLabel>
#include <QLayout>
#include <QSet>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <iostream>
#include <map>
#include <gtest/gtest.h>

namespace {

using testsupport::EntryOf;
using testsupport::GridOf;

// The entry windows that are not on the entry-window controller: the opening balances, the
// opening stock and the counter.
const QStringList kOtherEntryWindows{QStringLiteral("FrmOpenBal"), QStringLiteral("FrmOpStkPhrm"),
                                     QStringLiteral("FrmSalCounter")};

using testsupport::EnterOnBoxes;

QString NameOf(const QWidget* w)
{
    if (!w)
        return QStringLiteral("(nothing)");
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// Closes a modal window that opens while the walks go on (a picker, a chooser), noting its
// name: Enter through a new document's header and its empty entry row opens none.
// While `saving`, the bill-wise window a save opens keeps the document's amount on account
// and saves, as the clerk's Alt+T, Alt+S do.
class ModalWatch : public QObject {
public:
    ModalWatch()
    {
        timer_.setInterval(50);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                if (saving && modal->windowTitle() == QLatin1String("Bill Wise Adjustment")) {
                    if (auto* onAccount = modal->findChild<QCheckBox*>(QStringLiteral("ChZero")))
                        onAccount->setChecked(true);
                    if (auto* save = modal->findChild<QPushButton*>(QStringLiteral("CmdSaveClose")))
                        save->click();
                    return;
                }
                opened << NameOf(modal);
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                else
                    modal->close();
            }
        });
        timer_.start();
    }
    QStringList opened;
    bool saving = false;

private:
    QTimer timer_;
};

bool HasGrid(QWidget* form)
{
    for (ui::FlexGrid* grid : form->findChildren<ui::FlexGrid*>())
        if (grid->isVisible())
            return true;
    return false;
}

// The last control of the window in tab order that takes typing or a choice (no button).
QWidget* LastBox(QWidget* form)
{
    QWidget* last = nullptr;
    for (QWidget* w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain())
        if (form->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            !qobject_cast<QPushButton*>(w) && !qobject_cast<QComboBox*>(w->parentWidget()) &&
            !qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
            last = w;
    return last;
}

// Where Enter from the focus first reaches the lines: the presses it took, the controls on the
// way and the cell (its row and its column's caption); no cell when it never did.
struct GridReached {
    int enters = 0;
    QStringList path;
    QString cell;
};

class EntryWalk : public TodayYearTest {
protected:
    // The registered entry window of that name opened, active, and with a new document begun
    // (through its New where it has one); nullptr when the name is no entry window.
    QWidget* Begin(const QString& name, EnterOnBoxes& answers)
    {
        main->activateWindow();
        QPointer<QWidget> form = shell::FormRegistry::global().Open(shell::OpenRequest(name));
        testsupport::Settle();
        if (!form)
            return nullptr;
        entries::EntryWindow* entry = nullptr;   // not a Q_OBJECT: found by its C++ type
        for (QObject* child : form->children())
            if (auto* e = dynamic_cast<entries::EntryWindow*>(child))
                entry = e;
        if (!entry && !kOtherEntryWindows.contains(name)) {
            Close(form);
            return nullptr;
        }
        form->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form->window()));
        lib::FocusFirstControl(form);
        testsupport::Settle();
        if (entry && entry->Controls().cmdNew && entry->Controls().cmdNew->isEnabled()) {
            entry->Controls().cmdNew->click();
            testsupport::Settle();
        }
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();   // a list dropped open as its combo box took the focus
        answers.shown.clear();
        return form;
    }
    static void Close(QWidget* form)
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        delete form;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Enter pressed where the focus is; a list Enter dropped open is closed again.
    static QWidget* Enter()
    {
        testsupport::Press(Qt::Key_Return);
        testsupport::Settle();
        return QApplication::focusWidget();
    }
    // Enter from the focus until it is in the lines (at most 40 presses).
    static GridReached WalkToGrid(QWidget* form)
    {
        GridReached r;
        QWidget* focus = QApplication::focusWidget();
        r.path << NameOf(focus);
        ui::FlexGrid* grid = nullptr;
        for (; r.enters < 40 && form && !(grid = GridOf(focus)); ++r.enters) {
            focus = Enter();
            r.path << NameOf(focus);
        }
        if (grid)
            r.cell = QStringLiteral("%1 \"%2\"").arg(grid->Row()).arg(grid->TextMatrix(0, grid->Col()));
        return r;
    }
};

} // namespace

TEST_F(EntryWalk, EnterWalksEveryEntryWindowFromItsFirstBoxToTheGridAndOnToTheFooter)
{
    EnterOnBoxes answers;
    ModalWatch modals;
    int walked = 0;
    for (const QString& name : shell::FormRegistry::global().Names()) {
        QPointer<QWidget> form = Begin(name, answers);
        if (!form)
            continue;
        SCOPED_TRACE(name.toStdString());
        modals.opened.clear();
        QWidget* focus = QApplication::focusWidget();
        if (!focus || !form->isAncestorOf(focus)) {
            ADD_FAILURE() << "no box of the window has the focus: " << NameOf(focus).toStdString();
            Close(form);
            continue;
        }
        ui::FlexGrid* grid = nullptr;
        QStringList header{NameOf(focus)};
        QList<QWidget*> seen{focus};
        if (!HasGrid(form)) {
            // A window without lines: Enter walks its boxes to the last of them.
            QWidget* last = LastBox(form);
            for (int i = 0; i < 40 && form && focus != last; ++i) {
                focus = Enter();
                header << NameOf(focus);
            }
            EXPECT_EQ(focus, last) << "Enter never reached " << NameOf(last).toStdString() << ": "
                                   << header.join(QStringLiteral(" > ")).toStdString();
            ++walked;
            Close(form);
            continue;
        }
        for (int i = 0; i < 40 && form && !(grid = GridOf(focus)); ++i) {
            focus = Enter();
            header << NameOf(focus);
            seen << focus;
        }
        if (!form || !grid) {
            ADD_FAILURE() << "Enter never reached the lines: " << header.join(QStringLiteral(" > ")).toStdString();
            Close(form);
            continue;
        }
        // From the grid's empty entry row on to the footer: a control after the grid that the
        // walk of the header did not pass.
        QStringList lines;
        QWidget* footer = nullptr;
        for (int i = 0; i < 30 && form && !footer; ++i) {
            focus = Enter();
            const ui::FlexGrid* in = GridOf(focus);
            lines << NameOf(focus) + (in ? QStringLiteral("[%1,%2]").arg(in->Row()).arg(in->Col()) : QString());
            if (focus && !GridOf(focus) && form->isAncestorOf(focus))
                footer = focus;
        }
        if (!form || !footer) {
            QStringList cells;
            if (form)
                for (int c = 0; c < grid->Cols(); ++c)
                    cells << QStringLiteral("%1:%2:%3").arg(c).arg(grid->ColWidth(c)).arg(grid->TextMatrix(grid->Rows() - 1, c));
            ADD_FAILURE() << "Enter never left the lines: " << lines.join(QStringLiteral(" > ")).toStdString() << " rows "
                          << grid->Rows() << " last row " << cells.join(QLatin1Char('|')).toStdString();
            Close(form);
            continue;
        }
        EXPECT_FALSE(seen.contains(footer)) << "Enter went back to the header: " << NameOf(footer).toStdString();
        EXPECT_TRUE(modals.opened.isEmpty()) << modals.opened.join(QLatin1Char('|')).toStdString();
        if (qEnvironmentVariableIsSet("WALK_SHOW"))
            std::cerr << name.toStdString() << ": " << header.join(QStringLiteral(" > ")).toStdString() << " || "
                      << lines.join(QStringLiteral(" > ")).toStdString() << "\n";
        ++walked;
        Close(form);
    }
    EXPECT_GE(walked, 20) << "the entry windows are walked";
}

// Every number cell of every entry window's grids, on a new document, refuses a number beyond
// 10^12 or a text that is not a number where it is entered: one box, naming the line and the
// column as the grid shows them, and the cell keeps what it had.
TEST_F(EntryWalk, EveryNumberCellRefusesANumberOutOfRangeNamingItsLineAndColumn)
{
    EnterOnBoxes answers;
    ModalWatch modals;
    QSet<QString> windows;
    int cells = 0;
    const QStringList texts{QStringLiteral("1e13"), QStringLiteral("1e308"), QStringLiteral("1e400"),
                            QStringLiteral("nan"), QStringLiteral("inf"), QStringLiteral("10000000000000")};
    for (const QString& name : shell::FormRegistry::global().Names()) {
        QPointer<QWidget> form = Begin(name, answers);
        if (!form)
            continue;
        SCOPED_TRACE(name.toStdString());
        for (ui::FlexGrid* grid : form->findChildren<ui::FlexGrid*>()) {
            if (!grid->isVisible() || grid->Rows() <= grid->FixedRows())
                continue;
            const int row = grid->FixedRows();
            for (int col = grid->FixedCols(); col < grid->Cols() && form; ++col) {
                if (grid->ColumnKind(col) != ui::ColKind::Number || grid->ColWidth(col) <= 0)
                    continue;
                const QString caption = grid->TextMatrix(0, col).simplified();
                for (const QString& text : texts) {
                    SCOPED_TRACE((caption + QLatin1Char(' ') + text).toStdString());
                    grid->CancelEdit();
                    grid->SetRowCol(row, col);
                    if (grid->Row() != row || grid->Col() != col || !grid->OpenEditor())
                        break;   // the window keeps the cursor off the cell
                    const QString before = grid->TextMatrix(row, col);
                    grid->TextEditor()->setText(text);
                    answers.shown.clear();
                    EXPECT_FALSE(grid->CommitOpenEdit());
                    ASSERT_EQ(answers.shown.size(), 1) << answers.Texts().join(QLatin1String(" | ")).toStdString();
                    EXPECT_TRUE(answers.shown[0].text.startsWith(QStringLiteral("Line 1, %1: ").arg(caption)))
                        << answers.shown[0].text.toStdString();
                    EXPECT_EQ(grid->TextMatrix(row, col), before);
                    ++cells;
                    windows << name;
                }
                grid->CancelEdit();
            }
        }
        Close(form);
    }
    // The 30 windows of sales bills, challans, returns, purchases, goods received notes,
    // transfers, stock adjustments, quotations, vouchers, cash deposits, opening stock and
    // opening balances have number cells a new document opens.
    EXPECT_GE(windows.size(), 30) << QStringList(windows.values()).join(QLatin1Char(' ')).toStdString();
    EXPECT_GT(cells, 0);
}

TEST_F(EntryWalk, EscapeThenEnterKeepsEveryEntryWindowAndItsTyping)
{
    EnterOnBoxes answers;
    ModalWatch modals;
    int walked = 0;
    for (const QString& name : shell::FormRegistry::global().Names()) {
        QPointer<QWidget> form = Begin(name, answers);
        if (!form)
            continue;
        SCOPED_TRACE(name.toStdString());
        // The first text box of the window the clerk can type into, in tab order; else the box
        // of its first list that takes typing.
        QLineEdit* box = nullptr;
        for (const bool ofList : {false, true}) {
            for (QWidget* w = form->nextInFocusChain(); w && w != form && !box; w = w->nextInFocusChain()) {
                auto* edit = qobject_cast<QLineEdit*>(w);
                if (!edit || !form->isAncestorOf(edit) || !edit->isVisible() || !edit->isEnabled() ||
                    edit->isReadOnly() || GridOf(edit) || qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
                    continue;
                if (bool(qobject_cast<QComboBox*>(edit->parentWidget())) == ofList)
                    box = edit;
            }
        }
        QString typed;
        if (box) {   // (the counter has none before a customer is begun)
            box->setFocus(Qt::TabFocusReason);
            testsupport::Settle();
            box->clear();
            testsupport::Type(QStringLiteral("12"));
            testsupport::Settle();
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();   // the list that follows the typing
            form->window()->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(form->window()));
            typed = box->text();
            EXPECT_FALSE(typed.isEmpty()) << NameOf(box).toStdString() << " took no typing";
        }

        testsupport::Press(Qt::Key_Escape);   // its question, if it asks, is answered by Enter
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        testsupport::Settle();
        if (!form) {
            ADD_FAILURE() << "Escape then Enter closed the window: " << answers.Texts().join(QLatin1Char('|')).toStdString();
            continue;
        }
        EXPECT_TRUE(form->isVisible());
        if (box)
            EXPECT_EQ(box->text(), typed) << NameOf(box).toStdString();
        for (const ui::BoxRequest& b : answers.shown)
            EXPECT_NE(ui::DefaultAnswer(b), ui::vbYes) << "Yes is the default of " << b.text.toStdString();
        ++walked;
        Close(form);
    }
    EXPECT_GE(walked, 20) << "the entry windows are walked";
}

TEST_F(EntryWalk, EveryWindowOpensInsideTheMainWindowAtItsDesignedSize)
{
    EnterOnBoxes answers;
    auto* area = main->findChild<QMdiArea*>();
    ASSERT_NE(area, nullptr);
    int opened = 0;
    for (const QString& name : shell::FormRegistry::global().Names()) {
        SCOPED_TRACE(name.toStdString());
        main->activateWindow();
        QPointer<QWidget> form = shell::FormRegistry::global().Open(shell::OpenRequest(name));
        testsupport::Settle();
        auto* sub = form ? qobject_cast<QMdiSubWindow*>(form->parentWidget()) : nullptr;
        if (sub && sub->isVisible()) {
            ++opened;
            // More than a title bar: the window's own controls show.
            EXPECT_GT(form->height(), 3 * sub->contentsMargins().top()) << form->width() << "x" << form->height();
            EXPECT_TRUE(area->viewport()->rect().contains(sub->geometry()))
                << sub->x() << "," << sub->y() << " " << sub->width() << "x" << sub->height();
        }
        if (form)
            Close(form);
    }
    EXPECT_GT(opened, 40);
}

// Every date box of every registered entry window shows its whole date in the company's format
// (dd/MM/yyyy), its first digit and its last in sight (not ".7/12/2026"), and covers no other
// control of its window.
TEST_F(EntryWalk, EveryDateBoxShowsAWholeDate)
{
    EnterOnBoxes answers;
    int seen = 0;
    for (const QString& name : shell::FormRegistry::global().Names()) {
        SCOPED_TRACE(name.toStdString());
        main->activateWindow();
        QPointer<QWidget> form = shell::FormRegistry::global().Open(shell::OpenRequest(name));
        testsupport::Settle();
        if (!form || !form->isVisible() || (!EntryOf(form) && !kOtherEntryWindows.contains(name))) {
            if (form)
                Close(form);
            continue;
        }
        for (QDateEdit* box : form->findChildren<QDateEdit*>()) {
            if (!box->isVisible() || GridOf(box) || qobject_cast<QAbstractItemView*>(box->parentWidget()->parentWidget()))
                continue;
            SCOPED_TRACE(box->objectName().toStdString());
            ++seen;
            box->setDate(QDate(2026, 12, 17));
            EXPECT_EQ(box->displayFormat(), QStringLiteral("dd/MM/yyyy"));
            QLineEdit* edit = box->findChild<QLineEdit*>();
            ASSERT_TRUE(edit);
            box->grab();   // the text laid out as it is painted
            const int middle = edit->height() / 2;
            // A box its window's layout places has the width its date needs whenever the window
            // has the room its layout asks for (the test's screen is narrower than a desktop's):
            // no box is held narrower than its date.
            EXPECT_GE(box->maximumWidth(), box->minimumSizeHint().width());
            const QLayout* layout = form->layout();
            if (layout && box->minimumWidth() == 0 && form->width() < layout->totalMinimumSize().width())
                continue;
            EXPECT_EQ(edit->cursorPositionAt(QPoint(1, middle)), 0)
                << "the start cut: " << edit->text().toStdString() << " in " << box->width() << " px";
            EXPECT_EQ(edit->cursorPositionAt(QPoint(edit->width() - 2, middle)), edit->text().size())
                << "the end cut: " << edit->text().toStdString() << " in " << box->width() << " px";
            for (QWidget* other : box->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (other != box && other->isVisible() &&
                    (qobject_cast<QLineEdit*>(other) || qobject_cast<QComboBox*>(other) ||
                     qobject_cast<QAbstractSpinBox*>(other) || qobject_cast<QPushButton*>(other)))
                    EXPECT_FALSE(box->geometry().intersects(other->geometry()))
                        << "covers " << NameOf(other).toStdString() << " at " << other->x() << "," << other->y()
                        << " (the box at " << box->x() << "," << box->y() << ", " << box->width() << " wide)";
        }
        Close(form);
    }
    EXPECT_GT(seen, 20) << "date boxes looked at";
}

// Every new document proposes this computer's godown and cost centre (its Local Settings row),
// whatever their names sort as: with a second godown and cost centre whose names come first
// ("ANNEXE ..."), this computer set to the first (Main) and then to the second, every godown
// and cost-centre box of every registered entry window (the from side of a transfer) shows
// this computer's, its id in the box's tag; without a row it shows the first by name.
TEST_F(EntryWalk, EveryEntryWindowProposesThisComputersGodownAndCostCentre)
{
    lib::AppState& s = App::state();
    s.cnMaster.Execute(QStringLiteral("insert into GdnMst (GdnId, NewId, GdnName, LocId) values (2, 1, 'ANNEXE GODOWN', 1)"));
    s.cnMaster.Execute(QStringLiteral("insert into CostMst (CostId, NewId, CostName, LocId) values (2, 1, 'ANNEXE COST', 1)"));
    sys::ComputerNameSource previous = sys::SetComputerNameSource([] { return QStringLiteral("COUNTER-2"); });
    const auto restore = qScopeGuard([&] { sys::SetComputerNameSource(std::move(previous)); });
    // The windows the shops named, and the other kinds: each must be among those looked at.
    const QStringList kMustPropose{QStringLiteral("FrmDCPhrm"),     QStringLiteral("FrmSalesBill"),
                                   QStringLiteral("FrmSalRetPhrm"), QStringLiteral("FrmSalesPhrm"),
                                   QStringLiteral("FrmGdn191"),     QStringLiteral("FrmSalesPhrmI"),
                                   QStringLiteral("FrmPurPhrmI"),   QStringLiteral("FrmShortStk"),
                                   QStringLiteral("frmPayVchrWP"),  QStringLiteral("frmCashDep"),
                                   QStringLiteral("FrmOpStkPhrm")};
    const char* const kBoxes[][2] = {{"CboGdn", "godown"}, {"CboCost", "cost"}, {"CboFrGdn", "godown"},
                                     {"CboFrCost", "cost"}};
    struct Setting {
        const char* what;
        bool row;
        std::int32_t gdnId, costId;
    };
    const Setting kSettings[] = {{"set to the first", true, 1, 1},
                                 {"set to the second", true, 2, 2},
                                 {"godown of the first, cost centre of the second", true, 1, 2},
                                 {"no row: the first by name", false, 2, 2}};
    EnterOnBoxes answers;
    ModalWatch modals;
    for (const Setting& setting : kSettings) {
        SCOPED_TRACE(setting.what);
        s.cnSetting.Execute(QStringLiteral("delete from LclCostSet"));
        if (setting.row)
            settings::SaveLclCostSet(s.cnSetting, s.intNewId, QStringLiteral("counter-2 "), setting.gdnId, setting.costId);
        QStringList looked;
        for (const QString& name : shell::FormRegistry::global().Names()) {
            // (The opening balances' cost centre chooses whose balances are shown.)
            QPointer<QWidget> form = name == QLatin1String("FrmOpenBal") ? nullptr : Begin(name, answers);
            if (!form)
                continue;
            SCOPED_TRACE(name.toStdString());
            for (const auto& [boxName, kind] : kBoxes) {
                auto* box = form->findChild<QComboBox*>(QLatin1String(boxName));
                // A box the window leaves empty for the clerk proposes nothing.
                if (!box || !box->isVisible() || (box->currentIndex() < 0 && box->currentText().isEmpty()))
                    continue;
                SCOPED_TRACE(boxName);
                const std::int32_t want = qstrcmp(kind, "godown") == 0 ? setting.gdnId : setting.costId;
                EXPECT_EQ(box->currentData().toInt(), want) << box->currentText().toStdString();
                EXPECT_EQ(ui::Tag(box).toInt(), want);
                looked << name;
            }
            Close(form);
        }
        for (const QString& name : kMustPropose)
            EXPECT_TRUE(looked.contains(name)) << name.toStdString() << " proposes no godown or cost centre";
    }
}

namespace {

// A document of each window with lines as a clerk types it: the header's boxes (a party or an
// account by its code, an amount), each left by Enter, then the cells of one line by their
// columns' captions, each typed from its first character and left by Enter.
struct SavedDocument {
    const char* window;
    std::vector<std::pair<const char*, const char*>> header;
    std::vector<std::pair<const char*, const char*>> line;
};

const std::vector<std::pair<const char*, const char*>> kProductLine{{"Prod.Code", "C10"}, {"Qty", "2"}, {"Rate", "5"}};
// The excess stock found comes before the transfer (the windows go by name): enough for it.
const std::vector<std::pair<const char*, const char*>> kExcessLine{{"Prod.Code", "C10"}, {"Qty", "20"}, {"Rate", "5"}};
const std::vector<std::pair<const char*, const char*>> kGodownLine{
    {"Prod.Code", "C10"}, {"Godown", "Main Godown"}, {"Qty", "2"}, {"Rate", "5"}};
const std::vector<std::pair<const char*, const char*>> kParty{{"TxtParty", "RAVI"}};
const std::vector<std::pair<const char*, const char*>> kGodown{{"CboGdn", "Main Godown"}, {"CboCost", "Main Cost Centre"}};

const SavedDocument kSavedDocuments[] = {
    {"FrmDCPhrm", kParty, kProductLine},
    {"FrmDCPhrmDG", kParty, kGodownLine},
    {"FrmExcsStk", {}, kExcessLine},
    {"FrmExcsStkPhrm", kGodown, kExcessLine},
    {"FrmGdn191",
     {{"TxtFrParty", "CSH"}, {"CboFrCost", "Main Cost Centre"}, {"CboFrGdn", "Main Godown"}, {"TxtToParty", "RAVI"},
      {"CboToCost", "ZONE WEST"}, {"CboToGdn", "STORE TWO"}},
     kProductLine},
    {"FrmPurPhrmDG", {{"TxtParty", "RAVI"}, {"TxtBillNo", "B1"}}, kGodownLine},
    {"FrmPurPhrmI", {{"TxtParty", "RAVI"}, {"TxtBillNo", "B1"}}, kProductLine},
    {"FrmPurRetPhrm", kParty, kProductLine},
    {"FrmPurRetPhrmDG", kParty, kGodownLine},
    {"FrmSalPhrmAct", kParty, {{"Prod.Code", "C10"}, {"Qty", "2"}, {"Rate", "5"}, {"Act.Code", "SALE"}}},
    {"FrmSalPhrmN", {{"TxtParty", "RAVI"}, {"txtActCode", "SALE"}}, kProductLine},
    {"FrmSalRetPhrm", kParty, kProductLine},
    {"FrmSalesBill", kParty, kProductLine},
    {"FrmSalesBillDG", kParty, kGodownLine},
    {"FrmSalesPhrm", kParty, kProductLine},
    {"FrmSalesPhrmDG", kParty, kGodownLine},
    {"FrmSalesPhrmI", kParty, kProductLine},
    {"FrmShortStk", {}, kProductLine},
    {"FrmShortStkPhrm", kGodown, kProductLine},
    {"frmCashDep", {{"txtBnkCode", "BNK"}, {"txtAmt", "100"}}, {}},
    {"frmDC", kParty, kProductLine},
    {"frmDCDG", kParty, kGodownLine},
    {"frmQuotation", kParty, kProductLine},
    {"frmPayVchrWP", {{"txtActCode", "CSH"}}, {{"Acct. Code", "RENT"}, {"Debit Amount", "100"}}},
    {"frmRecVchrWP", {{"txtActCode", "CSH"}}, {{"Acct. Code", "RENT"}, {"Credit Amount", "100"}}},
    {"frmJVWP", {{"txtActCode", "SAL"}, {"txtAmt", "100"}}, {{"Acct. Code", "RENT"}, {"Debit Amount", "100"}}},
    {"frmJVDbtWP", {{"txtActCode", "SAL"}, {"txtAmt", "100"}}, {{"Acct. Code", "RENT"}, {"Credit Amount", "100"}}},
    {"frmJVCdtWP", {{"txtActCode", "SAL"}, {"txtAmt", "100"}}, {{"Acct. Code", "RENT"}, {"Debit Amount", "100"}}},
};

// The column of the grid whose caption is `caption` (trimmed), or -1.
int ColumnOf(const ui::FlexGrid* grid, const QString& caption)
{
    for (int c = 0; c < grid->Cols(); ++c)
        if (grid->TextMatrix(0, c).trimmed() == caption && !grid->isColumnHidden(c) && grid->ColWidth(c) > 0)
            return c;
    return -1;
}

// The first line of the grid typed cell by cell, each cell by its column's caption.
void TypeFirstLine(ui::FlexGrid* grid, const std::vector<std::pair<const char*, const char*>>& line)
{
    for (const auto& [caption, text] : line) {
        const int col = ColumnOf(grid, QLatin1String(caption));
        ASSERT_GT(col, 0) << caption;
        grid->setFocus(Qt::OtherFocusReason);
        grid->SetRowCol(grid->FixedRows(), col);
        testsupport::Settle();
        testsupport::Type(QLatin1String(text));
        testsupport::Press(Qt::Key_Return);
        testsupport::Settle();
    }
}

// The document of the window typed into its header and the first line of its grid and saved
// (New is then the next number's).
void TypeAndSave(QWidget* form, entries::EntryWindow* entry, ui::FlexGrid* grid, const SavedDocument& d,
                 ModalWatch& modals)
{
    if (auto* credit = form->findChild<QRadioButton*>(QStringLiteral("optCredit")))
        credit->click();
    for (const auto& [box, text] : d.header) {
        auto* w = form->findChild<QWidget*>(QLatin1String(box));
        ASSERT_TRUE(w) << box;
        w->setFocus(Qt::TabFocusReason);
        auto* list = qobject_cast<QComboBox*>(w);
        if (list && !list->isEditable()) {
            list->setCurrentIndex(list->findText(QLatin1String(text)));
        } else {
            if (auto* edit = list ? list->lineEdit() : qobject_cast<QLineEdit*>(w))
                edit->selectAll();
            testsupport::Type(QLatin1String(text));
        }
        testsupport::Press(Qt::Key_Return);
        testsupport::Settle();
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }
    TypeFirstLine(grid, d.line);
    if (::testing::Test::HasFatalFailure())
        return;
    modals.saving = true;
    entry->Controls().save->click();
    testsupport::Settle();
    modals.saving = false;
}

} // namespace

// A new document begins the same way every time: Enter from its first box reaches the same
// first cell of the lines after as many presses for the window's first document as for the one
// begun after that one was walked through its lines to the footer and cancelled (Cancel, New),
// and as for the one begun after a document was saved (New after the save).
TEST_F(EntryWalk, EveryNewDocumentIsWalkedToTheSameFirstCellAfterCancelAndNewAndAfterASave)
{
    lib::AppState& s = App::state();
    s.cnMaster.Execute(QStringLiteral("insert into UnitMst (UnitId, UnitName, UnitSName) values (41, 'STRIP', 'STR')"));
    s.cnMaster.Execute(QStringLiteral("insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdUnit1Id, PrdUnit1Id2, PrdNoCtrl) "
                                      "values (41, 1, 'CETIRIZINE 10', 'C10', 41, 0, '0')"));
    s.cnMaster.Execute(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActUsrCode1, ActGrpId) values "
                                      "(41, 1, 'RAVI MEDICALS', 'RAVI', 4)"));
    s.cnMaster.Execute(QStringLiteral("update ActMst set ActUsrCode1 = case ActId when 1 then 'CSH' when 15 then 'BNK' "
                                      "when 2 then 'SALE' when 22 then 'SAL' when 23 then 'RENT' end where ActId in (1, 2, 15, 22, 23)"));
    s.cnMaster.Execute(QStringLiteral("insert into CostMst (CostId, NewId, CostName, LocId) values (2, 1, 'ZONE WEST', 1)"));
    s.cnMaster.Execute(QStringLiteral("insert into GdnMst (GdnId, NewId, GdnName, LocId) values (2, 1, 'STORE TWO', 1)"));
    EnterOnBoxes answers;
    ModalWatch modals;
    int walked = 0;
    int saved = 0;
    for (const QString& name : shell::FormRegistry::global().Names()) {
        QPointer<QWidget> form = Begin(name, answers);
        if (!form)
            continue;
        entries::EntryWindow* entry = EntryOf(form);
        if (!entry || !HasGrid(form) || !entry->Controls().cancel || !entry->Controls().cmdNew) {
            Close(form);
            continue;
        }
        SCOPED_TRACE(name.toStdString());
        const GridReached first = WalkToGrid(form);
        if (first.cell.isEmpty()) {
            ADD_FAILURE() << "Enter never reached the lines: " << first.path.join(QStringLiteral(" > ")).toStdString();
            Close(form);
            continue;
        }
        // On through the empty lines to the footer, as the clerk's Enter goes.
        for (int i = 0; i < 30 && form && GridOf(QApplication::focusWidget()); ++i)
            Enter();
        if (!form) {
            ADD_FAILURE() << "Enter closed the window";
            continue;
        }
        // New, then Enter from its first box: as many presses to the same cell as the first.
        const auto newWalkedAsFirst = [&](const char* after) {
            SCOPED_TRACE(after);
            entry->Controls().cmdNew->click();
            testsupport::Settle();
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            const GridReached next = WalkToGrid(form);
            EXPECT_EQ(next.enters, first.enters) << first.path.join(QStringLiteral(" > ")).toStdString() << "\n"
                                                 << next.path.join(QStringLiteral(" > ")).toStdString();
            EXPECT_EQ(next.cell, first.cell);
            EXPECT_TRUE(modals.opened.isEmpty()) << modals.opened.join(QLatin1Char('|')).toStdString();
            modals.opened.clear();
        };
        entry->Controls().cancel->click();
        testsupport::Settle();
        newWalkedAsFirst("after Cancel and New");
        ++walked;

        // A document saved, then New: the next number, begun as the first was.
        const auto d = std::find_if(std::begin(kSavedDocuments), std::end(kSavedDocuments),
                                    [&](const SavedDocument& doc) { return name == QLatin1String(doc.window); });
        if (d == std::end(kSavedDocuments)) {
            ADD_FAILURE() << "no document to save in the window";
            Close(form);
            continue;
        }
        const int number = entry->Controls().number->text().toInt();
        answers.shown.clear();
        TypeAndSave(form, entry, GridOf(QApplication::focusWidget()) ? GridOf(QApplication::focusWidget())
                                                                     : form->findChild<ui::FlexGrid*>(),
                    *d, modals);
        if (!form) {
            ADD_FAILURE() << "the save closed the window";
            continue;
        }
        const QString boxesOfSave = answers.Texts().join(QLatin1Char('|'));
        newWalkedAsFirst("after a save");
        EXPECT_EQ(entry->Controls().number->text().toInt(), number + 1) << "not saved: " << boxesOfSave.toStdString();
        ++saved;
        Close(form);
    }
    EXPECT_GE(walked, 15) << "the entry windows with lines are walked";
    EXPECT_EQ(saved, walked) << "every one saves a document";
}

namespace {

// The date boxes of the window that take a typed day, month and year (their format shows all
// three), shown and enabled, in tab order.
QList<QDateEdit*> DateBoxes(QWidget* form)
{
    QList<QDateEdit*> boxes;
    for (QWidget* w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain()) {
        auto* box = qobject_cast<QDateEdit*>(w);
        if (!box || !form->isAncestorOf(box) || !box->isVisible() || !box->isEnabled() || boxes.contains(box))
            continue;
        const QString format = box->displayFormat();
        if (format.contains(QLatin1Char('d')) && format.contains(QLatin1Char('M')) && format.contains(QLatin1Char('y')))
            boxes << box;
    }
    return boxes;
}

// The first box of a window's walk: its first control in tab order that takes typing or a
// choice (no button), shown and enabled.
QWidget* FirstWalkBox(QWidget* form)
{
    for (QWidget* w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain())
        if (form->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)
            && !qobject_cast<QPushButton*>(w) && !qobject_cast<QComboBox*>(w->parentWidget())
            && !qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
            return w;
    return nullptr;
}

// The windows of the report registry that are no criteria window of their own: a report's run
// opens each of them.
const QStringList kOpenedByAReport{
    QStringLiteral("frmLedger"), QStringLiteral("frmLedgerCash"), QStringLiteral("frmTotBal"),
    QStringLiteral("FrmSchedule"), QStringLiteral("frmActTally"), QStringLiteral("FrmPNL"),
    QStringLiteral("FrmBS"), QStringLiteral("RptLvTax"), QStringLiteral("RptNewTax"),
    QStringLiteral("frmColOptions"),
    // No criteria of their own: the partners' shares (kept for the balance sheet) and the
    // party-wise list, which takes its criteria from the party-wise register's window.
    QStringLiteral("FrmProfitShrDist11"), QStringLiteral("frmPhPrtyWseSQL")};

// The report criteria windows whose run on the walk's year, with the criteria it needs chosen,
// shows the date typed into a box (or into any box when none is named) nowhere, and why; the
// rest must show every date typed.
struct DateNotShown {
    const char* box;
    const char* why;
};
const std::map<QString, DateNotShown> kRunShowsNoTypedDate = {
    {QStringLiteral("RptMedExp1"), {nullptr, "its template is given the company's formulas and no date"}},
    {QStringLiteral("rptTotBal"), {nullptr, "the trial balance window's caption names the cost centre only"}},
    {QStringLiteral("RptPNL"), {"dtpToDt", "its heading gives the from date only (\"As On\" the from date)"}},
};

// Windows whose walk still fails the rule, and how: left out of the typed-date walk until
// mended (WALK_ALL=1 walks them too).
const std::map<QString, const char*> kWalkNotYetMended = {};

// The criteria windows of the report registry.
std::vector<std::string> ReportCriteriaWindows()
{
    shell::FormRegistry registered;
    reports::RegisterForms(registered);
    std::vector<std::string> names;
    for (const QString& name : registered.Names())
        if (!kOpenedByAReport.contains(name))
            names.push_back(name.toStdString());
    return names;
}

// The text a window shows of itself: a preview's page, a label, a list's cells, a title.
void AddTextOf(QWidget* w, QStringList& texts)
{
    if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w))
        texts << w->windowTitle();
    if (auto* preview = qobject_cast<report::ReportPreview*>(w))
        texts << preview->report().TextLines();
    else if (auto* label = qobject_cast<QLabel*>(w))
        texts << label->text();
    else if (auto* list = qobject_cast<QTreeWidget*>(w)) {
        for (QTreeWidgetItemIterator it(list); *it; ++it)
            for (int c = 0; c < list->columnCount(); ++c)
                texts << (*it)->text(c);
    } else if (auto* table = qobject_cast<QTableWidget*>(w)) {
        for (int r = 0; r < table->rowCount(); ++r)
            for (int c = 0; c < table->columnCount(); ++c)
                if (const QTableWidgetItem* item = table->item(r, c))
                    texts << item->text();
    }
}

// What the windows a run opened show: the previews' pages, the lists, labels and titles of
// every window that was not there before, the criteria window left out.
QString OutputText(QWidget* criteria, const QSet<QWidget*>& before)
{
    QStringList texts;
    for (QWidget* w : QApplication::allWidgets())
        if (!before.contains(w) && w->isVisible() && w != criteria && !criteria->isAncestorOf(w))
            AddTextOf(w, texts);
    return texts.join(QLatin1Char('\n'));
}

// A list window a run shows modal is read as it comes up, then closed, as the clerk closes it
// after reading.
class ReadModalLists : public ui::DialogHandler {
public:
    ReadModalLists() : previous_(ui::SetDialogHandler(this)) {}
    ~ReadModalLists() override { ui::SetDialogHandler(previous_); }
    void Shown(QDialog& dialog) override
    {
        AddTextOf(&dialog, texts);
        for (QWidget* w : dialog.findChildren<QWidget*>())
            if (w->isVisibleTo(&dialog))
                AddTextOf(w, texts);
        dialog.reject();
    }
    QStringList texts;

private:
    ui::DialogHandler* previous_;
};

// Whether the text shows the date in one of the ways the reports print a date.
bool ShowsDate(const QString& text, const QDate& date)
{
    for (const char* format : {"dd-MM-yyyy", "dd/MM/yyyy", "dd-MMM-yyyy", "dd/MMM/yyyy", "dd.MM.yyyy", "dd MMM yyyy",
                               "dd-MM-yy", "dd/MM/yy", "dd-MMM-yy"})
        if (text.contains(date.toString(QString::fromLatin1(format)), Qt::CaseInsensitive))
            return true;
    return false;
}

class CriteriaWalk : public EntryWalk {
protected:
    // The main window's area on a 1280x800 screen holds the window opened in it, its title bar
    // and frame included, at the least size its layout needs: every frame shows all its options
    // and none lies over another. (The test screen is smaller: the area is the one the main
    // window's menus and status line leave of 1280x800.)
    void ExpectFitsTheAreaOfA1280By800Screen(QWidget* form)
    {
        auto* area = main->findChild<QMdiArea*>();
        ASSERT_NE(area, nullptr);
        auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
        ASSERT_NE(sub, nullptr) << "not inside the main window";
        const QSize room = QSize(1280, 800) - (main->size() - area->contentsRect().size());
        const QSize needed = form->minimumSizeHint().grownBy(sub->contentsMargins());
        const std::string sizes = "needs " + std::to_string(needed.width()) + "x" + std::to_string(needed.height()) +
                                  ", the area is " + std::to_string(room.width()) + "x" + std::to_string(room.height());
        EXPECT_LE(needed.height(), room.height()) << sizes;
        EXPECT_LE(needed.width(), room.width()) << sizes;
    }

    // Opens the registered window, and when it is a criteria window: checks it opens as an
    // active child window of the main window with the focus in its first box, types a date of
    // the year into each of its date boxes as eight digits (all keys queued), walks Enter from
    // its first box to Ok, runs it with Enter on Ok to the screen and looks for the typed dates
    // in what the run shows, a modal list's text read before it is closed (unless runs is
    // false; the box dateNotShown's date is not looked for), then clicks each option button to
    // check it leaves the others of its group. False when the window is no criteria window.
    bool Walk(const shell::OpenRequest& request, bool runs, const QString& dateNotShown = QString())
    {
        const QString& name = request.form;
        EnterOnBoxes answers;
        ModalWatch modals;
        auto* area = main->findChild<QMdiArea*>();
        main->activateWindow();
        QPointer<QWidget> form = shell::FormRegistry::global().Open(request);
        testsupport::Settle();
        if (!form)
            return false;
        if (!ui::IsCriteriaWindow(form)) {
            Close(form);
            return false;
        }
        auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
        EXPECT_TRUE(sub && area->activeSubWindow() == sub) << "not an active child window of the main window";
        // The focus is in the first box of the walk: the first control in tab order that takes
        // typing or a choice, and never an output choice while the window has boxes of its own.
        QWidget* first = QApplication::focusWidget();
        QWidget* firstBox = FirstWalkBox(form);
        EXPECT_TRUE(first && first == firstBox)
            << "opens with the focus on " << NameOf(first).toStdString() << ", its first box is " << NameOf(firstBox).toStdString();
        const QList<QDateEdit*> dateBoxes = DateBoxes(form);
        if (auto* output = form->findChild<QWidget*>(QStringLiteral("fraOutPut")); output && !dateBoxes.isEmpty())
            EXPECT_FALSE(first && output->isAncestorOf(first)) << "opens with the focus on the output " << NameOf(first).toStdString();
        EXPECT_TRUE(answers.shown.isEmpty()) << "boxes at opening: " << answers.Texts().join(QLatin1Char('|')).toStdString();
        if (sub && first && form->isAncestorOf(first))
            testsupport::ExpectPictureShows(sub, QStringLiteral("criteria_") + name, {first});

        // What the run needs besides the dates (a party, an account, a product) is chosen first.
        if (runs)
            testsupport::ChooseCriteria(form);

        QPushButton* ok = nullptr;
        for (QPushButton* b : form->findChildren<QPushButton*>())
            if (b->objectName().compare(QLatin1String("cmdOk"), Qt::CaseInsensitive) == 0)
                ok = b;
        if (!ok || !first || !form->isAncestorOf(first)) {
            ADD_FAILURE() << "no Ok or no first box: " << NameOf(first).toStdString() << " has the focus";
            Close(form);
            return true;
        }
        // Enter from the first box walks to Ok, through every date box of the window, pressing
        // no other button. Each date box takes its own last day of a month of the year, typed as
        // eight digits (all keys queued) as the walk comes to it: the first box the first
        // month's, the last the eleventh month's, those between the months before it; none is a
        // day a window proposes.
        const QDate yearFrom = App::state().dtYrFrDt;
        QList<QPair<QDateEdit*, QDate>> typed;
        first->setFocus(Qt::TabFocusReason);
        testsupport::Settle();
        QStringList path{NameOf(first)};
        QWidget* focus = first;
        for (int i = 0; i < 40 && form && focus != ok; ++i) {
            if (auto* button = qobject_cast<QPushButton*>(focus)) {
                ADD_FAILURE() << "the walk stops on the button " << NameOf(button).toStdString();
                break;
            }
            auto* box = qobject_cast<QDateEdit*>(focus);
            const qsizetype at = dateBoxes.indexOf(box);
            if (box && at >= 0 && std::none_of(typed.begin(), typed.end(), [box](const auto& t) { return t.first == box; })) {
                const int k = int(at);
                const QDate date = yearFrom.addMonths(k == 0 ? 1 : 12 - int(dateBoxes.size()) + k).addDays(-1);
                if (date >= box->minimumDate() && date <= box->maximumDate()) {
                    testsupport::Queue(date.toString(QStringLiteral("ddMMyyyy")));
                    testsupport::Settle();
                    EXPECT_EQ(box->date(), date) << NameOf(box).toStdString() << " shows " << box->text().toStdString();
                    typed.append({box, date});
                    path.last() += QStringLiteral("=") + box->text();
                }
            }
            focus = Enter();
            path << NameOf(focus);
        }
        if (!form) {
            ADD_FAILURE() << "the walk closed the window: " << path.join(QStringLiteral(" > ")).toStdString();
            return true;
        }
        if (qEnvironmentVariableIsSet("WALK_PATHS"))   // WALK_PATHS=1: each window's walk printed
            std::cout << "walk " << name.toStdString() << ": " << path.join(QStringLiteral(" > ")).toStdString() << "\n";
        EXPECT_EQ(focus, ok) << path.join(QStringLiteral(" > ")).toStdString() << " | boxes "
                             << answers.Texts().join(QLatin1Char('|')).toStdString();
        for (QDateEdit* box : dateBoxes)
            EXPECT_TRUE(std::any_of(typed.begin(), typed.end(), [box](const auto& t) { return t.first == box; }))
                << "the walk passes the date box " << NameOf(box).toStdString() << " by: "
                << path.join(QStringLiteral(" > ")).toStdString();
        for (const auto& [box, date] : typed)
            EXPECT_EQ(box->date(), date) << NameOf(box).toStdString() << " lost its date on the walk";

        // Enter on Ok runs the report for the dates typed.
        if (runs && focus == ok && !typed.isEmpty()) {
            QSet<QWidget*> before;
            for (QWidget* w : QApplication::allWidgets())
                before.insert(w);
            answers.shown.clear();
            ReadModalLists lists;
            Enter();
            testsupport::Settle();
            const QString shown = OutputText(form, before) + lists.texts.join(QLatin1Char('\n'));
            for (const auto& [box, date] : typed)
                EXPECT_TRUE(box->objectName() == dateNotShown || ShowsDate(shown, date))
                    << "the run does not show the date typed into " << NameOf(box).toStdString() << ", "
                    << date.toString(QStringLiteral("dd-MM-yyyy")).toStdString() << " | boxes "
                    << answers.Texts().join(QLatin1Char('|')).toStdString() << "\n" << shown.left(600).toStdString();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (!before.contains(w) && w->isVisible() && !w->inherits("QMenu"))
                    w->close();
            for (QMdiSubWindow* s : area->subWindowList())
                if (s != sub && !before.contains(s))
                    s->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            testsupport::Settle();
            if (!form) {
                ADD_FAILURE() << "the run closed the window";
                return true;
            }
        }

        // Option buttons side by side are a choice between them: one chosen leaves the others.
        for (QRadioButton* option : form->findChildren<QRadioButton*>()) {
            if (!form || !option->isVisible() || !option->isEnabled())
                continue;
            option->click();
            testsupport::Settle();
            if (!form)
                break;
            for (QRadioButton* other : option->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
                EXPECT_TRUE(other == option || !other->isChecked())
                    << NameOf(option).toStdString() << " and " << NameOf(other).toStdString() << " both chosen";
        }
        if (form) {
            EXPECT_TRUE(modals.opened.isEmpty()) << modals.opened.join(QLatin1Char('|')).toStdString();
            Close(form);
        }
        return true;
    }
};

class EveryReportCriteriaWindow : public CriteriaWalk, public ::testing::WithParamInterface<std::string> {
protected:
    static constexpr std::int32_t kBank = 15, kSalary = 22, kRent = 23, kSupplier = 44;

    // The report tests' year of the books, with a supplier, a payment of rent, a cash deposit
    // and a cash withdrawal of the bank besides, for the reports to run on.
    void FillTheYear()
    {
        testsupport::AddAccount(kSupplier, QStringLiteral("KORVEX SUPPLY"), QStringLiteral("K01"), 5);
        testsupport::FillReportYear({vouchers::kCashActId, kSupplier, kRent, kSalary});
        const QDate may = App::state().dtYrFrDt.addMonths(1).addDays(14);
        testsupport::SaveOneLineVoucher(vouchers::VchType::Payment, vouchers::kCashActId, 2, kRent, 1000,
                                        QStringLiteral("P"), 1, may);
        for (const auto type : {vouchers::VchType::CashDeposit, vouchers::VchType::CashWithdrawal})
            testsupport::SaveOneLineVoucher(type, kBank, 22, 0, 2000, QStringLiteral("D"), 1, may);
    }

    // The window of the test's name opened by its menu item over the active main window.
    QPointer<QWidget> OpenFromItsMenu()
    {
        main->activateWindow();
        QPointer<QWidget> form = shell::FormRegistry::global().Open(
            testsupport::MenuRequest(*main->Menus(), QString::fromStdString(GetParam())));
        testsupport::Settle();
        return form;
    }
};

} // namespace

// Every report registered is a criteria window that takes typed dates, walks to Ok and, on a
// year with its books and the party, account or product it asks for chosen, runs for the
// dates typed.
TEST_P(EveryReportCriteriaWindow, TakesTypedDatesWalksToOkAndRunsForThem)
{
    const QString name = QString::fromStdString(GetParam());
    if (const auto open = kWalkNotYetMended.find(name); open != kWalkNotYetMended.end() && !qEnvironmentVariableIsSet("WALK_ALL"))
        GTEST_SKIP() << open->second;
    FillTheYear();
    const auto notShown = kRunShowsNoTypedDate.find(name);
    const bool all = notShown == kRunShowsNoTypedDate.end() || qEnvironmentVariableIsSet("WALK_ALL");   // WALK_ALL=1: those too
    EXPECT_TRUE(Walk(testsupport::MenuRequest(*main->Menus(), name), all || notShown->second.box,
                     all ? QString() : QString::fromLatin1(notShown->second.box)))
        << "no criteria window";
}

// On a machine whose day lies after the open year, each report criteria window opens without a
// box, its dates inside the year.
TEST_P(EveryReportCriteriaWindow, ProposesDatesInsideTheYearWithoutABoxOnADayAfterIt)
{
    const lib::AppState& s = App::state();
    sys::SetToday(s.dtYrToDt.addDays(200));
    struct Reset {
        ~Reset() { sys::ResetToday(); }
    } reset;
    EnterOnBoxes answers;
    main->activateWindow();
    QPointer<QWidget> form = shell::FormRegistry::global().Open(shell::OpenRequest(QString::fromStdString(GetParam())));
    testsupport::Settle();
    ASSERT_TRUE(form);
    EXPECT_TRUE(answers.shown.isEmpty()) << answers.Texts().join(QLatin1Char('|')).toStdString();
    for (QDateEdit* box : DateBoxes(form))
        EXPECT_TRUE(box->date() >= s.dtYrFrDt && box->date() <= s.dtYrToDt)
            << NameOf(box).toStdString() << " proposes " << box->text().toStdString();
    Close(form);
}

namespace {

// Every date box of the window that takes typed digits (a day, month and year, or a month and
// year: "MMM/yyyy"), shown or one a choice opens, in tab order.
QList<QDateEdit*> TypedDateBoxes(QWidget* form)
{
    QList<QDateEdit*> boxes;
    for (QWidget* w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain())
        if (auto* box = qobject_cast<QDateEdit*>(w); box && form->isAncestorOf(box) && !boxes.contains(box)
                                                     && lib::keys::MaskOf(box->displayFormat()))
            boxes << box;
    return boxes;
}

// The control Tab leaves for the box: the one before it in tab order that takes the focus.
QWidget* BeforeInTabOrder(QWidget* form, QWidget* box)
{
    for (QWidget* w = box->previousInFocusChain(); w && w != box; w = w->previousInFocusChain())
        if (form->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)
            && !w->focusProxy() && !qobject_cast<QComboBox*>(w->parentWidget())
            && !qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
            return w;
    return nullptr;
}

// A day of the open year to type over the date a box shows: its day, month and (where the
// box allows) calendar year all others; the sections of the box's format as digits.
QDate OtherDayOfTheYear(const QDateEdit* box)
{
    const lib::AppState& s = App::state();
    const QDate shown = box->date();
    QDate fallback;
    for (QDate d = s.dtYrFrDt.addDays(12); d <= s.dtYrToDt; d = d.addDays(37)) {
        if (d < box->minimumDate() || d > box->maximumDate() || d.day() == shown.day() || d.month() == shown.month())
            continue;
        if (d.year() != shown.year())
            return d;
        if (!fallback.isValid())
            fallback = d;
    }
    return fallback;
}

QString DigitsOf(const QDateEdit* box, const QDate& date)
{
    QString digits;
    const std::optional<lib::keys::DateMask> mask = lib::keys::MaskOf(box->displayFormat());
    for (const lib::keys::DateSection& section : mask->sections)
        digits += section.kind == 'd'   ? date.toString(QStringLiteral("dd"))
                  : section.kind == 'M' ? date.toString(QStringLiteral("MM"))
                                        : date.toString(section.width == 4 ? QStringLiteral("yyyy") : QStringLiteral("yy"));
    return digits;
}

} // namespace

// Every date box of every report criteria window, of every kind ("dd-MMM-yyyy", "dd/MM/yyyy",
// the month boxes' "MMM/yyyy"), takes a date typed as digits all at once as the clerk comes to
// it: the first box as the window opens, with no focus given by the test, the others by Tab
// (a box a choice opens once its option or tick beside it is chosen). Day, month and year are
// the ones typed; a month box keeps its day where the month typed has it.
TEST_P(EveryReportCriteriaWindow, EachDateBoxTakesTheDigitsTypedAsTheClerkComesToIt)
{
    EnterOnBoxes answers;
    QPointer<QWidget> form = OpenFromItsMenu();
    ASSERT_TRUE(form);
    const QList<QDateEdit*> boxes = TypedDateBoxes(form);
    for (qsizetype k = 0; k < boxes.size() && form; ++k) {
        QDateEdit* box = boxes[k];
        SCOPED_TRACE(NameOf(box).toStdString() + " " + box->displayFormat().toStdString());
        QWidget* focus = QApplication::focusWidget();
        const bool focusedAtOpening = k == 0 && focus && (focus == box || box->isAncestorOf(focus));
        if (!focusedAtOpening) {
            // A choice beside the box opens it.
            for (QAbstractButton* choice : box->parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
                if ((qobject_cast<QRadioButton*>(choice) || qobject_cast<QCheckBox*>(choice)) && !choice->isChecked()
                    && !(box->isVisible() && box->isEnabled()) && choice->isVisible() && choice->isEnabled()) {
                    choice->click();
                    testsupport::Settle();
                }
            if (!box->isVisible() || !box->isEnabled())
                continue;   // no choice of the window opens it
            QWidget* before = BeforeInTabOrder(form, box);
            ASSERT_NE(before, nullptr);
            before->setFocus(Qt::TabFocusReason);
            testsupport::Settle();
            testsupport::Press(Qt::Key_Tab);
            testsupport::Settle();
            focus = QApplication::focusWidget();
            ASSERT_TRUE(focus && (focus == box || box->isAncestorOf(focus)))
                << "Tab from " << NameOf(before).toStdString() << " goes to " << NameOf(focus).toStdString();
        }
        const QDate shown = box->date();
        const QDate typed = OtherDayOfTheYear(box);
        ASSERT_TRUE(typed.isValid()) << box->text().toStdString();
        const bool dayTyped = box->displayFormat().contains(QLatin1Char('d'));
        const QDate taken(typed.year(), typed.month(),
                          dayTyped ? typed.day() : std::min(shown.day(), QDate(typed.year(), typed.month(), 1).daysInMonth()));
        testsupport::Queue(DigitsOf(box, typed));
        testsupport::Settle();
        EXPECT_EQ(box->date(), taken) << DigitsOf(box, typed).toStdString() << " typed over "
                                      << shown.toString(box->displayFormat()).toStdString() << " shows "
                                      << box->text().toStdString();
    }
    EXPECT_TRUE(answers.shown.isEmpty()) << answers.Texts().join(QLatin1Char('|')).toStdString();
    if (form)
        Close(form);
}

// The boxes Tab reaches from the box a criteria window opens in, as far as Ok: visible,
// enabled, taking the focus by Tab, and no editor inside a box.
QList<QWidget*> TabWalkToOk(QWidget* form, QWidget* from)
{
    QList<QWidget*> walk{from};
    for (QWidget* w = from->nextInFocusChain(); w && w != from && walk.size() < 200; w = w->nextInFocusChain()) {
        if (!form->isAncestorOf(w) || !w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        if (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
            continue;
        walk << w;
        if (w->objectName().compare(QLatin1String("cmdOk"), Qt::CaseInsensitive) == 0)
            break;
    }
    return walk;
}

// A box made after the window's other boxes but laid out among them (a product or party row
// above the unit and godown) is walked where it is shown: from one box to the next the walk
// never goes back up the window, unless it starts a column to the right of the box it leaves.
TEST_P(EveryReportCriteriaWindow, TabWalksTheBoxesDownTheWindowAsTheyAreLaidOut)
{
    EnterOnBoxes answers;
    QPointer<QWidget> form = OpenFromItsMenu();
    ASSERT_TRUE(form);
    QWidget* first = QApplication::focusWidget();
    ASSERT_TRUE(first && form->isAncestorOf(first));
    if (qobject_cast<QComboBox*>(first->parentWidget()) || qobject_cast<QAbstractSpinBox*>(first->parentWidget()))
        first = first->parentWidget();
    // A window lower than its boxes need lays them over each other: they have no order to judge.
    if (form->layout())
        ASSERT_GE(form->height(), form->layout()->minimumSize().height()) << "its boxes are laid over each other";
    const QList<QWidget*> walk = TabWalkToOk(form, first);
    QStringList names;
    for (QWidget* w : walk)
        names << NameOf(w);
    for (qsizetype i = 1; i < walk.size(); ++i) {
        const QRect a(walk[i - 1]->mapTo(form, QPoint(0, 0)), walk[i - 1]->size());
        const QRect b(walk[i]->mapTo(form, QPoint(0, 0)), walk[i]->size());
        const bool nextColumn = b.left() >= a.right();
        EXPECT_TRUE(b.center().y() >= a.top() || nextColumn)
            << NameOf(walk[i]).toStdString() << " is walked after " << NameOf(walk[i - 1]).toStdString()
            << " but shown above it: " << names.join(QLatin1String(" > ")).toStdString();
    }
    if (form)
        Close(form);
}

// Each report criteria window fits the main window's area on a 1280x800 screen.
TEST_P(EveryReportCriteriaWindow, FitsItsLayoutInTheMainWindowsAreaOnA1280By800Screen)
{
    QPointer<QWidget> form = OpenFromItsMenu();
    ASSERT_TRUE(form);
    ExpectFitsTheAreaOfA1280By800Screen(form);
    Close(form);
}

INSTANTIATE_TEST_SUITE_P(CriteriaWalk, EveryReportCriteriaWindow, ::testing::ValuesIn(ReportCriteriaWindows()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

namespace {

// A row of the keyboard trial's report walk (scripts/keyboard-trial.d/report-walk.sh): the menu
// keys that open a report criteria window (none where no menu item shows it), the window, and
// the box it opens in when that is no date box.
struct ReportWalkRow {
    QStringList keys;
    QString form;
    QString first;
};

std::vector<ReportWalkRow> ReportWalkRows()
{
    QFile file(QStringLiteral(TARVELO_ROOT_DIR "/scripts/keyboard-trial.d/report-walk.sh"));
    std::vector<ReportWalkRow> rows;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return rows;
    static const QRegularExpression row(QStringLiteral(R"re(^\s*"([^|"]*)\|(\w+)\|([^|"]*)\|([^|"]*)\|([^"]*)"\s*$)re"));
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = row.match(line);
        if (m.hasMatch())
            rows.push_back({m.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts), m.captured(2), m.captured(3)});
    }
    return rows;
}

// A key as xdotool names it ("alt+r", "t", "Return", "Escape", "Down") pressed where the keyboard
// is: the menu dropped open, else the window with the focus.
void PressNamed(const QString& name)
{
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString key = name;
    if (key.startsWith(QLatin1String("alt+"))) {
        modifiers = Qt::AltModifier;
        key = key.mid(4);
    }
    static const QHash<QString, Qt::Key> named{{QStringLiteral("Return"), Qt::Key_Return},
                                              {QStringLiteral("Escape"), Qt::Key_Escape},
                                              {QStringLiteral("Down"), Qt::Key_Down}};
    if (QWidget* popup = QApplication::activePopupWidget()) {
        if (named.contains(key))
            QTest::keyClick(popup, named.value(key), modifiers);
        else
            QTest::keyClick(popup, key.at(0).toLatin1(), modifiers);
    } else if (named.contains(key)) {
        testsupport::Press(named.value(key), modifiers);
    } else {
        testsupport::Press(QTest::asciiToKey(key.at(0).toLatin1()), modifiers);
    }
    testsupport::Settle();
}

} // namespace

// The keyboard trial's report walk has a row for every report criteria window, and the keys of
// each row, typed into the main window's menus as the program shows them, open that window with
// the focus in the box the row types into first: a date box, or the name box it names.
TEST_F(CriteriaWalk, TheTrialsReportWalkOpensEveryCriteriaWindowByItsMenuKeys)
{
    const std::vector<ReportWalkRow> rows = ReportWalkRows();
    ASSERT_FALSE(rows.empty()) << "no rows read from the report walk";
    for (const std::string& name : ReportCriteriaWindows())
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&name](const ReportWalkRow& r) { return r.form.toStdString() == name; }))
            << name << " has no row in the report walk";
    auto* area = main->findChild<QMdiArea*>();
    ASSERT_NE(area, nullptr);
    EnterOnBoxes answers;
    for (const ReportWalkRow& row : rows) {
        if (row.keys.isEmpty())
            continue;
        SCOPED_TRACE(row.form.toStdString() + ": " + row.keys.join(QLatin1Char(' ')).toStdString());
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        for (const QString& key : row.keys)
            PressNamed(key);
        QMdiSubWindow* sub = area->activeSubWindow();
        QWidget* form = sub ? sub->widget() : nullptr;
        EXPECT_TRUE(form && form->objectName() == row.form)
            << "the keys open " << (form ? form->objectName() : QStringLiteral("nothing")).toStdString();
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        if (!form)
            continue;
        QWidget* focus = QApplication::focusWidget();
        if (row.first.isEmpty())
            EXPECT_TRUE(qobject_cast<QDateEdit*>(focus)) << "opens with the focus on " << NameOf(focus).toStdString();
        else
            EXPECT_EQ(NameOf(focus), row.first);
        Close(form);
    }
    EXPECT_TRUE(answers.shown.isEmpty()) << answers.Texts().join(QLatin1Char('|')).toStdString();
}

// The criteria windows registered besides the reports' (masters, bill-wise, printing) fit the
// main window's area on a 1280x800 screen too.
TEST_F(CriteriaWalk, EveryOtherCriteriaWindowFitsTheMainWindowsAreaOnA1280By800Screen)
{
    shell::FormRegistry reportsOnly;
    reports::RegisterForms(reportsOnly);
    EnterOnBoxes answers;
    ModalWatch modals;
    int measured = 0;
    for (const QString& name : shell::FormRegistry::global().Names()) {
        if (reportsOnly.IsRegistered(name))
            continue;
        main->activateWindow();
        QPointer<QWidget> form = shell::FormRegistry::global().Open(shell::OpenRequest(name));
        testsupport::Settle();
        if (!form)
            continue;
        if (ui::IsCriteriaWindow(form)) {
            SCOPED_TRACE(name.toStdString());
            ExpectFitsTheAreaOfA1280By800Screen(form);
            ++measured;
        }
        Close(form);
    }
    EXPECT_GE(measured, 10) << "the criteria windows are measured";
}

// They walk the same way as the reports' criteria windows.
TEST_F(CriteriaWalk, EveryOtherCriteriaWindowTakesTypedDatesAndWalksToOk)
{
    shell::FormRegistry reportsOnly;
    reports::RegisterForms(reportsOnly);
    int walked = 0;
    for (const QString& name : shell::FormRegistry::global().Names()) {
        if (reportsOnly.IsRegistered(name))
            continue;
        SCOPED_TRACE(name.toStdString());
        walked += Walk(shell::OpenRequest(name), false) ? 1 : 0;
    }
    EXPECT_GE(walked, 10) << "the criteria windows are walked";
}

// While a criteria window has the focus, the main menu answers its keys, and Escape closes
// the window whole: no empty frame stays in the main window.
TEST_F(EntryWalk, TheMainMenuAnswersOverACriteriaWindowAndEscapeClosesItWhole)
{
    EnterOnBoxes answers;
    auto* area = main->findChild<QMdiArea*>();
    ASSERT_NE(area, nullptr);
    main->activateWindow();
    QPointer<QWidget> form = shell::FormRegistry::global().Open(shell::OpenRequest(QStringLiteral("RptLedger")));
    testsupport::Settle();
    ASSERT_TRUE(form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    ASSERT_TRUE(form->isAncestorOf(QApplication::focusWidget()));
    testsupport::Press(Qt::Key_R, Qt::AltModifier);
    testsupport::Settle();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "Alt+R did not reach the main menu";
    EXPECT_EQ(menu->title(), QStringLiteral("&Reports  "));
    menu->close();
    testsupport::Settle();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    lib::FocusFirstBox(form);
    testsupport::Settle();
    ASSERT_TRUE(form->isAncestorOf(QApplication::focusWidget()));

    const qsizetype before = area->subWindowList().size();
    testsupport::Press(Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    testsupport::Settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form) << "Escape left the window open";
    EXPECT_EQ(area->subWindowList().size(), before - 1) << "an empty frame stays";
}

// A From typed later than the To shown is taken as typed; Ok checks the pair with the window's
// box, runs nothing and keeps both dates for the clerk to correct.
TEST_F(CriteriaWalk, AFromTypedAfterTheToIsTakenAndOkChecksThePair)
{
    const struct {
        const char* name;
        const char* box;
    } cases[] = {
        {"RptPNL", "From Date can not be greater than To Date"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnterOnBoxes answers;
        main->activateWindow();
        QPointer<QWidget> form = shell::FormRegistry::global().Open(shell::OpenRequest(QString::fromLatin1(c.name)));
        testsupport::Settle();
        ASSERT_TRUE(form);
        const QList<QDateEdit*> dates = DateBoxes(form);
        ASSERT_EQ(dates.size(), 2);
        const QDate yearFrom = App::state().dtYrFrDt;
        const QDate from = yearFrom.addMonths(2), to = yearFrom.addMonths(1);
        dates[1]->setDate(to);
        dates[0]->setFocus(Qt::TabFocusReason);
        testsupport::Settle();
        testsupport::Queue(from.toString(QStringLiteral("ddMMyyyy")));
        testsupport::QueueKey(Qt::Key_Tab);
        testsupport::Settle();
        EXPECT_EQ(dates[0]->date(), from);
        EXPECT_EQ(QApplication::focusWidget(), dates[1]) << NameOf(QApplication::focusWidget()).toStdString();
        auto* ok = form->findChild<QPushButton*>(QStringLiteral("cmdOk"));
        ASSERT_NE(ok, nullptr);
        const QSet<QWidget*> before = [] {
            QSet<QWidget*> all;
            for (QWidget* w : QApplication::allWidgets())
                all.insert(w);
            return all;
        }();
        ok->click();
        testsupport::Settle();
        EXPECT_EQ(answers.Texts(), QStringList{QString::fromLatin1(c.box)});
        EXPECT_EQ(dates[0]->date(), from);
        EXPECT_EQ(dates[1]->date(), to);
        EXPECT_FALSE(ShowsDate(OutputText(form, before), from)) << "a run went out";
        Close(form);
    }
}

// A document holding a line of no amount (a product without a rate), left by Escape in the main
// window as the clerk leaves it: the quit question comes with the window as it is, Yes closes
// it, and no check of the line ("Amount should not be less than or zero.") speaks on the way
// out. The standard bill and the older invoice.
TEST_F(EntryWalk, EscapeAndYesCloseADocumentWithALineOfNoAmountWithoutTheLinesCheck)
{
    lib::AppState& s = App::state();
    s.cnMaster.Execute(QStringLiteral("insert into UnitMst (UnitId, UnitName, UnitSName) values (41, 'STRIP', 'STR')"));
    s.cnMaster.Execute(QStringLiteral("insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdUnit1Id, PrdUnit1Id2, PrdNoCtrl) "
                                      "values (41, 1, 'CETIRIZINE 10', 'C10', 41, 0, '0')"));
    s.cnMaster.Execute(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActUsrCode1, ActGrpId) values "
                                      "(41, 1, 'RAVI MEDICALS', 'RAVI', 4)"));
    // Yes to the quit question; every other box by its default, as Enter answers it.
    class YesToQuit : public ui::BoxHandler {
    public:
        YesToQuit() : previous_(ui::SetBoxHandler(this)) {}
        ~YesToQuit() override { ui::SetBoxHandler(previous_); }
        int Show(const ui::BoxRequest& box) override
        {
            texts << box.text;
            return box.text.contains(QStringLiteral("sure to")) ? ui::vbYes : ui::DefaultAnswer(box);
        }
        QString Input(const ui::InputRequest&, bool* ok) override
        {
            *ok = false;
            return {};
        }
        QStringList texts;

    private:
        ui::BoxHandler* previous_;
    };
    EnterOnBoxes answers;
    ModalWatch modals;
    const SavedDocument kNoRate{nullptr, kParty, {{"Prod.Code", "C10"}, {"Qty", "2"}}};
    for (const char* name : {"FrmSalesBill", "FrmSalesPhrm"}) {
        SCOPED_TRACE(name);
        QPointer<QWidget> form = Begin(QLatin1String(name), answers);
        ASSERT_TRUE(form);
        ui::FlexGrid* grid = form->findChild<ui::FlexGrid*>();
        ASSERT_TRUE(grid);
        for (const auto& [box, text] : kNoRate.header) {
            auto* w = form->findChild<QWidget*>(QLatin1String(box));
            ASSERT_TRUE(w) << box;
            w->setFocus(Qt::TabFocusReason);
            testsupport::Type(QLatin1String(text));
            testsupport::Press(Qt::Key_Return);
            testsupport::Settle();
        }
        ASSERT_NO_FATAL_FAILURE(TypeFirstLine(grid, kNoRate.line));
        ASSERT_EQ(grid->TextMatrix(grid->FixedRows(), ColumnOf(grid, QStringLiteral("Prod.Code"))), QStringLiteral("C10"));
        grid->setFocus(Qt::OtherFocusReason);
        testsupport::Settle();
        YesToQuit quit;
        testsupport::Press(Qt::Key_Escape);
        testsupport::Settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        testsupport::Settle();
        EXPECT_TRUE(!form || !form->isVisible());
        ASSERT_EQ(quit.texts.size(), 1) << quit.texts.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(quit.texts[0].contains(QStringLiteral("sure to"))) << quit.texts[0].toStdString();
        if (form)
            Close(form);
    }
}
