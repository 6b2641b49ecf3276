// Finding products: the pattern rule and the searches by parts, field values and sources;
// the picker the entry forms lay over their product cell; the search windows and what each
// hands back.
#include "prodentry_fixture.h"

#include "lib/KeyConventions.h"
#include "masters/FrmPrdSelect.h"
#include "masters/ProductHandOver.h"
#include "masters/ProductSearch.h"
#include "masters/frmSrchMultiPrd.h"
#include "masters/frmSrchPrd.h"
#include "masters/frmSrchPrdAll.h"
#include "platform/ui/Tag.h"
#include "support/Keyboard.h"
#include "support/ScriptedDialogs.h"
#include "support/KeyConventionsOn.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

namespace prodpicker {

// Searches three products by pattern, parts, field values and source, first through the search
// functions and then through the picker and the search windows. The windows are modal, so the work
// inside one is a function registered beforehand that runs while it is up, and the outcome is
// checked after it has closed. The picker hands back a PickedName, while the search windows leave
// the choice in ProductHandOver::Get(), shared state that outlives a window and has to be reset by
// the next one.
class ProdPickerTest : public ProdEntryTest {
protected:
    static constexpr int kParacetamol = 31, kParaffin = 32, kCetirizine = 33;

    // The base set-up runs first, as the rows go into its database. Name order and code order
    // differ: by name CETIRIZINE, PARACETAMOL, PARAFFIN, by code PARACETAMOL, CETIRIZINE,
    // PARAFFIN. A list sorted by the wrong column is therefore noticed.
    void SetUp() override
    {
        ProdEntryTest::SetUp();
        addPart(1, 1, QStringLiteral("PARACETAMOL"));
        addPart(1, 2, QStringLiteral("PARAFFIN"));
        addPart(1, 3, QStringLiteral("CETIRIZINE"));
        addPart(2, 1, QStringLiteral("TAB"));
        addPart(2, 2, QStringLiteral("LIQ"));
        addPart(3, 1, QStringLiteral("500MG"));
        addPart(3, 2, QStringLiteral("10MG"));
        addProduct(kParacetamol, QStringLiteral("PARACETAMOL-TAB-500MG"), kTablets, {1, 1, 1, 0, 0}, {kStrip, 0, 0});
        // Has no third part, so a search by that part cannot find it and its name has two pieces
        // only.
        addProduct(kParaffin, QStringLiteral("PARAFFIN-LIQ"), kTablets, {2, 2, 0, 0, 0}, {kBox, 0, 0});
        addProduct(kCetirizine, QStringLiteral("CETIRIZINE-TAB-10MG"), kTablets, {3, 1, 2, 0, 0}, {kStrip, 0, 0});
        master(QStringLiteral("update PrdMst set PrdCode = '0101001', PrdNoCtrl = '1' where PrdId = ?"), {kParacetamol});
        master(QStringLiteral("update PrdMst set PrdCode = '0101003' where PrdId = ?"), {kParaffin});
        master(QStringLiteral("update PrdMst set PrdCode = '0101002' where PrdId = ?"), {kCetirizine});
    }

    static QStringList names(const std::vector<masters::FoundProduct>& rows)
    {
        QStringList out;
        for (const auto& r : rows)
            out << r.name;
        return out;
    }

    // Reads column 1, which shows the product name; in the multiple search column 0 carries the
    // check box.
    static QStringList listed(const QTreeWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(1);
        return out;
    }

    // A pattern typed into the box and left for the other box.
    static void search(masters::ProductSearchForm& w, QLineEdit* box, const QString& text)
    {
        // The search runs when the box loses the focus, so the text has to be in place before the
        // focus moves on. This works in an active window only, which is why onSearch activates the
        // window first.
        box->setFocus();
        box->setText(text);
        (box == w.txtPrdName ? w.txtPrdCode : w.txtPrdName)->setFocus();
    }

    // The dialog made the active window, as the user sees it, so the focus moves in it.
    static void activate(QDialog& dialog)
    {
        dialog.activateWindow();
        // Activation is only a request to the window system. Without the wait, a focus change made
        // right after it could come too early.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    // A caller's line grid FG of three columns and four rows, filling the caller.
    static ui::FlexGrid* gridIn(QWidget& caller)
    {
        // The caller owns the grid as its Qt parent, so the tests never delete it.
        auto* grid = new ui::FlexGrid(&caller);
        grid->setObjectName(QStringLiteral("FG"));
        (new QHBoxLayout(&caller))->addWidget(grid);
        grid->SetCols(3);
        grid->SetRows(4);
        return grid;
    }

    // Opens a search window modal by name and runs act on it while it is up.
    void onSearch(const char* form, const std::function<void(masters::ProductSearchForm&)>& act)
    {
        bool shown = false;
        ScriptedDialogs dialogs;
        dialogs.On<masters::ProductSearchForm>(QString::fromLatin1(form), [&](masters::ProductSearchForm& w) {
            shown = true;
            activate(w);
            act(w);
        });
        shell::FormRegistry::global().Open(shell::OpenRequest(QString::fromLatin1(form), shell::OpenMode::Modal));
        EXPECT_TRUE(shown);
    }
};

TEST_F(ProdPickerTest, ThePatternRuleFindsByStartContentsOrPosition)
{
    struct Case {
        const char* text;
        masters::PatternColumn column;
        QStringList found;
    };
    const Case cases[] = {
        {"para", masters::PatternColumn::Name, {"PARACETAMOL-TAB-500MG", "PARAFFIN-LIQ"}},
        {"*TAB", masters::PatternColumn::Name, {"CETIRIZINE-TAB-10MG", "PARACETAMOL-TAB-500MG"}},
        {"*", masters::PatternColumn::Name, {"CETIRIZINE-TAB-10MG", "PARACETAMOL-TAB-500MG", "PARAFFIN-LIQ"}},
        {"??R", masters::PatternColumn::Name, {"PARACETAMOL-TAB-500MG", "PARAFFIN-LIQ"}},
        {"???", masters::PatternColumn::Name, {"CETIRIZINE-TAB-10MG", "PARACETAMOL-TAB-500MG", "PARAFFIN-LIQ"}},
        // The pasted star is the first character dropped; the rest is looked for as it stands.
        {"A*B", masters::PatternColumn::Name, {}},
        // Blanks count in the length compared, so only a whole trimmed name matches.
        {"PARAFFIN-LIQ ", masters::PatternColumn::Name, {"PARAFFIN-LIQ"}},
        {"PARAFFIN-L ", masters::PatternColumn::Name, {}},
        // Codes are searched the same way and listed in code order.
        {"0101", masters::PatternColumn::Code, {"PARACETAMOL-TAB-500MG", "CETIRIZINE-TAB-10MG", "PARAFFIN-LIQ"}},
        {"??????3", masters::PatternColumn::Code, {"PARAFFIN-LIQ"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto r = masters::SearchByPattern(state().cnMaster, 1, c.column, QString::fromLatin1(c.text));
        ASSERT_TRUE(r);
        EXPECT_EQ(names(r.value()), c.found);
    }
    // A question mark after a letter breaks the rule and is refused, which differs from an empty
    // list: "A*B" above is accepted and just finds nothing.
    const auto refused = masters::SearchByPattern(state().cnMaster, 1, masters::PatternColumn::Name, QStringLiteral("?A?"));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.refusal().text, QStringLiteral("Selection Criteria string is not correct."));
    EXPECT_EQ(refused.refusal().title, QStringLiteral("Validation Message"));
}

TEST_F(ProdPickerTest, PartsFieldValuesAndSourcesEachListTheProductsThatHaveAnyOfThem)
{
    db::Connection& cn = state().cnMaster;
    // Asks for entry 3 of part 1 or entry 1 of part 3, with 0 skipping a part. CETIRIZINE meets
    // the first and PARACETAMOL the second; if both were required, no product would be found.
    EXPECT_EQ(names(masters::SearchByParts(cn, 1, {3, 0, 1, 0, 0})),
              (QStringList{"CETIRIZINE-TAB-10MG", "PARACETAMOL-TAB-500MG"}));
    // Without a part there is no condition, so the three products come back.
    EXPECT_EQ(masters::SearchByParts(cn, 1, {}).size(), 3u);

    master(QStringLiteral("insert into PrdFld (PrdFldId, NewId, PrdFldName, PrdFldValId) values (2, 1, 'Shelf', 0)"));
    master(QStringLiteral("insert into PrdDetFld (PrdDetFldId, PrdId, PrdFldId, PrdFldVal) values (1, ?, 1, 'Rack A'), "
                          "(2, ?, 2, 'Top'), (3, ?, 1, 'Rack B')"),
           {kParacetamol, kParacetamol, kParaffin});
    // A product with both values is listed twice; values compare as typed, case aside.
    EXPECT_EQ(names(masters::SearchByFields(cn, 1, {{1, QStringLiteral("rack a")}, {2, QStringLiteral("Top")}})),
              (QStringList{"PARACETAMOL-TAB-500MG", "PARACETAMOL-TAB-500MG"}));
    // The whole value is compared, so the beginning "Rack" finds neither Rack A nor Rack B.
    EXPECT_TRUE(masters::SearchByFields(cn, 1, {{1, QStringLiteral("Rack")}}).empty());

    // PARAFFIN-LIQ has two rows for source 1 and is listed once for each; CETIRIZINE has source 2
    // and is left out.
    master(QStringLiteral("insert into PrdSource (PrdSourceId, PrdId, ActId) values (1, ?, 1), (2, ?, 1), (3, ?, 2)"),
           {kParaffin, kParaffin, kCetirizine});
    EXPECT_EQ(names(masters::SearchBySource(cn, 1, 1)), (QStringList{"PARAFFIN-LIQ", "PARAFFIN-LIQ"}));
}

TEST_F(ProdPickerTest, ThePickerOverAGridCellHandsBackTheProductChosen)
{
    QWidget caller;
    ui::FlexGrid* grid = gridIn(caller);
    grid->SetRowCol(2, 1);
    masters::PickedName picked;
    QObject::connect(grid, &ui::FlexGrid::KeyPress, grid, [&](int& key) {
        // Codes below 32 are control characters such as Return and Escape, which must not open a
        // picker.
        if (key < 32)
            return;
        // Copied before key is set to zero, since key is a reference to the grid's own value and
        // the picker still needs the character typed.
        const int typed = key;
        key = 0;
        // Returns only after the picker has closed, so picked is filled by the time the key click
        // that led here returns.
        picked = masters::PickProduct(&caller, grid, typed, grid->Text());
    });
    caller.show();
    caller.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&caller));

    QString startText;
    QPoint placedAt, cellAt;
    bool stayedOpen = false;
    ScriptedDialogs dialogs;
    dialogs.On<masters::FrmPrdSelect>(QStringLiteral("FrmPrdSelect"), [&](masters::FrmPrdSelect& shown) {
        masters::FrmPrdSelect* picker = &shown;
        activate(shown);
        startText = picker->cmbPrd->currentText();
        placedAt = picker->pos();
        // Turns the cell's corner into screen coordinates, the ones pos() gives for a window. Both
        // positions are taken while the picker is up and compared after it has closed.
        cellAt = grid->viewport()->mapToGlobal(grid->CellRect().topLeft());
        // A text no product begins with is refused; the picker stays.
        boxes.Expect(QStringLiteral("The following product not found in master.\nPARX"));
        picker->cmbPrd->setEditText(QStringLiteral("PARX"));
        picker->CmdSelect->click();
        // Noted here because the second try, with a name that exists, closes the picker.
        stayedOpen = picker->isVisible();
        picker->cmbPrd->setEditText(QStringLiteral(" paracetamol-tab-500mg"));
        QTest::keyClick(picker->cmbPrd, Qt::Key_Return);
    });
    QTest::keyClick(grid, Qt::Key_P);
    EXPECT_EQ(startText, QStringLiteral("P"));
    EXPECT_EQ(placedAt, cellAt);
    EXPECT_TRUE(stayedOpen);
    // The name comes back as typed, with its blank and small letters, while the id, code and unit
    // are those of the product found.
    EXPECT_EQ(picked.name, QStringLiteral(" paracetamol-tab-500mg"));
    EXPECT_EQ(picked.id, kParacetamol);
    EXPECT_EQ(picked.code, QStringLiteral("0101001"));
    EXPECT_EQ(picked.unit1, kStrip);
    EXPECT_EQ(picked.noCtrl, QStringLiteral("1"));

    // Escape hands back nothing.
    masters::FrmPrdSelect* picker = nullptr;
    dialogs.On<masters::FrmPrdSelect>(QStringLiteral("FrmPrdSelect"), [&](masters::FrmPrdSelect& shown) {
        picker = &shown;
        activate(shown);
        QTest::keyClick(&shown, Qt::Key_Escape);
    });
    grid->SetText(QStringLiteral("CETIRIZINE"));
    QTest::keyClick(grid, Qt::Key_Space);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->txtPrd->text(), QString());
    EXPECT_EQ(picker->txtPrdId->text(), QStringLiteral("0"));
    EXPECT_EQ(picked.name, QString());
    EXPECT_EQ(picked.id, 0);
    // The picker object outlives its closing. The grid belongs to a local widget of this test, so
    // a pointer to it must not be kept.
    EXPECT_EQ(picker->fgMe, nullptr);

    // The box is a search box: the beginning of a name takes the first product the list shows
    // for it.
    struct Case {
        const char* typed;
        int id;
        const char* name;
    } cases[] = {{"PARA", kParacetamol, "PARACETAMOL-TAB-500MG"}, {"paraf", kParaffin, "PARAFFIN-LIQ"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.On<masters::FrmPrdSelect>(QStringLiteral("FrmPrdSelect"), [&](masters::FrmPrdSelect& shown) {
            shown.cmbPrd->setEditText(QString::fromLatin1(c.typed));
            shown.CmdSelect->click();
        });
        QTest::keyClick(grid, Qt::Key_P);
        EXPECT_EQ(picked.id, c.id);
        EXPECT_EQ(picked.name, QString::fromLatin1(c.name));
    }
}

// The picker as a quick typist meets it, every key queued before it opens: an arrow after a
// letter goes to the products that begin with it (never to the first of the whole list), and
// Escape with the list dropped is the picker's Cancel: the keys typed after it go back to the
// grid (there: a new picker), never on into the closed picker's box.
TEST_F(ProdPickerTest, ArrowsAndEscapeTypedAheadActOnTheListOfTheLettersTyped)
{
    QWidget caller;
    ui::FlexGrid* grid = gridIn(caller);
    grid->SetRowCol(1, 1);
    QList<masters::PickedName> picks;
    QObject::connect(grid, &ui::FlexGrid::KeyPress, grid, [&](int& key) {
        if (key < 32)
            return;
        const int typed = key;
        key = 0;
        // Hands the result to a callback instead of returning it, so the size of picks counts the
        // pickers that have closed.
        masters::PickProductTyped(&caller, grid, typed, grid->Text(),
                                  [&](const masters::PickedName& picked) { picks << picked; });
    });
    // The program's keyboard conventions, as the program runs with them (keys typed at a
    // window a picker blocks go on to the picker).
    const testsupport::KeyConventionsOn conventions;
    caller.show();
    caller.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&caller));
    grid->setFocus();
    // A picker the keys never close fails the test instead of waiting for ever.
    QTimer watchdog;
    // Longer than the 5 seconds of the waits below, so it fires only when a picker is really
    // stuck. It then closes that picker, so the test can end and report the failure.
    watchdog.setInterval(8000);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        if (auto* picker = qobject_cast<masters::FrmPrdSelect*>(QApplication::activeModalWidget())) {
            QWidget* popup = QApplication::activePopupWidget();
            ADD_FAILURE() << "the picker stayed open on \"" << picker->cmbPrd->currentText().toStdString() << "\" list "
                          << (popup ? popup->metaObject()->className() : "none") << " focus "
                          << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
            picker->CmdClose_Click();
        }
    });
    watchdog.start();

    // CETIRIZINE comes first in the whole list by name, so getting it back would show that the
    // arrow had ignored the letter P.
    testsupport::Queue(QStringLiteral("P"));
    testsupport::QueueKey(Qt::Key_Down);
    testsupport::QueueKey(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return picks.size() == 1; }, 5000));
    EXPECT_TRUE(picks[0].name.startsWith(QLatin1String("PARA"))) << picks[0].name.toStdString();

    // Escape, "X" and Escape once the list has dropped for "PARA".
    picks.clear();
    bool sent = false;
    QTimer onList;
    onList.setInterval(20);
    QObject::connect(&onList, &QTimer::timeout, [&] {
        // The timer fires every 20 ms, so sent keeps the keys from being queued again while the
        // list is still up.
        if (sent || !QApplication::activePopupWidget())
            return;
        sent = true;
        testsupport::QueueKey(Qt::Key_Escape);
        testsupport::Queue(QStringLiteral("X"));
        testsupport::QueueKey(Qt::Key_Escape);
    });
    onList.start();
    testsupport::Queue(QStringLiteral("PARA"));
    // Two results are expected: the first Escape cancels the picker opened by the typed letters, X
    // goes to the grid and opens a second one, and the last Escape cancels that. Both hand back an
    // empty name.
    QTest::qWaitFor([&] { return picks.size() == 2; }, 5000);
    EXPECT_TRUE(sent);
    ASSERT_EQ(picks.size(), 2);
    EXPECT_EQ(picks[0].name, QString());
    EXPECT_EQ(picks[1].name, QString());
}

TEST_F(ProdPickerTest, TheAdvancedLayoutNarrowsTheListByGroup)
{
    addSubGroup(6, 1, QStringLiteral("0102"), QStringLiteral("Syrups"));
    // Moves PARAFFIN-LIQ to another sub-group of the same main group, so the main group still
    // lists three products and Syrups only one.
    master(QStringLiteral("update PrdMst set PrdGrpId = 6 where PrdId = ?"), {kParaffin});
    auto* picker =
        qobject_cast<masters::FrmPrdSelect*>(shell::FormRegistry::global().Load(QStringLiteral("FrmPrdSelect")));
    ASSERT_NE(picker, nullptr);
    // Code 8 is the backspace and takes the last character off the cell's text; 32, the space,
    // keeps the text whole.
    EXPECT_EQ(picker->StartText(8, QStringLiteral("PARA")), QStringLiteral("PAR"));
    EXPECT_EQ(picker->StartText(32, QStringLiteral("PARA")), QStringLiteral("PARA"));
    picker->Form_Activate();
    picker->CmdF2_Click();
    // The button names the layout it leads to, not the one shown, so in the advanced layout it
    // offers the normal one.
    EXPECT_EQ(picker->CmdF2->text(), QStringLiteral("F2 - Norm&al"));
    // The picker itself is not shown yet, so isVisible() would be false for its controls;
    // isVisibleTo asks whether they would appear with it.
    EXPECT_TRUE(picker->CmbMGroup->isVisibleTo(picker));
    picker->show();
    testsupport::ExpectPictureShows(picker, QStringLiteral("FrmPrdSelect"),
                                    {picker->CmbMGroup, picker->CmbGroup, picker->CmbPrdAdv, picker->CmdSelect});
    picker->hide();
    // Neither group chosen: the full list in the place of the group's list.
    picker->CmbMGroup_Validate();
    EXPECT_TRUE(picker->cmbPrd->isVisibleTo(picker));
    picker->CmbMGroup->setEditText(QStringLiteral(" analgesics"));
    picker->CmbMGroup_Validate();
    EXPECT_TRUE(picker->CmbPrdAdv->isVisibleTo(picker));
    // The main group alone lists the products of both its sub-groups, and CmbGroup offers those
    // two sub-groups to narrow it further.
    EXPECT_EQ(picker->CmbPrdAdv->count(), 3);
    EXPECT_EQ(picker->CmbGroup->count(), 2);
    picker->CmbGroup->setEditText(QStringLiteral("Syrups"));
    picker->CmbGroup_Validate();
    ASSERT_EQ(picker->CmbPrdAdv->count(), 1);
    EXPECT_EQ(picker->CmbPrdAdv->itemText(0), QStringLiteral("PARAFFIN-LIQ"));
    picker->CmbPrdAdv->setEditText(QStringLiteral("paraffin-liq"));
    // In this layout the choice is read from CmbPrdAdv, and the picker puts the product's id and
    // first unit into its own text boxes.
    picker->CmdSelect_Click();
    EXPECT_EQ(picker->txtPrdId->text(), QString::number(kParaffin));
    EXPECT_EQ(picker->TxtUnit1->text(), QString::number(kBox));
    // The next showing starts in the normal layout again.
    picker->Form_Activate();
    EXPECT_EQ(picker->CmdF2->text(), QStringLiteral("F2 - &Addvance"));
    EXPECT_FALSE(picker->CmbPrdAdv->isVisibleTo(picker));
}

TEST_F(ProdPickerTest, TheNameAndCodeSearchListsByPatternAndHandsBackOnlyAChoice)
{
    // Stands for a choice left by an earlier search. Opening the window must reset it to 0, or a
    // cancelled search would hand back the old product.
    masters::ProductHandOver::Get().lngSelPrdId = 99;
    QStringList star, question, refusedFocus;
    QString typed;
    onSearch("frmSrchPrd", [&](masters::ProductSearchForm& w) {
        EXPECT_EQ(masters::ProductHandOver::Get().lngSelPrdId, 0);
        EXPECT_FALSE(w.cmdOk->isEnabled());
        search(w, w.txtPrdName, QStringLiteral("*TAB"));
        star = listed(w.lvwPrd);
        search(w, w.txtPrdName, QStringLiteral("??R"));
        question = listed(w.lvwPrd);
        testsupport::ExpectPictureShows(&w, QStringLiteral("frmSrchPrd"), {w.txtPrdName, w.Label1, w.lvwPrd, w.cmdOk});
        // The first row found becomes the current one, and with it OK can be used.
        EXPECT_EQ(w.CurrentId(), kParacetamol);
        EXPECT_TRUE(w.cmdOk->isEnabled());
        boxes.Expect(QStringLiteral("Selection Criteria string is not correct."));
        search(w, w.txtPrdName, QStringLiteral("?A?"));
        EXPECT_EQ(QApplication::focusWidget(), w.txtPrdName);
        EXPECT_EQ(listed(w.lvwPrd).size(), 2);
        // The keys: a star only first, never with a question mark.
        w.txtPrdName->clear();
        w.txtPrdCode->setFocus();
        // The star is dropped because it is not the first character, and so is the quote, while
        // the question mark passes: "AB?". In "*C?" it is the question mark that is dropped, as a
        // star is already there.
        QTest::keyClicks(w.txtPrdCode, QStringLiteral("AB*'?"));
        typed = w.txtPrdCode->text();
        w.txtPrdCode->clear();
        QTest::keyClicks(w.txtPrdCode, QStringLiteral("*C?"));
        typed += QLatin1Char('|') + w.txtPrdCode->text();
        w.txtPrdCode->clear();
        w.close();
    });
    EXPECT_EQ(star, (QStringList{"CETIRIZINE-TAB-10MG", "PARACETAMOL-TAB-500MG"}));
    EXPECT_EQ(question, (QStringList{"PARACETAMOL-TAB-500MG", "PARAFFIN-LIQ"}));
    EXPECT_EQ(typed, QStringLiteral("AB?|*C"));
    // Closed by its title bar after a search: nothing was chosen.
    EXPECT_EQ(masters::ProductHandOver::Get().lngSelPrdId, 0);

    onSearch("frmSrchPrd", [&](masters::ProductSearchForm& w) {
        search(w, w.txtPrdCode, QStringLiteral("0101002"));
        w.cmdOk->click();
    });
    EXPECT_EQ(masters::ProductHandOver::Get().lngSelPrdId, kCetirizine);
}

TEST_F(ProdPickerTest, TheTreesSearchFindsByPartsAndSelectsTheProductChosen)
{
    masters::FrmProductMaster* tree = openTree();
    QStringList byParts;
    bool showWithoutParts = true;
    ScriptedDialogs dialogs;
    // Registered before the click, because the tree opens this window itself and goes on only when
    // it has closed.
    dialogs.On<masters::ProductSearchForm>(QStringLiteral("frmSrchPrdAll"), [&](masters::ProductSearchForm& shown) {
        masters::ProductSearchForm* w = &shown;
        EXPECT_EQ(w->lbl[0]->text(), QStringLiteral("Product"));
        boxes.Expect(QStringLiteral("Product not found."));
        w->cmbPrd[0]->setEditText(QStringLiteral("ASPIRIN"));
        // The boxes are indexed from 0 but cmbPrd_Validate takes the part number counted from 1,
        // so part 1 is cmbPrd[0].
        EXPECT_FALSE(w->cmbPrd_Validate(1));
        w->cmbPrd[0]->setEditText(QStringLiteral("cetirizine"));
        EXPECT_TRUE(w->cmbPrd_Validate(1));
        w->cmbPrd[2]->setEditText(QStringLiteral("500mg"));
        EXPECT_TRUE(w->cmbPrd_Validate(3));
        // As in SearchByParts, one matching part is enough: CETIRIZINE is found by part 1 and
        // PARACETAMOL by part 3.
        w->cmdShow1->click();
        byParts = listed(w->lvwPrd);
        // Parts cleared again: Show waits for a part.
        for (int part : {1, 3}) {
            w->cmbPrd[size_t(part - 1)]->setEditText(QString());
            // Setting the text from code does not run the check, so it is called for each cleared
            // box to bring the Show button up to date.
            w->cmbPrd_Validate(part);
        }
        showWithoutParts = w->cmdShow1->isEnabled();
        // Row 1 is PARACETAMOL. Choosing it closes the search and makes the tree select that
        // product's node.
        w->lvwPrd->setCurrentItem(w->lvwPrd->topLevelItem(1));
        w->lvwPrd_DblClick();
    });
    tree->cmdSearch->click();
    EXPECT_EQ(byParts, (QStringList{"CETIRIZINE-TAB-10MG", "PARACETAMOL-TAB-500MG"}));
    EXPECT_FALSE(showWithoutParts);
    ASSERT_NE(tree->SelectedNode(), nullptr);
    EXPECT_EQ(tree->SelectedNode()->text(0), QStringLiteral("PARACETAMOL-TAB-500MG"));
}

TEST_F(ProdPickerTest, TheSourceAndFieldSearchesOfTheFullSearchWindow)
{
    master(QStringLiteral("update ActMst set ActUsrCode1 = 'CS1' where ActId = 1"));
    master(QStringLiteral("insert into PrdSource (PrdSourceId, PrdId, ActId) values (1, ?, 1)"), {kParaffin});
    master(QStringLiteral("insert into PrdDetFld (PrdDetFldId, PrdId, PrdFldId, PrdFldVal) values (1, ?, 1, 'Rack A')"),
           {kCetirizine});
    const QString salesCode = QStringLiteral("SL1");
    // Looks up an account of a SALE group, which exists but does not count as a source. The
    // assertion below makes sure there is one, so its code is refused for the kind of account and
    // not for being unknown.
    const int sales = int(masterScalar(QStringLiteral("select ActMst.ActId from ActMst, ActGrpMst where "
                                                      "ActMst.ActGrpId = ActGrpMst.ActGrpId and ActGrpType = 'SALE'"))
                              .toInt());
    ASSERT_GT(sales, 0);
    master(QStringLiteral("update ActMst set ActUsrCode1 = ? where ActId = ?"), {salesCode, sales});
    onSearch("frmSrchPrdAll", [&](masters::ProductSearchForm& w) {
        boxes.Expect(QStringLiteral("Source Code not found."));
        w.txtPrdSrc->setText(QStringLiteral("NONE"));
        // The return value does not say whether the code was found: an unknown code shows the
        // message and still gives true, while the sales account gives false with the same message.
        EXPECT_TRUE(w.Source_Validate(true));
        boxes.Expect(QStringLiteral("Source Code not found."));
        w.txtPrdSrc->setText(salesCode);
        EXPECT_FALSE(w.Source_Validate(true));
        w.txtPrdSrc->setText(QStringLiteral("cs1"));
        EXPECT_TRUE(w.Source_Validate(true));
        // The tag holds the id of the account found, here 1, with the case of the typed code
        // ignored.
        EXPECT_EQ(ui::Tag(w.txtPrdSrc), QStringLiteral("1"));
        EXPECT_EQ(listed(w.lvwPrd), QStringList{QStringLiteral("PARAFFIN-LIQ")});
        // A value typed into the field grid.
        w.Fg->SetRowCol(1, 2);
        w.Fg->OpenEditor('R');
        w.Fg->TextEditor()->setText(QStringLiteral("rack a"));
        ASSERT_TRUE(w.Fg->CommitEdit());
        w.cmdShow2->click();
        EXPECT_EQ(listed(w.lvwPrd), QStringList{QStringLiteral("CETIRIZINE-TAB-10MG")});
        testsupport::ExpectPictureShows(&w, QStringLiteral("frmSrchPrdAll"), {w.lvwPrd, w.fr1, w.Fg, w.txtPrdSrc});
        w.cmdCancel->click();
    });
    // Both searches listed a product, but Cancel must hand back none.
    EXPECT_EQ(masters::ProductHandOver::Get().lngSelPrdId, 0);
}

TEST_F(ProdPickerTest, TheMultipleSearchHandsBackTheCheckedProducts)
{
    onSearch("frmSrchMultiPrd", [&](masters::ProductSearchForm& w) {
        // Clicked before there are any rows: the products listed by the search afterwards come in
        // already checked.
        w.ChSelAll->click();
        search(w, w.txtPrdName, QStringLiteral("*TAB"));
        ASSERT_EQ(w.lvwPrd->topLevelItemCount(), 2);
        EXPECT_EQ(w.lvwPrd->topLevelItem(0)->checkState(0), Qt::Checked);
        w.lvwPrd->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        w.cmdOk->click();
    });
    // The two results are separate. strSelPrdIds has the checked rows, here only PARACETAMOL,
    // while lngSelPrdId has the current row, which is still CETIRIZINE although its check was
    // taken off.
    EXPECT_EQ(masters::ProductHandOver::Get().strSelPrdIds, QString::number(kParacetamol));
    EXPECT_EQ(masters::ProductHandOver::Get().lngSelPrdId, kCetirizine);

    onSearch("frmSrchMultiPrd", [&](masters::ProductSearchForm& w) {
        search(w, w.txtPrdName, QStringLiteral("PARA"));
        QTest::keyClick(&w, Qt::Key_Escape);
    });
    // Escape must leave both values empty, although the run before had filled them and this search
    // had found products.
    EXPECT_EQ(masters::ProductHandOver::Get().strSelPrdIds, QString());
    EXPECT_EQ(masters::ProductHandOver::Get().lngSelPrdId, 0);
}

} // namespace prodpicker
