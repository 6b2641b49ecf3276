#include "reports/stockledger/StockLedgerBuild.h"

#include "lib/DocType.h"
#include "lib/LibFun01.h"
#include "lib/MdlStock.h"
#include "lib/UnitCnv.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <unordered_map>

namespace stockledger {

namespace {

// " And <column> = ?" with its value when the id is above 0.
void NarrowBy(QString& sql, db::Params& params, const char* column, std::int64_t id)
{
    if (id <= 0)
        return;
    sql += QStringLiteral(" And %1 = ?").arg(QLatin1String(column));
    params.push_back(id);
}

QString DocNoOf(const QString& prefix, const QString& no, const QString& between)
{
    return prefix + between + no;
}

// The unit of the runs that convert every line: the unit chosen, the product's base unit for
// "Base Unit" and for a product without the unit chosen.
std::int16_t ConvertingUnit(const Product& p, int unitChoice)
{
    const std::int16_t u = ChosenUnit(p, unitChoice);
    return u != 0 ? u : p.unit1;
}

LedgerRow OpeningRow(const Product& p, const StockScope& scope, double opQty, double rate, const QString& party)
{
    LedgerRow r;
    r.prdId = p.id;
    r.prdName = p.name;
    r.docDate = scope.from;
    r.docType = QStringLiteral("OPST");
    r.partyName = party;
    r.opQty = opQty;
    r.clStk = opQty;
    r.rate = rate;
    return r;
}

// A line's row without its quantities; the caller moves the balance by the direction.
LedgerRow LineRow(const Product& p, const StockLine& l, double opQty, const QString& party)
{
    LedgerRow r;
    r.prdId = p.id;
    r.prdName = p.name;
    r.docDate = l.docDate;
    r.docNo = DocNoOf(l.docPrefix, l.docNo, QStringLiteral(" "));
    r.docType = lib::GetDocType(l.docId);
    r.partyName = party;
    r.opQty = opQty;
    return r;
}

// Moves the balance by the line's direction and writes the quantities; false for a line that
// is neither a receipt nor an issue (its quantities stay empty).
bool Move(LedgerRow& r, const QString& direction, double q, double& balance)
{
    if (direction == QLatin1String("IN")) {
        balance += q;
        r.rctQty = q;
    } else if (direction == QLatin1String("OUT")) {
        balance -= q;
        r.isuQty = q;
    } else {
        r.moves = false;
        return false;
    }
    r.clStk = balance;
    return true;
}

std::int64_t Cents(double rate)
{
    return std::llround(rate * 100);
}

} // namespace

namespace {

// A statement's rows read a part at a time in the order of its order columns (the last of
// them unique), each part on from the last row read: the order columns' values of that row
// are bound back as they were read, so a date stored with a time of day compares as stored.
class PartReader {
public:
    // columns: the select list; from: the tables; where: the conditions, with their params;
    // order: the order columns, which stand at `positions` among the columns.
    PartReader(QString columns, QString from, QString where, db::Params params, QString order, std::vector<int> positions)
        : columns_(std::move(columns)), from_(std::move(from)), where_(std::move(where)), params_(std::move(params)),
          order_(std::move(order)), positions_(std::move(positions))
    {
    }

    // Hands on the next rows, at most `limit` (all below 0); the number handed. from: other
    // tables giving the same rows (another way through the indexes) for this part.
    std::int64_t Read(db::Connection& year, std::int64_t limit, const std::function<void(const db::Recordset&)>& take,
                      const QString& from = QString())
    {
        if (done_ || limit == 0)
            return 0;
        QString sql = QStringLiteral("Select %1 from %2 where %3").arg(columns_, from.isEmpty() ? from_ : from, where_);
        db::Params params = params_;
        if (!after_.empty()) {
            // The first order column's bound as well, for an index on it to start there.
            QString marks;
            for (const db::Value& v : after_) {
                marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
                params.push_back(v);
            }
            sql += QStringLiteral(" And (%1) > (%2) And %3 >= ?").arg(order_, marks, order_.section(QLatin1Char(','), 0, 0));
            params.push_back(after_.front());
        }
        sql += QStringLiteral(" order by %1 limit ?").arg(order_);
        params.push_back(limit < 0 ? std::int64_t(-1) : limit);
        std::int64_t read = 0;
        for (auto rs = year.OpenRecordset(sql, params); !rs.EOF_(); rs.MoveNext()) {
            take(rs);
            ++read;
            after_.clear();
            for (int i : positions_)
                after_.push_back(rs[i]);
        }
        done_ = limit < 0 || read < limit;
        return read;
    }
    bool Done() const { return done_; }

private:
    QString columns_, from_, where_;
    db::Params params_;
    QString order_;
    std::vector<int> positions_;
    std::vector<db::Value> after_;
    bool done_ = false;
};

// The product's stock-voucher lines of the period (StockLine), read in parts: by default
// through the lines' product index (all of the product's lines of the year looked up, then
// sorted), or kLinesByDate.
PartReader StockLineReader(const StockScope& scope, std::int32_t prdId, std::int32_t partyId)
{
    QString where = QStringLiteral("SF2.PrdId = ? And SF1.NewId = ? And SF1.OldId = ? And SF1.DocDate >= ? "
                                   "And SF1.DocDate < ?");
    db::Params params{prdId, scope.newId, scope.oldId, scope.from, scope.to.addDays(1)};
    NarrowBy(where, params, "SF1.PartyId", partyId);
    NarrowBy(where, params, "SF1.LocId", scope.locId);
    NarrowBy(where, params, "SF2.PGdnId", scope.gdnId);
    return PartReader(QStringLiteral("SF1.SF1Id, SF1.DocDate, SF1.DocPrefix, SF1.DocNo, SF1.PartyId, SF2.Qty, SF1.DocId, "
                                     "SF2.Rate, SF2.UnitId, SF2.BasQty, SF2.BasRate, SF2.SF2Id"),
                      QStringLiteral("SF2 join SF1 on SF1.SF1Id = SF2.SF1Id"), where, params,
                      QStringLiteral("SF1.DocDate, SF1.SF1Id, SF2.SF2Id"), {1, 0, 11});
}

// The same lines found through the vouchers' date index, a seek per voucher into the
// product's lines: what a busy product's next few lines cost.
const QString kLinesByDate = QStringLiteral("SF1 cross join SF2 on SF2.SF1Id = SF1.SF1Id");

StockLine StockLineOf(const db::Recordset& rs)
{
    StockLine l;
    l.sf1Id = rs[0].toInt();
    l.docDate = rs[1].toDate();
    l.docPrefix = rs[2].toString();
    l.docNo = rs[3].toString();
    l.partyId = std::int32_t(rs[4].toInt());
    l.qty = rs[5].toDouble();
    l.docId = int(rs[6].toInt());
    l.rate = rs[7].toDouble();
    l.unitId = int(rs[8].toInt());
    l.basQty = rs[9].toDouble();
    l.basRate = rs[10].toDouble();
    l.sf2Id = rs[11].toInt();
    return l;
}

const std::vector<Lot> kNoLots;

// A product's lines converted into a run's unit (0: the base unit) as lib::GetCnvQtyOrThrow
// and lib::GetCnvRateOrThrow convert them, each unit's factor read once a run, not once a
// line (the conversion of a quantity is the quantity times its unit's factor).
class UnitConversion {
public:
    UnitConversion(std::int16_t newId, std::int32_t prdId, std::int16_t to) : newId_(newId), prdId_(prdId), to_(to) {}

    double Qty(int from, double qty) { return qty * Factor(from); }
    double Rate(int from, double rate)
    {
        // The same unit reads no factor: the rate is rounded as it stands.
        if (from == to_)
            return lib::RoundAmt(rate);
        return lib::RateByFactor(rate, Factor(from));
    }

private:
    double Factor(int from)
    {
        auto it = factors_.find(from);
        if (it == factors_.end())
            it = factors_.emplace(from, lib::GetCnvQtyOrThrow(newId_, prdId_, from, to_, 1.0)).first;
        return it->second;
    }

    const std::int16_t newId_;
    const std::int32_t prdId_;
    const std::int16_t to_;
    std::unordered_map<int, double> factors_;
};

// The tree's columns of a product's rows (its name in upper case, its groups and the unit's
// short name), made once a run.
struct TreeColumns {
    TreeColumns(const Product& p, const RunNames& names, std::int16_t unit)
        : name(p.name.trimmed().toUpper()), subGroup(names.SubGroup(p.grpId)), mainGroup(names.MainGroup(p.grpId)),
          unit(names.UnitShort(unit != 0 ? unit : p.unit1))
    {
    }
    void Fill(LedgerRow& r) const
    {
        r.full = true;
        r.prdName = name;
        r.prdSubGrp = subGroup;
        r.prdMnGrp = mainGroup;
        r.unit = unit;
    }
    QString name, subGroup, mainGroup, unit;
};

// The ledger of one product in parts: its opening row, then a row per line with the running
// balance. The three runs of a product differ in their opening, the unit and the particulars.
class ProductRun : public LedgerCursor {
public:
    enum class Kind { Ledger, Fifo, Party };

    ProductRun(db::Connection& year, const StockScope& scope, const Product& p, const RunNames& names, Kind kind,
               bool full, std::int32_t partyId = 0, const QString& partyName = QString())
        : year_(year), scope_(scope), p_(p), names_(names), kind_(kind), full_(full), partyId_(partyId),
          partyName_(partyName),
          unit_(kind == Kind::Ledger ? ChosenUnit(p, scope.unitChoice) : ConvertingUnit(p, scope.unitChoice)),
          units_(scope.newId, p.id, unit_), lines_(StockLineReader(scope, p.id, partyId))
    {
        if (full_)
            columns_.emplace(p, names, unit_);
    }

    std::int64_t Next(std::int64_t rows, const RowSink& sink) override
    {
        std::int64_t handed = 0;
        if (!opened_ && rows != 0) {
            opened_ = true;
            if (Opening(sink))
                ++handed;
        }
        if (rows < 0 || handed < rows) {
            const std::int64_t limit = rows < 0 ? -1 : rows - handed;
            // The part's lines read, then their parties' names at once, then the rows.
            std::vector<StockLine> part;
            handed += lines_.Read(
                year_, limit, [&](const db::Recordset& rs) { part.push_back(StockLineOf(rs)); },
                ByDate(limit) ? kLinesByDate : QString());
            if (kind_ != Kind::Party) {
                std::vector<std::int32_t> parties;
                parties.reserve(part.size());
                for (const StockLine& l : part)
                    parties.push_back(l.partyId);
                names_.ReadAccounts(parties);
            }
            for (const StockLine& l : part)
                Line(l, sink);
        }
        return handed;
    }
    bool Done() const override { return opened_ && lines_.Done(); }

private:
    // Whether the next `limit` lines are read by the vouchers' dates: n lines of a product of
    // P lines in a year of V vouchers cost about n * V / P seeks that way, against P look-ups
    // through the product's lines. A party's lines are left to the statement's own choice.
    bool ByDate(std::int64_t limit)
    {
        if (limit < 0 || partyId_ != 0)
            return false;
        if (yearVouchers_ < 0) {
            // The vouchers' highest key stands for their number: a guess only costs time.
            yearVouchers_ = std::max<std::int64_t>(
                0, year_.OpenRecordset(QStringLiteral("Select max(SF1Id) from SF1"))[0].toInt());
        }
        // The product's lines are counted only as far as the choice needs (a busy product's
        // whole count costs more than the lines it chooses for): past the threshold the count
        // stops, and the count stopped there chooses as the whole would.
        std::int64_t threshold = std::int64_t(std::sqrt(double(limit) * double(yearVouchers_)));
        while ((threshold + 1) * (threshold + 1) <= limit * yearVouchers_)
            ++threshold;
        if (!linesCounted_ && productLines_ <= threshold) {
            const std::int64_t cap = threshold + 1;
            productLines_ = year_.OpenRecordset(QStringLiteral("Select count(*) from (Select 1 from SF2 where PrdId = ? "
                                                               "limit ?)"),
                                                {p_.id, cap})[0]
                                .toInt();
            linesCounted_ = productLines_ < cap;
        }
        return productLines_ * productLines_ > limit * yearVouchers_;
    }

    // The tree's columns of a row.
    void Fill(LedgerRow& r) const
    {
        if (columns_)
            columns_->Fill(r);
    }

    // The opening row, when the opening is not 0; whether it was handed on.
    bool Opening(const RowSink& sink)
    {
        opening_ = kind_ == Kind::Party ? PartyOpening(year_, scope_, partyId_, p_.id, unit_, names_)
                                        : OpeningQty(year_, scope_, p_.id, unit_);
        balance_ = opening_;
        if (opening_ == 0)
            return false;
        int docId = 0, docUnitId = 0;
        const double rate = OpeningRate(year_, scope_.newId, scope_.oldId, p_.id, unit_, &docId, &docUnitId);
        LedgerRow r = OpeningRow(p_, scope_, opening_, rate,
                                 kind_ == Kind::Party ? partyName_ : QStringLiteral("Opening Stock"));
        if (kind_ == Kind::Ledger) {
            Fill(r);
            r.trnId = -1;
            r.docId = docId;
            r.docUnitId = docUnitId;
        }
        if (kind_ == Kind::Fifo)
            lots_.push_back({opening_, rate});
        sink(r, lots_);
        return true;
    }

    void Line(const StockLine& l, const RowSink& sink)
    {
        const QString party =
            kind_ == Kind::Party ? partyName_ : names_.LineParty(lib::GetDocType(l.docId), l.partyId);
        LedgerRow r = LineRow(p_, l, opening_, party);
        // A ledger in base quantities takes the lines' own; every other run converts.
        const bool base = kind_ == Kind::Ledger && unit_ == 0;
        const double q = base ? l.basQty : units_.Qty(l.unitId, l.qty);
        r.rate = base ? l.basRate : units_.Rate(l.unitId, l.rate);
        const QString direction = names_.Direction(l.docId);
        if (Move(r, direction, q, balance_) && kind_ == Kind::Fifo) {
            if (direction == QLatin1String("IN"))
                ReceiveIntoLots(lots_, q, r.rate);
            else
                IssueFromLots(lots_, q, r.rate);
        }
        if (kind_ == Kind::Ledger) {
            Fill(r);
            r.trnId = l.sf1Id;
            r.docId = l.docId;
            r.docUnitId = l.unitId;
        }
        sink(r, lots_);
    }

    db::Connection& year_;
    const StockScope scope_;
    const Product p_;
    const RunNames& names_;
    const Kind kind_;
    const bool full_;
    const std::int32_t partyId_;
    const QString partyName_;
    const std::int16_t unit_;
    std::optional<TreeColumns> columns_;   // with `full`
    UnitConversion units_;
    PartReader lines_;
    std::int64_t productLines_ = 0, yearVouchers_ = -1;
    bool linesCounted_ = false;   // productLines_ is the whole count, not where it stopped
    bool opened_ = false;
    double opening_ = 0, balance_ = 0;
    std::vector<Lot> lots_;
};

// The free quantities of a product's trade-document lines in parts, the balance from 0.
class FreeQtyRun : public LedgerCursor {
public:
    FreeQtyRun(db::Connection& year, const StockScope& scope, const Product& p, const RunNames& names)
        : year_(year), scope_(scope), p_(p), names_(names), unit_(ChosenUnit(p, scope.unitChoice)),
          columns_(p, names, unit_), units_(scope.newId, p.id, unit_), lines_(Reader(scope, p.id))
    {
    }

    std::int64_t Next(std::int64_t rows, const RowSink& sink) override
    {
        // The part's rows made, then their parties' names read at once.
        std::vector<std::pair<LedgerRow, std::int32_t>> part;
        const std::int64_t read = lines_.Read(year_, rows, [&](const db::Recordset& rs) {
            part.emplace_back(Row(rs), std::int32_t(rs[3].toInt()));
        });
        std::vector<std::int32_t> parties;
        parties.reserve(part.size());
        for (const auto& [r, party] : part)
            parties.push_back(party);
        names_.ReadAccounts(parties);
        for (auto& [r, party] : part) {
            r.partyName = names_.Account(party);
            sink(r, kNoLots);
        }
        return read;
    }
    bool Done() const override { return lines_.Done(); }

private:
    static PartReader Reader(const StockScope& scope, std::int32_t prdId)
    {
        QString where = QStringLiteral("SPDet.PrdId = ? And SP.NewId = ? And SP.OldId = ? And SP.DocDate >= ? "
                                       "And SP.DocDate < ? And SPDet.Qty1 > 0");
        db::Params params{prdId, scope.newId, scope.oldId, scope.from, scope.to.addDays(1)};
        NarrowBy(where, params, "SP.LocId", scope.locId);
        NarrowBy(where, params, "SPDet.PGdnId", scope.gdnId);
        return PartReader(QStringLiteral("SP.DocDate, SP.DocPref, SP.DocNo, SP.Act1Id, SPDet.Qty1, SP.DocId, SPDet.Rate, "
                                         "SPDet.UnitId, SP.SPId, SPDet.SPDetId"),
                          QStringLiteral("SPDet join SP on SP.SPId = SPDet.SPId"), where, params,
                          QStringLiteral("SP.DocDate, SP.SPId, SPDet.SPDetId"), {0, 8, 9});
    }

    // A line's row, but for the party's name (Next names the part's rows at once).
    LedgerRow Row(const db::Recordset& rs)
    {
        const int docId = int(rs[5].toInt());
        const int lineUnit = int(rs[7].toInt());
        LedgerRow r;
        r.prdId = p_.id;
        columns_.Fill(r);
        r.docDate = rs[0].toDate();
        r.docNo = DocNoOf(rs[1].toString(), rs[2].toString(), QString());
        r.docType = lib::GetDocType(docId);
        Move(r, names_.Direction(docId), units_.Qty(lineUnit, rs[4].toDouble()), balance_);
        r.rate = units_.Rate(lineUnit, rs[6].toDouble());
        r.trnId = rs[8].toInt();
        r.docId = docId;
        r.docUnitId = lineUnit;
        return r;
    }

    db::Connection& year_;
    const StockScope scope_;
    const Product p_;
    const RunNames& names_;
    const std::int16_t unit_;
    const TreeColumns columns_;
    UnitConversion units_;
    PartReader lines_;
    double balance_ = 0;
};

class PartsRun : public LedgerCursor {
public:
    PartsRun(std::size_t count, std::function<std::unique_ptr<LedgerCursor>(std::size_t)> part)
        : count_(count), part_(std::move(part))
    {
    }

    std::int64_t Next(std::int64_t rows, const RowSink& sink) override
    {
        std::int64_t handed = 0;
        while ((rows < 0 || handed < rows) && !Done()) {
            if (!current_) {
                current_ = part_(next_++);
                if (!current_)
                    continue;
            }
            handed += current_->Next(rows < 0 ? -1 : rows - handed, sink);
            if (current_->Done())
                current_.reset();
        }
        return handed;
    }
    bool Done() const override { return !current_ && next_ >= count_; }

private:
    std::size_t count_, next_ = 0;
    std::function<std::unique_ptr<LedgerCursor>(std::size_t)> part_;
    std::unique_ptr<LedgerCursor> current_;
};

} // namespace

void LedgerCursor::ToEnd(const RowSink& sink)
{
    while (!Done())
        Next(-1, sink);
}

std::unique_ptr<LedgerCursor> ProductLedgerCursor(db::Connection& year, const StockScope& scope, const Product& p,
                                                  const RunNames& names, bool full)
{
    return std::make_unique<ProductRun>(year, scope, p, names, ProductRun::Kind::Ledger, full);
}

std::unique_ptr<LedgerCursor> FifoLedgerCursor(db::Connection& year, const StockScope& scope, const Product& p,
                                               const RunNames& names)
{
    return std::make_unique<ProductRun>(year, scope, p, names, ProductRun::Kind::Fifo, false);
}

std::unique_ptr<LedgerCursor> PartyLedgerCursor(db::Connection& year, const StockScope& scope, const Product& p,
                                                std::int32_t partyId, const QString& partyName, const RunNames& names)
{
    return std::make_unique<ProductRun>(year, scope, p, names, ProductRun::Kind::Party, false, partyId, partyName);
}

std::unique_ptr<LedgerCursor> FreeQtyLedgerCursor(db::Connection& year, const StockScope& scope, const Product& p,
                                                  const RunNames& names)
{
    return std::make_unique<FreeQtyRun>(year, scope, p, names);
}

std::unique_ptr<LedgerCursor> PartsCursor(std::size_t count,
                                          std::function<std::unique_ptr<LedgerCursor>(std::size_t)> part)
{
    return std::make_unique<PartsRun>(count, std::move(part));
}

std::vector<Product> InListOrder(std::vector<Product> products, const RunNames& names)
{
    struct Keyed {
        QByteArray mainGroup, subGroup, name;
        Product p;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(products.size());
    for (Product& p : products)
        keyed.push_back({names.MainGroup(p.grpId).toUtf8(), names.SubGroup(p.grpId).toUtf8(),
                         p.name.trimmed().toUpper().toUtf8(), std::move(p)});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return std::tie(a.mainGroup, a.subGroup, a.name) < std::tie(b.mainGroup, b.subGroup, b.name);
    });
    std::vector<Product> out;
    out.reserve(keyed.size());
    for (Keyed& k : keyed)
        out.push_back(std::move(k.p));
    return out;
}

namespace {

using ProductCursor = std::function<std::unique_ptr<LedgerCursor>(const Product&)>;

std::unique_ptr<LedgerCursor> InListOrderCursor(std::vector<Product> products, const RunNames& names,
                                                ProductCursor cursor)
{
    auto ordered = std::make_shared<const std::vector<Product>>(InListOrder(std::move(products), names));
    return PartsCursor(ordered->size(), [ordered, cursor = std::move(cursor)](std::size_t i) { return cursor((*ordered)[i]); });
}

} // namespace

std::unique_ptr<LedgerCursor> TreeLedgerCursor(db::Connection& year, const StockScope& scope,
                                               std::vector<Product> products, const RunNames& names)
{
    return InListOrderCursor(std::move(products), names, [&year, scope, &names](const Product& p) {
        return ProductLedgerCursor(year, scope, p, names, true);
    });
}

std::unique_ptr<LedgerCursor> FreeQtyTreeCursor(db::Connection& year, const StockScope& scope,
                                                std::vector<Product> products, const RunNames& names)
{
    return InListOrderCursor(std::move(products), names, [&year, scope, &names](const Product& p) {
        return FreeQtyLedgerCursor(year, scope, p, names);
    });
}

std::vector<StockLine> ReadStockLines(db::Connection& year, const StockScope& scope, std::int32_t prdId,
                                      std::int32_t partyId)
{
    std::vector<StockLine> lines;
    StockLineReader(scope, prdId, partyId).Read(year, -1, [&](const db::Recordset& rs) {
        lines.push_back(StockLineOf(rs));
    });
    return lines;
}

double OpeningQty(db::Connection& year, const StockScope& scope, std::int32_t prdId, std::int16_t unit)
{
    return lib::GetPosOrThrow(scope.from, scope.to, prdId, year, QStringLiteral("OP"), scope.newId, scope.oldId,
                              scope.gdnId, scope.locId, unit, 0);
}

void ReceiveIntoLots(std::vector<Lot>& lots, double q, double r)
{
    for (Lot& lot : lots) {
        if (Cents(lot.rate) == Cents(r)) {
            lot.balQty += q;
            lot.rate = r;
            std::erase_if(lots, [](const Lot& l) { return l.balQty == 0; });
            return;
        }
    }
    if (q != 0)
        lots.push_back({q, r});
}

void IssueFromLots(std::vector<Lot>& lots, double q, double r)
{
    double remaining = q;
    for (Lot& lot : lots) {
        if (remaining <= 0)
            break;
        if (remaining > lot.balQty) {
            remaining -= lot.balQty;
            lot.balQty = 0;
        } else {
            lot.balQty -= remaining;
            remaining = 0;
        }
    }
    std::erase_if(lots, [](const Lot& l) { return l.balQty == 0; });
    if (remaining > 0)
        lots.push_back({-remaining, r});
}

double PartyOpening(db::Connection& year, const StockScope& scope, std::int32_t partyId, std::int32_t prdId,
                    std::int16_t unit, const RunNames& names)
{
    QString sql = QStringLiteral("Select SF1.DocId, SF2.UnitId, Sum(SF2.Qty), Sum(SF2.BasQty) from SF2 join SF1 on "
                                 "SF1.SF1Id = SF2.SF1Id where SF2.PrdId = ? And SF1.NewId = ? And SF1.OldId = ? "
                                 "And SF1.PartyId = ? And SF1.DocDate < ?");
    db::Params params{prdId, scope.newId, scope.oldId, partyId, scope.from};
    NarrowBy(sql, params, "SF2.PGdnId", scope.gdnId);
    NarrowBy(sql, params, "SF1.LocId", scope.locId);
    sql += QStringLiteral(" group by SF1.DocId, SF2.UnitId");
    double total = 0;
    for (auto rs = year.OpenRecordset(sql, params); !rs.EOF_(); rs.MoveNext()) {
        const QString direction = names.Direction(int(rs[0].toInt()));
        const int sign = direction == QLatin1String("IN") ? 1 : direction == QLatin1String("OUT") ? -1 : 0;
        if (sign == 0)
            continue;
        const int lineUnit = int(rs[1].toInt());
        const double q = unit == 0 ? rs[3].toDouble()
                         : lineUnit == unit ? rs[2].toDouble()
                                            : lib::GetCnvQtyOrThrow(scope.newId, prdId, lineUnit, unit, rs[2].toDouble());
        total += sign * q;
    }
    return total;
}

std::vector<std::int32_t> PartyProducts(db::Connection& year, const StockScope& scope, std::int32_t partyId)
{
    QString sql = QStringLiteral("Select distinct SF2.PrdId from SF2 join SF1 on SF1.SF1Id = SF2.SF1Id where SF1.NewId = ? "
                                 "And SF1.OldId = ? And SF1.PartyId = ?");
    db::Params params{scope.newId, scope.oldId, partyId};
    NarrowBy(sql, params, "SF2.PGdnId", scope.gdnId);
    NarrowBy(sql, params, "SF1.LocId", scope.locId);
    sql += QStringLiteral(" order by SF2.PrdId");
    std::vector<std::int32_t> ids;
    for (auto rs = year.OpenRecordset(sql, params); !rs.EOF_(); rs.MoveNext())
        if (rs[0].toInt() > 0)
            ids.push_back(std::int32_t(rs[0].toInt()));
    return ids;
}

} // namespace stockledger
