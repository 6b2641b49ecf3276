#pragma once
// The list window and the entry dialog the four small masters share. Each master's windows
// (FrmGdnMst/FrmGdnEntry, FrmCostMst/FrmCostEntry, FrmAreaMst/FrmAreaEntry,
// frmTermMaster/frmTermEntry) are these with their own description.

#include "masters/MasterListForm.h"
#include "masters/SmallMst.h"

#include <QDialog>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace masters {

class SmallMstListForm : public MasterListForm {
    Q_OBJECT
public:
    SmallMstListForm(SmallMstKind kind, QWidget* parent = nullptr);

    SmallMstKind Kind() const { return kind_; }

    void PopList() override;

protected:
    bool LoadEntry(QDialog* dialog) override;
    void DeleteSelected() override;
    void DeleteKeyPressed() override;
    void PrintList() override;
    void CloseList() override;

private:
    SmallMstKind kind_;
};

class SmallMstEntryDialog : public QDialog {
    Q_OBJECT
public:
    // list: the list window whose id label names the row (nullptr or "" for a new row).
    SmallMstEntryDialog(SmallMstKind kind, SmallMstListForm* list, QWidget* parent = nullptr);

    SmallMstKind Kind() const { return kind_; }

    QComboBox* CboLoc = nullptr;   // godowns and cost centres only
    QLineEdit* txtCode = nullptr;  // not for terms
    QLineEdit* txtName;            // TxtGdn, TxtCost, TxtName, txtTerm
    QLabel* lblId;                 // lblGdn1Id, ...
    std::array<QPushButton*, 2> Command1;   // Save, Cancel

    // Reads the row named by the list's id label. False (after a box) when that row is gone.
    bool Form_Load();
    // The save: checks, writes in one transaction, says so after the commit and closes.
    // Returns true when the row was saved.
    bool Save();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool CheckNameOnLeave();
    void PopLocCombo();

    SmallMstKind kind_;
    SmallMstListForm* list_;
};

} // namespace masters
