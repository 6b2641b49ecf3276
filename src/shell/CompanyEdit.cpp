/*
 * Loads one company's NewMst row into a record and writes an edited one back. The company type has
 * no column of its own here: it is one digit inside the preference string NewRes1, which loading
 * picks out and Res1WithCompanyType puts back. A save reads the stored string again within its
 * transaction, changes that digit and updates the row. Expected failures come back as refusals,
 * not exceptions.
 */
#include "shell/CompanyEdit.h"

#include "platform/ui/MsgBox.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace shell {

std::optional<CompanyRecord> LoadCompanyRecord(db::Connection& cnSystem, std::int16_t newId)
{
    auto rs = cnSystem.OpenRecordset(QStringLiteral("select * from NewMst where NewId = ?"), {newId});
    if (rs.EOF_())
        return std::nullopt;
    CompanyRecord r;
    CompanyDetails& d = r.details;
    auto text = [&rs](const char* column) { return rs[QString::fromLatin1(column)].toString(); };
    d.NewName = text("NewName");
    d.NewSName = text("NewSName");
    d.NewAdd1 = text("NewAdd1");
    d.NewAdd2 = text("NewAdd2");
    d.NewCity = text("NewCity");
    d.NewZip = text("NewZip");
    d.NewState = text("NewState");
    d.NewPhone = text("NewPhone");
    d.NewFax = text("NewFax");
    d.NewEmail = text("NewEmail");
    d.NewURL = text("NewURL");
    d.NewROAdd1 = text("NewROAdd1");
    d.NewROAdd2 = text("NewROAdd2");
    d.NewROCity = text("NewROCity");
    d.NewROZip = text("NewROZip");
    d.EccNo = text("EccNo");
    d.ExRegNo = text("ExRegNo");
    d.ExRange = text("ExRange");
    d.ExDiv = text("ExDiv");
    d.ExComm = text("ExComm");
    d.CSTNo = text("CSTNo");
    d.SSTNo = text("SSTNo");
    r.NewRes1 = text("NewRes1");
    // Position 10 is index 9: "0000000003" gives "3" and so type 3. A shorter string gives an
    // empty digit, and a character that is not a number converts to 0; both mean no type.
    const QString digit = r.NewRes1.mid(9, 1);
    const int type = digit.isEmpty() ? 0 : digit.toInt();
    r.companyType = type >= 1 && type <= 3 ? type : 0;
    return r;
}

QString Res1WithCompanyType(const QString& res1, int companyType)
{
    // With type 2, "12" is filled to "120000000" and becomes "1200000002"; with type 3,
    // "0123456789AB" becomes "0123456783AB". The type must be a single digit, or the later
    // positions would shift.
    QString head = res1.left(9);
    while (head.size() < 9)
        head += QLatin1Char('0');
    return head + QString::number(companyType) + res1.mid(10);
}

lib::Result<> SaveCompanyEdit(db::Connection& cnSystem, std::int16_t newId, const CompanyDetails& d, int companyType)
{
    if (companyType < 1 || companyType > 3)
        return lib::Refuse(EditRefusal::NoType, QStringLiteral("Please select company type. Data not saved"),
                           lib::kValidationTitle);
    try {
        db::Transaction tr(cnSystem);
        // The string is taken from the row, not from the caller, so preferences changed since the
        // window loaded its record are kept.
        auto rs = cnSystem.OpenRecordset(QStringLiteral("select NewRes1 from NewMst where NewId = ?"), {newId});
        if (rs.EOF_()) {
            rs.Close();
            tr.Rollback();
            return lib::Refuse(EditRefusal::NoCompany, QString::fromLatin1(kNoCompanyText),
                               QString::fromLatin1(kNoCompanyTitle), ui::vbCritical);
        }
        const QString res1 = rs[0].toString();
        rs.Close();
        // Values are bound by position, so a column added here needs its value at the same place
        // in the list.
        cnSystem.Execute(QStringLiteral("update NewMst set NewName = ?, NewSName = ?, NewAdd1 = ?, NewAdd2 = ?, "
                                        "NewCity = ?, NewZip = ?, NewState = ?, NewPhone = ?, NewFax = ?, NewEmail = ?, "
                                        "NewURL = ?, NewROAdd1 = ?, NewROAdd2 = ?, NewROCity = ?, NewROZip = ?, "
                                        "EccNo = ?, ExRegNo = ?, ExRange = ?, ExDiv = ?, ExComm = ?, CSTNo = ?, "
                                        "SSTNo = ?, NewCoType = ?, NewBType = ?, NewRes1 = ? where NewId = ?"),
                         {d.NewName, d.NewSName, d.NewAdd1, d.NewAdd2, d.NewCity, d.NewZip, d.NewState, d.NewPhone,
                          d.NewFax, d.NewEmail, d.NewURL, d.NewROAdd1, d.NewROAdd2, d.NewROCity, d.NewROZip, d.EccNo,
                          d.ExRegNo, d.ExRange, d.ExDiv, d.ExComm, d.CSTNo, d.SSTNo, QString(), QString(),
                          Res1WithCompanyType(res1, companyType), newId});
        tr.Commit();
    } catch (const db::DbError& e) {
        lib::Refusal r = lib::Refuse(EditRefusal::Failed,
                                     QStringLiteral("(Saving) ") + e.description() + QLatin1Char(' ') +
                                         QString::number(e.number()) + e.source(),
                                     QStringLiteral("Informative message"));
        // The refusal carries the error beside its text, for callers that need more than the
        // message.
        r.error = lib::LibError::From(e);
        return r;
    }
    return {};
}

} // namespace shell
