// Combo, date-picker and text utilities: choosing a combo item by text or item data,
// starting dates of a form's pickers, offering a new product in the open product combos,
// and the text helpers (apostrophes, characters, dates written day first).

#include "lib/AppState.h"
#include "lib/QAUtil01.h"
#include "platform/ui/FlexGrid.h"
#include "support/ScriptedBoxes.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Units with their ids as item data.
void FillUnits(QComboBox& cbo)
{
    // The order matters, since the tests expect Strip, Box, Bottle and Tube at indices 0 to 3.
    cbo.addItem(QStringLiteral("Strip"), 3);
    cbo.addItem(QStringLiteral("Box"), 5);
    cbo.addItem(QStringLiteral("Bottle"), 9);
    cbo.addItem(QStringLiteral("Tube"), 5);   // a second item with 5: the first one wins
}

// Both the index and the shown text are compared, because an editable combo can show a text that
// belongs to no item and then has index -1.
struct SelCase {
    const char* name;
    bool editable;
    int before;          // current index before the call
    int itemData;
    const char* text;
    int after;           // current index after
    const char* shown;   // the combo's text after
};

// A given text decides first, matched without regard to case or outer blanks. Without one,
// positive item data picks the first item that carries it, and zero or negative data clears the
// selection. Positive data that no item carries leaves the selection alone, so 7 keeps Bottle.
TEST(SelCboItem, ChoosesByTextThenByItemDataElseNothing)
{
    const SelCase cases[] = {
        {"text in another case with blanks", false, 0, 0, "  bOx ", 1, "Box"},
        {"text wins over item data", false, -1, 9, "strip", 0, "Strip"},
        {"item data", false, 0, 9, "", 2, "Bottle"},
        {"first item of the item data", false, 2, 5, "", 1, "Box"},
        {"unknown item data keeps the selection", false, 2, 7, "", 2, "Bottle"},
        {"item data 0 clears", false, 2, 0, "", -1, ""},
        {"negative item data clears", false, 2, -4, "", -1, ""},
        {"text no item on an editable combo", true, 1, 0, "Sachet", -1, "Sachet"},
        {"editable combo cleared", true, 1, 0, "", -1, ""},
    };
    for (const SelCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedBoxes boxes;
        QComboBox cbo;
        cbo.setEditable(c.editable);
        FillUnits(cbo);
        // Qt selects the first item when one is added to an empty combo, so the starting index is
        // set after filling.
        cbo.setCurrentIndex(c.before);
        lib::SelCboItem(&cbo, c.itemData, QString::fromUtf8(c.text));
        EXPECT_EQ(cbo.currentIndex(), c.after);
        EXPECT_EQ(cbo.currentText(), QString::fromUtf8(c.shown));
        EXPECT_TRUE(boxes.boxes().isEmpty());
    }
}

TEST(SelCboItem, OnlyTheChosenItemRaisesTheChangeHandler)
{
    QComboBox cbo;
    FillUnits(cbo);
    // Filling has already selected Strip. Clearing it, and attaching the spy only afterwards,
    // keeps the setup's own signals out of the count.
    cbo.setCurrentIndex(-1);
    QSignalSpy changes(&cbo, &QComboBox::currentIndexChanged);
    lib::SelCboItem(&cbo, 0, QStringLiteral("Tube"));
    // Stepping the combo through its items in search of the text would raise the handler for each
    // item passed. One signal, carrying index 3, shows that the item was found first and selected
    // once.
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toInt(), 3);
}

TEST(SelCboItem, ATextThatIsNoItemOfAListOnlyComboSelectsNothingAndIsReported)
{
    ScriptedBoxes boxes;
    QComboBox cbo;
    FillUnits(cbo);
    // Starting on Box shows that an unmatched text drops the old selection, whereas unmatched item
    // data keeps it.
    cbo.setCurrentIndex(1);
    boxes.AnswerDefault();
    lib::SelCboItem(&cbo, 0, QStringLiteral("Sachet"));
    EXPECT_EQ(cbo.currentIndex(), -1);   // not the last item: nothing the user did not ask for
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text, "(Util-01/04) The list holds no item \"Sachet\". 383 Tarvelo Pharma Retail");
    EXPECT_EQ(boxes.Last().title, "Informative message");
    EXPECT_EQ(boxes.Last().icon, ui::vbInformation);
}

class PickerDefaults : public ::testing::Test {
protected:
    // The starting dates come from the program-wide state, so it is reset on both sides of each
    // test. Otherwise a year set by one test would reach the next.
    void SetUp() override { App::resetState(); }
    void TearDown() override { App::resetState(); }

    // One picker sits directly on the form and the other inside a group box, so a search of direct
    // children alone would miss dtpTo. The grid with a date column is there to show that it causes
    // no box.
    struct Form : QWidget {
        QDateEdit* dtpFrom = new QDateEdit(QDate(2001, 1, 1));
        QDateEdit* dtpTo = new QDateEdit(QDate(2001, 1, 1));
        ui::FlexGrid* FG = new ui::FlexGrid;
        Form()
        {
            // Adding the widgets to installed layouts makes them children of the form or of the
            // frame. That puts them within reach of a search from the form and has them deleted
            // with it.
            auto* layout = new QVBoxLayout(this);
            auto* frame = new QGroupBox(QStringLiteral("Period"));
            (new QVBoxLayout(frame))->addWidget(dtpTo);
            layout->addWidget(dtpFrom);
            layout->addWidget(frame);
            layout->addWidget(FG);
            FG->SetColKind(1, ui::ColKind::Date);
        }
    };
    ScriptedBoxes boxes_;
};

TEST_F(PickerDefaults, EveryPickerGetsTheSameStartingDate)
{
    const QDate today = QDate::currentDate();
    struct Case {
        const char* name;
        QDate from, to, work, expected;
    };
    // The last document's date is used if there is one, otherwise today, and the result is held
    // within the year. With a year that ended 135 days ago the pickers get its last day; with one
    // that starts in 10 days they get its first day.
    const Case cases[] = {
        {"today inside, nothing saved yet", today.addDays(-30), today.addDays(300), QDate(), today},
        {"last document's date inside", today.addDays(-30), today.addDays(300), today.addDays(-2), today.addDays(-2)},
        {"today after the year", today.addDays(-500), today.addDays(-135), QDate(), today.addDays(-135)},
        {"today before the year", today.addDays(10), today.addDays(375), today.addDays(-2), today.addDays(10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        App::state().dtYrFrDt = c.from;
        App::state().dtYrToDt = c.to;
        App::state().dtWorkDate = c.work;
        // A new form is made for each case, so its pickers start at 2001 again and one that was
        // passed over would show.
        Form f;
        lib::SetDtpDefault(&f);
        EXPECT_EQ(f.dtpFrom->date(), c.expected);
        EXPECT_EQ(f.dtpTo->date(), c.expected);
    }
    EXPECT_TRUE(boxes_.boxes().isEmpty());
}

TEST_F(PickerDefaults, WithoutAYearThePickersKeepTheirDates)
{
    // The reset state holds no year dates, so there is no range to choose from. The call reports
    // this and leaves the pickers as they were.
    Form f;
    boxes_.AnswerDefault();
    lib::SetDtpDefault(&f);
    EXPECT_EQ(f.dtpFrom->date(), QDate(2001, 1, 1));
    EXPECT_EQ(boxes_.Texts(), QStringList{"(Util-01/03) Type mismatch 13 Tarvelo Pharma Retail"});
}

TEST(AddPrdToCbos, EveryOpenProductComboOffersTheNewProductOnce)
{
    ScriptedBoxes boxes;
    QWidget sales;
    auto* cboPrd = new QComboBox(&sales);
    cboPrd->setObjectName(QStringLiteral("cboPrd"));
    // This property marks the combo as sorted, so the new product must go between Avil and Crocin.
    // cmbPrd lacks it and gets the product at the end.
    cboPrd->setProperty(lib::kSortedProperty, true);
    cboPrd->addItem(QStringLiteral("Avil"), 1);
    cboPrd->addItem(QStringLiteral("Crocin"), 2);
    // A modal window of the sales form is itself open and has its own product combo.
    QDialog picker(&sales);
    auto* pickerCbo = new QComboBox(&picker);
    pickerCbo->setObjectName(QStringLiteral("CBOPRD"));

    QWidget purchase;
    purchase.hide();   // open but not shown still counts
    auto* cmbPrd = new QComboBox(&purchase);
    cmbPrd->setObjectName(QStringLiteral("cmbPrd"));
    cmbPrd->addItem(QStringLiteral("Zinc"), 4);
    // A label under this name is passed over without a box, while the next test expects one for a
    // control named cboPrd that is no combo.
    auto* notACombo = new QLabel(&purchase);
    notACombo->setObjectName(QStringLiteral("cmbprd"));
    auto* other = new QComboBox(&purchase);
    other->setObjectName(QStringLiteral("cboParty"));

    lib::AddPrdToCbos(7, QStringLiteral("Benadryl"));

    ASSERT_EQ(cboPrd->count(), 3);
    EXPECT_EQ(cboPrd->itemText(1), "Benadryl");   // sorted into its place
    EXPECT_EQ(cboPrd->itemData(1).toInt(), 7);
    ASSERT_EQ(pickerCbo->count(), 1);
    EXPECT_EQ(pickerCbo->itemData(0).toInt(), 7);
    ASSERT_EQ(cmbPrd->count(), 2);
    EXPECT_EQ(cmbPrd->itemText(1), "Benadryl");   // unsorted: at the end
    EXPECT_EQ(other->count(), 0);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST(AddPrdToCbos, AControlNamedCboPrdThatIsNoComboIsReportedAndPassedOver)
{
    ScriptedBoxes boxes;
    QWidget form;
    // The wrong control is created before the right one, and the right one must still get its
    // item: the report may not end the search.
    auto* wrong = new QLineEdit(&form);
    wrong->setObjectName(QStringLiteral("cboPrd"));
    auto* right = new QComboBox(&form);
    right->setObjectName(QStringLiteral("cmbPrd"));

    boxes.AnswerDefault();
    lib::AddPrdToCbos(7, QStringLiteral("Benadryl"));
    EXPECT_EQ(right->count(), 1);
    EXPECT_EQ(boxes.Texts(),
              QStringList{"(Util-01/01) Object doesn't support this property or method 438 Tarvelo Pharma Retail"});
    EXPECT_EQ(boxes.Last().title, "Informative message");
}

TEST(TextUtils, StripAposRemovesApostrophesAndOuterBlanks)
{
    const std::pair<const char*, const char*> cases[] = {
        {"  O'Brien's Syrup  ", "OBriens Syrup"},
        {" 'Crocin' tab ", "Crocin tab"},
        {"Dolo 650 '", "Dolo 650"},   // the blank left before the removed apostrophe goes too
        {"''", ""},
        {"Plain", "Plain"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(lib::StripApos(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

// An empty replacement deletes the character. A search text that is empty or longer than one
// character leaves the input as it is.
TEST(TextUtils, ReplaceChrReplacesOneCharacter)
{
    struct Case {
        const char *text, *chr, *replacement, *expected;
    };
    const Case cases[] = {
        {"a-b-c", "-", "", "abc"},
        {"10/04/2011", "/", "-", "10-04-2011"},
        {"a--b", "--", "x", "a--b"},   // not one character: unchanged
        {"abc", "", "x", "abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lib::ReplaceChr(QString::fromUtf8(c.text), QString::fromUtf8(c.chr), QString::fromUtf8(c.replacement)),
                  QString::fromUtf8(c.expected))
            << c.text;
}

TEST(TextUtils, AddCboItemStoresOnlyPositiveItemData)
{
    QComboBox cbo;
    lib::AddCboItem(&cbo, QStringLiteral("Strip"), 4);
    lib::AddCboItem(&cbo, QStringLiteral("None"), 0);
    EXPECT_EQ(cbo.itemData(0).toInt(), 4);
    // Reading a missing value with toInt would also give 0, so validity is what tells "no item
    // data" from a stored 0.
    EXPECT_FALSE(cbo.itemData(1).isValid());
}

TEST(TextUtils, DatesWrittenDayFirst)
{
    // Slash, dash, dot or blank may separate the parts, and months may be names, short or full, in
    // any case. Two-digit years up to 29 fall in the 2000s and from 30 in the 1900s. A leading
    // four-digit year is read year first, and a time after the date is dropped. Impossible days, a
    // missing year and a three-digit year give an invalid date.
    const std::pair<const char*, QDate> cases[] = {
        {"05/04/2011", QDate(2011, 4, 5)},
        {"5/4/2011", QDate(2011, 4, 5)},
        {"05-04-11", QDate(2011, 4, 5)},
        {"05.04.1999", QDate(1999, 4, 5)},
        {"05/Apr/2011", QDate(2011, 4, 5)},
        {"05-APR-2011", QDate(2011, 4, 5)},
        {"5 april 2011", QDate(2011, 4, 5)},
        {" 29/02/2012 ", QDate(2012, 2, 29)},
        {"31/12/29", QDate(2029, 12, 31)},
        {"01/01/30", QDate(1930, 1, 1)},
        {"2011-04-05", QDate(2011, 4, 5)},
        {"05/04/2011 10:30", QDate(2011, 4, 5)},
        {"2011-04-05 10:30:00", QDate(2011, 4, 5)},
        // not dates
        {"29/02/2011", QDate()},
        {"13/13/2011", QDate()},
        {"05/Foo/2011", QDate()},
        {"05/04", QDate()},
        {"5/4/211", QDate()},
        {"abc", QDate()},
    };
    for (const auto& [text, date] : cases)
        EXPECT_EQ(lib::DayFirstDate(QString::fromUtf8(text)), date) << text;
}

TEST(TextUtils, TextToDtReportsAnUnreadableTextButNotAnEmptyOne)
{
    ScriptedBoxes boxes;
    // An empty field counts as no date given, so the result is invalid but no box appears. A text
    // that cannot be read gives the same invalid result and does raise one.
    EXPECT_FALSE(lib::TextToDt(QString()).isValid());
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(lib::TextToDt(QStringLiteral("31/03/2011")), QDate(2011, 3, 31));
    EXPECT_TRUE(boxes.boxes().isEmpty());

    boxes.AnswerDefault();
    EXPECT_FALSE(lib::TextToDt(QStringLiteral("31/02/2011")).isValid());
    EXPECT_EQ(boxes.Texts(), QStringList{"(Util-01/02) Type mismatch 13 Tarvelo Pharma Retail"});
    EXPECT_EQ(boxes.Last().title, "Informative message");
}

} // namespace
