/*
 * Reads, checks, saves and deletes the account groups kept in ActGrpMst, over one connection.
 * Listing and the duplicate checks keep to the store's NewId, while a single group is found by its
 * ActGrpId alone. Validate and CheckDelete can be called ahead of a write, and Save and Delete
 * call them again inside their own transaction, so that the answer still holds when the row is
 * written. A broken rule comes back as a refusal with a reason and a box text; database errors are
 * not caught here and reach the caller.
 */
#include "masters/AccountGroupStore.h"

#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "lib/TextWidth.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace masters {

namespace {


// Reads the record the set stands on, so the caller checks for the end first. The type is trimmed
// and put in capitals to match the codes of AccountGroupTypes; name and code stay as stored.
AccountGroup GroupFrom(const db::Recordset& rs)
{
    AccountGroup g;
    g.id = int(rs[QStringLiteral("ActGrpId")].toInt());
    g.name = rs[QStringLiteral("ActGrpName")].toString();
    g.code = rs[QStringLiteral("ActGrpCode")].toString();
    g.type = rs[QStringLiteral("ActGrpType")].toString().trimmed().toUpper();
    g.ext = rs[QStringLiteral("ActGrpExt")].toString();
    // The first character of ActGrpExt is the trading flag; an empty text counts as not trading.
    // The whole text stays in ext.
    g.trading = g.ext.left(1) == QLatin1String("1");
    return g;
}

} // namespace

// Each pair is the caption and the code stored in ActGrpType. AccountGroupTypeIndex answers
// positions in this order, so moving an entry changes its numbers. The array is built once, and
// the reference stays good for the rest of the program.
const std::array<AccountGroupType, 11>& AccountGroupTypes()
{
    static const std::array<AccountGroupType, 11> types{{
        {"Asset", "ASST"},
        {"Liability", "LIAB"},
        {"Income", "INCO"},
        {"Expence", "EXPN"},
        {"Sales", "SALE"},
        {"Purchase", "PURC"},
        {"Cash", "CASH"},
        {"Bank", "BANK"},
        {"Employee", "EMPY"},
        {"Customer", "CUST"},
        {"Supplier", "SUPL"},
    }};
    return types;
}

// Ignores case and outer spaces: " cust " gives 9. Captions are not matched, so "Customer" gives
// -1, as does an empty text.
int AccountGroupTypeIndex(const QString& code)
{
    const QString c = code.trimmed().toUpper();
    const auto& types = AccountGroupTypes();
    for (size_t i = 0; i < types.size(); ++i)
        if (c == QLatin1String(types[i].code))
            return int(i);
    return -1;
}

AccountGroupStore::AccountGroupStore(db::Connection& master, int newId, int oldId)
    : cn_(master), newId_(newId), oldId_(oldId)
{
}

// Numbers up to kReservedMaxId are not handed out: a next number at or below it becomes
// kReservedMaxId + 1. The number is not held for the caller, and another computer may use it
// first, which is why Save looks again.
int AccountGroupStore::NextId()
{
    const auto next = lib::GetNextIdOrThrow(cn_, QStringLiteral("select Max(ActGrpId) from ActGrpMst"));
    return next <= kReservedMaxId ? kReservedMaxId + 1 : int(next);
}

std::optional<AccountGroup> AccountGroupStore::Load(int id)
{
    auto rs = cn_.OpenRecordset(QStringLiteral("Select * from ActGrpMst where ActGrpId = ?"), {id});
    if (rs.EOF_())
        return std::nullopt;
    return GroupFrom(rs);
}

std::vector<AccountGroup> AccountGroupStore::List()
{
    std::vector<AccountGroup> out;
    auto rs = cn_.OpenRecordset(QStringLiteral("select * from ActGrpMst where NewId = ? order by ActGrpName"), {newId_});
    for (; !rs.EOF_(); rs.MoveNext())
        out.push_back(GroupFrom(rs));
    return out;
}

// Stops at the first broken rule and leaves the group unchanged. The group's own id is left out of
// both duplicate checks, so an edited group does not clash with its own stored row.
lib::Result<> AccountGroupStore::Validate(const AccountGroup& group)
{
    using R = AccountGroupRefused;
    const QString name = group.name.trimmed();
    if (name.isEmpty())
        return lib::Refuse(R::NameEmpty, QStringLiteral("Please enter Account group name"), lib::kValidationTitle)
            .Focusing("txtGrpName");
    if (const QString tooLong = lib::TooLongText(QStringLiteral("The group name"), name, kGroupNameLength);
        !tooLong.isEmpty())
        return lib::Refuse(R::NameTooLong, tooLong, lib::kValidationTitle).Focusing("txtGrpName");
    // Both sides are trimmed and in capitals, so "Cash " clashes with "CASH".
    if (lib::RecExistsOrThrow(cn_,
                              QStringLiteral("select ActGrpName from ActGrpMst where UCASE(TRIM(ActGrpName)) = ? "
                                             "And NewId = ? And ActGrpId <> ?"),
                              {name.toUpper(), newId_, group.id}))
        return lib::Refuse(R::NameTaken, QStringLiteral("This group name already exists."), lib::kValidationTitle)
            .Focusing("txtGrpName");
    if (const QString tooLong =
            lib::TooLongText(QStringLiteral("The group code"), group.code.trimmed(), kGroupCodeLength);
        !tooLong.isEmpty())
        return lib::Refuse(R::CodeTooLong, tooLong, lib::kValidationTitle).Focusing("txtGrpCode");
    // NZ turns a Null code into an empty text, so a blank code clashes with another group's blank
    // or Null one.
    if (lib::RecExistsOrThrow(cn_,
                              QStringLiteral("select ActGrpName from ActGrpMst where UCASE(TRIM(NZ(ActGrpCode, ''))) = ? "
                                             "And NewId = ? And ActGrpId <> ?"),
                              {group.code.trimmed().toUpper(), newId_, group.id}))
        return lib::Refuse(R::CodeTaken, QStringLiteral("This group Code already exists."), lib::kValidationTitle)
            .Focusing("txtGrpName");
    // Save depends on this rule, as it uses the type's position as an array index.
    if (AccountGroupTypeIndex(group.type) < 0)
        return lib::Refuse(R::NoType, QStringLiteral("Please select the Group Type."),
                           QStringLiteral("validation message")).Focusing("cmbGrpType");
    return {};
}

// Works on a copy and hands it back only after the commit, so a refusal leaves the caller's group
// as it was. After a successful save the caller must use the id in `group`, which may differ from
// the one passed in.
lib::Result<> AccountGroupStore::Save(AccountGroup& group, bool newMode)
{
    db::Transaction tr(cn_);
    AccountGroup g = group;
    auto rs = cn_.OpenRecordset(QStringLiteral("select ActGrpExt from ActGrpMst where ActGrpId = ?"), {g.id});
    const bool exists = !rs.EOF_();
    // Taken from the stored row rather than from the caller's copy, so that the characters after
    // the first are the current ones.
    const QString oldExt = exists ? rs[0].toString() : QString();
    rs.Close();
    if (newMode && (exists || g.id <= kReservedMaxId))
        g.id = NextId();   // taken on another computer since New
    if (!newMode && !exists)
        return lib::Refuse(AccountGroupRefused::RecordGone,
                           QStringLiteral("Some body else might have deleted this record.\nPlease search once again"),
                           QString(), 0);
    // Checked again inside the transaction: another computer may have saved the same
    // name since the window checked it.
    if (lib::Result<> check = Validate(g); !check)
        return check;
    // Replaces the first character only: a stored "0110" saved as trading becomes "1110". A new
    // group gets just "1" or "0".
    const QString ext = QLatin1String(g.trading ? "1" : "0") + (newMode ? QString() : oldExt.mid(1));
    // Validate has passed, so the index is not -1. The table's own spelling of the code is what
    // gets stored.
    const QString type = QString::fromLatin1(AccountGroupTypes()[size_t(AccountGroupTypeIndex(g.type))].code);
    if (newMode) {
        cn_.Execute(QStringLiteral("insert into ActGrpMst (ActGrpId, ActGrpName, ActGrpType, ActGrpCode, OldId, "
                                   "NewId, ActGrpExt) values (?, ?, ?, ?, ?, ?, ?)"),
                    {g.id, g.name.trimmed(), type, g.code.trimmed(), oldId_, newId_, ext});
    } else {
        cn_.Execute(QStringLiteral("update ActGrpMst set ActGrpName = ?, ActGrpType = ?, ActGrpCode = ?, "
                                   "OldId = ?, NewId = ?, ActGrpExt = ? where ActGrpId = ?"),
                    {g.name.trimmed(), type, g.code.trimmed(), oldId_, newId_, ext, g.id});
    }
    tr.Commit();
    g.name = g.name.trimmed();
    g.code = g.code.trimmed();
    g.type = type;
    g.ext = ext;
    group = g;
    return {};
}

// Accounts are looked for first, so a reserved group that has accounts is refused for its
// accounts.
lib::Result<> AccountGroupStore::CheckDelete(int id)
{
    if (lib::RecExistsOrThrow(cn_, QStringLiteral("Select ActId from ActMst where ActGrpId = ?"), {id}))
        return lib::Refuse(AccountGroupRefused::HasAccounts,
                           QStringLiteral("There are some accounts under this group, therefore it can not be deleted."),
                           lib::kValidationTitle);
    // The limit itself is included: kReservedMaxId is refused, the number after it is not.
    if (id <= kReservedMaxId)
        return lib::Refuse(AccountGroupRefused::Reserved,
                           QStringLiteral("Upto 30 are reserved groups names, and can not be deleted."),
                           QStringLiteral("Information"));
    return {};
}

lib::Result<> AccountGroupStore::Delete(int id)
{
    db::Transaction tr(cn_);
    // Checked again under the write lock: an account saved under the group meanwhile
    // keeps it.
    if (lib::Result<> check = CheckDelete(id); !check)
        return check;
    const int n = cn_.Execute(QStringLiteral("Delete from ActGrpMst where ActGrpId = ?"), {id});
    tr.Commit();
    // No row removed means the group was already gone; the commit before it then had nothing to
    // write, and the user is told to search again.
    if (n == 0)
        return lib::Refuse(AccountGroupRefused::RecordGone,
                           QStringLiteral("Please search again.\nSome body else has deleted this record."), QString(), 0);
    return {};
}

} // namespace masters
