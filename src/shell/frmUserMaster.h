#pragma once
// The company's users: New, Edit, Delete, Print and Close over the user list.

#include "platform/ui/Form.h"
#include "shell/frame/FormRegistry.h"

#include <array>
#include <cstdint>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace shell {

class frmUserMaster : public ui::Form {
    Q_OBJECT
public:
    explicit frmUserMaster(QWidget* parent = nullptr);

    QTreeWidget* lvwTermMst;
    QLabel* lblTermId;                     // hidden: the user the entry dialog edits ("" = new)
    std::array<QPushButton*, 5> Command1;  // New, Edit, Delete, Print, Close

    Q_INVOKABLE void Form_Load();
    // Fills the list; Edit and Delete are enabled only while it has rows.
    void PopList();
    void Command1_Click(int index);
    std::int32_t SelectedId() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ShowEntry(const QString& id);
    void DeleteSelected();
    bool placed_ = false;
};

// Print: the user list through the term master's report window, shown modal.
OpenRequest UserListReportRequest();

} // namespace shell
