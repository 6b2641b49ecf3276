#pragma once
// "BackUp Data" (frmBackUp) and "Restore Data" (frmRestore): one window, the folder the data
// files are copied to or restored from (DataBackup.h).

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace datatransfer {

class frmBackUp : public ui::Form {
    Q_OBJECT
public:
    explicit frmBackUp(bool restore = false, QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* Dir1;
    QPushButton* cmdBrowse;
    QPushButton* cmdBackUp;
    QPushButton* cmdCancel;

    void cmdBackUp_Click();

private:
    bool restore_;
};

} // namespace datatransfer
