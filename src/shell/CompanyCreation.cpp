/*
 * Makes a company with its first year, or a further year, by pairing rows in the system database
 * with files copied from templates. Create and AddYear check the input, open a transaction, take
 * ids, insert rows, then copy and stamp the templates through a CreationFiles object. The order
 * both keep is Begin, Stage, stamp, Place, Commit, Finish, so the rows become final once the files
 * are in place. A database error in between leaves the transaction uncommitted and calls Undo for
 * the files. The free functions at the end of the namespace's first half supply the period rules
 * and the names that both paths use.
 */
#include "shell/CompanyCreation.h"

#include "lib/LibFun01.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MsgBox.h"
#include "schema/Schema.h"
#include "shell/CreationFiles.h"
#include "shell/MainLoad.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <limits>
#include <vector>

namespace shell {

namespace {

// The company templates and the file each becomes: 'M' masters, 'T' the year file,
// 'F' print margins, 'X' settings, 'S' users and rights, 'P' the spare file.
struct Template {
    // Upper case is required here, because templateNamed compares against an upper-cased name.
    const char* name;
    char kind;
};
// readCreationList hands out pointers into this array, so two entries are the same template
// exactly when their addresses are equal.
constexpr Template kTemplates[] = {
    {"QNDATM1.MDB", 'M'}, {"QNDATF.MDB", 'T'},   {"QNDATFR.MDB", 'F'},
    {"QNDATS.MDB", 'X'},  {"QNDATSEC.MDB", 'S'}, {"QNDATP.MDB", 'P'},
};
// Files every opening of a company needs; a list without one of them cannot make a company.
constexpr const char kRequiredKinds[] = "MTFXS";

const Template* templateNamed(const QString& fileName)
{
    // Spaces around the name and its letter case do not matter: " qndatf.mdb" finds QNDATF.MDB. A
    // name outside the table gives null, which the caller skips.
    const QString upper = fileName.trimmed().toUpper();
    for (const Template& t : kTemplates)
        if (upper == QLatin1String(t.name))
            return &t;
    return nullptr;
}

QString settingsFile(const QString& folder)
{
    return folder + QStringLiteral("/Settings.mdb");
}

// The company-creation list of Settings.mdb, in its order, each template once. Empty when the
// settings file cannot be read; *failure then says why.
std::vector<const Template*> readCreationList(const QString& folder, QString* failure)
{
    std::vector<const Template*> list;
    try {
        db::Connection settings;
        schema::OpenDataFile(settings, settingsFile(folder), QStringLiteral("Settings.mdb"));
        auto rs = settings.OpenRecordset(QStringLiteral("select * from Files where MdlId=12 and FileType = '1'"));
        // Rows naming a file that is not in kTemplates are passed over silently; if a required one
        // is lost that way, listIsComplete notices it.
        for (; !rs.EOF_(); rs.MoveNext()) {
            const Template* t = templateNamed(rs[QStringLiteral("FrFile")].toString());
            if (t && std::find(list.begin(), list.end(), t) == list.end())
                list.push_back(t);
        }
    } catch (const db::DbError& e) {
        // Rows read before the error are dropped, so a half-read list cannot pass for a complete
        // one.
        list.clear();
        *failure = e.description();
    }
    return list;
}

// Walks kRequiredKinds up to its closing null character and wants at least one template of each
// kind. 'P' is not among them, so a list without the spare file is still complete.
bool listIsComplete(const std::vector<const Template*>& list)
{
    for (const char* k = kRequiredKinds; *k; ++k) {
        const bool found = std::any_of(list.begin(), list.end(), [k](const Template* t) { return t->kind == *k; });
        if (!found)
            return false;
    }
    return true;
}

// Gives the template rows of a new copy the company's id (and, in the year file, the year's):
// every row of every table with a NewId column, except rows whose NewId is 0, which the
// templates use for rows that belong to no company yet. In the settings copy the entry-form
// variants also take the year id; the print formats keep their OldId, which is a mode there.
void stampCopy(const QString& path, const QString& target, char kind, std::int16_t newId, std::int16_t oldId)
{
    db::Connection cn;
    cn.Open(path);
    // One transaction covers the whole copy: either every table carries the new ids or none does.
    db::Transaction tr(cn);
    QStringList tables;
    {
        // The names are gathered first and the recordset ends with this block, so no read of the
        // table list is open while the updates run. The name filter leaves out SQLite's own
        // tables.
        auto rs = cn.OpenRecordset(
            QStringLiteral("select name from sqlite_master where type = 'table' and name not like 'sqlite%'"));
        for (; !rs.EOF_(); rs.MoveNext())
            tables << rs[0].toString();
    }
    for (const QString& table : tables) {
        // Quoting lets a table name hold spaces or quotes; an inner quote is doubled, so a"b is
        // written as "a""b".
        const QString quoted = QLatin1Char('"') + QString(table).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                               QLatin1Char('"');
        // The null test is needed because in SQL a null NewId compared with 0 is not true, and
        // such rows would otherwise stay without a company.
        if (cn.ColumnExists(table, QStringLiteral("NewId")))
            cn.Execute(QStringLiteral("Update ") + quoted +
                           QStringLiteral(" set NewId = ? where NewId Is Null Or NewId <> 0"),
                       {newId});
        // There is no condition here, so in the year file even the rows with NewId 0 take the year
        // id.
        if (kind == 'T' && cn.ColumnExists(table, QStringLiteral("OldId")))
            cn.Execute(QStringLiteral("Update ") + quoted + QStringLiteral(" set OldId = ?"), {oldId});
    }
    // Must follow the loop: rows whose NewId was null have the company id by now and so pass this
    // test as well.
    if (kind == 'X' && cn.TableExists(QStringLiteral("FormDef")))
        cn.Execute(QStringLiteral("Update FormDef set OldId = ? where NewId <> 0"), {oldId});
    // The steps are reported under the final file name, while path is the staged copy being
    // written.
    CreationStepDone(CreationStep::Stamping, target);
    tr.Commit();
    CreationStepDone(CreationStep::Stamped, target);
}

// The id to use: the requested one when it is free, else Max + 1.
std::int16_t takeId(db::Connection& cn, std::int16_t requested, const QString& maxSql, const QString& existsSql,
                    const QString& what)
{
    // Zero asks for the next free id, a positive number asks for that very id, and a negative one
    // is refused here before any query runs.
    if (requested < 0)
        throw db::DbError(db::ErrNo::Conversion, what + QStringLiteral(" id ") + QString::number(requested) +
                                                     QStringLiteral(" is not valid."));
    if (requested > 0) {
        if (lib::RecExistsOrThrow(cn, existsSql, {requested}))
            throw db::DbError(db::ErrNo::Duplicate, what + QStringLiteral(" id ") + QString::number(requested) +
                                                        QStringLiteral(" is already in use."));
        return requested;
    }
    // The next id is held in 64 bits so that running out is seen: after 32767 it is 32768, which
    // the range check refuses, where a 16-bit value would have wrapped to a negative id.
    const std::int64_t next = lib::GetNextIdOrThrow(cn, maxSql);
    if (next < 1 || next > std::numeric_limits<std::int16_t>::max())
        throw db::DbError(db::ErrNo::Conversion, QStringLiteral("No further ") + what.toLower() +
                                                     QStringLiteral(" id is available."));
    return std::int16_t(next);
}

// The year file's name: the documented one while no year row and no file has it, else one
// with a separator between the ids ("T1_12.sdb"), which no other company and year can make.
QString freeYearFileName(db::Connection& cn, const QString& folder, std::int16_t newId, std::int16_t oldId)
{
    // A name is taken when either a file or a year row has it. A file left behind without a row,
    // and a row whose file is missing, both block it.
    auto taken = [&](const QString& name) {
        return QFileInfo::exists(folder + QLatin1Char('/') + name) ||
               lib::RecExistsOrThrow(cn, QStringLiteral("select DbName from OldMst where DbName = ?"), {name});
    };
    QString name = YearFileName(newId, oldId);
    if (!taken(name))
        return name;
    const QString base = QStringLiteral("T%1_%2").arg(newId).arg(oldId);
    name = base + QStringLiteral(".sdb");
    // Reached when the separated name is taken too: T1_12.sdb is followed by T1_12_2.sdb, then
    // T1_12_3.sdb, until one is free.
    for (int i = 2; taken(name); ++i)
        name = base + QStringLiteral("_%1.sdb").arg(i);
    return name;
}

// Puts number and description into the one message box that failed creations share; the overload
// below uses it for database errors.
lib::Refusal failed(CreateRefusal reason, std::int32_t number, const QString& description)
{
    return lib::Refuse(reason,
                       QStringLiteral("Following error occured while creating new company, Try again or else install "
                                      "once more.\r\n\r\n") +
                           QString::number(number) + QLatin1Char(' ') + description,
                       QStringLiteral("Critical error"), ui::vbCritical);
}

// Besides the text, the database error itself goes into the refusal, so a caller can examine it
// without parsing the message.
lib::Refusal failed(const db::DbError& e)
{
    lib::Refusal r = failed(CreateRefusal::Failed, e.number(), e.description());
    r.error = lib::LibError::From(e);
    return r;
}

// Fills in the ids and the year file; the caller still has to add the targets, and the overwrite
// mark where it applies, before passing the record to Begin.
CreationRecord recordOf(bool company, const CreatedCompany& r)
{
    CreationRecord record;
    record.company = company;
    record.newId = r.newId;
    record.oldId = r.oldId;
    record.yearFile = r.yearFile;
    return record;
}

// A refusal of what the company window holds; focus: the control concerned.
lib::Refusal refused(CreateRefusal reason, const QString& text, const char* focus)
{
    return lib::Refuse(reason, text, lib::kValidationTitle).Focusing(focus);
}

} // namespace

QDate LatestPeriodEnd(const QDate& from)
{
    if (!from.isValid())
        return QDate();
    // Stepping back a day before adding the year lets the calendar settle month lengths: 1 April
    // 2010 becomes 31 March 2010, then 31 March 2011.
    const QDate dayBefore = from.addDays(-1);
    const QDate end(dayBefore.year() + 1, dayBefore.month(), dayBefore.day());
    // The day before 1 March of a leap year is 29 February, which the next year lacks.
    return end.isValid() ? end : QDate(dayBefore.year() + 1, dayBefore.month(), 28);
}

void DefaultPeriod(const QDate& today, QDate* from, QDate* to)
{
    // January to March belong to the year begun the previous April: 15 February 2011 gives 1 April
    // 2010 to 31 March 2011.
    const int year = today.month() >= 4 ? today.year() : today.year() - 1;
    *from = QDate(year, 4, 1);
    *to = QDate(year + 1, 3, 31);
}

lib::Result<> CheckPeriod(const QDate& from, const QDate& to)
{
    // Validity is tested first, so the comparisons work on real dates. Equal dates pass, which
    // allows a period of a single day.
    if (!from.isValid() || !to.isValid() || to < from)
        return refused(CreateRefusal::EndBeforeStart,
                       QStringLiteral("The accounting period cannot end before it begins.\r\nPlease correct the period."),
                       "DTPToDt");
    // The limit itself is allowed: from 1 April 2010, an end on 31 March 2011 passes and 1 April
    // 2011 is refused.
    if (to > LatestPeriodEnd(from))
        return refused(CreateRefusal::PeriodTooLong,
                       QStringLiteral("The accounting period is more than one year.\r\nPeriod can be up to maximum of "
                                      "one year."),
                       "DTPToDt");
    return {};
}

QString NewCompanyRes1(int companyType)
{
    // Nine zeros put the digit at position 10, which holds for one-digit types; Create has limited
    // the type to 1 to 3 before calling this. Type 3 gives "0000000003".
    return QStringLiteral("000000000") + QString::number(companyType);
}

// The ids are joined without a separator, so different pairs can give one name: company 1 with
// year 12 and company 11 with year 2 both make T112.sdb. Callers therefore check the name before
// using it for a new year.
QString YearFileName(std::int16_t newId, std::int16_t oldId)
{
    return QStringLiteral("T") + QString::number(newId) + QString::number(oldId) + QStringLiteral(".sdb");
}

CompanyCreation::CompanyCreation(db::Connection& cnSystem, QString folder) : cn_(cnSystem), folder_(std::move(folder))
{
}

lib::Result<CreatedCompany> CompanyCreation::Create(const NewCompany& company)
{
    if (company.details.NewName.isEmpty())
        return refused(CreateRefusal::NoName, QStringLiteral("Please enter company name."), "txtname");
    if (company.companyType < 1 || company.companyType > 3)
        return refused(CreateRefusal::NoType, QStringLiteral("Please select company type. Data not saved"),
                       "cboType");
    if (const lib::Result<> period = CheckPeriod(company.from, company.to); !period)
        return period.refusal();
    QString failure;
    const std::vector<const Template*> list = readCreationList(folder_, &failure);
    // An empty failure text means the settings file was read but its list lacks a required
    // template, so a message of its own is supplied.
    if (list.empty() || !listIsComplete(list)) {
        if (failure.isEmpty())
            failure = QStringLiteral("The company files listed in %1 are incomplete.").arg(settingsFile(folder_));
        return lib::Refuse(CreateRefusal::NoTemplateList, SettingsErrorText(failure), QStringLiteral("Critical message"),
                           ui::vbCritical);
    }

    CreatedCompany r;

    // Declared outside the try block so that the catch can still reach it; by then the transaction
    // object, declared inside, has already ended uncommitted.
    CreationFiles files(folder_);
    try {
        db::Transaction tr(cn_);
        // A creation that ended half way is settled before its ids can be taken again.
        RecoverCreation(cn_, folder_);
        const CompanyDetails& d = company.details;
        r.newId = takeId(cn_, company.newId, QStringLiteral("Select Max(NewId) from NewMst"),
                         QStringLiteral("select NewId from NewMst where NewId = ?"), QStringLiteral("Company"));
        // The values must stay in the order of the column list. The company type goes into NewRes1
        // through NewCompanyRes1, while NewCoType, NewBType and NewRes2 get empty text.
        cn_.Execute(QStringLiteral("insert into NewMst (NewId, NewName, NewSName, NewAdd1, NewAdd2, NewCity, NewZip, "
                                   "NewState, NewPhone, NewFax, NewEmail, NewURL, NewROAdd1, NewROAdd2, NewROCity, "
                                   "NewROZip, EccNo, ExRegNo, ExRange, ExDiv, ExComm, CSTNo, SSTNo, NewCoType, "
                                   "NewBType, NewRes1, NewRes2) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                   "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {r.newId, d.NewName, d.NewSName, d.NewAdd1, d.NewAdd2, d.NewCity, d.NewZip, d.NewState, d.NewPhone,
                     d.NewFax, d.NewEmail, d.NewURL, d.NewROAdd1, d.NewROAdd2, d.NewROCity, d.NewROZip, d.EccNo,
                     d.ExRegNo, d.ExRange, d.ExDiv, d.ExComm, d.CSTNo, d.SSTNo, QString(), QString(),
                     NewCompanyRes1(company.companyType), QString()});
        // The maximum is taken over the years of all companies, so a year id is unique across the
        // system database and not just within its company.
        r.oldId = takeId(cn_, company.oldId, QStringLiteral("Select Max(OldId) from OldMst"),
                         QStringLiteral("select OldId from OldMst where OldId = ?"), QStringLiteral("Year"));
        // The name has to be chosen before the OldMst row is inserted, since that row would make
        // its own name count as taken.
        r.yearFile = freeYearFileName(cn_, folder_, r.newId, r.oldId);
        cn_.Execute(QStringLiteral("insert into OldMst (OldId, NewId, OldFrDt, OldToDt, DbName, OldRes1) "
                                   "values (?, ?, ?, ?, ?, ?)"),
                    {r.oldId, r.newId, company.from, company.to, r.yearFile, QString()});

        CreationRecord record = recordOf(true, r);
        // Targets are added in list order, and the staging loop below relies on that to pair
        // list[i] with targets[i]. Apart from the year file, a name is the kind letter and the
        // company id: company 5 gets M5.sdb, F5.sdb, X5.sdb and S5.sdb.
        for (const Template* t : list) {
            const QString target = t->kind == 'T' ? r.yearFile
                                                  : QLatin1Char(t->kind) + QString::number(r.newId) + QStringLiteral(".sdb");
            record.targets.push_back({target, QFileInfo::exists(folder_ + QLatin1Char('/') + target)});
        }
        // Begin receives the complete target list, with the files that already exist marked,
        // before the first copy is made.
        files.Begin(record);
        for (size_t i = 0; i < list.size(); ++i) {
            const Template* t = list[i];
            const QString& target = record.targets[i].name;
            // A deleted company leaves its files behind; a new company with its id replaces them.
            // A year file is never replaced.
            const QString staged = files.Stage(QLatin1String(t->name), target, t->kind != 'T');
            // The spare file is copied as it is, without ids.
            if (t->kind != 'P')
                stampCopy(staged, target, t->kind, r.newId, r.oldId);
            r.files << target;
        }
        // Placing comes before the commit, so a failure here can still roll the rows back. Finish
        // waits until the rows are committed, because up to then Undo may be needed.
        files.Place();
        tr.Commit();
        CreationStepDone(CreationStep::RowsCommitted);
        files.Finish();
    } catch (const db::DbError& e) {
        files.Undo();
        return failed(e);
    }
    return r;
}

lib::Result<CreatedCompany> CompanyCreation::AddYear(std::int16_t newId, const QDate& from, const QDate& to,
                                                     std::int16_t oldId)
{
    // Default options mean a new row, no question of keeping a file, and no fill step.
    YearOptions options;
    return AddYear(newId, from, to, options, oldId);
}

lib::Result<CreatedCompany> CompanyCreation::AddYear(std::int16_t newId, const QDate& from, const QDate& to,
                                                     const YearOptions& options)
{
    return AddYear(newId, from, to, options, 0);
}

lib::Result<CreatedCompany> CompanyCreation::AddYear(std::int16_t newId, const QDate& from, const QDate& to,
                                                     const YearOptions& options, std::int16_t oldId)
{
    // The period is checked for an overwritten year too, although its stored dates are left alone.
    if (const lib::Result<> period = CheckPeriod(from, to); !period)
        return period.refusal();
    CreatedCompany r;
    CreationFiles files(folder_);
    try {
        db::Transaction tr(cn_);
        RecoverCreation(cn_, folder_);
        // Returning from here ends the transaction without a commit, and no file has been staged
        // yet.
        if (!lib::RecExistsOrThrow(cn_, QStringLiteral("select NewId from NewMst where NewId = ?"), {newId})) {
            return failed(CreateRefusal::NoCompany, 0, QString());
        }
        r.newId = newId;
        bool replace = false;
        bool keep = false;
        if (options.overwriteOldId > 0) {
            // The year's row stays; its file is made anew.
            r.oldId = options.overwriteOldId;
            r.yearFile = lib::GetScalarOrThrow(cn_, QStringLiteral("select DbName from OldMst where OldId = ? And NewId = ?"),
                                               {r.oldId, newId})
                             .toString();
            if (r.yearFile.trimmed().isEmpty())
                r.yearFile = YearFileName(r.newId, r.oldId);
            // Tells the record and Stage that a file of this name exists and is to be replaced.
            replace = QFileInfo::exists(folder_ + QLatin1Char('/') + r.yearFile);
        } else {
            r.oldId = takeId(cn_, oldId, QStringLiteral("Select Max(OldId) from OldMst"),
                             QStringLiteral("select OldId from OldMst where OldId = ?"), QStringLiteral("Year"));
            const QString own = YearFileName(r.newId, r.oldId);
            const bool there = QFileInfo::exists(folder_ + QLatin1Char('/') + own);
            const bool named =
                lib::RecExistsOrThrow(cn_, QStringLiteral("select DbName from OldMst where DbName = ?"), {own});
            // The caller's choice counts just when the file exists and no row names it. If a row
            // of another company has T112.sdb, keepFile is ignored and company 1 with year 12 gets
            // T1_12.sdb.
            if (there && !named && options.keepFile.has_value()) {
                r.yearFile = own;
                keep = *options.keepFile;
                replace = !keep;
            } else {
                r.yearFile = freeYearFileName(cn_, folder_, r.newId, r.oldId);
            }
            cn_.Execute(QStringLiteral("insert into OldMst (OldId, NewId, OldFrDt, OldToDt, DbName, OldRes1) "
                                       "values (?, ?, ?, ?, ?, ?)"),
                        {r.oldId, r.newId, from, to, r.yearFile, options.oldRes1});
        }
        // This path makes no file, so it commits the row and returns without Begin, Place or
        // Finish.
        if (keep) {
            // The file there serves as the year's file when it opens as one.
            const QString path = folder_ + QLatin1Char('/') + r.yearFile;
            try {
                db::Connection kept;
                schema::OpenDataFile(kept, path, QStringLiteral("QNDATF.MDB"));
                // Caught by the inner handler just below, so it is reported as NotAYearFile and
                // not as a general failure. An error thrown by fill ends there as well, and the
                // new row is not committed.
                if (!kept.TableExists(QStringLiteral("SP")) || !kept.TableExists(QStringLiteral("OpBal")))
                    throw db::DbError(0, QStringLiteral("not a year file"));
                if (options.fill)
                    options.fill(kept);
            } catch (const db::DbError& e) {
                return lib::Refuse(CreateRefusal::NotAYearFile,
                                   QStringLiteral("File Name ") + r.yearFile +
                                       QStringLiteral(" is not a year's file and can't be used.\n") + e.description(),
                                   QStringLiteral("File search message"), ui::vbExclamation);
            }
            tr.Commit();
            r.files << r.yearFile;
            return r;
        }
        CreationRecord record = recordOf(false, r);
        record.targets.push_back({r.yearFile, replace});
        record.overwrite = options.overwriteOldId > 0;
        files.Begin(record);
        const QString staged = files.Stage(QStringLiteral("QNDATF.MDB"), r.yearFile, replace);
        // Stamping comes before fill, so fill finds the template rows already carrying the company
        // and year ids.
        stampCopy(staged, r.yearFile, 'T', r.newId, r.oldId);
        if (options.fill) {
            // The block closes this connection before Place handles the staged file.
            db::Connection cn;
            schema::OpenDataFile(cn, staged, QStringLiteral("QNDATF.MDB"));
            options.fill(cn);
        }
        r.files << r.yearFile;
        files.Place();
        tr.Commit();
        CreationStepDone(CreationStep::RowsCommitted);
        files.Finish();
    } catch (const db::DbError& e) {
        files.Undo();
        return failed(e);
    }
    return r;
}

} // namespace shell
