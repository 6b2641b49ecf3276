/*
 * Serves the entry windows with combo box selection, date parsing and defaults, document
 * renumbering, access to the previous year's file and the adding of products. AddPrdMst1 and
 * AddPrdInMst each fill a NewProduct inside InTransaction, get the ids of its name parts from
 * PartId and finish with InsertProduct, so a failure keeps neither parts nor product. ChkLastYear
 * and OpenLastYearCn rest on the same lookup, PreviousYear. These four show a box on failure and
 * return a neutral value, while FillIdItems and RenumAgA have no handler of their own.
 */
#include "lib/QAUtil01.h"

#include "lib/AppState.h"
#include "lib/LibDates.h"
#include "lib/LibErrors.h"
#include "lib/LibFormState.h"
#include "lib/LibFun01.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QWidget>

namespace lib {

namespace {

const QString kInformative = QStringLiteral("Informative message");

void ShowUtilBox(const QString& label, const LibError& err, const QString& title = kInformative)
{
    ShowCodedInfoBox(label, err, ui::vbInformation, title);
}

// Builds the error for conditions found by a test instead of an exception, so that both kinds
// reach the same box.
LibError Error(std::int32_t number, const QString& description)
{
    return LibError{number, description, QString::fromUtf8(kLibErrSource)};
}

QString Key(const QString& text)
{
    return text.trimmed().toUpper();
}

// When the index is already -1, setting it again changes nothing and typed text would stay, so an
// editable combo is cleared separately.
void SelectNone(QComboBox* combo)
{
    combo->setCurrentIndex(-1);
    if (combo->isEditable())
        combo->clearEditText();
}

// Takes a number as it stands, so 13 passes and is only rejected when QDate is built. Names are
// compared with the English ones of the C locale, whatever the computer's language; 0 means no
// month was recognised.
int MonthOf(const QString& part)
{
    bool ok = false;
    const int n = part.toInt(&ok);
    if (ok)
        return n;
    const QLocale c = QLocale::c();
    for (int m = 1; m <= 12; ++m)
        if (part.compare(c.monthName(m, QLocale::ShortFormat), Qt::CaseInsensitive) == 0
            || part.compare(c.monthName(m, QLocale::LongFormat), Qt::CaseInsensitive) == 0)
            return m;
    return 0;
}

// A year of two digits the way the date constructor reads it.
int FullYear(const QString& part)
{
    const int y = part.toInt();
    // The pivot is 30: "29" gives 2029 and "30" gives 1930.
    if (part.size() == 2)
        return y < 30 ? 2000 + y : 1900 + y;
    return y;
}

struct YearRow {
    bool found = false;
    QString dbName;
};

// The company's year ending the day before date.
YearRow PreviousYear(const QDate& date, std::int32_t newId, db::Connection& cn)
{
    // Both sides are compared as yyyyMMdd text, so a time in OldToDt does not matter. For 1 April
    // 2024 the search is for "20240331"; a date whose eve is not the last day of a stored year
    // finds nothing.
    auto rs = cn.OpenRecordset(QStringLiteral("Select DbName from OldMst where NewId = ? and "
                                              "FORMAT(OldToDt, 'yyyyMMdd') = ?"),
                               {newId, date.addDays(-1).toString(QStringLiteral("yyyyMMdd"))});
    if (rs.EOF_())
        return {};
    return {true, rs[0].toString().trimmed()};
}

// Id of a name part, added to PrdMst<k> when the company has no such part yet.
std::int32_t PartId(db::Connection& cn, int k, const QString& part, std::int32_t newId)
{
    // The number is put into the SQL text since table and column names cannot be bound: k = 2
    // reads PrdId2 and PrdName2 from PrdMst2. Callers pass 1 to 5.
    const QString n = QString::number(k);
    // The match ignores case and outer spaces, so "Bolt" and "BOLT " share one part; of several
    // matches the lowest id is taken.
    const ScalarValue found = GetScalarOrThrow(
        cn,
        QStringLiteral("Select PrdId%1 from PrdMst%1 where NewId = ? and Trim(PrdName%1) = ? COLLATE NOCASE "
                       "order by PrdId%1")
            .arg(n),
        {newId, part.trimmed()});
    if (!found.isEmpty())
        return std::int32_t(found.toInt());
    // The new id follows from the highest one stored, so this read and the insert belong in one
    // transaction, which both callers hold.
    const auto id = std::int32_t(GetNextIdOrThrow(cn, QStringLiteral("Select Max(PrdId%1) from PrdMst%1").arg(n)));
    cn.Execute(QStringLiteral("Insert into PrdMst%1 (PrdId%1, NewId, PrdName%1) values (?, ?, ?)").arg(n),
               {id, newId, part.trimmed()});
    return id;
}

// What the two ways of adding a product fill in differently. partIds[k - 1] holds the id from
// PrdMst<k>, and 0 stands for a part the name does not have.
struct NewProduct {
    QString name;
    std::int32_t newId = 0;
    std::int32_t subGroupId = 0;
    QString noCtrl;
    std::int32_t partIds[5] = {0, 0, 0, 0, 0};
};

std::int32_t InsertProduct(db::Connection& cn, const NewProduct& p)
{
    const AppState& s = App::state();
    const auto id = std::int32_t(GetNextIdOrThrow(cn, QStringLiteral("Select Max(PrdId) from PrdMst")));
    // The values bound follow the column list but skip the literals for PrdType and the three
    // units, so a change to either must keep the two in step.
    cn.Execute(QStringLiteral("Insert into PrdMst (PrdId, NewId, LocId, PrdName, PrdType, PrdGrpId, PrdUnit1Id, "
                              "PrdUnit1Id2, PrdUnit1Id3, PrdNoCtrl, PrdId1, PrdId2, PrdId3, PrdId4, PrdId5, UserId) "
                              "values (?, ?, ?, ?, '3', ?, 1, 0, 0, ?, ?, ?, ?, ?, ?, ?)"),
               {id, p.newId, int(s.intLocId), p.name, p.subGroupId, p.noCtrl, p.partIds[0], p.partIds[1],
                p.partIds[2], p.partIds[3], p.partIds[4], int(s.intUserId)});
    return id;
}

// Runs a save in one transaction; a failure rolls it back and is returned.
template <class F>
std::optional<LibError> InTransaction(db::Connection& cn, F&& save)
{
    // The Transaction lives inside the lambda, so an exception from save destroys it before Commit
    // is reached. An empty result means that the commit went through.
    return Attempt([&] {
        db::Transaction tr(cn);
        save();
        tr.Commit();
    });
}

} // namespace

// Text, when given, decides alone and itemData is ignored; without text a positive itemData is
// looked up, and with neither the combo is cleared.
void SelCboItem(QComboBox* combo, std::int32_t itemData, const QString& text)
{
    if (!combo)
        return;
    if (!text.isEmpty()) {
        const QString wanted = Key(text);
        for (int i = 0; i < combo->count(); ++i) {
            if (Key(combo->itemText(i)) == wanted) {
                combo->setCurrentIndex(i);
                return;
            }
        }
        // The old selection goes first, so that text not in the list never stands beside the id of
        // another item. An editable combo then keeps the text as typed; a fixed list can only
        // report it.
        SelectNone(combo);
        if (combo->isEditable()) {
            combo->setEditText(text);
            return;
        }
        ShowUtilBox(QStringLiteral("(Util-01/04) "),
                    Error(383, QStringLiteral("The list holds no item \"%1\".").arg(text)));
        return;
    }
    if (itemData > 0) {
        for (int i = 0; i < combo->count(); ++i) {
            bool ok = false;
            const qlonglong data = combo->itemData(i).toLongLong(&ok);
            if (ok && data == itemData) {
                combo->setCurrentIndex(i);
                return;
            }
        }
        // An id not in the list leaves the selection as it was, without a box. ShowFoundItem
        // depends on knowing this.
        return;
    }
    SelectNone(combo);
}

void ShowFoundItem(QComboBox* combo, std::int32_t itemData, const QString& name)
{
    if (!combo)
        return;
    SelCboItem(combo, itemData, QString());
    // The current id is checked again because SelCboItem keeps the former item when it finds no
    // match. Without the check that item would pass for the one asked for.
    if (itemData > 0 && combo->currentIndex() >= 0 && combo->currentData().toLongLong() == itemData)
        return;
    SelectNone(combo);
    // Has an effect on an editable combo only; a fixed list stays without a selection.
    combo->setEditText(name);
}

void FillIdItems(QComboBox* combo, db::Connection& cn, const QString& sql, const db::Params& params)
{
    combo->clear();
    // The query must give the id as its first column and the text as its second.
    for (auto rs = cn.OpenRecordset(sql, params); !rs.EOF_(); rs.MoveNext())
        combo->addItem(rs[1].toString(), QVariant::fromValue(rs[0].toInt()));
    // Qt selects the first item added to an empty combo by itself; this undoes it, so that nothing
    // counts as chosen yet.
    combo->setCurrentIndex(-1);
}

void SetDtpDefault(QWidget* form)
{
    const AppState& s = App::state();
    const QDate date = DefaultDocDate(s.dtWorkDate, sys::Today(), s.dtYrFrDt, s.dtYrToDt);
    if (!date.isValid()) {
        ShowUtilBox(QStringLiteral("(Util-01/03) "), Error(kErrTypeMismatch, QStringLiteral("Type mismatch")));
        return;
    }
    ForEachControl(form, [&](QWidget* control, ControlKind kind) {
        // The cast is unchecked and relies on ForEachControl giving the kind DatePicker to
        // QDateTimeEdit widgets only.
        if (kind == ControlKind::DatePicker)
            static_cast<QDateTimeEdit*>(control)->setDate(date);
        return true;
    });
}

void AddPrdToCbos(std::int32_t prdId, const QString& name)
{
    const QLatin1String cboPrd("CBOPRD"), cmbPrd("CMBPRD");
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Without this skip, the combos of a child window would be found twice and get the product
        // twice.
        if (window->parentWidget())
            continue;   // reached through its parent
        for (QWidget* control : window->findChildren<QWidget*>()) {
            const QString controlName = control->objectName().toUpper();
            if (controlName != cboPrd && controlName != cmbPrd)
                continue;
            auto* combo = qobject_cast<QComboBox*>(control);
            if (!combo) {
                // A control of another class is reported under the name cboPrd but passed over
                // silently under cmbPrd.
                if (controlName == cboPrd)
                    ShowUtilBox(QStringLiteral("(Util-01/01) "),
                                Error(kErrNoSuchProperty, QStringLiteral("Object doesn't support this property or method")));
                continue;
            }
            int at = combo->count();
            if (combo->property(kSortedProperty).toBool()) {
                // insertItem does not sort, so the place is searched here, after items that
                // compare equal. "Bolt" goes to index 1 in "Apple", "Cement". The list must
                // already be in this order.
                at = 0;
                while (at < combo->count() && combo->itemText(at).compare(name, Qt::CaseInsensitive) <= 0)
                    ++at;
            }
            combo->insertItem(at, name, prdId);
        }
    }
}

QString StripApos(const QString& text)
{
    // Trimmed again after the removal, as spaces inside the quotes become outer ones: "' Nut '"
    // turns into "Nut".
    return QString(text.trimmed()).remove(QLatin1Char('\'')).trimmed();
}

void AddCboItem(QComboBox* combo, const QString& text, std::int32_t itemData)
{
    if (!combo)
        return;
    combo->addItem(text);
    // An item without a positive id carries no data, so SelCboItem can find it by its text only.
    if (itemData > 0)
        combo->setItemData(combo->count() - 1, itemData);
}

QDate DayFirstDate(const QString& text)
{
    // Day, month as number or name, then a year of two or four digits; a time may follow and is
    // dropped. "5/3/24" is 5 March 2024, and "05-Mar-2024 10:30" is the same day.
    static const QRegularExpression dayFirst(QStringLiteral(
        R"(^(\d{1,2})[/\-. ]+(\d{1,2}|[A-Za-z]{3,9})[/\-., ]+(\d{4}|\d{2})(?:\s+\d{1,2}:\d{2}(?::\d{2})?)?$)"));
    static const QRegularExpression yearFirst(
        QStringLiteral(R"(^(\d{4})-(\d{1,2})-(\d{1,2})(?:[ T]\d{1,2}:\d{2}(?::\d{2})?)?$)"));
    const QString t = text.trimmed();
    if (const auto m = yearFirst.match(t); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (const auto m = dayFirst.match(t); m.hasMatch()) {
        const int month = MonthOf(m.captured(2));
        if (month < 1)
            return QDate();
        // QDate checks the ranges: 31/2/2024 matches the pattern but comes back as an invalid
        // date, just like text that does not match.
        return QDate(FullYear(m.captured(3)), month, m.captured(1).toInt());
    }
    return QDate();
}

QDate TextToDt(const QString& text)
{
    // Empty text means no date and gives no box. Text of spaces only does not stop here and ends
    // in the box.
    if (text.isEmpty())
        return QDate();
    const QDate d = DayFirstDate(text);
    if (!d.isValid())
        ShowUtilBox(QStringLiteral("(Util-01/02) "), Error(kErrTypeMismatch, QStringLiteral("Type mismatch")));
    return d;
}

QString ReplaceChr(const QString& text, const QString& chr, const QString& replacement)
{
    // Only a single character can be replaced; an empty or longer chr returns the text unchanged.
    // The replacement may have any length.
    if (chr.size() != 1)
        return text;
    return QString(text).replace(chr.at(0), replacement);
}

int RenumAgA(db::Connection& cn, const QString& oldPref, std::int32_t oldNo, const QString& newPref,
             std::int32_t newNo, std::int32_t docId, std::int32_t newId, std::int32_t oldId)
{
    // Adds up the rows changed in both tables. No transaction is opened here, so a caller that
    // needs the two tables to change together must hold one.
    int changed = 0;
    for (const char* table : {"AgA1", "AgA2"})
        changed += cn.Execute(QStringLiteral("Update %1 set DocPref = ?, DocNo = ? where NewId = ? and OldId = ? "
                                             "and DocId = ? and DocPref = ? and DocNo = ?")
                                  .arg(QLatin1String(table)),
                              {newPref, newNo, newId, oldId, docId, oldPref, oldNo});
    return changed;
}

bool ChkLastYear(const QDate& date, std::int32_t newId, std::int32_t /*oldId*/, db::Connection& cn)
{
    try {
        return PreviousYear(date, newId, cn).found;
    } catch (const std::exception& e) {
        ShowUtilBox(QStringLiteral("(Util-01/20 Check Last Year) "), LibError::From(e),
                    QStringLiteral("Information message"));
        // False stands for a failed lookup as well as for no previous year; only the box tells
        // them apart.
        return false;
    }
}

std::unique_ptr<db::Connection> OpenLastYearCn(const QDate& date, std::int32_t newId, std::int32_t /*oldId*/,
                                               db::Connection& cn)
{
    try {
        const YearRow year = PreviousYear(date, newId, cn);
        if (!year.found)
            return nullptr;
        // The name comes from a table and is joined to the program folder below, so anything but a
        // plain file name is refused. The throw lands in this function's own handler and shows the
        // same box as a failed open.
        if (!sys::IsBareFileName(year.dbName))
            throw db::DbError(kErrInvalidCall,
                              QStringLiteral("The year file \"%1\" is not a file of the program folder.").arg(year.dbName),
                              0, QString::fromUtf8(kLibErrSource));
        // Owned here until it is returned, so a failing Open releases it. The caller receives an
        // open connection or null.
        auto last = std::make_unique<db::Connection>();
        last->Open(App::state().strAppPath + QLatin1Char('/') + year.dbName);
        return last;
    } catch (const std::exception& e) {
        ShowUtilBox(QStringLiteral("(Util-01/19 Last connection) "), LibError::From(e),
                    QStringLiteral("Information message"));
        return nullptr;
    }
}

std::int32_t AddPrdMst1(const QString& name, std::int32_t newId, db::Connection& cn)
{
    if (name.trimmed().isEmpty())
        return 0;
    std::int32_t prdId = 0;
    const auto err = InTransaction(cn, [&] {
        NewProduct p;
        p.name = name.trimmed();
        p.newId = newId;
        p.noCtrl = QStringLiteral("0");
        // The whole name becomes the first part, whatever its length, and the other four ids stay
        // 0; AddPrdInMst splits the name instead.
        p.partIds[0] = PartId(cn, 1, p.name, newId);
        p.subGroupId = std::int32_t(
            GetScalarOrThrow(cn, QStringLiteral("Select PrdGrpId from PrdGrpMst where NewId = ? order by PrdGrpId"),
                             {newId})
                .toInt());
        prdId = InsertProduct(cn, p);
    });
    // The id may already be set when the commit fails, so 0 is returned explicitly and not prdId.
    if (err) {
        ShowUtilBox(QStringLiteral("(Util-01/05) "), *err);
        return 0;
    }
    return prdId;
}

std::int32_t AddPrdInMst(const QString& name, std::int32_t newId, db::Connection& cn,
                         const std::function<std::int32_t()>& chooseSubGroup)
{
    // 200 characters are the five parts of 40 that the loop below cuts.
    const QString full = name.trimmed().left(200);
    if (full.isEmpty())
        return 0;
    // The sub-group is chosen before the transaction starts, so none is held open while the
    // callback runs. No callback, or an answer of 0 or less, adds nothing.
    const std::int32_t subGroupId = chooseSubGroup ? chooseSubGroup() : 0;
    if (subGroupId <= 0)
        return 0;
    std::int32_t prdId = 0;
    const auto err = InTransaction(cn, [&] {
        NewProduct p;
        p.name = full;
        p.newId = newId;
        p.subGroupId = subGroupId;
        const QString options =
            GetScalarOrThrow(App::state().cnSystem, QStringLiteral("Select NewRes1 from NewMst where NewId = ?"),
                             {newId})
                .toString();
        // The second character of the company's options, or "0" when the text is shorter than two.
        p.noCtrl = options.size() >= 2 ? options.mid(1, 1) : QStringLiteral("0");
        for (int k = 1; k <= 5; ++k) {
            // A name of 95 characters gives slices of 40, 40 and 15; the fourth and fifth are
            // empty and keep the id 0. PartId trims each slice, so a space at a cut survives only
            // in the full name.
            const QString slice = full.mid((k - 1) * 40, 40);
            if (!slice.trimmed().isEmpty())
                p.partIds[k - 1] = PartId(cn, k, slice, newId);
        }
        prdId = InsertProduct(cn, p);
    });
    if (err) {
        ShowUtilBox(QStringLiteral("Adding product in master: "), *err, QStringLiteral("Informtive message"));
        return 0;
    }
    return prdId;
}

} // namespace lib
