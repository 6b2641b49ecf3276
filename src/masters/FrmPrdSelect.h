#pragma once
// "Product Selection": the product chooser of the batch-wise entry forms. A frameless window
// laid over the caller's grid cell (or under its label lblPrdName), so the user seems to type
// into the cell: a list of every product name, or with F2 lists narrowed by main and sub
// group. The product box is a search box: typing goes into it and the list follows; Select
// takes the product it names or, for a text naming none, the first the list shows for it, and
// hands the product back through hidden boxes; Close or Escape hands back nothing. The window is loaded hidden at login, unloaded at a change of company and loaded
// anew after every product save, so its lists are read only then.
//
// The caller's side, in one call:
//
//   const masters::PickedName pick = masters::PickProduct(this, FG, keyAscii, FG->Text());
//   if (pick.name.isEmpty()) ... nothing chosen
//
// or by hand: txtPrd seeded (StartText), frmMe and fgMe set, ShowPicker(), then the boxes
// txtPrd (empty: nothing chosen), txtPrdId, TxtPrdCode, TxtUnit1 and TxtNoCtl read.

#include "masters/ProductPartStore.h"
#include "platform/ui/FlexGrid.h"

#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace masters {

class FrmPrdSelect : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QWidget* frmMe MEMBER frmMe)
    Q_PROPERTY(ui::FlexGrid* fgMe MEMBER fgMe)
public:
    explicit FrmPrdSelect(QWidget* parent = nullptr);

    QWidget* frmMe = nullptr;       // the calling window
    ui::FlexGrid* fgMe = nullptr;   // its line grid, or none

    // Hand-over boxes, hidden.
    QLineEdit* txtPrd;      // in: the start text; out: the list's text at Select, "" for nothing
    QLineEdit* txtPrdId;    // "0" when nothing was chosen
    QLineEdit* TxtPrdCode;
    QLineEdit* TxtUnit1;
    QLineEdit* TxtUnit2;
    QLineEdit* TxtUnit3;
    QLineEdit* TxtNoCtl;
    QLineEdit* TxtLeft;
    QLineEdit* TxtTop;

    QComboBox* cmbPrd;       // every product, sorted
    QComboBox* CmbPrdAdv;    // the products of the chosen group
    QComboBox* CmbMGroup;
    QComboBox* CmbGroup;
    std::array<QComboBox*, kPartCount> cmbPrdPart{};   // cmbPrd1 .. cmbPrd5, hidden
    QLabel* lblMnGr;
    QLabel* lblSubGr;
    QLabel* LblPrd;
    QPushButton* CmdF2;
    QPushButton* CmdSelect;
    QPushButton* CmdClose;

    // The start text a key gives: Space the cell's text, Backspace the text less its last
    // character, any other key its character in capitals.
    static QString StartText(int keyAscii, const QString& cellText);

    Q_INVOKABLE void Form_Load();
    // Places and resets the window (each showing starts in the normal layout) and shows it
    // modal; returns when it hides itself.
    void ShowPicker();
    void Form_Activate();

    void ShowAdvance();
    void ShowNormal();
    void ClearSel();
    void CmdF2_Click();
    void CmdSelect_Click();
    void CmdClose_Click();
    void CmbMGroup_Validate();
    void CmbGroup_Validate();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

public:
    // Shown, the product box holds the text typed so far with the caret after it and nothing
    // selected, so the next letter typed goes on after it (the dialog's own focus on showing
    // would select it all, and that letter would replace it).
    void setVisible(bool visible) override;

private:
    // Drops the shown list once, when the picker has the keyboard (see setVisible).
    void DropPendingList();
    void FillSelLists();
    void ShowAdvancedList(bool advancedList);
    QComboBox* visibleList() const;

    std::int32_t mainId_ = 0;
    std::int32_t subId_ = 0;
    bool advanced_ = false;
    bool dropPending_ = false;
    // The mark of the products the lists were filled with (lib::ProductListStamp).
    QString listStamp_;
};

// What the picker handed back.
struct PickedName {
    QString name;            // "" when nothing was chosen
    std::int32_t id = 0;
    QString code;
    std::int32_t unit1 = 0;
    QString noCtrl;
};

// Loads the picker when needed, seeds it from the key, lays it over the grid's current cell
// (grid given) or under the caller's lblPrdName, shows it and reads what it handed back. A key
// that opens no picker (ui::OpensPicker: Enter, Escape, Tab) shows none and picks nothing; 0
// opens it empty.
PickedName PickProduct(QWidget* caller, ui::FlexGrid* grid, int keyAscii, const QString& cellText);
// The same once the event loop runs again, for a key typed into a cell: the keys typed at the
// caller's window until then go to the picker in order (a quick typist's "PARACETAMOL 5"
// reaches its search box whole), and done gets what was picked (unless the window is gone); a
// key that opens no picker shows none and calls nothing.
void PickProductTyped(QWidget* caller, ui::FlexGrid* grid, int keyAscii, const QString& cellText,
                      std::function<void(const PickedName&)> done);

} // namespace masters
