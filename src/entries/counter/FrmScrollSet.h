#pragma once
// "Scroll Setting": the ticker's months ahead (0 to 120) and speed. "&Medium" is chosen each
// time it opens and the months box is empty; "&Ok" gives the months (0 for an empty box) and
// the interval: 175 ms "&Slow", 125 "&Medium", 75 "&Fast".

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace entries::counter {

class FrmScrollSet : public QDialog {
    Q_OBJECT
public:
    explicit FrmScrollSet(QWidget* parent = nullptr);

    void cmdOk_Click();

    bool ok = false;
    int months = 0;
    int speed = 125;

    QLineEdit* TxtNoMnth;
    QRadioButton* optSlow;
    QRadioButton* optMedium;
    QRadioButton* optFast;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;
};

} // namespace entries::counter
