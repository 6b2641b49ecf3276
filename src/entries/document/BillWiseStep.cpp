#include "entries/document/BillWiseStep.h"

#include "accounts/billwise/FrmBilAdjDoc.h"
#include "entries/document/WindowSteps.h"
#include "lib/AppState.h"
#include "platform/ui/ModalDialog.h"

namespace entries {

std::optional<BillWiseRows> GatherBillWise(const BillWiseSide& side)
{
    lib::AppState& s = App::state();
    const std::int32_t account = side.key.actId;
    const bool moved = !side.newDocument && side.savedActId > 0 && side.savedActId != account;
    bool keeps = false;
    bool oldKeeps = false;
    if (const auto err = lib::Attempt([&] {
            keeps = billwise::KeepsBillWise(s.cnMaster, account);
            if (moved)
                oldKeeps = billwise::KeepsBillWise(s.cnMaster, side.savedActId);
        })) {
        docwin::StepBox(QStringLiteral("(Saving): "), *err);
        return std::nullopt;
    }
    BillWiseRows rows;
    if (oldKeeps) {
        rows.release = side.key;
        rows.release->actId = side.savedActId;
    }
    if (!keeps)
        return rows;

    billwise::FrmBilAdjDoc* w = billwise::FrmBilAdjDoc::Load();
    w->SetDeferredSave(true);
    const lib::Result<> listed =
        w->PopGrid(s.cnMaster, s.cnYear, side.key, side.newDocument ? QStringLiteral("1") : QStringLiteral("2"));
    if (!listed) {
        billwise::FrmBilAdjDoc::UnloadInstance();
        lib::ShowRefusal(listed.refusal());
        return std::nullopt;
    }
    // A document that no longer covers what others applied to it is shrunk without the window.
    rows.shrink = !side.newDocument && w->Document().NeedsShrink();
    if (!rows.shrink)
        ui::ExecModal(*w);
    rows.doc = w->Document();
    billwise::FrmBilAdjDoc::UnloadInstance();
    return rows;
}

std::optional<lib::Refusal> SaveBillWise(db::Connection& year, const BillWiseRows& rows, const billwise::DocKey& final)
{
    if (rows.release)
        if (const lib::Result<> r = billwise::ReleaseDocItems(year, *rows.release); !r)
            return r.refusal();
    if (!rows.doc)
        return std::nullopt;
    billwise::AdjDoc doc = *rows.doc;
    billwise::DocKey& k = doc.key;
    k.newId = final.newId;
    k.oldId = final.oldId;
    k.locId = final.locId;
    k.docId = final.docId;
    k.docPref = final.docPref;
    k.docNo = final.docNo;
    k.docDate = final.docDate;
    k.dueDate = final.dueDate;
    k.file1Id = final.file1Id;
    const lib::Result<> r = rows.shrink ? billwise::SaveNegative(year, doc) : billwise::SaveAdjustments(year, doc);
    if (!r)
        return r.refusal();
    return std::nullopt;
}

} // namespace entries
