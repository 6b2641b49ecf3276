// The area-wise, salesman-wise and short area-wise registers, and the cash/credit sales report.

#include "trade_registers_fixture.h"

#include "platform/report/ReportTemplate.h"
#include "reports/RegisterForms.h"
#include "reports/trade/AreaRegisters.h"
#include "reports/trade/CashCreditSales.h"
#include "support/MenuWindow.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace trade_area_test {

using namespace trade;

QString A(const char* text)
{
    return QString::fromUtf8(text);
}

// Areas NORTH (2) and SOUTH (3); sales bills B/1 of area "2" (NORTH) by salesman RAMESH
// (group 23), B/2 without area and B/3 of area "0", all in April; B/4 of area "2" in May.
// SURESH is an EMPY account of another group. The retail bill R1 is for RAVI KUMAR, the bill
// B/2 for Asha Rao.
class TradeAreaDb : public TradeRegisterDb {
protected:
    // The master rows and the choices of the tests use these ids as numbers, while the bills carry
    // the area as text. A changed kNorth has to be changed in the "2" of the bills table of SetUp
    // too.
    static constexpr std::int32_t kNorth = 2, kSouth = 3, kRamesh = 51, kSuresh = 52;

    // The base SetUp comes first, since the inserts below go into the databases that master() and
    // year() hand out. The accounts and the two areas stand before the bills that name them.
    void SetUp() override
    {
        TradeRegisterDb::SetUp();
        master().Execute(A("insert into AreaMst (AreaId, NewId, AreaCode, AreaName) values (?, 1, 'N', 'NORTH'), "
                           "(?, 1, 'S', 'SOUTH')"),
                         {kNorth, kSouth});
        // SURESH gets a group of his own, 31, so that a salesman list that goes by the group 23
        // and one that takes other accounts give different counts.
        master().Execute(A("insert into ActGrpMst (ActGrpId, NewId, OldId, MnGrpId, ActGrpName, ActGrpType) values "
                           "(31, 1, 1, 0, 'Office Staff', 'EMPY')"));
        master().Execute(A("insert into ActMst (ActId, NewId, ActName, ActGrpId) values (?, 1, 'RAMESH', 23), "
                           "(?, 1, 'SURESH', 31)"),
                         {kRamesh, kSuresh});
        // The area is text here. An empty string and "0" are two ways for a bill to have no area,
        // and both have to stay out of NORTH and SOUTH but inside the register of every area.
        const struct {
            int no;
            QDate date;
            const char* area;
        } bills[] = {{1, QDate(2025, 4, 8), "2"}, {2, QDate(2025, 4, 9), ""}, {3, QDate(2025, 4, 10), "0"},
                     {4, QDate(2025, 5, 8), "2"}};
        for (const auto& b : bills) {
            // Write returns the SPId of the new bill, by which the update and the patient row
            // below find it.
            const std::int64_t sp = Write({93, "B", b.no, b.date, kCity, {{kPara, 1, 100}}});
            // RemvTime is the column that holds the area of a bill. Only B/1 gets a salesman, the
            // other three get SManId 0, so a register of RAMESH can show B/1 alone.
            year().Execute(A("update SP set RemvTime = ?, SManId = ? where SPId = ?"),
                           {A(b.area), b.no == 1 ? kRamesh : 0, sp});
            if (b.no == 2)
                year().Execute(A("insert into PatInfo (PatInfoId, SPId, PatName) values (2, ?, 'Asha Rao')"), {sp});
        }
    }

    // Sets both ends of the period, which leaves B/4 of 08/05 outside. It takes the base window,
    // so the area registers and the cash/credit report share it.
    static void April(RegisterWindow& w)
    {
        w.DTPFrDt->setDate(QDate(2025, 4, 1));
        w.DTPToDt->setDate(QDate(2025, 4, 30));
    }
    // Counts the rows of one run by its key TAreaId. Rows of other runs in the same work table do
    // not count, so a test can tell whether a run was removed or left alone.
    int AreaRows(std::int64_t key)
    {
        return App::state().cnDataWork.OpenRecordset(A("select count(*) from TmpArea where TAreaId = ?"), {qint64(key)})[0].toInt();
    }
};

// The same days as April() puts into a window, for the requests that are built without one.
const Period kAprilDays{QDate(2025, 4, 1), QDate(2025, 4, 30)};

using AreaRegisters = TradeAreaDb;

// Two parts: the first runs each request and compares the documents it prints, the second compares
// only the template name and the title, which need no rows.
TEST_F(AreaRegisters, RegistersTakeTheirAreaOrSalesman)
{
    struct Case {
        const char* what;
        AreaChoice choice;
        QStringList docs;
    };
    // An empty item means every area, and then B/2 and B/3 are printed although they name none.
    // With kNorth only B1 is left: B/4 has the same area but lies in May. SOUTH has no bill at
    // all, so its register is empty.
    const std::vector<Case> cases{
        {"every area", {AreaKind::Area, 93, kAprilDays, {}, 0}, {A("B1"), A("B2"), A("B3")}},
        {"NORTH", {AreaKind::Area, 93, kAprilDays, kNorth, 0}, {A("B1")}},
        {"SOUTH", {AreaKind::Area, 93, kAprilDays, kSouth, 0}, {}},
        {"RAMESH", {AreaKind::Salesman, 93, kAprilDays, kRamesh, 0}, {A("B1")}},
        {"challans through the challan template", {AreaKind::Area, 95, kAprilDays, kNorth, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Column can give one entry for each printed row, so a document may come more than once.
        // Without removing the duplicates and sorting, the comparison would depend on the number
        // of lines and on the row order.
        QStringList got = Column(AreaRegister(c.choice), "DocNum");
        got.removeDuplicates();
        got.sort();
        EXPECT_EQ(got, c.docs);
    }
    struct Title {
        AreaKind kind;
        int docId;
        const char* templ;
        const char* title;
    };
    // The two kinds name the types differently: for 210 the area title has no type name, which
    // leaves two blanks before "Report", while the salesman title calls it Sales Invoice.
    // AreaShort shares the title wording of Area but has its own templates, and type 94 takes
    // another one than 93.
    for (const Title& t : {Title{AreaKind::Area, 93, "RptPhAreaWse.rpt", "Area Wise Sales Invoice Report - from 01/04/2025 to 30/04/2025"},
                           Title{AreaKind::Area, 210, "RptPhAreaWse.rpt", "Area Wise  Report - from 01/04/2025 to 30/04/2025"},
                           Title{AreaKind::Salesman, 210, "RptPhSManWse.rpt",
                                 "Sales Man Wise Sales Invoice Report - from 01/04/2025 to 30/04/2025"},
                           Title{AreaKind::Salesman, 96, "RptPhSManWse.rpt",
                                 "Sales Man Wise Sales Return Report - from 01/04/2025 to 30/04/2025"},
                           Title{AreaKind::AreaShort, 93, "RptPhAreaWseSort.rpt",
                                 "Area Wise Sales Invoice Report - from 01/04/2025 to 30/04/2025"},
                           Title{AreaKind::AreaShort, 94, "rptPhPrtyWseDc.rpt", "Area Wise GRN Report - from 01/04/2025 to 30/04/2025"}}) {
        SCOPED_TRACE(t.title);
        EXPECT_EQ(AreaTemplate(t.kind, t.docId), A(t.templ));
        EXPECT_EQ(AreaTitle(t.kind, t.docId, kAprilDays), A(t.title));
    }
}

// Follows two windows from the menu to their name checks. Each expected box is announced before
// the call that opens it, and this order has to stay when steps are added.
TEST_F(AreaRegisters, WindowsCheckTheirNames)
{
    testsupport::MenuWindow menus;
    reports::RegisterForms(menus.forms);
    menus.Choose(A("mnuSalRegArea2"));
    // Instance gives the window the menu pick has opened. The cast yields null for a window of
    // another class, so the ASSERT stops the test before the pointer is used.
    auto* area = qobject_cast<AreaRegisterWindow*>(menus.forms.Instance(A("RptPhAreaWse")));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->intDocId, 93);
    April(*area);
    // "Selected" with no name is refused by Ok itself, before a report is made.
    area->OptSelected->setChecked(true);
    boxes.Expect(A("Please Select the Area name."));
    EXPECT_FALSE(area->cmdOk_Click());
    // SOUTHX begins with the existing name SOUTH, so this fails if the name check accepts a match
    // of the beginning only.
    area->CmbSelected->setEditText(A("SOUTHX"));
    boxes.Expect(A("Area Name does not found"));
    EXPECT_FALSE(area->CmbSelected_Validate());
    EXPECT_EQ(boxes.Last().title, A("Validation Message"));
    // Blanks around the name and its case do not matter: " north " is taken as NORTH.
    area->CmbSelected->setEditText(A(" north "));
    EXPECT_TRUE(area->CmbSelected_Validate());
    // Runs the window and gives back the text written. B2 and B3 are missing for want of the area,
    // B4 because of its date, so both conditions of the query are seen at work.
    const QString text = RunToTextFile(*area, "north.txt");
    EXPECT_TRUE(text.contains(A("B1")));
    EXPECT_FALSE(text.contains(A("B2")));
    EXPECT_FALSE(text.contains(A("B3")));
    EXPECT_FALSE(text.contains(A("B4")));

    // A date outside the year is fitted into it, with its box, before the checks of Ok.
    area->DTPToDt->setDate(QDate(2026, 4, 5));
    area->OptSelected->setChecked(true);
    area->CmbSelected->setEditText(QString());
    // One Ok brings two boxes: the date is fitted first, and then the empty name is refused.
    boxes.Expect(A("Date is after the selected financial year. 31-03-2026 will be assigned."));
    boxes.Expect(A("Please Select the Area name."));
    EXPECT_FALSE(area->cmdOk_Click());
    // The fitted date stays in the window although Ok was refused afterwards, so the user sees
    // 31/03/2026 at the next try.
    EXPECT_EQ(area->DTPToDt->date(), QDate(2026, 3, 31));

    menus.Choose(A("mnuSalRegSMan2"));
    auto* salesman = qobject_cast<AreaRegisterWindow*>(menus.forms.Instance(A("RptPhSManWse")));
    ASSERT_NE(salesman, nullptr);
    // Salesmen are the accounts of group 23 only.
    EXPECT_EQ(salesman->CmbSelected->count(), 1);
    salesman->OptSelected->setChecked(true);
    salesman->CmbSelected->setEditText(A("SURESH"));
    // The same wrong name gives two different messages: the check of the box says that it is not
    // found, Ok asks for a selection, because no salesman belongs to the text.
    boxes.Expect(A("SalesMan Name does not found"));
    EXPECT_FALSE(salesman->CmbSelected_Validate());
    boxes.Expect(A("Please Select the Sales Man name."));
    EXPECT_FALSE(salesman->cmdOk_Click());
    salesman->CmbSelected->setEditText(A("RAMESH"));
    // Choice turns the typed name into the account id, and this id is what the register is
    // filtered by.
    EXPECT_EQ(salesman->Choice().itemId, kRamesh);
    // Both windows are unloaded through the registry that opened them, before menus ends with the
    // test.
    for (const char* form : {"RptPhAreaWse", "RptPhSManWse"})
        menus.forms.Unload(A(form));
}

// The short register prints from rows it writes into TmpArea under a run key. The test follows
// these rows through two runs and the closing of the window.
TEST_F(AreaRegisters, ShortRegisterWritesItsRunAndClosingRemovesIt)
{
    // Made with new, because the closing is part of the test: the delete below has to happen
    // before the last count.
    auto* w = new AreaRegisterWindow(AreaKind::AreaShort);
    w->intDocId = 93;
    April(*w);
    const QString first = RunToTextFile(*w, "short.txt");
    EXPECT_TRUE(first.contains(A("NORTH")));
    // The key of a run that was written is positive. The queries below depend on it, so the test
    // stops here if there is none.
    const std::int64_t firstKey = w->RunKey();
    ASSERT_GT(firstKey, 0);
    // Every bill of the year, whatever the period; the period acts in the report only.
    EXPECT_EQ(AreaRows(firstKey), 4);
    EXPECT_FALSE(first.contains(A("B4")));
    // Ordered by SpId, the rows come in the order SetUp wrote the bills, B/1 to B/4. Their areas
    // "2", "", "0" and "2" become 2, 0, 0 and 2: a bill without area is written as 0.
    auto areas = App::state().cnDataWork.OpenRecordset(
        A("select TmpAreaID from TmpArea where TAreaId = ? order by SpId"), {qint64(firstKey)});
    QStringList got;
    // Reading the value as a number makes the text the same whether the work file returns 2 or
    // 2.0.
    for (; !areas.EOF_(); areas.MoveNext())
        got << QString::number(areas[0].toDouble());
    EXPECT_EQ(got, QStringList({A("2"), A("0"), A("0"), A("2")}));

    // A second Ok in the same window takes a new key and removes the rows of the first, so a
    // window holds one run at a time.
    RunToTextFile(*w, "short2.txt");
    EXPECT_NE(w->RunKey(), firstKey);
    EXPECT_EQ(AreaRows(firstKey), 0);
    delete w;
    // The count has no key, so it covers the rows of both runs.
    EXPECT_EQ(App::state().cnDataWork.OpenRecordset(A("select count(*) from TmpArea"))[0].toInt(), 0);
}

TEST_F(AreaRegisters, ShortRegisterStopsWhenItsRunCannotBeWritten)
{
    // The other window has to write its run before the trigger exists, since the trigger refuses
    // every insert into TmpArea.
    auto* other = new AreaRegisterWindow(AreaKind::AreaShort);
    other->intDocId = 93;
    April(*other);
    RunToTextFile(*other, "other.txt");
    const std::int64_t otherKey = other->RunKey();
    AreaRegisterWindow w(AreaKind::AreaShort);
    w.intDocId = 93;
    April(w);
    // The work file refuses the rows: nothing is written, no key is kept, the other run stays.
    App::state().cnDataWork.Execute(A("create trigger refuse_area before insert on TmpArea begin "
                                      "select raise(abort, 'refused'); end"));
    // The box of the failure is answered without comparing its text.
    boxes.AnswerDefault();
    // The output is set by hand, as Ok is expected to fail here. With a file name given, the
    // refused rows are what stops the run.
    w.optFile->setChecked(true);
    w.txtFileName->setText(A("refused.txt"));
    EXPECT_FALSE(w.cmdOk_Click());
    // 0 stands for a window without a run.
    EXPECT_EQ(w.RunKey(), 0);
    EXPECT_EQ(AreaRows(otherKey), 4);
    // The trigger acts on inserts only. Dropping it lets the work table take rows again before the
    // other window is closed.
    App::state().cnDataWork.Execute(A("drop trigger refuse_area"));
    delete other;
}

using CashCreditReport = TradeAreaDb;

// A choice holds the period, the party switch, the patient and the party. Names that are left
// empty do not narrow the bills.
TEST_F(CashCreditReport, ChoicesTakeTheirBills)
{
    struct Case {
        const char* what;
        CashCreditChoice choice;
        QStringList docs;
    };
    // The unfiltered case mixes sales and retail bills and leaves out B4 of May. CITY HOSPITAL
    // also brings the retail bill R4. Patient and party given together must both match, which
    // leaves B2. The name with an apostrophe has no bill, but its query has to run and give an
    // empty list.
    const std::vector<Case> cases{
        {"every bill", {kAprilDays, false, {}, {}},
         {A("1"), A("2"), A("3"), A("B1"), A("B2"), A("B3"), A("R1"), A("R2"), A("R3"), A("R4"), A("R5"), A("R6")}},
        {"Asha Rao", {kAprilDays, false, A("Asha Rao"), {}}, {A("B2")}},
        {"a patient nobody is", {kAprilDays, false, A("NOBODY"), {}}, {}},
        {"party CITY HOSPITAL", {kAprilDays, true, {}, A("CITY HOSPITAL")}, {A("B1"), A("B2"), A("B3"), A("R4")}},
        {"party and patient", {kAprilDays, true, A("Asha Rao"), A("CITY HOSPITAL")}, {A("B2")}},
        {"a name with an apostrophe", {kAprilDays, true, {}, A("D'SOUZA TRADERS")}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList got = Column(CashCreditRegister(c.choice), "DocNum");
        got.removeDuplicates();
        got.sort();
        EXPECT_EQ(got, c.docs);
    }
    // With the party switch set and no name, the request still names its template and period. The
    // dates have dashes here, unlike the slashes in the area titles.
    const report::Request rq = CashCreditRegister({kAprilDays, true, {}, {}});
    EXPECT_EQ(rq.report, A("RptSalCsCrPnt2.rpt"));
    // A formula that was not set reads as an empty text and fails the comparison, where using the
    // empty optional directly would be undefined.
    EXPECT_EQ(rq.formulas.Value(A("DateRange")).value_or(QString()), A("From : 01-04-2025   To : 30-04-2025"));
}

// Goes through the states of the option buttons first, then the period check, and runs the report
// last.
TEST_F(CashCreditReport, WindowChoosesItsKindAndChecksThePeriod)
{
    rptSalCsCrPrhm w;
    EXPECT_TRUE(w.OptPatient->isChecked());
    EXPECT_FALSE(w.fraParty->isEnabled());
    EXPECT_FALSE(w.CmbPnt->isEnabled());
    // The patients of the bills, by name.
    EXPECT_EQ(w.CmbPnt->count(), 2);
    EXPECT_EQ(w.CmbPnt->itemText(0), A("Asha Rao"));
    // The party list holds the parties and the salesmen, not the accounts 13 and 14.
    EXPECT_GE(w.CmbPrt->findText(A("RAMESH")), 0);
    // The apostrophe belongs to the stored name and must reach the list unchanged.
    EXPECT_GE(w.CmbPrt->findText(A("D'SOUZA TRADERS")), 0);

    // Choosing the party side enables its frame and marks "all". Going back to the patients leaves
    // neither party button marked.
    w.OptParty->setChecked(true);
    EXPECT_TRUE(w.fraParty->isEnabled());
    EXPECT_TRUE(w.OptPrtAll->isChecked());
    w.OptPatient->setChecked(true);
    EXPECT_FALSE(w.OptPrtAll->isChecked());
    EXPECT_FALSE(w.OptPrtSelected->isChecked());

    // Both days lie inside the year, so no fitting takes place and only the order of the two dates
    // can refuse Ok.
    w.DTPFrDt->setDate(QDate(2025, 4, 20));
    w.DTPToDt->setDate(QDate(2025, 4, 10));
    boxes.Expect(A("To Date should not be smaller than from date"));
    EXPECT_FALSE(w.cmdOk_Click());

    // The reversed dates are still in the window, so the period has to be set again before the
    // run.
    April(w);
    w.OptPntSelected->setChecked(true);
    // findText gives -1 for a name that is not in the list, and no patient would then be selected.
    w.CmbPnt->setCurrentIndex(w.CmbPnt->findText(A("Asha Rao")));
    const QString text = RunToTextFile(w, "patient.txt");
    EXPECT_TRUE(text.contains(A("From : 01-04-2025   To : 30-04-2025")));
    EXPECT_TRUE(text.contains(A("B2")));
    EXPECT_FALSE(text.contains(A("B1")));
    EXPECT_FALSE(text.contains(A("R1")));
}

// The limit is tested with real key events, since setText would go past the handling of the keys.
TEST_F(CashCreditReport, NameBoxesStopAtTheirLengthButKeepBackspace)
{
    rptSalCsCrPrhm w;
    w.OptPntSelected->setChecked(true);
    QLineEdit* edit = w.CmbPnt->lineEdit();
    edit->setFocus();
    // 60 keys must be more than kNameLength, otherwise the limit would not be reached and the
    // check would show nothing.
    QTest::keyClicks(edit, QString(60, QLatin1Char('A')));
    EXPECT_EQ(edit->text().size(), rptSalCsCrPrhm::kNameLength);
    // In a full box Backspace still has to delete. A filter that drops every key at the limit
    // would leave the user unable to shorten the name.
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text().size(), rptSalCsCrPrhm::kNameLength - 1);
    // Backspace has freed one place, and the apostrophe takes it. Without that step the length
    // limit would refuse the key.
    QTest::keyClicks(edit, A("'"));
    EXPECT_TRUE(edit->text().endsWith(QLatin1Char('\'')));
}

} // namespace trade_area_test
