#pragma once
// "ReNumber Vouchers": the documents of a class and prefix numbered again from a start
// number in date order, optionally under a new prefix (Renumbering.h).

#include "platform/ui/Form.h"

#include <QList>

class QComboBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace billwise {

class FrmReNumVchr : public ui::Form {
    Q_OBJECT
public:
    explicit FrmReNumVchr(QWidget* parent = nullptr);
    Q_INVOKABLE void Form_Load();

    QComboBox* CboDocSP;
    QComboBox* CboDocFile1;
    QPushButton* CmdShowSp;
    QPushButton* CmdShowFile1;
    QListWidget* LstPref;
    QLineEdit* TxtNewPref;
    QLineEdit* TxtDocNo;
    QPushButton* CmdReNum;
    QPushButton* CmdClose;
    QProgressBar* PrgBar1;

    int intReNumMode = 0;    // 1 trade documents listed, 2 vouchers
    QString strDocTypes;     // the codes of the class listed
    QList<int> docIds;       // its document types

    void CmdShowSp_Click();
    void CmdShowFile1_Click();
    // True when renumbered (after "Vouchers Renumbered.").
    bool CmdReNum_Click();

private:
    void ShowPref(QComboBox* classes, bool vouchers);
    bool loaded_ = false;
};

} // namespace billwise
