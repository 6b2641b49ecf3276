#pragma once
// "Profit Share Distribution": each capital account's share of the profit in percent (Fg,
// with their total in LblNet) and, for the chosen account, its split over the cost centres
// (FgCost), kept in ActExt of the company's masters file, one row per account and cost centre.
// A share typed into Fg is then split in FgCost; leaving FgCost checks that the split adds up
// to the account's share (to the paisa) and stores it. The window closes only while the shares
// add up to 100 (or when the company has no capital account); a share typed but not yet split
// is asked for its split first. Share cells take digits and one point.

#include "platform/ui/Form.h"

#include <cstdint>

class QLabel;
class QPushButton;

namespace ui {
class FlexGrid;
}

namespace finals {

class FrmProfitShrDist11 : public ui::Form {
    Q_OBJECT
public:
    explicit FrmProfitShrDist11(QWidget* parent = nullptr);

    Q_INVOKABLE void Form_Load();

    ui::FlexGrid* Fg;
    ui::FlexGrid* FgCost;
    QLabel* LblNet;
    QPushButton* CmdClose;

    // The split of the chosen account checked and stored; false after the box, the focus
    // then stays in FgCost.
    bool FgCost_Validate();
    // The closing check of the total; false after its box.
    bool CheckShareTotal();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void SetupShareGrids();
    void LoadShareGrids();
    void DisplayShare();
    void ShowShareTotal();
    void SaveShare();
    void TakeAccount(int row);
    void FocusChanged(QWidget* old, QWidget* now);

    std::int32_t selected_ = 0;   // the account whose split FgCost shows
    double share_ = 0;            // the share its split must add up to
    bool typed_ = false;          // a share typed in Fg and not yet stored
    bool loading_ = false;
};

} // namespace finals
