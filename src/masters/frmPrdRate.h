#pragma once
// "Product Rate": the date-effective rates of one product in one of its units, kept as sets
// per effective date: a general purchase and sales rate, a rate pair per party and per
// godown. The product master hands the product over in intId and shows the window modal; it
// opens on the product's latest set. Search lists the dates of the unit chosen; Edit and Save
// replace the set of the date and unit shown; Delete removes it.

#include "masters/DatedSetWindow.h"
#include "masters/ProductRateStore.h"

#include <memory>

class QComboBox;
class QLineEdit;

namespace ui {
class FlexGrid;
}

namespace masters {

class frmPrdRate : public DatedSetWindow {
    Q_OBJECT
public:
    explicit frmPrdRate(QWidget* parent = nullptr);
    ~frmPrdRate() override;

    QComboBox* CboUnit;        // the product's three units (item data UnitId; 0 for a missing unit)
    QLineEdit* txtPurRate;
    QLineEdit* txtSalRate;
    ui::FlexGrid* Fg;          // parties: Sr., Party Code, Party Name, Purchase rate, Sales Rate, ActId
    ui::FlexGrid* FgGdn;       // godowns: Sr., Godown Code, Godown Name, Purchase rate, Sales Rate, GdnId

    Q_INVOKABLE void Form_Load();
    void FillRateLists();
    void ResetRateWindow();
    // The latest set of the product.
    void LoadLatestRates();
    // The set of the date in dtpDate and the unit chosen.
    void LoadRatesOfDate();

    void cmdSave_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void CmdSearch_Click();

    // The unit of the chosen entry (0: none or an empty entry).
    std::int16_t SelectedUnit() const;
    // The set as the controls hold it.
    RateSet EnteredSet() const;

    class RateGrid;

protected:
    bool HasSet(const QDate& date) override;
    void LoadSetOfDate() override { LoadRatesOfDate(); }
    void StartNewSet() override;
    void NewSetDeclined() override;
    void DateChanged() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowSet(const RateSet& set);
    void BrowseState(bool setShown);
    void EntryState();

    std::unique_ptr<RateGrid> parties_;
    std::unique_ptr<RateGrid> godowns_;
    int unitAtFocus_ = 0;   // CboUnit's entry when it last got the focus
};

} // namespace masters
