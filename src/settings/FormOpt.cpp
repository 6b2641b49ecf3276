/*
 * Translates between the entry-form choices and the fixed-position option string that stores them.
 * Composing fills a blank string position by position, and a save lays just the shown positions of
 * that result over the stored text, so the other characters survive. Parsing reads the same
 * positions back. Ticks are not coded alike: some positions use 1 and 2, others 1 and 0, so both
 * directions must change together.
 */
#include "settings/FormOpt.h"

#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "platform/db/Connection.h"

namespace settings {

namespace {

QChar digitOf(int value)
{
    // One position holds one character, so a value of 10 or more, or a negative one, is written as
    // 0 and cannot push later positions along.
    return (value >= 0 && value <= 9) ? QChar(u'0' + value) : QLatin1Char('0');
}

QChar flag(bool on, char whenOn, char whenOff)
{
    return QLatin1Char(on ? whenOn : whenOff);
}

} // namespace

QString ReadFormExt1(db::Connection& cnSetting, const QString& formName, std::int32_t newId, std::int32_t oldId)
{
    return lib::GetScalar(cnSetting,
                          QStringLiteral("Select Ext1 from FormDef where Trim(Ucase(FormName)) = ? "
                                         "and NewId = ? and OldId = ? order by FormDefId"),
                          {formName.trimmed().toUpper(), newId, oldId})
        .toString();
}

FormOpts ReadFormOpts(const QString& formName)
{
    lib::AppState& s = App::state();
    return FormOpts(ReadFormExt1(s.cnSetting, formName, s.intNewId, s.intOldId));
}

QString ComposeFormExt1(const FormOptChoices& c)
{
    QString s(formopt::kLength, QLatin1Char(' '));
    // Positions count from 1 as in formopt, hence the step back to the zero-based index.
    auto put = [&s](int position, QChar ch) { s[position - 1] = ch; };

    put(formopt::kEntCols, digitOf(c.entCols));
    put(formopt::kDisc, digitOf(c.disc));
    put(formopt::kEntColsCopy, digitOf(c.entCols));
    put(formopt::kTaxPos, digitOf(c.taxPos));
    put(formopt::kFreeQty, flag(c.freeQty, '1', '2'));
    put(formopt::kTaxWhat, digitOf(c.taxWhat));
    put(formopt::kTaxExempt, flag(c.taxExempt, '1', '2'));
    put(formopt::kMRP, flag(c.mrp, '1', '2'));
    // The digits are reversed against the other ticks: ticked means add-other is left out of the
    // tax and is stored as 2.
    put(formopt::kAOBT, flag(c.aobt, '2', '1'));
    put(13, QLatin1Char('0'));
    put(formopt::kExcise, flag(c.excise, '1', '0'));
    put(formopt::kAddCol, flag(c.addCol, '1', '0'));
    put(formopt::kDisc2, flag(c.disc2, '1', '0'));
    const QString dec = c.decRate.trimmed();
    // Just the first character of the trimmed text counts: "2" gives 2, "12" gives 1, and an empty
    // text gives 0.
    put(formopt::kDecRate, digitOf(OptDigit(dec, 1)));
    put(formopt::kPrdList, flag(c.prdList, '1', '0'));
    put(formopt::kPack, flag(c.pack, '1', '0'));
    put(formopt::kAddOth, (c.addOth >= 0 && c.addOth <= 2) ? digitOf(c.addOth) : QLatin1Char('0'));
    put(21, QLatin1Char('0'));
    put(formopt::kRateForAdd, flag(c.rateForAdd, '1', '0'));
    put(formopt::kDCMore, flag(c.dcMore, '1', '0'));
    put(formopt::kQty2Sys, flag(c.qty2Sys, '1', '0'));
    put(formopt::kQtyBreak, flag(c.qtyBreak, '1', '0'));
    return s;
}

QString ComposeFormExt1Over(const QString& stored, const FormOptChoices& choices, const std::vector<int>& shown)
{
    const QString all = ComposeFormExt1(choices);
    QString out = stored;
    for (const int p : shown) {
        if (p < 1 || p > formopt::kLength)
            continue;
        // The string grows only when it is too short: a stored "12" with position 6 shown becomes
        // six characters, with blanks at 3 to 5.
        if (out.size() < p)
            out = out.leftJustified(p, QLatin1Char(' '));
        out[p - 1] = all[p - 1];
    }
    return out;
}

FormOptChoices ParseFormExt1(const QString& ext1)
{
    const FormOpts o(ext1);
    FormOptChoices c;
    c.entCols = o.Digit(formopt::kEntCols);
    c.disc = o.Digit(formopt::kDisc);
    c.taxPos = o.Digit(formopt::kTaxPos);
    c.freeQty = o.Char(formopt::kFreeQty) == QLatin1String("1");
    c.taxWhat = o.Digit(formopt::kTaxWhat);
    c.taxExempt = o.Char(formopt::kTaxExempt) == QLatin1String("1");
    c.mrp = o.Char(formopt::kMRP) == QLatin1String("1");
    c.aobt = o.Char(formopt::kAOBT) == QLatin1String("2");
    c.excise = o.Char(formopt::kExcise) == QLatin1String("1");
    c.addCol = o.Char(formopt::kAddCol) == QLatin1String("1");
    c.disc2 = o.Char(formopt::kDisc2) == QLatin1String("1");
    // A blank position comes back as the text "0", not as an empty one.
    c.decRate = QString::number(o.Digit(formopt::kDecRate));
    c.prdList = o.Char(formopt::kPrdList) == QLatin1String("1");
    c.pack = o.Char(formopt::kPack) == QLatin1String("1");
    c.addOth = o.Digit(formopt::kAddOth);
    c.rateForAdd = o.Char(formopt::kRateForAdd) == QLatin1String("1");
    c.dcMore = o.Char(formopt::kDCMore) == QLatin1String("1");
    c.qty2Sys = o.Char(formopt::kQty2Sys) == QLatin1String("1");
    c.qtyBreak = o.Char(formopt::kQtyBreak) == QLatin1String("1");
    return c;
}

QString ComposeCapCol1(const QString& stored, const QString& caption, bool addedToTotal)
{
    // With an empty stored value, the caption "Freight" and the flag set, the result is 10 blanks,
    // Freight, 13 blanks and 1, which makes 31 characters.
    const QString head = stored.trimmed().isEmpty() ? lib::GetSpaces(10) : lib::PadText(stored, 10, QStringLiteral("L"));
    return head + lib::PadText(caption, 20, QStringLiteral("L")) + (addedToTotal ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace settings
