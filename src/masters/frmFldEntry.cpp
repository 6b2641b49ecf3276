/*
 * Entry dialog for one extra product field, new or existing. The hidden id label tells the two
 * apart: its empty text converts to 0, and that number goes both to the name check and to the
 * save. ShowRow loads a stored field into the boxes, the name is checked when its box is left, and
 * Save hands the boxes to SaveField and returns false on a refusal or an exception.
 */
#include "masters/frmFldEntry.h"

#include "lib/AppState.h"
#include "masters/ProductFieldStore.h"
#include "masters/frmFldMaster.h"
#include "shell/EntryBoxes.h"
#include "shell/MasterList.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace masters {

// lblPrdFldId is the base's lblId under this dialog's own name; both pointers reach the same
// label.
frmFldEntry::frmFldEntry(frmFldMaster* list)
    : MasterEntryDialog(list, QStringLiteral("frmFldEntry"), QStringLiteral("Add/Edit Field Entry"),
                        QStringLiteral("lblPrdFldId"), {4965, 1980, 3000, 3000}),
      lblPrdFldId(lblId)
{
    txtFld = new QLineEdit(this);
    txtFld->setObjectName(QStringLiteral("txtFld"));
    txtFld->setMaxLength(kFieldNameLength);
    shell::RefuseApostrophe(txtFld);
    shell::ValidateOnLeave(txtFld, [this] { return CheckNameOnLeave(); });
    cmbFldValid = new QComboBox(this);
    cmbFldValid->setObjectName(QStringLiteral("cmbFldValid"));
    const auto& captions = FieldTypeEntryCaptions();
    // The item data is the caption's index, and that is the number saved as the validation type:
    // the third caption gives 2.
    for (int i = 0; i < int(captions.size()); ++i)
        cmbFldValid->addItem(captions[size_t(i)], i);
    cmbFldValid->setCurrentIndex(0);
    LayOut({{QStringLiteral("Field Name :"), txtFld}, {QStringLiteral("Field Validation :"), cmbFldValid}});
}

bool frmFldEntry::ShowRow(std::int32_t id)
{
    const auto field = ReadField(App::state().cnMaster, id);
    if (!field)
        return false;
    txtFld->setText(field->name);
    // Looked up by item data; a stored type that no item carries leaves the box's selection as it
    // was.
    const int at = cmbFldValid->findData(field->valId);
    if (at >= 0)
        cmbFldValid->setCurrentIndex(at);
    return true;
}

QWidget* frmFldEntry::FirstControl() const
{
    return txtFld;
}

// An exception counts as a failed check, just like a refusal, after its message has been shown.
bool frmFldEntry::CheckNameOnLeave()
{
    try {
        const auto result = CheckFieldName(App::state().cnMaster, App::state().intNewId, lblPrdFldId->text().toInt(),
                                            txtFld->text());
        if (result)
            return true;
        lib::ShowRefusal(this, result.refusal());
    } catch (const std::exception& e) {
        shell::ShowNamedError(QStringLiteral("Validating"), e);
    }
    return false;
}

bool frmFldEntry::Save()
{
    lib::Result<std::int32_t> saved;
    try {
        saved = SaveField(App::state().cnMaster, App::state().intNewId,
                          {lblPrdFldId->text().toInt(), txtFld->text(), cmbFldValid->currentData().toInt()});
    } catch (const std::exception& e) {
        shell::ShowNamedError(QStringLiteral("Saving"), e);
        return false;
    }
    if (!saved) {
        lib::ShowRefusal(this, saved.refusal());
        return false;
    }
    // Passes on the id that SaveField returned, since the label of a new field still reads as 0.
    Saved(saved.value(), QStringLiteral("Field Entry Saved."));
    return true;
}

} // namespace masters
