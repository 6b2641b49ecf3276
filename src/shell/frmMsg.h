#pragma once
// The "Please wait..." box shown, non-modal, while data files are copied. The form that shows
// it sets Label1's text and unloads it when the copying is done.

#include <QDialog>

class QLabel;

namespace shell {

class frmMsg : public QDialog {
    Q_OBJECT
public:
    explicit frmMsg(QWidget* parent = nullptr);

    QLabel* Label1;
};

} // namespace shell
