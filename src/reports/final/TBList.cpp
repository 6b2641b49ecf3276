/*
 * Turns trial balance rows into lines of a tree list and reads a line's key back. An amount's sign
 * picks its side: zero or more is debit, less than zero is credit. The grouped and ungrouped
 * passes add to the TBTotals they are given; AddGrandTotal rounds and shows it, then fits the
 * columns, so it belongs after them.
 */
#include "reports/final/TBList.h"
#include "platform/ui/ListColumns.h"

#include "reports/books/BookList.h"
#include "lib/LibFun01.h"
#include "platform/db/Value.h"

#include <QTreeWidget>

namespace finals {

namespace {

constexpr int kKeyCol = 3;

QTreeWidgetItem* Line(QTreeWidget* list, const QString& text, const QString& dr, const QString& cr,
                      const QString& key = QString())
{
    auto* item = new QTreeWidgetItem(list);
    item->setText(0, text);
    item->setText(1, dr);
    item->setText(2, cr);
    item->setText(kKeyCol, key);
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

void Totals(QTreeWidgetItem* item)
{
    books::BoldCells(item, {0, 1, 2});
    item->setForeground(1, Qt::blue);
    item->setForeground(2, Qt::red);
}

QString Key(char kind, std::int32_t id)
{
    return QChar::fromLatin1(kind) + QString::number(id);
}

// Splits the signed amount into two sides and adds the unrounded figures to the totals: -250 gives
// dr 0 and cr 250, so the debit cell is blank and totals.cr grows by 250.
void Account(QTreeWidget* list, const TBRow& r, const QString& text, TBTotals& totals)
{
    const double dr = r.amt >= 0 ? r.amt : 0, cr = r.amt < 0 ? -r.amt : 0;
    Line(list, text, DrText(dr), CrText(cr), Key('A', r.actId));
    totals.dr += dr;
    totals.cr += cr;
}

} // namespace

QString DrText(double amount, bool always)
{
    return amount == 0 && !always ? QStringLiteral(" ") : lib::FmtAmt(amount, 2) + QStringLiteral("Dr");
}

QString CrText(double amount, bool always)
{
    return amount == 0 && !always ? QStringLiteral(" ") : lib::FmtAmt(amount, 2) + QStringLiteral("Cr");
}

void AddGroupLines(QTreeWidget* list, const std::vector<TBRow>& rows, const Names& names, bool trialBalance,
                   TBTotals& totals)
{
    const QString indent = lib::GetSpaces(10);
    double balance = 0;
    std::int32_t group = 0;
    bool first = true;
    // Rounds before the side is chosen, so a tiny negative remainder that rounds to zero leaves
    // both cells blank instead of showing a credit of nothing.
    const auto groupTotal = [&] {
        const double b = lib::RoundAmt(balance);
        Totals(Line(list, indent + QStringLiteral("Total(") + names.Group(group) + QStringLiteral(")"),
                    DrText(b >= 0 ? b : 0), CrText(b < 0 ? -b : 0), trialBalance ? Key('G', group) : QString()));
        if (trialBalance)
            AddEmptyLine(list);
    };
    for (const TBRow& r : rows) {
        // Relies on a group's rows standing together; a group id that comes back later would open
        // a second heading and total. The flag marks the first row because no id is set aside to
        // mean "none yet".
        if (first || r.actGrpId != group) {
            if (!first)
                groupTotal();
            first = false;
            group = r.actGrpId;
            books::BoldCells(Line(list, names.Group(group), QStringLiteral(" "), QStringLiteral(" "), Key('G', group)),
                             {0});
            balance = 0;
        }
        Account(list, r, indent + names.Account(r.actId), totals);
        balance += r.amt;
    }
    if (!first)
        groupTotal();
}

void AddUngroupedLines(QTreeWidget* list, const std::vector<TBRow>& rows, const Names& names, TBTotals& totals)
{
    for (const TBRow& r : rows) {
        Account(list, r, names.Account(r.actId), totals);
        // Account returns nothing, so its line is found again as the last one of the list.
        books::BoldCells(list->topLevelItem(list->topLevelItemCount() - 1), {0});
    }
}

void AddEmptyLine(QTreeWidget* list)
{
    Line(list, QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "));
}

void AddGrandTotal(QTreeWidget* list, const TBTotals& totals)
{
    // The label stands at the right of its column, beside the totals, as the blanks before it
    // would place it on a page; the blanks themselves would widen the column past the window.
    QTreeWidgetItem* item = Line(list, QStringLiteral("   Total Amount :"), DrText(lib::RoundAmt(totals.dr), true),
                                 CrText(lib::RoundAmt(totals.cr), true));
    item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    item->setForeground(0, Qt::magenta);
    Totals(item);
    ui::FitListColumns(list);
}

LineKey KeyOf(const QTreeWidgetItem* item)
{
    if (!item)
        return {};
    // A key "A12" comes back as kind A and id 12; a line without a key, such as the grand total,
    // gives kind 0.
    const QString key = item->text(kKeyCol);
    if (key.isEmpty())
        return {};
    return {key.at(0).toLatin1(), std::int32_t(db::Val(key.mid(1)))};
}

} // namespace finals
