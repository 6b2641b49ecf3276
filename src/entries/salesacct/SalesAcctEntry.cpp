/*
 * Puts what a user commits in one cell onto a sales line, with no widgets involved. The functions
 * share no state beyond the application state with its master connection and company, so the
 * caller passes in the line, header or document to work on. Checks come before changes: a refused
 * unit or account leaves the line as it was, and the refusal goes back for the caller to show. The
 * product and batch steps end by recalculating the line's amounts, but bill totals remain the
 * caller's work.
 */
#include "entries/salesacct/SalesAcctEntry.h"

#include "lib/AccountLookup.h"
#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "lib/PrdRate.h"
#include "platform/ui/MsgBox.h"

namespace entries {

namespace {

const lib::GroupTypes& SaleTypes()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const lib::GroupTypes types = lib::GroupTypes::In({QStringLiteral("SALE")});
    return types;
}

// An account of the company (any group) by code or by name; 0 when none.
std::int32_t AnyAccount(const QString& text, bool byCode)
{
    lib::AppState& s = App::state();
    return byCode ? lib::AccountByCode(s.cnMaster, s.intNewId, text) : lib::AccountByName(s.cnMaster, s.intNewId, text);
}

// Sets id, code and name together so that they describe one account. The setters below also call
// it with 0 to clear the line's account.
void PutAccount(SalesAcctLine& l, std::int32_t actId)
{
    lib::AppState& s = App::state();
    l.actId = actId;
    l.actCode = lib::AccountCode(s.cnMaster, actId);
    l.actName = lib::AccountName(s.cnMaster, actId);
}

} // namespace

// Both sides are trimmed and upper-cased, so " Abc " matches a product stored as "abc". A failed
// query also gives 0 but adds an entry to errors, so the caller must look at errors to tell a
// failure from a missing product.
std::int32_t FindPrdByName(const QString& name, LineErrors& errors)
{
    lib::AppState& s = App::state();
    std::int32_t id = 0;
    if (const auto err = lib::Attempt([&] {
            id = std::int32_t(lib::GetScalarOrThrow(s.cnMaster,
                                                    QStringLiteral("Select PrdId from PrdMst where NewId = ? and "
                                                                   "UPPER(TRIM(PrdName)) = ?"),
                                                    {s.intNewId, name.trimmed().toUpper()})
                                  .toInt());
        }))
        errors.push_back(*err);
    return id;
}

std::optional<lib::Refusal> ProductTaken(const SalesAcctDoc& doc, size_t index, std::int32_t prdId)
{
    // The line at index is skipped, so entering the same product again on its own line is no
    // duplicate. For a new line the caller passes the line count, which excludes none.
    for (size_t i = 0; i < doc.lines.size(); ++i)
        if (i != index && doc.lines[i].prdId == prdId)
            return lib::Refuse(QStringLiteral("This product is already selected!"), lib::kValidationTitle,
                               ui::vbInformation);
    return std::nullopt;
}

// The steps depend on each other: the unit name and the rate need the ids set above them, and
// RecalcLine needs the quantity and rate. The header must already hold the bill's date and party,
// since the rate is looked up with both.
void FillProduct(SalesAcctLine& l, const ProductChoice& product, const SalesHeader& h, EntryBy by, const QString& typed)
{
    lib::AppState& s = App::state();
    l.prdId = product.id;
    l.prdCode = by == EntryBy::Code ? typed : product.code;
    l.prdName = by == EntryBy::Name ? typed : product.name;
    l.unitId = product.unit1;
    l.unit = lib::GetScalar(s.cnMaster, QStringLiteral("Select UnitSName from UnitMst where UnitId = ?"), {l.unitId})
                 .toString();
    l.noCtrl = product.noCtrl.trimmed();
    // A batch chosen for an earlier product must not stay with the new one; TakeBatch fills these
    // fields again.
    l.batch.clear();
    l.expiry.clear();
    l.batchBal = 0;
    l.prdEntId = 0;
    l.qty = 1;
    l.rate = R2(lib::GetPrdRate(s.cnMaster, h.docDate, l.prdId, int(l.unitId), h.partyId, 0, 2, std::int16_t(s.intNewId)));
    RecalcLine(l);
}

void TakeBatch(SalesAcctLine& l, const SalesAcctBatchPick& pick)
{
    l.batch = pick.batch;
    l.expiry = pick.expiry;
    l.batchBal = R2(pick.balance);
    l.prdEntId = pick.prdEntId;
    // The quantity becomes the whole balance: a batch with 40 left replaces the 1 set by
    // FillProduct with 40, and the user lowers it from there.
    l.qty = R2(pick.balance);
    RecalcLine(l);
}

std::optional<lib::Refusal> SetLineUnitName(SalesAcctLine& l, const QString& typed, LineErrors& errors)
{
    const QString name = typed.trimmed();
    if (name.isEmpty()) {
        l.unit.clear();
        l.unitId = 0;
        return std::nullopt;
    }
    for (const UnitItem& u : ProductUnits(l.prdId, errors))
        if (u.name.trimmed().compare(name, Qt::CaseInsensitive) == 0) {
            // The line takes the master's spelling of the unit, not the typed one.
            l.unit = u.name;
            l.unitId = u.unitId;
            return std::nullopt;
        }
    return lib::Refuse(QStringLiteral("The following Unit not found in master.\r\n") + typed,
                       QStringLiteral("Informative message"), ui::vbInformation);
}

// Two searches tell two mistakes apart: the first covers accounts of any group, the second only
// the SALE group. If the first gives 57 and the second 0, the account exists but is not a sales
// account. The line changes only when both give the same id.
std::optional<lib::Refusal> SetLineAccountByCode(SalesAcctLine& l, const QString& code)
{
    if (code.trimmed().isEmpty()) {
        PutAccount(l, 0);
        return std::nullopt;
    }
    const std::int32_t any = AnyAccount(code, true);
    if (any <= 0)
        return lib::Refuse(QStringLiteral("There is no account with this code!"), lib::kValidationTitle,
                           ui::vbInformation);
    if (SalesAccountByCode(code) != any)
        return lib::Refuse(QStringLiteral("There is no Account with this Code."), QStringLiteral("validation Message"),
                           ui::vbInformation);
    PutAccount(l, any);
    // Must follow PutAccount, which writes the master's code; the cell keeps the text as typed.
    l.actCode = code;
    return std::nullopt;
}

// Works as SetLineAccountByCode does, with the name as the key and the typed name kept.
std::optional<lib::Refusal> SetLineAccountByName(SalesAcctLine& l, const QString& name)
{
    if (name.trimmed().isEmpty()) {
        PutAccount(l, 0);
        return std::nullopt;
    }
    const std::int32_t any = AnyAccount(name, false);
    if (any <= 0)
        return lib::Refuse(QStringLiteral("There is no account with this name!"), QStringLiteral("Search message"),
                           ui::vbExclamation);
    if (SalesAccountByName(name) != any)
        return lib::Refuse(QStringLiteral("There is no Account with this name."), QStringLiteral("validation Message"),
                           ui::vbInformation);
    PutAccount(l, any);
    l.actName = name;
    return std::nullopt;
}

std::int32_t SalesAccountByCode(const QString& code)
{
    lib::AppState& s = App::state();
    return lib::AccountByCode(s.cnMaster, s.intNewId, code, SaleTypes());
}

std::int32_t SalesAccountByName(const QString& name)
{
    lib::AppState& s = App::state();
    return lib::AccountByName(s.cnMaster, s.intNewId, name, SaleTypes());
}

} // namespace entries
