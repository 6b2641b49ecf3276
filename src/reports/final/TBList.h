#pragma once
// The lines of a TBStd run in the list windows of the trial balance and the schedules: each
// group under its name in bold with its accounts indented and its net total in bold (debit in
// blue, credit in red), the accounts without a group in bold, and the grand total in magenta.
// Amounts read as the amount followed directly by "Dr" or "Cr", a zero amount as one blank;
// the hidden last column keys a line "A" and the account id or "G" and the group id.

#include "reports/final/FinalSums.h"

#include <QString>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace finals {

struct TBTotals {
    double dr = 0, cr = 0;
};

// The grouped rows (by group, then SrNo). trialBalance: each group total carries the group's
// key and is followed by an empty line; a schedule's total has no key and no empty line.
void AddGroupLines(QTreeWidget* list, const std::vector<TBRow>& rows, const Names& names, bool trialBalance,
                   TBTotals& totals);
// The accounts without a group: the name (no indent) in bold.
void AddUngroupedLines(QTreeWidget* list, const std::vector<TBRow>& rows, const Names& names, TBTotals& totals);
// A line of single blanks.
void AddEmptyLine(QTreeWidget* list);
// "   Total Amount :" at the right of the first column, in magenta, both totals shown also
// when 0.
void AddGrandTotal(QTreeWidget* list, const TBTotals& totals);

// The amount followed by "Dr" / "Cr"; a single blank for 0 unless always.
QString DrText(double amount, bool always = false);
QString CrText(double amount, bool always = false);

// What a line's key names: 'A' an account, 'G' a group, 0 nothing.
struct LineKey {
    char kind = 0;
    std::int32_t id = 0;
};
LineKey KeyOf(const QTreeWidgetItem* item);

} // namespace finals
