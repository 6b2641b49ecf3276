/*
 * Gives the stock ledger windows their common criteria, their checks and the way from a run to a
 * list, a preview, a printer or a text file. FillRun starts a StkLdgrFill and takes its key into
 * lSLID; RunReport filters the template on that key and, while the run is unfinished, gives the
 * report a function that writes the next part. The window owns the fill and reports hold it
 * weakly, so its lifetime decides how long a report can grow. Chosen godown and product ids are
 * kept in the "Tag" property of their boxes, set when a box is validated and read when a run
 * starts.
 */
#include "reports/stockledger/StockWindow.h"

#include "lib/AppState.h"
#include "lib/LeaveChecks.h"
#include "lib/LibErrors.h"
#include "lib/ReportConnections.h"
#include "masters/ProductHandOver.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFile.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ShippedTemplates.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/MsgBox.h"
#include "reports/stockledger/StockCommon.h"
#include "shell/frame/FormRegistry.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

// The stock ledgers' shipped templates are compiled into the reports library.
static void InitStockLedgerResources()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, which is why this function stands outside
    // stockledger.
    Q_INIT_RESOURCE(stockledger_reports);
}

namespace stockledger {

namespace {

// The property that carries the chosen id as text beside what the clerk sees. Unset or empty, it
// reads as 0, which is no choice.
const char* const kTag = "Tag";

void Info(const QString& text, const QString& title)
{
    ui::MsgBox(text, ui::vbInformation, title);
}

// A look-up of the windows; a failing one shows the library's box and finds nothing.
template <class T, class F>
T LookUp(F&& read)
{
    try {
        return read();
    } catch (const std::exception& e) {
        lib::ShowNamedInfoBox(QStringLiteral("GetScalar"), e);
        // This is 0 for an id and empty for a name or a list. The validating methods therefore
        // treat a failed look-up as not found and show their own message after the library's box.
        return T();
    }
}

} // namespace

// The printer caption also decides what that choice does: exactly "Printer" prints, and any other
// caption opens a preview. A null fixedFile becomes an empty name, which leaves the file name box
// in use.
StockWindow::StockWindow(const char* name, const char* caption, const char* printerCaption, const char* fixedFile,
                         QWidget* parent)
    : trade::RegisterWindow(name, caption, QStringLiteral("dd/MM/yyyy"), parent),
      fixedFile_(fixedFile ? QString::fromLatin1(fixedFile) : QString()),
      printerPreviews_(QLatin1String(printerCaption) != QLatin1String("Printer"))
{
    SetPeriodCaptions(QStringLiteral("Start Date :"), QStringLiteral("End Date :"));
    auto* form = new QFormLayout;
    CboUnit = new QComboBox(this);
    CboUnit->setObjectName(QStringLiteral("CboUnit"));
    // Scope passes on the position and not the text, so the order matters: 0 is the base unit, 1
    // the second and 2 the third.
    CboUnit->addItems({QStringLiteral("Base Unit"), QStringLiteral("Second Unit"), QStringLiteral("Third Unit")});
    form->addRow(QStringLiteral("Unit :"), CboUnit);
    Criteria()->addLayout(form);

    fraGdn = new QGroupBox(QStringLiteral("Godown"), this);
    fraGdn->setObjectName(QStringLiteral("fraGdn"));
    OptGdnAll = new QRadioButton(QStringLiteral("All"), fraGdn);
    OptGdnAll->setObjectName(QStringLiteral("OptGdnAll"));
    OptGdnSel = new QRadioButton(QStringLiteral("Selected"), fraGdn);
    OptGdnSel->setObjectName(QStringLiteral("OptGdnSel"));
    CboGdn = new QComboBox(fraGdn);
    CboGdn->setObjectName(QStringLiteral("CboGdn"));
    CboGdn->setEditable(true);
    // A typed name is looked up in the master but not added to the list.
    CboGdn->setInsertPolicy(QComboBox::NoInsert);
    auto* gdnRow = new QHBoxLayout(fraGdn);
    gdnRow->addWidget(OptGdnAll);
    gdnRow->addWidget(OptGdnSel);
    gdnRow->addWidget(CboGdn, 1);
    Criteria()->addWidget(fraGdn);
    CboGdn->addItems(LookUp<QStringList>([] { return GodownNames(); }));
    // Filling a combo box selects its first entry; this takes the selection away so that no godown
    // looks chosen.
    CboGdn->setCurrentIndex(-1);
    CboGdn->setProperty(kTag, QStringLiteral("0"));
    // Going to All drops the stored id. After a return to Selected the godown has to be validated
    // again before a run, even if its name still stands in the box.
    connect(OptGdnAll, &QRadioButton::toggled, this, [this](bool on) {
        CboGdn->setEnabled(!on);
        if (on)
            CboGdn->setProperty(kTag, QStringLiteral("0"));
    });
    OptGdnAll->setChecked(true);
    CboGdn->setEnabled(false);
    lib::ValidateOnLeave(CboGdn, [this] { return CboGdn_Validate(); });

    AddProgressBar();

    fraOutPut->setTitle(QStringLiteral("Destination"));
    optScreen->setText(QStringLiteral("Screen"));
    optPrinter->setText(QString::fromLatin1(printerCaption));
    optFile->setText(QStringLiteral("File"));
    if (!fixedFile_.isEmpty())
        txtFileName->hide();
    cmdClose->setText(QStringLiteral("&Cancel"));
    cmdClose->setObjectName(QStringLiteral("cmdCancel"));
    lblRpt->hide();
}

StockWindow::~StockWindow() = default;

// Turns the typed name into an id in the tag. An empty box passes, so the clerk can leave it, and
// GodownChosen asks for the godown before a run. An unknown name stores 0 and fails.
bool StockWindow::CboGdn_Validate()
{
    const QString text = CboGdn->currentText();
    if (text.trimmed().isEmpty()) {
        CboGdn->setProperty(kTag, QString());
        return true;
    }
    const std::int16_t id = LookUp<std::int16_t>([&] { return GodownIdByName(text); });
    CboGdn->setProperty(kTag, QString::number(id));
    if (id == 0) {
        Info(QStringLiteral("Godown name not found in the master."), QStringLiteral("Validation Message"));
        return false;
    }
    return true;
}

// The tag counts only while Selected is ticked; otherwise the answer is 0, meaning all godowns.
std::int16_t StockWindow::ChosenGodown() const
{
    return OptGdnSel->isChecked() ? std::int16_t(CboGdn->property(kTag).toString().toInt()) : std::int16_t(0);
}

QString StockWindow::DateValues(const QString& fromWord) const
{
    return DateValuesText(DTPFrDt->date(), DTPToDt->date(), ChosenGodown(), CboGdn->currentText(), fromWord);
}

StockScope StockWindow::Scope() const
{
    return ScopeOf(DTPFrDt->date(), DTPToDt->date(), ChosenGodown(), CboUnit->currentIndex());
}

bool StockWindow::GodownChosen(const QString& title)
{
    // Tests the stored id and not the text, so a name that was not found counts as no choice.
    if (OptGdnSel->isChecked() && CboGdn->property(kTag).toString().toInt() == 0) {
        Info(QStringLiteral("Please select Godown"), title);
        CboGdn->setFocus();
        return false;
    }
    return true;
}

bool StockWindow::StartNotAfterEnd()
{
    // Equal dates pass and give a period of one day.
    if (DTPFrDt->date() > DTPToDt->date()) {
        Info(QStringLiteral("Start Date should not be greater than end date"), QStringLiteral("Billing.."));
        return false;
    }
    return true;
}

// Runs `read` with the progress bar showing and turns an exception into a box under `label`. On
// success the bar is left showing, and hiding it falls to a later step.
bool StockWindow::Read(const QString& label, const std::function<void()>& read)
{
    PrgBar1->show();
    try {
        read();
        return true;
    } catch (const std::exception& e) {
        PrgBar1->hide();
        lib::ShowNamedInfoBox(label, e);
        return false;
    }
}

// Builds the fill in a local and takes it over only once its start has succeeded. After a failure
// fill_, fillLabel_ and lSLID are still those of the run before.
bool StockWindow::FillRun(const QString& label, const StkLdgrFill::MakeCursor& cursor)
{
    std::shared_ptr<StkLdgrFill> fill;
    const bool read = Read(label, [&] {
        lib::AppState& s = App::state();
        const bool listed = ShowsList() && optScreen->isChecked();
        // A list starts with its own first page. A report starts with the number AfterRun learned
        // from an earlier preview, or with the default while none is known.
        const int firstPart = listed               ? StkLdgrFill::kFirstPart
                              : firstReportPart_ > 0 ? firstReportPart_
                                                     : StkLdgrFill::kFirstReportPart;
        // lSLID is still the previous run's key here; the new one replaces it below.
        fill = std::make_shared<StkLdgrFill>(s.cnDataWork, RunNames::Read(s.cnDatSet, s.cnMaster, s.intNewId), cursor,
                                             lSLID, firstPart);
        // Only output that is looked at on screen can begin with a part of the run. Direct
        // printing and a file need every row, so for them the run is written whole at once.
        const bool onScreen = optScreen->isChecked() || (optPrinter->isChecked() && printerPreviews_);
        fill->Start(!onScreen);
    });
    if (!read)
        return false;
    fill_ = std::move(fill);
    fillLabel_ = label;
    lSLID = fill_->Key();
    return true;
}

void StockWindow::AfterRun(report::Destination destination, const QString&)
{
    // A report run again reads at once the rows its first page held the last time and the row
    // that starts the next page: a first part of as many rows is all its first screen waits
    // for. Only a page the run filled tells what a page holds.
    const report::ReportPreview* preview = LastPreview();
    // The fill must be the one behind the run just shown, or its row count would say nothing about
    // this page.
    if (destination != report::Destination::Window || !preview || !fill_ || fill_->Key() != lSLID)
        return;
    const report::Report& shown = preview->report();
    if (!shown.EnsurePage(0))
        return;
    int rows = 0;
    // Only detail items stand for rows of the run; headings and totals on the page are not
    // counted.
    for (const report::Item& item : shown.LaidSoFar().pages.front().items)
        rows += item.kind == report::ItemKind::Detail ? 1 : 0;
    // With 40 detail rows on the page and 100 written, the next first part is 41. With just 40
    // written, the run may have ended before the page was full, so the earlier figure stays.
    if (rows > 0 && fill_->Written() > rows)
        firstReportPart_ = rows + 1;
}

std::function<bool()> StockWindow::MoreOfRun()
{
    // The fill goes with the window's next run or with the window: a report still reading
    // then finds the run ended.
    return [fill = std::weak_ptr<StkLdgrFill>(fill_), self = QPointer<StockWindow>(this), label = fillLabel_] {
        // Holding the fill here keeps it alive through Step, even if the window lets go of it
        // meanwhile.
        const std::shared_ptr<StkLdgrFill> f = fill.lock();
        if (!f || f->Whole() || f->Failed())
            return false;
        if (const std::optional<lib::LibError> err = lib::Attempt([&] { f->Step(); })) {
            // The box waits for the event loop, so it opens after the report's read has returned
            // and not in the midst of it. With the window as context, the call is dropped if the
            // window is destroyed first.
            if (self)
                QTimer::singleShot(0, self, [label, e = *err] { lib::ShowNamedInfoBox(label, e); });
            return false;
        }
        // Also true after the step that completes the run; the next call then finds it whole and
        // answers false.
        return true;
    };
}

report::Request StockWindow::RunReport(const char* templateName)
{
    // Has to come before the request is made, since the template is found by its resource path.
    InitStockLedgerResources();
    report::Request rq = report::ShippedRequest(QStringLiteral(":/reports/stockledger"), QString::fromLatin1(templateName));
    rq.filter.Where(QStringLiteral("SLId"), report::Op::Equal, qlonglong(lSLID));
    rq.formulas.Set(QStringLiteral("DateValues"), DateValues());
    // A run already whole is read as an ordinary one. The key test makes sure that the parts still
    // to come belong to the run the report is filtered on.
    if (fill_ && fill_->Key() == lSLID && !fill_->Whole())
        rq.growing = report::GrowingRun{QStringLiteral("TempId"), MoreOfRun()};
    return rq;
}

// Handles the list on screen and the file of fixed name. An empty result means neither applies,
// true that the output was made, and false that a check, the run or the writing stopped it.
std::optional<bool> StockWindow::PrintOtherwise()
{
    if (ShowsList() && optScreen->isChecked()) {
        // The checks come first, so a refused criterion starts no run.
        if (!Checks() || !FillWorkTable())
            return false;
        ShowList();
        return true;
    }
    if (!optFile->isChecked() || fixedFile_.isEmpty())
        return std::nullopt;
    const QString path = sys::InProgramFolder(fixedFile_);
    try {
        const std::optional<report::Request> rq = ReportRequest();
        // No request means that there is nothing to write; the bar is hidden and no further box is
        // shown here.
        if (!rq) {
            PrgBar1->hide();
            return false;
        }
        report::Report::Prepare(*rq, lib::ReportConnections()).WriteText(path);
    } catch (const report::MissingTemplateError& e) {
        // Has its own handler so that a missing template is named itself and not reported as an
        // output file that could not be written.
        ui::MsgBox(QStringLiteral("Following file is missing.\n\n") + e.path(), ui::vbInformation,
                   QStringLiteral("Information message"));
        PrgBar1->hide();
        return false;
    } catch (const std::exception&) {
        ui::MsgBox(QStringLiteral("The file \"") + path + QStringLiteral("\" could not be written."), ui::vbExclamation,
                   QStringLiteral("Information message"));
        PrgBar1->hide();
        return false;
    }
    PrgBar1->hide();
    report::AnnounceReportFile(path);
    return true;
}

report::Destination StockWindow::PrinterDestination() const
{
    return printerPreviews_ ? report::Destination::Window : report::Destination::Printer;
}

void StockWindow::DeleteRun(std::int64_t key)
{
    DeleteStkLdgrRun(App::state().cnDataWork, key);
}

void StockWindow::closeEvent(QCloseEvent* event)
{
    // The fill goes first, so that a report still open cannot have another part written under this
    // key once its rows are deleted.
    fill_.reset();
    try {
        DeleteRun(lSLID);
        // Cleared only after the rows are gone. If the deletion throws, the key stays, the box is
        // shown and the window closes all the same.
        lSLID = 0;
    } catch (const std::exception& e) {
        lib::ShowNamedInfoBox(QStringLiteral("(Form Unload)"), e);
    }
    trade::RegisterWindow::closeEvent(event);
}

// Two ways to name one product, by code or by name, with a search form as a third. Each way that
// finds a product fills both boxes and stores the id in the tag of txtPrdId, the one place
// ProductId reads.
ProductChoice::ProductChoice(QWidget* window, QLayout* into) : QObject(window)
{
    txtPrdId = new QLineEdit(window);
    txtPrdId->setObjectName(QStringLiteral("txtPrdId"));
    cboProduct = new QComboBox(window);
    cboProduct->setObjectName(QStringLiteral("cboProduct"));
    cboProduct->setEditable(true);
    cboProduct->setInsertPolicy(QComboBox::NoInsert);
    cboProduct->addItems(LookUp<QStringList>([] { return ProductNames(); }));
    cboProduct->setCurrentIndex(-1);
    cmdAdvSrchPrd = new QPushButton(QStringLiteral("&Advance Search"), window);
    cmdAdvSrchPrd->setObjectName(QStringLiteral("cmdAdvSrchPrd"));
    cmdAdvSrchPrd->setAutoDefault(false);
    auto* form = new QFormLayout;
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(txtPrdId);
    codeRow->addWidget(cmdAdvSrchPrd);
    form->addRow(QStringLiteral("Product Code:"), codeRow);
    form->addRow(QStringLiteral("Product Name:"), cboProduct);
    if (auto* box = qobject_cast<QBoxLayout*>(into))
        box->insertLayout(0, form);
    lib::ValidateOnLeave(txtPrdId, [this] { return txtPrdId_Validate(); });
    lib::ValidateOnLeave(cboProduct, [this] { return cboProduct_Validate(); });
    connect(cmdAdvSrchPrd, &QPushButton::clicked, this, &ProductChoice::cmdAdvSrchPrd_Click);
}

bool ProductChoice::txtPrdId_Validate()
{
    const QString code = txtPrdId->text();
    if (code.trimmed().isEmpty())
        return true;
    const std::int32_t id = LookUp<std::int32_t>([&] { return ProductIdByCode(code); });
    if (id == 0) {
        Info(QStringLiteral("Product Not found"), QStringLiteral("Validation Message"));
        // An unknown code also clears the name and the id, so that no earlier product stays chosen
        // behind it.
        cboProduct->setCurrentText(QString());
        txtPrdId->setProperty(kTag, QString());
        return false;
    }
    cboProduct->setCurrentText(LookUp<QString>([&] { return ProductName(id); }));
    txtPrdId->setProperty(kTag, QString::number(id));
    return true;
}

bool ProductChoice::cboProduct_Validate()
{
    const QString name = cboProduct->currentText();
    if (name.trimmed().isEmpty()) {
        // Emptying the name gives up the product altogether: the code and the stored id go with
        // it.
        txtPrdId->clear();
        txtPrdId->setProperty(kTag, QString());
        return true;
    }
    const std::int32_t id = LookUp<std::int32_t>([&] { return ProductIdByName(name); });
    if (id == 0) {
        Info(QStringLiteral("Product not found."), QStringLiteral("Validation Message"));
        txtPrdId->clear();
        txtPrdId->setProperty(kTag, QString());
        return false;
    }
    txtPrdId->setText(LookUp<QString>([&] { return ProductCode(id); }));
    txtPrdId->setProperty(kTag, QString::number(id));
    return true;
}

void ProductChoice::cmdAdvSrchPrd_Click()
{
    // The search form hands its choice over through this shared object. It is set to 0 first, so
    // that a choice left from an earlier search is not taken for a new one.
    masters::ProductHandOver::Get().lngSelPrdId = 0;
    shell::FormRegistry::global().Open(shell::OpenRequest(QStringLiteral("frmSrchPrd"), shell::OpenMode::Modal));
    const std::int32_t id = masters::ProductHandOver::Get().lngSelPrdId;
    // Leaving the search without a choice gives id 0, which empties both boxes and so drops the
    // product chosen before.
    txtPrdId->setText(id > 0 ? LookUp<QString>([&] { return ProductCode(id); }) : QString());
    txtPrdId->setProperty(kTag, QString::number(id));
    cboProduct->setCurrentText(id > 0 ? LookUp<QString>([&] { return ProductName(id); }) : QString());
}

std::int32_t ProductChoice::ProductId() const
{
    // An empty or unset tag gives 0, which stands for no product.
    return std::int32_t(txtPrdId->property(kTag).toString().toInt());
}

bool ProductChoice::Chosen(const QString& title) const
{
    if (cboProduct->currentText().trimmed().isEmpty()) {
        Info(QStringLiteral("Please select a product for Ledger"), title);
        return false;
    }
    return true;
}

ProductStockWindow::ProductStockWindow(const char* name, const char* caption, const char* printerCaption,
                                       const char* fixedFile, QWidget* parent)
    : StockWindow(name, caption, printerCaption, fixedFile, parent)
{
    SetStartGeometry(3000, 1000, 7530, 5115);
    product = new ProductChoice(this, Criteria());
    // Second pointers to the boxes that ProductChoice made, so that they can be reached from the
    // window directly.
    txtPrdId = product->txtPrdId;
    cboProduct = product->cboProduct;
    cmdAdvSrchPrd = product->cmdAdvSrchPrd;
}

bool ProductStockWindow::ProductRunChecks(const QString& productTitle)
{
    // The tests stop at the first that fails, so the clerk sees one message at a time: product,
    // godown, financial period, then the order of the dates.
    return product->Chosen(productTitle) && GodownChosen(QStringLiteral("Message..")) && DatesInYear() &&
           StartNotAfterEnd();
}

bool ProductStockWindow::FillProductRun(
    const QString& label, const std::function<std::unique_ptr<LedgerCursor>(const Product&, const RunNames&)>& cursor)
{
    // Captures by reference, so it may be called only while FillRun is running. An exception in
    // reading the product ends up in the box under `label`.
    return FillRun(label, [&](const RunNames& names) {
        const std::optional<Product> p = ReadProduct(App::state().cnMaster, product->ProductId());
        // A product that is not found gives a cursor over no parts instead of an error.
        return p ? cursor(*p, names) : PartsCursor(0, {});
    });
}

} // namespace stockledger
