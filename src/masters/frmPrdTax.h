#pragma once
// "Product Tax": for one product, per effective date, a rate or a fixed value for each tax of
// the tax list. The product master hands the product over in intId and shows the window
// modal. The grid has one row per tax; a rate typed above 0 sets the row's value to 0 and a
// value above 0 its rate, so a saved row carries one of them; rows of zeros are not saved.

#include "masters/DatedSetWindow.h"
#include "masters/ProductTaxStore.h"

namespace ui {
class FlexGrid;
}

namespace masters {

class frmPrdTax : public DatedSetWindow {
    Q_OBJECT
public:
    explicit frmPrdTax(QWidget* parent = nullptr);

    ui::FlexGrid* Fg;   // Sr., Tax Name, Tax Rate, Tax Value, TaxId

    Q_INVOKABLE void Form_Load();
    void ResetTaxWindow();
    // The figures of the date in dtpDate (zeros where it has none).
    void LoadTaxesOfDate();
    // One row per tax with rate and value "0".
    void FillTaxTemplate();

    void cmdSave_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void CmdSearch_Click();

    // The lines as the grid holds them.
    std::vector<TaxLine> EnteredLines() const;

protected:
    bool HasSet(const QDate& date) override;
    void LoadSetOfDate() override { LoadTaxesOfDate(); }
    void StartNewSet() override;
    void DateChanged() override;

private:
    void ShowLines(const std::vector<TaxLine>& lines, bool figures);
    bool ValidateCell(int row, int col, QString& text);
    void CellEdited(int row, int col, const QString& text);
};

} // namespace masters
