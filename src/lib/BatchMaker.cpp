/*
 * Finds a product's batch by number and expiry, and adds it to PrdEnt when there is none.
 * MakeBatch queries the database for each line, while BatchBook keeps the batches it has read in
 * memory and adds those it makes, so later lines find them without a query. Both need an open
 * transaction to make a batch and write expiries through BatchExpiryText. After HoldNewBatches the
 * book collects ordinary new rows in a RowBatch, which Flush passes on to the database.
 */
#include "lib/BatchMaker.h"

#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "lib/PrdDocVal.h"
#include "lib/RepeatedTexts.h"
#include "lib/RowBatch.h"

#include <cstdio>
#include <optional>

namespace lib {

namespace {

// "dd/MMM/yyyy" of a day as QDate::toString writes it (the C locale's month names), written
// here: the format's parser costs more than the rest of a batch's look-up.
QString KeptExpiry(const QDate& day)
{
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const int year = day.year();
    // An invalid QDate has year 0 and month 0, so this test also keeps the month index below from
    // becoming -1.
    if (year < 1 || year > 9999)
        return day.toString(QStringLiteral("dd/MMM/yyyy"));
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%s/%04d", day.day(), kMonths[day.month() - 1], year);
    // The length is fixed at 11, as in "05/Mar/2026"; the year range above guarantees four digits.
    return QString::fromLatin1(text, 11);
}

} // namespace

// Brings an expiry to the one form in which batches are stored and compared. Blank text means no
// expiry. Text that is no date is returned trimmed when keepText is set and otherwise throws a
// type mismatch.
QString BatchExpiryText(const QString& expiry, bool keepText)
{
    const QString text = expiry.trimmed();
    if (text.isEmpty())
        return QString();
    const QDate day = db::Value(text).toDate();
    if (!day.isValid() && keepText)
        return text;
    if (!day.isValid())
        throw db::DbError(kErrTypeMismatch, QStringLiteral("Type mismatch"), 0, QString::fromUtf8(kLibErrSource));
    return KeptExpiry(day);
}

namespace {

void RequireTransaction(db::Connection& save)
{
    if (!save.InTransaction())
        throw db::DbError(0, QStringLiteral("A batch is made only inside the save's transaction."), 0,
                          QString::fromUtf8(kLibErrSource));
}

// Shared by InsertBatch and the held rows, so both must supply the same five values in this order.
// The three PrdExt columns are fixed as empty strings.
const QString& BatchInsert()
{
    static const QString sql = QStringLiteral("Insert into PrdEnt (PrdEntId, NewId, PrdId, RgEntNo, RgPgNo, PrdExt3, "
                                              "PrdExt4, PrdExt5) values (?, ?, ?, ?, ?, '', '', '')");
    return sql;
}

void InsertBatch(db::Connection& save, std::int32_t prdEntId, std::int16_t newId, const ReceiptBatch& line,
                 const QString& expiry)
{
    save.Execute(BatchInsert(), {prdEntId, newId, line.prdId, line.batchNo.trimmed(), expiry});
}

} // namespace

// Prefers a batch without an expiry and otherwise takes the lowest PrdEntId. With batch 4 expiring
// 05/Mar/2026 and batch 9 without expiry the answer is 9; without batch 9 it is 4. When no row
// matches, a default NumberedBatch is returned.
NumberedBatch BatchOfNumberOrThrow(db::Connection& cn, std::int16_t newId, std::int32_t prdId, const QString& batchNo)
{
    std::optional<NumberedBatch> first;
    for (auto rs = cn.OpenRecordset(QStringLiteral("Select PrdEntId, RgPgNo from PrdEnt where PrdId = ? And NewId = ? "
                                                   "And Trim(Ucase(RgEntNo)) = ? Order By PrdEntId"),
                                    {prdId, newId, BatchMatch::StoredNumber(batchNo)});
         !rs.EOF_(); rs.MoveNext()) {
        const NumberedBatch b{std::int32_t(rs[0].toInt()), rs[1].toString()};
        if (b.expiry.trimmed().isEmpty())
            return b;
        if (!first)
            first = b;
    }
    return first.value_or(NumberedBatch{});
}

NumberedBatch BatchOfNumber(std::int32_t prdId, const QString& batchNo)
{
    AppState& s = App::state();
    if (prdId <= 0 || batchNo.trimmed().isEmpty())
        return {};
    return ReadPart(OnFail::ShowBox, QStringLiteral("GetPrdEntId"), NumberedBatch{},
                    [&] { return BatchOfNumberOrThrow(s.cnYear, std::int16_t(s.intNewId), prdId, batchNo); });
}

// No value means there is no such batch, while an empty text means the batch has no expiry. A
// stored expiry that is no date is shown as it stands instead of raising an error.
std::optional<QString> ShownExpiryOfNumber(std::int32_t prdId, const QString& batchNo)
{
    const NumberedBatch b = BatchOfNumber(prdId, batchNo);
    if (b.prdEntId <= 0)
        return std::nullopt;
    return BatchExpiryText(b.expiry, true);
}

MadeBatch MakeBatch(db::Connection& save, std::int16_t newId, const ReceiptBatch& line)
{
    RequireTransaction(save);
    const QString expiry = BatchExpiryText(line.expiry);
    MadeBatch made;
    // Without an expiry the number alone decides, and the caller gets the expiry of the batch
    // found. With one, number and expiry are both passed to the search.
    if (expiry.isEmpty()) {
        const NumberedBatch numbered = BatchOfNumberOrThrow(save, newId, line.prdId, line.batchNo);
        made.prdEntId = numbered.prdEntId;
        made.expiry = numbered.expiry;
    } else {
        made.prdEntId = GetPrdEntIdOrThrow(line.prdId, newId, line.batchNo, expiry, save);
        made.expiry = expiry;
    }
    if (made.prdEntId > 0)
        return made;
    made.prdEntId = std::int32_t(GetNextIdOrThrow(save, QStringLiteral("Select Max(PrdEntId) from PrdEnt")));
    InsertBatch(save, made.prdEntId, newId, line, expiry);
    made.created = true;
    return made;
}

BatchBook::BatchBook(db::Connection& save, std::int16_t newId) : save_(save), newId_(newId) {}

BatchBook::~BatchBook() = default;

void BatchBook::HoldNewBatches()
{
    // A second call keeps the existing RowBatch, and with it any rows still waiting there.
    if (!held_)
        held_ = std::make_unique<RowBatch>(save_, BatchInsert());
}

void BatchBook::Flush()
{
    if (held_)
        held_->Flush();
}

// Gives the kept batches of a product in PrdEntId order, reading them on first use. Callers append
// to the returned list, so it must stay a reference into products_.
std::vector<BatchBook::Kept>& BatchBook::Product(std::int32_t prdId)
{
    auto known = products_.find(prdId);
    if (known != products_.end())
        return known->second;
    // The entry is made before the read, so a product without batches is remembered as empty and
    // not queried again.
    std::vector<Kept>& kept = products_[prdId];
    // After KeepAll a product that is not in the map has no batches, so its empty list is already
    // complete.
    if (all_)
        return kept;
    auto rs = save_.OpenRecordset(QStringLiteral("Select PrdEntId, RgEntNo, RgPgNo from PrdEnt where PrdId = ? And "
                                                 "NewId = ? Order By PrdEntId"),
                                  {prdId, newId_});
    for (; !rs.EOF_(); rs.MoveNext())
        kept.push_back({std::int32_t(rs[0].toInt()), BatchMatch::StoredNumber(rs[1].toString()), rs[2].toString()});
    return kept;
}

// Replaces the per-product reads by one pass over the company's batches. The lists are rebuilt
// from the table alone, so held rows not yet written would be missing: call it before making
// batches, or after Flush.
void BatchBook::KeepAll()
{
    products_.clear();
    RepeatedTexts expiries;   // each expiry's text made once
    for (auto rs = save_.OpenRecordset(QStringLiteral("Select PrdId, PrdEntId, RgEntNo, RgPgNo from PrdEnt where NewId = ? "
                                                      "Order By PrdEntId"),
                                       {newId_});
         !rs.EOF_(); rs.MoveNext())
        products_[std::int32_t(rs.FieldInt(0))].push_back(
            {std::int32_t(rs.FieldInt(1)), BatchMatch::StoredNumber(rs.FieldText(2)), expiries.Of(rs, 3)});
    all_ = true;
}

namespace {

BatchMatch MatchOf(const ReceiptBatch& line, const QString& expiry)
{
    return line.textExpiry ? BatchMatch(line.batchNo, expiry, BatchMatch::KeepText{}) : BatchMatch(line.batchNo, expiry);
}

} // namespace

QString BatchBook::ExpiryText(const ReceiptBatch& line)
{
    // The two modes have separate caches because the same text can be kept in one and throw in the
    // other. A text that throws is not cached.
    QHash<QString, QString>& known = expiries_[line.textExpiry ? 1 : 0];
    auto it = known.constFind(line.expiry);
    if (it == known.constEnd())
        it = known.insert(line.expiry, BatchExpiryText(line.expiry, line.textExpiry));
    return it.value();
}

// Looks for the line's number among the product's batches, taking the first whose expiry agrees.
// The pointer leads into the kept list and is good only until that list grows, so Make copies what
// it needs before anything is added.
const BatchBook::Kept* BatchBook::Found(const ReceiptBatch& line)
{
    const QString expiry = ExpiryText(line);
    // The match is made of the expiry as the book writes it, so a kept expiry of that very text
    // is the same expiry (the same day, none, or the same text): only another text is read as
    // a day, by the match made for it once.
    const QString number = line.batchNo.trimmed().toUpper();
    std::optional<BatchMatch> match;
    const std::vector<Kept>& kept = Product(line.prdId);
    const Kept* first = nullptr;
    for (const Kept& k : kept) {
        if (k.number != number)
            continue;
        if (k.expiry == expiry)
            return &k;
        // Made only when a kept expiry differs in text, and then reused for the rest of the list.
        if (!match)
            match.emplace(MatchOf(line, expiry));
        if (match->SameExpiry(k.expiry))
            return &k;
        if (!first)
            first = &k;
    }
    // Without an expiry: the first batch of the number, whatever its expiry.
    if (expiry.isEmpty())
        return first;
    return nullptr;
}

std::int32_t BatchBook::Find(const ReceiptBatch& line)
{
    const Kept* found = Found(line);
    return found ? found->prdEntId : 0;
}

// Returns the batch already there, or makes one and records it in the book. The transaction is
// required even when the batch turns out to exist.
MadeBatch BatchBook::Make(const ReceiptBatch& line)
{
    RequireTransaction(save_);
    if (const Kept* found = Found(line))
        return {found->prdEntId, false, found->expiry};
    const QString expiry = ExpiryText(line);
    std::vector<Kept>& kept = Product(line.prdId);
    const std::int32_t id = NextId();
    if (held_)
        held_->Add({id, newId_, line.prdId, line.batchNo.trimmed(), expiry});
    else
        InsertBatch(save_, id, newId_, line, expiry);
    // Recorded at once, even while the row is only held; otherwise the next line of the same batch
    // would make a second one.
    kept.push_back({id, BatchMatch::StoredNumber(line.batchNo.trimmed()), expiry});
    return {id, true, expiry};
}

// Searches by the line but stores the given texts unchanged, and the book keeps those same texts
// for later searches. The row is inserted directly even when others are held, because the held
// statement has no place for the three PrdExt values.
MadeBatch BatchBook::Make(const ReceiptBatch& line, const StoredTexts& stored)
{
    RequireTransaction(save_);
    if (const Kept* found = Found(line))
        return {found->prdEntId, false, found->expiry};
    std::vector<Kept>& kept = Product(line.prdId);
    const std::int32_t id = NextId();
    save_.Execute(QStringLiteral("Insert into PrdEnt (PrdEntId, NewId, PrdId, RgEntNo, RgPgNo, PrdExt3, PrdExt4, "
                                 "PrdExt5) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {id, newId_, line.prdId, stored.rgEntNo, stored.rgPgNo, stored.prdExt3, stored.prdExt4,
                   stored.prdExt5});
    kept.push_back({id, BatchMatch::StoredNumber(stored.rgEntNo), stored.rgPgNo});
    return {id, true, stored.rgPgNo};
}

// The table is asked only once and the ids are counted on from there: if the first is 121, the
// next are 122 and 123. Held rows that are not yet in the table thus keep their ids to themselves,
// but nothing else may add PrdEnt rows while the book is making batches.
std::int32_t BatchBook::NextId()
{
    lastId_ = lastId_ > 0 ? lastId_ + 1 : GetNextIdOrThrow(save_, QStringLiteral("Select Max(PrdEntId) from PrdEnt"));
    return std::int32_t(lastId_);
}

} // namespace lib
