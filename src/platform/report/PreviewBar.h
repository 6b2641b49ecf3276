#pragma once

// The print preview's tool bar widgets: the row of drawn buttons (PreviewBar), the page label
// and Close, each keeping what it measured once a process. Used by ReportPreview.cpp alone.

#include <QAction>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QStaticText>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace report::previewbar {

// What a widget of the tool bar measures for each text it shows (its sizes) and the text laid
// out, kept once a process (again for another font or other margins): a label or a tool
// button measures and shapes its text anew in every preview, before the first screen and again
// at each paint.
template <class Sizes>
class KeptTexts {
public:
    struct Kept {
        Sizes sizes;
        QStaticText text;
    };
    // The widget's text's, `measure()` giving its sizes the first time.
    template <class Measure>
    const Kept& Of(const QWidget& widget, const QString& text, const Measure& measure)
    {
        widget.ensurePolished();   // the font the widget measures in is the polished one
        if (font_ != widget.font() || margins_ != widget.contentsMargins() || kept_.size() > 256) {
            font_ = widget.font();
            margins_ = widget.contentsMargins();
            kept_.clear();
        }
        auto found = kept_.find(text);
        if (found == kept_.end()) {
            QStaticText laid(text);
            laid.setTextFormat(Qt::PlainText);
            laid.prepare(QTransform(), font_);
            found = kept_.emplace(text, Kept{measure(), laid}).first;
        }
        return found->second;
    }

private:
    QFont font_;
    QMargins margins_;
    std::map<QString, Kept> kept_;
};

// A one-line text drawn in the brush centred in the rectangle, as a style's drawItemText
// centres it.
void DrawCentred(QWidget* widget, const QRect& r, const QBrush& brush, const QStaticText& text)
{
    const QSizeF size = text.size();
    QPainter painter(widget);
    painter.setPen(QPen(brush, painter.pen().widthF()));
    painter.drawStaticText(QPointF(r.left() + (r.width() - size.width()) / 2, r.top() + (r.height() - size.height()) / 2),
                           text);
}

// The page label ("Page 1 of 3+"), its sizes and text kept (KeptTexts). Drawn as a label draws
// an enabled plain text centred in it; disabled, or with a frame, margin or indent, it is drawn
// by the label itself.
class PageLabel : public QLabel {
public:
    explicit PageLabel(QWidget* parent) : QLabel(parent)
    {
        setAlignment(Qt::AlignCenter);
        setTextFormat(Qt::PlainText);
    }

    QSize sizeHint() const override { return known().sizes.first; }
    QSize minimumSizeHint() const override { return known().sizes.second; }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (!isEnabled() || frameWidth() != 0 || margin() != 0 || indent() > 0 || alignment() != Qt::AlignCenter ||
            text().isEmpty()) {
            QLabel::paintEvent(event);
            return;
        }
        QStyleOption opt;
        opt.initFrom(this);
        DrawCentred(this, contentsRect(), opt.palette.brush(foregroundRole()), known().text);
    }

private:
    using Texts = KeptTexts<std::pair<QSize, QSize>>;   // the size hint and the least size
    const Texts::Kept& known() const
    {
        static Texts texts;
        return texts.Of(*this, text(), [this] { return std::pair(QLabel::sizeHint(), QLabel::minimumSizeHint()); });
    }
};

// The Close button: a tool button of its action, its size and caption kept (KeptTexts). At rest
// (enabled, the mouse not on it, not pressed, without the focus) its caption is drawn as the
// tool button draws it; else the tool button draws itself.
class CloseButton : public QToolButton {
public:
    explicit CloseButton(QWidget* parent) : QToolButton(parent) {}

    QSize sizeHint() const override { return known().sizes; }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (!isEnabled() || !autoRaise() || underMouse() || isDown() || isChecked() || hasFocus() || !icon().isNull() ||
            menu() || text().isEmpty() || text().contains(QLatin1Char('&'))) {
            QToolButton::paintEvent(event);
            return;
        }
        QStyleOptionToolButton opt;
        initStyleOption(&opt);
        DrawCentred(this, rect(), opt.palette.brush(QPalette::ButtonText), known().text);
    }

private:
    using Texts = KeptTexts<QSize>;
    const Texts::Kept& known() const
    {
        static Texts texts;
        return texts.Of(*this, text(), [this] { return QToolButton::sizeHint(); });
    }
};

// The tool bar's row: the buttons of its actions drawn by the row itself, each the caption a
// tool button of the action shows (its icon text) laid out and painted by the row (a tool
// button's panel under the one the mouse is on or presses), its action triggered by a click and
// its tip shown over it; widgets of their own (the page label, Close) placed in the row between
// them. One widget where a tool button each would be made, polished, measured and painted
// before a preview's first screen; the captions' sizes and texts are measured and laid out once
// a process.
class PreviewBar : public QWidget {
public:
    explicit PreviewBar(QWidget* parent) : QWidget(parent)
    {
        setMouseTracking(true);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // The row fills its own background (paintEvent).
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // The action's button, `gap` pixels after the item before it.
    void AddButton(QAction* action, int gap = 0)
    {
        items_.push_back({action, nullptr, gap, right_, {}});
        connect(action, &QAction::changed, this, [this] {
            drawn_ = QPixmap();
            update();
        });
    }
    // A widget of its own in the row.
    void AddWidget(QWidget* widget, int gap = 0) { items_.push_back({nullptr, widget, gap, right_, {}}); }
    // The items after this go to the row's right end.
    void AddStretch() { right_ = true; }

    QSize sizeHint() const override
    {
        int width = 2 * kSide, height = 0;
        for (const Item& it : items_) {
            const QSize size = itemSize(it);
            width += it.gap + size.width() + kSpacing;
            height = std::max(height, size.height());
        }
        return {width, height + 2 * kTop};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        layOut();
    }

    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        layOut();
    }

    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        // At rest (no button under the mouse or pressed) the row is drawn once into a picture
        // of its own and shown from it, until its size, a button or its look changes.
        if (hovered_ < 0 && pressed_ < 0) {
            const qreal ratio = devicePixelRatioF();
            if (drawn_.isNull() || drawn_.size() != size() * ratio || drawn_.devicePixelRatio() != ratio) {
                drawn_ = QPixmap(size() * ratio);
                drawn_.setDevicePixelRatio(ratio);
                QPainter into(&drawn_);
                paintRow(into, rect());
            }
            painter.drawPixmap(event->rect(), drawn_, QRectF(QRectF(event->rect()).topLeft() * ratio, QSizeF(event->rect().size()) * ratio));
            return;
        }
        paintRow(painter, event->rect());
    }

    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange ||
            event->type() == QEvent::StyleChange || event->type() == QEvent::EnabledChange)
            drawn_ = QPixmap();
        QWidget::changeEvent(event);
    }

    // The background and the buttons in `area`.
    void paintRow(QPainter& painter, const QRect& area)
    {
        painter.fillRect(area, palette().brush(backgroundRole()));
        for (std::size_t i = 0; i < items_.size(); ++i) {
            const Item& it = items_[i];
            if (!it.action || !area.intersects(it.rect))
                continue;
            const bool enabled = it.action->isEnabled();
            if (enabled && (int(i) == hovered_ || int(i) == pressed_)) {
                QStyleOptionToolButton opt = option(it);
                opt.state |= QStyle::State_MouseOver | QStyle::State_Raised;
                if (int(i) == pressed_ && int(i) == hovered_)
                    opt.state |= QStyle::State_Sunken;
                opt.activeSubControls = QStyle::SC_ToolButton;
                style()->drawComplexControl(QStyle::CC_ToolButton, &opt, &painter, this);
                continue;
            }
            // The caption as a tool button's label draws it, centred, from its glyphs laid out once.
            const QStaticText& text = caption(it.action).text;
            const QSizeF size = text.size();
            painter.setPen(palette().color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
            painter.drawStaticText(QPointF(it.rect.left() + (it.rect.width() - size.width()) / 2,
                                           it.rect.top() + (it.rect.height() - size.height()) / 2),
                                   text);
        }
    }

    void mouseMoveEvent(QMouseEvent* event) override { hover(itemAt(event->position().toPoint())); }
    void leaveEvent(QEvent*) override { hover(-1); }
    void mousePressEvent(QMouseEvent* event) override
    {
        const int at = itemAt(event->position().toPoint());
        if (event->button() != Qt::LeftButton || at < 0 || !items_[std::size_t(at)].action->isEnabled())
            return QWidget::mousePressEvent(event);
        pressed_ = at;
        update(items_[std::size_t(at)].rect);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const int was = std::exchange(pressed_, -1);
        if (was < 0)
            return QWidget::mouseReleaseEvent(event);
        update(items_[std::size_t(was)].rect);
        if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint()) == was)
            items_[std::size_t(was)].action->trigger();
    }

    bool event(QEvent* event) override
    {
        // A widget of the row asks for another size (the page label's text grew): the row is
        // laid out again.
        if (event->type() == QEvent::LayoutRequest) {
            updateGeometry();
            layOut();
            return true;
        }
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            const int at = itemAt(help->pos());
            if (at >= 0)
                QToolTip::showText(help->globalPos(), items_[std::size_t(at)].action->toolTip(), this,
                                   items_[std::size_t(at)].rect);
            else
                QToolTip::hideText();
            return true;
        }
        return QWidget::event(event);
    }

private:
    static constexpr int kSide = 4, kTop = 2, kSpacing = 2;

    struct Item {
        QAction* action;
        QWidget* widget;
        int gap;
        bool right;
        QRect rect;
    };

    QStyleOptionToolButton option(const Item& it) const
    {
        QStyleOptionToolButton opt;
        opt.initFrom(this);
        opt.rect = it.rect;
        opt.text = it.action->iconText();
        opt.font = font();
        opt.toolButtonStyle = Qt::ToolButtonTextOnly;
        opt.subControls = QStyle::SC_ToolButton;
        opt.state |= QStyle::State_AutoRaise;
        if (!it.action->isEnabled())
            opt.state &= ~QStyle::State_Enabled;
        return opt;
    }

    // A button's size as a tool button of its caption takes it, and its caption laid out, each
    // once a process (again only for another font).
    struct Caption {
        QSize size;
        QStaticText text;
    };
    const Caption& caption(const QAction* action) const
    {
        static QFont font;
        static std::map<QString, Caption> known;
        if (font != this->font()) {
            font = this->font();
            known.clear();
        }
        const QString text = action->iconText();
        auto found = known.find(text);
        if (found == known.end()) {
            const QFontMetrics fm = fontMetrics();
            QSize size = fm.size(Qt::TextShowMnemonic, text);
            size.setWidth(size.width() + fm.horizontalAdvance(QLatin1Char(' ')) * 2);
            QStyleOptionToolButton opt = option(Item{const_cast<QAction*>(action), nullptr, 0, false, {}});
            opt.rect.setSize(size);
            QStaticText laid(text);
            laid.setTextFormat(Qt::PlainText);
            laid.prepare(QTransform(), font);
            found = known.emplace(text, Caption{style()->sizeFromContents(QStyle::CT_ToolButton, &opt, size, this), laid})
                        .first;
        }
        return found->second;
    }

    QSize itemSize(const Item& it) const
    {
        if (it.widget) {
            const QSize hint = it.widget->sizeHint();
            return {std::max(hint.width(), it.widget->minimumWidth()), hint.height()};
        }
        return caption(it.action).size;
    }

    void layOut()
    {
        std::vector<QRect> before;
        for (const Item& it : items_)
            before.push_back(it.rect);
        const int height = std::max(0, this->height() - 2 * kTop);
        int left = kSide, right = width() - kSide;
        // The right end's items from the last, each gap before the item it stands before.
        for (std::size_t i = items_.size(); i-- > 0;) {
            Item& it = items_[i];
            if (!it.right)
                break;
            const int w = itemSize(it).width();
            right -= w;
            it.rect = QRect(right, kTop, w, height);
            right -= kSpacing + it.gap;
        }
        for (Item& it : items_) {
            if (it.right)
                break;
            left += it.gap;
            const int w = itemSize(it).width();
            it.rect = QRect(left, kTop, w, height);
            left += w + kSpacing;
        }
        for (std::size_t i = 0; i < items_.size(); ++i) {
            const Item& it = items_[i];
            if (it.widget)
                it.widget->setGeometry(it.rect);
            // The row at rest is drawn again once a button has moved.
            if (it.rect != before[i])
                drawn_ = QPixmap();
        }
    }

    int itemAt(const QPoint& at) const
    {
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i].action && items_[i].rect.contains(at))
                return int(i);
        return -1;
    }

    void hover(int at)
    {
        if (at == hovered_)
            return;
        if (hovered_ >= 0)
            update(items_[std::size_t(hovered_)].rect);
        hovered_ = at;
        if (at >= 0)
            update(items_[std::size_t(at)].rect);
    }

    std::vector<Item> items_;
    bool right_ = false;
    int hovered_ = -1, pressed_ = -1;
    QPixmap drawn_;   // the row at rest, as last drawn
};

} // namespace report::previewbar
