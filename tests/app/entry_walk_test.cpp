// Every registered entry window, opened in the main window as the program opens it and driven
// by the keyboard as a clerk drives it:
//  * Enter from the first box of a new document walks the header to the line grid, and from
//    the grid's empty entry row on to the footer or narration;
//  * Escape then Enter (by habit) keeps the window and what was typed into it;
//  * the next new document, after Cancel and New and after a save, is walked by as many
//    Enters to the same first cell of its lines as the first one.
// And every registered window opens inside the main window at its designed size. Every
// registered report criteria window opens as a child of the main window with the focus in
// its first box, takes a date typed into each of its date boxes as eight digits (all keys
// queued ahead of the program), and walks by Enter from its first box to Ok keeping them.

#include "app/Forms.h"
#include "entries/document/EntryWindow.h"
#include "lib/AppState.h"
#include "lib/KeyConventions.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "shell/frame/FormRegistry.h"
#include "support/Keyboard.h"
#include "support/ShellTest.h"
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
#include <QRadioButton>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <iostream>
#include <gtest/gtest.h>

namespace {

// The entry windows that are not on the entry-window controller: the opening balances, the
// opening stock and the counter.
const QStringList kOtherEntryWindows{QStringLiteral("FrmOpenBal"), QStringLiteral("FrmOpStkPhrm"),
                                     QStringLiteral("FrmSalCounter")};

// Answers every box with its default button, as Enter does, and keeps what it was shown: the
// walks look for boxes that should not be there, and at the default of the one that should.
class EnterOnBoxes : public ui::BoxHandler {
public:
    EnterOnBoxes() : previous_(ui::SetBoxHandler(this)) {}
    ~EnterOnBoxes() override { ui::SetBoxHandler(previous_); }
    int Show(const ui::BoxRequest& box) override
    {
        shown.append(box);
        return ui::DefaultAnswer(box);
    }
    QString Input(const ui::InputRequest&, bool* ok) override
    {
        *ok = false;
        return {};
    }
    QStringList Texts() const
    {
        QStringList texts;
        for (const ui::BoxRequest& b : shown)
            texts << b.text;
        return texts;
    }
    QList<ui::BoxRequest> shown;

private:
    ui::BoxHandler* previous_;
};

// The grid the control is (or is inside), or nullptr.
ui::FlexGrid* GridOf(QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (auto* grid = qobject_cast<ui::FlexGrid*>(w))
            return grid;
    return nullptr;
}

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

// The entry-window controller of the form (not a Q_OBJECT: found by its C++ type), or nullptr.
entries::EntryWindow* EntryOf(QWidget* form)
{
    entries::EntryWindow* entry = nullptr;
    for (QObject* child : form->children())
        if (auto* e = dynamic_cast<entries::EntryWindow*>(child))
            entry = e;
    return entry;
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
    void TearDown() override
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        lib::RemoveKeyConventions(*qApp);
        ShellTest::TearDown();
    }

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
    for (const auto& [caption, text] : d.line) {
        const int col = ColumnOf(grid, QLatin1String(caption));
        ASSERT_GT(col, 0) << caption;
        grid->setFocus(Qt::OtherFocusReason);
        grid->SetRowCol(grid->FixedRows(), col);
        testsupport::Settle();
        testsupport::Type(QLatin1String(text));
        testsupport::Press(Qt::Key_Return);
        testsupport::Settle();
    }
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

} // namespace

TEST_F(EntryWalk, EveryCriteriaWindowOpensInTheMainWindowTakesTypedDatesAndWalksToOk)
{
    EnterOnBoxes answers;
    ModalWatch modals;
    auto* area = main->findChild<QMdiArea*>();
    ASSERT_NE(area, nullptr);
    const QDate yearFrom = App::state().dtYrFrDt;
    int walked = 0;
    for (const QString& name : shell::FormRegistry::global().Names()) {
        main->activateWindow();
        QPointer<QWidget> form = shell::FormRegistry::global().Open(shell::OpenRequest(name));
        testsupport::Settle();
        if (!form)
            continue;
        if (!ui::IsCriteriaWindow(form)) {
            Close(form);
            continue;
        }
        SCOPED_TRACE(name.toStdString());
        modals.opened.clear();
        auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
        EXPECT_TRUE(sub && area->activeSubWindow() == sub) << "not an active child window of the main window";
        QWidget* first = QApplication::focusWidget();
        EXPECT_TRUE(first && form->isAncestorOf(first) && !qobject_cast<QPushButton*>(first))
            << "opens with the focus on " << NameOf(first).toStdString();

        // Each date box takes its own last day of a month of the year, typed as eight digits.
        QList<QPair<QDateEdit*, QDate>> typed;
        for (QDateEdit* box : DateBoxes(form)) {
            const QDate date = yearFrom.addMonths(int(typed.size()) + 1).addDays(-1);
            if (date < box->minimumDate() || date > box->maximumDate())
                continue;
            box->setFocus(Qt::TabFocusReason);
            testsupport::Settle();
            testsupport::Queue(date.toString(QStringLiteral("ddMMyyyy")));
            testsupport::Settle();
            EXPECT_EQ(box->date(), date) << NameOf(box).toStdString() << " shows " << box->text().toStdString();
            typed.append({box, date});
        }

        // Enter from the first box walks to Ok.
        QPushButton* ok = nullptr;
        for (QPushButton* b : form->findChildren<QPushButton*>())
            if (b->objectName().compare(QLatin1String("cmdOk"), Qt::CaseInsensitive) == 0)
                ok = b;
        if (!ok || !first || !form->isAncestorOf(first)) {
            ADD_FAILURE() << "no Ok or no first box: " << NameOf(first).toStdString() << " has the focus";
            Close(form);
            continue;
        }
        first->setFocus(Qt::TabFocusReason);
        testsupport::Settle();
        QStringList path{NameOf(first)};
        QWidget* focus = first;
        for (int i = 0; i < 40 && form && focus != ok; ++i) {
            // Enter presses a button on the way (Calculate, Transaction Options): a Tab passes it.
            if (qobject_cast<QPushButton*>(focus)) {
                testsupport::Press(Qt::Key_Tab);
                testsupport::Settle();
                focus = QApplication::focusWidget();
            } else {
                focus = Enter();
            }
            path << NameOf(focus);
        }
        if (!form) {
            ADD_FAILURE() << "the walk closed the window: " << path.join(QStringLiteral(" > ")).toStdString();
            continue;
        }
        EXPECT_EQ(focus, ok) << path.join(QStringLiteral(" > ")).toStdString() << " | boxes "
                             << answers.Texts().join(QLatin1Char('|')).toStdString();
        for (const auto& [box, date] : typed)
            EXPECT_EQ(box->date(), date) << NameOf(box).toStdString() << " lost its date on the walk";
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
        if (!form)
            continue;
        EXPECT_TRUE(modals.opened.isEmpty()) << modals.opened.join(QLatin1Char('|')).toStdString();
        answers.shown.clear();
        ++walked;
        Close(form);
    }
    EXPECT_GE(walked, 40) << "the criteria windows are walked";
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
