#pragma once
// "Opening Stock": the opening lines of one godown and one cost centre, typed into the grid FG
// (product by code or by type-ahead name, batch, expiry, quantities, unit, rates, MRP, tax),
// shown fifteen a page from the stored lines, searched, removed and saved (SaveOpStk), filled
// from OpeningStock.xls (PopulateExcelData) and printed (RptPhrmStock).
//
// The grid's columns: 0 Sr., 1 code, 2 name, 3 batch, 4 expiry, 5 Qty, 6 Free Qty, 7 unit,
// 8 Rate, 9 Stockist Rate, 10 Retailer Rate, 11 MRP, 12 tax type, 13 tax rate, 14 tax value,
// 15 value; hidden 16 PrdId, 17 UnitId, 18 OpStkId, 19 PrdEntId, 20 tax type number,
// 21 the line's opening movement. The last row is the empty row for a new line.

#include "entries/openstock/OpeningStock.h"
#include "entries/openstock/PrdNamePages.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace ui {
class FlexGrid;
}

namespace entries {

class FrmOpStkPhrm : public QWidget {
    Q_OBJECT
public:
    explicit FrmOpStkPhrm(QWidget* parent = nullptr);

    void CmdShow_Click();
    void CmdEdit_Click();
    void CmdSave_Click();
    void CmdCancel_Click();
    void CmdPrint_Click();
    void CmdClose_Click();
    void cmdExcel_Click();
    void CmdSearch_Click();

    // The grid's line of a row, and a line written into a row.
    OpStkLine ReadLine(int row) const;
    void WriteLine(int row, const OpStkLine& line);

    QComboBox* CboCost;
    QComboBox* CboGdn;
    QPushButton* CmdShow;
    QPushButton* CmdEdit;
    QPushButton* CmdSave;
    QPushButton* CmdCancel;
    QPushButton* CmdPrint;
    QPushButton* CmdClose;
    QPushButton* cmdExcel;
    QLineEdit* TxtFrom;
    QLineEdit* TxtTo;
    QComboBox* CboSrchPrd;
    QPushButton* CmdSearch;
    QProgressBar* PrgBar1;
    ui::FlexGrid* FG;
    QLabel* lblTotQty;
    QLabel* LblTotAmt;

private:
    // The window (FrmOpStkPhrm.cpp).
    void FormatGrid();
    void LoadLists();
    void ResetWindow();
    void EmptyGrid();
    bool ValidateCombo(QComboBox* box, bool godown);
    std::int32_t GdnId() const;
    std::int32_t CostId() const;
    void FillNextPage();
    void MoreLines();
    void FillVisible();
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool FindPrdRow(int from, int to, std::int32_t prdId);
    void ShowTotals();
    bool TakesKeys() const { return !(blnViewMode && blnShown); }

    // The line entry (FrmOpStkPhrm_Grid.cpp).
    void ConnectGrid();
    void GridKeyPress(int& key);
    void GridKeyDown(int& key);
    bool ValidateCell(int row, int col, QString& text);
    bool FillPrdByCode(int row, QString& text);
    bool FillPrdByName(int row, QString& text);
    bool ValidateQty(int row, QString& text);
    bool ValidateUnit(int row, QString& text);
    bool ValidateTaxType(int row, QString& text);
    void FillProduct(int row, std::int32_t prdId, bool byName);
    void EmptyProduct(int row);
    bool IsPrdDup(int row, std::int32_t prdId) const;
    void AppendRowRule();
    void NumberRows();
    void RemoveRow(int row);
    void OpenNameEditor(int key);
    void RefillNames(QComboBox* combo);
    double LineRate(std::int32_t prdId, std::int32_t unitId) const;
    void SetValueCells(int row, bool recomputeTax, bool roundTax);
    double Num(int row, int col) const;
    void UpdTotals(double qty, double amount);
    bool BatchAllows(int row, std::int32_t unitId, double newQty) const;

    bool blnShown = false;
    bool blnViewMode = true;
    bool refilling_ = false;   // Show is filling the grid anew
    std::int32_t lngLastGdnId = 0;
    std::int32_t lngLastCostId = 0;
    int loaded_ = 0;          // stored lines shown so far
    int stored_ = 0;          // stored lines of the shown godown and cost centre
    double totQty_ = 0;
    double totAmt_ = 0;
    std::vector<OpStkRemoved> removed_;
    bool edited_ = false;     // a line typed or removed since the lines were emptied
    QByteArray mark_;         // the shown godown and cost centre's stored lines (OpStkMark)
    std::vector<std::pair<QString, std::int32_t>> units_;   // the unit list of the line being edited
    QPointer<QComboBox> namesHooked_;
    PrdNamePages names_;       // the product names of the grid's name editor
    PrdNamePages srchNames_;   // the product names of CboSrchPrd
};

} // namespace entries
