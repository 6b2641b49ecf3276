/*
 * Converts a company's preference string to and from the choices of a window, checks those choices
 * and stores them with the printer and heading rows. A stored string is read by ApplyPrefString;
 * on saving, ComposePrefString builds a new one from the choices plus the stored string, from
 * which it takes the company type. CompanyPrefsStore::Save does this inside one transaction over
 * the system and settings databases, updating each row and inserting it where the update finds
 * none. CheckPreferences is separate: Save does not call it, so the caller runs it first.
 */
#include "settings/CompanyPrefs.h"

#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "platform/db/Connection.h"
#include "platform/db/CrossFileTransaction.h"
#include "platform/db/DbError.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QFileInfo>

namespace settings {

namespace {

const QString kOne = QStringLiteral("1");
const QString kZero = QStringLiteral("0");

} // namespace

// Several options are stored inverted or tested with "not 1", so a missing character does not
// always mean off. An empty string gives prdCodeEditable, dupPrdAllowed and masterRate true,
// noCtrlDefault and purRateUpdate false, rounding off and salesRateSystem "0", while the code
// scheme, party rate and print mode keep what p held before.
void ApplyPrefString(const QString& res1, CompanyPrefs& p)
{
    // The stored character means locked while the field means editable, hence the inverted test;
    // ComposePrefString inverts it back.
    p.prdCodeEditable = OptChar(res1, pref::kPrdCodeLocked) != kOne;
    p.noCtrlDefault = OptChar(res1, pref::kNoCtrlDefault) == kOne;
    p.purRateUpdate = OptChar(res1, pref::kPurRateUpdate) == kOne;

    // The style counts only with a valid step. Characters "52" at positions 4 and 5 give step 5,
    // style 2; "57" gives step 5 with style 0, which CheckPreferences refuses until a style is
    // chosen; "02" gives 0 and 0.
    const int step = OptDigit(res1, pref::kRoundStep);
    if (step >= 1 && step <= 6) {
        p.roundStep = step;
        const int style = OptDigit(res1, pref::kRoundStyle);
        p.roundStyle = (style == 1 || style == 2) ? style : 0;
    } else {
        p.roundStep = 0;
        p.roundStyle = 0;
    }

    // Position 7 forbids duplicates when "1", so it is inverted here as well.
    p.dupPrdAllowed = OptChar(res1, pref::kNoDupInOpStk) != kOne;
    p.masterRate = OptChar(res1, pref::kNonCtrlRate) != kOne;

    // No else branch: any other character, including the "0" written for no scheme, leaves the
    // previous choice standing. A caller that reuses one CompanyPrefs for several companies must
    // reset it first.
    const QString code = OptChar(res1, pref::kPrdCodeScheme);
    if (code == QLatin1String("1") || code == QLatin1String("2") || code == QLatin1String("3"))
        p.prdCodeScheme = code;

    // The sales invoice picks the rate from the purchase for any character but "9" and "A",
    // so that option shows for them (a new company's string is shorter than position 18).
    const QString rate = OptChar(res1, pref::kSalesRateSystem);
    p.salesRateSystem = (rate == QLatin1String("9") || rate == QLatin1String("A")) ? rate : QStringLiteral("0");

    // Only "1" and "0" decide; a string shorter than position 24 changes nothing.
    const QString party = OptChar(res1, pref::kPartyRateUpdate);
    if (party == kOne)
        p.partyRateUpdate = true;
    else if (party == kZero)
        p.partyRateUpdate = false;

    // The size test comes first because at(0) must not be called on the empty text of a short
    // string.
    const QString print = OptChar(res1, pref::kPrintMode);
    if (print.size() == 1 && print.at(0) >= QLatin1Char('0') && print.at(0) <= QLatin1Char('3'))
        p.printMode = print;
}

// The string is built purely by appending, so every piece must have exactly the width of its
// positions; one character too many or too few shifts all later options. The print mode may be
// empty only because it stands last. Positions written as fixed zeros lose whatever the stored
// string had there.
QString ComposePrefString(const CompanyPrefs& p, const QString& storedRes1)
{
    // Keeps a number to one character: 10 or -1 becomes "0" instead of widening the string.
    auto digit = [](int v) { return (v >= 0 && v <= 9) ? QString::number(v) : kZero; };
    // Returns the choice if it is on the list, else empty text, which the callers below replace by
    // "0" except for the print mode.
    auto oneOf = [](const QString& c, std::initializer_list<const char*> allowed) {
        for (const char* a : allowed)
            if (c == QLatin1String(a))
                return c;
        return QString();
    };

    // The company type is not among the choices, so it is carried over from the stored string;
    // without this a save would reset it.
    QString compType = OptChar(storedRes1, pref::kCompType);
    if (compType.isEmpty())
        compType = kZero;
    const QString code = oneOf(p.prdCodeScheme, {"1", "2", "3"});
    const QString rate = oneOf(p.salesRateSystem, {"9", "A", "0"});

    QString s;
    s += p.prdCodeEditable ? kZero : kOne;                                        // 1
    s += p.noCtrlDefault ? kOne : kZero;                                          // 2
    s += p.purRateUpdate ? kOne : kZero;                                          // 3
    // With rounding off the style is dropped too: step 0 with style 2 is stored as "00", step 3
    // with style 1 as "31".
    s += p.roundStep > 0 ? digit(p.roundStep) + digit(p.roundStyle) : QStringLiteral("00");   // 4, 5
    s += kZero;                                                                   // 6
    s += p.dupPrdAllowed ? kZero : kOne;                                          // 7
    s += QStringLiteral("00");                                                    // 8, 9
    s += compType;                                                                // 10
    // The purchase rate is stored as "1" and the master rate as "2", not as a 0/1 switch, matching
    // the test against "1" in ApplyPrefString.
    s += p.masterRate ? QStringLiteral("2") : kOne;                               // 11
    s += code.isEmpty() ? kZero : code;                                           // 12
    s += QStringLiteral("00000");                                                 // 13-17
    s += rate.isEmpty() ? kZero : rate;                                           // 18
    s += QStringLiteral("00000");                                                 // 19-23
    s += p.partyRateUpdate ? kOne : kZero;                                        // 24
    s += QStringLiteral("0000000000");                                            // 25-34
    s += oneOf(p.printMode, {"0", "1", "2", "3"});                                // 35
    return s;
}

namespace {

lib::Refusal PrefRefusal(const QString& text, const char* control)
{
    return lib::Refuse(text, QString::fromLatin1(kPrefBoxTitle), ui::vbCritical).Focusing(control);
}

} // namespace

// The folder check stands last because it alone changes something: a refusal by an earlier check
// leaves no new folder behind. A folder created here stays even if the save then fails.
lib::Result<> CheckPreferences(const CompanyPrefs& prefs, const PrintSettings& print)
{
    if (print.printName.isEmpty())
        return PrefRefusal(QString::fromLatin1(kSelectPrinterText), "CboPrinter");
    if (prefs.roundStep > 0 && prefs.roundStyle != 1 && prefs.roundStyle != 2)
        return PrefRefusal(QString::fromLatin1(kRoundingStyleText), "CboRndStyle");
    if (print.printName.contains(QLatin1Char(' ')))
        return PrefRefusal(QString::fromLatin1(kPrinterSpacesText), "CboPrinter");
    const QString folder = print.locFldr.trimmed();
    if (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
        // An existing path that is no folder, such as a file of that name, is refused before mkdir
        // is tried. mkdir makes one level only, so a path with a missing parent is refused as
        // well.
        if (QFileInfo::exists(folder) || !QDir().mkdir(folder))
            return PrefRefusal(QStringLiteral("The folder \"") + folder + QStringLiteral("\" can not be created."),
                               "TxtFldr");
    }
    return {};
}

QString PrefErrorText(const lib::LibError& e)
{
    return e.description + QLatin1Char(' ') + QString::number(e.number) + QLatin1Char(' ') + e.source;
}

QString TextPrintFolder(const QString& locFldr)
{
    const QString folder = locFldr.trimmed();
    return folder.isEmpty() ? sys::ProgramFolder() : folder;
}

// The rows come in ascending DocId order, whatever the order in which they are stored.
std::vector<std::pair<int, QString>> DocumentTypes(db::Connection& cnDatSet)
{
    std::vector<std::pair<int, QString>> types;
    auto rs = cnDatSet.OpenRecordset(QStringLiteral("Select DocId, DocName from DocIdDef order by DocId"));
    for (; !rs.EOF_(); rs.MoveNext())
        types.emplace_back(int(rs[0].toInt()), rs[1].toString());
    return types;
}

CompanyPrefsStore::CompanyPrefsStore(db::Connection& cnSystem, db::Connection& cnSetting, std::int32_t newId)
    : cnSystem_(cnSystem), cnSetting_(cnSetting), newId_(newId)
{
}

std::optional<QString> CompanyPrefsStore::PrefString()
{
    auto rs = cnSystem_.OpenRecordset(QStringLiteral("Select NewRes1 from NewMst where NewId = ?"), {newId_});
    if (rs.EOF_())
        return std::nullopt;
    return rs[0].toString();
}

// With several rows for the company, the one with the lowest PrintSetId is used; the update in
// Save writes all of them, so the answer agrees afterwards.
std::optional<PrintSettings> CompanyPrefsStore::PrintSet()
{
    auto rs = cnSetting_.OpenRecordset(
        QStringLiteral("Select PrintName, LocFldr from PrintSet where NewId = ? order by PrintSetId"), {newId_});
    if (rs.EOF_())
        return std::nullopt;
    return PrintSettings{rs[0].toString(), rs[1].toString()};
}

Headings CompanyPrefsStore::RptHead(int docId)
{
    return lib::ReadRptHead(cnSetting_, newId_, docId);
}

lib::Result<QString> CompanyPrefsStore::Save(const CompanyPrefs& prefs, const PrintSettings& print,
                                             const std::map<int, Headings>& headings)
{
    // The preference string lives in the system database and the printer row in the
    // settings file: the settings file attached to the system connection commits both at once.
    db::Connection& cn = cnSystem_;
    // Both tables are addressed through the attached settings file on the system connection, so
    // the names need the schema prefix.
    const QString printSet = db::Qualified(db::schema::Setting, "PrintSet");
    const QString rptHead = db::Qualified(db::schema::Setting, "RptHead");
    try {
        db::CrossFileTransaction tr(cn, {{db::schema::Setting, cnSetting_.Path()}});
        // Read inside the transaction, so the company type carried over comes from the row about
        // to be replaced. The early return below never reaches Commit and stores nothing.
        auto rs = cn.OpenRecordset(QStringLiteral("Select NewRes1 from NewMst where NewId = ?"), {newId_});
        if (rs.EOF_()) {
            rs.Close();
            return lib::Refuse(Refused::NoCompany,
                               QStringLiteral("The company is not found, so its settings can not be saved."),
                               QString::fromLatin1(kPrefBoxTitle), ui::vbCritical);
        }
        const QString stored = rs[0].toString();
        rs.Close();

        const QString res1 = ComposePrefString(prefs, stored);
        cn.Execute(QStringLiteral("Update NewMst set NewRes1 = ? where NewId = ?"), {res1, newId_});

        const QString folder = print.locFldr.trimmed();
        const int changed = cn.Execute(QStringLiteral("Update ") + printSet +
                                           QStringLiteral(" set PrintName = ?, LocFldr = ?, PrintExt1 = '' where NewId = ?"),
                                       {print.printName, folder, newId_});
        // No row was updated, so the company has none yet and gets one under the next key.
        if (changed == 0) {
            const std::int64_t id =
                lib::GetNextIdOrThrow(cn, QStringLiteral("Select max(PrintSetId) from ") + printSet);
            cn.Execute(QStringLiteral("Insert into ") + printSet +
                           QStringLiteral(" (PrintSetId, NewId, PrintName, LocFldr, PrintExt1) values (?, ?, ?, ?, '')"),
                       {id, newId_, print.printName, folder});
        }

        // Only document types in the map are written; an empty map leaves the stored headings
        // alone.
        for (const auto& [docId, lines] : headings) {
            db::Params values;
            for (const QString& line : lines)
                values.emplace_back(line.left(kHeadingMaxLength));
            // The two statements bind in different orders: the update takes the five lines, then
            // company and document type; the insert takes key, company and document type, then the
            // lines. Hence the separate copies.
            db::Params update = values;
            update.emplace_back(newId_);
            update.emplace_back(docId);
            const int n = cn.Execute(QStringLiteral("Update ") + rptHead +
                                         QStringLiteral(" set Line1 = ?, Line2 = ?, Line3 = ?, Line4 = ?, Line5 = ? "
                                                        "where NewId = ? And DocId = ?"),
                                     update);
            if (n == 0) {
                const std::int64_t id =
                    lib::GetNextIdOrThrow(cn, QStringLiteral("Select Max(RptHeadId) from ") + rptHead);
                db::Params insert{id, newId_, docId};
                insert.insert(insert.end(), values.begin(), values.end());
                cn.Execute(QStringLiteral("Insert into ") + rptHead +
                               QStringLiteral(" (RptHeadId, NewId, DocId, Line1, Line2, Line3, Line4, Line5) "
                                              "values (?, ?, ?, ?, ?, ?, ?, ?)"),
                           insert);
            }
        }

        tr.Commit();
        // The shared path changes only after the commit and only when the saved company is the one
        // currently open.
        if (newId_ == App::state().intNewId)
            App::state().strTxtPath = TextPrintFolder(folder);
        return res1;
    } catch (const std::exception& e) {
        // The transaction object lives inside the try block, so it has already been destroyed
        // uncommitted when the message is built.
        const lib::LibError err = lib::LibError::From(e);
        lib::Refusal r =
            err.number == db::ErrNo::Busy || err.number == db::ErrNo::Conversion
                ? lib::Refuse(Refused::Busy,
                              QStringLiteral("Someone else on network is working on same data. "
                                             "Please save the settings after some time."),
                              QStringLiteral("Help message - Save settings after some time"), ui::vbExclamation)
                : lib::Refuse(Refused::Failed,
                              QStringLiteral("(Saving): ") + PrefErrorText(err) +
                                  QStringLiteral("\r\nPlease save the settings after some time."),
                              QStringLiteral("Informative message"), ui::vbCritical);
        // Keeps the error itself with the refusal, since the busy text does not mention its number
        // or description.
        r.error = err;
        return r;
    }
}

} // namespace settings
