#pragma once
// The painted floor of a report's first screen: the rows of the floor's statement drawn once
// as a bare page on a window's area of 1200 by 700 pixels, a line each, each cell's characters
// taken as the font's glyphs with their advances (QRawFont::glyphIndexesForString,
// advancesForGlyphIndexes; no shaping), right-aligned in its column, and the page's glyphs
// drawn by one QPainter::drawGlyphRun. The report draws its cells from glyphs as well; drawText
// per cell would shape each text anew, and would be no floor. The font's raw face is taken
// once, as the report keeps its fonts. Needs a QApplication.

#include <QGlyphRun>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <cmath>
#include <sqlite3.h>
#include <vector>

namespace bench {

class GlyphPage {
public:
    // Steps the bound statement to its end and draws the cells of its columns from
    // `firstColumn` on, a row a line; the statement is reset. The rows drawn.
    double Paint(sqlite3_stmt* st, int firstColumn = 0)
    {
        std::vector<int> columns;
        for (int c = firstColumn; c < sqlite3_column_count(st); ++c)
            columns.push_back(c);
        return Paint(st, columns);
    }
    // The same with the cells of the given columns only, in their order (the columns the
    // report shows; the statement's keys and sort columns are not drawn).
    double Paint(sqlite3_stmt* st, const std::vector<int>& columns)
    {
        QImage page(1200, 700, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        if (!face_.isValid()) {
            face_ = QRawFont::fromFont(painter.font());
            const qreal height = face_.ascent() + face_.descent();
            line_ = int(std::ceil(height));
            baseline_ = (line_ - height) / 2 + face_.ascent();
        }
        glyphs_.clear();
        positions_.clear();
        int rows = 0;
        for (; sqlite3_step(st) == SQLITE_ROW; ++rows)
            for (std::size_t i = 0; i < columns.size(); ++i) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, columns[i]));
                Put(QString::fromUtf8(text, sqlite3_column_bytes(st, columns[i])), rows, int(i));
            }
        sqlite3_reset(st);
        QGlyphRun run;
        run.setRawFont(face_);
        run.setGlyphIndexes(glyphs_);
        run.setPositions(positions_);
        painter.drawGlyphRun(QPointF(0, 0), run);
        return double(rows);
    }

private:
    // A cell's glyphs, right-aligned in its column (105 pixels a column) on its row's line.
    void Put(const QString& text, int row, int column)
    {
        const QList<quint32> glyphs = face_.glyphIndexesForString(text);
        const QList<QPointF> advances = face_.advancesForGlyphIndexes(glyphs);
        qreal width = 0;
        for (const QPointF& a : advances)
            width += a.x();
        QPointF at(10 + (column + 1) * 105 + 100 - width, 40 + row * line_ + baseline_);
        for (qsizetype g = 0; g < glyphs.size(); ++g) {
            glyphs_.append(glyphs[g]);
            positions_.append(at);
            at.rx() += advances[g].x();
        }
    }

    QRawFont face_;
    int line_ = 0;
    qreal baseline_ = 0;
    QList<quint32> glyphs_;
    QList<QPointF> positions_;
};

} // namespace bench
