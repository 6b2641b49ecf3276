// The sales invoice window as a counter clerk types at it: the program's keyboard conventions
// on, and the keys sent through the window system (support/Keyboard.h), so the open lists,
// the shortcuts and the modal windows take them as they do at a desktop. Escape and the lists,
// Cancel and the exit question while lines are typed, a product typed by name at speed, the
// footer boxes, and where the focus goes.

#include "entries/document/frmPhrmQtyI.h"
#include "lib/KeyConventions.h"
#include "masters/FrmPrdSelect.h"
#include "masters/RegisterForms.h"
#include "sales_window_fixture.h"
#include "support/Keyboard.h"
#include "support/ScriptedDialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QTreeWidget>
#include <QPointer>

using testsupport::Press;
using testsupport::Settle;

class SalesTyping : public SalesWindow {
protected:
    void SetUp() override
    {
        SalesWindow::SetUp();
        lib::InstallKeyConventions(*qApp);
        SetFormOptions(QStringLiteral("000102000000000000000"));
        SetThisComputer();
        App::state().dtWorkDate = QDate(2010, 4, 10);
    }
    void TearDown() override
    {
        lib::RemoveKeyConventions(*qApp);
        SalesWindow::TearDown();
    }

    // The window opened from its menu item, shown and active, with a new bill begun by F8
    // (the walk-in bill begins one itself).
    FrmSalesPhrmI* NewBill(int docId = kDocWholesale)
    {
        FrmSalesPhrmI* w = Open(docId, docId == kDocRetail ? 1 : 0);
        if (!w)
            return nullptr;
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        if (docId != kDocRetail)
            Press(Qt::Key_F8);
        Settle();
        w->DTPDate->setDate(QDate(2010, 4, 10));   // the walk-in bill is dated today: in the year
        return w;
    }
    static bool ListOpen() { return QApplication::activePopupWidget() != nullptr; }
    // A click on the option's circle.
    static void ClickOption(QRadioButton* option)
    {
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
    }

    // Products to pick by name, the picker's lists read afresh.
    void AddNamedProducts()
    {
        master().Execute(QStringLiteral(
            "insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdUnit1Id, PrdNoCtrl) values "
            "(3, 1, 'AMOXICILLIN 250', '0101003', 1, '0'), (4, 1, 'PARACETAMOL 500', '0101004', 1, '0'), "
            "(5, 1, 'PARACETAMOL 650', '0101005', 1, '0')"));
        masters::RegisterForms(shell::FormRegistry::global());
        shell::FormRegistry::global().Unload(QStringLiteral("FrmPrdSelect"));
    }
    // What the picker's search box held once the name was typed into it.
    struct PickerSeen {
        QString box, selected;
        int caret = -1;
    };
    // A name typed on the bill's name cell one key at a time: the first letter opens the
    // picker, the rest go into it, Enter takes what its list found. The window is active
    // again afterwards (the window system's part).
    PickerSeen PickByName(FrmSalesPhrmI* w, const QString& typed)
    {
        PickerSeen seen;
        dialogs.On<masters::FrmPrdSelect>(QStringLiteral("FrmPrdSelect"), [&](masters::FrmPrdSelect& picker) {
            Settle();   // the box takes the focus, its list drops open
            testsupport::Type(typed.mid(1));
            Settle();
            seen.box = picker.cmbPrd->currentText();
            seen.selected = picker.cmbPrd->lineEdit()->selectedText();
            seen.caret = picker.cmbPrd->lineEdit()->cursorPosition();
            Press(Qt::Key_Return);
        });
        testsupport::Type(typed.left(1));
        Settle();
        dialogs.On(QStringLiteral("FrmPrdSelect"), {});
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        Settle();
        return seen;
    }

    ScriptedDialogs dialogs;
};

const QString kExit = QStringLiteral("Are uou sure to exit?");

// A list does not drop open as the focus comes; opened by F4, Escape on it (a list-only one, an
// editable one) closes that list and nothing else: no exit question, the bill stays on the
// window.
TEST_F(SalesTyping, EscapeOnAnOpenListClosesOnlyTheList)
{
    FrmSalesPhrmI* w = NewBill();
    ASSERT_TRUE(w);
    PutLines(w, {Cotton(2, 10)});
    for (QComboBox* list : {w->CmbFrieghtType, w->CmbParty}) {
        SCOPED_TRACE(list->objectName().toStdString());
        list->setFocus(Qt::TabFocusReason);
        Settle();
        EXPECT_FALSE(ListOpen()) << "the list does not drop by itself";
        Press(Qt::Key_F4);
        Settle();
        ASSERT_TRUE(ListOpen());
        Press(Qt::Key_Escape);
        Settle();
        EXPECT_FALSE(ListOpen());
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->cmdSave->isEnabled()) << "the bill is still being entered";
        EXPECT_EQ(w->Bill().lines.size(), 1u);
        EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join('|').toStdString();
    }
}

// The exit question keeps the window by default while the bill holds typed lines, so Escape
// then Enter out of habit loses nothing; with nothing typed, Yes stays its default.
TEST_F(SalesTyping, TheExitQuestionDefaultsToNoWhileLinesAreTyped)
{
    struct Case {
        const char* name;
        bool lines;
        int defaultButton;   // 1: No
        bool closes;         // Enter on the question closes the window
    } cases[] = {{"lines typed", true, 1, false}, {"no lines", false, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<FrmSalesPhrmI> w = NewBill();
        ASSERT_TRUE(w);
        if (c.lines)
            PutLines(w, {Cotton(2, 10)});
        boxes.Expect(kExit);   // Enter: the default button
        Press(Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(boxes.Last().defaultButton, c.defaultButton);
        EXPECT_EQ(!w || !w->isVisible(), c.closes);
        if (w && c.lines) {
            EXPECT_EQ(w->Bill().lines.size(), 1u);
        }
        delete w.data();
        window_ = nullptr;
    }
}

// Cancel (F7) on a bill with lines asks first, with No the default: No keeps the bill as it
// is, Yes clears it and leaves the window browsing. Nothing is stored either way.
TEST_F(SalesTyping, CancelAsksBeforeItDropsTheLinesTyped)
{
    FrmSalesPhrmI* w = NewBill();
    ASSERT_TRUE(w);
    PutLines(w, {Cotton(2, 10)});
    boxes.Expect(saleswin::kCancelBill, ui::vbNo);
    Press(Qt::Key_F7);
    EXPECT_EQ(boxes.Last().defaultButton, 1);
    EXPECT_EQ(w->Bill().lines.size(), 1u);
    EXPECT_TRUE(w->cmdSave->isEnabled());

    boxes.Expect(saleswin::kCancelBill, ui::vbYes);
    Press(Qt::Key_F7);
    EXPECT_TRUE(w->Bill().lines.empty());
    EXPECT_FALSE(w->cmdSave->isEnabled());
    EXPECT_TRUE(w->CmdNew->isEnabled());
    EXPECT_TRUE(w->TxtDocNo->isEnabled());

    // A new bill without lines: Cancel asks nothing.
    Press(Qt::Key_F8);
    Press(Qt::Key_F7);
    EXPECT_TRUE(w->CmdNew->isEnabled());
    EXPECT_EQ(Count(QStringLiteral("SP")), 0);
}

// A product typed by name at typing speed: the first letter opens the picker, and the letters
// after it, all typed before the picker is up, go into its search box in order. The list
// finds PARACETAMOL 500 (not the list's type-ahead on AMOXICILLIN 250), Enter takes it, and
// the bill saved holds it.
TEST_F(SalesTyping, AProductNameTypedAtSpeedGoesWholeIntoThePickersSearchBox)
{
    AddNamedProducts();
    FrmSalesPhrmI* w = NewBill(kDocRetail);
    ASSERT_TRUE(w);
    w->FG->setFocus();
    w->FG->SetRowCol(1, int(SalCol::PrdName));
    QString box, found;
    dialogs.On<masters::FrmPrdSelect>(QStringLiteral("FrmPrdSelect"), [&](masters::FrmPrdSelect& picker) {
        Settle();   // its list drops open
        box = picker.cmbPrd->currentText();
        found = picker.cmbPrd->completer()->popup()->currentIndex().data().toString();
        Press(Qt::Key_Return);
    });
    QTest::keyClicks(w->FG, QStringLiteral("PARACETAMOL 5"));   // one burst
    EXPECT_TRUE(dialogs.Shown().isEmpty()) << "the picker is not up before the burst is in";
    Settle();
    // The window is active again once the picker has gone (the window system's part).
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(box, QStringLiteral("PARACETAMOL 5"));
    EXPECT_EQ(found, QStringLiteral("PARACETAMOL 500"));
    ASSERT_EQ(w->Bill().lines.size(), 1u);
    EXPECT_EQ(w->Bill().lines[0].prdId, 4);
    EXPECT_EQ(Cell(w, 1, SalCol::PrdName), QStringLiteral("PARACETAMOL 500"));

    // The product has no rate of its own: the rate, then the quantity, which moves on.
    TypeCell(w, 1, SalCol::Rate, QStringLiteral("12.5"), false);
    ASSERT_TRUE(w->FG->CommitOpenEdit());
    TypeCell(w, 1, SalCol::Qty, QStringLiteral("2"));
    // The bill keeps the year's date the window proposed: the save asks nothing about the year.
    Press(Qt::Key_F6);
    ASSERT_TRUE(w->SaveOk());
    EXPECT_EQ(Count(QStringLiteral("SPDet"), QStringLiteral("PrdId = 4 and Qty = 2")), 1);
    EXPECT_EQ(Count(QStringLiteral("SPDet")), 1);
}

// A product's name typed one key at a time, the program running between keys as it does for
// a typist: the first letter opens the picker holding it, and the next letters go on after
// it, the caret at the end and nothing selected (the picker's own focus on showing would
// select the letter, and the next one would replace it). The picker opened a second time
// of another bill does the same. Enter takes the product the list found.
TEST_F(SalesTyping, AProductNameTypedKeyByKeyKeepsItsFirstLetter)
{
    AddNamedProducts();
    struct Case {
        QString typed, product;
        int prdId;
    } cases[] = {{QStringLiteral("PARACETAMOL 5"), QStringLiteral("PARACETAMOL 500"), 4},
                 {QStringLiteral("PARACETAMOL 6"), QStringLiteral("PARACETAMOL 650"), 5},
                 {QStringLiteral("AMOX"), QStringLiteral("AMOXICILLIN 250"), 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        FrmSalesPhrmI* w = NewBill(kDocRetail);
        ASSERT_TRUE(w);
        w->FG->setFocus();
        w->FG->SetRowCol(1, int(SalCol::PrdName));
        Settle();
        const PickerSeen seen = PickByName(w, c.typed);
        EXPECT_EQ(seen.box, c.typed);
        EXPECT_EQ(seen.selected, QString());
        EXPECT_EQ(seen.caret, int(c.typed.size()));
        EXPECT_EQ(Cell(w, 1, SalCol::PrdName), c.product);
        ASSERT_EQ(w->Bill().lines.size(), 1u);
        EXPECT_EQ(w->Bill().lines[0].prdId, c.prdId);
        delete window_;
        window_ = nullptr;
    }
}

// A walk-in bill typed as a clerk types it, one key at a time: the product's name, Enter,
// the quantity, Enter, and as the product has no rate yet the cursor goes on to the rate
// (the line could not be left without one), the rate, Enter, the next line's name. The bill
// saved holds the lines as typed.
TEST_F(SalesTyping, AClerkTypesNameQuantityEnterRateEnter)
{
    AddNamedProducts();
    FrmSalesPhrmI* w = NewBill(kDocRetail);
    ASSERT_TRUE(w);
    w->FG->setFocus();
    w->FG->SetRowCol(1, int(SalCol::PrdName));
    Settle();
    struct Line {
        QString typed;
        int prdId;
        QString qty, rate;
    } lines[] = {{QStringLiteral("PARACETAMOL 5"), 4, QStringLiteral("2"), QStringLiteral("12.5")},
                 {QStringLiteral("AMOX"), 3, QStringLiteral("3"), QStringLiteral("40")}};
    int row = 1;
    for (const Line& l : lines) {
        SCOPED_TRACE(l.typed.toStdString());
        PickByName(w, l.typed);
        ASSERT_EQ(w->Bill().lines.size(), size_t(row));
        ASSERT_EQ(w->Bill().lines.back().prdId, l.prdId);
        ASSERT_EQ(std::make_pair(w->FG->Row(), w->FG->Col()), std::make_pair(row, int(SalCol::Qty)));
        testsupport::Type(l.qty);
        Press(Qt::Key_Return);
        Settle();
        EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join('|').toStdString();
        ASSERT_EQ(std::make_pair(w->FG->Row(), w->FG->Col()), std::make_pair(row, int(SalCol::Rate)));
        testsupport::Type(l.rate);
        Press(Qt::Key_Return);
        Settle();
        EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join('|').toStdString();
        ++row;
        ASSERT_EQ(std::make_pair(w->FG->Row(), w->FG->Col()), std::make_pair(row, int(SalCol::PrdName)));
    }
    Press(Qt::Key_F6);
    ASSERT_TRUE(w->SaveOk());
    EXPECT_EQ(Count(QStringLiteral("SPDet")), 2);
    for (const Line& l : lines)
        EXPECT_EQ(Count(QStringLiteral("SPDet"),
                        QStringLiteral("PrdId = %1 and Qty = %2 and Rate = %3").arg(l.prdId).arg(l.qty, l.rate)),
                  1)
            << l.typed.toStdString();
}

// A typist faster than the program: every key of a walk-in line (the product's name, Enter,
// the quantity, Enter, the rate, Enter) is queued before the program has run one of them, and
// the window system delivers each to the window that has the focus when the program gets to
// it. The picker opens on the first letter and gets the rest of the name, its Enter takes the
// product, and the keys after it reach the grid once the product is on the line, not the
// picker that closed nor the window it blocked while it opened.
TEST_F(SalesTyping, KeysTypedAheadOfTheProgramMakeTheLineAsTyped)
{
    AddNamedProducts();
    FrmSalesPhrmI* w = NewBill(kDocRetail);
    ASSERT_TRUE(w);
    w->FG->setFocus();
    w->FG->SetRowCol(1, int(SalCol::PrdName));
    Settle();
    testsupport::Queue(QStringLiteral("PARACETAMOL 650"));
    testsupport::QueueKey(Qt::Key_Return);
    testsupport::Queue(QStringLiteral("4"));
    testsupport::QueueKey(Qt::Key_Return);
    testsupport::Queue(QStringLiteral("15"));
    testsupport::QueueKey(Qt::Key_Return);
    for (int i = 0; i < 10; ++i)
        Settle();
    EXPECT_EQ(dialogs.Shown(), QStringList{QStringLiteral("FrmPrdSelect")});
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join('|').toStdString();
    ASSERT_EQ(w->Bill().lines.size(), 1u);
    EXPECT_EQ(w->Bill().lines[0].prdId, 5);
    EXPECT_EQ(w->Bill().lines[0].qty, 4);
    EXPECT_EQ(w->Bill().lines[0].rate, 15);
    EXPECT_EQ(std::make_pair(w->FG->Row(), w->FG->Col()), std::make_pair(2, int(SalCol::PrdName)));
    Press(Qt::Key_F6);
    ASSERT_TRUE(w->SaveOk());
    EXPECT_EQ(Count(QStringLiteral("SPDet")), 1);
    EXPECT_EQ(Count(QStringLiteral("SPDet"), QStringLiteral("PrdId = 5 and Qty = 4 and Rate = 15")), 1);
}

// A walk-in bill saved begins the next one at once, with its own defaults (the cash account,
// "Walk In" as the patient), which are not work typed on it: the exit question Escape asks
// closes the window on Enter. A patient typed on it is work, and the question keeps it.
TEST_F(SalesTyping, TheWalkInBillBegunBySaveHoldsNoTypedWorkUntilSomethingIsTyped)
{
    struct Case {
        const char* name;
        QString patient;     // typed on the next bill; "" nothing
        int defaultButton;   // 1: No
        bool closes;         // Enter on the question closes the window
    } cases[] = {{"nothing typed", QString(), 0, true}, {"a patient typed", QStringLiteral("RAMESH"), 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<FrmSalesPhrmI> w = NewBill(kDocRetail);
        ASSERT_TRUE(w);
        PutLines(w, {Cotton(2, 10)});
        Press(Qt::Key_F6);
        ASSERT_TRUE(w->SaveOk());
        Settle();
        EXPECT_EQ(w->CboPatName->currentText(), QStringLiteral("Walk In"));
        if (!c.patient.isEmpty()) {
            w->CboPatName->setFocus();
            w->CboPatName->lineEdit()->selectAll();
            testsupport::Type(c.patient);
        }
        boxes.Expect(kExit);   // Enter: the default button
        Press(Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(boxes.Last().defaultButton, c.defaultButton);
        EXPECT_EQ(!w || !w->isVisible(), c.closes);
        delete w.data();
        window_ = nullptr;
    }
}

// The same typist on products kept by batch: Enter on the batch chooser takes its first
// batch and the quantity typed after it reaches the line; Escape in the chooser is its Cancel
// (the line goes, as Cancel drops it), and the next product typed after the Escape goes on
// the same row. No key is lost on the way through the picker, the chooser and back.
TEST_F(SalesTyping, KeysTypedAheadThroughTheBatchChooserReachTheLine)
{
    AddNamedProducts();
    struct Case {
        const char* name;
        int chooserKey;
        QString then;       // typed after the chooser: a quantity, or a product and its quantity
        int prdId;
        QString qty, batch;
        QStringList windows;   // the windows the keys went through
    } cases[] = {{"Enter takes the batch", Qt::Key_Return, QStringLiteral("3"), 1, QStringLiteral("3"), QStringLiteral("B1"),
                  {QStringLiteral("FrmPrdSelect"), QStringLiteral("frmPhrmQtyI")}},
                 {"Escape cancels", Qt::Key_Escape, QStringLiteral("COTTON R"), 2, QStringLiteral("2"), QString(),
                  {QStringLiteral("FrmPrdSelect"), QStringLiteral("frmPhrmQtyI"), QStringLiteral("FrmPrdSelect")}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrmSalesPhrmI* w = NewBill(kDocRetail);
        ASSERT_TRUE(w);
        w->FG->setFocus();
        w->FG->SetRowCol(1, int(SalCol::PrdName));
        Settle();
        const qsizetype shownBefore = dialogs.Shown().size();
        testsupport::Queue(QStringLiteral("PARACETAMOL-T"));
        testsupport::QueueKey(Qt::Key_Return);
        testsupport::QueueKey(c.chooserKey);
        testsupport::Queue(c.then);
        testsupport::QueueKey(Qt::Key_Return);
        if (c.chooserKey == Qt::Key_Escape) {
            testsupport::Queue(c.qty);
            testsupport::QueueKey(Qt::Key_Return);
        }
        for (int i = 0; i < 10; ++i)
            Settle();
        EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join('|').toStdString();
        ASSERT_EQ(w->Bill().lines.size(), 1u);
        EXPECT_EQ(w->Bill().lines[0].prdId, c.prdId);
        EXPECT_EQ(w->Bill().lines[0].qty, c.qty.toDouble());
        EXPECT_EQ(dialogs.Shown().mid(shownBefore), c.windows);
        EXPECT_EQ(Cell(w, 1, SalCol::Batch), c.batch);
        delete window_;
        window_ = nullptr;
    }
}

// Cancel with a line whose amount is 0 (a product typed, no rate yet): the window is reset
// whole and browses, with no box about the line.
TEST_F(SalesTyping, CancelWithALineOfNoAmountLeavesTheWindowBrowsing)
{
    FrmSalesPhrmI* w = NewBill();
    ASSERT_TRUE(w);
    w->FG->setFocus();
    TypeCell(w, 1, SalCol::PrdCode, QStringLiteral("0101002"));
    ASSERT_EQ(w->Bill().lines.size(), 1u);
    ASSERT_EQ(w->Bill().lines[0].totAmt, 0);
    Settle();
    boxes.Expect(saleswin::kCancelBill, ui::vbYes);
    Press(Qt::Key_F7);
    Settle();
    EXPECT_TRUE(w->Bill().lines.empty());
    EXPECT_EQ(w->FG->TextMatrix(1, int(SalCol::PrdName)), QString());
    EXPECT_TRUE(w->CmdNew->isEnabled());
    EXPECT_TRUE(w->TxtDocNo->isEnabled());
    EXPECT_TRUE(w->TxtDocPrefix->isEnabled());
    EXPECT_FALSE(w->cmdSave->isEnabled());
    EXPECT_FALSE(w->FG->isEnabled());
    EXPECT_EQ(w->TxtDocNo->text(), QString());
    EXPECT_EQ(boxes.Texts(), QStringList{saleswin::kCancelBill});
    EXPECT_EQ(Count(QStringLiteral("SP")), 0);
}

// The footer boxes: Tab and Shift+Tab move between them as Enter does, and a box entered has
// its text selected, so "5", Tab, Shift+Tab, "2" leaves a discount of 2 % (not 52 % or 521 %
// piled into one box). The bill saved carries it.
TEST_F(SalesTyping, TabAndShiftTabWalkTheFooterBoxesSelectingWhatEachHolds)
{
    FrmSalesPhrmI* w = NewBill();
    ASSERT_TRUE(w);
    w->TxtParty_GotFocus();   // the cash account
    PutLines(w, {Cotton(10, 100)});
    ASSERT_EQ(w->LblGross->text(), QStringLiteral("1000.00"));
    w->TxtDiscRate->setFocus(Qt::TabFocusReason);
    Settle();
    testsupport::Type(QStringLiteral("5"));
    Press(Qt::Key_Tab);
    Settle();
    EXPECT_TRUE(w->TxtDiscVal->hasFocus());
    EXPECT_EQ(w->TxtDiscVal->text(), QStringLiteral("50.00"));
    EXPECT_EQ(w->TxtDiscVal->selectedText(), w->TxtDiscVal->text());
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    Settle();
    ASSERT_TRUE(w->TxtDiscRate->hasFocus());
    EXPECT_EQ(w->TxtDiscRate->selectedText(), QStringLiteral("5.00"));
    testsupport::Type(QStringLiteral("2"));
    Press(Qt::Key_Tab);
    Settle();
    EXPECT_EQ(w->TxtDiscRate->text(), QStringLiteral("2.00"));
    EXPECT_EQ(w->TxtDiscVal->text(), QStringLiteral("20.00"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("980.00"));
    Press(Qt::Key_F6);
    ASSERT_TRUE(w->SaveOk());
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DiscRate = 2")), 1);
    EXPECT_EQ(Count(QStringLiteral("File1"), QStringLiteral("DocAmt = 980")), 1);
}

// A discount rate above 100, or a charge that makes the net negative, is refused with a box as
// the box is left: the box gets back what it held, the net stands as before, and the focus
// stays there. Save refuses such a footer too, before anything is written.
TEST_F(SalesTyping, AFooterThatBreaksTheBillIsRefused)
{
    const QString overRate = QStringLiteral("Discount rate should not be more than 100.");
    const QString negative = QStringLiteral("Net amount should not be less than zero.");
    FrmSalesPhrmI* w = NewBill();
    ASSERT_TRUE(w);
    w->TxtParty_GotFocus();
    PutLines(w, {Cotton(10, 100)});
    struct Case {
        QLineEdit* box;
        const char* typed;
        QString refusal;
    } cases[] = {{w->TxtDiscRate, "5215", overRate},
                 {w->TxtDiscVal, "1200", overRate},   // 120 % of the gross
                 {w->TxtLORate, "150", negative},
                 {w->TxtLOVal, "1500", negative}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        c.box->setFocus(Qt::TabFocusReason);
        Settle();
        const QString held = c.box->text();
        testsupport::Type(QString::fromLatin1(c.typed));
        boxes.Expect(c.refusal);
        Press(Qt::Key_Tab);
        Settle();
        EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation message"));
        EXPECT_TRUE(c.box->hasFocus());
        EXPECT_EQ(c.box->text(), held);
        EXPECT_EQ(w->LblNet->text(), QStringLiteral("1000.00"));
    }

    // Typed and saved at once by F6, without leaving the box.
    w->TxtDiscRate->setFocus(Qt::TabFocusReason);
    Settle();
    testsupport::Type(QStringLiteral("150"));
    boxes.Expect(overRate);
    Press(Qt::Key_F6);
    EXPECT_FALSE(w->SaveOk());
    EXPECT_TRUE(w->TxtDiscRate->hasFocus());
    EXPECT_EQ(Count(QStringLiteral("SP")), 0);
    EXPECT_EQ(Count(QStringLiteral("File1")), 0);
}

// After the batch chooser the focus is on the bill's line, at the cell the walk gives after a
// product (its quantity, by name or by code), with no list open.
TEST_F(SalesTyping, AfterTheBatchChooserTheFocusIsOnTheLinesNextCell)
{
    masters::RegisterForms(shell::FormRegistry::global());
    App::state().cnYear.Execute(QStringLiteral("update PrdEntDet set BasRate = 2, MRPRate = 2.5, Rate1 = 2, Rate2 = 2.5"));
    dialogs.On<masters::FrmPrdSelect>(QStringLiteral("FrmPrdSelect"), [](masters::FrmPrdSelect& picker) {
        picker.cmbPrd->setEditText(QStringLiteral("PARACETAMOL-TAB-500MG"));
        picker.CmdSelect->click();
    });
    dialogs.On<frmPhrmQtyI>(QStringLiteral("frmPhrmQtyI"), [](frmPhrmQtyI& chooser) {
        chooser.lvwClrQty->setCurrentItem(chooser.lvwClrQty->topLevelItem(0));
        chooser.cmdOk->click();
    });
    struct Case {
        const char* how;
        int docId;
        SalCol typedIn;
        SalCol next;
    } cases[] = {{"by name", kDocRetail, SalCol::PrdName, SalCol::Qty}, {"by code", kDocWholesale, SalCol::PrdCode, SalCol::Qty}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        FrmSalesPhrmI* w = NewBill(c.docId);
        ASSERT_TRUE(w);
        w->TxtParty_GotFocus();
        w->FG->setFocus();
        if (c.typedIn == SalCol::PrdName) {
            w->FG->SetRowCol(1, int(c.typedIn));
            QTest::keyClick(w->FG, Qt::Key_P);
            Settle();
        } else {
            TypeCell(w, 1, c.typedIn, QStringLiteral("0101001"));
        }
        // The window is active again once the chooser has gone (the window system's part).
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        Settle();
        ASSERT_EQ(w->Bill().lines.size(), 1u);
        EXPECT_EQ(w->Bill().lines[0].batch, QStringLiteral("B1"));
        EXPECT_EQ(QApplication::focusWidget(), w->FG);
        EXPECT_FALSE(ListOpen());
        EXPECT_EQ(std::make_pair(w->FG->Row(), w->FG->Col()), std::make_pair(1, int(c.next)));
        delete window_;
        window_ = nullptr;
    }
}

// Shift+Tab passes a combo on its way back without dropping its list: the next Shift+Tab goes
// on to the control before it (an editable combo, a list-only one).
TEST_F(SalesTyping, ShiftTabPassesACombo)
{
    FrmSalesPhrmI* w = NewBill();
    ASSERT_TRUE(w);
    struct Case {
        QWidget* after;
        QComboBox* combo;
    } cases[] = {{w->TxtDueDays, w->CmbParty}, {w->TxtFrieghtValue, w->CmbFrieghtType}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.combo->objectName().toStdString());
        c.after->setFocus(Qt::TabFocusReason);
        Settle();
        Press(Qt::Key_Tab, Qt::ShiftModifier);
        Settle();
        EXPECT_TRUE(c.combo->hasFocus());
        EXPECT_FALSE(ListOpen());
        Press(Qt::Key_Tab, Qt::ShiftModifier);
        Settle();
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && focus != c.combo && !c.combo->isAncestorOf(focus));
        EXPECT_FALSE(ListOpen());
    }
}

// A click on the Cash option already chosen keeps the cash account; the bill saved is the
// cash account's. Choosing the other option and back empties the party, as it should.
TEST_F(SalesTyping, AClickOnTheChosenCashOptionKeepsTheAccount)
{
    FrmSalesPhrmI* w = NewBill();
    ASSERT_TRUE(w);
    w->TxtParty_GotFocus();
    ASSERT_EQ(ui::Tag(w->TxtParty), QStringLiteral("1"));
    ClickOption(w->optCash);
    EXPECT_TRUE(w->optCash->isChecked());
    EXPECT_EQ(w->TxtParty->text(), QStringLiteral("CASH"));
    EXPECT_EQ(ui::Tag(w->TxtParty), QStringLiteral("1"));
    EXPECT_EQ(w->CmbParty->currentText(), QStringLiteral("Cash Account"));

    PutLines(w, {Cotton(2, 10)});
    Press(Qt::Key_F6);
    ASSERT_TRUE(w->SaveOk());
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("Act1Id = 1")), 1);

    Press(Qt::Key_F8);
    w->TxtParty_GotFocus();
    ClickOption(w->optCredit);
    EXPECT_EQ(ui::Tag(w->TxtParty), QString());
    w->TxtParty_GotFocus();   // a credit bill: the code box is left for the user
    ClickOption(w->optCash);
    EXPECT_TRUE(w->TxtParty->text().isEmpty());
    EXPECT_EQ(ui::Tag(w->TxtParty), QString());
}

// A quantity typed into the batch chooser is spread over the batches, earliest expiry first,
// a line each. Whether the first batch holds less than, as much as or more than the quantity,
// the clerk's next keys are the same: Enter on to the next line, the next product's name (or
// its code), Enter, its quantity. Every line typed stays where it is and the next product goes
// on a new line; the bill saved holds the figures worked out by hand (the batches at their
// MRP of 2.50).
TEST_F(SalesTyping, TheKeysAfterABatchSpreadPutTheNextProductOnANewLine)
{
    AddNamedProducts();
    struct Window {
        const char* name;
        int docId;
        SalCol first;         // where the product is typed
        QString product;      // the batch product, as typed
        QString next;         // the next product, as typed
        int entersToNext;     // the Enters from a line's quantity to the next line
    } windows[] = {
        {"retail, by name", kDocRetail, SalCol::PrdName, QStringLiteral("PARACETAMOL-T"), QStringLiteral("COTTON R"), 1},
        {"wholesale, by code", kDocWholesale, SalCol::PrdCode, QStringLiteral("0101001"), QStringLiteral("0101002"), 0},
    };
    struct Batches {
        const char* name;
        double first;           // the first batch's balance; 3 is typed
        QStringList stored;     // batch:product:quantity:rate of the lines saved
    } batches[] = {
        {"first batch exact", 3, {"A0:1:3:2.5", ":2:2:4"}},
        {"first batch short", 2, {"A0:1:2:2.5", "B1:1:1:2.5", ":2:2:4"}},
        {"first batch ample", 5, {"A0:1:3:2.5", ":2:2:4"}},
    };
    std::int32_t a0 = 0;
    for (Window& win : windows) {
        for (const Batches& b : batches) {
            SCOPED_TRACE(std::string(win.name) + ", " + b.name);
            // A first batch of its own for each bill: what the bills before left of theirs goes.
            year().Execute(QStringLiteral("delete from PrdEntDet where PrdEntId = ?"), {a0});
            a0 = AddBatch(1, QStringLiteral("A0"), QStringLiteral("30/Jun/2012"));
            AddMove(a0, 99, 0, QDate(2010, 4, 1), b.first);
            year().Execute(QStringLiteral("update PrdEntDet set BasRate = 2, MRPRate = 2.5, Rate1 = 2.2, Rate2 = 2.4"));
            FrmSalesPhrmI* w = NewBill(win.docId);
            ASSERT_TRUE(w);
            if (win.docId != kDocRetail)
                w->TxtParty_GotFocus();   // the cash account
            w->FG->setFocus();
            w->FG->SetRowCol(1, int(win.first));
            Settle();
            // The quantity into the chooser, Enter its OK.
            testsupport::QueueScript({win.product, QStringLiteral("<Enter>"), QStringLiteral("3"), QStringLiteral("<Enter>")});
            for (int i = 0; i < 10; ++i)
                Settle();
            w->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            Settle();
            const size_t batchLines = b.stored.size() - 1;
            ASSERT_EQ(w->Bill().lines.size(), batchLines) << boxes.Texts().join('|').toStdString();
            // The Enters a line of one batch takes to the next line: those of the exact case.
            if (win.entersToNext == 0) {
                ASSERT_EQ(b.first, 3) << "the exact case comes first";
                while (w->FG->Row() == 1 && win.entersToNext < 40) {
                    Press(Qt::Key_Return);
                    ++win.entersToNext;
                }
                w->FG->SetRowCol(1, int(SalCol::Qty));   // back where the chooser left it
            }
            QStringList keys;
            for (int i = 0; i < win.entersToNext; ++i)
                keys << QStringLiteral("<Enter>");
            keys << win.next << QStringLiteral("<Enter>") << QStringLiteral("2") << QStringLiteral("<Enter>");
            testsupport::QueueScript(keys);
            for (int i = 0; i < 10; ++i)
                Settle();
            w->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            Settle();
            EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join('|').toStdString();
            ASSERT_EQ(w->Bill().lines.size(), batchLines + 1);
            for (size_t i = 0; i < batchLines; ++i)
                EXPECT_EQ(w->Bill().lines[i].prdId, 1) << "line " << i + 1;
            EXPECT_EQ(w->Bill().lines.back().prdId, 2);
            EXPECT_EQ(w->Bill().lines.back().qty, 2);
            // The cotton roll has no rate of its own: typed after the keys under test.
            TypeCell(w, int(batchLines) + 1, SalCol::Rate, QStringLiteral("4"));
            Press(Qt::Key_F6);
            ASSERT_TRUE(w->SaveOk()) << boxes.Texts().join('|').toStdString();
            QStringList stored;
            auto rs = year().OpenRecordset(QStringLiteral(
                "select coalesce((select e.RgEntNo from PrdEntDet x join PrdEnt e on e.PrdEntId = x.PrdEntId "
                "where x.SPDetId = d.SPDetId), ''), d.PrdId, d.Qty, d.Rate from SPDet d where d.SPId = (select max(SPId) from SP) "
                "order by d.SrNo"));
            for (; !rs.EOF_(); rs.MoveNext())
                stored << QStringLiteral("%1:%2:%3:%4").arg(rs[0].toString()).arg(rs[1].toInt()).arg(rs[2].toDouble()).arg(rs[3].toDouble());
            EXPECT_EQ(stored, b.stored);
            delete window_;
            window_ = nullptr;
        }
    }
}

// A key typed on the name of a line that holds a product asks before every line goes, with No
// the default button: an Enter typed ahead keeps the bill. Yes drops the lines and the totals
// with them.
TEST_F(SalesTyping, ChangingALinesProductAsksWithNoTheDefaultAndYesEmptiesTheTotals)
{
    const QString question = QStringLiteral("If you want to change the existing selected product then \r"
                                            " You will have to reselect all products, do you want to continue?");
    FrmSalesPhrmI* w = NewBill(kDocRetail);
    ASSERT_TRUE(w);
    PutLines(w, {Cotton(2, 10), Cotton(1, 5)});
    ASSERT_EQ(w->LblGross->text(), QStringLiteral("25.00"));
    w->FG->setFocus();
    w->FG->SetRowCol(1, int(SalCol::PrdName));
    Settle();
    boxes.AnswerDefault();   // Enter on the box
    Press(Qt::Key_C);
    Settle();
    ASSERT_EQ(boxes.Texts(), QStringList{question});
    EXPECT_EQ(boxes.Last().defaultButton, 1);
    EXPECT_EQ(w->Bill().lines.size(), 2u);
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("25.00"));

    dialogs.On(QStringLiteral("FrmPrdSelect"), [](QDialog& picker) { picker.reject(); });
    boxes.Expect(question, ui::vbYes);
    Press(Qt::Key_C);
    Settle();
    EXPECT_TRUE(w->Bill().lines.empty());
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("0.00"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("0.00"));
}
