/*
 * Reads single values out of the year file's trade documents, works out a line's net rate, finds
 * and deletes batch records, and sorts document type numbers by direction and kind. GetPrdDocVal
 * first asks FieldServed whether the mode and field go together, then PrdDocValOrThrow builds and
 * runs the one query that answers. The batch functions come in pairs over one shared body, and the
 * OnFail value passed down decides between a box and an exception. BatchMatch holds the comparison
 * rule, so the SQL only narrows by number and the expiry is compared in code. The value functions
 * that show a box return 0 after it, so a caller cannot tell a failure from a stored 0.
 */
#include "lib/PrdDocVal.h"

#include "lib/AppState.h"
#include "lib/DocIds.h"
#include "lib/LibErrors.h"
#include "lib/StockSums.h"

#include <algorithm>
#include <initializer_list>

namespace lib {

namespace {

bool In(int id, std::initializer_list<int> list)
{
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Both ends count: InRange(11, 1, 11) is true.
bool InRange(int id, int from, int to)
{
    return id >= from && id <= to;
}

// Only builds the error; the caller throws it, so it takes the same path as a failing query.
db::DbError InvalidUseOfNull()
{
    return db::DbError(94, QStringLiteral("Invalid use of Null"), 0, QString::fromUtf8(kLibErrSource));
}

// Column of SPDet read for a field; "" for the fields computed otherwise.
QString LineColumn(int field)
{
    // Must stay in step with FieldServed: a field let through there without a column here would
    // leave the Select list empty and the query would fail. kFldOrderRate is the exception, as it
    // is read by a query of its own.
    switch (field) {
    case kFldQty: return QStringLiteral("SpDet.Qty");
    case kFldRate: return QStringLiteral("SpDet.Rate");
    case kFldUnitId: return QStringLiteral("SpDet.UnitId");
    case kFldDisc1Rate: return QStringLiteral("SpDet.Disc1Rate");
    case kFldDisc1Val: return QStringLiteral("SpDet.Disc1Val");
    case kFldDisc2Rate: return QStringLiteral("SpDet.Disc2Rate");
    case kFldDisc2Val: return QStringLiteral("SpDet.Disc2Val");
    case kFldMRPRate: return QStringLiteral("SpDet.MRPRate");
    case kFldQty3: return QStringLiteral("SpDet.Qty3");
    case kFldExumRate: return QStringLiteral("SpDet.ExumRate");
    case kFldTaxType: return QStringLiteral("SpDet.PrdExt5");
    case kFldTaxRate: return QStringLiteral("SpDet.ExRate");
    case kFldExPUnit: return QStringLiteral("SpDet.ExPUnit");
    default: return QString();
    }
}

// Decides before any query is made, so a pair not served costs nothing and shows no box. Field 18,
// for example, is served in mode 1 but gives 0 in modes 2 and 3, and field 12 gives 0 in each
// mode.
bool FieldServed(int mode, int field)
{
    switch (mode) {
    case 1: return InRange(field, 1, 11) || field == kFldTaxRate || field == kFldExPUnit || field == kFldOrderRate;
    case 2: return InRange(field, 1, 10);
    case 3: return InRange(field, 1, 11);
    default: return false;
    }
}

double PrdDocValOrThrow(db::Connection& cn, std::int32_t prdId, int docId, std::int16_t newId, std::int16_t oldId,
                        int mode, int field, const QDate& date)
{
    // Opening stock keeps its tax columns on OpStk, not on a document line, so these two fields
    // leave here before the general query. Mode and date play no part: the row with the lowest
    // OpStkId answers.
    if (docId == doc::kOpeningStock && (field == kFldTaxType || field == kFldTaxRate)) {
        auto rs = cn.OpenRecordset(QStringLiteral("Select ") +
                                       (field == kFldTaxType ? QStringLiteral("TaxType") : QStringLiteral("TaxRate")) +
                                       QStringLiteral(" From OpStk Where NewId = ? And PrdId = ? And OldId = ? And "
                                                      "DocId = ? Order By OpStkId"),
                                   {newId, prdId, oldId, docId});
        return rs.EOF_() ? 0.0 : rs[0].toDouble();   // Null reads 0
    }

    db::Recordset rs;
    // Orders live in their own pair of tables. FieldServed admits this field in mode 1 only, so
    // the order is fixed to the latest date, then the latest line.
    if (field == kFldOrderRate) {
        rs = cn.OpenRecordset(QStringLiteral("Select SpOrdDet.Rate From SpOrd inner join SpOrdDet on SpOrd.SpOrdId = "
                                             "SpOrdDet.SpOrdId Where SpOrd.NewId = ? And SpOrdDet.PrdId = ? And "
                                             "SpOrd.OldId = ? And SpOrd.DocId = ? Order By SpOrd.DocDate DESC, "
                                             "SpOrdDet.SpOrdDetId DESC"),
                              {newId, prdId, oldId, docId});
    } else {
        // A column name cannot be a bound parameter, so it is joined in from the fixed names of
        // LineColumn; the values are bound, in the order of their question marks.
        QString sql = QStringLiteral("Select ") + LineColumn(field) +
                      QStringLiteral(" From Sp inner join SpDet on Sp.SpId = SpDet.SpId Where Sp.NewId = ? And "
                                     "SpDet.PrdId = ? And Sp.OldId = ? And Sp.DocId = ?");
        db::Params params{newId, prdId, oldId, docId};
        // The day is the first ten characters of DocDate, so a time stored after it does not
        // matter. The extra parameter goes last because its condition is added last.
        if (mode == 3) {
            sql += QStringLiteral(" And substr(Sp.DocDate, 1, 10) = ?");
            params.push_back(stock::DayOf(date));
        }
        // SPDetId settles ties between lines of the same DocDate. Mode 3 shares the descending
        // order, so with several documents on the day the last one answers.
        sql += mode == 2 ? QStringLiteral(" Order By Sp.DocDate ASC, SpDet.SPDetId ASC")
                         : QStringLiteral(" Order By Sp.DocDate DESC, SpDet.SPDetId DESC");
        rs = cn.OpenRecordset(sql, params);
    }
    // No row is an ordinary answer and gives 0 quietly, while a row holding Null is an error
    // further down.
    if (rs.EOF_())
        return 0;
    const db::Value v = rs[0];
    rs.Close();
    if (v.isNull())
        throw InvalidUseOfNull();
    // Only the first character counts: from "2/5" just "2" is turned into a number.
    if (field == kFldTaxType)
        return db::Val(v.toString().left(1));
    return v.toDouble();
}

} // namespace

double GetPrdDocVal(db::Connection& cn, std::int32_t prdId, int docId, std::int16_t newId, std::int16_t oldId, int mode,
                    int field, const QDate& date)
{
    if (!FieldServed(mode, field))
        return 0;
    // Every failure ends here, including the Null error thrown above, and is turned into the box
    // and 0.
    try {
        return PrdDocValOrThrow(cn, prdId, docId, newId, oldId, mode, field, date);
    } catch (const std::exception& e) {
        ShowCodedInfoBox(QStringLiteral("(Fun 01/18) "), LibError::From(e));
        return 0;
    }
}

// The four percentages are each taken of the same base and do not compound. With qty 10, rate 50,
// disc1Val 20 and disc3Val 30 the base is 450; discRate 10 takes 45, sTaxRate 5 adds 22.5 and
// addOthRate 2 adds 9, so net is 436.5 and the result 43.65 per unit.
double DocNetRate(const DocNetRateLine& l)
{
    const double b = l.qty * l.rate - l.disc1Val - l.disc3Val;
    const double net = b - b * l.discRate / 100 + b * l.sTaxRate / 100 + b * l.addOthRate / 100 - b * l.lessOthRate / 100;
    // For a quantity of 0 or less the whole net amount is returned, which avoids a division by
    // zero; a negative quantity therefore keeps its negative amount.
    return net / (l.qty > 0 ? l.qty : 1);
}

double GetDocNetRate(std::int32_t spId, std::int32_t prdId, db::Connection& cn)
{
    // Company and year come from the program state, not from the caller, so a spId belonging to
    // another company or year finds no line and gives 0.
    const AppState& s = App::state();
    try {
        auto rs = cn.OpenRecordset(
            QStringLiteral("Select SpDet.Qty, SpDet.Rate, SpDet.Disc1Val, SpDet.Disc3Val, Sp.DiscRate, Sp.STaxRate, "
                           "Sp.AddOthRate, Sp.LessOthRate from Sp inner join SpDet on Sp.SpId = SpDet.SpId where "
                           "Sp.NewId = ? And Sp.OldId = ? And Sp.SpId = ? And SpDet.PrdId = ? Order By SpDet.SPDetId"),
            {s.intNewId, s.intOldId, spId, prdId});
        if (rs.EOF_())
            return 0;
        // The values are matched to the members of DocNetRateLine by position, so the Select list
        // and the struct must keep the same order.
        return DocNetRate({rs[0].toDouble(), rs[1].toDouble(), rs[2].toDouble(), rs[3].toDouble(), rs[4].toDouble(),
                           rs[5].toDouble(), rs[6].toDouble(), rs[7].toDouble()});
    } catch (const std::exception& e) {
        ShowCodedInfoBox(QStringLiteral("(01/16) "), LibError::From(e));
        return 0;
    }
}

namespace {

// Shared body of GetPrdEntId and GetPrdEntIdOrThrow; mode alone tells them apart.
std::int32_t PrdEntId(OnFail mode, std::int32_t prdId, std::int16_t newId, const QString& batchNo,
                      const QString& expiry, db::Connection& cn)
{
    return ReadPart(mode, QStringLiteral("GetPrdEntId"), std::int32_t(0), [&]() -> std::int32_t {
        // Built inside the guarded part, so an expiry that is no date is reported in the same way
        // as a failing query.
        const BatchMatch match(batchNo, expiry);
        // The first stored (the lowest key) of the product's batches of the number and expiry:
        // the rows of the number come as the index of the product's batches gives them, and the
        // lowest key is kept, rather than sorted at each look-up.
        auto rs = cn.OpenRecordset(QStringLiteral("Select PrdEntId, RgPgNo from PrdEnt where PrdId = ? And NewId = ? "
                                                  "And Trim(Ucase(RgEntNo)) = ?"),
                                   {prdId, newId, match.Number()});
        // 0 stands for "none found yet" and is also the answer when no row matches.
        std::int64_t first = 0;
        for (; !rs.EOF_(); rs.MoveNext()) {
            const std::int64_t id = rs.FieldInt(0);
            // The key is tested first, so an expiry is read only for a row that could still win.
            // If keys 12, 7 and 9 all match, 12 is kept, 7 replaces it and 9 is passed over.
            if ((first == 0 || id < first) && match.SameExpiry(rs.FieldText(1)))
                first = id;
        }
        return std::int32_t(first);
    });
}

// The check for movements and the delete are one statement, so there is no gap between them. False
// covers a batch still referred to as well as one that does not exist, and with ShowBox also a
// failure.
bool DelPrdEnt(OnFail mode, std::int32_t prdEntId, db::Connection& cn)
{
    return ReadPart(mode, QStringLiteral("DelPrdEntRec"), false, [&] {
        return cn.Execute(QStringLiteral("DELETE From PrdEnt WHERE PrdEntId = ? And NOT EXISTS (Select 1 from "
                                         "PrdEntDet where PrdEntDet.PrdEntId = PrdEnt.PrdEntId)"),
                          {prdEntId}) > 0;
    });
}

} // namespace

BatchMatch::BatchMatch(const QString& batchNo, const QString& expiry) : number_(batchNo.trimmed().toUpper())
{
    // An empty expiry is a batch without one; other text must hold a date.
    const QString text = expiry.trimmed();
    // Leaving day_ invalid is what marks a line without an expiry; SameExpiry relies on it.
    if (text.isEmpty())
        return;
    day_ = db::Value(text).toDate();
    if (!day_.isValid())
        throw db::DbError(kErrTypeMismatch, QStringLiteral("Type mismatch"), 0, QString::fromUtf8(kLibErrSource));
}

// The KeepText argument only selects this overload. At most one of day_ and text_ gets filled, and
// both unset means no expiry.
BatchMatch::BatchMatch(const QString& batchNo, const QString& expiry, KeepText) : number_(batchNo.trimmed().toUpper())
{
    const QString text = expiry.trimmed();
    if (text.isEmpty())
        return;
    day_ = db::Value(text).toDate();
    if (!day_.isValid())
        text_ = text.toUpper();
}

QString BatchMatch::StoredNumber(const QString& rgEntNo)
{
    const QString upper = rgEntNo.toUpper();
    // Only the space character is taken off, whereas trimmed() would also drop tabs and line ends.
    qsizetype from = 0, to = upper.size();
    while (from < to && upper[from] == QLatin1Char(' '))
        ++from;
    while (to > from && upper[to - 1] == QLatin1Char(' '))
        --to;
    return upper.mid(from, to - from);
}

bool BatchMatch::SameExpiry(const QString& rgPgNo) const
{
    // The expiry is kept as text (dd/MMM/yyyy); it is compared as a day once read.
    const QString stored = rgPgNo.trimmed();
    // Must come before the day test: with text_ set, day_ is invalid, and the test below would
    // then accept a batch that has no expiry.
    if (!text_.isEmpty())
        return stored.toUpper() == text_;
    // Comparing days lets different spellings meet: a stored 05/Mar/2024 matches a line's
    // 2024-03-05. Without a day the stored text must be empty, so a batch with an expiry never
    // matches a line that has none.
    return day_.isValid() ? db::Value(stored).toDate() == day_ : stored.isEmpty();
}

std::int32_t GetPrdEntId(std::int32_t prdId, std::int16_t newId, const QString& batchNo, const QString& expiry,
                         db::Connection& cn)
{
    return PrdEntId(OnFail::ShowBox, prdId, newId, batchNo, expiry, cn);
}

std::int32_t GetPrdEntIdOrThrow(std::int32_t prdId, std::int16_t newId, const QString& batchNo,
                                const QString& expiry, db::Connection& cn)
{
    return PrdEntId(OnFail::Throw, prdId, newId, batchNo, expiry, cn);
}

bool DelPrdEntRec(std::int32_t prdEntId, db::Connection& cn)
{
    return DelPrdEnt(OnFail::ShowBox, prdEntId, cn);
}

bool DelPrdEntRecOrThrow(std::int32_t prdEntId, db::Connection& cn)
{
    return DelPrdEnt(OnFail::Throw, prdEntId, cn);
}

void UpdActBal(std::int32_t, std::int32_t, std::int32_t, const QDate&, std::int16_t, std::int16_t, std::int16_t,
               std::int16_t, std::int16_t, const QString&, db::Connection&, double, const QString&)
{
}

// The two limits are separate rows of PrdDetFld, so the row of field 6 is joined to that of field
// 7 through EXISTS on the same product. VAL makes the comparison numeric, not textual. Limits 100
// and 200 accept both 100 and 200 but not 201; where ranges overlap, the lowest PrdId wins.
std::int32_t FindPrdByFldRangeOrThrow(std::int64_t value, db::Connection& cn)
{
    auto rs = cn.OpenRecordset(
        QStringLiteral("Select f6.PrdId from PrdDetFld f6 where f6.PrdFldId = 6 And VAL(f6.PrdFldVal) <= ? And "
                       "EXISTS (Select 1 from PrdDetFld f7 where f7.PrdFldId = 7 And VAL(f7.PrdFldVal) >= ? And "
                       "f7.PrdId = f6.PrdId) Order By f6.PrdId, f6.PrdFldId"),
        {value, value});
    return rs.EOF_() ? 0 : std::int32_t(rs[0].toInt());
}

std::int32_t FindPrdByFldRange(std::int64_t value, db::Connection& cn)
{
    try {
        return FindPrdByFldRangeOrThrow(value, cn);
    } catch (const std::exception& e) {
        ShowCodedInfoBox(QStringLiteral("(01/19) "), LibError::From(e));
        return 0;
    }
}

// No number stands in both this list and that of IsOutwardDoc, but some stand in neither, such as
// 99 and 147. "Not inward" must therefore not be read as "outward", and a new type has to be added
// to the right list by hand.
bool IsInwardDoc(int docId)
{
    return In(docId, {1,   3,   6,   8,   9,   11,  13,  52,  78,  80,  83,  86,  88,  90,  92,  94,  96,
                      101, 103, 107, 109, 111, 113, 115, 117, 119, 121, 123, 125, 126, 127, 132, 134, 150,
                      151, 153, 166, 167, 168, 169, 170, 172, 177, 180, 197, 199, 200, 223, 225});
}

bool IsOutwardDoc(int docId)
{
    return In(docId, {2,   4,   5,   7,   10,  12,  53,  72,  73,  79,  81,  82,  87,  89,  91,  93,
                      95,  97,  100, 102, 104, 105, 106, 108, 110, 112, 114, 116, 118, 120, 122, 124,
                      128, 130, 131, 133, 135, 141, 146, 148, 149, 152, 156, 157, 158, 159, 161, 162,
                      163, 164, 165, 171, 173, 178, 179, 181, 186, 196, 201, 209, 210});
}

// Independent of direction: 3 and 9 are inward, 4 and 10 outward. The ranges include both ends, so
// 129 counts here although neither direction list has it.
bool IsDCGRNDoc(int docId)
{
    return In(docId, {3, 4, 9, 10, 72, 73, 78, 79, 88, 89, 94, 95, 149, 152, 153, 177, 178}) ||
           InRange(docId, 125, 133) || InRange(docId, 156, 159) || InRange(docId, 166, 169) ||
           InRange(docId, 171, 173);
}

} // namespace lib
