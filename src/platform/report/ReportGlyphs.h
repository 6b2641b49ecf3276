#pragma once
// The texts of the reports' cells drawn on the screen from their glyphs: each text shaped once
// in a font (a number only once per shape, its digits put in), and a band's cells drawn
// together, where drawText would shape every cell each time it is painted.

#include "platform/report/ReportFit.h"

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QString>
#include <QVector>
#include <array>
#include <memory>

class QPainter;
class QRectF;

namespace report {

class TextGlyphs {
public:
    // The font as the painter takes it (resolved for its device).
    explicit TextGlyphs(const QFont& font);
    // The glyphs of the font, kept for the program's run (the fonts last used).
    static std::shared_ptr<TextGlyphs> Of(const QFont& font);
    const QString& Key() const { return key_; }

    // Adds the text as drawText draws it in the rectangle (one line, centred vertically,
    // aligned as told) to the glyphs to draw; false when only drawText draws it as it does
    // (more than one font, nothing but blanks, or wider or taller than the rectangle).
    bool Add(const QRectF& rect, Qt::Alignment align, const QString& text);
    // Draws the glyphs added, in the painter's pen, and forgets them.
    void Draw(QPainter& painter);
    // The glyphs added and not drawn yet.
    qsizetype Pending() const { return glyphs_.size(); }
    // Draws the first `count` of them (added first), keeps the rest.
    void DrawFirst(QPainter& painter, qsizetype count);

private:
    struct Shaped {
        bool drawn = false;          // false: drawText's
        QVector<quint32> glyphs;
        QVector<QPointF> positions;  // the baseline's, from the top left of the text
        qreal width = 0;             // drawText's, for the bounds it clips to
        qreal advance = 0;           // drawText's, for the place of a text aligned right or centred
        qreal height = 0;
    };
    const Shaped& shaped(const QString& key);

    QFont font_;
    QString key_;
    TextWidths widths_;
    QRawFont raw_;
    quint32 digits_[10] = {};
    bool digitsKnown_ = false;
    QHash<QString, Shaped> known_;
    // The shapes of the last numbers and dates added, each with its glyphs.
    struct Recent {
        QString shape;
        Shaped shaped;
    };
    std::array<Recent, 8> recent_;
    std::size_t nextRecent_ = 0;
    QVector<quint32> glyphs_;        // added, not yet drawn
    QVector<QPointF> positions_;
};

} // namespace report
