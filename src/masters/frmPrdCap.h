#pragma once
// The captions of the five product name parts ("Product Caption"). The stored captions are
// shown each time the window becomes active.

#include "platform/ui/Form.h"

#include <array>

class QLineEdit;
class QPushButton;

namespace masters {

class frmPrdCap : public ui::Form {
    Q_OBJECT
public:
    explicit frmPrdCap(QWidget* parent = nullptr);

    std::array<QLineEdit*, 5> txtCap;   // txtCap1 .. txtCap5
    QPushButton* cmdSave;
    QPushButton* cmdClose;

    // The stored captions into the boxes (a second row of the company is dropped).
    Q_INVOKABLE void Form_Activate();
    void cmdSave_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool placed_ = false;
};

} // namespace masters
