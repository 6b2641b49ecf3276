#pragma once
// What the document lists of the entry forms ("Search for Voucher": frmSrchPhrmDoc, the single
// choice, and FrmMultiDocSrch, the ticked choice) share: the list in report view with its
// columns (width 0: hidden), sorting by a column, and the box of an empty list.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <initializer_list>

class QPushButton;
class QTreeWidget;
class QDialog;

namespace entries::doclist {

inline const QString kTitle = QStringLiteral("Search for Voucher");

// A length in twips as pixels.
inline int Twips(int twips)
{
    return twips / 15;
}

// The dialog titled kTitle, placed and sized in twips, with its list "lvwDoc" (rows chosen
// whole, no in-place editing) of these captions and widths in twips, a header click sorting
// it ascending by that column, where the column dateCol sorts by the hidden column dateKeyCol.
QTreeWidget* MakeList(QDialog* dialog, int left, int top, int width, int height, const QStringList& captions,
                      std::initializer_list<int> widths, int dateCol, int dateKeyCol);
// Sorts ascending by the column's text; dateCol by dateKeyCol.
void SortBy(QTreeWidget* list, int column, int dateCol, int dateKeyCol);
// "&Ok" and "&Cancel" under the list of the dialog, named cmdOk and cmdCancel.
void MakeButtons(QDialog* dialog, QTreeWidget* list, QPushButton*& ok, QPushButton*& cancel);
// The single choice: the current row's id (the text of idCol) is kept in chosen; "&Ok" hands
// it over (result and the entry hand-over's lngSrchTrnId) and accepts, "&Cancel" hands over 0
// and rejects; Enter is "&Ok", Esc "&Cancel".
void ConnectSingleChoice(QDialog* dialog, QTreeWidget* list, int idCol, std::int32_t& chosen, std::int32_t& result,
                         QPushButton* ok, QPushButton* cancel);
// The list empty: the text ("There is no Voucher." unless given) under kTitle, the list and
// "&Ok" disabled. False when the list has rows (the first one current).
bool NoVoucher(QTreeWidget* list, QPushButton* ok, const QString& text = QStringLiteral("There is no Voucher."));

} // namespace entries::doclist
