/*
 * Computes tax registers from a year's documents and their lines, in a standard form with one
 * bucket per tax rate and a custom form for a chosen tax. Both run on WalkDocuments, which reads
 * lines and headers side by side, gathers a document's selected lines and hands it to a callback.
 * The callback sums the lines, looks up the party, adds to the totals and makes a row of cell
 * texts. The standard form's columns come from a fixed table, narrowed by flags kept in
 * TaxDetails. The walk depends on both queries sorting by date and SPId.
 */
#include "reports/vat/VatComputation.h"

#include "lib/AppState.h"
#include "lib/DocIdLists.h"
#include "lib/DocIds.h"
#include "lib/LibFun01.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

#include <QHash>
#include <cstring>

namespace vat {

// The lists go into the SQL text itself, not as parameters, so they have to stay comma-separated
// numbers. An option with no class gets a list without ids, and WalkDocuments then does nothing.
const char* ClassDocIds(int optType)
{
    switch (optType) {
    case kSalesAll: return lib::kVatSalDocIds;
    case kPurchaseAll: return lib::kVatPurDocIds;
    case kSalesReturn: return lib::kSalRetDocIds;
    case kPurchaseReturn: return lib::kPurRetDocIds;
    case kCashMemo: return "5";
    case kPurchaseMnuf: return "225";
    case kSalesMnuf: return "224";
    default: return "";
    }
}

QString ClassWord(int optType)
{
    static const char* const words[] = {"Sales", "Purchase", "Sales Return", "Purchase Return", "Cash Memo",
                                        "Purchase Manufacturing", "Sales Manufacturing"};
    // optType counts from 1 and the words from 0, so 3 reads words[2], "Sales Return"; 0 or 8
    // gives a null string.
    return optType >= 1 && optType <= 7 ? QString::fromLatin1(words[optType - 1]) : QString();
}

bool ShowsBillColumns(int optType)
{
    return optType == kPurchaseAll || optType == kPurchaseMnuf;
}

std::int32_t Document::PartyId() const
{
    return docId == 1 ? act2Id : act1Id;
}

QString Document::DocNoText() const
{
    // Trimmed after joining, so blanks between prefix and number stay: "A " and "7 " give "A 7".
    return (docPref + docNo).trimmed();
}

namespace {

// The columns of a document's header, and of a line.
enum HeadField { fSpId, fDocId, fDocDate, fDocPref, fDocNo, fBillNo, fBillDate, fAct1, fAct2, fTot, fAddOth, fDisc, fLessOth, fRound };
// Both enums are positions in a select list, HeadField for HeadsQry and LineField for GetQry. A
// column added or moved in one place has to move in the other, or the reads shift unnoticed: fQty
// is 2 because D.Qty is third.
enum LineField { fLineSpId, fExt5, fQty, fRate, fDisc1, fDisc3, fDisc2Rate, fDisc2Val, fExRate, fExPUnit };

// The selection after its column list: the class and period of the current company's year,
// and the rate (the line's own, or its document's footer rate) when one is asked.
QString FromWhere(const Criteria& c, db::Params& params)
{
    const lib::AppState& s = App::state();
    QString sql = QStringLiteral(" from SP S join SPDet D on D.SPId = S.SPId where S.DocDate >= ? and S.DocDate <= ? "
                                 "and S.DocId in (%1) and S.NewId = ? and S.OldId = ?")
                      .arg(QString::fromLatin1(ClassDocIds(c.optType)));
    params = {c.from, c.to, int(s.intNewId), int(s.intOldId)};
    // Zero is a rate that can be asked for, so a negative taxPer means no rate filter. With 4, a
    // document whose footer rate is 4 brings all its lines, another only its lines at 4, so the
    // walk may hand over a document with part of its lines.
    if (c.taxPer >= 0) {
        sql += QStringLiteral(" and (S.STaxRate = ? or (case when S.DocId = %1 then D.Disc2Rate else D.ExRate end) = ?)")
                   .arg(lib::doc::kStdSales);
        params.push_back(c.taxPer);
        params.push_back(c.taxPer);
    }
    return sql;
}

Line LineOf(const db::Recordset& rs, int docId)
{
    Line l;
    l.taxType = rs[fExt5].toString().left(1);
    // Quantity times rate less two discounts: 10 at 25 with 20 and 5 off gives 225. Disc2 is left
    // out because for kStdSales its fields hold the tax, as read below.
    l.basis = rs[fQty].toDouble() * rs[fRate].toDouble() - rs[fDisc1].toDouble() - rs[fDisc3].toDouble();
    if (docId == lib::doc::kStdSales) {
        l.taxRate = rs[fDisc2Rate].toDouble();
        l.taxValue = rs[fDisc2Val].toDouble();
    } else {
        l.taxRate = rs[fExRate].toDouble();
        l.taxValue = rs[fExPUnit].toDouble();
    }
    return l;
}

void HeadOf(const db::Recordset& rs, Document& d)
{
    d.spId = rs[fSpId].toInt();
    d.docId = int(rs[fDocId].toInt());
    d.docDate = rs[fDocDate].toDate();
    d.docPref = rs[fDocPref].toString();
    d.docNo = rs[fDocNo].toString();
    d.billNo = rs[fBillNo].toString();
    d.billDate = rs[fBillDate].toDate();
    d.act1Id = std::int32_t(rs[fAct1].toInt());
    d.act2Id = std::int32_t(rs[fAct2].toInt());
    d.totVal = rs[fTot].toDouble();
    d.addOthVal = rs[fAddOth].toDouble();
    d.discVal = rs[fDisc].toDouble();
    d.lessOthVal = rs[fLessOth].toDouble();
    d.roundUp = rs[fRound].toDouble();
    // The walk uses one Document for all, so the lines of the one before have to go.
    d.lines.clear();
}

QString DateText(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd-MMM-yyyy")) : QString();
}

// The lines of the selected documents in order of date and document, each with its
// document's SPId.
db::Recordset GetQry(db::Connection& year, const Criteria& criteria)
{
    db::Params params;
    // FromWhere fills params, so it runs in a statement of its own; inside the call below, params
    // might be read before it was filled.
    const QString from = FromWhere(criteria, params);
    // Date and SPId lead the sort as in HeadsQry, which keeps a document's lines together and lets
    // the walk match the two lists in one pass.
    return year.OpenRecordset(QStringLiteral("select S.SPId, D.PrdExt5, D.Qty, D.Rate, D.Disc1Val, D.Disc3Val, "
                                             "D.Disc2Rate, D.Disc2Val, D.ExRate, D.ExPUnit") +
                                  from + QStringLiteral(" order by S.DocDate, S.SPId, D.SPDetId"),
                              params);
}

// The headers of the class's documents of the period, in the lines' order: a document's
// header is read once, not again with each of its lines.
db::Recordset HeadsQry(db::Connection& year, const Criteria& c)
{
    const lib::AppState& s = App::state();
    // The rate filter is left out here, so this list can hold documents that have no selected
    // line.
    return year.OpenRecordset(
        QStringLiteral("select S.SPId, S.DocId, S.DocDate, S.DocPref, S.DocNo, S.BillNo, S.BillDate, S.Act1Id, "
                       "S.Act2Id, S.TOTVal, S.AddOthVal, S.DiscVal, S.LessOthVal, S.RoundUp from SP S where "
                       "S.DocDate >= ? and S.DocDate <= ? and S.DocId in (%1) and S.NewId = ? and S.OldId = ? "
                       "order by S.DocDate, S.SPId")
            .arg(QString::fromLatin1(ClassDocIds(c.optType))),
        {c.from, c.to, int(s.intNewId), int(s.intOldId)});
}

} // namespace

void WalkDocuments(db::Connection& year, const Criteria& criteria, const std::function<void(const Document&)>& fn,
                   const Progress& progress)
{
    if (!*ClassDocIds(criteria.optType))
        return;
    int total = 0;
    if (progress) {
        db::Params params;
        const QString from = FromWhere(criteria, params);
        total = int(year.OpenRecordset(QStringLiteral("select count(*)") + from, params)[0].toInt());
        progress(0, total);
    }
    db::Recordset rs = GetQry(year, criteria);
    // Opened while the lines' statement reads, so both read the same state of the file: every
    // line's document is among the headers, in the same order (a header without a selected
    // line is passed over).
    db::Recordset heads;
    if (!rs.EOF_())
        heads = HeadsQry(year, criteria);
    Document d;
    int done = 0;
    while (!rs.EOF_()) {
        const std::int64_t spId = rs[fLineSpId].toInt();
        if (d.spId != spId) {
            // A new SPId closes the document before it; at the first line there is none yet, and
            // the empty list keeps fn from being called.
            if (!d.lines.empty())
                fn(d);
            // Headers only move forward. With headers 11, 12, 15 and lines of 11 and 15, the step
            // to 15 passes 12.
            while (!heads.EOF_() && heads[fSpId].toInt() != spId)
                heads.MoveNext();
            // By now fn may have had earlier documents, so a caller has to drop what it gathered;
            // in RunStd and RunCust the result is lost with the exception.
            if (heads.EOF_())
                throw db::DbError(db::ErrNo::Busy, QStringLiteral("The document of a line was not found."));
            // Comes before LineOf, which needs the new document's type to pick the tax fields.
            HeadOf(heads, d);
        }
        d.lines.push_back(LineOf(rs, d.docId));
        ++done;
        // With 1300 lines this reports at 512, 1024 and 1300, and the call after the loop once
        // more at 1300.
        if (progress && (done % 512 == 0 || done == total))
            progress(done, total);
        rs.MoveNext();
    }
    // No further SPId follows the last document, so it is handed over here.
    if (!d.lines.empty())
        fn(d);
    if (progress)
        progress(done, total);
}

Party LookUpParty(db::Connection& master, std::int32_t actId)
{
    Party p;
    db::Recordset name = master.OpenRecordset(QStringLiteral("select ActName from ActMst where ActId = ?"), {actId});
    if (!name.EOF_())
        p.name = name[0].toString();
    db::Recordset det = master.OpenRecordset(QStringLiteral("select BSTNo, CSTNo from ActDet where ActId = ?"), {actId});
    if (!det.EOF_()) {
        p.lstNo = det[0].toString();
        p.cstNo = det[1].toString();
    }
    return p;
}

namespace {

// The parties of one run, each read once.
class PartyBook {
public:
    explicit PartyBook(db::Connection& master) : master_(master) {}
    const Party& Of(std::int32_t actId)
    {
        // A party that isn't found is kept too, so it isn't looked up again. The reference points
        // into the hash and may not outlast the next insert, so use it before asking for another
        // party.
        auto it = parties_.find(actId);
        if (it == parties_.end())
            it = parties_.insert(actId, LookUpParty(master_, actId));
        return *it;
    }

private:
    db::Connection& master_;
    QHash<std::int32_t, Party> parties_;
};

// The standard run's step for a document that has ended: its sums added to the run's totals
// (the service tax % is the last document's), and its party looked up for its row's cells.
const Party& CalStdVal(StdResult& r, PartyBook& parties, const Document& d, const StdSums& s)
{
    // Every amount is added, percentages too. kServicePer is then overwritten, while TotalCell
    // divides the summed kExciseDPer by docCount, so docCount must rise once per document.
    for (size_t i = 0; i < s.a.size(); ++i)
        r.totals.a[i] += s.a[i];
    r.totals[kServicePer] = s[kServicePer];
    ++r.docCount;
    return parties.Of(d.PartyId());
}

} // namespace

// ---- the column choice

const std::array<const char*, kTaxDetailsColumns> kTaxDetailsNames = {
    "DocDate", "BillNo", "Party", "ExciseDBas", "ExciseDPer", "ExciseDVal", "ServiceBas", "ServicePer",
    "ServiceVal", "EcessVal", "HseVal", "Vat0Bas", "Vat4Bas", "Vat4Val", "Vat12Bas", "Vat12Val", "VatOthBas",
    "VatOthVal", "CSTBas", "CSTVal", "AddAmt", "LessAmt", "RoundAmt", "NetAmt", "BillNoNew", "Vat5Bas",
    "Vat5Val", "LSTNo", "CSTNo", "BillDate"};

namespace {
int ColumnIndex(const char* column)
{
    // The position found is also the flag's place in v, so names and flags share one order; -1
    // makes Get answer 0 and Set do nothing.
    for (int i = 0; i < kTaxDetailsColumns; ++i)
        if (std::strcmp(kTaxDetailsNames[size_t(i)], column) == 0)
            return i;
    return -1;
}
} // namespace

int TaxFlags::Get(const char* column) const
{
    const int i = ColumnIndex(column);
    return i < 0 ? 0 : v[size_t(i)];
}

void TaxFlags::Set(const char* column, int value)
{
    const int i = ColumnIndex(column);
    if (i >= 0)
        v[size_t(i)] = value;
}

namespace {
QString ColumnList()
{
    // The select and the insert both use this order, which is how v[i] meets its own column in
    // reading and saving.
    QStringList names;
    for (const char* n : kTaxDetailsNames)
        names << QString::fromLatin1(n);
    return names.join(QStringLiteral(", "));
}
} // namespace

std::optional<TaxFlags> ReadTaxDetails(db::Connection& year)
{
    db::Recordset rs = year.OpenRecordset(QStringLiteral("select ") + ColumnList() + QStringLiteral(" from TaxDetails"));
    // No row at all is told apart from a row of zeros, so the caller can see that no choice was
    // saved.
    if (rs.EOF_())
        return std::nullopt;
    TaxFlags f;
    for (int i = 0; i < kTaxDetailsColumns; ++i)
        f.v[size_t(i)] = int(rs[i].toInt());
    return f;
}

void SaveTaxDetails(db::Connection& year, const TaxFlags& flags)
{
    db::Transaction tr(year);
    year.Execute(QStringLiteral("delete from TaxDetails"));
    db::Params params;
    QStringList marks;
    for (int i = 0; i < kTaxDetailsColumns; ++i) {
        params.push_back(flags.v[size_t(i)] == 1 ? 1 : 0);
        marks << QStringLiteral("?");
    }
    year.Execute(QStringLiteral("insert into TaxDetails (") + ColumnList() + QStringLiteral(") values (") +
                     marks.join(QStringLiteral(", ")) + QStringLiteral(")"),
                 params);
    tr.Commit();
}

// ---- the standard computation

void AddStdLine(StdSums& s, const Document& d, const Line& l)
{
    // Rates are compared exactly: 4 goes to its own bucket, 4.5 to the bucket for other rates. A
    // line at rate 0 adds its basis but no tax value.
    if (l.taxType == QLatin1String("1")) {
        if (l.taxRate == 0) {
            s[kVat0Bas] += l.basis;
        } else if (l.taxRate == 4) {
            s[kVat4Bas] += l.basis;
            s[kVat4Val] += l.taxValue;
        } else if (l.taxRate == 5) {
            s[kVat5Bas] += l.basis;
            s[kVat5Val] += l.taxValue;
        } else if (l.taxRate == 12.5) {
            s[kVat12Bas] += l.basis;
            s[kVat12Val] += l.taxValue;
        } else {
            s[kVatOthBas] += l.basis;
            s[kVatOthVal] += l.taxValue;
        }
    } else if (l.taxType == QLatin1String("2")) {
        // Kept apart from the taxed CST basis; Shown adds the two for display.
        if (l.taxRate == 0) {
            s[kCst0Bas] += l.basis;
        } else {
            s[kCstBas] += l.basis;
            s[kCstVal] += l.taxValue;
        }
    } else {
        // Any other type, an empty one included, counts as basis at 0% and its tax value is not
        // used.
        s[kVat0Bas] += l.basis;
    }
    // These belong to the document, so they are set, not added; adding would count them once per
    // line.
    s[kAddAmt] = d.Additions();
    s[kLessAmt] = d.Deductions();
    s[kRoundAmt] = d.roundUp;
    // Worked out anew after each line, the last one standing. Bases 100 and 200, taxes 4 and 25,
    // additions 10, round 0.5 and deductions 5 give 334.5.
    s[kNetAmt] = s[kAddAmt] + s[kRoundAmt] + s[kVat0Bas] + s[kVat4Bas] + s[kVat5Bas] + s[kVat12Bas] + s[kVatOthBas] +
                 s[kVat4Val] + s[kVat5Val] + s[kVat12Val] + s[kVatOthVal] + s[kCstBas] + s[kCst0Bas] + s[kCstVal] -
                 s[kLessAmt];
}

StdSums StdDocSums(const Document& d)
{
    StdSums s;
    for (const Line& l : d.lines)
        AddStdLine(s, d, l);
    return s;
}

namespace {

// Below 0 so that it can't be an index of an amount. Test for it before calling Shown, which would
// turn it into a huge index.
constexpr int kText = -1;

// Every column of the standard outputs in their order.
const StdColumn kStdColumnTable[] = {
    {"DocDate", "Date", " ", 1500, 0, "Date", "  ", kText, false},
    {"BillNo", "Doc No", " ", 800, 0, "Doc No", " ", kText, false},
    {"BillNoNew", "Bill No", " ", 800, 0, "Bill No", " ", kText, true},
    {"BillDate", "Bill Date", " ", 1500, 0, "Bill Date", " ", kText, true},
    {"Party", "Party", " ", 3000, 0, "Party", " ", kText, false},
    {"LSTNo", "LST No", " ", 3000, 0, "LST No", " ", kText, false},
    {"CSTNo", "CST No", " ", 3000, 0, "CST No", " ", kText, false},
    {"ExciseDBas", "Excise Duty", "Basic", 2000, 1, "Excise Duty", "Basic", kExciseDBas, false},
    {"ExciseDPer", "Excise Duty", "Percentage", 2000, 1, "Excise Duty", "Percentage", kExciseDPer, false},
    {"ExciseDVal", "Excise Duty", "Value", 2000, 1, "Excise Duty", "Value", kExciseDVal, false},
    {"ServiceBas", "Service Tax", "Basic", 2000, 1, "Service Tax", "Basic", kServiceBas, false},
    // Right-aligned like every other figure, so the decimal points line up down the list.
    {"ServicePer", "Service Tax", "Percentage", 2000, 1, "Service Tax", "Percentage", kServicePer, false},
    {"ServiceVal", "Service Tax", "Value", 2000, 1, "Service Tax", "Value", kServiceVal, false},
    {"EcessVal", "Ecess", "Value", 2000, 1, "ECess", " ", kEcessVal, false},
    {"HseVal", "HSE Cess", "Value", 2000, 1, "HSE Cess", " ", kHseVal, false},
    {"Vat0Bas", "VAT 0%", "Basic", 2000, 1, "VAT 0%", "VAT 0%", kVat0Bas, false},
    {"Vat4Bas", "VAT 4%", "Basic", 2000, 1, "VAT 4%", "Basic", kVat4Bas, false},
    {"Vat4Val", "VAT 4%", "Value", 2000, 1, "VAT 4%", "Value", kVat4Val, false},
    {"Vat5Bas", "VAT 5%", "Basic", 2000, 1, "VAT 5%", "Basic", kVat5Bas, false},
    {"Vat5Val", "VAT 5%", "Value", 2000, 1, "VAT 5%", "Value", kVat5Val, false},
    {"Vat12Bas", "VAT 12.5%", "Basic", 2000, 1, "VAT 12.5%", "Basic", kVat12Bas, false},
    {"Vat12Val", "VAT 12.5%", "Value", 2000, 1, "VAT 12.5%", "Value", kVat12Val, false},
    {"VatOthBas", "VAT Oth", "Basic", 2000, 1, "VAT Other", "Baseic", kVatOthBas, false},
    {"VatOthVal", "VAT Oth", "Value", 2000, 1, "VAT Other", "Value", kVatOthVal, false},
    {"CSTBas", "CST", "Basic", 2000, 1, "CST", "Basic", kCstBas, false},
    {"CSTVal", "CST", "Value", 2000, 1, "CST", "Value", kCstVal, false},
    {"AddAmt", "Add", "Value", 2000, 1, "Add Other", " ", kAddAmt, false},
    {"LessAmt", "Less", "Value", 2000, 1, "Less Other", " ", kLessAmt, false},
    {"RoundAmt", "Round", "Value", 2000, 1, "Round Amt", " ", kRoundAmt, false},
    {"NetAmt", "Net Amount", "Value", 2000, 1, "Net Amt", " ", kNetAmt, false},
};

// The amount a column shows: the CST basis holds both CST bases.
double Shown(const StdSums& s, int amount)
{
    if (amount == kCstBas)
        return s[kCstBas] + s[kCst0Bas];
    return s.a[size_t(amount)];
}

QString TextCell(const char* flag, const Document& d, const Party& p)
{
    const QLatin1String f(flag);
    if (f == QLatin1String("DocDate"))
        return DateText(d.docDate);
    if (f == QLatin1String("BillNo"))
        return d.DocNoText();
    if (f == QLatin1String("BillNoNew"))
        return d.billNo.trimmed();
    if (f == QLatin1String("BillDate"))
        return DateText(d.billDate);
    if (f == QLatin1String("Party"))
        return p.name.trimmed();
    if (f == QLatin1String("LSTNo"))
        return p.lstNo.trimmed();
    // Every flag not tested above ends here, so a new text column needs its own test or it would
    // show the CST number.
    return p.cstNo.trimmed();
}

} // namespace

std::vector<const StdColumn*> StdColumns(const TaxFlags& flags, int optType)
{
    // The order comes from kStdColumnTable. The pointers go into that table, which lasts as long
    // as the program, so results may keep them.
    std::vector<const StdColumn*> out;
    for (const StdColumn& c : kStdColumnTable) {
        if (c.purchaseOnly && !ShowsBillColumns(optType))
            continue;
        if (flags.On(c.flag))
            out.push_back(&c);
    }
    return out;
}

QString StdResult::TotalCell(const StdColumn& c) const
{
    if (c.amount == kText)
        return QString();
    // Percentages summed over documents mean nothing, so the average is shown: 24 over 3 documents
    // gives 8. With no document the divisor is 1, not 0.
    if (c.amount == kExciseDPer)
        return lib::FmtAmt(totals[kExciseDPer] / (docCount > 0 ? docCount : 1));
    return lib::FmtAmt(Shown(totals, c.amount));
}

namespace {

// The texts of a run's cells that repeat from row to row, made once: the date of the
// documents of one day (the walk goes in date order), and the amount 0 of the buckets a
// document leaves empty.
class RepeatedTexts {
public:
    const QString& Date(const QDate& d)
    {
        if (d != date_ || text_.isNull()) {
            date_ = d;
            text_ = DateText(d);
        }
        return text_;
    }
    QString Amount(double value) const { return value == 0 ? zero_ : lib::FmtAmt(value); }

private:
    QDate date_;
    QString text_;
    const QString zero_ = lib::FmtAmt(0.0);
};

} // namespace

StdResult RunStd(db::Connection& year, db::Connection& master, const Criteria& criteria, const TaxFlags& flags,
                 const Progress& progress)
{
    StdResult r;
    // Fixed before the walk, and each row is filled in this order, so cell n belongs to column n.
    r.columns = StdColumns(flags, criteria.optType);
    PartyBook parties(master);
    RepeatedTexts texts;
    WalkDocuments(
        year, criteria,
        [&](const Document& d) {
            const StdSums s = StdDocSums(d);
            const Party& p = CalStdVal(r, parties, d, s);
            QStringList cells;
            cells.reserve(int(r.columns.size()));
            for (const StdColumn* c : r.columns) {
                if (c->amount != kText)
                    cells << texts.Amount(Shown(s, c->amount));
                else if (qstrcmp(c->flag, "DocDate") == 0)
                    cells << texts.Date(d.docDate);
                else
                    cells << TextCell(c->flag, d, p);
            }
            r.rows.push_back(std::move(cells));
        },
        progress);
    return r;
}

// ---- the custom computation

QString TaxCodeOf(const QString& text)
{
    // "All Tax" and "Excise" stand for themselves because AddCustLine and RunCust test for those
    // words; a text not in the table gives a null string.
    static const QHash<QString, QString> codes = {
        {QStringLiteral("All Tax"), QStringLiteral("All Tax")}, {QStringLiteral("VAT"), QStringLiteral("1")},
        {QStringLiteral("CST"), QStringLiteral("2")},           {QStringLiteral("LST"), QStringLiteral("3")},
        {QStringLiteral("RST"), QStringLiteral("4")},           {QStringLiteral("URD"), QStringLiteral("11")},
        {QStringLiteral("S.T."), QStringLiteral("10")},         {QStringLiteral("Excise"), QStringLiteral("Excise")}};
    return codes.value(text);
}

QString TaxTypeName(const QString& code)
{
    if (code == QLatin1String("1"))
        return QStringLiteral("VAT");
    if (code == QLatin1String("2"))
        return QStringLiteral("CST");
    return QString();
}

QString RateText(double rate)
{
    // Up to 15 significant digits without trailing zeros: 12.5 stays "12.5", 4 is "4".
    return QString::number(rate, 'g', 15);
}

bool AddCustLine(CustSums& s, const Line& l, const QString& taxCode)
{
    const bool passes = taxCode == QLatin1String("All Tax") || taxCode == l.taxType;
    if (passes) {
        s.taxable += l.basis;
        // A line without a tax type is untaxed, as the standard computation takes it.
        if (!l.taxType.isEmpty())
            s.taxAmt += l.taxValue;
    }
    // Worked out whether or not the line passes; the return value tells RunCust if it did.
    s.billAmt = s.othAmt + s.roundUp + s.taxable + s.taxAmt - s.lessAmt;
    return passes;
}

QStringList CustResult::TotalCells() const
{
    if (excise)
        return {lib::FmtAmt(totals.exBasic), lib::FmtAmt(totals.exAmt), lib::FmtAmt(totals.eCess),
                lib::FmtAmt(totals.heCess), lib::FmtAmt(totals.billAmt)};
    return {lib::FmtAmt(totals.taxAmt), lib::FmtAmt(totals.billAmt)};
}

CustResult RunCust(db::Connection& year, db::Connection& master, const Criteria& criteria, const QString& taxCode,
                   const Progress& progress)
{
    CustResult r;
    r.excise = taxCode == QLatin1String("Excise");
    PartyBook parties(master);
    RepeatedTexts texts;
    WalkDocuments(
        year, criteria,
        [&](const Document& d) {
            CustSums s;
            s.othAmt = d.Additions();
            s.lessAmt = d.Deductions();
            s.roundUp = d.roundUp;
            // Amounts cover every line that passes, but type and rate come from the last one:
            // lines at 4 and 12.5 show 12.5.
            const Line* last = nullptr;
            for (const Line& l : d.lines)
                if (AddCustLine(s, l, taxCode))
                    last = &l;
            s.billAmt = s.othAmt + s.roundUp + s.taxable + s.taxAmt - s.lessAmt;
            // No passing line means no row and nothing in the totals. An excise run keeps every
            // document, and last is read only in the other branch, where it can't be null.
            if (!last && !r.excise)
                return;
            const Party& p = parties.Of(d.PartyId());
            QStringList cells = {texts.Date(d.docDate), d.DocNoText(),  d.billNo.trimmed(), DateText(d.billDate),
                                 p.name.trimmed(),    p.lstNo.trimmed(), p.cstNo.trimmed()};
            if (r.excise)
                cells << texts.Amount(s.exBasic) << texts.Amount(s.exAmt) << texts.Amount(s.eCess)
                      << texts.Amount(s.heCess) << texts.Amount(s.billAmt);
            else
                cells << TaxTypeName(last->taxType) << RateText(last->taxRate) << lib::FmtAmt(s.taxAmt)
                      << lib::FmtAmt(s.billAmt);
            r.totals.taxable += s.taxable;
            r.totals.taxAmt += s.taxAmt;
            r.totals.othAmt += s.othAmt;
            r.totals.lessAmt += s.lessAmt;
            r.totals.roundUp += s.roundUp;
            r.totals.billAmt += s.billAmt;
            r.rows.push_back(std::move(cells));
        },
        progress);
    return r;
}

} // namespace vat
