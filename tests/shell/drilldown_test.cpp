// The ledger drill-down and the entry-form variant chooser: which form opens for a voucher,
// what id it finds waiting in its load, single and new windows, and that no id is left
// waiting for a later form.

#include "lib/AppState.h"
#include "platform/db/Connection.h"
#include "shell/frame/CallForms.h"
#include "shell/frame/DrillDownHandOver.h"
#include "shell/frame/FormRegistry.h"
#include "shell/frame/ShowForm.h"
#include "support/CompanyYearTest.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// An entry form as the drill-down expects it: at load it takes the id waiting in
// lngCallTrnId and clears it.
class LoadingForm : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int localDocId MEMBER localDocId)
    Q_PROPERTY(int intLocalDocId MEMBER intLocalDocId)
    Q_PROPERTY(int pubSalCash MEMBER pubSalCash)
public:
    // The shell does not know this class, so the document type can reach it just by property name.
    // Renaming the member's property would break the hand-over.
    int localDocId = 0;
    int intLocalDocId = 0;   // the sales invoice's members
    // Starts at -1 so that a 0 handed over by the drill-down can be told from a value that was
    // never set.
    int pubSalCash = -1;
    // Shows whether a form already open was loaded a second time.
    int loads = 0;
    std::int32_t shownId = 0;
    // Keeps the value as it stood when the load ran, which proves that the property was set before
    // the load and not after it.
    int localDocIdAtLoad = 0;
    // Invokable, so it can be called by name on a plain QWidget. It takes the waiting id and sets
    // it back to 0; a form that left it there would pass it on to the next form that loads.
    Q_INVOKABLE void Form_Load()
    {
        ++loads;
        localDocIdAtLoad = localDocId;
        if (shell::DrillDownHandOver::Get().lngCallTrnId > 0) {
            shownId = shell::DrillDownHandOver::Get().lngCallTrnId;
            shell::DrillDownHandOver::Get().lngCallTrnId = 0;
        }
    }
};

// The forms the registry of these tests knows. frmCashDep is not among them, and the test with
// voucher type 62 relies on that.
const char* const kForms[] = {"frmRecVchrWP", "frmPayVchrWP", "frmJVWP",       "frmJVDbtWP",    "frmJVCdtWP",
                              "frmCashWi",    "FrmPurPhrmI",  "FrmSalesPhrmI", "FrmSalRetPhrm", "FrmPurRetPhrm",
                              "frmDC",        "frmDCDG",      "FrmSalesBill",  "FrmSalesBillDG", "frmQuotation"};

class DrillDown : public CompanyYearTest {
protected:
    void SetUp() override
    {
        CompanyYearTest::SetUp();
        // The form chooser takes this connection as an argument, so it must be open before a test
        // calls it.
        App::state().cnDatSet.Open(App::state().strDatSetPath);
        window = std::make_unique<QMainWindow>();
        // The main window becomes the owner through setCentralWidget(), so the pointer is not
        // deleted here.
        area = new QMdiArea;
        window->setCentralWidget(area);
        window->show();
        // Set before any form is opened, so that the forms become subwindows of the area; some
        // tests count those and ask for the active one.
        forms.SetMdiArea(area);
        for (const char* name : kForms)
            forms.Register(QString::fromLatin1(name), [this, name] {
                auto* f = new LoadingForm;
                // The registered name doubles as object name, by which the chooser tests recognise
                // the form they got.
                f->setObjectName(QString::fromLatin1(name));
                // Records forms in the order they were made. This is how tests tell two windows of
                // the same name apart.
                made.append(f);
                return f;
            });
    }
    void TearDown() override
    {
        // Destroys the area and the forms in it before the base class clears up.
        window.reset();
        CompanyYearTest::TearDown();
    }

    // Inserts a ledger voucher of the given type and returns its id, which is 101 in an empty
    // table. Without a later Link() the voucher counts as entered by hand.
    std::int64_t Voucher(int docId)
    {
        auto rs = year().OpenRecordset(QStringLiteral("select coalesce(max(File1Id), 100) + 1 from File1"));
        const std::int64_t id = rs[0].toInt();
        rs.Close();
        year().Execute(QStringLiteral("insert into File1 (File1Id, DocId, NewId, OldId, DocDate, ActId, ActEffect, "
                                      "DocAmt) values (?, ?, 1, 1, '2010-06-01', 1, '1', 10)"),
                       {id, QString::number(docId)});
        return id;
    }
    // Makes the voucher a posting of document docTrnId. Link(f1, 56) writes a row with EngnId 2
    // and document 1056, then one with EngnId 1 and document 56. The wrong row comes first, so
    // code that took any link of the voucher would show 1056.
    void Link(std::int64_t file1Id, std::int64_t docTrnId, int mdlId = 20)
    {
        auto rs = year().OpenRecordset(QStringLiteral("select coalesce(max(MdlDefMId), 0) + 1 from MdlsDefM"));
        // The two rows take this id and the next one; the following call starts from the new
        // maximum, so ids do not clash.
        const std::int64_t id = rs[0].toInt();
        rs.Close();
        // The stock link of the same document, which the drill-down must not take.
        year().Execute(QStringLiteral("insert into MdlsDefM (MdlDefMId, MdlId, MdlFrTrnId, MdlToTrnId, EngnId, "
                                      "EngnFrTrnId, EngnToTrnId) values (?, ?, ?, ?, 2, ?, ?), "
                                      "(?, ?, ?, ?, 1, ?, ?)"),
                       {id, mdlId, docTrnId + 1000, docTrnId + 1000, file1Id, file1Id, id + 1, mdlId, docTrnId,
                        docTrnId, file1Id, file1Id});
    }
    // Returns the form that was opened or brought to the front, or null if nothing opened. Ids are
    // 64 bits wide in the database but are passed on as 32 bits.
    QWidget* Drill(std::int64_t file1Id)
    {
        lib::AppState& s = App::state();
        return shell::CallForms(std::int32_t(file1Id), s.cnYear, s.cnMaster, forms);
    }
    // Null if no form of that name is open, so tests check it before reading members.
    LoadingForm* Form(const char* name) const
    {
        return qobject_cast<LoadingForm*>(forms.Instance(QString::fromLatin1(name)));
    }
    db::Connection& year() { return App::state().cnYear; }
    // 0 means that no id is waiting. Tests check it after a drill-down, whether or not a form
    // opened.
    std::int32_t waiting() const { return shell::DrillDownHandOver::Get().lngCallTrnId; }

    // Declared before the window, so it outlives the window and its forms when members are
    // destroyed in reverse order.
    shell::FormRegistry forms;
    std::unique_ptr<QMainWindow> window;
    QMdiArea* area = nullptr;
    // Guarded pointers: an entry turns null if its form is destroyed, rather than dangling.
    QList<QPointer<LoadingForm>> made;
};

TEST(DrillDownTable, WhatOpensForAVoucherByHandAndForAPosting)
{
    using K = shell::DrillDownTarget::Kind;
    // Expected result for one voucher type, without and with a link. The name belongs to the
    // posted result and is not compared for the one by hand.
    struct Case {
        int docId;
        K byHand;
        K posted;
        const char* name;
    };
    // Voucher types such as 67 open the same form either way. Document types such as 92 open one
    // just when posted. For 7, 8 and 10 the name is a menu item, whose form is looked up in the
    // settings afterwards. The remaining types open nothing.
    const Case cases[] = {
        {62, K::Form, K::Form, "frmCashDep"},       {63, K::Form, K::Form, "frmCashWi"},
        {67, K::Form, K::Form, "frmRecVchrWP"},     {136, K::Form, K::Form, "frmRecVchrWP"},
        {68, K::Form, K::Form, "frmPayVchrWP"},     {69, K::Form, K::Form, "frmJVWP"},
        {138, K::Form, K::Form, "frmJVWP"},         {139, K::Form, K::Form, "frmJVWP"},
        {70, K::Form, K::Form, "frmJVDbtWP"},       {137, K::Form, K::Form, "frmJVDbtWP"},
        {71, K::Form, K::Form, "frmJVCdtWP"},       {7, K::Nothing, K::Variant, "mnuSales1"},
        {8, K::Nothing, K::Variant, "mnuPurch1"},   {10, K::Nothing, K::Variant, "mnuDC1"},
        {92, K::Nothing, K::Form, "FrmPurPhrmI"},   {93, K::Nothing, K::Form, "FrmSalesPhrmI"},
        {96, K::Nothing, K::Form, "FrmSalRetPhrm"}, {97, K::Nothing, K::Form, "FrmPurRetPhrm"},
        {210, K::Nothing, K::Form, "FrmSalesPhrmI"},          {191, K::Nothing, K::Nothing, ""},
        {192, K::Nothing, K::Nothing, ""},          {9, K::Nothing, K::Nothing, ""},
        {151, K::Nothing, K::Nothing, ""},          {0, K::Nothing, K::Nothing, ""},
    };
    for (const Case& c : cases) {
        const shell::DrillDownTarget hand = shell::DrillDownFor(c.docId, false);
        const shell::DrillDownTarget posted = shell::DrillDownFor(c.docId, true);
        EXPECT_EQ(hand.kind, c.byHand) << c.docId;
        EXPECT_EQ(posted.kind, c.posted) << c.docId;
        EXPECT_EQ(posted.name, QString::fromLatin1(c.name)) << c.docId;
    }
    const shell::DrillDownTarget purchase = shell::DrillDownFor(92, true);
    // A purchase asks for a new window, with its caption and document type set by the table.
    EXPECT_EQ(purchase.mode, shell::OpenMode::New);
    EXPECT_EQ(purchase.caption, QStringLiteral("Purchase"));
    EXPECT_EQ(purchase.localDocId, 92);
}

TEST_F(DrillDown, ReceiptEnteredByHandOpensShowingThatReceipt)
{
    // No link is written, so the form must be handed the voucher's own id.
    const std::int64_t f1 = Voucher(67);
    QWidget* shown = Drill(f1);
    LoadingForm* form = Form("frmRecVchrWP");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(shown, form);
    EXPECT_EQ(form->shownId, f1);
    EXPECT_EQ(waiting(), 0);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(DrillDown, PostingOfADocumentOpensItsFormShowingTheDocument)
{
    struct Case {
        int docId;
        const char* form;
    };
    const Case cases[] = {{93, "FrmSalesPhrmI"}, {96, "FrmSalRetPhrm"}, {97, "FrmPurRetPhrm"}};
    // Raised before use, so the three documents get ids 56, 57 and 58. The form must show that id
    // and not the voucher's.
    std::int64_t spId = 55;
    for (const Case& c : cases) {
        const std::int64_t f1 = Voucher(c.docId);
        Link(f1, ++spId);
        Drill(f1);
        LoadingForm* form = Form(c.form);
        ASSERT_NE(form, nullptr) << c.form;
        EXPECT_EQ(form->shownId, spId) << c.form;
        EXPECT_EQ(waiting(), 0);
        // The sales invoice has its document type under another member name, and a flag that must
        // be 0 for this type.
        if (c.docId == 93) {
            EXPECT_EQ(form->intLocalDocId, 93);
            EXPECT_EQ(form->pubSalCash, 0);
        }
    }
}

TEST_F(DrillDown, ARetailBillOpensInTheSalesInvoiceWindowAsARetailBill)
{
    const std::int64_t f1 = Voucher(210);
    Link(f1, 77);
    Drill(f1);
    LoadingForm* form = Form("FrmSalesPhrmI");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->shownId, 77);
    // Types 93 and 210 share one window. The document type and pubSalCash, here 1 instead of 0,
    // tell them apart.
    EXPECT_EQ(form->intLocalDocId, 210);
    EXPECT_EQ(form->pubSalCash, 1);
    EXPECT_EQ(waiting(), 0);
}

TEST_F(DrillDown, EachPurchaseOpensANewWindowCaptionedPurchase)
{
    const std::int64_t a = Voucher(92), b = Voucher(92);
    Link(a, 501);
    Link(b, 502);
    Drill(a);
    Drill(b);
    // An ASSERT, because the two entries are indexed below.
    ASSERT_EQ(made.size(), 2);
    EXPECT_NE(made[0], made[1]);
    EXPECT_EQ(made[0]->shownId, 501);
    EXPECT_EQ(made[1]->shownId, 502);
    for (const auto& f : made) {
        // The type has to be there when the load runs, not just afterwards.
        EXPECT_EQ(f->localDocIdAtLoad, 92);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Purchase"));
    }
    EXPECT_EQ(area->subWindowList().size(), 2);
    EXPECT_EQ(waiting(), 0);
}

TEST_F(DrillDown, AnOpenFormComesToTheFrontUnchangedAndNoIdIsLeftWaiting)
{
    // Types 67 and 136 are both served by frmRecVchrWP, so the second drill-down meets a form that
    // is already open.
    const std::int64_t first = Voucher(67), second = Voucher(136);
    Drill(first);
    Drill(second);
    LoadingForm* form = Form("frmRecVchrWP");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(made.size(), 1);
    // The open form is not loaded again, so it never takes the second id. The drill-down itself
    // has to clear that id, or the next form to load would show the wrong voucher.
    EXPECT_EQ(form->loads, 1);
    EXPECT_EQ(form->shownId, first);
    EXPECT_EQ(area->activeSubWindow()->widget(), form);
    // The next form to load finds nothing waiting.
    EXPECT_EQ(waiting(), 0);
    forms.Open(shell::OpenRequest(QStringLiteral("frmPayVchrWP")));
    EXPECT_EQ(Form("frmPayVchrWP")->shownId, 0);
}

TEST_F(DrillDown, StandardBillOpensTheVariantChosenForItsMenu)
{
    // The company's settings choose "frmSalesBill" for mnuSales1.
    const std::int64_t f1 = Voucher(7);
    // The voucher leads to menu item mnuSales1, the settings give its variant, and that form then
    // takes document 77.
    Link(f1, 77, /*mdlId=*/2);
    Drill(f1);
    LoadingForm* form = Form("FrmSalesBill");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->shownId, 77);
    EXPECT_EQ(waiting(), 0);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(DrillDown, WhenNothingOpensNoIdIsLeftWaiting)
{
    // Without a variant for the menu, the chooser's message and nothing opens.
    App::state().cnSetting.Execute(QStringLiteral("delete from FormDef where MenuName = 'mnuDC1'"));
    const std::int64_t challan = Voucher(10);
    // Linked, so that the voucher counts as a posting; by hand, type 10 would open nothing and
    // show no message.
    Link(challan, 81, 2);
    boxes.AnswerDefault();
    EXPECT_EQ(Drill(challan), nullptr);
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral(
                                 "You have not defined which entry form you want to work on.Please go to menu "
                                 "'Utilities\\Entry Form Setting' then start working.")});
    EXPECT_EQ(waiting(), 0);

    // The transfers and types no form serves open nothing.
    boxes.Clear();
    for (int docId : {191, 192, 151, 9}) {
        const std::int64_t f1 = Voucher(docId);
        // These are linked too, which shows that the type decides here and not a missing link.
        Link(f1, 900 + docId);
        EXPECT_EQ(Drill(f1), nullptr) << docId;
        EXPECT_EQ(waiting(), 0) << docId;
    }
    // A voucher by hand of a document type.
    EXPECT_EQ(Drill(Voucher(93)), nullptr);
    EXPECT_EQ(waiting(), 0);
    // A form no subsystem has registered.
    boxes.AnswerDefault();
    // Type 62 leads to frmCashDep, which kForms leaves out. The loop and the voucher by hand above
    // showed no box, so this message is the single one since Clear().
    EXPECT_EQ(Drill(Voucher(62)), nullptr);
    EXPECT_EQ(waiting(), 0);
    EXPECT_EQ(boxes.Texts(), QStringList{QString::fromLatin1(shell::kFormNotAvailableText)});
    EXPECT_TRUE(made.isEmpty());
}

TEST_F(DrillDown, VoucherFormsAreHandedTheVoucherEvenWhenALinkNamesSomethingElse)
{
    // A journal posted by a commission entry: the link names the entry, not the voucher.
    const std::int64_t f1 = Voucher(69);
    // Document id 3 is the wrong answer here: voucher forms get the File1 id even when a link
    // exists.
    Link(f1, 3, /*mdlId=*/17);
    Drill(f1);
    LoadingForm* form = Form("frmJVWP");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->shownId, f1);
}

TEST_F(DrillDown, MissingVoucherOrUnreadableLinksAreReported)
{
    // A link to a voucher whose row is gone.
    Link(4242, 60);
    boxes.AnswerDefault();
    EXPECT_EQ(Drill(4242), nullptr);
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Decide Form Vud Uza 13 Type mismatch")});
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Information Message"));
    // Without a link either, nothing opens and nothing is said.
    boxes.Clear();
    // Neither a row nor a link exists for this id, and that case stays silent.
    EXPECT_EQ(Drill(4343), nullptr);
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(waiting(), 0);
    // A year file whose link table cannot be read.
    year().Execute(QStringLiteral("drop table MdlsDefM"));
    boxes.AnswerDefault();
    // Voucher() writes to File1 alone, so it still works without the link table; the failure comes
    // from the drill-down's own read.
    EXPECT_EQ(Drill(Voucher(67)), nullptr);
    ASSERT_EQ(boxes.boxes().size(), 1);
    // Just the start is compared, as the rest of the text depends on the database error.
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("Call Forms "))) << boxes.Last().text.toStdString();
    EXPECT_EQ(waiting(), 0);
}

using ShowFormTest = DrillDown;

TEST_F(ShowFormTest, EachVariantOpensItsFormOnce)
{
    db::Connection& set = App::state().cnSetting;
    const std::pair<const char*, const char*> cases[] = {
        {"frmDC", "frmDC"},
        {"frmDCDG", "frmDCDG"},
        {"frmSalesBill", "FrmSalesBill"},
        {"frmSalesBillDG", "FrmSalesBillDG"},
        {"frmQuatation", "frmQuotation"},
    };
    // The stored variant and the registered form name can differ in case and in spelling:
    // "frmQuatation" opens "frmQuotation". The stored spelling is data, so it must not be
    // corrected on one side alone.
    for (const auto& [variant, form] : cases) {
        set.Execute(QStringLiteral("update FormDef set FormName = ? where MenuName = 'mnuDC1'"),
                    {QString::fromLatin1(variant)});
        QWidget* shown = shell::ShowForm(set, App::state().cnDatSet, QStringLiteral("mnuDC1"), forms);
        ASSERT_NE(shown, nullptr) << variant;
        EXPECT_EQ(shown->objectName(), QString::fromLatin1(form));
        // A second call returns the same widget, so the form is brought up again and not made
        // twice.
        EXPECT_EQ(shell::ShowForm(set, App::state().cnDatSet, QStringLiteral("mnuDC1"), forms), shown);
    }
    // Ten calls, but five forms.
    EXPECT_EQ(made.size(), 5);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(ShowFormTest, OtherNamesOpenNothingSilently)
{
    db::Connection& set = App::state().cnSetting;
    // The comparison is exact: a small "q", a blank at the end, an empty name and an unknown name
    // all match no variant. The chooser then returns null without a box.
    for (const char* variant : {"frmquatation", "FrmPurNew", "", "frmDC "}) {
        set.Execute(QStringLiteral("update FormDef set FormName = ? where MenuName = 'mnuPurch1'"),
                    {QString::fromLatin1(variant)});
        EXPECT_EQ(shell::ShowForm(set, App::state().cnDatSet, QStringLiteral("mnuPurch1"), forms), nullptr) << variant;
    }
    EXPECT_TRUE(made.isEmpty());
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// A menu item of ours is never silent: a choice of a form this program lacks shows the box of
// a missing choice.
TEST_F(ShowFormTest, AMenuItemsChoiceOfAFormThisProgramLacksShowsTheMissingChoiceBox)
{
    db::Connection& set = App::state().cnSetting;
    set.Execute(QStringLiteral("update FormDef set FormName = 'FrmSalesNew' where MenuName = 'mnuSales1'"));
    boxes.AnswerDefault();
    // The last argument, true, marks a call from a menu item. Without it an unknown choice is
    // silent, as in the test above.
    EXPECT_EQ(shell::ShowForm(set, App::state().cnDatSet, QStringLiteral("mnuSales1"), forms, true), nullptr);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Informative message"));
    EXPECT_TRUE(made.isEmpty());
}

TEST_F(ShowFormTest, AChoiceOfAnotherYearIsNoChoice)
{
    db::Connection& set = App::state().cnSetting;
    // The open year is 1, so moving the row to year 2 hides it from the chooser, which then
    // reports a missing choice.
    set.Execute(QStringLiteral("update FormDef set OldId = 2 where MenuName = 'mnuSales1'"));
    boxes.AnswerDefault();
    EXPECT_EQ(shell::ShowForm(set, App::state().cnDatSet, QStringLiteral("mnuSales1"), forms), nullptr);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Informative message"));
    EXPECT_EQ(boxes.Last().icon, ui::vbInformation);
    EXPECT_TRUE(made.isEmpty());
}

TEST_F(ShowFormTest, AFailingReadShowsTheLibraryBox)
{
    db::Connection& set = App::state().cnSetting;
    // Without the table the read itself fails, which is reported differently from a choice that is
    // merely missing.
    set.Execute(QStringLiteral("drop table FormDef"));
    boxes.AnswerDefault();
    EXPECT_EQ(shell::ShowForm(set, App::state().cnDatSet, QStringLiteral("mnuSales1"), forms), nullptr);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Kestrova internal error"));
    EXPECT_EQ(boxes.Last().icon, ui::vbCritical);
    // Start and end of the text are compared, and the part between them is left open.
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("Kestrova library detected following error.\r\r")));
    EXPECT_TRUE(boxes.Last().text.endsWith(QStringLiteral("the screen by 'Print Screen' key and save it.")));
    EXPECT_TRUE(made.isEmpty());
}

} // namespace

#include "drilldown_test.moc"
