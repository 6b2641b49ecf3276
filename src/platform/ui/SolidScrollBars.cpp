/*
 * Paints tall vertical scroll bars in flat opaque colours and passes everything else to the
 * underlying style. UseSolidScrollBars gives both bars of an area the one shared style object. Its
 * drawComplexControl sends a tall bar to drawTall: straight onto the painter when no groove is
 * asked for, otherwise into a pixmap that is shown again while its key stays equal. Since the
 * style is shared, so is that pixmap, and two bars that look different redraw it each time they
 * paint in turn.
 */
#include "platform/ui/SolidScrollBars.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionSlider>

namespace ui {

namespace {

// Fills of at least this many rows go to the thread pool (a span a row).
constexpr int kTallFill = 96;

// `top` at alpha/255 over the opaque `under`, as one opaque colour.
QColor Over(const QColor& top, int alpha, const QColor& under)
{
    // Adding 127 before dividing by 255 rounds to the nearest value. For t = 100 over u = 200 at
    // alpha 180: (18000 + 15000 + 127) / 255 gives 129.
    const auto mix = [alpha](int t, int u) { return (t * alpha + u * (255 - alpha) + 127) / 255; };
    return QColor(mix(top.red(), under.red()), mix(top.green(), under.green()), mix(top.blue(), under.blue()));
}

// A one-pixel outline of the rectangle, inside it, by four fills.
void Outline(QPainter* painter, const QRect& r, const QColor& colour)
{
    painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), colour);
    painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), colour);
    // The sides leave out the corner rows the first two fills have painted: for a rectangle of
    // rows 5 to 14 they cover rows 6 to 13.
    painter->fillRect(QRect(r.left(), r.top() + 1, 1, r.height() - 2), colour);
    painter->fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 2), colour);
}

class SolidScrollBarStyle : public QProxyStyle {
public:
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_ScrollBar || !bar || bar->orientation != Qt::Vertical || option->rect.height() < kTallFill) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        // A bar with its groove covers its rectangle: the last one drawn is kept as a picture and
        // shown again while nothing it shows has changed.
        if (!(bar->subControls & SC_ScrollBarGroove)) {
            // Without the groove some pixels may stay unpainted, and a pixmap would carry those
            // along, so the parts go straight to the painter.
            drawTall(bar, painter, widget);
            return;
        }
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QRect slider = proxy()->subControlRect(control, bar, SC_ScrollBarSlider, widget);
        // The slider is taken relative to the bar's corner, so the same bar drawn at another
        // position still matches. The picture stays null in the key.
        const Drawn key{option->rect.size(), slider.translated(-option->rect.topLeft()), int(bar->subControls),
                        int(bar->activeSubControls), int(bar->state), bar->palette.cacheKey(), bar->maximum > bar->minimum,
                        bar->direction, ratio, {}};
        if (drawn_.picture.isNull() || !drawn_.Same(key)) {
            drawn_ = key;
            drawn_.picture = QPixmap(option->rect.size() * ratio);
            drawn_.picture.setDevicePixelRatio(ratio);
            // The pixmap has its own origin, so a copy of the option is moved to (0, 0); drawTall
            // works out the slider again from that copy.
            QStyleOptionSlider at(*bar);
            at.rect.moveTopLeft(QPoint(0, 0));
            QPainter into(&drawn_.picture);
            drawTall(&at, &into, widget);
        }
        painter->drawPixmap(option->rect.topLeft(), drawn_.picture);
    }

private:
    // What a tall bar's picture shows, and the picture.
    struct Drawn {
        QSize size;
        QRect slider;
        int subControls = 0, active = 0, state = 0;
        qint64 palette = 0;
        bool range = false;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        qreal ratio = 1;
        QPixmap picture;
        bool Same(const Drawn& o) const
        {
            // Anything new that drawTall lets affect the look must be added to the key and
            // compared here, or an outdated picture would be shown.
            return size == o.size && slider == o.slider && subControls == o.subControls && active == o.active &&
                   state == o.state && palette == o.palette && range == o.range && direction == o.direction &&
                   ratio == o.ratio;
        }
    };
    // Mutable because the style's drawing methods are const.
    mutable Drawn drawn_;

    void drawTall(const QStyleOptionSlider* bar, QPainter* painter, const QWidget* widget) const
    {
        const ComplexControl control = CC_ScrollBar;
        const QStyleOptionComplex* option = bar;
        const QPalette& palette = option->palette;
        const QColor button = palette.button().color();
        const QColor groove = button.darker(105);
        const QColor outline = palette.window().color().darker(140);
        const QRect r = option->rect;
        if (bar->subControls & SC_ScrollBarGroove) {
            painter->fillRect(r, groove);
            painter->fillRect(QRect(r.left(), r.top(), 1, r.height()), Over(outline, 180, groove));
        }
        const QRect slider = proxy()->subControlRect(control, bar, SC_ScrollBarSlider, widget);
        // With maximum equal to minimum there is nothing to scroll, and only the groove and arrows
        // are drawn.
        if ((bar->subControls & SC_ScrollBarSlider) && slider.isValid() && bar->maximum > bar->minimum) {
            // Pressed and hovered count only when the slider is the active part, so a press on an
            // arrow does not darken it. Pressed wins over hovered.
            const bool down = (bar->state & State_Sunken) && (bar->activeSubControls & SC_ScrollBarSlider);
            const bool over = (bar->state & State_MouseOver) && (bar->activeSubControls & SC_ScrollBarSlider);
            const QColor face = down ? button.darker(110) : over ? button.lighter(110) : button.lighter(104);
            painter->fillRect(slider, face);
            Outline(painter, slider, Over(outline, 180, face));
        }
        // The arrow buttons are small: the style draws them.
        QStyleOptionSlider arrows(*bar);
        // The groove and slider are masked out so that the style does not paint over those above.
        // The call names QProxyStyle because this class's own override would come back here
        // without end: an option without a groove leads to drawTall.
        arrows.subControls &= SC_ScrollBarAddLine | SC_ScrollBarSubLine;
        if (arrows.subControls)
            QProxyStyle::drawComplexControl(control, &arrows, painter, widget);
    }
};

SolidScrollBarStyle* Style()
{
    // One for the application, made on the first use and gone with it.
    static QPointer<SolidScrollBarStyle> style;
    // The pointer turns null when the application object deletes the style, so a later use makes a
    // new one.
    if (!style) {
        style = new SolidScrollBarStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

} // namespace

void UseSolidScrollBars(QAbstractScrollArea* area)
{
    // setStyle does not take ownership, which lets many bars share one style.
    area->verticalScrollBar()->setStyle(Style());
    area->horizontalScrollBar()->setStyle(Style());
}

} // namespace ui
