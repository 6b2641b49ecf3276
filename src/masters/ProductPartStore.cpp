/*
 * Keeps the five lists of name parts and the company's part captions, and holds the composed
 * product names in step with them. Functions that take a part number turn it into table and column
 * names through partTable and bind the values as parameters. SavePart opens a transaction, runs
 * ValidPart inside it, writes the entry and calls RebuildPrdNames when the name really changed;
 * DeletePart repeats CheckDeletePart inside its own transaction. The caption functions work on
 * PrdCaption and take the row with the lowest PrdCapId as the company's row.
 */
#include "masters/ProductPartStore.h"

#include "lib/LibFun01.h"
#include "lib/TextWidth.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <stdexcept>

namespace masters {

namespace {

// The table, key and name column of part n.
struct PartTable {
    QString table, id, name;
};

PartTable partTable(int part)
{
    if (part < 1 || part > kPartCount)
        throw std::invalid_argument("product name part out of range");
    const QString n = QString::number(part);
    return {QStringLiteral("PrdMst") + n, QStringLiteral("PrdId") + n, QStringLiteral("PrdName") + n};
}

// The part refusals share the title and put the focus on the name box; only the refusal of an
// entry in use passes another icon.
lib::Refusal partRefusal(PartRefused reason, const QString& text, int icon = 64)
{
    return lib::Refuse(reason, text, QStringLiteral("Validation Message"), icon).Focusing("txtName");
}

} // namespace

const PartCaptions& DesignedPartCaptions()
{
    static const PartCaptions captions = {QStringLiteral("Unit"), QStringLiteral("Type"), QStringLiteral("Min Level"),
                                          QStringLiteral("Record"), QStringLiteral("Max Level")};
    return captions;
}

std::optional<PartCaptions> ReadPartCaptions(db::Connection& cn, std::int16_t newId)
{
    auto rs = cn.OpenRecordset(
        QStringLiteral("select Cap1, Cap2, Cap3, Cap4, Cap5 from PrdCaption where NewId = ? order by PrdCapId"), {newId});
    if (rs.EOF_())
        return std::nullopt;
    PartCaptions caps;
    // Index 0 holds Cap1, so the caption of part n stands at index n - 1.
    for (int i = 0; i < kPartCount; ++i)
        caps[size_t(i)] = rs[i].toString();
    return caps;
}

std::vector<std::pair<int, QString>> CaptionedParts(const PartCaptions& captions)
{
    std::vector<std::pair<int, QString>> parts;
    // The part number survives gaps: the captions "Unit", "", "Type", "", "" give (1, "Unit") and
    // (3, "Type"). The test does not trim, so a caption of blanks only counts as in use.
    for (int i = 0; i < kPartCount; ++i)
        if (!captions[size_t(i)].isEmpty())
            parts.emplace_back(i + 1, captions[size_t(i)]);
    return parts;
}

std::vector<PartRow> ReadPartList(db::Connection& cn, std::int16_t newId, int part)
{
    const PartTable t = partTable(part);
    std::vector<PartRow> rows;
    auto rs = cn.OpenRecordset(
        QStringLiteral("select %1, %2 from %3 where NewId = ? order by %2").arg(t.id, t.name, t.table), {newId});
    for (; !rs.EOF_(); rs.MoveNext())
        rows.push_back({std::int32_t(rs[0].toInt()), rs[1].toString()});
    return rows;
}

QString ReadPartName(db::Connection& cn, int part, std::int32_t id)
{
    const PartTable t = partTable(part);
    return lib::GetScalarOrThrow(cn, QStringLiteral("select %1 from %2 where %3 = ?").arg(t.name, t.table, t.id), {id})
        .toString();
}

std::optional<PartRow> FindPart(db::Connection& cn, std::int16_t newId, int part, const QString& name)
{
    const PartTable t = partTable(part);
    // Without this return a blank text would be compared with the stored names and could match an
    // entry whose name is blank.
    if (name.trimmed().isEmpty())
        return std::nullopt;
    // Should two entries share a name, the order by the key makes the lowest one win every time.
    auto rs = cn.OpenRecordset(
        QStringLiteral("select %1, %2 from %3 where UCASE(TRIM(%2)) = ? and NewId = ? order by %1").arg(t.id, t.name, t.table),
        {name.trimmed().toUpper(), newId});
    if (rs.EOF_())
        return std::nullopt;
    return PartRow{std::int32_t(rs[0].toInt()), rs[1].toString()};
}

lib::Result<> ValidPart(db::Connection& cn, std::int16_t newId, int part, std::int32_t id, const QString& name)
{
    const PartTable t = partTable(part);
    if (name.trimmed().isEmpty())
        return partRefusal(PartRefused::NameEmpty, QStringLiteral("Enter name of Product."));
    // The length is taken from the untrimmed name because SavePart stores it as typed.
    if (const QString tooLong = lib::TooLongText(QStringLiteral("The name"), name, kPartNameLength); !tooLong.isEmpty())
        return partRefusal(PartRefused::NameTooLong, tooLong);
    // The entry's own id is left out, so saving it under its present name is no clash. The same
    // name in another company's list is no clash either.
    if (lib::RecExistsOrThrow(cn,
                              QStringLiteral("select %1 from %2 where UCASE(TRIM(%3)) = ? and NewId = ? and %1 <> ?")
                                  .arg(t.id, t.table, t.name),
                              {name.trimmed().toUpper(), newId, id}))
        return partRefusal(PartRefused::NameTaken, QStringLiteral("Product Name already entered."));
    return {};
}

lib::Result<PartSaved> SavePart(db::Connection& cn, std::int16_t newId, int part, std::int32_t id, const QString& name)
{
    const PartTable t = partTable(part);
    const QString& typed = name;
    PartSaved saved;
    // The transaction starts before the checks, so that the test of the name and the write belong
    // together. A refusal returns before anything is written.
    db::Transaction tr(cn);
    if (lib::Result<> check = ValidPart(cn, newId, part, id, typed); !check)
        return check.refusal();
    // Stays empty both for id 0 and for an id whose row is gone; either way the insert branch
    // below runs.
    std::optional<QString> before;
    if (id != 0) {
        auto rs = cn.OpenRecordset(QStringLiteral("select %1 from %2 where %3 = ?").arg(t.name, t.table, t.id), {id});
        if (!rs.EOF_())
            before = rs[0].toString();
    }
    if (before) {
        cn.Execute(QStringLiteral("update %1 set NewId = ?, %2 = ? where %3 = ?").arg(t.table, t.name, t.id),
                   {newId, typed, id});
        // The rebuild must follow the update, since it reads the part names back from the table.
        // "Steel" changed to "steel " leaves the product names alone and productsRenamed at 0;
        // "Steel" changed to "Iron" rebuilds them.
        if (before->trimmed().toUpper() != typed.trimmed().toUpper())
            saved.productsRenamed = RebuildPrdNames(cn, part, id);
    } else {
        // A new entry, or one deleted on another computer meanwhile: it is added again.
        id = std::int32_t(lib::GetNextIdOrThrow(cn, QStringLiteral("select max(%1) from %2").arg(t.id, t.table)));
        // An entry added again gets a new key, so the caller must go on with saved.id and not with
        // the id it passed.
        cn.Execute(QStringLiteral("insert into %1 (%2, NewId, %3) values (?, ?, ?)").arg(t.table, t.id, t.name),
                   {id, newId, typed});
    }
    tr.Commit();
    saved.id = id;
    return saved;
}

// Collects the products first and writes them in a second pass, so the recordset on PrdMst is out
// of scope before the updates of that same table begin. It opens no transaction of its own and
// relies on the caller's.
int RebuildPrdNames(db::Connection& cn, int part, std::int32_t id)
{
    const PartTable t = partTable(part);
    struct Product {
        std::int32_t id;
        std::array<std::int64_t, kPartCount> parts;
    };
    std::vector<Product> products;
    {
        // There is no company condition: a product of any company that refers to the entry is
        // renamed.
        auto rs = cn.OpenRecordset(
            QStringLiteral("select PrdId, PrdId1, PrdId2, PrdId3, PrdId4, PrdId5 from PrdMst where %1 = ?").arg(t.id), {id});
        for (; !rs.EOF_(); rs.MoveNext()) {
            Product p{std::int32_t(rs[0].toInt()), {}};
            for (int k = 0; k < kPartCount; ++k)
                p.parts[size_t(k)] = rs[k + 1].toInt();
            products.push_back(p);
        }
    }
    for (const Product& p : products) {
        std::array<QString, kPartCount> names;
        for (int k = 1; k <= kPartCount; ++k) {
            // An id of 0 means the product has no such part; its name stays empty and is left out
            // below.
            if (p.parts[size_t(k - 1)] <= 0)
                continue;
            const PartTable pk = partTable(k);
            names[size_t(k - 1)] =
                lib::GetScalarOrThrow(cn, QStringLiteral("select %1 from %2 where %3 = ?").arg(pk.name, pk.table, pk.id),
                                      {p.parts[size_t(k - 1)]})
                    .toString();
        }
        // Part 1 always leads, also when it is empty; the others follow when they have a name.
        QString composed = names[0];
        // Names "Bolt", "", "M8", "", "" give "Bolt-M8"; with part 1 empty and part 2 "Steel" the
        // result is "-Steel".
        for (int k = 1; k < kPartCount; ++k)
            if (!names[size_t(k)].isEmpty())
                composed += QLatin1Char('-') + names[size_t(k)];
        cn.Execute(QStringLiteral("update PrdMst set PrdName = ? where PrdId = ?"), {composed, p.id});
    }
    return int(products.size());
}

lib::Result<> CheckDeletePart(db::Connection& cn, int part, std::int32_t id)
{
    const PartTable t = partTable(part);
    // Any product that uses the entry keeps it, whatever its company column holds.
    if (lib::RecExistsOrThrow(cn, QStringLiteral("select PrdId from PrdMst where %1 = ?").arg(t.id), {id}))
        return partRefusal(PartRefused::InUse, QStringLiteral("Can't Delete. Products found for this category."), 16);
    return {};
}

lib::Result<> DeletePart(db::Connection& cn, int part, std::int32_t id)
{
    const PartTable t = partTable(part);
    db::Transaction tr(cn);
    if (auto result = CheckDeletePart(cn, part, id); !result)
        return result;
    // Deleting an id that has no row also ends in success, since the number of rows is not looked
    // at.
    cn.Execute(QStringLiteral("delete from %1 where %2 = ?").arg(t.table, t.id), {id});
    tr.Commit();
    return {};
}

// Reading has a side effect here: surplus caption rows of the company are removed, so that later
// reads and saves meet a single row.
PartCaptions ReadCaptionsForEdit(db::Connection& cn, std::int16_t newId)
{
    std::vector<std::int32_t> extra;
    PartCaptions caps;
    {
        auto rs = cn.OpenRecordset(
            QStringLiteral("select PrdCapId, Cap1, Cap2, Cap3, Cap4, Cap5 from PrdCaption where NewId = ? order by PrdCapId"),
            {newId});
        // The flag is cleared in the loop's step, which also runs after continue, so the first row
        // alone fills caps and the others go to extra.
        for (bool first = true; !rs.EOF_(); rs.MoveNext(), first = false) {
            if (!first) {
                extra.push_back(std::int32_t(rs[0].toInt()));
                continue;
            }
            for (int i = 0; i < kPartCount; ++i)
                caps[size_t(i)] = rs[i + 1].toString();
        }
    }
    // The deletes wait until the recordset on PrdCaption is out of scope. The transaction opens
    // only when there is something to delete, so the usual call writes nothing.
    if (!extra.empty()) {
        db::Transaction tr(cn);
        for (std::int32_t id : extra)
            cn.Execute(QStringLiteral("delete from PrdCaption where PrdCapId = ?"), {id});
        tr.Commit();
    }
    return caps;
}

bool CompanyHasProducts(db::Connection& cn, std::int16_t newId)
{
    return lib::RecExistsOrThrow(cn, QStringLiteral("select PrdId from PrdMst where NewId = ?"), {newId});
}

lib::Result<> SaveCaptions(db::Connection& cn, std::int16_t newId, std::int16_t oldId, const PartCaptions& captions)
{
    if (captions[0].trimmed().isEmpty())
        return lib::Refuse(QStringLiteral("Enter Caption Name."), QStringLiteral("Validation Message"))
            .Focusing("txtCap1");
    // Reports the first caption that is too long and points to its box: index 2 gives txtCap3.
    // Captions 2 to 5 may be empty.
    for (int i = 0; i < kPartCount; ++i)
        if (const QString tooLong = lib::TooLongText(QStringLiteral("The caption"), captions[size_t(i)], kPartCaptionLength);
            !tooLong.isEmpty())
            return lib::Refuse(tooLong, QStringLiteral("Validation Message"))
                .Focusing(QStringLiteral("txtCap%1").arg(i + 1));
    db::Transaction tr(cn);
    // Picks the same row that ReadPartCaptions shows, the one with the lowest key.
    const auto existing = lib::GetScalarOrThrow(
        cn, QStringLiteral("select PrdCapId from PrdCaption where NewId = ? order by PrdCapId"), {newId});
    // Both statements share these six values, OldId and the five captions. The insert needs
    // PrdCapId and NewId in front of them, the update needs PrdCapId behind them, matching the
    // order of their placeholders.
    db::Params values{oldId};
    for (const QString& c : captions)
        values.push_back(c);
    if (existing.isEmpty()) {
        const auto id = lib::GetNextIdOrThrow(cn, QStringLiteral("select max(PrdCapId) from PrdCaption"));
        values.insert(values.begin(), {db::Value(id), db::Value(newId)});
        cn.Execute(QStringLiteral("insert into PrdCaption (PrdCapId, NewId, OldId, Cap1, Cap2, Cap3, Cap4, Cap5) "
                                  "values (?, ?, ?, ?, ?, ?, ?, ?)"),
                   values);
    } else {
        values.push_back(existing.value());
        cn.Execute(QStringLiteral("update PrdCaption set OldId = ?, Cap1 = ?, Cap2 = ?, Cap3 = ?, Cap4 = ?, Cap5 = ? "
                                  "where PrdCapId = ?"),
                   values);
    }
    tr.Commit();
    return {};
}

} // namespace masters
