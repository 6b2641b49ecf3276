#pragma once
// "Reprocess Unit Conversion": recomputes the base-unit quantities and rates of the open year
// from the products' conversions (UnitConversion.h). The window stays open after a run.

#include "platform/ui/Form.h"

class QProgressBar;
class QPushButton;

namespace maintenance {

class FrmRPUC : public ui::Form {
    Q_OBJECT
public:
    explicit FrmRPUC(QWidget* parent = nullptr);

    QProgressBar* PrgBar;
    QPushButton* CmdOk;
    QPushButton* CmdCancel;

    void CmdOk_Click();
};

} // namespace maintenance
