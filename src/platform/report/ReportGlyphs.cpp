#include "platform/report/ReportGlyphs.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <memory>
#include <vector>

namespace report {

namespace {

// A font keeps the shapes of its first texts, not of all; the fonts last used are kept (a report
// fitted to its page may take a size of its own).
constexpr qsizetype kMostKept = 10000;
constexpr std::size_t kFontsKept = 12;

// The text laid out on one line as drawText lays it out; its one run of glyphs, when it has one.
struct Laid {
    QList<QGlyphRun> runs;
    qreal width = 0;      // drawText's, for the bounds it clips to
    qreal advance = 0;    // drawText's, for the place of a text aligned right or centred
    qreal height = 0;
};

Laid layOut(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setAlignment(Qt::AlignLeft);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    Laid laid;
    laid.runs = layout.glyphRuns();
    laid.width = line.naturalTextWidth();
    laid.advance = line.horizontalAdvance();
    laid.height = line.ascent() + line.descent();
    return laid;
}

bool allBlank(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

} // namespace

TextGlyphs::TextGlyphs(const QFont& font) : font_(font), key_(font.key()), widths_(font)
{
    const Laid digits = layOut(QStringLiteral("0123456789"), font_);
    if (digits.runs.size() == 1 && digits.runs.front().glyphIndexes().size() == 10) {
        raw_ = digits.runs.front().rawFont();
        const QList<quint32> glyphs = digits.runs.front().glyphIndexes();
        std::copy(glyphs.begin(), glyphs.end(), digits_);
        digitsKnown_ = true;
    }
}

std::shared_ptr<TextGlyphs> TextGlyphs::Of(const QFont& font)
{
    return KeptForFont<TextGlyphs>(font, kFontsKept);
}

const TextGlyphs::Shaped& TextGlyphs::shaped(const QString& key)
{
    if (auto it = known_.constFind(key); it != known_.constEnd())
        return *it;
    static Shaped notKept;
    Shaped s;
    const Laid laid = layOut(key, font_);
    if (laid.runs.size() == 1 && laid.runs.front().rawFont() == raw_) {
        s.drawn = true;
        s.glyphs = laid.runs.front().glyphIndexes();
        s.positions = laid.runs.front().positions();
        s.width = laid.width;
        s.advance = laid.advance;
        s.height = laid.height;
    }
    if (known_.size() < kMostKept)
        return *known_.insert(key, std::move(s));
    notKept = std::move(s);
    return notKept;
}

bool TextGlyphs::Add(const QRectF& r, Qt::Alignment align, const QString& text)
{
    if (!digitsKnown_ || allBlank(text))
        return false;
    // A number or a date of the shape of one of the last few drawn takes that one's glyphs
    // without making its shape.
    const Shaped* found = nullptr;
    for (const Recent& recent : recent_)
        if (TextWidths::HasShape(text, recent.shape)) {
            found = &recent.shaped;
            break;
        }
    bool number = found != nullptr;
    if (!found) {
        const QString shape = widths_.Shape(text);
        number = !shape.isNull();
        found = &shaped(number ? shape : text);
        if (number) {
            recent_[nextRecent_] = Recent{shape, *found};
            nextRecent_ = (nextRecent_ + 1) % recent_.size();
        }
    }
    const Shaped& s = *found;
    // A number takes its shape's glyphs, its own digits put in: one glyph a sign there.
    if (!s.drawn || (number && s.glyphs.size() != text.size()))
        return false;
    // drawText's place of the text, and the bounds it clips the text to when they stand out of
    // the rectangle.
    const qreal yoff = (r.height() - s.height) / 2;
    qreal xoff = 0;
    if (align & Qt::AlignRight)
        xoff = r.width() - s.width;
    else if (align & Qt::AlignHCenter)
        xoff = (r.width() - s.width) / 2;
    if (!r.contains(QRectF(r.x() + xoff, r.y() + yoff, s.width, s.height)))
        return false;
    xoff = 0;
    if (align & Qt::AlignRight)
        xoff = r.width() - s.advance;
    else if (align & Qt::AlignHCenter)
        xoff = (r.width() - s.advance) / 2;
    const qsizetype n = s.glyphs.size();
    const quint32* shapeGlyphs = s.glyphs.constData();
    const QPointF* shapeAt = s.positions.constData();
    const QChar* chars = text.constData();
    const auto digitAt = [chars](qsizetype i) { return chars[i].unicode() >= u'0' && chars[i].unicode() <= u'9'; };
    if (number) {
        for (qsizetype i = 0; i < n; ++i)
            if (digitAt(i) && shapeGlyphs[i] != digits_[0])
                return false;
    }
    // The cell's glyphs written in place behind those added before (the room kept from the
    // last page drawn).
    const QPointF at(r.x() + xoff, r.y() + yoff);
    const qsizetype from = glyphs_.size();
    glyphs_.resize(from + n);
    positions_.resize(from + n);
    quint32* glyphs = glyphs_.data() + from;
    QPointF* positions = positions_.data() + from;
    for (qsizetype i = 0; i < n; ++i) {
        glyphs[i] = number && digitAt(i) ? digits_[chars[i].unicode() - u'0'] : shapeGlyphs[i];
        positions[i] = at + shapeAt[i];
    }
    return true;
}

void TextGlyphs::Draw(QPainter& painter)
{
    DrawFirst(painter, glyphs_.size());
}

void TextGlyphs::DrawFirst(QPainter& painter, qsizetype count)
{
    count = std::min(count, glyphs_.size());
    if (count <= 0)
        return;
    // The run reads the glyphs where they are kept; they keep their room for the next texts.
    QGlyphRun run;
    run.setRawFont(raw_);
    run.setRawData(glyphs_.constData(), positions_.constData(), int(count));
    painter.drawGlyphRun(QPointF(0, 0), run);
    if (count == glyphs_.size()) {
        glyphs_.resize(0);
        positions_.resize(0);
    } else {
        glyphs_.remove(0, count);
        positions_.remove(0, count);
    }
}

} // namespace report
