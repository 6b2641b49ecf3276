/*
 * Reads a form's customisation rows from the settings database and applies them to its widgets.
 * All rows are copied into memory first, so a failure while reading shows one warning and leaves
 * the form untouched. The rows are then applied in query order, grid rows by column number and the
 * others by widget name. An error in one row is shown and the loop goes on, so earlier changes
 * stay.
 */
#include "lib/ApplyFormDef.h"

#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Value.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"

#include <QLabel>
#include <QWidget>

namespace lib {

namespace {

void showRowError(const LibError& err)
{
    ui::MsgBox(QStringLiteral("Update customisation settings: ") + err.description + QString::number(err.number)
                   + err.source,
               ui::vbExclamation, QStringLiteral("Informative message"));
}

db::DbError rowError(const QString& text)
{
    return db::DbError(kErrInvalidCall, text, 0, QString::fromLatin1(kLibErrSource));
}

// Plain values copied out of the recordset, which is gone before the form is changed. captionNull
// is kept apart because the caption text alone need not tell a null from an empty caption, and
// applyGridRow refuses only the null.
struct FormDefRow {
    QString type, name, name2, labelName, caption;
    bool captionNull = false;
    std::int64_t required = 0;
};

void applyGridRow(QWidget* form, const FormDefRow& row)
{
    auto* grid = form->findChild<ui::FlexGrid*>(QStringLiteral("FG"));
    if (!grid)
        throw rowError(QStringLiteral("The window has no grid FG."));
    const int col = int(db::Val(row.name2));
    // Valid columns run from 0 to Cols() - 1: a grid of 5 takes 0 to 4. The test stands before
    // both uses of col.
    if (col < 0 || col >= grid->Cols())
        throw rowError(QStringLiteral("Column %1 is not a column of the grid FG.").arg(col));
    // Hiding returns before the caption is looked at, so a null caption is an error only for a
    // column that stays shown.
    if (row.required == 0) {
        grid->SetColWidth(col, 0);
        return;
    }
    if (row.captionNull)
        throw rowError(QStringLiteral("Invalid use of Null"));
    grid->SetTextMatrix(0, col, row.caption);
}

void applyControlRow(QWidget* form, const FormDefRow& row)
{
    const bool visible = row.required != 0;
    for (const QString& name : {row.name, row.labelName, row.name2}) {
        // In Qt a null name makes findChildren match every child, so an unset name could hide the
        // whole form.
        if (name.isEmpty())
            continue;
        for (QWidget* control : form->findChildren<QWidget*>(name)) {
            control->setVisible(visible);
            if (name == row.labelName)
                if (auto* label = qobject_cast<QLabel*>(control))
                    label->setText(row.caption);
        }
    }
}

} // namespace

QString FormDefMissingText()
{
    return QStringLiteral("This is new release of 'Tarvelo'. Please make X1, X2 files for this company. For assistance "
                          "please contact\n\n"
                          "Tarvelo Pharma Retail support desk\n"
                          "through the dealer who installed this program\n"
                          "(address on the dealer's invoice)\n"
                          "Phone and mail: as given on that invoice");
}

void ApplyFormDef(QWidget* form, int docId)
{
    if (!form)
        return;
    AppState& s = App::state();
    std::vector<FormDefRow> rows;
    try {
        db::Connection& cn = s.cnSetting;
        if (!cn.IsOpen())
            throw rowError(QStringLiteral("The company settings file is not open."));
        if (!cn.TableExists(QStringLiteral("FormDef1")) || !cn.TableExists(QStringLiteral("FormDef2"))) {
            ui::MsgBox(FormDefMissingText(), ui::vbExclamation, QString::fromLatin1(kFormDefMissingTitle));
            return;
        }
        auto rs = cn.OpenRecordset(
            QStringLiteral("select FormDef2.CtrlType, FormDef2.CtrlName, FormDef2.CtrlName2, FormDef2.CtrlLblname, "
                           "FormDef2.Required, FormDef2.CtrlCaption from FormDef1, FormDef2 where "
                           "FormDef1.FormDef1Id = FormDef2.FormDef1Id and FormDef1.NewId = ? and FormDef1.DocId = ? "
                           "order by FormDef2.CtrlType, FormDef2.FormDef2Id"),
            {s.intNewId, docId});
        // The values follow the member order of FormDefRow, not that of the select: the caption
        // (5) comes before Required (4).
        for (; !rs.EOF_(); rs.MoveNext())
            rows.push_back({rs[0].toString(), rs[1].toString(), rs[2].toString(), rs[3].toString(), rs[5].toString(),
                            rs[5].isNull(), rs[4].toInt()});
    } catch (const std::exception& e) {
        showRowError(LibError::From(e));
        return;
    }
    for (const FormDefRow& row : rows) {
        // An error thrown by the row comes back as a value, which keeps it from ending the loop.
        if (const auto err = Attempt([&] {
                if (row.type == QLatin1String("FG"))
                    applyGridRow(form, row);
                else
                    applyControlRow(form, row);
            }))
            showRowError(*err);
    }
}

} // namespace lib
