#pragma once
// The bill-wise step of a save (the entry documents, the opening balances): for each party the
// save posts to, the party's open items allocated in the bill-wise window before the save,
// while no transaction is open, and the rows written inside the save's transaction with the
// number and voucher the save takes there, so the save and its bill-wise rows are committed
// together or not at all.
//
// A party is one side of the document: the debit side settles the party's credit items (a
// sales bill, a payment), the credit side its debit items (a purchase, a receipt). A document
// with two parties (a journal, a transfer between parties) takes the step once per side and
// writes both:
//
//   std::optional<BillWiseRows> dr = GatherBillWise({debitKey, isNew, savedDebitActId}, box);
//   if (!dr) return;                                   // its box was shown
//   std::optional<BillWiseRows> cr = GatherBillWise({creditKey, isNew, savedCreditActId}, box);
//   if (!cr) return;
//   ... inside the save:  SaveBillWise(cn, *dr, finalKey); SaveBillWise(cn, *cr, finalKey);
//
// An account of a cash, bank, income, expense, sales or purchase group keeps no items
// (KeepsBillWise): the step passes over it without the window.

#include "accounts/billwise/BillWise.h"

#include <functional>
#include <optional>
#include <vector>

namespace billwise {

// One side of a document as the step takes it.
struct BillWiseSide {
    // The document under its party as it stands: the party, its own side and the side it
    // settles, the document's identity, voucher and party amount.
    DocKey key;
    // A document being entered (the window lists the open items allocated), else a saved one
    // being edited (its own allocations listed).
    bool newDocument = true;
    // An edited document: the party it was saved under on this side (0 none).
    std::int32_t savedActId = 0;
    // An edited document: its own side as saved under that party ("" the same as now). A side
    // that turned releases the rows saved on the other side; the window lists the party's items
    // with nothing allocated, as for a moved party.
    QString savedSide;
};

// What a save writes of one side's bill-wise rows, settled before it.
struct BillWiseRows {
    // An edited document whose party (or its side under the party) changed: the rows it keeps
    // under its saved identity, released.
    std::optional<DocKey> release;
    // The party's rows as settled: a new document's allocation, or an edited one's.
    std::optional<AdjDoc> doc;
    // The edited document no longer covers what others applied to it: its rows are shrunk
    // without the window.
    bool shrink = false;
};

// The box of a failed read of the step, in the caller's words.
using StepReadFailure = std::function<void(const lib::LibError&)>;

// Before the save's transaction: the side's release, and for a party that keeps bill-wise
// items the bill-wise window shown modally (deferred: it writes nothing). Nothing when a read
// failed (readFailed shows its box) or the items could not be listed (the listing's refusal is
// shown); the save does not go on then.
std::optional<BillWiseRows> GatherBillWise(const BillWiseSide& side, const StepReadFailure& readFailed);

// After a refused save, outside any transaction: whether an item the gathered rows allocate to
// was settled on another computer since the step, so that it is now open for less than the
// allocation (the save's own check under the write lock refuses exactly that). Shows the box
// naming the bill and returns true then; false, without a box, when every allocation still fits.
bool SettledMeanwhile(const std::vector<const BillWiseRows*>& gathered);
inline const QString kSettledMeanwhileTitle = QStringLiteral("Bill Wise Adjustment");

// The rows of a gathering, for SettledMeanwhile.
std::vector<const BillWiseRows*> RowsOf(const std::vector<BillWiseRows>& gathered);

// The step and the save together, for every document with a bill-wise step: `gather` takes the
// step for each side (std::optional of what it gathered, nothing when it stopped), `save` saves
// the document with it and returns a lib::Result. A save refused because another computer
// settled an allocated bill meanwhile is not the end: the box names the bill, and the step is
// taken again on the fresh open items (the bill-wise window shown anew) before the document,
// as typed, is saved again. Nothing when a gathering stopped (its box shown, nothing saved);
// else the save's outcome, whose refusal the caller shows.
//
//   auto saved = SaveWithBillWise([&] { return GatherSides(...); },
//                                 [&](const std::vector<BillWiseRows>& rows) { return SaveDoc(doc, rows); });
//   if (!saved) return;                       // the step stopped
//   if (!*saved) { ShowRefusal(saved->refusal()); return; }
template <class Gather, class Save>
auto SaveWithBillWise(Gather gather, Save save) -> std::optional<decltype(save(*gather()))>
{
    for (;;) {
        const auto gathered = gather();
        if (!gathered)
            return std::nullopt;
        auto saved = save(*gathered);
        if (saved.ok() || !SettledMeanwhile(RowsOf(*gathered)))
            return saved;
    }
}

// Inside the save's transaction: the release, then the party's rows under the document's final
// identity (company, year, location, type, prefix, number, dates and voucher of `final`; the
// party, sides and amount stay as gathered). A refusal carries the bill-wise save's box.
std::optional<lib::Refusal> SaveBillWise(db::Connection& year, const BillWiseRows& rows, const DocKey& final);

} // namespace billwise
