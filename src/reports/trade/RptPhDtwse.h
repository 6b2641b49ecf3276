#pragma once
// "Date Wise Report": the general register of the window's document type, or, with
// intDailyCash 1, the daily cash credit report over wholesale sales, sales returns and retail
// sales together. Screen, printer or file.

#include "reports/trade/RegisterWindow.h"

namespace trade {

class RptPhDtwse : public RegisterWindow {
    Q_OBJECT
    Q_PROPERTY(int intDailyCash MEMBER intDailyCash)
public:
    explicit RptPhDtwse(QWidget* parent = nullptr);
    int intDailyCash = 0;

protected:
    report::Request Register() override;
};

} // namespace trade
