/*
 * Reads and writes the patient and doctor texts of bills and counter customers in PatInfo. Both
 * save paths share the same steps: NewRow reserves a key where one is needed, then WriteRow fills
 * the columns, inside one transaction. Reading and saving pick the same row of a bill, the one
 * with the lowest PatInfoId, so what was shown is what gets overwritten.
 */
#include "entries/document/Patient.h"

#include "lib/LibFun01.h"
#include "platform/db/Transaction.h"

#include <set>

namespace entries {

namespace {

// A stored text: the field's text, trimmed, with the one trailing blank of the table.
QString Stored(const QString& text)
{
    // An empty field is therefore stored as a single blank and not as an empty text.
    return text.trimmed() + QLatin1Char(' ');
}

QStringList Distinct(db::Connection& cn, const QString& sql)
{
    // The query's distinct can still return names that differ only in surrounding blanks; trimming
    // and then inserting into the set merges them and sorts the result.
    std::set<QString> names;
    for (auto rs = cn.OpenRecordset(sql); !rs.EOF_(); rs.MoveNext()) {
        const QString name = rs[0].isNull() ? QString() : rs[0].toString().trimmed();
        if (!name.isEmpty())
            names.insert(name);
    }
    return QStringList(names.begin(), names.end());
}

} // namespace

PatientLists ReadPatientLists(db::Connection& cn)
{
    PatientLists out;
    out.doctors = Distinct(cn, QStringLiteral("Select distinct DrName from PatInfo"));
    out.patients = Distinct(cn, QStringLiteral("Select distinct PatName from PatInfo"));
    return out;
}

std::optional<PatientDetails> ReadPatient(db::Connection& cn, std::int32_t spId)
{
    if (spId <= 0)
        return std::nullopt;
    auto rs = cn.OpenRecordset(
        QStringLiteral("Select PatName, DrName, PatAdd1, PatCity, PatAdd2, PatAdd3 from PatInfo where SPId = ? "
                       "order by PatInfoId"), {spId});
    if (rs.EOF_())
        return std::nullopt;
    auto text = [&](int i) { return rs[i].isNull() ? QString() : rs[i].toString().trimmed(); };
    // The values are positional: the query's column order has to match the field order of
    // PatientDetails, where city comes before the second and third address lines.
    return PatientDetails{text(0), text(1), text(2), text(3), text(4), text(5)};
}

namespace {

// Writes the columns of the patient row id.
void WriteRow(db::Connection& cn, std::int32_t id, std::int32_t spId, int custNo, const QDate& medDate,
              const PatientDetails& p)
{
    const QString blank = QStringLiteral(" ");
    // The whole row is rewritten, so the customer name and hospital columns go back to a blank and
    // the age to 0 on each save. The values must keep the order of the placeholders, with the
    // row's key last.
    cn.Execute(QStringLiteral("Update PatInfo set SPId = ?, CustNo = ?, CustName = ?, MedDate = ?, PatName = ?, "
                              "PatAdd1 = ?, PatAdd2 = ?, PatAdd3 = ?, PatCity = ?, PatAge = 0, DrName = ?, HsplName = ?, "
                              "HsplAdd1 = ?, HsplAdd2 = ?, HsplAdd3 = ?, HsplCity = ? where PatInfoId = ?"),
               {spId, custNo, blank, medDate, Stored(p.patient), Stored(p.address), Stored(p.address2),
                Stored(p.address3), Stored(p.city), Stored(p.doctor), blank, blank, blank, blank, blank, id});
}

// Creates a row with only its key and SPId, so the caller must follow with WriteRow before
// committing.
std::int32_t NewRow(db::Connection& cn, std::int32_t spId)
{
    const auto id = std::int32_t(lib::GetNextIdOrThrow(cn, QStringLiteral("Select Max(PatInfoId) from PatInfo")));
    cn.Execute(QStringLiteral("Insert into PatInfo (PatInfoId, SPId) values (?, ?)"), {id, spId});
    return id;
}

} // namespace

std::int32_t SavePatInfo(db::Connection& cn, std::int32_t spId, const QDate& billDate, const PatientDetails& p)
{
    db::Transaction tr(cn);
    std::int32_t id = 0;
    if (spId > 0)
        id = std::int32_t(
            lib::GetScalarOrThrow(cn, QStringLiteral("Select PatInfoId from PatInfo where SPId = ? order by PatInfoId"), {spId})
                .toInt());
    // A bill without a row leaves the id at 0 and gets a new one; otherwise the existing key is
    // reused.
    if (id <= 0)
        id = NewRow(cn, spId);
    WriteRow(cn, id, spId, 0, billDate, p);
    tr.Commit();
    return id;
}

std::int32_t AddPatInfo(db::Connection& cn, int custNo, const QDate& medDate, const PatientDetails& p)
{
    db::Transaction tr(cn);
    // With SPId 0 the row cannot be found by ReadPatient, which answers none for such an id.
    const std::int32_t id = NewRow(cn, 0);
    WriteRow(cn, id, 0, custNo, medDate, p);
    tr.Commit();
    return id;
}

} // namespace entries
