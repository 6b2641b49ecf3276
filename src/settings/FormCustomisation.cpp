/*
 * Keeps the optional controls and grid columns of the entry forms in the two customisation tables
 * and lets an editor read, switch and reset them. Reading finds the form's key from company and
 * document type, then fetches its rows twice, once for controls and once for grid columns, through
 * one shared row mapper. Saving addresses rows by the FormDef2Id that reading returned. A reset
 * relies on the fixed form keys: it takes the template's rows under the same FormDef1Id that
 * registration writes.
 */
#include "settings/FormCustomisation.h"

#include "lib/LibFun01.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/sys/ProgramFolder.h"

namespace settings {

namespace {

std::vector<CustRow> readRows(db::Connection& cn, const QString& sql, std::int32_t formDef1Id)
{
    std::vector<CustRow> rows;
    for (auto rs = cn.OpenRecordset(sql, {formDef1Id}); !rs.EOF_(); rs.MoveNext()) {
        const db::Value& caption = rs[QStringLiteral("CtrlCaption")];
        if (caption.isNull() || caption.toString().isEmpty())
            continue;
        CustRow row;
        row.formDef2Id = std::int32_t(rs[QStringLiteral("FormDef2Id")].toInt());
        row.caption = caption.toString();
        const db::Value& required = rs[QStringLiteral("Required")];
        if (!required.isNull() && required.isNumber()) {
            const auto r = required.toInt();
            // 0 and 1 pass through; any other number, such as 2, becomes -1 like Null or a
            // non-number, so the caller can tell an unset row from a hidden one.
            row.required = (r == 0 || r == 1) ? int(r) : -1;
        }
        rows.push_back(row);
    }
    return rows;
}

// Text of a template cell: "" for Null.
db::Value textOf(const db::Value& v)
{
    // A Null cell becomes an empty text value, so the insert in ResetCustomisation stores "" and
    // not Null.
    return v.isNull() ? db::Value(QString()) : db::Value(v.toString());
}

} // namespace

bool CustTablesPresent(db::Connection& cnSetting)
{
    return cnSetting.TableExists(QStringLiteral("FormDef1")) && cnSetting.TableExists(QStringLiteral("FormDef2"));
}

Customisation ReadCustomisation(db::Connection& cnSetting, std::int32_t newId, int docId)
{
    Customisation c;
    c.formDef1Id = std::int32_t(
        lib::GetScalarOrThrow(cnSetting, QStringLiteral("Select FormDef1Id from FormDef1 where NewId = ? and DocId = ? "
                                                        "order by FormDef1Id"),
                              {newId, docId})
            .toInt());
    c.fields = readRows(cnSetting,
                        QStringLiteral("Select * from FormDef2 where FormDef1Id = ? and CtrlType <> 'FG' "
                                       "order by CtrlType, FormDef2Id"),
                        c.formDef1Id);
    // CtrlName2 holds the column index as text, so val() makes the order numeric: 2 comes before
    // 10, where a text sort would put 10 first. FormDef2Id settles ties.
    c.columns = readRows(cnSetting,
                         QStringLiteral("Select * from FormDef2 where FormDef1Id = ? and CtrlType = 'FG' "
                                        "order by val(CtrlName2), FormDef2Id"),
                         c.formDef1Id);
    return c;
}

void SaveCustomisation(db::Connection& cnSetting, const std::vector<RequiredChoice>& choices)
{
    db::Transaction tr(cnSetting);
    for (const RequiredChoice& c : choices)
        cnSetting.Execute(QStringLiteral("update FormDef2 set Required = ? where FormDef2Id = ?"),
                          {c.shown ? 1 : 0, c.formDef2Id});
    tr.Commit();
}

void RegisterCustForms(db::Connection& cnSetting, std::int32_t newId)
{
    db::Transaction tr(cnSetting);
    for (const CustForm& f : kCustForms) {
        const QString name = QString::fromLatin1(f.formName);
        // Execute returns the number of rows changed, so 0 means the key is not there yet and the
        // row is inserted. The match is on FormDef1Id alone, so NewId is rewritten along with the
        // rest.
        if (cnSetting.Execute(QStringLiteral("update FormDef1 set NewId = ?, FormName = ?, DocId = ?, FormDef1Ext = '' "
                                             "where FormDef1Id = ?"),
                              {newId, name, f.docId, f.formDef1Id})
            == 0)
            cnSetting.Execute(QStringLiteral("insert into FormDef1 (FormDef1Id, NewId, FormName, DocId, FormDef1Ext) "
                                             "values (?, ?, ?, ?, '')"),
                              {f.formDef1Id, newId, name, f.docId});
    }
    tr.Commit();
}

int ResetCustomisation(db::Connection& cnSetting, db::Connection& templateFile, int formDef1Id)
{
    // The template is read whole before the settings file is touched.
    std::vector<std::vector<db::Value>> rows;
    // The column names are kept beside the cells because the rows outlive the recordset and are
    // looked up by name afterwards.
    QStringList names;
    {
        auto rs = templateFile.OpenRecordset(QStringLiteral("Select * from FormDef2 where FormDef1Id = ? order by FormDef2Id"),
                                             {formDef1Id});
        names = rs.FieldNames();
        rows = rs.ReadAll();
    }
    // A column the template does not have yields an empty value, which the insert treats like a
    // Null cell; the name is matched without regard to case.
    auto at = [&names](const std::vector<db::Value>& row, const char* column) -> db::Value {
        for (qsizetype i = 0; i < names.size(); ++i)
            if (names[i].compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
                return row[size_t(i)];
        return db::Value();
    };

    db::Transaction tr(cnSetting);
    cnSetting.Execute(QStringLiteral("Delete from FormDef2 where FormDef1Id = ?"), {formDef1Id});
    for (const auto& row : rows) {
        // The key is asked for again before each insert, because the previous insert has raised
        // the maximum; with 40 as the highest key left, three rows get 41, 42 and 43.
        const std::int64_t key =
            lib::GetNextIdOrThrow(cnSetting, QStringLiteral("Select Max(FormDef2Id) from FormDef2"));
        const db::Value top = at(row, "CtrlTop");
        cnSetting.Execute(
            QStringLiteral("Insert into FormDef2 (FormDef2Id, FormDef1Id, CtrlType, CtrlName, CtrlName2, CtrlLblname, "
                           "Required, FontName, CtrlCaption, CtrlAlign, CtrlTop, CtrlLeft, CtrlWidth, CtrlTabStop, "
                           "CtrlDefault, CtrlValidation, CtrlCompulsory) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {key, formDef1Id, textOf(at(row, "CtrlType")), textOf(at(row, "CtrlName")), textOf(at(row, "CtrlName2")),
             textOf(at(row, "CtrlLblname")), at(row, "Required"), textOf(at(row, "FontName")),
             textOf(at(row, "CtrlCaption")), at(row, "CtrlAlign"), top.isNull() ? db::Value(0) : top,
             at(row, "CtrlLeft"), at(row, "CtrlWidth"), at(row, "CtrlTabStop"), textOf(at(row, "CtrlDefault")),
             textOf(at(row, "CtrlValidation")), textOf(at(row, "CtrlCompulsory"))});
    }
    tr.Commit();
    return int(rows.size());
}

QString CustTemplatePath()
{
    return sys::InProgramFolder(QStringLiteral("QNDATS.MDB"));
}

} // namespace settings
