#pragma once
// The layout's builder: places a report's rows, groups, headings and footers on pages, for
// ReportLayout.cpp alone (LayOut and LayoutCursor stand on it).

#include "platform/report/ReportLayout.h"

#include "platform/report/ReportFit.h"

#include <QFontMetricsF>
#include <QVarLengthArray>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <memory>

namespace report {

namespace {

double lineHeight(const QFont& f)
{
    return QFontMetricsF(f).height() * 1.15;
}

// Key that tells whether two rows belong to the same group: text compares case-blind, as
// the data files sort it.
QString groupKey(const db::Value& v)
{
    if (v.isNull())
        return QStringLiteral("\x01");
    return v.toString().trimmed().toLower();
}

bool hasPlaceholder(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("\\{[A-Za-z_][A-Za-z0-9_ .]*\\}"));
    return re.match(text).hasMatch();
}

using Col = FitColumn;

// A text line of a group's footer in lines that each stand whole in that width: drawn in the
// font, and in the text export at one character per kMmPerTextChar of paper. Broken between
// words, inside a word only when the word alone is wider.
QStringList WrapFooterLine(const QString& text, double width, const QFont& font)
{
    const QFontMetricsF fm(font);
    const int chars = std::max(1, int(std::floor(width / (kMmPerTextChar * kUnitsPerMm) + 0.01)));
    const auto fits = [&](const QString& t) { return t.size() <= chars && fm.horizontalAdvance(t) <= width * 0.97; };
    if (fits(text))
        return {text};
    const QString indent = text.left(text.size() - QString(text).remove(QRegularExpression(QStringLiteral("^ +"))).size());
    return WrapWords(text, fits, indent);
}

} // namespace

// The layout's own types (named: a cursor of the header holds a Builder).
namespace layout_detail {

struct OpenGroup {
    QString key;
    int firstRow = 0;
    int count = 0;
    std::vector<double> sums;
};

class Builder {
public:
    Builder(const ReportTemplate& tpl, const ReportRows& rows, const FormulaValues& formulas, const QDateTime& printedAt,
            FitMeasures* measures = nullptr)
        : tpl_(tpl), rows_(rows), formulas_(formulas), printedAt_(printedAt), measures_(measures)
    {
    }

    Layout run()
    {
        begin();
        for (int r = 0; r < int(rows_.rows.size()); ++r)
            addRow(r);
        finish();
        return layout_;
    }

    // The page and its columns fitted to the rows there are now.
    void fit() { fitPage(true); }

    // The report begun on the rows there are now: fitted, its first page started.
    void begin()
    {
        fit();
        setUp();
        newPage();
    }

    // After the last row: the groups' footers, the totals, the subreports, the page footers and
    // the text export's columns.
    void finish()
    {
        if (rows_.rows.empty())
            placeEmpty();
        closeGroups(0);
        placeTotals();
        placeSubreports();
        placeFooters();
        layout_.rowCount = int(rows_.rows.size());
        placeTextColumns();
    }

    const Layout& laid() const { return layout_; }

    // The rows of one line that go below what the page holds so far.
    int roomForRows() const { return rowH_ > 0 ? int((bottom_ - y_) / rowH_) : 0; }

    // True when the other was fitted to the same page, font and columns.
    bool sameFit(const Builder& o) const
    {
        if (layout_.paper != o.layout_.paper || layout_.body != o.layout_.body || layout_.fontSize != o.layout_.fontSize ||
            cols_.size() != o.cols_.size())
            return false;
        for (int i = 0; i < cols_.size(); ++i) {
            const Col& a = cols_[i];
            const Col& b = o.cols_[i];
            if (a.x != b.x || a.w != b.w || a.align != b.align || a.def.caption != b.def.caption)
                return false;
        }
        return true;
    }

    // A subreport's rows laid out below what the report placed, from y on its last page;
    // further pages as they are needed. A subreport without rows and without an empty text
    // leaves nothing.
    Layout continueFrom(Layout laid, double y, double* yEnd)
    {
        layout_ = std::move(laid);
        *yEnd = y;
        if (rows_.rows.empty() && tpl_.emptyText.isEmpty())
            return std::move(layout_);
        resolveColumns();   // on the report's page and in its font
        setUp();
        y_ = y + rowH_;
        hasBody_ = true;
        ensureRoom(rowH_ * 5);   // its heading and captions with a first row, else on a new page
        placeHeading();
        placeColumnHeader();
        placeRows();
        *yEnd = y_;
        return std::move(layout_);
    }

private:
    // The paper and its printable body as the page setup has them now.
    void placePaper()
    {
        layout_.paper = PaperUnits(tpl_.page);
        const QMarginsF m = tpl_.page.margins * kUnitsPerMm;
        layout_.body = QRectF(QPointF(0, 0), layout_.paper).marginsRemoved(m);
        layout_.fontSize = tpl_.page.fontSize;
    }

    // The page the columns fit (ReportFit.cpp): a subreport keeps its report's page.
    void fitPage(bool mayTurn)
    {
        FitPage(tpl_.page, mayTurn, [this](double* needed) {
            placePaper();
            const bool fits = resolveColumns();
            *needed = neededWidth_;
            return fits;
        });
    }

    void setUp()
    {
        rowH_ = lineHeight(LayoutFont(TextStyle::Normal, false, tpl_.page.fontSize));
        footerH_ = lineHeight(LayoutFont(TextStyle::Small, false, tpl_.page.fontSize)) + rowH_ * 0.5;
        bottom_ = layout_.body.bottom() - footerH_;
        // The columns' numbers in the text export follow those of the report laid out before.
        columnBase_ = int(layout_.textGroup.size());
        const int group = layout_.textGroup.empty() ? 0 : layout_.textGroup.back() + 1;
        layout_.textGroup.insert(layout_.textGroup.end(), cols_.size(), group);
        for (const Group& g : tpl_.groups)
            groupIndex_.push_back(rows_.ColumnIndex(g.field));
        totalSums_.assign(cols_.size(), 0.0);
        row_ = rows_.rows.empty() ? -1 : 0;
    }

    void placeRows()
    {
        for (int r = 0; r < int(rows_.rows.size()); ++r)
            addRow(r);
        if (rows_.rows.empty())
            placeEmpty();
        closeGroups(0);
        placeTotals();
    }

    void placeSubreports()
    {
        for (size_t i = 0; i < tpl_.subreports.size() && i < rows_.subreports.size(); ++i) {
            ReportTemplate onPage = tpl_.subreports[i];
            onPage.page = tpl_.page;   // a subreport prints on the report's paper, in its font
            Builder sub(onPage, rows_.subreports[i], formulas_, printedAt_);
            layout_ = sub.continueFrom(std::move(layout_), y_, &y_);
        }
    }

    // Columns, their alignment and their widths across the printable band: the template's
    // widths, each widened to what its caption, cells and total need. When the columns need more
    // than the band they are laid out scaled to it and false is returned.
    bool resolveColumns()
    {
        const bool plain = tpl_.columns.isEmpty();
        QList<Column> defs = tpl_.columns;
        if (plain) {
            for (const QString& c : rows_.columns) {
                Column col;
                col.field = c;
                col.caption = c;
                defs << col;
            }
        }
        cols_.clear();
        for (const Column& d : defs) {
            Col c;
            c.def = d;
            if (c.def.caption.isEmpty())
                c.def.caption = d.field;
            c.index = rows_.ColumnIndex(d.field);
            c.sumIndex = d.sumOf.isEmpty() ? c.index : rows_.ColumnIndex(d.sumOf);
            c.align = d.align != Align::Auto ? d.align : AutoAlign(c, rows_);
            cols_ << c;
        }
        // A caption may name formula values and fields of the first row, as a heading does.
        const int first = rows_.rows.empty() ? -1 : 0;
        for (Col& c : cols_)
            c.def.caption = Substitute(c.def.caption, [&](const QString& n) { return lookup(n, first, nullptr, true); });

        return SizeColumns(cols_, plain, rows_, layout_.body, tpl_.page.fontSize, &neededWidth_, measures_);
    }

    // The widths of the rows' texts, for the lines of wrapped cells.
    TextWidths* wrapWidths()
    {
        if (!measures_) {
            ownMeasures_ = std::make_unique<FitMeasures>();
            measures_ = ownMeasures_.get();
        }
        return &measures_->Widths(TextStyle::Normal, false, tpl_.page.fontSize);
    }

    QRectF cellRect(const Col& c, double top, double h) const
    {
        const double pad = kCellPadMm * kUnitsPerMm;
        return QRectF(c.x + pad, top, std::max(0.0, c.w - 2 * pad), h);
    }

    Page& page() { return layout_.pages.last(); }

    void add(Item item)
    {
        page().items << item;
        y_ = item.rect.bottom();
    }

    Item band(ItemKind kind, double h, TextStyle style = TextStyle::Normal, bool bold = false)
    {
        Item it;
        it.kind = kind;
        it.style = style;
        it.bold = bold;
        it.rect = QRectF(layout_.body.left(), y_, layout_.body.width(), h);
        return it;
    }

    // Page start: heading (on the first page, or on each when the template says so) and
    // the column captions.
    void newPage()
    {
        layout_.pages << Page();
        y_ = layout_.body.top();
        hasBody_ = false;
        if (layout_.pages.size() == 1 || tpl_.headingOnEveryPage)
            placeHeading();
        placeColumnHeader();
    }

    // A page break inside the rows: the groups still open repeat their headers.
    void breakPage()
    {
        newPage();
        for (int level = 0; level < int(open_.size()); ++level)
            placeGroupHeader(level, true);
        hasBody_ = false;
    }

    void ensureRoom(double h, double keepWith = 0)
    {
        if (hasBody_ && y_ + h + keepWith > bottom_)
            breakPage();
    }

    QList<TextLine> headingLines() const
    {
        if (!tpl_.heading.isEmpty())
            return tpl_.heading;
        // Without a heading of its own the report shows what its caller handed it.
        QList<TextLine> lines;
        for (const auto& f : formulas_.Items()) {
            if (f.second.trimmed().isEmpty())
                continue;
            lines << TextLine{f.second, lines.isEmpty() ? TextStyle::Title : TextStyle::Normal, Align::Center};
        }
        if (!tpl_.title.isEmpty())
            lines << TextLine{QStringLiteral("{Title}"), lines.isEmpty() ? TextStyle::Title : TextStyle::Bold,
                              Align::Center};
        return lines;
    }

    void placeHeading()
    {
        bool any = false;
        for (const TextLine& line : headingLines()) {
            if (!line.when.isEmpty() && EmptyOrZero(lookup(line.when, row_, nullptr, true)))
                continue;   // a line of a value the document does not have
            const QString text = Substitute(line.text, [this](const QString& n) { return lookup(n, row_, nullptr, true); });
            if (text.trimmed().isEmpty() && hasPlaceholder(line.text))
                continue;   // a line whose values are all empty is left out
            const QFont f = LayoutFont(line.style, false, tpl_.page.fontSize);
            Item it = band(ItemKind::Heading, lineHeight(f), line.style);
            it.cells << Cell{it.rect, text, line.align == Align::Auto ? Align::Center : line.align};
            add(it);
            any = true;
        }
        if (any)
            y_ += rowH_ * 0.5;
    }

    void placeColumnHeader()
    {
        Item it = band(ItemKind::ColumnHeader, rowH_ * 1.35, TextStyle::Normal, true);
        for (int i = 0; i < cols_.size(); ++i)
            it.cells << Cell{cellRect(cols_[i], it.rect.top(), it.rect.height()), cols_[i].def.caption, cols_[i].align, columnBase_ + i};
        it.ruleAbove = true;
        it.ruleBelow = true;
        add(it);
        y_ += rowH_ * 0.2;
    }

    // Values for {Name}: report values, then a field of the row (group headers and
    // footers), then the caller's formulas. In headings the caller's formulas come before
    // the fields of the page's first row.
    std::optional<QString> lookup(const QString& name, int row, const OpenGroup* group,
                                  bool formulasFirst = false) const
    {
        const QString n = name.trimmed();
        auto is = [&n](const char* s) { return n.compare(QLatin1String(s), Qt::CaseInsensitive) == 0; };
        if (is("Title"))
            return tpl_.title;
        if (is("Report"))
            return tpl_.name;
        if (is("PrintDate"))
            return QLocale::c().toString(printedAt_.date(), QStringLiteral("dd/MM/yyyy"));
        if (is("Count") && group)
            return QString::number(group->count);
        if (formulasFirst) {
            if (auto v = formulas_.Value(n))
                return v;
        }
        if (row >= 0) {
            const int idx = rows_.ColumnIndex(n);
            if (idx >= 0) {
                // Formatted as its column, else as the template's fields say.
                Column def;
                bool shown = false;
                for (const Col& c : cols_) {
                    if (c.index == idx) {
                        def = c.def;
                        shown = true;
                    }
                }
                for (const Column& f : tpl_.fields) {
                    if (!shown && f.field.compare(n, Qt::CaseInsensitive) == 0)
                        def = f;
                }
                return FormatValue(ValueAt(rows_.rows[row], idx), def);
            }
        }
        return formulas_.Value(n);
    }

    void addRow(int r)
    {
        const auto& row = rows_.rows[r];
        // The outermost group whose value changes closes every group inside it.
        int changed = int(open_.size());
        for (int level = 0; level < int(open_.size()); ++level) {
            const int idx = groupIndex_[level];
            if (open_[level].key != groupKey(ValueAt(row, idx))) {
                changed = level;
                break;
            }
        }
        closeGroups(changed);
        row_ = r;
        for (int level = int(open_.size()); level < int(tpl_.groups.size()); ++level) {
            OpenGroup g;
            g.key = groupKey(ValueAt(row, groupIndex_[level]));
            g.firstRow = r;
            g.sums.assign(cols_.size(), 0.0);
            if (tpl_.groups[level].newPage && hasBody_)
                breakPage();
            else if (groupLinesShown(level, r))
                ensureRoom(groupHeaderHeight(level), rowH_);   // a header never stands alone at a page's foot
            open_.push_back(g);
            placeGroupHeader(level, false);
        }

        // The texts of the row's cells; a wrapped column's in the lines its width takes.
        struct CellText {
            QString text;        // a column not wrapped
            QStringList lines;   // a wrapped column's
        };
        QVarLengthArray<CellText, 24> texts(cols_.size());
        qsizetype lines = 1;
        if (above_.size() != std::size_t(cols_.size()))
            above_.assign(std::size_t(cols_.size()), QString());
        const bool follows = r > 0 && aboveRow_ == r - 1;
        for (int i = 0; i < cols_.size(); ++i) {
            const Col& c = cols_[i];
            // The text the fit formatted to measure it, when it kept it; else the text of the
            // cell above when it holds the same value.
            const bool keeps = measures_ && !c.def.wrap;
            const QString* kept = keeps ? measures_->Text(i, std::size_t(r)) : nullptr;
            QString text;
            if (kept) {
                text = *kept;
            } else {
                const db::Value& value = ValueAt(row, c.index);
                if (follows && SameCell(ValueAt(rows_.rows[r - 1], c.index), value)) {
                    const QString* keptAbove = keeps ? measures_->Text(i, std::size_t(r - 1)) : nullptr;
                    text = keptAbove ? *keptAbove : above_[i];
                } else {
                    text = FormatValue(value, c.def);
                }
                above_[i] = text;
            }
            if (c.def.wrap) {
                texts[i].lines = WrapLines(text, cellRect(c, 0, rowH_).width(), tpl_.page.fontSize, wrapWidths());
                lines = std::max(lines, texts[i].lines.size());
            } else {
                texts[i].text = std::move(text);
            }
        }
        // A row kept whole on one page when it can be; a longer one goes on over the next.
        const double whole = rowH_ * double(lines);
        ensureRoom(whole <= (bottom_ - layout_.body.top()) / 2 ? whole : rowH_);
        for (qsizetype line = 0; line < lines; ++line) {
            if (line > 0)
                ensureRoom(rowH_);
            Item it = band(ItemKind::Detail, rowH_);
            it.cells.reserve(cols_.size());
            for (int i = 0; i < cols_.size(); ++i) {
                const CellText& t = texts[i];
                const QString* text = cols_[i].def.wrap ? (line < t.lines.size() ? &t.lines[line] : nullptr)
                                                        : (line == 0 ? &t.text : nullptr);
                if (text)
                    it.cells << Cell{cellRect(cols_[i], it.rect.top(), it.rect.height()), *text, cols_[i].align, columnBase_ + i};
            }
            add(it);
            hasBody_ = true;
        }
        for (int i = 0; i < cols_.size(); ++i) {
            if (!cols_[i].def.total)
                continue;
            const double d = ValueAt(row, cols_[i].sumIndex).toDouble();
            totalSums_[i] += d;
            for (OpenGroup& g : open_)
                g.sums[i] += d;
        }
        for (OpenGroup& g : open_)
            ++g.count;
        ++totalCount_;
        aboveRow_ = r;
    }

    double groupHeaderHeight(int level) const
    {
        return rowH_ * (level == 0 ? 1.5 : 1.25);
    }

    // A value that is not there, blank or a number equal to 0.
    static bool EmptyOrZero(const std::optional<QString>& value)
    {
        if (!value || value->trimmed().isEmpty())
            return true;
        bool number = false;
        const double d = value->trimmed().toDouble(&number);
        return number && d == 0;
    }

    // False when the group's "when" field is empty or zero for its first row: its header and
    // footer are left out.
    bool groupLinesShown(int level, int firstRow) const
    {
        const Group& g = tpl_.groups[level];
        return g.when.isEmpty() || !EmptyOrZero(lookup(g.when, firstRow, nullptr));
    }

    void placeGroupHeader(int level, bool continued)
    {
        const Group& g = tpl_.groups[level];
        const OpenGroup& og = open_[level];
        if (!groupLinesShown(level, og.firstRow))
            return;
        const QString pattern = g.header.isEmpty() ? QLatin1Char('{') + g.field + QLatin1Char('}') : g.header;
        QString text = Substitute(pattern, [&](const QString& n) { return lookup(n, og.firstRow, &og); });
        if (continued)
            text += QStringLiteral(" (continued)");
        const double h = groupHeaderHeight(level);
        Item it = band(ItemKind::GroupHeader, h, TextStyle::Normal, true);
        const double indent = level * 4 * kUnitsPerMm + kCellPadMm * kUnitsPerMm;
        const QRectF r(it.rect.left() + indent, it.rect.bottom() - rowH_, it.rect.width() - indent, rowH_);
        it.cells << Cell{r, text, Align::Left};
        add(it);
        hasBody_ = true;
    }

    // Closes the groups from `level` inwards, innermost first, with their footers.
    void closeGroups(int level)
    {
        while (int(open_.size()) > level) {
            const int lv = int(open_.size()) - 1;
            const Group& g = tpl_.groups[lv];
            const OpenGroup& og = open_.back();
            if (groupLinesShown(lv, og.firstRow)) {
                if (!g.footer.isEmpty()) {
                    const QString label = Substitute(g.footer, [&](const QString& n) { return lookup(n, og.firstRow, &og); });
                    placeSums(ItemKind::GroupFooter, label, netted(g, og.sums), lv * 4 * kUnitsPerMm, !g.net.isEmpty());
                }
                placeGroupFooterLines(lv, og);
            }
            open_.pop_back();
        }
    }

    // The group's lines under its footer, each with the group's fields; a line whose "when"
    // is empty or zero, or that its placeholders leave blank, is left out.
    void placeGroupFooterLines(int level, const OpenGroup& og)
    {
        const auto look = [&](const QString& n) { return lookup(n, og.firstRow, &og); };
        const double indent = level * 4 * kUnitsPerMm + kCellPadMm * kUnitsPerMm;
        bool any = false;
        for (const TextLine& line : tpl_.groups[level].footerLines) {
            if (!line.when.isEmpty() && EmptyOrZero(look(line.when)))
                continue;
            const QString text = Substitute(line.text, look);
            if (text.trimmed().isEmpty() && hasPlaceholder(line.text))
                continue;
            const QFont font = LayoutFont(line.style, false, tpl_.page.fontSize);
            const double h = lineHeight(font);
            // A long line (a narration) goes on over the lines under it, at word breaks, so
            // that each stands whole in its place on paper and in the text export.
            const double width = layout_.body.width() - indent - kCellPadMm * kUnitsPerMm;
            // Measured in the bold face a footer is drawn in.
            for (const QString& piece : WrapFooterLine(text, width, LayoutFont(line.style, true, tpl_.page.fontSize))) {
                ensureRoom(h);
                Item it = band(ItemKind::GroupFooter, h, line.style);
                const QRectF r(it.rect.left() + indent, it.rect.top(), it.rect.width() - indent - kCellPadMm * kUnitsPerMm, h);
                it.cells << Cell{r, piece, line.align == Align::Auto ? Align::Left : line.align};
                add(it);
            }
            any = true;
            hasBody_ = true;
        }
        if (any)
            y_ += rowH_ * 0.3;
    }

    void placeTotals()
    {
        bool anyTotal = false;
        for (const Col& c : std::as_const(cols_))
            anyTotal = anyTotal || c.def.total;
        if (!tpl_.totals || !anyTotal || rows_.rows.empty())
            return;
        OpenGroup all;
        all.count = totalCount_;
        const QString label = Substitute(tpl_.totalsLabel, [&](const QString& n) { return lookup(n, -1, &all); });
        y_ += rowH_ * 0.3;
        placeSums(ItemKind::Total, label, totalSums_, 0);
    }

    // A group's sums with its debit and credit columns turned into their balance, on its side.
    std::vector<double> netted(const Group& g, std::vector<double> sums) const
    {
        if (g.net.size() != 2)
            return sums;
        int dr = -1, cr = -1;
        for (int i = 0; i < cols_.size(); ++i) {
            if (cols_[i].def.field.compare(g.net[0], Qt::CaseInsensitive) == 0)
                dr = i;
            else if (cols_[i].def.field.compare(g.net[1], Qt::CaseInsensitive) == 0)
                cr = i;
        }
        if (dr < 0 || cr < 0)
            return sums;
        const double balance = sums[size_t(dr)] - sums[size_t(cr)];
        sums[size_t(dr)] = balance > 0 ? balance : 0;
        sums[size_t(cr)] = balance < 0 ? -balance : 0;
        return sums;
    }

    // A footer or totals line: the label left of the first summed column, the sums under
    // their columns (a zero left blank where the column says so and blankZeros asks). A label
    // too long for the room there goes on a line of its own.
    void placeSums(ItemKind kind, const QString& label, const std::vector<double>& sums, double indent,
                   bool blankZeros = false)
    {
        int first = -1;
        for (int i = 0; i < cols_.size() && first < 0; ++i) {
            if (cols_[i].def.total)
                first = i;
        }
        const double pad = kCellPadMm * kUnitsPerMm;
        const double labelLeft = layout_.body.left() + indent + pad;
        const double labelRight = first >= 0 ? cols_[first].x - pad : layout_.body.right() - pad;
        const double room = labelRight - labelLeft;
        const QFontMetricsF fm(LayoutFont(TextStyle::Normal, true, tpl_.page.fontSize));
        const bool ownLine = !label.isEmpty() && (room < 15 * kUnitsPerMm || fm.horizontalAdvance(label) > room);
        const double h = rowH_ * 1.3;
        ensureRoom(ownLine ? 2 * h : h);
        if (ownLine) {
            Item it = band(kind, h, TextStyle::Normal, true);
            it.cells << Cell{QRectF(labelLeft, it.rect.top(), layout_.body.right() - pad - labelLeft, h), label,
                             Align::Left};
            it.ruleAbove = true;
            add(it);
        }
        Item it = band(kind, h, TextStyle::Normal, true);
        if (!ownLine && !label.isEmpty())
            it.cells << Cell{QRectF(labelLeft, it.rect.top(), std::max(0.0, labelRight - labelLeft), h), label, Align::Left};
        for (int i = 0; i < cols_.size(); ++i) {
            const Col& c = cols_[i];
            if (!c.def.total)
                continue;
            Column def = c.def;
            def.blankWhenZero = blankZeros && def.blankWhenZero;
            it.cells << Cell{cellRect(c, it.rect.top(), h), FormatValue(db::Value(sums[i]), def), c.align, columnBase_ + i};
        }
        it.ruleAbove = !ownLine;
        it.ruleBelow = kind == ItemKind::Total;
        add(it);
        y_ += rowH_ * 0.3;
        hasBody_ = true;
    }

    void placeTextColumns()
    {
        PlaceTextColumns(layout_, cols_.isEmpty() ? std::nullopt : std::optional<double>(cols_[0].x));
    }

    void placeEmpty()
    {
        Item it = band(ItemKind::Empty, rowH_ * 2);
        it.cells << Cell{it.rect, tpl_.emptyText, Align::Center};
        add(it);
        hasBody_ = true;
    }

public:
    // The footer of page p (from 0), `pages` standing for {Pages}.
    Item footer(int p, const QString& pages) const
    {
        const double h = lineHeight(LayoutFont(TextStyle::Small, false, tpl_.page.fontSize));
        auto look = [&](const QString& n) -> std::optional<QString> {
            if (n.trimmed().compare(QLatin1String("Page"), Qt::CaseInsensitive) == 0)
                return QString::number(p + 1);
            if (n.trimmed().compare(QLatin1String("Pages"), Qt::CaseInsensitive) == 0)
                return pages;
            return lookup(n, -1, nullptr);
        };
        Item it;
        it.kind = ItemKind::PageFooter;
        it.style = TextStyle::Small;
        it.rect = QRectF(layout_.body.left(), layout_.body.bottom() - h, layout_.body.width(), h);
        it.ruleAbove = true;
        const QString left = Substitute(tpl_.pageFooterLeft, look);
        const QString right = Substitute(tpl_.pageFooterRight, look);
        if (!left.isEmpty())
            it.cells << Cell{it.rect, left, Align::Left};
        if (!right.isEmpty())
            it.cells << Cell{it.rect, right, Align::Right};
        return it;
    }

    // The next row, in order.
    void place(int r) { addRow(r); }

private:
    void placeFooters()
    {
        const int pages = int(layout_.pages.size());
        for (int p = 0; p < pages; ++p)
            layout_.pages[p].items << footer(p, QString::number(pages));
    }

    ReportTemplate tpl_;     // its page as fitted to the columns
    const ReportRows& rows_;
    const FormulaValues& formulas_;
    QDateTime printedAt_;
    FitMeasures* measures_ = nullptr;
    std::unique_ptr<FitMeasures> ownMeasures_;   // measures_ when none was given (made when needed)

    Layout layout_;
    QList<Col> cols_;
    std::vector<int> groupIndex_;
    std::vector<OpenGroup> open_;
    std::vector<double> totalSums_;
    int totalCount_ = 0;
    double rowH_ = 0, footerH_ = 0, bottom_ = 0, y_ = 0;
    double neededWidth_ = 0;   // what the columns need at least, at the current font
    int columnBase_ = 0;       // the number of this report's first column in the text export
    bool hasBody_ = false;
    int row_ = -1;           // the row being laid out: headings of a new page take its fields
    // The texts of the last row laid out, by column, where the fit kept none, and its number.
    std::vector<QString> above_;
    int aboveRow_ = -1;
};

} // namespace layout_detail

} // namespace report
