#pragma once
// The product search windows, all captioned "Search Product": a name and a code box that take
// the pattern rule (ProductSearch.h) and a list of the products found. frmSrchPrd offers just
// that; frmSrchPrdAll and frmSrchMultiPrd add searches by name parts, extra-field values and
// source, and frmSrchMultiPrd lets the user check several products.
//
// The windows hand the chosen product back in ProductHandOver's lngSelPrdId (and the checked
// ones, joined by ",", in strSelPrdIds): 0 (and "") from the moment a window opens and
// whenever it closes without a choice, by Cancel, Escape or the title bar's close.

#include "masters/ProductPartStore.h"
#include "masters/ProductSearch.h"
#include "platform/db/Connection.h"

#include <QDialog>
#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace ui {
class FlexGrid;
}

namespace masters {

class ProductSearchForm : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Pattern, All, Multi };

    QLineEdit* txtPrdName;
    QLineEdit* txtPrdCode;
    std::array<QRadioButton*, 2> optPrdSel{};   // "Product &Name", "Product &Code"
    QLabel* Label1;
    QTreeWidget* lvwPrd;                        // Product Code, Product Name, Product Id
    QPushButton* cmdOk;
    QPushButton* cmdCancel;

    // The filters of frmSrchPrdAll and frmSrchMultiPrd (nullptr in frmSrchPrd).
    QGroupBox* fr1 = nullptr;
    std::array<QComboBox*, kPartCount> cmbPrd{};
    std::array<QLabel*, kPartCount> lbl{};
    QPushButton* cmdShow1 = nullptr;
    QGroupBox* fr2 = nullptr;
    ui::FlexGrid* Fg = nullptr;                 // Sr., Extra Field, value, PrdFldId, FldValid
    QPushButton* cmdShow2 = nullptr;
    QGroupBox* fr3 = nullptr;
    QLineEdit* txtPrdSrc = nullptr;             // the source's code; its account id in the Tag
    QComboBox* cmbPrdSrc = nullptr;
    QCheckBox* ChSelAll = nullptr;              // frmSrchMultiPrd only

    // The product whose line is chosen; 0 while the list is empty.
    std::int32_t CurrentId() const { return current_; }

    Q_INVOKABLE void Form_Load();

    // Leaving a pattern box: the search, or the refusal of a misplaced "?" (false).
    bool txtPrd_Validate(QLineEdit* box);
    void optPrdSel_Click(int index);
    void cmdOk_Click();
    void cmdCancel_Click();
    // A line double-clicked, or Enter on it.
    void lvwPrd_DblClick();
    // Leaving a part list: its part's id in its Tag, or the refusal of an unknown name.
    bool cmbPrd_Validate(int part);
    void EnbShow1();
    void cmdShow1_Click();
    void cmdShow2_Click();
    // Leaving the source code box or the source name list.
    bool Source_Validate(bool byCode);
    void ChSelAll_Click();

protected:
    ProductSearchForm(Kind kind, const char* name, QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    db::Connection& cn();
    void fillList(const std::vector<FoundProduct>& rows, bool sortingOff);
    void PopUpData();
    void failed(const char* label, const std::exception& e);
    bool patternKey(QLineEdit* box, const QString& typed) const;

    Kind kind_;
    std::int32_t current_ = 0;
    db::Connection own_;      // frmSrchPrd and frmSrchMultiPrd read through a connection of their own
    bool placed_ = false;
};

} // namespace masters
