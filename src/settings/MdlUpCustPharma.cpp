/*
 * Brings the default entry-form rows of the settings file back to the values in the schema's seed
 * data. SetDefFormDef writes the FormDef1 rows of kCustForms, then the FormDef2 rows of forms 5, 4
 * and 6 through writeRows, and last fills Null Required values. Writes go by fixed key, update
 * first and insert when nothing was updated, so a repeated run adds no duplicates. Each stage has
 * its own transaction inside step, so a failure costs that stage alone.
 */
#include "settings/MdlUpCustPharma.h"

#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "schema/SchemaDef.h"
#include "schema/SeedRows.h"
#include "settings/FormCustomisation.h"

namespace settings {

namespace {

const QString kCustContext = QStringLiteral("(Updating customisation) ");
const QString kPurCustContext = QStringLiteral("(Updateing pur customisation) ");

// The columns the routine writes, in its order; the key comes first.
const QStringList kWritten{QStringLiteral("FormDef1Id"), QStringLiteral("CtrlType"),   QStringLiteral("CtrlName"),
                           QStringLiteral("CtrlName2"),  QStringLiteral("CtrlLblname"), QStringLiteral("FontName"),
                           QStringLiteral("CtrlCaption"), QStringLiteral("CtrlAlign"),  QStringLiteral("CtrlTop"),
                           QStringLiteral("CtrlLeft"),   QStringLiteral("CtrlWidth"),   QStringLiteral("CtrlTabStop"),
                           QStringLiteral("CtrlDefault")};

// The default rows of one form, keyed, in ascending key order: those of the template's seed.
std::vector<db::Params> defaultRows(int formDef1Id)
{
    // Without the file or table definition the list is empty, and writeRows then commits without
    // changing a row.
    const schema::DataFileDef* file = schema::FindDataFile(QStringLiteral("QNDATS.MDB"));
    const schema::TableDef* table = file ? file->table(QStringLiteral("FormDef2")) : nullptr;
    if (!table)
        return {};
    const schema::SeedRows seed = schema::LoadSeedRows(*file, *table);
    const qsizetype keyAt = seed.columns.indexOf(QStringLiteral("FormDef2Id"));
    const qsizetype formAt = seed.columns.indexOf(QStringLiteral("FormDef1Id"));
    std::vector<db::Params> rows;
    for (const db::Params& row : seed.rows) {
        if (row[size_t(formAt)].toInt() != formDef1Id)
            continue;
        // Slot 0 holds FormDef2Id and the kWritten values follow in order. The insert in
        // writeRows, its key shift and the sort below depend on this layout.
        db::Params values{row[size_t(keyAt)]};
        for (const QString& column : kWritten)
            values.push_back(row[size_t(seed.columns.indexOf(column))]);
        rows.push_back(std::move(values));
    }
    std::sort(rows.begin(), rows.end(), [](const db::Params& a, const db::Params& b) { return a[0].toInt() < b[0].toInt(); });
    return rows;
}

void writeRows(db::Connection& cn, int formDef1Id)
{
    QStringList sets;
    for (const QString& column : kWritten)
        sets << column + QStringLiteral(" = ?");
    const QString update = QStringLiteral("update FormDef2 set %1 where FormDef2Id = ?").arg(sets.join(QStringLiteral(", ")));
    // The key takes the first placeholder and kWritten adds one each: 13 columns give 14 question
    // marks.
    const QString insert = QStringLiteral("insert into FormDef2 (FormDef2Id, %1) values (?%2)")
                               .arg(kWritten.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(kWritten.size()));
    db::Transaction tr(cn);
    for (const db::Params& row : defaultRows(formDef1Id)) {
        // The update names the key last, in its where clause, so the values {key, v1 to v13} are
        // turned into {v1 to v13, key}.
        db::Params byKeyLast(row.begin() + 1, row.end());
        byKeyLast.push_back(row[0]);
        // No updated row means the key is not in the table yet; the insert takes the row in its
        // original order, key first.
        if (cn.Execute(update, byKeyLast) == 0)
            cn.Execute(insert, row);
    }
    tr.Commit();
}

// Runs one step; its failure is rolled back and shown, and the routine goes on.
template <class F>
void step(const QString& context, F&& work)
{
    if (const auto err = lib::Attempt(std::forward<F>(work)))
        lib::ShowCodedInfoBox(context, *err);
}

} // namespace

void SetPurFormDef()
{
    step(kPurCustContext, [] { writeRows(App::state().cnSetting, 5); });
}

void SetOpStkFormDef()
{
    step(kPurCustContext, [] { writeRows(App::state().cnSetting, 6); });
}

void SetDefFormDef()
{
    lib::AppState& s = App::state();
    db::Connection& cn = s.cnSetting;
    // A row under one of these keys is moved to the current company, since NewId is overwritten as
    // well.
    step(kCustContext, [&] {
        db::Transaction tr(cn);
        for (const CustForm& f : kCustForms) {
            const QString name = QString::fromLatin1(f.formName);
            if (cn.Execute(QStringLiteral("update FormDef1 set NewId = ?, FormName = ?, DocId = ?, FormDef1Ext = ' ' "
                                          "where FormDef1Id = ?"),
                           {s.intNewId, name, f.docId, f.formDef1Id})
                == 0)
                cn.Execute(QStringLiteral("insert into FormDef1 (FormDef1Id, NewId, FormName, DocId, FormDef1Ext) "
                                          "values (?, ?, ?, ?, ' ')"),
                           {f.formDef1Id, s.intNewId, name, f.docId});
        }
        tr.Commit();
    });
    SetPurFormDef();
    step(kCustContext, [&] { writeRows(cn, 4); });
    SetOpStkFormDef();
    step(kCustContext, [&] {
        db::Transaction tr(cn);
        // kWritten leaves Required out, so this runs after the row steps to catch newly inserted
        // rows too. It covers the whole table, not just forms 4 to 6.
        cn.Execute(QStringLiteral("update FormDef2 set Required = 0 where Required is null"));
        tr.Commit();
    });
}

} // namespace settings
