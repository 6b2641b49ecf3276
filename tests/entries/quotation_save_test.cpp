// The quotation as a document: its line rules, checks, save, load and delete.

#include "platform/sys/Clock.h"
#include "support/MachineDay.h"
#include "entries/RegisterForms.h"
#include "entries/quotation/Quotation.h"
#include "entries/quotation/frmQuotation.h"
#include "platform/ui/FlexGrid.h"
#include "shell/frame/FormRegistry.h"
#include "sales_fixture.h"
#include "support/Atomicity.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace entries;

// Follows a quotation from a proposed line through its checks to SaveQuotation, and from there
// back by load, by number and by delete, first on the document alone and then through its window.
// Offer() gives a valid quotation that the tests save as it is or alter first. Saving with id 0
// adds a quotation, while saving with a key rewrites that one. A quotation writes its header,
// lines and terms and nothing to ledger or batch tables, which the tests confirm by counting rows.
// QuotationWindow builds on the same data and adds the form registry.
class QuotationSave : public SalesDb {
protected:
    void SetUp() override
    {
        SalesDb::SetUp();
        // A rate of 12 for product 2 from 1 April 2010, with ActId 0 and so not tied to kParty. It
        // lies before the 10 April the tests use, and is the rate they expect to be proposed.
        master().Execute(QStringLiteral("insert into PrtyWRate (PrtyWRateId, NewId, PrdId, RateType, RateDate, ActId, "
                                        "SalRate, UnitId) values (1, 1, 2, '1', '2010-04-01', 0, 12, 1)"));
        master().Execute(QStringLiteral("insert into TermMst (TermId, NewId, TermName) values (1, 1, 'Payment'), "
                                        "(2, 1, 'Delivery')"));
    }

    // Q/1 of the party on 10 April 2010: cotton, 3 for an amount of 10, paid in 30 days.
    Quotation Offer()
    {
        Quotation q;
        q.docPref = QStringLiteral("Q");
        q.docNo = 1;
        q.docDate = QDate(2010, 4, 10);
        q.partyId = kParty;
        q.billNo = QStringLiteral("REF-9");
        q.billDate = QDate(2010, 4, 9);
        QuotLine l;
        // The order matters: the proposal fills the line with 1 at 12.00, then the quantity
        // becomes 3, and last the amount of 10 works the rate back to 3.33, which leaves 9.99 on
        // the line.
        ProposeQuotLine(master(), 2, q.docDate, q.partyId, l);
        SetQuotQty(l, 3);
        SetQuotAmount(l, 10);
        q.lines.push_back(l);
        q.terms.push_back(QuotTerm{1, QStringLiteral("Payment"), QStringLiteral("30 days")});
        return q;
    }

    // Gives the first column of the first row, or an empty string when there is no row, so a
    // missing row fails the comparison with the expected text.
    QString Row(const QString& sql, const db::Params& params = {})
    {
        auto rs = year().OpenRecordset(sql, params);
        return rs.EOF_() ? QString() : rs[0].toString();
    }
};

TEST_F(QuotationSave, AProductIsOfferedAtItsSalesRateAndATypedAmountSetsATwoDecimalRate)
{
    QuotLine l;
    ProposeQuotLine(master(), 2, QDate(2010, 4, 10), kParty, l);
    EXPECT_EQ(l.prdName, QStringLiteral("COTTON ROLL"));
    EXPECT_EQ(l.unitId, kTab);
    EXPECT_DOUBLE_EQ(l.qty, 1.00);
    EXPECT_DOUBLE_EQ(l.rate, 12.00);
    EXPECT_DOUBLE_EQ(l.amount, 12.00);

    struct Case {
        double qty, amount, rate, shown;
    };
    // The rate is amount by quantity rounded to two decimals, and the amount is then worked out
    // again from that rate. For 7 at an amount of 1, 0.1428 becomes 0.14 and the line shows 0.98,
    // not the 1 typed. Where the division comes out even, as 9 by 3, the typed amount stays.
    for (const Case& c : {Case{3, 10, 3.33, 9.99}, Case{3, 9, 3, 9}, Case{7, 1, 0.14, 0.98}, Case{0.5, 1, 2, 1}}) {
        QuotLine x = l;
        SetQuotQty(x, c.qty);
        SetQuotAmount(x, c.amount);
        EXPECT_DOUBLE_EQ(x.rate, c.rate) << c.qty << " for " << c.amount;
        EXPECT_DOUBLE_EQ(x.amount, c.shown) << c.qty << " for " << c.amount;
    }
}

TEST_F(QuotationSave, SavedQuotationHasHeaderLinesAndTermsOnlyAndComesBackAsSaved)
{
    Quotation q = Offer();
    EXPECT_DOUBLE_EQ(q.Net(), 9.99);
    ASSERT_TRUE(QuotationValid(q));
    // Counted beforehand, as the fixture may have batch rows of its own; saving a quotation must
    // leave the number as it was.
    const std::int64_t batchRows = Count(QStringLiteral("PrdEntDet"));
    auto saved = SaveQuotation(q, 0);
    ASSERT_TRUE(saved) << saved.refusal().text.toStdString();
    // Joining with || gives null as soon as one column is null, and Row turns that into an empty
    // string, so this one comparison also proves that all the listed columns are filled.
    EXPECT_EQ(Row(QStringLiteral("select DocId || '|' || GdnId || '|' || Act1Id || '|' || Grp1Id || '|' || Grp2Id || '|' || "
                                 "Act2Id || '|' || BillNo || '|' || BillDate || '|' || LinkId || '|' || DCGRN || '|' || "
                                 "File1Id from SP where SPId = ?"),
                  {saved.value()}),
              QStringLiteral("77|1|31|4|6|2|REF-9|2010-04-09|0|0|0"));
    // The base quantity and rate equal the ones entered here. The quantities read 3.0 because
    // SQLite writes a real number with its decimal point when it joins it to text.
    EXPECT_EQ(Row(QStringLiteral("select Rate || '|' || Qty || '|' || BasQty || '|' || BasRate from SPDet where SPId = ?"),
                  {saved.value()}),
              QStringLiteral("3.33|3.0|3.0|3.33"));
    EXPECT_EQ(Row(QStringLiteral("select count(*) || '|' || min(TermId) || '|' || min(TermVal) from SPTerm where SPId = ?"),
                  {saved.value()}),
              QStringLiteral("1|1|30 days"));
    for (const char* table : {"SF1", "SF2", "MdlsDefM", "File1", "File2"})
        EXPECT_EQ(Count(QLatin1String(table)), 0) << table;
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet")), batchRows);

    const std::optional<Quotation> back = LoadQuotation(saved.value());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->docPref, QStringLiteral("Q"));
    // Offer() sets just the party's id, so the name has to be looked up on loading.
    EXPECT_EQ(back->partyName, QStringLiteral("D'Souza Traders"));
    ASSERT_EQ(back->lines.size(), 1u);
    EXPECT_EQ(back->lines[0].prdName, QStringLiteral("COTTON ROLL"));
    EXPECT_EQ(back->lines[0].unit, QStringLiteral("TAB"));
    EXPECT_DOUBLE_EQ(back->Net(), 9.99);
    ASSERT_EQ(back->terms.size(), 1u);
    EXPECT_EQ(back->terms[0].termName, QStringLiteral("Payment"));
    // The prefix is matched without regard to case or to blanks around it: the row holds Q.
    EXPECT_EQ(FindQuotation(QStringLiteral(" q "), 1), saved.value());

    // Edited without its term: the term's row goes, the keys stay.
    Quotation edited = *back;
    edited.terms.clear();
    auto resaved = SaveQuotation(edited, saved.value());
    ASSERT_TRUE(resaved);
    // Saving with a key keeps that key, so whatever refers to the quotation stays good after an
    // edit.
    EXPECT_EQ(resaved.value(), saved.value());
    EXPECT_EQ(Count(QStringLiteral("SPTerm")), 0);
    EXPECT_EQ(Count(QStringLiteral("SP")), 1);

    ASSERT_TRUE(DeleteQuotation(saved.value()));
    for (const char* table : {"SP", "SPDet", "SPTerm"})
        EXPECT_EQ(Count(QLatin1String(table)), 0) << table;
}

TEST_F(QuotationSave, ANumberTakenMeanwhileBecomesTheNextAndADeletedOneIsRefused)
{
    Quotation first = Offer();
    ASSERT_TRUE(SaveQuotation(first, 0));
    Quotation second = Offer();
    // Differs from the first prefix by a blank and by case, yet counts as the same series, so
    // number 1 is already taken.
    second.docPref = QStringLiteral(" q");
    auto saved = SaveQuotation(second, 0);
    ASSERT_TRUE(saved);
    // SaveQuotation writes the number it settled on back into the document passed to it, so the
    // caller sees 2 without loading again. The prefix is stored as typed, as the next check shows.
    EXPECT_EQ(second.docNo, 2);
    EXPECT_EQ(Row(QStringLiteral("select DocPref || '|' || DocNo from SP where SPId = ?"), {saved.value()}),
              QStringLiteral(" q|2"));

    // Takes the row away behind the document's back, as another user would. Saving with the old
    // key must then be refused and not quietly add the quotation anew.
    year().Execute(QStringLiteral("delete from SP where SPId = ?"), {saved.value()});
    auto refused = SaveQuotation(second, saved.value());
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.refused(QuotRefused::Deleted));
    EXPECT_EQ(refused.refusal().text, QStringLiteral("Can't save. Somebody else has deleted this record."));
}

TEST_F(QuotationSave, ChecksRefuseInTheirOrder)
{
    // The line is the zero-based index of the line at fault, or -1 when the fault is not in a
    // product line. The zero amount is on a line added after the offer's own, hence 1.
    struct Case {
        const char* text;
        std::function<void(Quotation&)> spoil;
        int line;
    };
    const Case cases[] = {
        {"Please select the party.", [](Quotation& q) { q.partyId = 0; }, -1},
        {"Please enter the document number.", [](Quotation& q) { q.docNoEmpty = true; }, -1},
        {"Please select at least one product.", [](Quotation& q) { q.lines.clear(); }, -1},
        {"Amount should not be zero.", [](Quotation& q) { q.lines.push_back(QuotLine{2, {}, {}, 1, {}, 1, 0, 0}); }, 1},
        {"Value should not be blank.", [](Quotation& q) { q.terms.push_back(QuotTerm{1, QStringLiteral("PAYMENT"), QStringLiteral(" ")}); },
         -1},
    };
    // A fresh valid offer for each case, so the one thing spoilt is the sole reason for the
    // refusal. The term's value of a single blank counts as no value.
    for (const Case& c : cases) {
        Quotation q = Offer();
        c.spoil(q);
        auto r = QuotationValid(q);
        ASSERT_FALSE(r) << c.text;
        EXPECT_EQ(r.refusal().text, QLatin1String(c.text));
        EXPECT_EQ(r.refusal().title, QStringLiteral("Validation message"));
        // The result still carries its value when it is refused; that is how the caller learns
        // which line to go to.
        EXPECT_EQ(r.value().line, c.line) << c.text;
    }
}

TEST_F(QuotationSave, FailureAtAnyStatementOfAnEditWritesNothing)
{
    Quotation first = Offer();
    auto saved = SaveQuotation(first, 0);
    ASSERT_TRUE(saved);
    const std::int32_t spId = saved.value();
    const lib::AppState& s = App::state();
    testsupport::AtomicSave save;
    // Both databases are named, the year's and the master, so a change left behind in either one
    // counts.
    save.files = {s.strYearPath, s.strMasterPath};
    save.titles = {QStringLiteral("Help message - Save bill after some time"), QStringLiteral("Informative message")};
    // Builds a new quotation each time it is called, because SaveQuotation may change the document
    // it is given. The inner function shares ownership of it, so the document lives as long as the
    // save that uses it.
    save.document = [this, spId] {
        auto q = std::make_shared<Quotation>(Offer());
        // A second term makes the edit differ from what is stored, so a save that got part of the
        // way would leave a trace.
        q->terms.push_back(QuotTerm{2, QStringLiteral("Delivery"), QStringLiteral("a week")});
        return [q, spId] {
            auto r = SaveQuotation(*q, spId);
            return testsupport::SaveOutcome::Of(r, r ? r.value() : 0);
        };
    };
    testsupport::Atomicity atomic(save);
    EXPECT_GT(atomic.FailEachStatement(), 8);
}

// The quotation window as a user types it: New, the party, a line by code whose amount is
// typed, a term, Save; then the saved quotation shown again by its number.
class QuotationWindow : public QuotationSave {
protected:
    void SetUp() override
    {
        QuotationSave::SetUp();
        entries::RegisterForms(forms);
    }
    void TearDown() override
    {
        // The window is deleted while the database is still open, before the base class takes it
        // down.
        delete window_;
        QuotationSave::TearDown();
    }

    frmQuotation* Open()
    {
        window_ = qobject_cast<frmQuotation*>(forms.Open(shell::OpenRequest(QStringLiteral("frmQuotation"))));
        return window_;
    }
    // Keys typed on a cell: the first opens its editor, the rest go into it, then Enter.
    static void TypeCell(ui::FlexGrid* g, int row, int col, const QString& text)
    {
        // Closes an editor left open by a refused entry; otherwise the new keys would be added to
        // the old text.
        g->CancelEdit();
        g->SetRowCol(row, col);
        // Where a key goes is decided again for each one, since the first goes to the grid and
        // opens the editor that takes the others. toLatin1 limits the text to Latin-1 characters.
        for (const QChar ch : text)
            QTest::keyClick(g->EditorOpen() ? g->Editor() : static_cast<QWidget*>(g), ch.toLatin1());
        QTest::keyClick(g->EditorOpen() ? g->Editor() : static_cast<QWidget*>(g), Qt::Key_Return);
    }
    // Works on row 1 only, and GridCol turns the column's name into its place in the grid, so the
    // tests do not depend on the column order.
    void Line(frmQuotation* w, QuotCol c, const QString& text) { TypeCell(w->FG, 1, w->Lines().GridCol(c), text); }
    QString Cell(frmQuotation* w, QuotCol c) { return w->FG->TextMatrix(1, w->Lines().GridCol(c)); }

    shell::FormRegistry forms;
    frmQuotation* window_ = nullptr;
};

TEST_F(QuotationWindow, TypedQuotationIsSavedWithItsLineAndTermAndShownAgain)
{
    frmQuotation* w = Open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Quotation"));
    w->TxtDocPrefix->setText(QStringLiteral("Q"));
    // The question and its answer are set up before the click, because the box opens while the
    // click is being handled.
    boxes.Expect(QStringLiteral("Do you want to add new Quotation?"), ui::vbYes);
    w->CmdNew->click();
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("1"));
    w->DTPDate->setDate(QDate(2010, 4, 10));
    // Typed in small letters and without Enter; the saved row must still hold account 31, the
    // party's.
    QTest::keyClicks(w->CmbParty->lineEdit(), QStringLiteral("d'souza traders"));

    // Typing on a line without a product is refused.
    boxes.Expect(QStringLiteral("Please select the product first."));
    Line(w, QuotCol::Qty, QStringLiteral("3"));
    w->FG->CancelEdit();
    EXPECT_TRUE(w->Document().lines.empty());

    // The code brings in product 2 with its proposed quantity of 1.00, which the next entry raises
    // to 3.
    Line(w, QuotCol::PrdCode, QStringLiteral("0101002"));
    EXPECT_EQ(Cell(w, QuotCol::PrdName), QStringLiteral("COTTON ROLL"));
    EXPECT_EQ(Cell(w, QuotCol::Qty), QStringLiteral("1.00"));
    EXPECT_EQ(Cell(w, QuotCol::Unit), QStringLiteral("TAB"));
    Line(w, QuotCol::Qty, QStringLiteral("3"));
    // An amount of 0 is refused with a box naming the line and the column: the editor stays open.
    boxes.Expect(QStringLiteral("Line 1, Amount: 0 must be more than 0."));
    Line(w, QuotCol::Amount, QStringLiteral("0"));
    EXPECT_TRUE(w->FG->EditorOpen());
    w->FG->CancelEdit();
    Line(w, QuotCol::Amount, QStringLiteral("10"));
    // 10 by 3 gives 3.33, and 3 times 3.33 gives the 9.99 shown in both the cell and the net.
    EXPECT_EQ(Cell(w, QuotCol::Rate), QStringLiteral("3.33"));
    EXPECT_EQ(Cell(w, QuotCol::Amount), QStringLiteral("9.99"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("9.99"));
    TypeCell(w->fgTerm, 1, w->Terms().GridCol(TermCol::Term), QStringLiteral("payment"));
    // A term's row is not left without its value.
    boxes.Expect(QStringLiteral("Value should not be blank."));
    // Tries to leave the half-filled term; the cursor has to stay on row 1, where the value is
    // typed next.
    w->fgTerm->SetRowCol(2, w->Terms().GridCol(TermCol::Term));
    EXPECT_EQ(w->fgTerm->Row(), 1);
    TypeCell(w->fgTerm, 1, w->Terms().GridCol(TermCol::Value), QStringLiteral("30 days"));
    ASSERT_EQ(w->Document().terms.size(), 1u);

    w->CmdSave->click();
    ASSERT_TRUE(w->blnSaved);
    // Saving clears the window and sets lngTrnId to 0, as checked below, so the key of the
    // quotation just saved is read from lngTemp.
    const std::int32_t spId = w->lngTemp;
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 77 And DocNo = 1 And GdnId = 1 And Act1Id = 31")), 1);
    EXPECT_EQ(Count(QStringLiteral("SPDet"), QStringLiteral("Rate = 3.33 And Qty = 3")), 1);
    EXPECT_EQ(Count(QStringLiteral("SPTerm"), QStringLiteral("TermId = 1 And TermVal = '30 days'")), 1);
    EXPECT_EQ(Count(QStringLiteral("SF1")), 0);
    EXPECT_EQ(w->lngTrnId, 0);
    EXPECT_TRUE(w->Document().lines.empty());

    w->TxtDocNo->setText(QStringLiteral("1"));
    // setText does not act as a user leaving the field, so the lookup by number is called
    // directly. The prefix is not typed again.
    ASSERT_TRUE(w->Entry().NumberEntered());
    EXPECT_EQ(w->lngTrnId, spId);
    EXPECT_EQ(w->CmbParty->currentText(), QStringLiteral("D'Souza Traders"));
    EXPECT_EQ(Cell(w, QuotCol::Amount), QStringLiteral("9.99"));
    EXPECT_EQ(w->fgTerm->TextMatrix(1, w->Terms().GridCol(TermCol::Value)), QStringLiteral("30 days"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("9.99"));
    EXPECT_TRUE(w->CmdEdit->isEnabled());
}

// The machine's date after the open year: a quotation keeps the dates of its own, so no row it
// writes holds the machine's date.
TEST_F(QuotationSave, AQuotationStoresNoDateOfTheMachine)
{
    // The offer's own dates are fixed in April 2010, so a column found holding the machine's day
    // could only have been filled from the clock. The search must come back with an empty list.
    sys::SetToday(testsupport::kMachineDay);
    Quotation q = Offer();
    ASSERT_TRUE(QuotationValid(q));
    auto saved = SaveQuotation(q, 0);
    ASSERT_TRUE(saved) << saved.refusal().text.toStdString();
    EXPECT_EQ(testsupport::ColumnsOnDay(year(), testsupport::kMachineDay), QStringList());
}
