#pragma once
// The list window and the entry dialog the four small masters share. Each master's windows
// (FrmGdnMst/FrmGdnEntry, FrmCostMst/FrmCostEntry, FrmAreaMst/FrmAreaEntry,
// frmTermMaster/frmTermEntry) are these with their own description.

#include "masters/SmallMst.h"
#include "platform/ui/Form.h"

#include <QDialog>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace masters {

class SmallMstListForm : public ui::Form {
    Q_OBJECT
public:
    SmallMstListForm(SmallMstKind kind, QWidget* parent = nullptr);

    SmallMstKind Kind() const { return kind_; }

    QTreeWidget* lvwList;                  // lvwGdnMst, lvwCostMst, lvwAreaMst, lvwTermMst
    QLabel* lblId;                         // hidden: the id the entry dialog edits ("" = new)
    std::array<QPushButton*, 5> Command1;  // New, Edit, Delete, Print, Close

    Q_INVOKABLE void Form_Load();
    // Fills the list from the table; Edit and Delete are enabled only while it has rows.
    void PopList();
    void Command1_Click(int index);

    // The id of the selected line, 0 when none.
    std::int32_t SelectedId() const;

protected:
    // The master's entry dialog over this list.
    virtual QDialog* MakeEntryDialog() = 0;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ShowEntry(const QString& id);
    void DeleteSelected();
    void PrintList();

    SmallMstKind kind_;
    bool placed_ = false;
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
