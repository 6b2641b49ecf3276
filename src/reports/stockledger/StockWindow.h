#pragma once
// The frame of the stock ledger windows, on the register window frame: the period
// ("Start Date :", "End Date :"), the unit ("Unit :" "Base Unit", "Second Unit", "Third
// Unit"), the godown ("All" or "Selected" with the godown's name), a progress bar, and the
// destination: "Screen", "Printer" (or "Print Preview") and "File", which writes the report's
// text pages into a fixed file of the program folder, replaced by each run.
//
// A run's rows are built in FillWorkTable (after the checks) under a new key that replaces the
// window's previous run; a build that fails shows "(<label>) <number> <description>", leaves
// nothing under the new key and shows no report. Closing the window deletes its run.

#include "reports/stockledger/StockCommon.h"
#include "reports/stockledger/StockLedgerFill.h"
#include "reports/trade/RegisterWindow.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QGroupBox;
class QLayout;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace stockledger {


class StockWindow : public trade::RegisterWindow {
    Q_OBJECT
    Q_PROPERTY(qlonglong lSLID READ RunKey)
public:
    QComboBox* CboUnit;
    QGroupBox* fraGdn;
    QRadioButton* OptGdnAll;    // OptGdn(0)
    QRadioButton* OptGdnSel;    // OptGdn(1)
    QComboBox* CboGdn;          // its "Tag" property: the godown id as text ("0" all, "" none valid)

    qlonglong RunKey() const { return lSLID; }
    std::int64_t lSLID = 0;     // the key of the window's current run, 0 before the first

    // The godown combo left: an empty name empties the Tag; a name not in the master gives
    // "Godown name not found in the master." and keeps the focus.
    bool CboGdn_Validate();
    // The godown chosen (0: all); the Tag's number.
    std::int16_t ChosenGodown() const;
    // The report's "DateValues" of the window's choices.
    QString DateValues(const QString& fromWord = QStringLiteral("From date : ")) const;

protected:
    // printerCaption: "Printer" or "Print Preview" (the printer then previews);
    // fixedFile: the program folder's file "File" writes; nullptr: the file named in
    // txtFileName, as lib::ReportOutputWindow writes it.
    StockWindow(const char* name, const char* caption, const char* printerCaption, const char* fixedFile,
                QWidget* parent);
    ~StockWindow() override;

    // The choices as a build takes them.
    StockScope Scope() const;
    // "Selected" with no valid godown: "Please select Godown" (title as given), focus to the
    // combo; false.
    bool GodownChosen(const QString& title);
    // "Start Date should not be greater than end date" (title "Billing.."); false.
    bool StartNotAfterEnd();

    // Runs a read of the build; a failure shows the box of `label`, hides the progress bar
    // and gives false.
    bool Read(const QString& label, const std::function<void()>& read);

    // The report of the current run through the shipped template (rows of the run's key, the
    // window's DateValues), reading the run on as it is written while it grows.
    report::Request RunReport(const char* templateName);
    // Replaces the window's run by one written a part at a time (StkLdgrFill) from the cursor
    // `cursor` makes over the run's names: for "Screen" and a preview its first part now and
    // the rest as the report (or the list) reads on, for a printer or a file the whole run
    // first. A failure shows
    // the box of `label` (for a later part as well; the rows before it stay) and gives false:
    // nothing under a new key, the old run kept.
    bool FillRun(const QString& label, const StkLdgrFill::MakeCursor& cursor);

    // A window with a list window shows it for "Screen" instead of a report (after the checks
    // and the build).
    virtual bool ShowsList() const { return false; }
    virtual void ShowList() {}

    // Deletes the rows of a run of the window's work table (closing the window deletes its
    // last run's).
    virtual void DeleteRun(std::int64_t key);

    std::optional<bool> PrintOtherwise() override;
    report::Destination PrinterDestination() const override;
    void AfterRun(report::Destination destination, const QString& fileName) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The report's call for the next part of the window's run (report::GrowingRun::more):
    // writes it and gives true, false once the run was whole. A part that fails keeps the rows
    // before it and shows the box of the run's label once the report has stopped reading.
    std::function<bool()> MoreOfRun();

    QString fixedFile_;
    bool printerPreviews_;
    // The fill of the current run while it is written a part at a time; the report reading
    // the run holds it weakly, so a run replaced or closed stops growing.
    std::shared_ptr<StkLdgrFill> fill_;
    QString fillLabel_;
    // The rows of a report run's first part: the rows the report's first page held at the last
    // run shown, and the row that starts the next page (0 until a run has filled a page).
    int firstReportPart_ = 0;
};

// The product chosen by its code (txtPrdId, its "Tag" the product id), its name (cboProduct)
// or "&Advance Search" (frmSrchPrd).
class ProductChoice : public QObject {
    Q_OBJECT
public:
    ProductChoice(QWidget* window, QLayout* into);
    QLineEdit* txtPrdId;
    QComboBox* cboProduct;
    QPushButton* cmdAdvSrchPrd;

    // The code box left: "Product Not found" for an unknown code (the name and Tag emptied);
    // a known code shows the name.
    bool txtPrdId_Validate();
    // The name left: an empty name empties the code; "Product not found." for an unknown name.
    bool cboProduct_Validate();
    void cmdAdvSrchPrd_Click();
    std::int32_t ProductId() const;
    // "Please select a product for Ledger" (information icon, the title given) when no
    // product name is there; false.
    bool Chosen(const QString& title) const;
};

// A stock window over one product chosen in its own boxes (the stock ledger and its FIFO
// form): the product boxes, the checks before a run and the read of the product's run.
class ProductStockWindow : public StockWindow {
    Q_OBJECT
public:
    ProductChoice* product;
    QLineEdit* txtPrdId;
    QComboBox* cboProduct;
    QPushButton* cmdAdvSrchPrd;
    bool txtPrdId_Validate() { return product->txtPrdId_Validate(); }
    bool cboProduct_Validate() { return product->cboProduct_Validate(); }
    void cmdAdvSrchPrd_Click() { product->cmdAdvSrchPrd_Click(); }

protected:
    ProductStockWindow(const char* name, const char* caption, const char* printerCaption, const char* fixedFile,
                       QWidget* parent);

    // A product chosen (its box under `productTitle`), a godown when "Selected", the dates in
    // the year and the start not after the end.
    bool ProductRunChecks(const QString& productTitle);
    // The run of the chosen product (FillRun) from the cursor `cursor` makes; a product no
    // longer in the master gives an empty run.
    bool FillProductRun(const QString& label,
                        const std::function<std::unique_ptr<LedgerCursor>(const Product&, const RunNames&)>& cursor);
};

} // namespace stockledger
