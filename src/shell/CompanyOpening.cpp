/*
 * Switches the program to a company year and keeps the shared product, party and unit lists that
 * go with it. OpenCompanyYear puts the ids into the application state first, since the list
 * queries filter on them, then reads the year, opens the files, fills the lists and runs the
 * registered steps. Most failures pass through one local handler that closes the connections and
 * clears the ids. A stamp stored with the product lists lets RefreshProductLists tell whether they
 * are out of date.
 */
#include "shell/CompanyOpening.h"

#include "lib/AppState.h"
#include "lib/SharedListLookup.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MsgBox.h"
#include "schema/Schema.h"
#include "shell/QNConnect.h"
#include "shell/SubMainPharma.h"

#include <utility>
#include <vector>

namespace shell {

namespace {

// Column names and rows come from the same recordset and are replaced together, so an index found
// with column() fits the rows. Database errors go to the caller.
void readList(lib::SharedList& list, const QString& sql, const db::Params& params)
{
    // Read whole before replacing, so a failed read leaves the list as it was.
    auto rs = App::state().cnMaster.OpenRecordset(sql, params);
    lib::SharedList read;
    read.columns = rs.FieldNames();
    read.rows = rs.ReadAll();
    list = std::move(read);
}

// The mark of the products the shared product lists were read with.
QString& ProductListsStamp()
{
    static QString stamp;
    return stamp;
}

std::vector<std::pair<QString, OpeningStep>>& OpeningSteps()
{
    // Created at first use, so a step can be registered even while other files' static objects are
    // being built.
    static std::vector<std::pair<QString, OpeningStep>> steps;
    return steps;
}

} // namespace

void AddOpeningStep(const QString& name, OpeningStep step)
{
    auto& steps = OpeningSteps();
    // The old entry is erased and the new one appended, so a replaced step moves to the end of the
    // running order.
    std::erase_if(steps, [&name](const auto& entry) { return entry.first == name; });
    if (step)
        steps.emplace_back(name, std::move(step));
}

void OpenSharedLists()
{
    lib::AppState& s = App::state();
    const QString prd = QStringLiteral("Select * from PrdMst where NewId = ? Order by PrdName");
    // Taken before the rows are read: a product changed in between leaves an older stamp, and the
    // next refresh reads again instead of missing the change.
    const QString stamp = lib::ProductListStamp(s.cnMaster, s.intNewId);
    // The three product lists hold the same rows: read once, each list its own copy.
    lib::SharedList products;
    readList(products, prd, {s.intNewId});
    // The lists are searched by upper-case name and code.
    for (const char* col : {"PrdName", "PrdCode"}) {
        const int c = products.column(QString::fromLatin1(col));
        if (c >= 0)
            for (auto& row : products.rows)
                if (!row[size_t(c)].isNull())
                    row[size_t(c)] = row[size_t(c)].toString().toUpper();
    }
    s.rsPrdList = products;
    s.rsPrdFind = products;
    s.rsPrdSrch = std::move(products);
    // Stored only once all three lists are replaced; when the product read throws, the old stamp
    // stays and the next refresh tries again.
    ProductListsStamp() = stamp;
    lib::ResetOpnPrd();
    ReadPartyList();
    readList(s.rsUnitList, QStringLiteral("Select * from UnitMst Order by UnitSName"), {});
}

void RefreshProductLists()
{
    lib::AppState& s = App::state();
    if (!s.cnMaster.IsOpen())
        return;
    try {
        // A different stamp runs the whole of OpenSharedLists, so parties and units are read again
        // too.
        if (lib::ProductListStamp(s.cnMaster, s.intNewId) != ProductListsStamp())
            OpenSharedLists();
    } catch (const std::exception&) {
        // The lists keep what they had.
    }
}

void ReadPartyList()
{
    lib::AppState& s = App::state();
    readList(s.rsActList,
             QStringLiteral("Select ActId, ActName from ActMst, ActGrpMst where ActMst.NewId = ? And "
                            "ActMst.ActGrpId = ActGrpMst.ActGrpId and ActGrpType in "
                            "('ASST', 'LIAB', 'EMPY', 'PRTY', 'CASH') order by ActName"),
             {s.intNewId});
}

bool OpenCompanyYear(std::int16_t newId, std::int16_t oldId, const QString& companyName, const YearShown& shown)
{
    lib::AppState& s = App::state();
    // Closing comes first, then the ids and the year filter go back to zero and the caption is
    // cleared. The box comes last, so whatever runs while it is open already finds no company. An
    // error from reopening the catalogue is swallowed so that the original message still appears.
    auto fail = [&](const QString& text) {
        CloseConnections();
        // The catalogue belongs to the program, not to the company: keep it open.
        try {
            schema::OpenDataFile(s.cnDatSet, s.strDatSetPath, QStringLiteral("QNDATSet1.mdb"));
        } catch (const db::DbError&) {
        }
        s.intNewId = 0;
        s.intOldId = 0;
        s.strYrFilter = BuildYearFilter(0, 0, s.strSttsId);
        if (shown)
            shown(QString(), QString());
        ui::MsgBox(text, ui::vbCritical, QStringLiteral("Critical message"));
        return false;
    };

    s.intNewId = newId;
    s.intOldId = oldId;
    try {
        auto rs = s.cnSystem2.OpenRecordset(QStringLiteral("Select NewRes1 from NewMst where NewId = ?"), {newId});
        if (rs.EOF_()) {
            ui::MsgBox(QStringLiteral("Some critical error occured while opening the company."), ui::vbCritical,
                       QStringLiteral("Critical message"));
            s.intNewId = 0;
            s.intOldId = 0;
            return false;
        }
        // Copied out before the recordset closes, because the value is still needed for the update
        // below.
        const db::Value res1 = rs[0];
        rs.Close();
        // Positions 1 and 2 of the preference string always exist.
        if (!res1.isNull()) {
            // An empty string becomes "0" and then "00"; "1" becomes "10". A Null is left alone,
            // and the row is written only when the string changed.
            QString r = res1.toString();
            const QString before = r;
            if (r.size() < 1)
                r = QStringLiteral("0") + r.mid(1, 49);
            if (r.size() < 2)
                r = r.left(1) + QStringLiteral("0") + r.mid(2, 48);
            if (r != before) {
                db::Transaction tr(s.cnSystem2);
                s.cnSystem2.Execute(QStringLiteral("Update NewMst set NewRes1 = ? where NewId = ?"), {r, newId});
                tr.Commit();
            }
        }
        auto yr = s.cnSystem2.OpenRecordset(QStringLiteral("Select OldFrDt, OldToDt from OldMst where OldId = ?"),
                                            {oldId});
        if (yr.EOF_())
            return fail(QStringLiteral("The financial year could not be found. Please select the year again."));
        s.dtYrFrDt = yr[0].toDate();
        s.dtYrToDt = yr[1].toDate();
    } catch (const db::DbError& e) {
        return fail(QStringLiteral("The company could not be opened.\r\n") + e.description());
    }

    // Shown before the files are opened; if a later part fails, the handler replaces it with empty
    // texts.
    if (shown)
        shown(companyName, s.dtYrFrDt.toString(QStringLiteral("dd-MMM-yyyy")) + QStringLiteral(" - ") +
                               s.dtYrToDt.toString(QStringLiteral("dd-MMM-yyyy")));
    const QString error = OpenCompanyYearJet();
    if (!error.isEmpty())
        return fail(QStringLiteral("The files of this company and year could not be opened.\r\n") + error);

    LoadCompanyInfo(newId, s.cnSystem2);
    s.strYrFilter = BuildYearFilter(s.intNewId, s.intOldId, s.strSttsId);
    try {
        OpenSharedLists();
    } catch (const db::DbError& e) {
        return fail(QStringLiteral("The company's masters could not be read.\r\n") + e.description());
    }
    // Steps run outside the try blocks, so an exception from one goes to the caller. A step must
    // not call AddOpeningStep, which would change the list being walked.
    for (const auto& [name, step] : OpeningSteps())
        step(s.cnMaster);
    return true;
}

} // namespace shell
