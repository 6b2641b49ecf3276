#include "printing/text/TextPage.h"

#include "platform/db/Recordset.h"

namespace printing {

std::optional<Margins> ReadMargins(db::Connection& cnFormat, int docId)
{
    auto rs = cnFormat.OpenRecordset(
        QStringLiteral("Select TopMargin, BotMargin from Frmt1 where DocId = ? order by FrmtId"), {docId});
    if (rs.EOF_())
        return std::nullopt;
    return Margins{int(std::int16_t(rs[0].toInt())), int(std::int16_t(rs[1].toInt()))};
}

QStringList WrapText(const QString& text, int width)
{
    if (text.isEmpty() || width < 1)
        return {QString()};
    QStringList pieces;
    for (qsizetype at = 0; at < text.size(); at += width)
        pieces << text.mid(at, width);
    return pieces;
}

TextPager::TextPager(TextPrintJob& job, const Margins& margins, int pageLength)
    : job_(job), margins_(margins), pageLength_(pageLength)
{
}

void TextPager::Item(const QString& line)
{
    // The page start writes its B/F line through Item into an empty area: no second turn.
    // Fixed lines that leave no item area at all never turn the page: it runs long.
    if (!turning_ && itemLines_ > 0 && ItemArea() > 0 && ItemAreaFull())
        TurnPage();
    job_.Line(line);
    ++itemLines_;
}

void TextPager::Items(const QStringList& lines)
{
    for (const QString& line : lines)
        Item(line);
}

void TextPager::TurnPage()
{
    turning_ = true;
    if (onPageEnd)
        onPageEnd();
    BottomMargin();
    ++page_;
    TopMargin();
    itemLines_ = 0;
    if (onPageStart)
        onPageStart();
    turning_ = false;
}

void TextPager::FillItemArea()
{
    job_.Blank(ItemArea() - itemLines_);
    itemLines_ = std::max(itemLines_, ItemArea());
}

} // namespace printing
