#include "lib/SharedListLookup.h"

#include "lib/LibErrors.h"
#include "platform/db/DbError.h"

#include <QComboBox>
#include <optional>

namespace lib {

namespace {

constexpr int kNamesPerCall = 10;
const QString kFirstLine = QStringLiteral("Kestrova library detected following error.");

// The row OpnPrd found last, an index into whichever list it was given.
std::optional<std::size_t> gFound;

// The column's index; throws for a column the list does not have.
std::size_t columnOf(const SharedList& list, const QString& name)
{
    const int c = list.column(name);
    if (c < 0)
        throw db::DbError(3265,
                          QStringLiteral("Item cannot be found in the collection corresponding to the requested name "
                                         "or ordinal."),
                          0, QString::fromLatin1(kLibErrSource));
    return std::size_t(c);
}

bool sameValue(const db::Value& a, const db::Value& b)
{
    if (a.isNull() || b.isNull())
        return false;
    if (a.isNumber() && b.isNumber())
        return a.toDouble() == b.toDouble();
    return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
}

// The first row from `from` on whose name begins with the text; nullopt when none.
std::optional<std::size_t> findName(const SharedList& list, std::size_t name, std::size_t from, const QString& text)
{
    for (std::size_t r = from; r < list.rows.size(); ++r)
        if (list.rows[r][name].toString().startsWith(text, Qt::CaseInsensitive))
            return r;
    return std::nullopt;
}

void addNames(QComboBox* combo, SharedList& list, const char* field, const char* label)
{
    if (!combo)
        return;
    try {
        const std::size_t c = columnOf(list, QString::fromLatin1(field));
        for (int added = 0; added < kNamesPerCall && list.position < list.rows.size(); ++added, ++list.position)
            combo->addItem(list.rows[list.position][c].toString());
    } catch (const std::exception& e) {
        ShowNamedInfoBox(QString::fromLatin1(label), e);
    }
}

} // namespace

QString GetData(SharedList& list, const QString& column, const db::Value& value, const QString& field)
{
    if (list.rows.empty())
        return QString();
    try {
        const std::size_t c = columnOf(list, column);
        const std::size_t f = columnOf(list, field);
        for (std::size_t r = 0; r < list.rows.size(); ++r) {
            if (sameValue(list.rows[r][c], value)) {
                list.position = r;
                return list.rows[r][f].toString();
            }
        }
        list.position = list.rows.size();
    } catch (const std::exception& e) {
        ShowDbErrorBox(kFirstLine, QStringLiteral("Kestrova internal error(GetData)"), LibError::From(e));
    }
    return QString();
}

void OpnPrd(const QString& typed, SharedList& list)
{
    if (gFound && !list.rows.empty() && *gFound < list.rows.size())
        list.position = *gFound;
    if (typed.isEmpty()) {
        if (!list.rows.empty())
            list.position = 0;
        return;
    }
    try {
        const std::size_t name = columnOf(list, QStringLiteral("PrdName"));
        const QString text = typed.toUpper();
        std::optional<std::size_t> found = findName(list, name, list.position, text);
        if (!found)
            found = findName(list, name, 0, text);
        list.position = found.value_or(0);
        gFound = list.position;
    } catch (const std::exception& e) {
        ShowDbErrorBox(kFirstLine, QStringLiteral("Kestrova internal error(OpnPrd)"), LibError::From(e));
    }
}

void ResetOpnPrd()
{
    gFound.reset();
}

void AddPrdNames(QComboBox* combo, SharedList& list)
{
    addNames(combo, list, "PrdName", "AddPrdNames");
}

void AddUnitNames(QComboBox* combo, SharedList& list)
{
    addNames(combo, list, "UnitSName", "AddUnitNames");
}

void AddActNames(QComboBox* combo, SharedList& list)
{
    addNames(combo, list, "ActName", "AddActNames");
}

QString ProductListStamp(db::Connection& cn, std::int16_t newId)
{
    auto rs = cn.OpenRecordset(
        QStringLiteral("Select Count(*), Max(PrdId), Total(PrdId * Length(PrdName)), Total(PrdId * Length(PrdCode)), "
                       "Total(PrdId * (Unicode(PrdName) + Unicode(Substr(PrdName, -1)))), Total(PrdId * PrdUnit1Id), "
                       "Total(PrdId * PrdGrpId) from PrdMst where NewId = ?"),
        {newId});
    QStringList parts;
    for (int i = 0; i < 7; ++i)
        parts << rs[i].toString();
    return parts.join(QLatin1Char(':'));
}

} // namespace lib
