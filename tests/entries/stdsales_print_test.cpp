// The print dialog of a saved standard delivery challan ("Report View"): its caption, the
// refusals of its Ok, a text layout to the text printer, and the challan through a shipped
// template named in lower case to a PDF file.

#include "lib/AppState.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ShippedTemplates.h"
#include "printing/sales/RptSalesBill.h"
#include "sales_textbill_fixture.h"
#include "support/Reports.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kProgramTitle = QStringLiteral("Tarvelo Pharma Retail");

class RptSalesBillTest : public SalesTextBill {
protected:
    void SetUp() override
    {
        SalesTextBill::SetUp();
        App::state().strCompName = QStringLiteral("D'Souza Medicals");
        SetMargins(10, 0, 0);
        Formats(QStringLiteral("rptdc3part.rpt"), QStringLiteral("14"));
    }
    void TearDown() override
    {
        for (auto& d : dialogs_)
            delete d.data();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<report::ReportPreview*>(w))
                delete w;
        SalesTextBill::TearDown();
    }
    // The challan's formats: a template (mode 1) and a text layout code (mode 2); "" leaves
    // the row out.
    void Formats(const QString& templ, const QString& code)
    {
        db::Connection& cn = App::state().cnSetting;
        cn.Execute(QStringLiteral("delete from PrnFrmt where DocId = 10"));
        if (!templ.isEmpty())
            cn.Execute(QStringLiteral("insert into PrnFrmt (PrnFrmtId, NewId, OldId, DocId, FrmtName) values "
                                      "(951, 1, 1, 10, ?)"),
                       {templ});
        if (!code.isEmpty())
            cn.Execute(QStringLiteral("insert into PrnFrmt (PrnFrmtId, NewId, OldId, DocId, FrmtName) values "
                                      "(952, 1, 2, 10, ?)"),
                       {code});
    }
    // Challan DC/4 of Apex Chemists: three rolls at 40.00 less 12.00.
    std::int32_t WriteChallan()
    {
        Head h;
        h.pref = QStringLiteral("DC");
        h.no = 4;
        h.docId = 10;
        h.discVal = 12;
        return WriteBill(h, {{2, 3, 40, 0, 0, 1}});
    }
    printing::RptSalesBill* Dialog(std::int32_t spId)
    {
        auto* w = new printing::RptSalesBill;
        w->intDocId = 10;
        w->lngPrnTrnId = spId;
        w->strAmtInWords = QStringLiteral("Rupees One Hundred Eight Only");
        w->Form_Load();
        dialogs_.emplace_back(w);
        return w;
    }

    std::vector<QPointer<printing::RptSalesBill>> dialogs_;
};

TEST_F(RptSalesBillTest, TheDialogOpensOnTheScreenWithTextModeAndTheChallansCaption)
{
    printing::RptSalesBill* w = Dialog(WriteChallan());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Delivery Challan Report"));
    EXPECT_TRUE(w->optScreen->isChecked());
    EXPECT_TRUE(w->optTextMode->isChecked());
    EXPECT_FALSE(w->frPrMode->isEnabled());
    w->optPrinter->setChecked(true);
    EXPECT_TRUE(w->frPrMode->isEnabled());
    // A type without a caption of its own keeps the caller's.
    EXPECT_EQ(printing::RptSalesBill::CaptionOf(93), QString());
}

TEST_F(RptSalesBillTest, OkRefusesWhatItCannotPrint)
{
    const std::int32_t sp = WriteChallan();
    const auto printer = [](printing::RptSalesBill* w) { w->optPrinter->setChecked(true); };
    struct Case {
        const char* what;
        QString code;
        std::function<void(printing::RptSalesBill*)> arrange;
        QString box;
        QString title;
    } cases[] = {
        {"text code 2 has no layout here", QStringLiteral("2"), printer, QStringLiteral("Printing format is not allowd here."),
         QStringLiteral("Validation message")},
        {"no text format row", QString(), printer,
         QStringLiteral("Either selected printing format is not valid OR format not selected."), kProgramTitle},
        {"a code of no known layout", QStringLiteral("4"), printer,
         QStringLiteral("Either selected printing format is not valid OR format not selected."), kProgramTitle},
        {"a file without its name", QStringLiteral("14"), [](printing::RptSalesBill* w) { w->optFile->setChecked(true); },
         QStringLiteral("Please enter correct file name."), QStringLiteral("Validation message")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Formats(QStringLiteral("rptdc3part.rpt"), c.code);
        printing::RptSalesBill* w = Dialog(sp);
        w->show();
        c.arrange(w);
        boxes.Expect(c.box);
        EXPECT_FALSE(w->cmdOk_Click());
        EXPECT_EQ(boxes.Last().title, c.title);
        EXPECT_EQ(w->LastPreview(), nullptr);
        w->close();
    }
    // Without a template row the screen has nothing to show.
    Formats(QString(), QStringLiteral("14"));
    printing::RptSalesBill* w = Dialog(sp);
    boxes.Expect(QStringLiteral("Report file name not found"));
    EXPECT_FALSE(w->cmdOk_Click());
}

TEST_F(RptSalesBillTest, TextModeOnThePrinterPrintsTheLayoutOfTheCodeWithoutATemplate)
{
    Formats(QString(), QStringLiteral("14"));
    printing::RptSalesBill* w = Dialog(WriteChallan());
    w->optPrinter->setChecked(true);
    ASSERT_TRUE(w->cmdOk_Click()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(QFile::exists(printed(QStringLiteral("Bill8X6.txt"))));
    EXPECT_EQ(testsupport::FileBytes(port()), testsupport::FileBytes(printed(QStringLiteral("Bill8X6.txt"))));
    EXPECT_TRUE(Lines(QStringLiteral("Bill8X6.txt")).join(QLatin1Char('\n')).contains(QStringLiteral("COTTON ROLL")));
}

TEST_F(RptSalesBillTest, TheShippedTemplateNamedInLowerCasePrintsTheChallanToAPdf)
{
    printing::RptSalesBill* w = Dialog(WriteChallan());
    w->optFile->setChecked(true);
    w->txtFileName->setText(QStringLiteral("dc.pdf"));
    ASSERT_TRUE(w->cmdOk_Click()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("reports/RPTDC3PART.rpt.json"))));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("reports/RPTDCOSKERV.rpt.json"))));
    const QString text = testsupport::PdfText(path(QStringLiteral("reports/output/dc.pdf"))).simplified();
    for (const QString& expected : {QStringLiteral("D'Souza Medicals"), QStringLiteral("Delivery Challan"),
                                    QStringLiteral("DC4"), QStringLiteral("Apex Chemists"), QStringLiteral("COTTON ROLL"),
                                    QStringLiteral("Net Amount: 108.00")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
}

TEST(RptSalesBillTemplates, EachShippedTemplateReadsAndGroupsItsRowsByTheChallan)
{
    for (const QString& name : printing::RptSalesBill::ShippedTemplateNames()) {
        SCOPED_TRACE(name.toStdString());
        const report::ReportTemplate t = report::ShippedTemplate(QStringLiteral(":/printing/sales"), name);
        ASSERT_EQ(t.groups.size(), 1);
        EXPECT_EQ(t.groups[0].field, QStringLiteral("SPId"));
    }
}

} // namespace
