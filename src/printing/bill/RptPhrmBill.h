#pragma once
// "Report View": the print dialog of a pharma document. The caller hands over the document
// (PrintHandOver: lngPrnTrnId, intDocId, strAmtInWords) and sets the party, date and net;
// Ok prints it on the screen or the printer, in window mode through the bill template
// RptPhrmBill.rpt.json, in text mode as the same pages written as a text page file into the
// company's print folder and sent to its text printer (TextPrintJob). The program's layouts per
// document type come with the printing of the documents; this plain bill serves until then.

#include <QDate>
#include <QDialog>
#include <cstdint>

class QPushButton;
class QRadioButton;

namespace printing {

class RptPhrmBill : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int lngPartyId MEMBER lngPartyId)
    Q_PROPERTY(QDate dtDocDate1 MEMBER dtDocDate1)
    Q_PROPERTY(double dblBilAmt MEMBER dblBilAmt)
public:
    explicit RptPhrmBill(QWidget* parent = nullptr);

    int lngPartyId = 0;
    QDate dtDocDate1;
    double dblBilAmt = 0;

    QRadioButton* optScreen;
    QRadioButton* optPrinter;
    QRadioButton* optTextMode;
    QRadioButton* optWinMode;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;

    // Prints the handed-over document with the options chosen; false after its box.
    Q_INVOKABLE bool cmdOk_Click();
    // The text file of the last text-mode print ("" before one).
    QString LastTextFile() const { return lastText_; }

private:
    QString lastText_;
};

} // namespace printing
