/*
 * Lists the documents of one type and period party by party, with a total row under each party.
 * PartyListTypeOf turns the caller's choice into a document type, PartiesWithDocuments finds its
 * parties in the year database, and WritePartyRun stores their ids in TempAct under a run key.
 * RunParties reads that run back with names from the master, and PartyListRows then works out the
 * cells for one party at a time. PartyListColumns and PartyListRows depend on the same document
 * types, so their cell counts must stay equal.
 */
#include "reports/trade/PartyWiseList.h"

#include "lib/AppState.h"
#include "lib/RunKeys.h"

#include <algorithm>

namespace trade {

namespace {

// Fixed notation with two decimals. Only the text is rounded; the totals add the full values, so
// two amounts of 0.004 show as 0.00 each but total 0.01.
QString Amount(double v)
{
    return QString::number(v, 'f', 2);
}

// Types whose rows carry the two party bill cells; PartyListColumns adds the matching columns for
// the same two ids.
bool WithBill(int docId)
{
    return docId == 92 || docId == 97;
}

} // namespace

std::optional<PartyListType> PartyListTypeOf(int intDecide)
{
    switch (intDecide) {
    case 1: return PartyListType{93, QStringLiteral("Sales Invoice")};
    case 2: return PartyListType{96, QStringLiteral("Sales Return")};
    case 3: return PartyListType{92, QStringLiteral("Purchase Voucher")};
    case 4: return PartyListType{97, QStringLiteral("Purchase Return")};
    default: return std::nullopt;
    }
}

std::vector<ListColumn> PartyListColumns(int docId)
{
    // Two leading columns, two more for types 92 and 97, then seven amounts: 9 columns for 93 and
    // 96, 11 for 92 and 97. A column added here needs its cell in the document, dash and total
    // rows too.
    std::vector<ListColumn> cols{{QStringLiteral("Date"), 1300, false}, {QStringLiteral("Doc No"), 1200, false}};
    if (docId == 92) {
        cols.push_back({QStringLiteral("Party bill No."), 1800, true});
        cols.push_back({QStringLiteral("Part bill date"), 1800, false});
    } else if (docId == 97) {
        cols.push_back({QStringLiteral("Party bill No."), 1200, true});
        cols.push_back({QStringLiteral("Part bill date"), 1300, false});
    } else if (docId != 93 && docId != 96) {
        // An unknown type gets no columns at all, not even the date and number.
        return {};
    }
    for (const auto& [caption, width] : std::initializer_list<std::pair<const char*, int>>{
             {"Amount", 1800}, {"Discount ", 1200}, {"Tax value", 1800}, {"Gross Amount", 1800}, {"Add Other", 1200},
             {"Less Other", 1200}, {"Net Amount", 1800}})
        cols.push_back({QString::fromLatin1(caption), width, true});
    return cols;
}

QString PartyListCaption(const QString& word)
{
    return QStringLiteral("Party Wise ") + word + QStringLiteral(" Report");
}

QString PartyListTitle(const QString& word, const Period& period)
{
    return PartyListCaption(word) + QStringLiteral(" - from ") + period.from.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" to ") +
           period.to.toString(QStringLiteral("dd-MM-yyyy"));
}

std::vector<std::int32_t> PartiesWithDocuments(int docId, const Period& period)
{
    lib::AppState& s = App::state();
    // Distinct gives a party with several documents one entry. Both ends of the period are
    // included, and the order is left open because RunParties sorts by name later.
    auto rs = s.cnYear.OpenRecordset(
        QStringLiteral("Select Distinct Act1Id from SP where NewId = ? and OldId = ? and DocId = ? and DocDate between ? and ?"),
        {s.intNewId, s.intOldId, docId, period.from, period.to});
    std::vector<std::int32_t> out;
    for (; !rs.EOF_(); rs.MoveNext())
        out.push_back(std::int32_t(rs[0].toInt()));
    return out;
}

std::int64_t WritePartyRun(std::int64_t oldKey, const std::vector<std::int32_t>& parties)
{
    db::Connection& work = App::state().cnDataWork;
    // The inserts use the same connection that is handed to ReplaceWorkRun, which keeps them
    // inside its transaction. An empty party list writes no rows under the new key.
    return lib::ReplaceWorkRun(work, QStringLiteral("TempAct"), QStringLiteral("TempId"), oldKey, [&](std::int64_t key) {
        for (std::int32_t party : parties)
            work.Execute(QStringLiteral("Insert into TempAct (TempId, TempActId) values (?, ?)"), {qint64(key), party});
    });
}

void DeletePartyRun(std::int64_t key)
{
    lib::DeleteWorkRun(App::state().cnDataWork, QStringLiteral("TempAct"), QStringLiteral("TempId"), key);
}

std::vector<PartyEntry> RunParties(std::int64_t key)
{
    lib::AppState& s = App::state();
    auto ids = s.cnDataWork.OpenRecordset(QStringLiteral("Select TempActId from TempAct where TempId = ?"), {qint64(key)});
    std::vector<PartyEntry> out;
    for (; !ids.EOF_(); ids.MoveNext())
        out.push_back(PartyOf(std::int32_t(ids[0].toInt())));
    // Names come from the master connection, not the one holding TempAct, so the sort is done here
    // and not in the query. It ignores case, keeps the read order for equal names, and puts
    // accounts without a name first.
    std::stable_sort(out.begin(), out.end(), [](const PartyEntry& a, const PartyEntry& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return out;
}

PartyEntry PartyOf(std::int32_t id)
{
    auto rs = App::state().cnMaster.OpenRecordset(QStringLiteral("Select ActName from ActMst where ActId = ?"), {id});
    return {id, rs.EOF_() ? QString() : rs[0].toString()};
}

std::vector<QStringList> PartyListRows(int docId, std::int32_t partyId, const Period& period)
{
    lib::AppState& s = App::state();
    // One row per document with the sums of its lines; the header's values once.
    auto rs = s.cnYear.OpenRecordset(
        QStringLiteral("Select SP.SPId, SP.DocDate, TRIM(COALESCE(SP.DocPref, '')) || SP.DocNo, COALESCE(SP.BillNo, ''), SP.BillDate,"
          " SUM(COALESCE(Qty, 0) * COALESCE(Rate, 0)), SUM(COALESCE(Disc1Val, 0) + COALESCE(Disc3Val, 0)),"
          " SUM(COALESCE(ExPUnit, 0)),"
          " COALESCE(STaxVal, 0) + COALESCE(TOTVal, 0) + COALESCE(AddOthVal, 0),"
          " COALESCE(DiscVal, 0) + COALESCE(LessOthVal, 0), COALESCE(RoundUp, 0)"
          " from SP join SPDet on SP.SPId = SPDet.SPId where NewId = ? and OldId = ? and Act1Id = ? and DocId = ?"
          " and DocDate between ? and ? group by SP.SPId order by SP.DocDate, SP.SPId"),
        {s.intNewId, s.intOldId, partyId, docId, period.from, period.to});
    const bool bill = WithBill(docId);
    std::vector<QStringList> rows;
    double tAmount = 0, tDisc = 0, tTax = 0, tGross = 0, tNet = 0;
    for (; !rs.EOF_(); rs.MoveNext()) {
        const double amount = rs[5].toDouble(), disc = rs[6].toDouble(), tax = rs[7].toDouble();
        // Amount 1000, discount 100 and tax 162 give gross 1062; with 20 added, 12 taken off and a
        // round-up of -0.40, net is 1069.60. The round-up has no column of its own, so net can
        // differ from what the visible cells add up to.
        const double gross = amount - disc + tax;
        const double add = rs[8].toDouble(), less = rs[9].toDouble();
        const double net = gross + add - less + rs[10].toDouble();
        tAmount += amount;
        tDisc += disc;
        tTax += tax;
        tGross += gross;
        tNet += net;
        QStringList row{rs[1].toDate().toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" "), rs[2].toString()};
        if (bill)
            row << rs[3].toString() << rs[4].toDate().toString(QStringLiteral("dd-MM-yyyy"));
        row << Amount(amount) << Amount(disc) << Amount(tax) << Amount(gross) << Amount(add) << Amount(less)
            << Amount(net);
        rows.push_back(row);
    }
    // Without documents the result stays empty, with neither dashes nor a total of zeros.
    if (rows.empty())
        return rows;
    // Taking the width from the first row makes the dashes fit both the 9 and the 11 cell layout.
    const qsizetype width = rows.front().size();
    QStringList dashes;
    for (qsizetype i = 0; i < width; ++i)
        dashes << QStringLiteral("---------------");
    rows.push_back(dashes);
    QStringList total{QStringLiteral(" "), QStringLiteral("Total")};
    if (bill)
        total << QString() << QString();
    // The two blank cells keep net under its column: add other and less other are not totalled,
    // though the net total includes them.
    total << Amount(tAmount) << Amount(tDisc) << Amount(tTax) << Amount(tGross) << QString() << QString()
          << Amount(tNet);
    rows.push_back(total);
    return rows;
}

} // namespace trade
