#pragma once
// "Patient Info": the patient and doctor of a counter customer or of a bill.
//
// Counter mode (intDecide 1): shows the day's next customer number; Save checks the names,
// then adds the customer (CounterQueue.h AddCustomer: the patient row and the open ticket in
// one save), sets blnAddNew and closes; a failed save shows its box and the dialog stays open
// with nothing written. The counter window sets counterDate before showing it.
// Bill mode (intDecide 2): the sales invoice's bill PatSPId (0: a bill not saved yet). Shows
// the bill's patient row; Save writes it (a new row for a bill without one, or not saved
// yet), lngSalPatId receives its id, and the dialog stays open (Cancel closes it).

#include "entries/counter/CounterQueue.h"

#include <QDate>
#include <QDialog>
#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace entries::counter {

class FrmPatInfo : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int intDecide MEMBER intDecide)
    Q_PROPERTY(int PatSPId MEMBER PatSPId)
    Q_PROPERTY(QDate MedDate MEMBER MedDate)
    Q_PROPERTY(QDate counterDate MEMBER counterDate)
public:
    explicit FrmPatInfo(QWidget* parent = nullptr);

    Q_INVOKABLE void Form_Load();

    int intDecide = 0;        // 1 counter, 2 bill
    int PatSPId = 0;          // bill mode: the bill
    QDate MedDate;            // bill mode: the bill's date
    QDate counterDate;        // counter mode: the counter date
    bool blnAddNew = false;   // counter mode: a customer was added
    std::int32_t lngSalPatId = 0;   // bill mode: the bill's patient row
    AddedCustomer added;            // counter mode: the customer added

    void CmdSave_Click();
    void CmdCancel_Click();

    QComboBox* CboPatName;
    QComboBox* CboDrName;
    QLineEdit* TxtAdd1;
    QLineEdit* TxtAdd2;
    QLineEdit* TxtAdd3;
    QLineEdit* TxtCity;
    QLabel* LblSrNo;
    QLabel* LblSrNoCap;
    QPushButton* CmdSave;
    QPushButton* CmdCancel;

protected:
    void reject() override;

private:
    NewCustomer Typed() const;
};

} // namespace entries::counter
