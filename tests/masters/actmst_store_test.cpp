// Accounts without a window: the boxes-to-columns rules, checks, the one-transaction save
// and the delete check over every year of the company.
#include "actmst_fixture.h"
#include "lib/UpperCase.h"
#include "masters/AccountStore.h"
#include "platform/db/DbError.h"

using masters::Account;
using masters::AccountEntry;
using masters::AccountStore;

namespace {

// Builds an entry from plain values, turns it into an account with AccountFromEntry, lets Validate
// and Save decide, and then reads the tables with SQL instead of asking the store again, so a
// value put in the wrong column shows up. The delete tests also write rows into year files or the
// master and expect CheckDelete and Delete to notice them. The expected ids rest on a master that
// starts with nothing above the reserved 30, which is why the first added account is 31 in one
// test after another.
class AccountStoreTest : public MastersTest {
protected:
    // Returns a fresh store on the same master connection, so nothing carries over between two
    // calls except what is in the tables. The first test expects 1 in NewId, OldId and LocId of a
    // saved row.
    AccountStore store() { return AccountStore(master(), 1, 1, 1); }

    // The defaults pass the checks for party type, party kind and code, so a test names just what
    // it is about. Text goes through UTF-8 because some names are in Cyrillic or carry accents.
    static AccountEntry entry(const char* name, int group, int partyType = 3, const char* code = "")
    {
        AccountEntry e;
        e.name = QString::fromUtf8(name);
        e.code = QString::fromUtf8(code);
        e.groupId = group;
        e.partyType = partyType;
        // Must not be 0, which Validate refuses as no account type selected; the 4 ends up in
        // MType.
        e.partyKind = 4;
        return e;
    }
    // Saves a new account; returns its id (0 when refused).
    int add(const AccountEntry& e)
    {
        Account a = masters::AccountFromEntry(e);
        AccountStore s = store();
        // The order matters: when Validate refuses, the short circuit skips Save and no row is
        // written.
        if (!s.Validate(a) || !s.Save(a, true))
            return 0;
        // Save fills in the id of the account it is given, so the id means something only after it
        // has succeeded.
        return a.id;
    }
    // A column name cannot be bound as a parameter, so it is put into the SQL text and must be a
    // literal from the test; the id is bound. A null value comes back as an empty string, so these
    // comparisons cannot tell null from empty.
    static QString det(int id, const char* column)
    {
        return scalar(master(), QStringLiteral("select %1 from ActDet where ActId = ?").arg(QLatin1String(column)), {id})
            .toString();
    }
};

} // namespace

// The name is raised in both tables while the address texts keep their case. The two small numbers
// must not be swapped: party type 3 goes to MWLL and party kind 4 to MType.
TEST_F(AccountStoreTest, ANewAccountTakesId31AndIsStoredInCapitalsWithItsPartyType)
{
    AccountEntry e = entry("city hospital", 4, 3);
    e.boxes.insert(QStringLiteral("TxtCity"), QStringLiteral("Pune"));
    e.boxes.insert(QStringLiteral("TxtAdd1"), QStringLiteral("12 Station Road"));
    EXPECT_EQ(add(e), 31);
    EXPECT_EQ(scalar(master(), QStringLiteral("select ActName from ActMst where ActId = 31")).toString(),
              QStringLiteral("CITY HOSPITAL"));
    EXPECT_EQ(count(master(), QStringLiteral("select count(*) from ActMst where ActId = 31 and ActGrpId = 4 and "
                                             "NewId = 1 and OldId = 1 and LocId = 1")),
              1);
    EXPECT_EQ(det(31, "MWLL"), QStringLiteral("3"));
    EXPECT_EQ(det(31, "MType"), QStringLiteral("4"));
    EXPECT_EQ(det(31, "MName"), QStringLiteral("CITY HOSPITAL"));
    EXPECT_EQ(det(31, "MCity"), QStringLiteral("Pune"));
    EXPECT_EQ(det(31, "MAdd1"), QStringLiteral("12 Station Road"));
    // An ECC box left empty still gives a licence number of one blank, because the split puts a
    // blank in front of the licence part even when nothing follows.
    EXPECT_EQ(det(31, "DLNo"), QStringLiteral(" "));
    EXPECT_EQ(det(31, "MCityId"), QStringLiteral("0"));
    // A second save takes the next id, and NextId then points one past it: 31, 32, then 33.
    EXPECT_EQ(add(entry("Rural Clinic", 4, 4)), 32);
    EXPECT_EQ(store().NextId(), 33);
}

// Every letter of the name is raised, whatever its script, in the account and in both copies
// the detail row keeps; the name the window shows is the one stored.
TEST_F(AccountStoreTest, EveryLetterOfTheNameIsRaisedInTheAccountAndItsDetails)
{
    // The cases cover accents, a dotless i that becomes a plain I, Cyrillic, and digits and signs
    // that stay as they are. The sharp s turns into two letters, so "straße apotheke" grows from
    // 15 to 16 characters and raising cannot be done letter for letter in place. The second case
    // also has outer blanks that must go.
    struct Case {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"ñandú farmacia", "ÑANDÚ FARMACIA"},
        {"  élan Médical  ", "ÉLAN MÉDICAL"},
        {"çarşı eczane", "ÇARŞI ECZANE"},
        {"straße apotheke", "STRASSE APOTHEKE"},
        {"аптека здоровье", "АПТЕКА ЗДОРОВЬЕ"},
        {"a-1 & co. 24x7", "A-1 & CO. 24X7"},
    };
    int id = 31;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString stored = QString::fromUtf8(c.stored);
        // The outer blanks are stripped here because saving strips them too; the rest must match
        // what UpperText gives.
        EXPECT_EQ(lib::UpperText(QString::fromUtf8(c.typed).trimmed()), stored);
        // Stops the test on a wrong id, since the reads that follow look the row up by it.
        ASSERT_EQ(add(entry(c.typed, 4)), id);
        EXPECT_EQ(scalar(master(), QStringLiteral("select ActName from ActMst where ActId = ?"), {id}).toString(), stored);
        EXPECT_EQ(det(id, "MName"), stored);
        EXPECT_EQ(det(id, "MSirName"), stored);
        ++id;
    }
    // The same name in other letters' case is the same account.
    EXPECT_EQ(add(entry("ÑANDÚ farmacia", 4)), 0);
}

// The split is by position: the first 20 characters, without their trailing blanks, are the ECC
// number, and what follows is stored as the licence number behind one blank. "ECC1" with 16 blanks
// fills the 20 places, so "DL-99" after it becomes " DL-99".
TEST_F(AccountStoreTest, TheEccBoxSplitsIntoTheEccAndDrugLicenceNumbers)
{
    // The third row is the boundary: exactly 20 characters leave no licence part, so its number is
    // the lone blank. One row further the same 20 letters are followed by "DL-123", which all goes
    // to the licence number.
    const struct {
        const char* box;
        const char* eccNo;
        const char* dlNo;
    } cases[] = {
        {"", "", " "},
        {"ECC12345", "ECC12345", " "},
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST", " "},
        {"ABCDEFGHIJKLMNOPQRSTDL-123", "ABCDEFGHIJKLMNOPQRST", " DL-123"},
        {"ECC1                DL-99", "ECC1", " DL-99"},
    };
    for (const auto& c : cases) {
        QString ecc, dl;
        masters::SplitEccBox(QString::fromLatin1(c.box), &ecc, &dl);
        EXPECT_EQ(ecc, QString::fromLatin1(c.eccNo)) << c.box;
        EXPECT_EQ(dl, QString::fromLatin1(c.dlNo)) << c.box;
        // What is stored shows as the box that was typed (blanks that only pad the ECC
        // number to 20 characters aside).
        EXPECT_EQ(masters::EccBoxText(ecc, dl), QString::fromLatin1(c.box)) << c.box;
    }
}

// Loading an account into the boxes and saving it must not rewrite what the user left alone.
// AccountFromEntry therefore gets the stored account and the entry as it was shown: a box that
// still equals the shown text keeps the stored value, and a changed box goes through the normal
// rules.
TEST_F(AccountStoreTest, SavingAnAccountUnchangedKeepsEveryStoredNumber)
{
    // Rows as other programs and older saves leave them: short ECC numbers with a licence
    // number, a licence number without its leading blank, texts longer than the boxes.
    const struct {
        // Row 41 holds values the boxes could not give back: a 22-character ECC number that a
        // split at 20 would cut, a licence number without its blank, and "2X", which would not
        // survive being read as a number and written again.
        int id;
        const char* eccNo;
        const char* dlNo;
        const char* exRegNo;
        const char* wll;
    } rows[] = {
        {40, "ECC1", " DL-99", "20B/PN/1234", "3"},
        {41, "ABCDEFGHIJKLMNOPQRSTUV", "DL7", "A REGISTRATION NUMBER LONGER THAN TWENTY", "2X"},
        {42, "", "", "", "1"},
    };
    for (const auto& r : rows) {
        // Written with plain SQL, because a save through the store would bring the values into its
        // own form and leave nothing to test.
        master().Execute(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActGrpId, ActUsrCode1) "
                                        "values (?, 1, ?, 4, '')"),
                         {r.id, QStringLiteral("PARTY %1").arg(r.id)});
        master().Execute(QStringLiteral("insert into ActDet (ActId, MName, EccNo, DLNo, ExRegNo, MWLL, MType, MAdd1) "
                                        "values (?, 'Party', ?, ?, ?, ?, 1, ?)"),
                         {r.id, QString::fromLatin1(r.eccNo), QString::fromLatin1(r.dlNo), QString::fromLatin1(r.exRegNo),
                          QString::fromLatin1(r.wll), QString(60, QLatin1Char('A'))});
    }
    for (const auto& r : rows) {
        AccountStore s = store();
        const std::optional<Account> stored = s.Load(r.id);
        ASSERT_TRUE(stored.has_value());
        AccountEntry shown = masters::EntryFromAccount(*stored);
        // The boxes take no more than their columns keep: what a box can show of a longer
        // value is what the window hands back.
        shown.boxes[QStringLiteral("TxtExRegNo")] = shown.Box("TxtExRegNo").left(20);
        // Cuts the 60 stored letters to the 50 the box can show, as the window would.
        shown.boxes[QStringLiteral("TxtAdd1")] = shown.Box("TxtAdd1").left(50);
        // The same entry is passed as typed and as shown, so no box counts as changed. The
        // comparison is between the two shown texts, not with the stored one: 50 letters equal 50
        // letters, and the 60 in the table stay.
        Account again = masters::AccountFromEntry(shown, &*stored, &shown);
        // The account's own row already has this name, so the uniqueness check has to leave out
        // the id being edited.
        ASSERT_TRUE(s.Validate(again).ok()) << r.id;
        ASSERT_TRUE(s.Save(again, false).ok()) << r.id;
        EXPECT_EQ(det(r.id, "EccNo"), QString::fromLatin1(r.eccNo)) << r.id;
        EXPECT_EQ(det(r.id, "DLNo"), QString::fromLatin1(r.dlNo)) << r.id;
        EXPECT_EQ(det(r.id, "ExRegNo"), QString::fromLatin1(r.exRegNo)) << r.id;
        EXPECT_EQ(det(r.id, "MWLL"), QString::fromLatin1(r.wll)) << r.id;
        EXPECT_EQ(det(r.id, "MAdd1"), QString(60, QLatin1Char('A'))) << r.id;
    }
    // A box the user changes is stored by the box's rule.
    const std::optional<Account> stored = store().Load(40);
    AccountEntry shown = masters::EntryFromAccount(*stored);
    // A copy, so that exactly one box differs from what was shown.
    AccountEntry typed = shown;
    typed.boxes[QStringLiteral("TxtEccNo")] = QStringLiteral("ECC2                DL-100");
    // The changed ECC box replaces both numbers it holds, while the registration number, whose box
    // is the same in both entries, comes from the stored account.
    Account changed = masters::AccountFromEntry(typed, &*stored, &shown);
    ASSERT_TRUE(store().Save(changed, false).ok());
    EXPECT_EQ(det(40, "EccNo"), QStringLiteral("ECC2"));
    EXPECT_EQ(det(40, "DLNo"), QStringLiteral(" DL-100"));
    EXPECT_EQ(det(40, "ExRegNo"), QStringLiteral("20B/PN/1234"));
}

// Names and codes are compared without regard to case or outer blanks, against saved accounts and
// against those the master starts with, such as "cash account" and the code "clstk".
TEST_F(AccountStoreTest, NamesAndCodesAreUniqueCaseBlindAndApostrophesAreSafe)
{
    ASSERT_EQ(add(entry("D'Souza Traders", 5, 2, "DST")), 31);
    EXPECT_EQ(scalar(master(), QStringLiteral("select ActName from ActMst where ActId = 31")).toString(),
              QStringLiteral("D'SOUZA TRADERS"));
    // A null refusal marks a name that must be accepted. The last name would match existing rows
    // if it were pasted into the query text, because its quote would end the literal; as a bound
    // value it is just an unused name.
    const struct {
        const char* name;
        const char* code;
        const char* refusal;
    } cases[] = {
        {"D'Souza Traders", "", "This account name already exists."},
        {"d'souza traders ", "X", "This account name already exists."},
        {"cash account", "", "This account name already exists."},
        {"Other Traders", "dst", "This code already exists."},
        {"Other Traders", "clstk", "This code already exists."},
        {"Other Traders", "", nullptr},
        {"X' OR '1'='1", "", nullptr},
    };
    for (const auto& c : cases) {
        // Validated but not saved, so "Other Traders" can come back in several rows and is still
        // free for the save after the loop.
        Account a = masters::AccountFromEntry(entry(c.name, 5, 2, c.code));
        const auto refusal = store().Validate(a);
        if (!c.refusal) {
            EXPECT_TRUE(refusal.ok()) << c.name;
            // An accepted account has no refusal whose text could be read.
            continue;
        }
        ASSERT_FALSE(refusal.ok()) << c.name;
        EXPECT_EQ(refusal.refusal().text, QString::fromLatin1(c.refusal));
        EXPECT_EQ(refusal.refusal().title, QStringLiteral("Validation message"));
    }
    // Any number of accounts may go without a code.
    EXPECT_EQ(add(entry("Other Traders", 5)), 32);
    // Together with the account before it, this shows that an empty code does not clash with
    // another empty code.
    EXPECT_EQ(add(entry("Third Traders", 5)), 33);
}

// Validate reports the first rule broken, in the order party type, party kind, name, group, name
// already used. Each row meets the rules ahead of its own, so a swapped pair of checks gives
// another message.
TEST_F(AccountStoreTest, ChecksRunInTheirOrder)
{
    // The first row breaks four rules at once and must report the party type alone. Blanks count
    // as no name, and group 999, which does not exist, is treated like group 0.
    const struct {
        const char* name;
        int group;
        int partyType;
        int partyKind;
        const char* refusal;
        const char* focus;
    } cases[] = {
        {"", 0, 0, 0, "Super stockist or Stockist or Retail shop.", "cboActType"},
        {"", 0, 3, 0, "Please select the account type.", "CboMType"},
        {"  ", 0, 3, 4, "Please enter Account name", "txtActName"},
        {"New Party", 0, 3, 4, "Please select account group.", "cmbGrp"},
        {"New Party", 999, 3, 4, "Please select account group.", "cmbGrp"},
        {"Sales Account", 4, 3, 4, "This account name already exists.", "txtActName"},
    };
    for (const auto& c : cases) {
        AccountEntry e = entry(c.name, c.group, c.partyType);
        // Replaces the 4 that entry() sets, since the first two rows need a kind of 0.
        e.partyKind = c.partyKind;
        const auto refusal = store().Validate(masters::AccountFromEntry(e));
        ASSERT_FALSE(refusal.ok()) << c.refusal;
        EXPECT_EQ(refusal.refusal().text, QString::fromLatin1(c.refusal));
        // The focus is the name of a control in the account window, spelled with its exact case:
        // cboActType holds the party type and CboMType the party kind.
        EXPECT_EQ(refusal.refusal().focus, QString::fromLatin1(c.focus)) << c.refusal;
    }
}

// The two tables are written in one transaction, so an error on the detail row must take the
// account row back with it, for a new account and for an edit.
TEST_F(AccountStoreTest, AFailingSaveRollsBackTheAccountAndItsDetails)
{
    // Makes the database itself refuse the detail row, so Save meets a real error in the middle of
    // its work.
    master().Execute(QStringLiteral("create trigger NoDetails before insert on ActDet "
                                    "begin select raise(abort, 'disk full'); end"));
    Account a = masters::AccountFromEntry(entry("City Hospital", 4));
    EXPECT_THROW(store().Save(a, true), db::DbError);
    // A transaction left open would swallow the statements that follow on this connection.
    EXPECT_FALSE(master().InTransaction());
    EXPECT_EQ(count(master(), QStringLiteral("select count(*) from ActMst where ActName = 'CITY HOSPITAL'")), 0);

    // An edit that fails keeps the account as it was.
    master().Execute(QStringLiteral("drop trigger NoDetails"));
    // Getting 31 also shows that the failed attempt used up no id.
    ASSERT_EQ(add(entry("City Hospital", 4)), 31);
    // The trigger is on update this time, because an edit changes a detail row that already
    // exists.
    master().Execute(QStringLiteral("create trigger NoDetailChange before update on ActDet "
                                    "begin select raise(abort, 'disk full'); end"));
    Account edited = *store().Load(31);
    edited.name = QStringLiteral("TOWN HOSPITAL");
    edited.groupId = 5;
    EXPECT_THROW(store().Save(edited, false), db::DbError);
    EXPECT_EQ(scalar(master(), QStringLiteral("select ActName from ActMst where ActId = 31")).toString(),
              QStringLiteral("CITY HOSPITAL"));
    EXPECT_EQ(scalar(master(), QStringLiteral("select ActGrpId from ActMst where ActId = 31")).toInt(), 4);
}

// The account is loaded, then its row disappears, then the old copy is saved as an edit. Save must
// notice that there is no row to change and refuse; adding the row again would bring back a
// deleted account.
TEST_F(AccountStoreTest, AnAccountDeletedByAnotherComputerIsNotWrittenBack)
{
    ASSERT_EQ(add(entry("City Hospital", 4)), 31);
    Account a = *store().Load(31);
    master().Execute(QStringLiteral("delete from ActMst where ActId = 31"));
    const auto refusal = store().Save(a, false);
    ASSERT_FALSE(refusal.ok());
    EXPECT_EQ(refusal.refusal().text, QStringLiteral("Some body else might have deleted this record.\nPlease search once again"));
    EXPECT_EQ(count(master(), QStringLiteral("select count(*) from ActMst where ActId = 31")), 0);
}

// Each round posts one use of account 31, expects a refusal, clears the tables and expects the
// delete to be allowed again. The last step keeps the rounds apart: a leftover row would otherwise
// explain the next refusal.
TEST_F(AccountStoreTest, AnAccountUsedInAnyYearOrMasterIsNotDeleted)
{
    const QString year2 = testsupport::AddYear(folder(), 1, 2, QDate(2011, 4, 1), QDate(2012, 3, 31));
    const int id = add(entry("City Hospital", 4));
    ASSERT_EQ(id, 31);
    // The starting point without postings, so later refusals can come only from the rows added.
    EXPECT_TRUE(store().CheckDelete(id, App::state().cnSystem, folder()).ok());

    // Rows for year1 carry OldId 1 and rows for year2 carry OldId 2, matching the year of the file
    // they go into. Where the use sits in File2 or File3, the File1 row belongs to account 1, so
    // the check has to look into the child table to find 31.
    const struct {
        const char* file;   // "year2", "year1" or "master"
        const char* setup;
    } uses[] = {
        {"year2", "insert into File1 (File1Id, NewId, OldId, ActId) values (1, 1, 2, 1);"
                  "insert into File2 (File2Id, File1Id, ActId) values (1, 1, 31)"},
        {"year1", "insert into SP (SPId, NewId, OldId, Act1Id, Act2Id, CNTId) values (1, 1, 1, 0, 0, 31)"},
        {"year2", "insert into File1 (File1Id, NewId, OldId, ActId, DrawnBank) values (1, 1, 2, 1, 31)"},
        {"year2", "insert into File1 (File1Id, NewId, OldId, ActId) values (1, 1, 2, 1);"
                  "insert into File3 (File3Id, File1Id, PersId) values (1, 1, 31)"},
        {"year1", "insert into SF1 (SF1Id, NewId, OldId, PartyId) values (1, 1, 1, 31)"},
        {"year2", "insert into Book1 (Book1Id, NewId, OldId, ActId) values (1, 1, 2, 31)"},
        {"year1", "insert into OpBal (OpBalId, NewId, OldId, ActId, OpAmt) values (1, 1, 1, 31, 500)"},
        {"year2", "insert into AgA1 (AgA1Id, NewId, OldId, ActId) values (1, 1, 2, 31)"},
        {"master", "insert into ActDef1 (ActDef1Id, NewId, SupActId, ByDnActId) values (1, 1, 0, 31)"},
        {"master", "insert into ActDef2 (ActDef2Id, NewId, CrdActId1, CrdActId2) values (1, 1, 31, 0)"},
        {"master", "insert into PrdSource (PrdSourceId, PrdId, ActId) values (1, 1, 31)"},
        {"master", "insert into PrtyWRate (PrtyWRateId, NewId, PrdId, ActId) values (1, 1, 1, 31)"},
    };
    for (const auto& u : uses) {
        const QString file = QLatin1String(u.file) == QLatin1String("year2")   ? path(year2)
                             : QLatin1String(u.file) == QLatin1String("year1") ? path(QStringLiteral("T11.sdb"))
                                                                               : App::state().strMasterPath;
        // A connection of its own, as another program would have, so the store has to find the row
        // in the database file and not in anything it holds itself.
        db::Connection cn;
        cn.Open(file);
        // Some setups hold two statements separated by a semicolon, parent row first, and both
        // have to run.
        cn.Execute(QString::fromLatin1(u.setup));
        const auto refusal = store().CheckDelete(id, App::state().cnSystem, folder());
        ASSERT_FALSE(refusal.ok()) << u.setup;
        EXPECT_EQ(refusal.refusal().text, QStringLiteral(" There are some transactions posted to this account, therefore it can't be delete"));
        EXPECT_EQ(refusal.refusal().title, QStringLiteral("Deletion Message"));
        EXPECT_EQ(refusal.refusal().icon, 16);
        // The year tables and the master tables are in different databases, so each delete is
        // tried only where the table exists; otherwise the statement would fail.
        for (const char* t : {"File1", "File2", "File3", "SP", "SF1", "Book1", "OpBal", "AgA1"})
            if (cn.TableExists(QString::fromLatin1(t)))
                cn.Execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        for (const char* t : {"ActDef1", "ActDef2", "PrdSource", "PrtyWRate"})
            if (cn.TableExists(QString::fromLatin1(t)))
                cn.Execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        EXPECT_TRUE(store().CheckDelete(id, App::state().cnSystem, folder()).ok()) << u.setup;
    }
    // Rows of another company or another account do not count.
    db::Connection y2;
    // One row has the right account but company 2, the other has the right company but account 32.
    // Both parts of the match are needed before a row counts.
    y2.Open(path(year2));
    y2.Execute(QStringLiteral("insert into SF1 (SF1Id, NewId, OldId, PartyId) values (1, 2, 2, 31)"));
    y2.Execute(QStringLiteral("insert into Book1 (Book1Id, NewId, OldId, ActId) values (1, 1, 2, 32)"));
    EXPECT_TRUE(store().CheckDelete(id, App::state().cnSystem, folder()).ok());

    EXPECT_TRUE(store().Delete(id, App::state().cnSystem, folder()).ok());
    EXPECT_EQ(count(master(), QStringLiteral("select count(*) from ActMst where ActId = 31")), 0);
    EXPECT_EQ(count(master(), QStringLiteral("select count(*) from ActDet where ActId = 31")), 0);
}

// CheckDelete's answer can be out of date by the time Delete runs, so Delete repeats the check
// itself and removes the account and its details together or not at all.
TEST_F(AccountStoreTest, DeleteChecksAgainUnderTheWriteLockAndTakesTheDetailsAlong)
{
    AccountEntry e = entry("City Hospital", 4);
    e.boxes.insert(QStringLiteral("TxtAdd1"), QStringLiteral("12 Hill Road"));
    ASSERT_EQ(add(e), 31);
    ASSERT_TRUE(store().CheckDelete(31, App::state().cnSystem, folder()).ok());
    // Between the window's check and the delete another computer posts a voucher line to it.
    {
        // The connection lives within the braces, so it is gone before Delete looks at the same
        // year file.
        db::Connection year;
        year.Open(path(QStringLiteral("T11.sdb")));
        year.Execute(QStringLiteral("insert into File1 (File1Id, NewId, OldId, ActId) values (1, 1, 1, 1);"
                                    "insert into File2 (File2Id, File1Id, ActId) values (1, 1, 31)"));
    }
    const auto refusal = store().Delete(31, App::state().cnSystem, folder());
    ASSERT_FALSE(refusal.ok());
    EXPECT_EQ(refusal.refusal().title, QStringLiteral("Deletion Message"));
    // The refusal comes after the transaction has begun, so that path has to end it as well.
    EXPECT_FALSE(master().InTransaction());
    EXPECT_EQ(count(master(), QStringLiteral("select count(*) from ActMst where ActId = 31")), 1);
    EXPECT_EQ(det(31, "MAdd1"), QStringLiteral("12 Hill Road"));
    // A reserved account is refused by the delete itself as well.
    EXPECT_FALSE(store().Delete(2, App::state().cnSystem, folder()).ok());

    // Once nothing uses it, it goes with its details: the next account takes its id and
    // starts with empty details.
    {
        db::Connection year;
        year.Open(path(QStringLiteral("T11.sdb")));
        // Child rows go before their parent.
        year.Execute(QStringLiteral("delete from File2; delete from File1"));
    }
    EXPECT_TRUE(store().Delete(31, App::state().cnSystem, folder()).ok());
    EXPECT_EQ(count(master(), QStringLiteral("select count(*) from ActDet where ActId = 31")), 0);
    // Id 31 is free again and is given out a second time. A detail row left behind would put "12
    // Hill Road" under the new clinic.
    ASSERT_EQ(add(entry("Town Clinic", 4)), 31);
    EXPECT_EQ(det(31, "MAdd1"), QString());
}

// Takes the second year through three states in turn: a table is gone, the file is gone, and the
// recorded name points elsewhere. The title tells the outcomes apart: "Deletion Message" means a
// posting was found, "validation Message" that the year could not be looked at.
TEST_F(AccountStoreTest, AYearFileMissingOrWithoutATableIsHandled)
{
    const QString year2 = testsupport::AddYear(folder(), 1, 2, QDate(2011, 4, 1), QDate(2012, 3, 31));
    const int id = add(entry("City Hospital", 4));
    {
        db::Connection y2;
        y2.Open(path(year2));
        // The check has to pass over the absent table and go on, because the posting that blocks
        // the delete is in SF1.
        y2.Execute(QStringLiteral("drop table Book1"));
        y2.Execute(QStringLiteral("insert into SF1 (SF1Id, NewId, OldId, PartyId) values (1, 1, 2, 31)"));
    }
    auto refusal = store().CheckDelete(id, App::state().cnSystem, folder());
    ASSERT_FALSE(refusal.ok());
    EXPECT_EQ(refusal.refusal().title, QStringLiteral("Deletion Message"));

    // Without the file nobody can tell whether the account was used in that year, so the delete is
    // refused instead of counting the year as empty.
    QFile::remove(path(year2));
    refusal = store().CheckDelete(id, App::state().cnSystem, folder());
    ASSERT_FALSE(refusal.ok());
    EXPECT_EQ(refusal.refusal().text, QStringLiteral("File T12.sdb not found"));
    EXPECT_EQ(refusal.refusal().title, QStringLiteral("validation Message"));
    EXPECT_EQ(refusal.refusal().icon, 16);

    // A recorded name that leads out of the program folder is not followed, even to a file
    // that is there: it counts as a year file not found.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::copy(path(QStringLiteral("T11.sdb")), elsewhere.filePath(QStringLiteral("T12.sdb"))));
    // Climbs one level and goes down into the other temporary folder, so the name is relative but
    // leaves the program folder.
    const QString outside = QStringLiteral("../") + QFileInfo(elsewhere.path()).fileName() + QStringLiteral("/T12.sdb");
    // DbName in OldMst is where the check gets the name of a year's file.
    App::state().cnSystem.Execute(QStringLiteral("update OldMst set DbName = ? where OldId = 2"), {outside});
    refusal = store().CheckDelete(id, App::state().cnSystem, folder());
    ASSERT_FALSE(refusal.ok());
    EXPECT_EQ(refusal.refusal().text, QStringLiteral("File ") + outside + QStringLiteral(" not found"));
}

// Takes both ends of the reserved range, 0 and 30, and two ids inside it; 31 is the first one let
// through.
TEST_F(AccountStoreTest, ReservedAccountsAreRefusedBeforeAnythingElse)
{
    for (int id : {0, 1, 2, 30}) {
        const auto refusal = store().CheckDelete(id, App::state().cnSystem, folder());
        ASSERT_FALSE(refusal.ok()) << id;
        EXPECT_EQ(refusal.refusal().text, QStringLiteral("Upto 30 are reserved accounts, those cannot be edited or deleted."));
        EXPECT_EQ(refusal.refusal().title, QStringLiteral("Validation message"));
    }
    EXPECT_TRUE(masters::CheckReservedAccount(31).ok());
}
