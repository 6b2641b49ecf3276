#pragma once
// "Update Database": brings the open company's files to the program's schema and repairs the
// open year's rows (UpdateDatabase.h), step after step, then closes itself.

#include "platform/ui/Form.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace maintenance {

class frmUpDatPhrm : public ui::Form {
    Q_OBJECT
public:
    explicit frmUpDatPhrm(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* lblinfo;
    QProgressBar* pg;
    QPushButton* cmdUpdate;
    QPushButton* cmdClose;

    // Runs the steps in order (each goes on after a failure of the one before) and closes
    // the window.
    void cmdUpdate_Click();
};

} // namespace maintenance
