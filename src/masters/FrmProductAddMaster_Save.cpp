/*
 * Gathers the entry into a ProductRecord and takes it through the save. CmdSave_Click finishes
 * open edits and runs the first checks, then SaveProduct applies the rules, writes the product and
 * prepares the window for the next one. Refusals leave the typed entry in place, and a refused
 * grid line gets the cursor.
 */
#include "masters/FrmProductAddMaster.h"

#include "lib/AppState.h"
#include "lib/QAUtil01.h"
#include "lib/Result.h"
#include "masters/FieldValueGrid.h"
#include "masters/FrmProductMaster.h"
#include "masters/ProductStore.h"
#include "platform/db/Value.h"
#include "platform/ui/Form.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Tag.h"
#include "shell/frame/FormRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace masters {

// --- saving ------------------------------------------------------------------------------

ProductRecord FrmProductAddMaster::Record() const
{
    // Starting from doc_ brings the godown, source and field lines along; the header values are
    // then overwritten from the controls.
    ProductRecord p = doc_;
    p.id = blnAdd_ ? 0 : lngPrdId;
    p.groupId = comboId(CboGroup);
    p.name = txtName->text();
    p.code = txtCode->text();
    p.prdSpec = txtSpec->text();
    // Types count from 1: the first entry, index 0, gives 1, and no choice, index -1, gives 0.
    p.type = CboType->currentIndex() + 1;
    p.unit1 = comboId(CboUnit);
    p.unit2 = comboId(CboUnit2);
    p.unit3 = comboId(CboUnit3);
    p.reorder = TxtRecord->text();
    p.tariff = TxtTrfCls->text();
    p.chapter = TxtChptHd->text();
    p.noCtrl = ChEnbCtrl->isChecked();
    for (int i = 0; i < kPartCount; ++i)
        p.parts[size_t(i)] = std::int32_t(db::Val(ui::Tag(cmbPrd[size_t(i)])));
    return p;
}

void FrmProductAddMaster::CmdSave_Click()
{
    // As a click does, Save first finishes with the control being left and the open cell.
    if (!CompleteValidation() || !ui::CommitOpenEdits(this))
        return;
    lib::AppState& s = entryState();
    const ProductRecord product = Record();
    try {
        if (const lib::Result<> first = FormValidating(entryMaster(), s.intNewId, product); !first) {
            lib::ShowRefusal(this, first.refusal());
            return;
        }
    } catch (const std::exception& e) {
        entryFailed("FormValidating", e);
        return;
    }
    // lngPrdId is read after SaveProduct has already called NewProduct, so NewProduct must leave
    // it on the product just saved.
    if (SaveProduct())
        shell::FormRegistry::global().Open(
            shell::OpenRequest(QStringLiteral("FrmUnitCnv"), shell::OpenMode::Modal).member("lngPrdIdPub", lngPrdId));
    if (FrmProductMaster* t = tree())
        t->setProperty("blnAddOk", true);
    // The product picker reads its lists afresh.
    shell::FormRegistry& forms = shell::FormRegistry::global();
    if (forms.Instance(QStringLiteral("FrmPrdSelect"))) {
        forms.Unload(QStringLiteral("FrmPrdSelect"));
        forms.Load(QStringLiteral("FrmPrdSelect"));
    }
}

bool FrmProductAddMaster::SaveProduct()
{
    lib::AppState& s = entryState();
    ProductRecord product = Record();
    if (!blnAdd_) {
        int warnings = 0;
        try {
            // The count decides how many times the box appears, so 2 shows it twice. Neither the
            // warnings nor a failed read stops the save.
            warnings = NoCtrlWarnings(s.cnYear, s.intNewId, s.intOldId, product.id, intNoCtrlOld_ == 1, product.noCtrl);
        } catch (const std::exception& e) {
            entryFailed("Validating", e);
        }
        for (int i = 0; i < warnings; ++i)
            ui::MsgBox(QString::fromLatin1(kNoCtrlWarning), ui::vbCritical, QString::fromLatin1(kNoCtrlWarningTitle));
    }
    if (const lib::Result<int> rules = CheckSaveRules(product); !rules) {
        ShowRuleRefusal(rules);
        return false;
    }
    // The qualifier is needed: inside the class, the member SaveProduct hides the function of the
    // same name.
    const lib::Result<std::int32_t> saved = masters::SaveProduct(entryMaster(), s.intNewId, s.intLocId, s.intUserId, product);
    if (!saved) {
        // Nothing was written; what the user typed stays for another try.
        lib::ShowRefusal(this, saved.refusal());
        return false;
    }
    lngPrdId = saved.value();
    if (FrmProductMaster* t = tree())
        t->setProperty("blnAddOk", true);
    ReloadSharedLists();
    // blnAdd_ and the name must be read before NewProduct resets the entry.
    if (blnAdd_)
        lib::AddPrdToCbos(lngPrdId, txtName->text());
    NewProduct();
    // Marked last, so the fresh entry is what Escape compares with.
    typed_.Mark();
    return true;
}

void FrmProductAddMaster::ShowRuleRefusal(const lib::Result<int>& result)
{
    const lib::Refusal& r = result.refusal();
    ui::FlexGrid* grid = findChild<ui::FlexGrid*>(r.focus);
    if (!grid) {
        lib::ShowRefusal(this, r);
        return;
    }
    // A refused grid line: the box, then the grid on that line.
    lib::ShowRefusal(r);
    movingRow_ = true;
    grid->SetRowCol(grid->FixedRows() + result.value(), grid == FG ? int(kFieldValue) : grid->Col());
    movingRow_ = false;
    lastSourceRow_ = fgSource->Row();
    grid->setFocus();
}

} // namespace masters
