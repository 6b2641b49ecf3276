#pragma once
// The product master: the company's products as a tree under the root "Group" (key "G"):
// main groups ("'G" + id + "'"), their sub groups ("'S" + id + "'"), their products
// ("'P" + id + "'"). From it groups and products are added, edited and deleted, and a
// product's rates, taxes and conversions or a sub group's conversions are opened. The
// windows it opens read intId and blnAdd and set blnAddOk; Close only hides it.

#include "lib/Result.h"
#include "platform/ui/Form.h"

#include <QString>
#include <cstdint>
#include <initializer_list>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace masters {

class FrmProductMaster : public ui::Form {
    Q_OBJECT
    Q_PROPERTY(int intId MEMBER intId)
    Q_PROPERTY(bool blnAdd MEMBER blnAdd)
    Q_PROPERTY(bool blnAddOk MEMBER blnAddOk)
public:
    explicit FrmProductMaster(QWidget* parent = nullptr);

    int intId = 0;          // the node a command acted on: product, sub group or main group id
    bool blnAdd = false;    // the window opened adds (True) or edits intId (False)
    bool blnAddOk = false;  // set by the window opened: True after a save

    QTreeWidget* TView1;
    QLabel* lblMnGr;
    QLabel* lblSubGr;
    QLabel* lblPrd;
    QPushButton *CmdMAdd, *CmdMEdit, *CmdMDelete;
    QPushButton *CmdAdd, *CmdEdit, *CmdDelete;
    QPushButton *CmdPAdd, *CmdpEdit, *CmdpDelete, *CmdRate, *CmdTax, *CmdUnitCnv;
    QPushButton *cmdSearch, *CmdPrint, *CmdClose;

    Q_INVOKABLE void Form_Load();
    // Rebuilds the tree from the company's groups and products.
    Q_INVOKABLE void PopTView();

    // A node's key ("G", "'G12'", ...), its kind letter ("G", "S", "P"; "" for the root) and id.
    static QString NodeKey(const QTreeWidgetItem* node);
    static QString NodeKind(const QTreeWidgetItem* node);
    static std::int32_t NodeId(const QTreeWidgetItem* node);
    // The node chosen in the tree, nullptr when none.
    QTreeWidgetItem* SelectedNode() const;
    // The main group of the selected node (itself, its parent or grandparent), 0 when none.
    std::int32_t SelectedMainGroup() const;
    // The node at a position in the order of insertion (root 0), nullptr past the end.
    QTreeWidgetItem* NodeAt(int index) const;
    int IndexOf(const QTreeWidgetItem* node) const;
    // Selects a node without counting it as the user's choice (the buttons stay).
    void SelectByCommand(QTreeWidgetItem* node);

    // The kind letter of the node the user chose last ("" none), and whether it is a sub group.
    const QString& strNodeType() const { return strNodeType_; }
    bool blnSubGrp() const { return blnSubGrp_; }

    void CmdMAdd_Click();
    void CmdMEdit_Click();
    void CmdMDelete_Click();
    void CmdAdd_Click();
    void CmdEdit_Click();
    void CmdDelete_Click();
    void CmdPAdd_Click();
    void CmdpEdit_Click();
    void CmdpDelete_Click();
    void CmdRate_Click();
    void CmdTax_Click();
    void CmdUnitCnv_Click();
    void cmdSearch_Click();
    void CmdPrint_Click();
    void CmdClose_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    enum class Level { Root, Main, Sub, Product };
    // The buttons of the three frames as for a chosen node of that level.
    void SetButtons(Level level);
    // The user chose the selected node (a click, a key, a collapse).
    void NodeChosen();
    // The checks before a command; false after the refusal's box (the tree gets the focus).
    bool Guard(const char* firstMessage, std::initializer_list<const char*> refusedKinds, const char* rootMessage,
               const char* rootTitle, std::initializer_list<const char*> levels);
    // Before an Edit: the chosen node remembered, the guard, its id into intId, the hand-over
    // set to edit.
    bool StartEdit(const char* firstMessage, std::initializer_list<const char*> refusedKinds, const char* rootMessage,
                   const char* level);
    void Rebuild();
    void FocusTree();
    // The steps of a delete: a refusal shows its box and gives the tree the focus (true when
    // refused); the confirmation, where a No gives the tree the focus (true on Yes).
    bool DeleteRefused(const lib::Result<>& result);
    bool DeleteConfirmed();
    void DeleteGroupNode(bool main);
    // Product Rate and Product Tax: the window of the chosen product, modal.
    void OpenProductWindow(const char* form);
    std::int32_t ChosenId();

    QString strNodeType_;
    bool blnSubGrp_ = false;
    int lngNodeIdx_ = -1;
    bool selectingByCommand_ = false;
    bool placed_ = false;
    bool closed_ = false;   // hidden by Close: shown again, the tree is read afresh
};

} // namespace masters
