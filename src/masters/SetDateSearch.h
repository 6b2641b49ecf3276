#pragma once
// The list of the dates that hold a set, for the product rate and tax windows' Search: the
// column of the date ("dd/MM/yyyy") and a hidden "AscDate" ("yyyyMMdd") that a click on a
// column header sorts by. "&Ok" (Enter) writes the chosen date into the owner's date picker
// and closes; "&Cancel" (Escape) closes.

#include <QDate>
#include <QDialog>
#include <vector>

class QDateEdit;
class QPushButton;
class QTreeWidget;

namespace masters {

class SetDateSearch : public QDialog {
    Q_OBJECT
public:
    QTreeWidget* lvwDoc;
    QPushButton* cmdDoc0;   // "&Ok"
    QPushButton* cmdDoc1;   // "&Cancel"

    // The date chosen so far (the first, earliest, after the list is filled).
    QDate ChosenDate() const { return chosen_; }

    void cmdOk_Click();

protected:
    SetDateSearch(QDateEdit* target, const char* name, const char* title, const char* column);
    // Fills the list; without a date shows `empty` (title "Search for Voucher") and disables
    // the list and "&Ok".
    void FillDates(const std::vector<QDate>& dates, const QString& empty);

private:
    QDateEdit* target_;
    QDate chosen_;
};

} // namespace masters
