// Every registered report run to the screen, a text page, a PDF (window mode) and a file on one
// year of the books with a party and a product of 45 characters, amounts of 12345678.90 and
// documents in every month. Whatever a reader would find cut, hidden or unfilled fails the
// sweep: a date without its whole year, a text ended by "...", a cell wider than its place on
// the page or past its width, a line wider than the page's rule, a "{Name}" placeholder left,
// a list column narrower than its caption or cells or past the window's edge, a totals line of
// the screen missing on paper, a column heading of a window-mode page not whole on it or an
// amount outside its heading's column, a date printed in its stored form, a file written
// without the program saying where.

#include "entries/document/TradeDocWriter.h"
#include "lib/CollectDocIds.h"
#include "lib/CompanySave.h"
#include "lib/DestinationWindow.h"
#include "lib/ReportOutputWindow.h"
#include "platform/report/ReportFile.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/ListColumns.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/WindowFit.h"
#include "platform/sys/ProgramFolder.h"
#include "reports/books/RegisterWindow.h"
#include "reports/stockledger/RptStkLdgParty.h"
#include "reports/stockledger/StockWindow.h"
#include "reports/trade/RptPhPrtyWse.h"
#include "reports/trade/frmPhPrtyWseSQL.h"
#include "reports/vat/VatComputation.h"
#include "reports/vat/VatWindows.h"
#include "schema/Schema.h"
#include "shell/frame/FormRegistry.h"
#include "support/Reports.h"
#include "support/Keyboard.h"
#include "support/MenuWindow.h"
#include "support/ReportYear.h"
#include "support/Windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QAbstractButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QSettings>
#include <QTreeView>
#include <QTreeWidget>
#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "books_fixture.h"
#include "workbook_reader.h"

namespace {

using testsupport::kLongAct;
using testsupport::kLongParty;
constexpr std::int32_t kCapitalAct = 42;

// Answers every box with its default button and keeps its text, so the sweep goes on and
// names each box a report showed.
class SweepBoxes : public ui::BoxHandler {
public:
    SweepBoxes() { previous_ = ui::SetBoxHandler(this); }
    ~SweepBoxes() override { ui::SetBoxHandler(previous_); }
    int Show(const ui::BoxRequest& box) override
    {
        shown << box.title + QStringLiteral(": ") + box.text;
        return ui::DefaultAnswer(box);
    }
    QString Input(const ui::InputRequest&, bool* ok) override
    {
        *ok = false;
        return QString();
    }
    QStringList shown;

private:
    ui::BoxHandler* previous_ = nullptr;
};

// A list's columns that show less than their caption or a cell of the first rows: a text is
// drawn inside the style's margins on both sides (a caption inside the header's), the first
// column's after the tree's indentation.
QStringList ListFaults(const QTreeView* list)
{
    QStringList faults;
    const QAbstractItemModel* model = list->model();
    // Every shown column in view as the list opens, without scrolling, unless its window
    // already takes the whole of its room.
    QWidget* form = ui::ListForm(const_cast<QTreeView*>(list));
    QWidget* window = qobject_cast<QMdiSubWindow*>(form->parentWidget()) ? form->parentWidget() : form;
    const QRect room = ui::WindowRoom(window);
    const bool mayWiden = room.isEmpty() || window->frameGeometry().width() < room.width() - 4;
    if (list->header()->length() > list->viewport()->width() + 1 && mayWiden)
        faults << QStringLiteral("%1: its columns take %2 pixels, %3 in view")
                      .arg(list->objectName())
                      .arg(list->header()->length())
                      .arg(list->viewport()->width());
    const QFontMetrics head(list->header()->font());
    const int cellMargins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    const int headMargins = 2 * list->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, list->header());
    for (int c = 0; c < model->columnCount(); ++c) {
        if (list->isColumnHidden(c) || list->columnWidth(c) <= 0)
            continue;
        const int width = list->columnWidth(c);
        const int indent = c == 0 && list->rootIsDecorated() ? list->indentation() : 0;
        QString widest = model->headerData(c, Qt::Horizontal).toString();
        int need = head.horizontalAdvance(widest) + headMargins;
        for (int r = 0; r < std::min(model->rowCount(), 400); ++r) {
            const QModelIndex cell = model->index(r, c);
            const QString text = cell.data().toString();
            if (text.isEmpty())
                continue;
            const QVariant font = cell.data(Qt::FontRole);
            const int w = QFontMetrics(font.isValid() ? font.value<QFont>() : list->font()).horizontalAdvance(text) +
                          cellMargins + indent;
            if (w > need) {
                need = w;
                widest = text;
            }
        }
        if (need > width)
            faults << QStringLiteral("%1: column %2 of %3 pixels shows \"%4\" of %5 cut")
                          .arg(list->objectName())
                          .arg(c)
                          .arg(width)
                          .arg(widest.trimmed())
                          .arg(need);
    }
    return faults;
}

// Dates printed in the stored form ("2010-05-10") instead of the company's.
QStringList StoredDates(const QStringList& lines)
{
    static const QRegularExpression stored(QStringLiteral("(?<![0-9])[0-9]{4}-[0-9]{2}-[0-9]{2}(?![0-9])"));
    QStringList faults;
    for (const QString& line : lines)
        if (stored.match(line).hasMatch())
            faults << QStringLiteral("a date not in the company's format: ") + line.trimmed();
    return faults;
}

// The screen's totals lines, each as the figures it shows: the preview's totals lines; a list's
// lines named a total or a result (a "Grand Total", a "Net Profit") and its last line.
QList<QStringList> ScreenTotals(const report::ReportPreview* preview, const std::vector<QTreeView*>& lists)
{
    static const QRegularExpression figure(QStringLiteral("^-?[0-9][0-9,]*\\.[0-9]{2}"));
    static const QRegularExpression named(QStringLiteral("\\b(total|net profit|net loss|gross profit|gross loss)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    QList<QStringList> lines;
    if (preview) {
        for (const report::Page& p : preview->report().LaidOut().pages)
            for (const report::Item& it : p.items) {
                if (it.kind != report::ItemKind::Total)
                    continue;
                QStringList figures;
                for (const report::Cell& c : it.cells)
                    if (c.text.trimmed().contains(figure))
                        figures << c.text.trimmed();
                if (!figures.isEmpty())
                    lines << figures;
            }
    }
    for (const QTreeView* list : lists) {
        const QAbstractItemModel* model = list->model();
        const int count = std::min(model->rowCount(), 2000);
        for (int r = 0; r < count; ++r) {
            bool total = r == model->rowCount() - 1;
            QStringList figures;
            for (int c = 0; c < model->columnCount(); ++c) {
                if (list->isColumnHidden(c))
                    continue;
                const QString text = model->index(r, c).data().toString().trimmed();
                const auto m = figure.match(text);
                if (c > 0 && m.hasMatch() && m.captured(0) != QLatin1String("0.00"))
                    figures << m.captured(0);
                else if (text.contains(named))
                    total = true;
            }
            if (total && !figures.isEmpty())
                lines << figures;
        }
    }
    return lines;
}

// The screen's totals lines that no line of the paper shows whole: each figure of the line
// (as many times as the line shows it) on one printed line.
QStringList MissingTotals(const QList<QStringList>& totals, const QString& paper)
{
    QStringList missing;
    const QStringList printed = paper.split(QLatin1Char('\n'));
    for (const QStringList& line : totals) {
        const bool shown = std::any_of(printed.begin(), printed.end(), [&line](const QString& p) {
            return std::all_of(line.begin(), line.end(),
                               [&](const QString& f) { return p.count(f) >= line.count(f); });
        });
        if (!shown)
            missing << QStringLiteral("the screen's totals line %1 is not on paper").arg(line.join(QLatin1Char(' ')));
    }
    return missing;
}

// A list window the run shows modal (its screen): its lists are checked as it comes up, then it
// is closed, as the clerk would close it after reading.
class SweepDialogs : public ui::DialogHandler {
public:
    SweepDialogs() { previous_ = ui::SetDialogHandler(this); }
    ~SweepDialogs() override { ui::SetDialogHandler(previous_); }
    void Shown(QDialog& dialog) override
    {
        std::vector<QTreeView*> lists;
        for (QTreeView* l : dialog.findChildren<QTreeView*>())
            if (l->isVisibleTo(&dialog))
                lists.push_back(l);
        for (const QTreeView* l : lists)
            for (const QString& f : ListFaults(l))
                faults << dialog.objectName() + QStringLiteral(": ") + f;
        totals << ScreenTotals(nullptr, lists);
        dialog.reject();
    }
    QStringList faults;
    QList<QStringList> totals;

private:
    ui::DialogHandler* previous_ = nullptr;
};

// With SWEEP_KEEP naming a folder, every page, PDF and file the sweep reads is kept there under
// its report's name, for a reader to look at.
void Keep(const QString& file, const QString& as)
{
    const QString folder = qEnvironmentVariable("SWEEP_KEEP");
    if (folder.isEmpty() || !QFile::exists(file))
        return;
    QDir().mkpath(folder);
    QFile::remove(QDir(folder).filePath(as));
    QFile::copy(file, QDir(folder).filePath(as));
}

// The requests of the menu items that open the report, and the first of them.
std::vector<shell::OpenRequest> MenuRequests(const QString& name)
{
    testsupport::MenuWindow menus;
    return testsupport::MenuRequests(*menus.menu, name);
}

shell::OpenRequest MenuRequest(const QString& name)
{
    testsupport::MenuWindow menus;
    return testsupport::MenuRequest(*menus.menu, name);
}

// A list window's own outputs, as its buttons make them: the list on the screen, then a text
// page to the text printer and a graphics page in each orientation to a PDF printer.
struct ListOutputs {
    QTreeWidget* list = nullptr;
    QRadioButton* text = nullptr;
    QRadioButton* graphics = nullptr;
    std::vector<QRadioButton*> orientations;   // none: the printer's own
    std::function<void()> print;
};

// The texts a list shows (its shown captions and cells) that paper must carry whole.
QStringList ShownTexts(const QTreeWidget* list)
{
    QStringList texts;
    for (int c = 0; c < list->columnCount(); ++c) {
        if (list->isColumnHidden(c) || list->columnWidth(c) <= 0)
            continue;
        texts << list->headerItem()->text(c).simplified();
        for (int r = 0; r < std::min(list->topLevelItemCount(), 200); ++r)
            texts << list->topLevelItem(r)->text(c).simplified();
    }
    texts.removeAll(QString());
    texts.removeDuplicates();
    return texts;
}

// Marks each cell and caption of a hidden column, so that a page printing one shows the mark.
const QString kHiddenMark = QStringLiteral("HIDDENCOLUMN");
void MarkHiddenColumns(QTreeWidget* list)
{
    for (int c = 0; c < list->columnCount(); ++c) {
        if (!list->isColumnHidden(c) && list->columnWidth(c) > 0)
            continue;
        list->headerItem()->setText(c, kHiddenMark);
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            list->topLevelItem(r)->setText(c, kHiddenMark);
    }
}

// What a printed page lacks or shows wrongly of the list: a text not found whole and apart
// from its neighbours, a hidden column's mark.
QStringList PaperFaults(const QString& page, const QStringList& shown)
{
    static const QRegularExpression printerCodes(QStringLiteral("[\\x01-\\x09\\x0b-\\x1f]"));
    static const QRegularExpression whole(QStringLiteral("^-?[0-9]+$"));
    QStringList faults;
    QString flat;
    for (QString line : page.split(QLatin1Char('\n')))
        flat += line.replace(printerCodes, QStringLiteral(" ")).simplified() + QLatin1Char('\n');
    const auto apart = [&flat](const QString& t) {
        return QRegularExpression(QStringLiteral("(^|\\s)") + QRegularExpression::escape(t) + QStringLiteral("(\\s|$)"),
                                  QRegularExpression::MultilineOption)
            .match(flat)
            .hasMatch();
    };
    for (const QString& t : shown) {
        // A whole number of a figures' column is printed with its two decimals.
        if (!apart(t) && !(whole.match(t).hasMatch() && apart(QString::number(t.toDouble(), 'f', 2))))
            faults << QStringLiteral("\"%1\" is not on paper whole and apart").arg(t);
    }
    if (page.contains(kHiddenMark))
        faults << QStringLiteral("a hidden column is printed");
    return faults;
}

class ReportSweep : public Books {
protected:
    void SetUp() override
    {
        Books::SetUp();
        addAccount(kCapitalAct, QStringLiteral("OWNER CAPITAL"), QStringLiteral("OC1"), 1);
        Opening(kCapitalAct, -26200);   // the books' openings balance
        testsupport::FillReportYear({kCashAct, kKorvexAct, kRentAct, kSalaryAct});
        // A purchase voucher of type 150, printed through the template its print format names.
        purchase150_ = testsupport::SaveLongTrade(150, QStringLiteral("F"), 1, QDate(2010, 9, 10), kKorvexAct);
        App::state().cnSetting.Execute(QStringLiteral("insert into PrnFrmt (PrnFrmtId, NewId, OldId, DocId, "
                                                      "FrmtName) values (900, ?, 1, 150, 'RptPurVch150.rpt')"),
                                       {App::state().intNewId});
        QSettings(sys::InProgramFolder(QStringLiteral("Tarvelo.ini")), QSettings::IniFormat)
            .setValue(QStringLiteral("Printing/LPT1"), Port());
        lib::AppState& s = App::state();
        if (!s.cnDatSet.IsOpen())
            schema::OpenDataFile(s.cnDatSet, s.strDatSetPath, QStringLiteral("QNDATSet1.mdb"));
        lib::CollectDocIds();   // the stock-in and stock-out document types, as the program reads them at login
        sys::SetToday(QDate(2011, 3, 31));
    }

    void TearDown() override
    {
        sys::ResetToday();
        Books::TearDown();
    }

    QString Port() const { return path(QStringLiteral("lpt1.out")); }

    std::int32_t purchase150_ = 0;

    // The hand-over of a report that no menu opens, as its caller would give it: the type-150
    // voucher print is handed the year's type-150 voucher.
    shell::OpenRequest Request(const QString& name) const
    {
        shell::OpenRequest rq = MenuRequest(name);
        if (name == QLatin1String("RptPur150"))
            rq.member("intDocId", 150).member("lngPrnTrnId", qlonglong(purchase150_));
        return rq;
    }

    // The criteria a clerk would give the window: the whole year, the long party, account or
    // product where the window asks for one.
    static void FillCriteria(QWidget* w)
    {
        const lib::AppState& s = App::state();
        // A period's first box takes the year's first day; a lone "as on" box (the balance
        // sheet's DTPFrDt) and every other box the year's last.
        const QList<QDateEdit*> dates = w->findChildren<QDateEdit*>();
        const auto shown = std::count_if(dates.begin(), dates.end(), [w](QDateEdit* d) { return d->isVisibleTo(w); });
        for (QDateEdit* d : dates) {
            const QString box = d->objectName().toLower();
            if (shown > 1 && (box.contains(QLatin1String("frdt")) || box.contains(QLatin1String("start")) ||
                              box.contains(QLatin1String("from"))))
                d->setDate(s.dtYrFrDt);
            else
                d->setDate(s.dtYrToDt);
        }
        testsupport::ChooseCriteria(w);
    }

    struct Run {
        QStringList faults;
        QStringList screenTotals;
    };

    // The windows and lists a run opened, besides the criteria window.
    static std::vector<QTreeView*> ListsOpened(const std::set<QWidget*>& before, QWidget* criteria)
    {
        std::vector<QTreeView*> lists;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (before.count(top) || top == criteria || !top->isVisible())
                continue;
            for (QTreeView* l : top->findChildren<QTreeView*>())
                if (l->isVisibleTo(top))
                    lists.push_back(l);
        }
        return lists;
    }

    static std::set<QWidget*> TopWindows()
    {
        const QWidgetList all = QApplication::topLevelWidgets();
        return {all.begin(), all.end()};
    }

    static void CloseOpened(const std::set<QWidget*>& before, QWidget* criteria)
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (!before.count(top) && top != criteria && top->isVisible() && !top->inherits("QMenu"))
                top->close();
        testsupport::Settle();
    }

    // The files the sweep's runs wrote: a box of the window's own that names one tells the clerk
    // where it went, and is no fault.
    QStringList written;

    // Runs the window to each output it offers and gathers what fails.
    QStringList Sweep(lib::ReportOutputWindow* w)
    {
        QStringList faults;
        auto* textMode = w->findChild<QRadioButton*>(QStringLiteral("optTextMode"));
        auto* winMode = w->findChild<QRadioButton*>(QStringLiteral("optWinMode"));

        // The screen.
        QList<QStringList> totals;
        {
            const std::set<QWidget*> before = TopWindows();
            SweepDialogs modal;
            w->optScreen->setChecked(true);
            FillCriteria(w);
            w->cmdOk_Click();
            testsupport::Settle();
            const report::ReportPreview* preview = w->LastPreview();
            const std::vector<QTreeView*> lists = ListsOpened(before, w);
            for (const QString& f : modal.faults)
                faults << QStringLiteral("screen: ") + f;
            if (preview)
                for (const QString& f : testsupport::LayoutFaults(preview->report()))
                    faults << QStringLiteral("screen: ") + f;
            for (const QTreeView* l : lists)
                for (const QString& f : ListFaults(l))
                    faults << QStringLiteral("screen: ") + f;
            totals = ScreenTotals(preview, lists) + modal.totals;
            CloseOpened(before, w);
        }
        // A text page, to the text printer.
        if (textMode && w->optPrinter->isVisibleTo(w)) {
            QFile::remove(Port());
            w->optPrinter->setChecked(true);
            textMode->setChecked(true);
            FillCriteria(w);
            w->cmdOk_Click();
            testsupport::Settle();
            Keep(Port(), w->objectName() + QStringLiteral(".lpt"));
            if (QFile::exists(Port()))
                for (const QString& f : testsupport::TextPageFaults(testsupport::PageFileLines(Port())) +
                                            StoredDates(testsupport::PageFileLines(Port())))
                    faults << QStringLiteral("text page: ") + f;
            else
                faults << QStringLiteral("text page: nothing reached the text printer");
        }
        // Window mode on a printer that writes a PDF.
        if (w->optPrinter->isVisibleTo(w)) {
            const QString pdf = path(QStringLiteral("sweep.pdf"));
            QFile::remove(pdf);
            const std::set<QWidget*> before = TopWindows();
            PdfPrinter printer(pdf);
            w->optPrinter->setChecked(true);
            if (winMode)
                winMode->setChecked(true);
            FillCriteria(w);
            w->cmdOk_Click();
            testsupport::Settle();
            if (const report::ReportPreview* preview = w->LastPreview(); preview && !QFile::exists(pdf))
                preview->report().WritePdf(pdf);   // a printer choice that previews its template
            if (QFile::exists(pdf)) {
                const QString text = testsupport::PdfText(pdf);
                Keep(pdf, w->objectName() + QStringLiteral(".pdf"));
                for (const QString& f : testsupport::TextPageFaults(text.split(QLatin1Char('\n'))) +
                                            StoredDates(text.split(QLatin1Char('\n'))))
                    if (!f.contains(QStringLiteral("wider than the rule")))
                        faults << QStringLiteral("PDF: ") + f;
                if (text.contains(QChar(0x2026)))
                    faults << QStringLiteral("PDF: a text ended by an ellipsis");
                for (const QString& f : testsupport::PdfColumnFaults(pdf))
                    faults << QStringLiteral("PDF: ") + f;
                for (const QString& t : MissingTotals(totals, text))
                    faults << QStringLiteral("PDF: ") + t;
            } else {
                faults << QStringLiteral("PDF: nothing printed");
            }
            CloseOpened(before, w);
        }
        // A file.
        if (w->optFile->isVisibleTo(w)) {
            QStringList notices;
            const QString lastBefore = report::LastFileNotice();
            const report::FileNotice kept = report::SetFileNotice([&notices](const QString& t) { notices << t; });
            {
                // A window whose own box names its file says it there, in place of the notice.
                SweepBoxes own;
                w->optFile->setChecked(true);
                if (w->txtFileName->isVisibleTo(w))
                    w->txtFileName->setText(QStringLiteral("sweep_") + w->objectName() + QStringLiteral(".txt"));
                FillCriteria(w);
                w->cmdOk_Click();
                testsupport::Settle();
                const QString last = report::LastFileNotice();
                const QString named = last.mid(QStringLiteral("Report written to ").size());
                const bool inItsBox = notices.isEmpty() && last != lastBefore &&
                                      std::any_of(own.shown.begin(), own.shown.end(),
                                                  [&](const QString& box) { return box.contains(named); });
                if (inItsBox)
                    notices << last;
                for (const QString& box : own.shown)
                    if (!inItsBox || !box.contains(named))
                        faults << QStringLiteral("box: ") + box;
            }
            report::SetFileNotice(kept);
            if (notices.isEmpty()) {
                faults << QStringLiteral("file: nothing says where the file went");
            } else {
                const QString file = notices.last().mid(QStringLiteral("Report written to ").size());
                written << file;
                Keep(file, w->objectName() + QStringLiteral(".") + QFileInfo(file).suffix());
                const QStringList lines = file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)
                                              ? testsupport::PdfText(file).split(QLatin1Char('\n'))
                                              : testsupport::PageFileLines(file);
                for (const QString& f : testsupport::TextPageFaults(lines) + StoredDates(lines))
                    faults << QStringLiteral("file: ") + f;
                if (!lines.join(QLatin1Char('\n')).contains(QStringLiteral("1")))
                    faults << QStringLiteral("file: empty");
            }
        }
        return faults;
    }

    // Runs a list window to the screen and through each of its print modes, and gathers what
    // fails.
    QStringList SweepList(const ListOutputs& o)
    {
        QStringList faults;
        for (const QString& f : ListFaults(o.list))
            faults << QStringLiteral("screen: ") + f;
        const QStringList shown = ShownTexts(o.list);
        MarkHiddenColumns(o.list);
        const QString name = o.list->window()->objectName();
        if (o.text) {
            QFile::remove(Port());
            o.text->setChecked(true);
            o.print();
            testsupport::Settle();
            Keep(Port(), name + QStringLiteral(".lpt"));
            if (!QFile::exists(Port())) {
                faults << QStringLiteral("text page: nothing reached the text printer");
            } else {
                const QStringList lines = testsupport::PageFileLines(Port());
                for (const QString& f : testsupport::TextPageFaults(lines) + PaperFaults(lines.join(QLatin1Char('\n')), shown))
                    faults << QStringLiteral("text page: ") + f;
            }
        }
        const std::vector<QRadioButton*> orientations =
            o.orientations.empty() ? std::vector<QRadioButton*>{nullptr} : o.orientations;
        for (QRadioButton* orientation : orientations) {
            const QString mode = QStringLiteral("PDF") + (orientation ? QStringLiteral(" ") + orientation->objectName() : QString());
            const QString pdf = path(QStringLiteral("sweep.pdf"));
            QFile::remove(pdf);
            PdfPrinter printer(pdf);
            o.graphics->setChecked(true);
            if (orientation)
                orientation->setChecked(true);
            o.print();
            testsupport::Settle();
            if (!QFile::exists(pdf)) {
                faults << mode + QStringLiteral(": nothing printed");
                continue;
            }
            Keep(pdf, name + QStringLiteral("_") + mode + QStringLiteral(".pdf"));
            const QString text = testsupport::PdfText(pdf);
            for (const QString& f : testsupport::TextPageFaults(text.split(QLatin1Char('\n'))) + PaperFaults(text, shown))
                if (!f.contains(QStringLiteral("wider than the rule")))
                    faults << mode + QStringLiteral(": ") + f;
            if (text.contains(QChar(0x2026)))
                faults << mode + QStringLiteral(": a text ended by an ellipsis");
        }
        return faults;
    }

    // The party-wise list of each menu item (sales, sales returns, purchases, purchase
    // returns): each run to the screen, its text page and its graphics page; then, with the
    // party-wise register's printer chosen, the purchases' list printed unseen, every party in
    // text mode.
    QStringList SweepPartyLists()
    {
        QStringList faults;
        shell::FormRegistry& forms = shell::FormRegistry::global();
        for (const shell::OpenRequest& rq : MenuRequests(QStringLiteral("frmPhPrtyWseSQL"))) {
            int decide = 0;
            for (const shell::FormStep& step : rq.steps)
                if (step.kind == shell::FormStep::Kind::Member && step.name == "intDecide")
                    decide = step.value.toInt();
            shell::OpenRequest single = rq;
            single.mode = shell::OpenMode::New;
            QPointer<QWidget> form = forms.Open(single);
            testsupport::Settle();
            auto* w = qobject_cast<trade::frmPhPrtyWseSQL*>(form.data());
            if (!w) {
                faults << QStringLiteral("list %1: no window").arg(decide);
                continue;
            }
            for (const QString& f : SweepList({w->lvwName, w->OptTxtMode, w->OptGrphMode, {}, [w] { w->cmdPrint_Click(); }}))
                faults << QStringLiteral("list %1: ").arg(decide) + f;
            if (form)
                form->close();
            testsupport::Settle();
        }
        // Printed unseen: the register window's printer chosen.
        auto* chooser = qobject_cast<trade::RptPhPrtyWse*>(forms.Load(QStringLiteral("RptPhPrtyWse")));
        if (!chooser)
            return faults << QStringLiteral("no party-wise register window");
        chooser->optPrinter->setChecked(true);
        QFile::remove(Port());
        forms.Open(shell::OpenRequest(QStringLiteral("frmPhPrtyWseSQL"), shell::OpenMode::New).member("intDecide", 3));
        testsupport::Settle();
        if (!QFile::exists(Port()))
            return faults << QStringLiteral("unseen: nothing reached the text printer");
        const QStringList lines = testsupport::PageFileLines(Port());
        for (const QString& f : testsupport::TextPageFaults(lines))
            faults << QStringLiteral("unseen: ") + f;
        forms.Unload(QStringLiteral("RptPhPrtyWse"));
        return faults;
    }

    // The VAT report of sales and of purchases, standard (every column chosen) and custom (all
    // taxes): each list window to the screen, its text page and its graphics page in portrait
    // and landscape; then each to a workbook.
    QStringList SweepVat(QWidget* form)
    {
        QStringList faults;
        auto* f = qobject_cast<vat::rptTaxReportNew*>(form);
        if (!f)
            return {QStringLiteral("no VAT criteria window")};
        vat::TaxFlags all;   // the clerk's column choice: every column
        all.v.fill(1);
        vat::SaveTaxDetails(year(), all);
        int run = 0;
        for (QRadioButton* kind : {f->otpSales, f->optPurchase}) {
            for (QRadioButton* option : {f->optStd, f->optCustom}) {
                const QString what = kind->text() + QStringLiteral(" ") + option->text() + QStringLiteral(": ");
                kind->setChecked(true);
                option->setChecked(true);
                if (option == f->optCustom)
                    f->cmbTaxType->setCurrentText(QStringLiteral("All Tax"));
                FillCriteria(f);
                f->optScreen->setChecked(true);
                QPointer<QWidget> opened = f->cmdOk_Click();
                testsupport::Settle();
                auto* list = qobject_cast<vat::VatListWindow*>(opened.data());
                if (!list) {
                    faults << what + QStringLiteral("no list window");
                    continue;
                }
                for (const QString& fault : SweepList({list->lvwsales, list->optText, list->optWinMode,
                                                       {list->optPortate, list->optLandscape},
                                                       [list] { list->cmdPrint_Click(); }}))
                    faults << what + fault;
                list->close();
                testsupport::Settle();

                // The workbook, saved where the clerk names it (a folder of the clerk's own: the
                // program's folder is refused).
                QDir().mkpath(path(QStringLiteral("sheets")));
                const QString book = path(QStringLiteral("sheets/sweep_vat_%1.xlsx").arg(++run));
                PdfPrinter choices(book);
                QStringList notices;
                const report::FileNotice kept = report::SetFileNotice([&notices](const QString& t) { notices << t; });
                f->OptXls->setChecked(true);
                f->cmdOk_Click();
                testsupport::Settle();
                report::SetFileNotice(kept);
                f->optScreen->setChecked(true);
                if (notices.isEmpty() || !QFile::exists(book)) {
                    faults << what + QStringLiteral("workbook: nothing says where it went");
                    continue;
                }
                written << book;
                Keep(book, QStringLiteral("rptTaxReportNew_%1.xlsx").arg(run));
                for (const QString& fault : testsupport::WorkbookFaults(book))
                    faults << what + QStringLiteral("workbook: ") + fault;
            }
        }
        return faults;
    }
};

// The windows that are no criteria window of their own: each is opened by the report named,
// and swept through it.
const std::map<QString, const char*> kOpenedByAnother = {
    {QStringLiteral("frmLedger"), "RptLedger"},
    {QStringLiteral("frmLedgerCash"), "RptLedgerCash"},
    {QStringLiteral("frmTotBal"), "rptTotBal"},
    {QStringLiteral("FrmSchedule"), "RptSchedule"},
    {QStringLiteral("frmActTally"), "frmTotBal"},
    {QStringLiteral("FrmPNL"), "RptPNL"},
    {QStringLiteral("FrmBS"), "RptBS"},
    {QStringLiteral("RptLvTax"), "rptTaxReportNew"},
    {QStringLiteral("RptNewTax"), "rptTaxReportNew"},
    {QStringLiteral("frmColOptions"), "rptTaxReportNew"},
};

// Registered among the reports but printing nothing, so there is nothing to sweep: each with
// why.
const std::map<QString, const char*> kPrintsNothing = {
    // The entry of the partners' profit shares: two grids of shares and "&Close"; the balance
    // sheet reads what it stores.
    {QStringLiteral("FrmProfitShrDist11"), "an entry of shares"},
};

// Windows the sweep does not yet run through, each with why. A window made whole leaves the
// list.
const std::set<std::string> kNotYetWhole = {};

// The report windows the program registers, each swept on its own.
std::vector<std::string> RegisteredReports()
{
    shell::FormRegistry registered;
    reports::RegisterForms(registered);
    std::vector<std::string> names;
    for (const QString& name : registered.Names())
        if (!kOpenedByAnother.count(name) && !kPrintsNothing.count(name))
            names.push_back(name.toStdString());
    return names;
}

class EveryReport : public ReportSweep, public ::testing::WithParamInterface<std::string> {};

TEST_P(EveryReport, IsWholeOnScreenPaperAndFile)
{
    if (kNotYetWhole.count(GetParam()) && !qEnvironmentVariableIsSet("SWEEP_ALL"))   // SWEEP_ALL=1: these too
        GTEST_SKIP() << "not yet whole";
    const QString name = QString::fromStdString(GetParam());
    SweepBoxes shown;
    QPointer<QWidget> form;
    if (name != QLatin1String("frmPhPrtyWseSQL")) {   // its lists open one per menu item
        form = shell::FormRegistry::global().Open(Request(name));
        testsupport::Settle();
    }
    QStringList found;
    if (name == QLatin1String("frmPhPrtyWseSQL")) {
        found = SweepPartyLists();
    } else if (name == QLatin1String("rptTaxReportNew")) {
        found = SweepVat(form.data());
    } else {
        auto* w = qobject_cast<lib::ReportOutputWindow*>(form.data());
        ASSERT_NE(w, nullptr) << "a report window prints through the report frame";
        found = Sweep(w);
    }
    for (const QString& box : shown.shown)
        if (std::none_of(written.begin(), written.end(), [&box](const QString& f) { return box.contains(f); }))
            found << QStringLiteral("box: ") + box;
    EXPECT_EQ(found, QStringList()) << found.join(QLatin1Char('\n')).toStdString();
    shell::FormRegistry::global().Unload(name);
    testsupport::Settle();
}

INSTANTIATE_TEST_SUITE_P(ReportSweep, EveryReport, ::testing::ValuesIn(RegisteredReports()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// Every window the sweep leaves to another is registered and opened by a report that is swept.
TEST(ReportSweepCover, WindowsLeftToAnotherAreOpenedByASweptReport)
{
    shell::FormRegistry registered;
    reports::RegisterForms(registered);
    for (const auto& [name, by] : kOpenedByAnother) {
        EXPECT_TRUE(registered.IsRegistered(name)) << name.toStdString();
        EXPECT_TRUE(registered.IsRegistered(QString::fromLatin1(by))) << by;
    }
    for (const auto& [name, why] : kPrintsNothing)
        EXPECT_TRUE(registered.IsRegistered(name)) << name.toStdString();
}

// The trial balance and a schedule on the screen at their opening size, over the long year:
// every column shown without scrolling and every cell whole, the grand total's
// "   Total Amount :" among them, in the magenta of its line.
TEST_F(ReportSweep, TrialBalanceAndScheduleShowEveryColumnAtTheirOpeningSize)
{
    SweepBoxes shown;
    for (const auto& [criteria, shows] : {std::pair{"rptTotBal", "frmTotBal"}, std::pair{"RptSchedule", "FrmSchedule"}}) {
        SCOPED_TRACE(shows);
        const QString name = QString::fromLatin1(criteria);
        QPointer<QWidget> form = shell::FormRegistry::global().Open(Request(name));
        testsupport::Settle();
        auto* w = qobject_cast<lib::ReportOutputWindow*>(form.data());
        ASSERT_NE(w, nullptr);
        w->optScreen->setChecked(true);
        FillCriteria(w);
        w->cmdOk_Click();
        testsupport::Settle();
        QWidget* window = nullptr;
        for (QWidget* top : QApplication::allWidgets())
            if (top->objectName() == QLatin1String(shows) && top->isVisible())
                window = top;
        ASSERT_NE(window, nullptr);
        auto* list = window->findChild<QTreeWidget*>(QStringLiteral("lvwTotBal"));
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window->window()));
        testsupport::SavePicture(window, QStringLiteral("sweep_") + QLatin1String(shows));
        EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0) << "a column needs scrolling";
        for (int c = 0; c < list->columnCount(); ++c)
            if (!list->isColumnHidden(c) && list->columnWidth(c) > 0)
                EXPECT_LE(list->header()->sectionViewportPosition(c) + list->columnWidth(c), list->viewport()->width())
                    << "column " << c << " is not all in view";
        EXPECT_EQ(ListFaults(list), QStringList());
        const QTreeWidgetItem* last = list->topLevelItem(list->topLevelItemCount() - 1);
        ASSERT_NE(last, nullptr);
        EXPECT_TRUE(last->text(0).endsWith(QStringLiteral("   Total Amount :")));
        EXPECT_EQ(last->foreground(0).color(), QColor(Qt::magenta));
        list->scrollToItem(last);
        testsupport::SavePicture(window, QStringLiteral("sweep_") + QLatin1String(shows) + QStringLiteral("_total"));
        window->close();
        shell::FormRegistry::global().Unload(name);
        testsupport::Settle();
    }
    EXPECT_EQ(shown.shown, QStringList());
}

// A window left out as printing nothing offers no output: no destination, print mode or
// print button.
TEST_F(ReportSweep, WindowsThatPrintNothingOfferNoOutput)
{
    SweepBoxes shown;
    for (const auto& [name, why] : kPrintsNothing) {
        SCOPED_TRACE(name.toStdString());
        QPointer<QWidget> form = shell::FormRegistry::global().Open(MenuRequest(name));
        testsupport::Settle();
        ASSERT_NE(form.data(), nullptr);
        EXPECT_EQ(qobject_cast<lib::ReportOutputWindow*>(form.data()), nullptr);
        for (const QAbstractButton* b : form->findChildren<QAbstractButton*>()) {
            const QString caption = b->text().remove(QLatin1Char('&'));
            EXPECT_FALSE(caption.contains(QLatin1String("Print"), Qt::CaseInsensitive) ||
                         caption.contains(QLatin1String("Screen")) || caption.contains(QLatin1String("File")) ||
                         caption.contains(QLatin1String("Excel")))
                << caption.toStdString();
        }
        form->close();
        shell::FormRegistry::global().Unload(name);
        testsupport::Settle();
    }
}

} // namespace
