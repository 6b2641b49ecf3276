#pragma once
// The boxes every bill window has (the sales invoice, the delivery challan), by the names the
// customisation rows and the other windows use: a window takes them as a base and its own
// controls beside them.
//
// BillHeaderBoxes: the number, dates, party, godown, cost centre, order and dispatch fields of
// the header, read into the document and shown from it (a window without order and dispatch
// fields leaves TxtOrderNo and the dispatch boxes null: the returns). BillChargeBoxes: the footer's charge
// boxes (discount, tax, add other, less other, free goods, each as a rate and a value) with the
// footer tax type, and the totals. BillCharges: the charge boxes at work: a box typed into is
// taken by the footer mode of the box typed into last once its base total is not 0, a box left
// is taken and shown as an amount, and the footer is checked before a save (FooterBoxes).

#include "entries/document/SalesBill.h"
#include "lib/Result.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <tuple>
#include <vector>

class QComboBox;
class QDateEdit;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QObject;
class QVBoxLayout;
class QWidget;

namespace entries {

class FooterBoxes;

// The document's other dates (order, bill, DC, dispatch dates) follow its date: a box that
// shows the document's date when that changes shows the new one; a box the clerk set to
// another day keeps it.
void FollowDocDate(QDateEdit* date, std::initializer_list<QDateEdit*> others, QObject* context);

// A header laid out in rows of fields, each field under its caption (the caption's buddy, so
// Alt and its letter reach it) and given its share of the row's room.
using CaptionedField = std::tuple<const char*, QWidget*, int>;
QVBoxLayout* CaptionedRows(QWidget* form, const std::vector<std::vector<CaptionedField>>& rows);

struct BillHeaderBoxes {
    QLineEdit* TxtDocPrefix = nullptr;
    QLineEdit* TxtDocNo = nullptr;
    QDateEdit* DTPDate = nullptr;
    QLineEdit* TxtDueDays = nullptr;
    QDateEdit* DTPDueDate = nullptr;
    QLineEdit* TxtParty = nullptr;
    QComboBox* CmbParty = nullptr;
    QComboBox* CboGdn = nullptr;
    QComboBox* CboCost = nullptr;
    QLineEdit* TxtOrderNo = nullptr;
    QDateEdit* DTPOrderDate = nullptr;
    QLineEdit* TxtDispTrue = nullptr;
    QLineEdit* TxtDispDocNo = nullptr;
    QDateEdit* DTPDispDocDate = nullptr;
    QLineEdit* TxtDestination = nullptr;
    QLineEdit* TxtTermDelevary = nullptr;
    QLineEdit* txtRmk = nullptr;

    // The order and dispatch boxes made on the form, named, with their longest texts.
    void MakeDispatchBoxes(QWidget* form);
    // The boxes' values into the header (the rest of the header is the window's).
    void ReadHeaderBoxes(SalesHeader& h) const;
    // The header's number, dates, order and dispatch fields in the boxes; a date not kept is
    // shown as the document's date.
    void ShowHeaderBoxes(const SalesHeader& h);
    // The due date follows the date and the due days typed, and the due days the due date,
    // except while the window writes its boxes (showing); the order and dispatch dates follow
    // the date (FollowDocDate).
    void FollowDueDays(QObject* context, const bool& showing);
};

// The DC number and date and the freight boxes of the windows that have them (the sales bills
// with sales accounts, the purchase return and the challan with a godown per line); a window
// without the DC boxes leaves them null.
struct FreightBoxes {
    QLineEdit* TxtDcNo = nullptr;
    QDateEdit* DTPDCDate = nullptr;
    QComboBox* CmbFrieghtType = nullptr;   // "To Pay" (1), "Paid" (2)
    QLineEdit* TxtFrieghtValue = nullptr;

    // The boxes made on the form, named: the DC number and date, the freight type and value.
    void MakeDcBoxes(QWidget* form);
    void MakeFreightBoxes(QWidget* form);
    void ReadFreightBoxes(SalesHeader& h, SalesFooter& f) const;
    // A date not kept is shown as the document's date.
    void ShowFreightBoxes(const SalesHeader& h, const SalesFooter& f);
};

struct BillChargeBoxes {
    QLineEdit* TxtDiscRate = nullptr;
    QLineEdit* TxtDiscVal = nullptr;
    QComboBox* CboTax = nullptr;
    QLineEdit* TxtSTaxRate = nullptr;
    QLineEdit* TxtSTaxVal = nullptr;
    QLineEdit* TxtAORate = nullptr;
    QLineEdit* TxtAOVal = nullptr;
    QLineEdit* TxtLORate = nullptr;
    QLineEdit* TxtLOVal = nullptr;
    QLineEdit* TxtFGRate = nullptr;
    QLineEdit* TxtFGVal = nullptr;
    QLabel* LblGross = nullptr;
    QLabel* LblNet = nullptr;
    QLabel* LblRound = nullptr;
    QLabel* LblRndNet = nullptr;
    QLabel* LblTotMRP = nullptr;
    QLabel* LblTotFG = nullptr;
    QLabel* LblNetPrft = nullptr;
};

class BillCharges {
public:
    // boxes: the window's, made here (MakeBoxes); bill and options: its document; showing: set
    // while the window writes its boxes (their change events do not count); recalc: its CalBillTot.
    BillCharges(QWidget* form, BillChargeBoxes& boxes, SalesBill& bill, const SalesOptions& options, bool& showing,
                std::function<void()> recalc);

    // The charge boxes in rows of a rate and a value under their captions; fgCaption: the free
    // goods row's caption.
    QGridLayout* ChargesLayout(QLabel* fgCaption) const;
    // The footer's row: the charges at the left, the totals at the right.
    static QHBoxLayout* FooterRow(QGridLayout* charges, QGridLayout* totals);
    // The totals tagged as figures ("val"), which clearing the window empties.
    void TagTotals() const;
    // The footer's keys, leaving and check (a save calls Footer()->Check).
    FooterBoxes* Footer() const { return footer_; }
    // The boxes' numbers into the footer.
    void Read();
    // The bill's totals computed (BillTotals.h) on the footer read, its net rounded by the
    // company's rule; a failed step shows its box.
    void Total();
    // The footer's charges in their boxes and its totals in the labels.
    void Show();

private:
    // Makes the charge boxes with the tax type between the discount and the tax (the order the
    // focus walks), and the totals, into the window's boxes.
    void MakeBoxes();
    QLineEdit* Box(const char* name, int code);
    void Take(int code);
    void Changed(int code);
    void Left(int code);
    bool Key(int code, int keyAscii);

    QWidget* form_;
    BillChargeBoxes& b_;
    SalesBill& bill_;
    const SalesOptions& opt_;
    bool& showing_;
    std::function<void()> recalc_;
    FooterBoxes* footer_;
    std::map<QLineEdit*, int> codes_;
};

} // namespace entries
