#pragma once
// Menu rights of a user: one check box per rights-controlled menu of the main window, saved
// as one rights row per checked menu; the user's password can be set here too.

#include "platform/ui/Form.h"
#include "shell/UserAdmin.h"

#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace shell {

class UserMngPhama : public ui::Form {
    Q_OBJECT
public:
    explicit UserMngPhama(QWidget* parent = nullptr);

    QComboBox* Combo1;        // user
    QComboBox* Combo2;        // module: the main window's caption
    QLineEdit* Text1;         // new password
    QLineEdit* Text2;         // its confirmation
    QLabel* lblText1;
    QLabel* lblText2;
    QTreeWidget* TreeView1;
    QPushButton* cmdLoadRights;   // Show
    QPushButton* cmdSave;
    QPushButton* cmdCancel;
    QPushButton* cmdExit;

    Q_INVOKABLE void Form_Load();
    void cmdLoadRights_Click();
    void cmdSave_Click();
    void cmdCancel_Click();

    // The tree item of a menu control, nullptr when not listed.
    QTreeWidgetItem* ItemOf(const QString& key) const;
    const RightsTree& Tree() const { return tree_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillUsers();
    void SetEditing(bool editing);
    void BuildTree();
    void PushStates();
    void OnItemChanged(QTreeWidgetItem* item, int column);

    RightsTree tree_;
    std::vector<QTreeWidgetItem*> items_;
    std::int32_t shownUserId_ = 0;
    QString shownModule_;
    bool updating_ = false;
    bool placed_ = false;
};

} // namespace shell
