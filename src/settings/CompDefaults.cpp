/*
 * Resets one company's settings to built-in defaults across two databases. The preference string
 * goes to the system connection first; the form, field and print-format rows follow in one
 * transaction on the settings connection. FormDef rows are overwritten, or inserted when the
 * update touches none, while EntFrmDef and PrnFrmt rows are only added where missing. New keys are
 * taken from the highest key in the table, so each insert must run before the next key is read.
 */
#include "settings/CompDefaults.h"

#include "lib/LibFun01.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MsgBox.h"

#include <QString>

namespace settings {

namespace {

// The two list ids are written only when a row is inserted; an existing FormDef row is found by
// its menu name and keeps the ids it has.
struct MenuForm {
    const char* menu;
    int menuListId;
    const char* form;
    int formListId;
};
constexpr MenuForm kMenuForms[] = {
    {"mnuSales1", 1, "frmSalBilNew", 1}, {"mnuDC1", 4, "frmDC", 10}, {"mnuPurch1", 5, "FrmPurNew", 13}};

constexpr int kEntFrmDocIds[] = {10, 7, 8};
constexpr int kPrnFrmtDocIds[] = {7, 10, 11, 77, 8, 12, 67, 68, 62, 63, 70, 71, 69, 5};
// PrnFrmt.OldId is the print-format mode, not a year: 1 is the report template.
constexpr int kTemplateMode = 1;

const char* const kCaptionColumns[] = {"CapQty1", "CapQty2", "CapQty3", "CapQty4", "CapQty5", "CapUnit",
                                       "CapRate", "CapAmt",  "CapDisc1", "CapDisc2", "CapExcise", "CapCess",
                                       "CapTax",  "CapCol1", "CapCol2", "CapCol3", "CapRmk1", "CapRmk2"};

// The result is appended to an existing SET list, so it begins with a comma: ", CapQty1 = '',
// CapQty2 = ''" and so on. It holds no placeholders, so the parameters bound before and after it
// keep their order.
QString captionsCleared()
{
    QString set;
    for (const char* c : kCaptionColumns)
        set += QStringLiteral(", %1 = ''").arg(QLatin1String(c));
    return set;
}

// Relies on the key column being named after its table: FormDef gives Max(FormDefId).
std::int64_t nextKey(db::Connection& cn, const char* table)
{
    return lib::GetNextIdOrThrow(cn, QStringLiteral("Select Max(%1Id) from %1").arg(QLatin1String(table)));
}

} // namespace

void SetCompDefaults(std::int32_t newId, std::int32_t oldId, db::Connection& cnSystem, db::Connection& cnSettings)
{
    // Runs on its own connection before the settings transaction begins, and that transaction does
    // not cover it.
    cnSystem.Execute(QStringLiteral("update NewMst set NewRes1 = ? where NewId = ?"),
                     {QString::fromLatin1(kDefaultNewRes1), newId});

    db::Transaction tr(cnSettings);
    const QString options = QString::fromLatin1(kDefaultFormOptions);
    for (const MenuForm& m : kMenuForms) {
        const QString menu = QString::fromLatin1(m.menu);
        const QString form = QString::fromLatin1(m.form);
        const int changed = cnSettings.Execute(
            QStringLiteral("update FormDef set FormName = ?, Ext1 = ?") + captionsCleared()
                + QStringLiteral(" where NewId = ? and OldId = ? and MenuName = ?"),
            {form, options, newId, oldId, menu});
        if (changed > 0)
            continue;
        // Names and blanks grow in the same loop, so the column list and the value list stay equal
        // in length when a caption column is added.
        QString columns, blanks;
        for (const char* c : kCaptionColumns) {
            columns += QStringLiteral(", ") + QLatin1String(c);
            blanks += QStringLiteral(", ''");
        }
        cnSettings.Execute(QStringLiteral("insert into FormDef (FormDefId, NewId, OldId, MenuListId, MenuName, FormListId, "
                                          "FormName, Ext1, Ext2")
                               + columns + QStringLiteral(") values (?, ?, ?, ?, ?, ?, ?, ?, 0") + blanks
                               + QStringLiteral(")"),
                           {nextKey(cnSettings, "FormDef"), newId, oldId, m.menuListId, menu, m.formListId, form, options});
    }
    for (const int docId : kEntFrmDocIds) {
        if (lib::RecExistsOrThrow(cnSettings, QStringLiteral("Select * from EntFrmDef where NewId = ? and DocId = ?"),
                                  {newId, docId}))
            continue;
        cnSettings.Execute(QStringLiteral("insert into EntFrmDef (EntFrmDefId, NewId, DocId) values (?, ?, ?)"),
                           {nextKey(cnSettings, "EntFrmDef"), newId, docId});
    }
    for (const int docId : kPrnFrmtDocIds) {
        if (lib::RecExistsOrThrow(cnSettings,
                                  QStringLiteral("Select * from PrnFrmt where NewId = ? and OldId = ? and DocId = ?"),
                                  {newId, kTemplateMode, docId}))
            continue;
        cnSettings.Execute(QStringLiteral("insert into PrnFrmt (PrnFrmtId, NewId, OldId, DocId) values (?, ?, ?, ?)"),
                           {nextKey(cnSettings, "PrnFrmt"), newId, kTemplateMode, docId});
    }
    tr.Commit();
    // Reached only after the commit; an exception before it leaves the function without the box.
    ui::MsgBox(QStringLiteral("Default setting has been performed."), ui::vbInformation,
               QStringLiteral("Informtive message"));
}

} // namespace settings
