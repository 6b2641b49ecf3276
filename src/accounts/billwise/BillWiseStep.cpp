/*
 * Settles one document side's bill-wise rows before a save and writes them during it.
 * GatherBillWise works out what to release, has the user allocate in FrmBilAdjDoc and returns a
 * BillWiseRows; SaveBillWise later stamps the final identity on a copy and writes it. After a
 * refused save, SettledMeanwhile reads the open amounts again to tell whether the step is worth
 * repeating. The lists it takes hold pointers, so the gathered rows must outlive them.
 */
#include "accounts/billwise/BillWiseStep.h"

#include "accounts/billwise/FrmBilAdjDoc.h"
#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/MsgBox.h"

#include <algorithm>

namespace billwise {

std::optional<BillWiseRows> GatherBillWise(const BillWiseSide& side, const StepReadFailure& readFailed)
{
    lib::AppState& s = App::state();
    const std::int32_t account = side.key.actId;
    const bool edited = !side.newDocument;
    const bool moved = edited && side.savedActId > 0 && side.savedActId != account;
    // Moved and turned exclude each other: a document saved under account 12 and now under 15 is
    // moved, whatever its side; only one still under 12 can be turned.
    const bool turned = edited && !moved && !side.savedSide.isEmpty() && side.savedSide != side.key.svActEff;
    const std::int32_t savedAccount = moved ? side.savedActId : account;
    // Two answers are needed because the old party may keep items while the new one does not, or
    // the reverse.
    bool keeps = false;
    bool savedKeeps = false;
    if (const auto err = lib::Attempt([&] {
            keeps = KeepsBillWise(s.cnMaster, account);
            savedKeeps = moved ? KeepsBillWise(s.cnMaster, side.savedActId) : keeps;
        })) {
        if (readFailed)
            readFailed(*err);
        return std::nullopt;
    }
    BillWiseRows rows;
    // Decided before the early return below, so a document moved to an account that keeps no
    // items, such as a cash account, still gives up the rows saved under its old party.
    if ((moved || turned) && savedKeeps) {
        rows.release = side.key;
        rows.release->actId = savedAccount;
    }
    if (!keeps)
        return rows;

    FrmBilAdjDoc* w = FrmBilAdjDoc::Load();
    w->SetDeferredSave(true);
    // Mode "2" lists a saved document's own allocations, "1" the open items for a new one.
    const lib::Result<> listed = w->PopGrid(s.cnMaster, s.cnYear, side.key, edited ? QStringLiteral("2") : QStringLiteral("1"));
    if (!listed) {
        FrmBilAdjDoc::UnloadInstance();
        lib::ShowRefusal(listed.refusal());
        return std::nullopt;
    }
    // A document that no longer covers what others applied to it is shrunk without the window.
    rows.shrink = edited && w->Document().NeedsShrink();
    if (!rows.shrink)
        ui::ExecModal(*w);
    // Copied out before the form is unloaded, since the document belongs to the form.
    rows.doc = w->Document();
    FrmBilAdjDoc::UnloadInstance();
    return rows;
}

namespace {

// The first allocation of the rows that its item no longer covers.
struct SettledItem {
    // Both pointers lead into the gathered rows and hold only while those exist.
    const AdjDoc* doc = nullptr;
    const AdjRow* row = nullptr;
    Paise open = 0;
};

std::optional<SettledItem> FirstSettled(db::Connection& year, const std::vector<const BillWiseRows*>& gathered)
{
    for (const BillWiseRows* rows : gathered) {
        // Shrunk documents are passed over, as they never went through the window's allocation.
        if (!rows || !rows->doc || rows->shrink)
            continue;
        for (const AdjRow& row : rows->doc->rows) {
            if (row.adjusted <= 0)
                continue;
            const Paise open = OpenFor(year, rows->doc->key, row);
            // An allocation equal to the open amount still fits; 500 allocated against 300 open is
            // reported. The search ends at the first such row, so the box names one bill even if
            // several fall short.
            if (row.adjusted > open)
                return SettledItem{&*rows->doc, &row, open};
        }
    }
    return std::nullopt;
}

} // namespace

std::vector<const BillWiseRows*> RowsOf(const std::vector<BillWiseRows>& gathered)
{
    std::vector<const BillWiseRows*> out;
    for (const BillWiseRows& r : gathered)
        out.push_back(&r);
    return out;
}

bool SettledMeanwhile(const std::vector<const BillWiseRows*>& gathered)
{
    std::optional<SettledItem> settled;
    // A failed read leaves the save's own refusal to be shown.
    if (lib::Attempt([&] { settled = FirstSettled(App::state().cnYear, gathered); }) || !settled)
        return false;
    const AdjRow& row = *settled->row;
    // A row without a document number is an opening item and can be named only by its date.
    const QString bill = row.docNo.isEmpty()
                             ? QStringLiteral("The opening item of %1").arg(row.date.toString(QStringLiteral("dd/MM/yyyy")))
                             : QStringLiteral("Bill %1 (%2) of %3")
                                   .arg(row.docNo, row.type, row.date.toString(QStringLiteral("dd/MM/yyyy")));
    // The texts go into one arg call, which fills the places in a single pass, so a percent sign
    // in a name or number is not taken for a placeholder. An open amount below zero is shown as 0.
    ui::MsgBox(QStringLiteral("%1 of %2 was settled on another computer meanwhile: %3 of it is open now, and %4 "
                              "was allocated to it.\r\n\r\nNothing is saved. The bill-wise window opens again on the "
                              "open items; the document stays as typed.")
                   .arg(bill, settled->doc->account, AmtText(std::max<Paise>(settled->open, 0)), AmtText(row.adjusted)),
               ui::vbInformation, kSettledMeanwhileTitle);
    return true;
}

std::optional<lib::Refusal> SaveBillWise(db::Connection& year, const BillWiseRows& rows, const DocKey& final)
{
    // The release goes first, and its refusal ends the step before any new row is written.
    if (rows.release)
        if (const lib::Result<> r = ReleaseDocItems(year, *rows.release); !r)
            return r.refusal();
    if (!rows.doc)
        return std::nullopt;
    // Works on a copy, so the gathered rows stay as the window left them while the final number
    // and voucher are filled in.
    AdjDoc doc = *rows.doc;
    DocKey& k = doc.key;
    k.newId = final.newId;
    k.oldId = final.oldId;
    k.locId = final.locId;
    k.docId = final.docId;
    k.docPref = final.docPref;
    k.docNo = final.docNo;
    k.docDate = final.docDate;
    k.dueDate = final.dueDate;
    k.file1Id = final.file1Id;
    const lib::Result<> r = rows.shrink ? SaveNegative(year, doc) : SaveAdjustments(year, doc);
    if (!r)
        return r.refusal();
    return std::nullopt;
}

} // namespace billwise
