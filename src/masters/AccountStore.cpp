/*
 * Moves accounts between the master file's columns and the window's boxes, and checks, writes and
 * deletes them. An edit goes through Load, EntryFromAccount, the user's typing, AccountFromEntry
 * and Save; the loaded account and the entry as first shown must be kept until AccountFromEntry,
 * which compares the typed boxes with them. Save and Delete open their transaction before they
 * check, so checks and writes belong together and a refusal returns before the commit. One table
 * of detail fields drives the boxes, the cutting to length and the SQL column list, so these
 * change together.
 */
#include "masters/AccountStore.h"

#include "platform/sys/ProgramFolder.h"
#include "shell/CompanyOpening.h"

#include "lib/LibErrors.h"
#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "lib/TextWidth.h"
#include "lib/UpperCase.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <QFileInfo>

namespace masters {

namespace {


QString L(const char* text)
{
    return QString::fromLatin1(text);
}

// The ActDet text columns a save writes besides the boxes' own.
const char* const kFixedEmptyColumns[] = {"MPhoneO1", "MPhoneO2", "MPhoneO3", "MPhoneO4", "MFax"};

// Every text column of ActDet a save writes.
const QStringList& DetailTextColumns()
{
    // Built once, on the first call. Save takes both the column names and their values in this
    // order, so the two lists stay in step.
    static const QStringList cols = [] {
        QStringList c;
        for (const AccountDetailField& f : AccountDetailFields())
            c << L(f.column);
        // These five are worked out by AccountFromEntry instead of being copied from a plain box,
        // so the field table does not list them.
        c << QStringLiteral("EccNo") << QStringLiteral("DLNo") << QStringLiteral("MName") << QStringLiteral("MSirName")
          << QStringLiteral("MWLL");
        for (const char* e : kFixedEmptyColumns)
            c << L(e);
        return c;
    }();
    return cols;
}

} // namespace

// The column and box names are the keys of Account::columns and AccountEntry::boxes. Both are
// hashes that tell capitals apart, and Load uses the names the file reports, so a column has to be
// spelled here exactly as in ActDet or its box comes up empty.
const std::vector<AccountDetailField>& AccountDetailFields()
{
    // Each box takes no more than its column keeps, so nothing typed is cut away on save.
    static const std::vector<AccountDetailField> fields{
        {"MAdd1", "TxtAdd1", "Address1", 50},
        {"MAdd2", "TxtAdd2", "Address2", 50},
        {"MAdd3", "TxtAdd3", "Address3", 100},
        {"MCity", "TxtCity", "City", 30},
        {"MPin", "TxtPin", "Pin", 10},
        {"MState", "TxtState", "State", 50},
        {"MCountry", "TxtCountry", "Country", 50},
        {"MPhoneR", "TxtPhoneR", "Phone-R", 30},
        {"MPhoneO", "TxtPhoneO", "Phone-O", 30},
        {"MMobile", "TxtMobile", "Mobile", 15},
        {"MEmail", "TxtEmail", "Email", 50},
        {"MURL", "TxtMURL", "URL", 50},
        {"CSTNo", "TxtCSTNo", "CST No.", 20},
        {"BSTNo", "TxtBSTNo", "BST No.", 20},
        {"ExRegNo", "TxtExRegNo", "Exsice Reg No.", 20},
        {"ExRng", "TxtExRng", "Exsice Range", 30},
        {"ExDiv", "TxtExDiv", "Exsice Division", 30},
        {"ExCom", "TxtExCom", "ExCom", 30},
    };
    return fields;
}

const std::vector<AccountListItem>& PartyKinds()
{
    // The first item is the one EntryFromAccount picks for an account without details. "None" is 4
    // and not 0 because Validate refuses a kind of 0 or less.
    static const std::vector<AccountListItem> items{{"None", 4}, {"Manufacturer", 1}, {"Importer", 2}, {"Supplier", 3}};
    return items;
}

const std::vector<AccountListItem>& PartyTypes()
{
    // The number is stored as the first character of MWLL and read back from that one character,
    // so it has to stay a single digit from 1 to 9.
    static const std::vector<AccountListItem> items{
        {"Super Stockist", 1}, {"Stockist", 2}, {"Retail Shop", 3}, {"End Customer", 4}};
    return items;
}

// Joins the two numbers at a fixed position: "AB12" and " 77" give "AB12", 16 blanks and "77".
// Only one leading blank is taken off the licence number, so a further blank that belongs to it
// survives.
QString EccBoxText(const QString& eccNo, const QString& dlNo)
{
    // The save puts a blank before the licence number; the box shows it after the
    // 20 characters of the ECC number.
    const QString licence = dlNo.startsWith(QLatin1Char(' ')) ? dlNo.mid(1) : dlNo;
    // Without a licence number the ECC number is returned unpadded, so the box does not end in a
    // run of blanks.
    if (licence.trimmed().isEmpty())
        return eccNo;
    return eccNo.leftJustified(kEccNoLength, QLatin1Char(' ')) + licence;
}

// Cuts at character 20, the reverse of EccBoxText: "AB12", 16 blanks and "77" give "AB12" and "
// 77". A box of 20 characters or fewer keeps its trailing blanks and gives a licence number of one
// blank. A full box of 50 leaves 30 for the licence, 31 with the blank, which fits the 35 kept.
void SplitEccBox(const QString& box, QString* eccNo, QString* dlNo)
{
    *eccNo = box.left(kEccNoLength);
    // Blanks that only pad the ECC number up to the licence number are not part of it.
    if (box.size() > kEccNoLength)
        while (eccNo->endsWith(QLatin1Char(' ')))
            eccNo->chop(1);
    *dlNo = (QLatin1Char(' ') + box.mid(kEccNoLength)).left(kDlNoLength);
}

AccountEntry EntryFromAccount(const Account& a)
{
    AccountEntry e;
    e.id = a.id;
    e.name = a.name;
    e.code = a.code;
    e.groupId = a.groupId;
    // A column the account does not have reads as empty text, so an account without an ActDet row
    // gets a full set of empty boxes.
    for (const AccountDetailField& f : AccountDetailFields())
        e.boxes.insert(L(f.box), a.Column(f.column));
    e.boxes.insert(L(kEccBox), a.hasDetail ? EccBoxText(a.Column("EccNo"), a.Column("DLNo")) : QString());
    // An account without details has kind 0, which no list item carries, so it is shown as "None".
    // Its party type stays 0, and Validate refuses the save until one is chosen.
    e.partyKind = a.hasDetail ? a.partyKind : PartyKinds().front().data;
    e.partyType = a.hasDetail ? a.partyType : 0;
    return e;
}

// Builds the whole detail row from the boxes, deciding box by box whether the stored value or the
// typed text goes in. Passing only one of the two pointers counts as passing neither: everything
// then comes from the boxes.
Account AccountFromEntry(const AccountEntry& typed, const Account* stored, const AccountEntry* shown)
{
    const bool keep = stored && shown;
    // Compares with the text as shown, not with the column, because the ECC box's text is put
    // together from two columns and equals neither.
    auto unchanged = [&](const QString& box) {
        return keep && typed.boxes.value(box) == shown->boxes.value(box);
    };
    Account a;
    a.id = typed.id;
    a.name = lib::UpperText(typed.name.trimmed());
    a.code = typed.code.trimmed();
    a.groupId = typed.groupId;
    a.hasDetail = true;
    a.partyKind = typed.partyKind;
    a.partyType = typed.partyType;
    for (const AccountDetailField& f : AccountDetailFields()) {
        const QString box = L(f.box);
        // Only changed text is cut. A stored pin of 12 characters stays whole while its box is
        // untouched; once edited, it is cut to 10.
        a.columns.insert(L(f.column), unchanged(box) ? stored->Column(f.column) : typed.boxes.value(box).left(f.length));
    }
    const QString ecc = L(kEccBox);
    // An account without a detail row has no stored numbers to keep, so it goes through the split
    // even when the box is unchanged and gets the same values as a new account.
    if (unchanged(ecc) && stored->hasDetail) {
        a.columns.insert(QStringLiteral("EccNo"), stored->Column("EccNo"));
        a.columns.insert(QStringLiteral("DLNo"), stored->Column("DLNo"));
    } else {
        QString eccNo, dlNo;
        SplitEccBox(typed.boxes.value(ecc), &eccNo, &dlNo);
        a.columns.insert(QStringLiteral("EccNo"), eccNo);
        a.columns.insert(QStringLiteral("DLNo"), dlNo);
    }
    // Both columns take the first 30 characters of the name in capitals, though the name itself
    // may have 50. They follow the name on each save, whatever was stored.
    a.columns.insert(QStringLiteral("MName"), a.name.left(kDetailNameLength));
    a.columns.insert(QStringLiteral("MSirName"), a.name.left(kDetailNameLength));
    // The party type is the first character of MWLL; what follows it stays.
    const QString oldWll = keep ? stored->Column("MWLL") : QString();
    // The old text is kept only while the typed, shown and stored types agree. With "2ABC" stored,
    // leaving type 2 keeps "2ABC", and choosing type 3 stores "3".
    if (keep && typed.partyType == shown->partyType && typed.partyType == stored->partyType && !oldWll.isEmpty())
        a.columns.insert(QStringLiteral("MWLL"), oldWll);
    else
        a.columns.insert(QStringLiteral("MWLL"), QString::number(typed.partyType));
    // No box shows these columns, so an edit carries their stored values over; otherwise Save
    // would blank them.
    for (const char* c : kFixedEmptyColumns)
        a.columns.insert(L(c), keep ? stored->Column(c) : QString());
    return a;
}

namespace {

lib::Refusal InUse()
{
    return lib::Refuse(AccountRefused::InUse,
                       QStringLiteral(" There are some transactions posted to this account, therefore it can't be delete"),
                       QStringLiteral("Deletion Message"), 16);
}

} // namespace

lib::Result<> CheckReservedAccount(int id)
{
    // Zero and negative ids are refused too; 31 is the first id that passes. Save does not ask
    // this, so a caller that wants reserved accounts left unedited has to ask it first.
    if (id > kReservedMaxId)
        return {};
    return lib::Refuse(AccountRefused::Reserved,
                       QStringLiteral("Upto 30 are reserved accounts, those cannot be edited or deleted."),
                       lib::kValidationTitle);
}

// The connection is held by reference and has to outlive the store.
AccountStore::AccountStore(db::Connection& master, int newId, int oldId, int locId)
    : cn_(master), newId_(newId), oldId_(oldId), locId_(locId)
{
}

int AccountStore::NextId()
{
    // The maximum is taken over all rows of ActMst, not just this company's, since Load, Save and
    // Delete find an account by ActId alone. A next id of 13 becomes 31, while 46 stays 46.
    // Nothing reserves the number, which is why Save asks again inside its transaction.
    const auto next = lib::GetNextIdOrThrow(cn_, QStringLiteral("Select Max(ActId) from ActMst"));
    return next <= kReservedMaxId ? kReservedMaxId + 1 : int(next);
}

std::optional<Account> AccountStore::Load(int id)
{
    Account a;
    {
        // The inner block ends this recordset before the detail row is queried.
        auto rs = cn_.OpenRecordset(QStringLiteral("Select * from ActMst where ActId = ?"), {id});
        if (rs.EOF_())
            return std::nullopt;
        a.id = int(rs[QStringLiteral("ActId")].toInt());
        a.name = rs[QStringLiteral("ActName")].toString();
        a.code = rs[QStringLiteral("ActUsrCode1")].toString();
        a.groupId = int(rs[QStringLiteral("ActGrpId")].toInt());
    }
    auto rs = cn_.OpenRecordset(QStringLiteral("Select * from ActDet where ActId = ?"), {id});
    if (rs.EOF_())
        return a;
    a.hasDetail = true;
    // Takes over every column the row has, not just those with a box, so that AccountFromEntry
    // finds the stored values it has to carry over. ActId and MType are left out because they are
    // held as numbers.
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const QString col = rs.FieldNames().at(i);
        if (col.compare(QLatin1String("ActId"), Qt::CaseInsensitive) != 0 &&
            col.compare(QLatin1String("MType"), Qt::CaseInsensitive) != 0)
            a.columns.insert(col, rs[i].toString());
    }
    a.partyKind = int(rs[QStringLiteral("MType")].toInt());
    a.partyType = int(db::Val(a.Column("MWLL").left(1)));
    return a;
}

std::vector<AccountSearchRow> AccountStore::List()
{
    std::vector<AccountSearchRow> out;
    // The columns are read by position below, so the select list and the row built from it have to
    // change together.
    auto rs = cn_.OpenRecordset(QStringLiteral("select ActId, ActName, ActUsrCode1 from ActMst where NewId = ? "
                                               "And ActGrpId <> 0 order by ActName"),
                                {newId_});
    for (; !rs.EOF_(); rs.MoveNext())
        out.push_back({int(rs[0].toInt()), rs[1].toString().trimmed(), rs[2].toString()});
    return out;
}

QString AccountStore::GroupType(int groupId)
{
    // Trimmed and in capitals, so that callers can compare it directly with a code such as CASH.
    return lib::GetScalarOrThrow(cn_, QStringLiteral("select ActGrpType from ActGrpMst where ActGrpId = ?"), {groupId})
        .toString()
        .trimmed()
        .toUpper();
}

// Stops at the first failure, so the order of the checks decides which message the user sees and
// which control gets the focus. The id has to be set for an existing account, because the
// duplicate checks use it to leave out the account's own row.
lib::Result<> AccountStore::Validate(const Account& a)
{
    auto invalid = [](const char* text, const char* control) {
        return lib::Refuse(AccountRefused::Invalid, QString::fromLatin1(text), lib::kValidationTitle).Focusing(control);
    };
    if (a.partyType <= 0)
        return invalid("Super stockist or Stockist or Retail shop.", "cboActType");
    if (a.partyKind <= 0)
        return invalid("Please select the account type.", "CboMType");
    const QString name = a.name.trimmed();
    if (name.isEmpty())
        return invalid("Please enter Account name", "txtActName");
    // Measured as stored, in capitals.
    if (const QString tooLong =
            lib::TooLongText(QStringLiteral("The account name"), lib::UpperText(name), kAccountNameLength);
        !tooLong.isEmpty())
        return lib::Refuse(AccountRefused::Invalid, tooLong, lib::kValidationTitle).Focusing("txtActName");
    // An id of 0 or less is refused without a query. The lookup catches a group that was deleted
    // after it was chosen.
    if (a.groupId <= 0 ||
        !lib::RecExistsOrThrow(cn_, QStringLiteral("select ActGrpId from ActGrpMst where ActGrpId = ?"), {a.groupId}))
        return invalid("Please select account group.", "cmbGrp");
    // The query trims and capitalises the stored name and the bound one gets the same treatment,
    // so a stored " Abc " clashes with "ABC".
    if (lib::RecExistsOrThrow(cn_,
                              QStringLiteral("select ActName from ActMst where UCASE(TRIM(ActName)) = ? "
                                             "And NewId = ? and ActId <> ?"),
                              {name.toUpper(), newId_, a.id}))
        return invalid("This account name already exists.", "txtActName");
    const QString code = a.code.trimmed();
    if (const QString tooLong = lib::TooLongText(QStringLiteral("The account code"), code, kAccountCodeLength);
        !tooLong.isEmpty())
        return lib::Refuse(AccountRefused::Invalid, tooLong, lib::kValidationTitle).Focusing("txtActCode");
    // An empty code is not compared, so any number of accounts may go without one, unlike groups.
    if (!code.isEmpty() &&
        lib::RecExistsOrThrow(cn_,
                              QStringLiteral("select ActUsrCode1 from ActMst where UCASE(TRIM(ActUsrCode1)) = ? "
                                             "And NewId = ? and ActId <> ?"),
                              {code.toUpper(), newId_, a.id}))
        return invalid("This code already exists.", "txtActCode");
    return {};
}

lib::Result<> AccountStore::Save(Account& account, bool newMode)
{
    // Opened before the id is picked and the checks run, so that both belong to the same
    // transaction as the writes.
    db::Transaction tr(cn_);
    // The work is done on a copy, so a refusal or an exception leaves the caller's account as it
    // was.
    Account a = account;
    a.name = lib::UpperText(a.name.trimmed());
    a.code = a.code.trimmed();
    if (newMode) {
        // Replaces whatever id the caller passed. If the window showed 45 and another computer has
        // saved 45 since, this account becomes 46.
        a.id = NextId();
    } else if (!lib::RecExistsOrThrow(cn_, QStringLiteral("select ActId from ActMst where ActId = ?"), {a.id}))
        return lib::Refuse(AccountRefused::RecordGone,
                           QStringLiteral("Some body else might have deleted this record.\nPlease search once again"),
                           QString(), 0);
    // Checked again under the write lock: another computer may have saved the same
    // name or code since the window checked it.
    if (lib::Result<> check = Validate(a); !check)
        return check;
    if (newMode)
        cn_.Execute(QStringLiteral("insert into ActMst (ActId, ActName, ActGrpId, NewId, OldId, LocId, ActUsrCode1) "
                                   "values (?, ?, ?, ?, ?, ?, ?)"),
                    {a.id, a.name, a.groupId, newId_, oldId_, locId_, a.code});
    else
        cn_.Execute(QStringLiteral("update ActMst set ActName = ?, ActGrpId = ?, NewId = ?, OldId = ?, LocId = ?, "
                                   "ActUsrCode1 = ? where ActId = ?"),
                    {a.name, a.groupId, newId_, oldId_, locId_, a.code, a.id});

    // The detail row: every column written, the row added when missing (a row left by
    // a deleted account of the same id is overwritten).
    QStringList cols;
    // Values are bound by position, so each one is added together with its column name.
    db::Params values;
    // A column missing from the account is written as empty text over what is stored. The account
    // passed in therefore has to carry all of them, as one built by AccountFromEntry does.
    for (const QString& c : DetailTextColumns()) {
        cols << c;
        values.push_back(a.columns.value(c));
    }
    // Written as 0 on each save, edits included; the place names themselves go into MCity, MState
    // and MCountry as text.
    for (const char* c : {"MCityId", "MStateId", "MCountryId"}) {
        cols << L(c);
        values.push_back(0);
    }
    cols << QStringLiteral("MType");
    values.push_back(a.partyKind);
    if (lib::RecExistsOrThrow(cn_, QStringLiteral("select ActId from ActDet where ActId = ?"), {a.id})) {
        // The id goes last because its placeholder stands in the where clause. For columns A and B
        // the joined text reads "A = ?, B = ? where ActId = ?".
        values.push_back(a.id);
        cn_.Execute(QStringLiteral("update ActDet set ") + cols.join(QStringLiteral(" = ?, ")) +
                        QStringLiteral(" = ? where ActId = ?"),
                    values);
    } else {
        // Here the id goes first, to match ActId at the head of the column list. The 28 text
        // columns, three ids and MType make 32, so 33 placeholders are written.
        values.insert(values.begin(), a.id);
        cn_.Execute(QStringLiteral("insert into ActDet (ActId, ") + cols.join(QStringLiteral(", ")) +
                        QStringLiteral(") values (") + QStringList(cols.size() + 1, QStringLiteral("?")).join(QStringLiteral(", ")) +
                        QStringLiteral(")"),
                    values);
    }
    tr.Commit();
    // Only after the commit does the caller see the new id and the name in capitals.
    account = a;
    return {};
}

// Looks for a use of the account in one year file, over a connection of its own, and stops at the
// first one found.
lib::Result<> AccountStore::CheckYear(int id, const QString& path, int oldId)
{
    db::Connection year;
    year.Open(path);
    struct Use {
        const char* table;   // checked only when the file has it
        const char* sql;
        int idCount;         // how many times the id is bound after NewId and OldId
    };
    // Each query has to put NewId and OldId before the account id, and idCount has to match the
    // question marks after them. SP has three account columns, so five values are bound.
    static const Use uses[] = {
        {"SP", "select SPId from SP where NewId = ? And OldId = ? And (Act1Id = ? or Act2Id = ? or CNTId = ?)", 3},
        {"File1", "select File1Id from File1 where NewId = ? And OldId = ? And (ActId = ? or SManId = ? or DrawnBank = ?)",
         3},
        {"File2",
         "select File2.File2Id from File2, File1 where File1.File1Id = File2.File1Id And File1.NewId = ? "
         "And File1.OldId = ? And (File2.ActId = ? or File2.DrawnBank = ?)",
         2},
        {"File3",
         "select File3.File3Id from File3, File1 where File1.File1Id = File3.File1Id And File1.NewId = ? "
         "And File1.OldId = ? And (File3.PersId = ? Or File3.DrawnBank = ?)",
         2},
        {"SF1", "select SF1Id from SF1 where NewId = ? And OldId = ? And PartyId = ?", 1},
        {"Book1", "select Book1Id from Book1 where NewId = ? And OldId = ? And ActId = ?", 1},
        // Opening balances and bill-wise items belong to the account as well: deleting it
        // would leave them to whichever account takes its id next.
        {"OpBal", "select OpBalId from OpBal where NewId = ? And OldId = ? And ActId = ?", 1},
        {"AgA1", "select AgA1Id from AgA1 where NewId = ? And OldId = ? And ActId = ?", 1},
        {"AgA2", "select AgA2Id from AgA2 where NewId = ? And OldId = ? And ActId = ?", 1},
    };
    for (const Use& u : uses) {
        // A year file without the table cannot hold a use there, and querying it would fail the
        // whole check.
        if (!year.TableExists(L(u.table)))
            continue;
        // Uses the year id handed in, not oldId_, since a company's other years are checked as
        // well.
        db::Params params{newId_, oldId};
        for (int i = 0; i < u.idCount; ++i)
            params.push_back(id);
        if (lib::RecExistsOrThrow(year, L(u.sql), params))
            return InUse();
    }
    return {};
}

lib::Result<> AccountStore::CheckMasters(int id)
{
    struct Use {
        const char* table;
        const char* sql;
        bool company;
        int idCount;
    };
    // The company flag tells whether the query begins with a NewId placeholder. PrdSource is
    // searched by account alone, so a row there blocks the deletion whichever company it belongs
    // to.
    static const Use uses[] = {
        {"ActDef1", "Select ActDef1Id from ActDef1 where NewId = ? And (SupActId = ? or ByDnActId = ?)", true, 2},
        {"ActDef2", "Select ActDef2Id from ActDef2 where NewId = ? And (CrdActId1 = ? or CrdActId2 = ?)", true, 2},
        {"PrdSource", "Select PrdSourceId from PrdSource where ActId = ?", false, 1},
        {"PrtyWRate", "Select PrtyWRateId from PrtyWRate where NewId = ? And ActId = ?", true, 1},
    };
    for (const Use& u : uses) {
        if (!cn_.TableExists(L(u.table)))
            continue;
        db::Params params;
        if (u.company)
            params.push_back(newId_);
        for (int i = 0; i < u.idCount; ++i)
            params.push_back(id);
        if (lib::RecExistsOrThrow(cn_, L(u.sql), params))
            return InUse();
    }
    return {};
}

// Runs from the cheapest check to the widest: the reserved ids, each year file in turn, then the
// masters. The first refusal ends it, so later files are not opened.
lib::Result<> AccountStore::CheckDelete(int id, db::Connection& system, const QString& folder)
{
    if (lib::Result<> reserved = CheckReservedAccount(id); !reserved)
        return reserved;
    // The list is read to its end and its recordset closed before the first year file is opened.
    std::vector<std::pair<int, QString>> years;
    {
        auto rs = system.OpenRecordset(QStringLiteral("select OldId, DbName from OldMst where NewId = ? order by OldId"),
                                       {newId_});
        for (; !rs.EOF_(); rs.MoveNext())
            years.emplace_back(int(rs[0].toInt()), rs[1].toString().trimmed());
    }
    for (const auto& [oldId, dbName] : years) {
        const QString path = folder + QLatin1Char('/') + dbName;
        // A file that is not there refuses the deletion, because uses of the account in that year
        // could not be ruled out. DbName has to be a plain file name, so that the path stays
        // inside the folder.
        if (!sys::IsBareFileName(dbName) || !QFileInfo(path).isFile())
            return lib::Refuse(AccountRefused::FileMissing, QStringLiteral("File ") + dbName + QStringLiteral(" not found"),
                               QStringLiteral("validation Message"), 16);
        if (lib::Result<> used = CheckYear(id, path, oldId); !used)
            return used;
    }
    return CheckMasters(id);
}

lib::Result<> AccountStore::Delete(int id, db::Connection& system, const QString& folder)
{
    // Opened before the checks, which read many files, so that the masters are checked and changed
    // in one transaction.
    db::Transaction tr(cn_);
    if (lib::Result<> check = CheckDelete(id, system, folder); !check)
        return check;
    // The details go with the account: the next account takes the same id (Max + 1).
    cn_.Execute(QStringLiteral("Delete from ActDet where ActId = ?"), {id});
    // The number of rows removed is not looked at, so an account that is already gone still ends
    // in ok.
    cn_.Execute(QStringLiteral("Delete from ActMst where ActId = ?"), {id});
    tr.Commit();
    return {};
}

void ReloadPartyList()
{
    // With no company's master file open there is nothing to read the list from.
    if (!App::state().cnMaster.IsOpen())
        return;
    // Only database errors are swallowed, and the caller is not told of them; other exceptions
    // pass through.
    try {
        shell::ReadPartyList();
    } catch (const db::DbError&) {
        // The list keeps what it had; the next company opening reads it again.
    }
}

} // namespace masters
