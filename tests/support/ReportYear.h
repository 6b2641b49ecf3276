#pragma once
// A year of the books for the report tests, dated from the open year's first day: a party and
// a product of 45 characters; in every month a receipt from the party into cash, a purchase of
// the product from the supplier and a sale of it to the party, each of 12345678.90; a journal,
// a debit note and a credit note on the party, a commission received (these four with a narration
// of 102 characters), a sales return from the party and a purchase return to the supplier. And the criteria a clerk gives a report window
// besides its dates (the party, the account, the product, the ageing months), and the requests
// the menu opens a report with. Header only: it is used by the test programs that link the
// entries and the reports.

#include "entries/document/TradeDocWriter.h"
#include "entries/vouchers/Voucher.h"
#include "lib/AppState.h"
#include "lib/CompanySave.h"
#include "lib/DestinationWindow.h"
#include "lib/ReportConnections.h"
#include "reports/books/RegisterWindow.h"
#include "reports/stockledger/RptStkLdgParty.h"
#include "reports/stockledger/StockWindow.h"
#include "shell/frame/MainMenu.h"
#include "support/VoucherOpenItems.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace testsupport {

inline const QString kLongParty = QStringLiteral("ANANTHAPADMANABHA SWAMY MEDICAL AND SURGICALS");
inline const QString kLongProduct = QStringLiteral("AMOXYCILLIN AND POTASSIUM CLAVULANATE TABLETS");
inline const QString kLongProductCode = QStringLiteral("AMX");
inline constexpr std::int32_t kLongAct = 40;
inline constexpr std::int32_t kLongPrd = 41;
inline constexpr std::int32_t kIncomeAct = 43;
inline constexpr double kLongAmount = 12345678.90;
// The narration of the year's journal, notes and commission: longer than any column it stands in.
inline const QString kLongNarration = QStringLiteral(
    "BEING THE AMOUNT SETTLED AGAINST THE BILLS OF THE QUARTER AS AGREED WITH THE PARTY AT THE MEETING HELD");

// The company's accounts the year's documents name besides the ones the year adds.
struct ReportYearAccounts {
    std::int32_t cash = vouchers::kCashActId;
    std::int32_t supplier = 0;   // the purchases' party
    std::int32_t expense = 0;    // the journal's and the debit note's other side
    std::int32_t expense2 = 0;   // the credit note's
};

inline void AddAccount(std::int32_t id, const QString& name, const QString& code, std::int32_t group)
{
    App::state().cnMaster.Execute(QStringLiteral("insert into ActMst (ActId, NewId, OldId, LocId, ActName, ActGrpId, "
                                                 "ActUsrCode1) values (?, 1, 1, 1, ?, ?, ?)"),
                                  {id, name, group, code});
}

inline vouchers::VoucherLine VoucherLineOf(std::int32_t actId, double amount)
{
    vouchers::VoucherLine l;
    l.actId = actId;
    l.amount = amount;
    return l;
}

// A voucher of one line on the header account (of the account group given), saved new.
inline void SaveOneLineVoucher(vouchers::VchType type, std::int32_t header, std::int32_t headerGroup, std::int32_t line,
                               double amount, const QString& pref, std::int32_t no, const QDate& date,
                               const QString& narration = QString())
{
    vouchers::Voucher v;
    v.type = type;
    v.h.rmk = narration;
    v.h.docPref = pref;
    v.h.docNo = no;
    v.h.docDate = date;
    v.h.actId = header;
    v.h.grpId = headerGroup;
    v.h.costId = 1;
    if (type == vouchers::VchType::CashDeposit || type == vouchers::VchType::CashWithdrawal) {
        v.h.amount = amount;
        vouchers::SetCashLine(v);
    } else {
        v.lines = {VoucherLineOf(line, amount)};
        v.h.amount = v.Total();
    }
    SaveNewVoucher(v);
}

// A trade document (a purchase is docId 92, a sale 93) of one of the long product at the long
// amount, written as the entry windows write a document; its SPId.
inline std::int32_t SaveLongTrade(int docId, const QString& pref, int no, const QDate& date, std::int32_t party)
{
    entries::TradeDoc d;
    d.kind.hasSP = true;
    d.stamp = entries::DocStamp::Current(docId, date, pref, no, 1, 1);
    d.sp.act1Id = party;
    entries::SF1Row sf1;
    sf1.partyId = party;
    d.sf1 = sf1;
    entries::TradeDocLine t;
    // The line and its stock line: one of the long product at the long amount.
    const auto oneLong = [](auto& row) {
        row.srNo = 1;
        row.prdId = kLongPrd;
        row.qty = 1;
        row.unitId = 1;
        row.rate = kLongAmount;
        row.basQty = 1;
        row.basRate = kLongAmount;
    };
    oneLong(t.det);
    oneLong(t.sf2);
    d.lines.push_back(t);
    auto tr = lib::BeginCompanySave();
    entries::TradeDocKeys keys;
    EXPECT_FALSE(entries::WriteTradeDoc(App::state().cnYear, d, keys));
    tr.Commit();
    lib::CloseReportYear();
    return keys.spId;
}

// The year's party, product and documents, on the company's accounts given.
inline void FillReportYear(const ReportYearAccounts& a)
{
    lib::AppState& s = App::state();
    AddAccount(kLongAct, kLongParty, QStringLiteral("LNG"), 4);
    s.cnMaster.Execute(QStringLiteral("insert or ignore into UnitMst (UnitId, UnitName, UnitSName) values (1, 'STRIP', 'STRIP')"));
    s.cnMaster.Execute(QStringLiteral("insert into PrdGrpMn (PrdGrpMnId, NewId, PrdGrpMnCode, PrdGrpMnName) "
                                      "values (41, 1, 'ANT', 'ANTIBIOTICS')"));
    s.cnMaster.Execute(QStringLiteral("insert into PrdGrpMst (PrdGrpId, NewId, PrdGrpMnId, PrdGrpCode, PrdGrpName) "
                                      "values (41, 1, 41, 'PEN', 'PENICILLINS')"));
    s.cnMaster.Execute(QStringLiteral("insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdType, PrdUnit1Id, PrdNoCtrl, "
                                      "PrdGrpId) values (?, 1, ?, ?, '1', 1, '0', 41)"),
                       {kLongPrd, kLongProduct, kLongProductCode});
    // Every month: a receipt from the long party into cash, a purchase and a sale of the long
    // product.
    const QDate first = s.dtYrFrDt;
    for (int m = 0; m < 12; ++m) {
        const QDate date = first.addDays(14).addMonths(m);
        SaveOneLineVoucher(vouchers::VchType::Receipt, a.cash, 2, kLongAct, kLongAmount, QStringLiteral("M"), m + 1, date);
        SaveLongTrade(92, QStringLiteral("P"), m + 10, date.addDays(-5), a.supplier);
        SaveLongTrade(93, QStringLiteral("S"), m + 10, date, kLongAct);
    }
    // A journal, a debit and a credit note on the long party, and a commission received, each with
    // the long narration.
    AddAccount(kIncomeAct, QStringLiteral("COMMISSION RECEIVED"), QStringLiteral("INC"), 11);
    const struct {
        vouchers::VchType type;
        std::int32_t header, headerGroup, line;
        const char* pref;
        int month;
    } others[] = {{vouchers::VchType::Journal, kLongAct, 4, a.expense, "J", 2},
                  {vouchers::VchType::DebitNote, kLongAct, 4, a.expense, "DN", 4},
                  {vouchers::VchType::CreditNote, kLongAct, 4, a.expense2, "CN", 6},
                  {vouchers::VchType::Receipt, a.cash, 2, kIncomeAct, "M", 8}};
    for (const auto& o : others)
        SaveOneLineVoucher(o.type, o.header, o.headerGroup, o.line, kLongAmount, QString::fromLatin1(o.pref), 20,
                           first.addMonths(o.month).addDays(19), kLongNarration);
    // A sales return from the long party and a purchase return to the supplier.
    SaveLongTrade(96, QStringLiteral("SR"), 1, first.addMonths(7).addDays(24), kLongAct);
    SaveLongTrade(97, QStringLiteral("PR"), 1, first.addMonths(9).addDays(24), a.supplier);
}

// The criteria a clerk gives the report window besides its dates: the long party, account or
// product where the window asks for one (else the first of its list), every product or group
// of a tree, the expiry report's ageing months.
inline void ChooseCriteria(QWidget* w)
{
    if (auto* dw = qobject_cast<lib::DestinationWindow*>(w); dw && dw->txtActCode->isVisibleTo(dw)) {
        QString name = kLongParty;
        if (dw->cmbActName->findText(name) < 0 && dw->cmbActName->count() > 0)
            name = dw->cmbActName->itemText(dw->cmbActName->count() > 1 && dw->cmbActName->itemText(0).isEmpty() ? 1 : 0);
        dw->cmbActName->setEditText(name);
        dw->cmbActName_Validate();
    }
    // A register's one account, where it asks for one: the long party when the list has it.
    for (books::AccountIdPair* account : w->findChildren<books::AccountIdPair*>()) {
        QComboBox* list = account->name;
        if (!list->isEnabled() || !list->currentText().trimmed().isEmpty() || list->count() == 0)
            continue;
        const int at = list->findText(kLongParty);
        list->setCurrentText(list->itemText(at >= 0 ? at : list->itemText(0).isEmpty() && list->count() > 1 ? 1 : 0));
        account->name_Validate();
    }
    // The expiry report's three ageing limits, in months.
    for (const auto& [box, months] : {std::pair{"txtAge1", "3"}, std::pair{"txtAge2", "6"}, std::pair{"txtAge3", "12"}})
        if (auto* age = w->findChild<QLineEdit*>(QLatin1String(box)); age && age->text().trimmed().isEmpty())
            age->setText(QLatin1String(months));
    for (QCheckBox* all : w->findChildren<QCheckBox*>())   // every product or group of a tree
        if (all->text().remove(QLatin1Char('&')) == QLatin1String("Select All"))
            all->setChecked(true);
    if (auto* pw = qobject_cast<stockledger::RptStkLdgParty*>(w)) {
        pw->CmbParty->setCurrentText(kLongParty);
        pw->CmbParty_Validate();
    }
    if (auto* pw = qobject_cast<stockledger::ProductStockWindow*>(w)) {
        pw->txtPrdId->setText(kLongProductCode);
        pw->txtPrdId_Validate();
    }
}

// The requests of the menu items that open the report, as each item opens it: with the item's
// document type, flags and caption (a register of no type reports nothing); not modal, so a
// test drives it.
inline std::vector<shell::OpenRequest> MenuRequests(shell::MainMenu& menu, const QString& name)
{
    std::vector<shell::OpenRequest> requests;
    for (const QString& item : menu.CommandNames()) {
        std::optional<shell::OpenRequest> request = menu.RequestOf(item);
        if (request && request->form == name) {
            request->mode = shell::OpenMode::Single;
            requests.push_back(*request);
        }
    }
    return requests;
}

// The report as the first menu item that opens it opens it.
inline shell::OpenRequest MenuRequest(shell::MainMenu& menu, const QString& name)
{
    const std::vector<shell::OpenRequest> requests = MenuRequests(menu, name);
    return requests.empty() ? shell::OpenRequest(name) : requests.front();
}

} // namespace testsupport
