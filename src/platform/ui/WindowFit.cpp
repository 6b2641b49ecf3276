#include "platform/ui/WindowFit.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRect>
#include <QScreen>
#include <algorithm>

namespace ui {

namespace {

constexpr const char* kWatchedProperty = "_uiComboWatched";
constexpr const char* kWidestProperty = "_uiComboWidest";   // pixels of the widest item not too long

// Looks at the items first..last: notes the widest of those not too long, and sizes the
// combo box for it once one is too long.
void LookAtItems(QComboBox* combo, int first, int last)
{
    const QFontMetrics metrics = combo->fontMetrics();
    int widest = combo->property(kWidestProperty).toInt();
    bool tooLong = false;
    for (int i = std::max(0, first); i <= last && i < combo->count(); ++i) {
        const QString text = combo->itemText(i);
        if (text.size() > kLongTextChars)
            tooLong = true;
        else
            widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    combo->setProperty(kWidestProperty, widest);
    // The size Qt gives then is counted in characters as wide as "X", with room for an icon.
    const int perChar = std::max(1, metrics.horizontalAdvance(QLatin1Char('X')));
    const int text = std::max(0, widest - combo->iconSize().width() - 4);
    const int chars = std::max(1, (text + perChar - 1) / perChar);
    const bool sized = combo->sizeAdjustPolicy() == QComboBox::AdjustToMinimumContentsLengthWithIcon;
    if (sized && combo->minimumContentsLength() < chars)
        combo->setMinimumContentsLength(chars);   // a wider item that is not too long
    else if (!sized && tooLong) {
        combo->setMinimumContentsLength(chars);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
}

} // namespace

void KeepComboNarrow(QComboBox* combo)
{
    if (!combo || combo->property(kWatchedProperty).toBool())
        return;
    combo->setProperty(kWatchedProperty, true);
    if (combo->sizeAdjustPolicy() == QComboBox::AdjustToMinimumContentsLengthWithIcon)
        return;   // its window sized it
    LookAtItems(combo, 0, combo->count() - 1);
    QAbstractItemModel* model = combo->model();
    QObject::connect(model, &QAbstractItemModel::rowsInserted, combo,
                     [combo](const QModelIndex& parent, int first, int last) {
                         if (!parent.isValid())
                             LookAtItems(combo, first, last);
                     });
    QObject::connect(model, &QAbstractItemModel::dataChanged, combo,
                     [combo](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                         if (!topLeft.parent().isValid())
                             LookAtItems(combo, topLeft.row(), bottomRight.row());
                     });
    QObject::connect(model, &QAbstractItemModel::modelReset, combo,
                     [combo] { LookAtItems(combo, 0, combo->count() - 1); });
}

namespace {

// Whether a layout of the widget's parent (or a layout nested in one) places the widget.
bool ManagedByLayout(const QWidget* w)
{
    const QWidget* parent = w->parentWidget();
    if (!parent)
        return false;
    for (const QLayout* top : parent->findChildren<QLayout*>())
        if (top->indexOf(const_cast<QWidget*>(w)) >= 0)
            return true;
    return false;
}

} // namespace

void KeepDateWhole(QDateTimeEdit* box)
{
    if (!box)
        return;
    for (const QWidget* p = box->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p))
            return;
    // A layout gives a box the width its date needs whenever the window has room for it.
    if (ManagedByLayout(box))
        return;
    // The wider of the texts of its earliest and latest dates, with the box's frame and buttons.
    const int whole = box->minimumSizeHint().width();
    if (box->minimumWidth() < whole)
        box->setMinimumWidth(whole);
}

QRect WindowRoom(const QWidget* window)
{
    if (auto* sub = qobject_cast<const QMdiSubWindow*>(window); sub && sub->mdiArea())
        return sub->mdiArea()->viewport()->rect();
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

bool FitWindow(QWidget* window)
{
    if (!window)
        return true;
    const QRect room = WindowRoom(window);
    if (room.isEmpty())
        return true;
    const bool sub = qobject_cast<QMdiSubWindow*>(window) != nullptr;
    // The frame around the client area of a top-level window (an MDI sub-window's geometry
    // is its frame already).
    const QRect frame = sub ? window->geometry() : window->frameGeometry();
    const QSize margins = frame.size() - window->size();
    // Moved so that the whole frame is in the room.
    const auto moveInside = [window, room, sub] {
        const QRect now = sub ? window->geometry() : window->frameGeometry();
        QPoint at = now.topLeft();
        at.setX(std::max(room.left(), std::min(at.x(), room.right() + 1 - now.width())));
        at.setY(std::max(room.top(), std::min(at.y(), room.bottom() + 1 - now.height())));
        if (at != now.topLeft())
            window->move(at);
    };
    if (frame.width() <= room.width() && frame.height() <= room.height()) {
        moveInside();
        return true;
    }

    // One line of text wider than a third of the room gives up its width.
    const int labelRoom = room.width() / 3;
    const auto labels = window->findChildren<QLabel*>();
    for (QLabel* label : labels) {
        if (!label->wordWrap() && label->minimumSizeHint().width() > labelRoom)
            label->setMinimumWidth(labelRoom);
    }
    // The layouts take the labels' new widths before the window is resized.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QSize fitted(std::min(window->width(), room.width() - margins.width()),
                       std::min(window->height(), room.height() - margins.height()));
    window->resize(fitted);
    moveInside();
    const QRect now = sub ? window->geometry() : window->frameGeometry();
    return now.width() <= room.width() && now.height() <= room.height();
}

} // namespace ui
