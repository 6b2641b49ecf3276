#pragma once
// "Counter Sales": the walk-in customers of a day at the counter. "&Start" opens the counter
// date's queue; F3 adds a customer through the patient dialog; lines of any waiting customer
// are typed into the one grid (each stored as a line of its customer's ticket when the cursor
// leaves its row); "&Finalise Bill" loads one ticket; "&Save" or "Save && &Print" bills it
// (CounterBill.h). The ticker under the grid scrolls the batches expiring soon; a click on its
// caption opens "Scroll Setting".
//
// The grid's rows 1 .. n hold the lines (lines_[row - 1]); one empty row follows. The window
// is a thin view over the queue (CounterQueue.h), the line figures (CounterLine.h) and the
// chooser (CounterChooser.h).

#include "entries/counter/CounterBill.h"
#include "entries/counter/CounterQueue.h"
#include "entries/counter/ExpiryTicker.h"
#include "platform/ui/Form.h"

#include <QDate>
#include <vector>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QTreeWidget;

namespace ui {
class FlexGrid;
}

namespace entries::counter {

// The grid's columns.
enum CntCol {
    kColSr = 0, kColCustNo, kColCode, kColName, kColBatch, kColExpiry, kColUnit, kColQty, kColFree, kColRate,
    kColAmount, kColDiscRate, kColDiscVal, kColTaxType, kColTaxRate, kColTaxVal, kColTotal, kColPrdId, kColAvail,
    kColUnitId, kColNoCtrl, kColRateBase, kColPrdEntId, kColMRP, kColTaxCode, kColBasMRP, kColSalCntId, kColDetId,
    kCntCols
};

class FrmSalCounter : public ui::Form {
    Q_OBJECT
public:
    explicit FrmSalCounter(QWidget* parent = nullptr);
    ~FrmSalCounter() override;

    Q_INVOKABLE void Form_Load();

    void CmdStart_Click();
    void CmdFinBil_Click();
    void CmdSave_Click();
    void CmdPrint_Click();
    void CmdCancel_Click();
    void CmdClose_Click();
    // F3: a customer through the patient dialog.
    void AddCustomer();
    void lblExpiring_Click();
    // Typing into the grid: the cell check of a value before it is written.
    bool CheckCell(int row, int col, QString& text);

    int iSpeed = 125;     // ticker interval, ms
    int iExpMnth = 3;     // ticker months ahead

    const std::vector<TicketLine>& Lines() const { return lines_; }
    CounterDay Day() const;
    QString TickerView() const;

    QDateEdit* DTPDate;
    QPushButton* CmdStart;
    QPushButton* CmdFinBil;
    QLineEdit* TxtCustNo;
    QPushButton* CmdSave;
    QPushButton* CmdPrint;
    QPushButton* CmdCancel;
    QPushButton* CmdClose;
    QTreeWidget* LVWCust;
    ui::FlexGrid* Fg;
    QLabel* LblPatName;
    QLabel* LblDrName;
    QLabel* LblGross;
    QLabel* LblNet;
    QLabel* LblToDayAmt;
    QLineEdit* TxtDiscRate;
    QLineEdit* TxtDiscVal;
    QLineEdit* TxtSTaxRate;
    QLineEdit* TxtSTaxVal;
    QLineEdit* TxtAORate;
    QLineEdit* TxtAOVal;
    QLineEdit* TxtLORate;
    QLineEdit* TxtLOVal;
    QLineEdit* txtRmk;
    QLabel* lblExpiring;
    QLabel* picExpiring;
    QTimer* Timer1;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void BuildLayout();
    void SetupCounterGrid();
    void ResetCounter();
    void SetStarted(bool started);
    // The queue view: every open line of the day.
    void ShowQueue();
    void FillPendingList();
    void FillGrid(std::vector<TicketLine> lines);
    void ShowRow(int row);
    void ShowTotals();
    void RefreshCustAmt();
    CounterFooter Footer() const;
    void FooterEdited(int field);
    // Cursor leaving a row: stores it (false keeps the cursor there).
    bool CheckAndSaveLine(int row);
    void DeleteRow(int row);
    void CellEdited(int row, int col);
    bool ProductFill(int row, std::int32_t prdId);
    bool ChooseBatch(int row);
    bool SaveBill(bool print);
    void PrintBill(std::int32_t spId);
    void FillExpList();
    void TickerTick();

    std::vector<TicketLine> lines_;
    bool blnStarted = false;
    bool blnFinalise = false;
    std::int32_t lngSalCntId = 0;
    int intTaxBase = 0;
    int intPrevRow = 1;
    int intLastEdit = -1;
    double remembered_[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    bool filling_ = false;
    int dropRow_ = 0;   // a row left without its product, deleted once its edit is stored
    TickerText ticker_;
    QString tickerView_;
};

} // namespace entries::counter
