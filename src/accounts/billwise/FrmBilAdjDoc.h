#pragma once
// "Bill Wise Adjustment": the window of the bill-wise service (BillWise.h). One shared window,
// the registry's single instance: a caller fills it with PopGrid and then shows it modally, or
// drives it without showing it (CmdAdjust_Click, CmdSaveClose_Click, SaveNegative, ChZero),
// and unloads it after use.
//
//   auto* w = billwise::FrmBilAdjDoc::Load();
//   w->PopGrid(s.cnMaster, s.cnYear, key, "1");
//   ui::ExecModal(*w);                        // the user adjusts; "&Save && Close" stores
//   billwise::FrmBilAdjDoc::UnloadInstance();
//
// Closing the window without "&Save && Close" still stores the document's rows, so no
// document is left without its open item: a new document its whole amount on account, an
// edited one its allocations as listed (its stored adjustments, the rest on account).
//
// Deferred save: a caller that saves the document's rows inside its own transaction sets
// SetDeferredSave(true) before showing the window. "&Save && Close" then checks and closes
// without writing, closing otherwise puts the allocations back as listed, and the caller
// saves Document() with billwise::SaveAdjustments (or SaveNegative) in its transaction.

#include "accounts/billwise/BillWise.h"
#include "platform/ui/FlexGridBindingFwd.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;

namespace ui {
class FlexGrid;
}

namespace billwise {

// The grid's columns after the fixed serial number.
enum class AdjCol { Date, DocNo, Type, Amount, DrCr, Adjusted, AgA1Id, AgA2Id, Stored };

class FrmBilAdjDoc : public QDialog {
    Q_OBJECT
public:
    explicit FrmBilAdjDoc(QWidget* parent = nullptr);
    ~FrmBilAdjDoc() override;

    // The registry's single window (made and registered on first use), and its unload.
    static FrmBilAdjDoc* Load();
    static void UnloadInstance();

    // Status "1" lists a new document's open items, allocated; "2" an edited document's;
    // "3" removes the document's rows (BillWise.h). Any other status leaves the window empty.
    // Shows no box: a failure comes back as the refusal the caller shows.
    lib::Result<> PopGrid(db::Connection& QNMst, db::Connection& QNcon, const DocKey& key, const QString& Stts);

    // "&Auto Adjust".
    void CmdAdjust_Click();
    // "&Save && Close": checks, stores (unless deferred) and closes; false, after its box,
    // when refused or failed (the window stays).
    bool CmdSaveClose_Click();
    // Shrinks the rows of an edited document that no longer covers what is applied to it;
    // false after the save's box.
    bool SaveNegative();

    void SetDeferredSave(bool deferred) { deferred_ = deferred; }
    const AdjDoc& Document() const { return doc_; }
    // True once the listed document is saved (or, deferred, its allocation settled).
    bool Settled() const { return !pending_; }

    QLabel* lblAccount;
    QLabel* lblPreAmt;
    QLabel* lblTotal;
    QLabel* lblAdjust;
    QLabel* lblUnAdjust;
    QLabel* lblAdjBy;
    ui::FlexGrid* FG;
    QCheckBox* ChZero;
    QPushButton* CmdAdjust;
    QPushButton* CmdSaveClose;

    static constexpr const char* kFormName = "FrmBilAdjDoc";

public slots:
    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowDoc();
    void CalcAdjTotals();
    void ChZero_Click();
    // Stores the rows as listed when the window goes without "&Save && Close".
    void FinishPending();
    bool Store();

    AdjDoc doc_;
    std::unique_ptr<ui::LineBinding<AdjRow, AdjCol>> binding_;
    db::Connection* year_ = nullptr;
    bool pending_ = false;
    bool deferred_ = false;
};

} // namespace billwise
