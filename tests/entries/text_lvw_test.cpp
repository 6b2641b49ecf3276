// List printing of a list window: the text page file with the company block, the Tag's
// heading lines, the page number, columns of 10 characters to the inch (condensed past 80),
// right-aligned numbers with two decimals, group headings, page turns and the fill of the last
// page; the copy to the printer port; and the same list drawn as graphics pages into a PDF.

#include "lib/AppState.h"
#include "platform/report/PrintDialogs.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Tag.h"
#include "printing/text/mdlQNWLvwPrnt.h"
#include "printing/text/mdlTextPrint.h"
#include "support/CompanyYearTest.h"
#include "support/FileContents.h"
#include "support/Reports.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPainter>
#include <QPrinter>
#include <QSettings>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace text_lvw {

const QChar SO(14), SI(15), DC2(18);

class PdfDialogs : public report::PrintDialogs {
public:
    explicit PdfDialogs(QString file) : file_(std::move(file)) { previous_ = report::SetPrintDialogs(this); }
    ~PdfDialogs() override { report::SetPrintDialogs(previous_); }
    bool ChoosePrinter(QPrinter& printer, QWidget*) override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file_);
        return true;
    }
    QString ChoosePdfFile(const QString&, QWidget*) override { return {}; }
    QString ChooseSaveFile(const QString&, const QString&, const QString&, QWidget*) override { return {}; }

private:
    QString file_;
    report::PrintDialogs* previous_ = nullptr;
};

class ListPrinting : public CompanyYearTest {
protected:
    void SetUp() override
    {
        CompanyYearTest::SetUp();
        lib::AppState& s = App::state();
        s.strCompName = QStringLiteral("Sunrise Chemists");
        s.strCompAdd1 = QStringLiteral("12 Market Road");
        s.strCompAdd2 = QStringLiteral("Near Bus Stand");
        s.strCompCity = QStringLiteral("Pune");
        s.strCompPin = QStringLiteral("411001");
        s.strCompState = QStringLiteral("MH");
        s.strCompAdd3.clear();
        s.strCompPhone = QStringLiteral("2345678");
        s.strCompPhone2.clear();
        QSettings(sys::InProgramFolder(QStringLiteral("Tarvelo.ini")), QSettings::IniFormat)
            .setValue(QStringLiteral("Printing/LPT1"), port());
    }
    QString port() const { return path(QStringLiteral("lpt1.out")); }
    QString page() const { return path(QString::fromLatin1(printing::kLvwPrintFile)); }

    // A list of `columns` columns of `twips` each (15 twips to a pixel); columns 1 and 2 right-aligned.
    std::unique_ptr<QTreeWidget> makeList(int columns, int twips, const QString& tag)
    {
        auto list = std::make_unique<QTreeWidget>();
        list->setColumnCount(columns);
        QStringList captions;
        for (int i = 0; i < columns; ++i)
            captions << QStringLiteral("Col%1").arg(i);
        list->setHeaderLabels(captions);
        for (int i = 0; i < columns; ++i) {
            list->header()->setMinimumSectionSize(0);
            list->setColumnWidth(i, twips / 15);
            if (i == 1 || i == 2)
                list->headerItem()->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
        }
        ui::SetTag(list.get(), tag);
        return list;
    }
    static void addRow(QTreeWidget& list, const QStringList& cells, bool bold = false)
    {
        auto* item = new QTreeWidgetItem(&list, cells);
        QFont f = item->font(0);
        f.setBold(bold);
        item->setFont(0, f);
    }
    QStringList lines() const
    {
        QString text = QString::fromLatin1(testsupport::FileBytes(page()));
        EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
        text.chop(2);
        return text.split(QStringLiteral("\r\n"));
    }
};

TEST_F(ListPrinting, ColumnsTakeTheirCaptionAndWidestCellUnderTheHeadingAndPageNumber)
{
    auto list = makeList(10, 1440, QStringLiteral("Ledger of Cash Account~From 01/04/2010 To 31/03/2011~"));
    addRow(*list, {"Cash", "1234.5", "234.50 Dr", "x"});
    addRow(*list, {"Sundry Debtors", "", "", ""}, true);          // a group heading
    addRow(*list, {"Bold total", "99", "", ""}, true);            // bold, but not blank: a row
    addRow(*list, {"Balance", "", "1234.50 Dr"});                 // no number: whole, not reformatted
    ASSERT_TRUE(printing::PrintLvw(list.get(), printing::kLvwText, 0));

    const QStringList l = lines();
    ASSERT_GT(l.size(), 16);
    EXPECT_EQ(l[0], QString());
    EXPECT_EQ(l[1], QString());
    EXPECT_EQ(l[2], QString(20, QLatin1Char(' ')) + SO + "Sunrise Chemists");   // CInt(19.5), half to even
    EXPECT_EQ(l[3], DC2 + QString(25, QLatin1Char(' ')) + "12 Market Road Near Bus Stand" + QString(25, QLatin1Char(' ')));
    EXPECT_EQ(l[4], DC2 + printing::QnSpcmnge(80, QStringLiteral("Pune-411001, MH. Phone: 2345678"), 2));   // the empty parts left out
    EXPECT_EQ(l[6], DC2 + QStringLiteral("Ledger of Cash Account").leftJustified(80));
    EXPECT_EQ(l[7], DC2 + QStringLiteral("From 01/04/2010 To 31/03/2011").leftJustified(80));
    EXPECT_EQ(l[8], DC2 + QString(65, QLatin1Char(' ')) + "Page No - 1");
    EXPECT_EQ(l[9], DC2 + QString(80, QLatin1Char('-')));
    // Each column as wide as its caption and its widest cell, and a blank: the row fits 80
    // characters, so it prints in normal pitch.
    QString captions = DC2 + QStringLiteral("Col0      ") + " " + "   Col1" + " " + "      Col2" + " ";
    for (int i = 3; i < 10; ++i)
        captions += QStringLiteral("Col%1 ").arg(i);
    EXPECT_EQ(l[10], captions);
    EXPECT_EQ(l[11], l[9]);
    // Numbers of right-aligned columns with two decimals; every cell whole.
    const QString empties = QString(6 * 5, QLatin1Char(' '));
    EXPECT_EQ(l[12], DC2 + QStringLiteral("Cash      ") + " " + "1234.50" + " " + " 234.50 Dr" + " " + "x   " + " " + empties);
    EXPECT_EQ(l[13], QString(SO) + SI + "Sundry Debtors");
    EXPECT_EQ(l[14], DC2 + QStringLiteral("Bold total") + " " + "  99.00" + " " + QString(10, QLatin1Char(' ')) + " " +
                         "    " + " " + empties);
    EXPECT_EQ(l[15], DC2 + QStringLiteral("Balance   ") + " " + QString(7, QLatin1Char(' ')) + " " + "1234.50 Dr" + " " +
                         "    " + " " + empties);
    EXPECT_EQ(l[16], l[9]);   // the foot rule
    // The last page is filled with empty lines to its length (the count starts at 11).
    EXPECT_EQ(l.size(), 17 + printing::LvwTextPageLines() - 15);
    EXPECT_EQ(testsupport::FileBytes(port()), testsupport::FileBytes(page()));
}

// What the list hides is never printed, dates and names are never cut, and a row wider than
// the condensed page goes on over a second line instead of running past the rule.
TEST_F(ListPrinting, HiddenColumnsStayOffAndWideRowsGoOnOverTheNextLine)
{
    auto list = makeList(6, 1000, QStringLiteral("Sales Register~"));
    list->headerItem()->setText(0, QStringLiteral("Date"));
    list->headerItem()->setText(1, QStringLiteral("Amount"));
    list->headerItem()->setText(3, QStringLiteral("TrnId"));
    list->setColumnHidden(3, true);
    list->headerItem()->setTextAlignment(2, Qt::AlignLeft | Qt::AlignVCenter);
    const QString name = QStringLiteral("ANANTHAPADMANABHA SWAMY MEDICAL AND SURGICALS");   // 45 characters
    addRow(*list, {"01/04/2010", "12345678.90", name, "-1", name, name});
    addRow(*list, {"15/03/2011", "5", "B", "99", "C", "D"});
    ASSERT_TRUE(printing::PrintLvw(list.get(), printing::kLvwText, 1));
    const QStringList l = lines();
    const QString rule = DC2 + QString(80, QLatin1Char('-'));
    const int first = int(l.indexOf(rule, 10)) + 1;   // the rule under the captions
    ASSERT_GT(first, 10);
    // 11 + 12 + 46 + 46 + 46 characters pass 136: the last column goes on the next line.
    EXPECT_EQ(l[first - 3], SI + QStringLiteral("Date       ") + QStringLiteral("Amount").rightJustified(11) + " " +
                                QStringLiteral("Col2").leftJustified(45) + " " + QStringLiteral("Col4").leftJustified(45) +
                                " ");
    EXPECT_EQ(l[first - 2], SI + QStringLiteral("  ") + QStringLiteral("Col5").leftJustified(45) + " ");
    EXPECT_EQ(l[first], SI + QStringLiteral("01/04/2010 ") + "12345678.90 " + name + " " + name + " ");
    EXPECT_EQ(l[first + 1], SI + QStringLiteral("  ") + name + " ");
    EXPECT_TRUE(l[first + 2].startsWith(SI + QStringLiteral("15/03/2011 ") + "       5.00 B")) << l[first + 2].toStdString();
    for (const QString& line : l) {
        EXPECT_FALSE(line.contains(QStringLiteral("TrnId")) || line.contains(QStringLiteral("-1")) ||
                     line.contains(QStringLiteral("99")))
            << line.toStdString();
        const qsizetype room = line.startsWith(SI) ? 136 : line.startsWith(DC2) ? 80 : line.size();
        EXPECT_LE(line.size() - 1, room) << line.toStdString();
    }
}

TEST_F(ListPrinting, NarrowListsPrintInNormalPitchAndLongHeadingsCondensed)
{
    auto list = makeList(3, 1440 * 2, QStringLiteral("x~") + QString(85, QLatin1Char('H')) + "~tail without end");
    addRow(*list, {"Item", "5", "6"});
    ASSERT_TRUE(printing::PrintLvw(list.get(), printing::kLvwText, 1));   // no copy
    const QStringList l = lines();
    EXPECT_EQ(l[6], DC2 + QStringLiteral("x").leftJustified(80));
    EXPECT_EQ(l[7], SI + QString(85, QLatin1Char('H')));
    EXPECT_EQ(l[8], DC2 + QString(65, QLatin1Char(' ')) + "Page No - 1");   // nothing of the unended part
    EXPECT_EQ(l[12], DC2 + QStringLiteral("Item 5.00 6.00 "));
    EXPECT_FALSE(QFile::exists(port()));
}

TEST_F(ListPrinting, AFullPageEndsWithItsRuleAndTheNextRepeatsTheHeading)
{
    auto list = makeList(2, 1440, QString());
    const int pageLines = printing::LvwTextPageLines();
    const int rows = pageLines;   // more than one page holds
    for (int i = 0; i < rows; ++i)
        addRow(*list, {QString::number(i), QString::number(i)});
    ASSERT_TRUE(printing::PrintLvw(list.get(), printing::kLvwText, 0));
    const QStringList l = lines();
    const QString rule = DC2 + QString(80, QLatin1Char('-'));
    // Without heading lines the header is 10 lines (counted as 11); a page holds pageLines - 13
    // rows, then its rule.
    const int perPage = pageLines - 13;
    EXPECT_EQ(l[10 + perPage], rule);
    EXPECT_EQ(l[10 + perPage + 1 + 6], DC2 + QString(65, QLatin1Char(' ')) + "Page No - 2");
    EXPECT_TRUE(l[10 + perPage + 1 + 10].startsWith(DC2 + QString::number(perPage) + " "));
    EXPECT_EQ(l.count(DC2 + QString(65, QLatin1Char(' ')) + "Page No - 3"), 0);
}

TEST_F(ListPrinting, GraphicsModeDrawsTheHeadingPageNumberAndCaptionsIntoThePdf)
{
    const QString pdf = path(QStringLiteral("list.pdf"));
    PdfDialogs dialogs(pdf);
    auto list = makeList(10, 1440, QStringLiteral("Ledger of Cash Account~"));
    list->headerItem()->setText(0, QStringLiteral("Particulars"));
    list->headerItem()->setText(1, QStringLiteral("Debit"));
    addRow(*list, {"Cash", "1234.5", "234.50 Dr"});
    ASSERT_TRUE(printing::PrintLvw(list.get(), printing::kLvwGraphics, 0));
    const QString text = testsupport::PdfText(pdf);
    for (const char* expected : {"Sunrise Chemists", "Ledger of Cash Account", "Page No:-1", "Particulars", "Debit",
                                 "1234.50", "234.50 Dr"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(QFile::exists(page()));
}

TEST_F(ListPrinting, GraphicsPagesTurnBeforeTheFootAndRepeatTheHeading)
{
    const QString pdf = path(QStringLiteral("long.pdf"));
    PdfDialogs dialogs(pdf);
    auto list = makeList(3, 2000, QStringLiteral("Stock Ledger~"));
    for (int i = 0; i < 150; ++i)
        addRow(*list, {QStringLiteral("Row %1").arg(i), QString::number(i), QString()});
    ASSERT_TRUE(printing::PrintLvw(list.get(), printing::kLvwGraphics, 0));
    const QStringList pages = testsupport::PdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2);
    for (int p = 0; p < pages.size(); ++p) {
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Page No:-%1").arg(p + 1))) << p;
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Stock Ledger"))) << p;
    }
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Row 149")));
    EXPECT_EQ(testsupport::PdfText(pdf).count(QStringLiteral("Row 75 ")) + testsupport::PdfText(pdf).count(QStringLiteral("Row 75\n")), 1);
}

// The graphics page heading on its own: what it draws on the page, in order, and what it
// records for the rows under it.
TEST_F(ListPrinting, PageHeadingDrawsTheCompanyHeadingsPageAndCaptionsAndRecordsTheColumns)
{
    auto list = makeList(4, 1500, QStringLiteral("Sales Register~From 01/04/2010 to 31/03/2011~"));
    list->headerItem()->setText(0, QStringLiteral("Party"));
    list->headerItem()->setText(1, QStringLiteral("Amount"));
    list->headerItem()->setText(2, QStringLiteral("Particulars of the transaction"));   // wider than 1500 twips
    list->headerItem()->setText(3, QStringLiteral("Days"));
    list->headerItem()->setTextAlignment(3, Qt::AlignHCenter | Qt::AlignVCenter);

    // The heading of page `pageNo` alone in a PDF: its text and what it recorded.
    auto draw = [&](const QString& file, int pageNo) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path(file));
        QPainter painter(&printer);
        const printing::LvwGraphicsHead head = printing::PrintWHead(printer, painter, list.get(), pageNo);
        painter.end();
        return std::make_pair(testsupport::PdfText(path(file)), head);
    };

    const auto [text, head] = draw(QStringLiteral("head.pdf"), 7);
    QStringList lines;
    for (const QString& l : text.split(QLatin1Char('\n'))) {
        if (!l.trimmed().isEmpty())
            lines << l.simplified();
    }
    ASSERT_GE(lines.size(), 7) << text.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Sunrise Chemists"));
    EXPECT_EQ(lines[1], QStringLiteral("12 Market Road Near Bus Stand"));
    EXPECT_EQ(lines[2], QStringLiteral("Pune-411001, MH. Phone: 2345678"));
    EXPECT_EQ(lines[3], QStringLiteral("Sales Register"));
    EXPECT_EQ(lines[4], QStringLiteral("From 01/04/2010 to 31/03/2011"));
    EXPECT_EQ(lines[5], QStringLiteral("Page No:-7"));
    // The captions stand on one line, each column as wide as its caption needs.
    const QString& captions = lines[6];
    EXPECT_TRUE(captions.startsWith(QStringLiteral("Party")) && captions.endsWith(QStringLiteral("Days")) &&
                captions.indexOf(QStringLiteral("Amount")) < captions.indexOf(QStringLiteral("Particulars")))
        << captions.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Particulars of the transaction")));

    ASSERT_EQ(head.colWidth.size(), 4u);
    EXPECT_GT(head.colWidth[2], 1500);
    EXPECT_LT(head.colWidth[3], head.colWidth[2]);
    EXPECT_EQ(head.colAlign, (std::vector<int>{0, 1, 1, 2}));
    EXPECT_EQ(head.curX, 360);

    // Each heading line of the Tag moves the rows down by one line of the same height.
    ui::SetTag(list.get(), QStringLiteral("Sales Register~"));
    const double one = draw(QStringLiteral("one.pdf"), 1).second.curY;
    ui::SetTag(list.get(), QString());
    const double none = draw(QStringLiteral("none.pdf"), 1).second.curY;
    EXPECT_GT(none, 360 + 4 * 100.0) << "below the company block, page number and captions";
    EXPECT_GT(one, none);
    EXPECT_NEAR(head.curY - one, one - none, 1.0);
}

} // namespace text_lvw
