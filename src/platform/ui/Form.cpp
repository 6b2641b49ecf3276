/*
 * Gives windows their Escape and Enter buttons, a tab order taken from their layouts, and one way
 * to close. The buttons are held by a ButtonShortcut, a child of the window found again by its
 * object name, so setting a button replaces that child and asking for one reads it. Closing runs
 * from Unload through the window's close event, where a Form first asks QueryUnload, then drops
 * open cell edits, and emits Unloaded last.
 */
#include "platform/ui/Form.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/Tag.h"
#include "platform/ui/TypedWork.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>

#include <algorithm>
#include <tuple>

namespace ui {

namespace {

constexpr const char* kCancelShortcut = "ui_CancelShortcut";
constexpr const char* kDefaultShortcuts = "ui_DefaultShortcut";

bool CanPress(const QAbstractButton* button)
{
    return button && button->isVisible() && button->isEnabled();
}

// The shortcuts of a window's cancel or default buttons; they remember the buttons, and
// press the first that can be pressed.
class ButtonShortcut : public QObject {
public:
    // Null buttons are skipped, so a list may name a button the window lacks. The window becomes
    // the parent and must not be null.
    ButtonShortcut(QWidget* window, std::initializer_list<QAbstractButton*> buttons, bool isDefault)
        : QObject(window), isDefault_(isDefault)
    {
        for (QAbstractButton* b : buttons)
            if (b)
                buttons_.append(b);
        setObjectName(QLatin1String(isDefault ? kDefaultShortcuts : kCancelShortcut));
        // Qt tells the main Enter key (Key_Return) from the keypad's (Key_Enter), so the default
        // button needs both.
        const QList<QKeySequence> keys = isDefault
            ? QList<QKeySequence>{QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}
            : QList<QKeySequence>{QKeySequence(Qt::Key_Escape)};
        for (const QKeySequence& key : keys) {
            auto* shortcut = new QShortcut(key, window);
            // Active while the window is; Qt limits it to the active one of several MDI
            // children, so each child's Escape presses its own button.
            shortcut->setContext(Qt::WindowShortcut);
            connect(shortcut, &QShortcut::activated, this, [this] { Press(); });
            shortcuts_.append(shortcut);
        }
    }
    // The shortcuts are children of the window, not of this object. Left behind when a button is
    // replaced, they would share a key with the new ones, and Qt activates neither of two
    // ambiguous shortcuts.
    ~ButtonShortcut() override { qDeleteAll(shortcuts_); }

    QAbstractButton* button() const
    {
        // A button deleted since leaves a null QPointer, which CanPress turns down.
        for (const QPointer<QAbstractButton>& b : buttons_)
            if (CanPress(b))
                return b;
        return buttons_.isEmpty() ? nullptr : buttons_.first().data();
    }

private:
    void Press()
    {
        if (isDefault_) {
            // Enter on a push button of the window presses that button.
            auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
            // A focused button that is itself in the list, or is disabled, falls through to the
            // usual choice below.
            if (focused && !buttons_.contains(focused) && parentWidget()->isAncestorOf(focused)
                && CanPress(focused)) {
                focused->click();
                return;
            }
        }
        QAbstractButton* b = button();
        // button() falls back to the first button even when it is hidden or disabled, so the check
        // is repeated here.
        if (!CanPress(b))
            return;
        // Only Escape asks this; on a refusal the key does nothing.
        if (!isDefault_ && !EscapeMayDiscard(parentWidget()))
            return;
        b->click();
    }
    QWidget* parentWidget() const { return static_cast<QWidget*>(parent()); }

    QList<QPointer<QAbstractButton>> buttons_;
    bool isDefault_;
    QList<QShortcut*> shortcuts_;
};

// The cast is unchecked, so no other direct child of a window may carry these two names. Only
// direct children are searched, which keeps a nested form's shortcut from being taken for the
// window's own.
ButtonShortcut* FindShortcut(const QWidget* window, const char* name)
{
    if (!window)
        return nullptr;
    return static_cast<ButtonShortcut*>(
        window->findChild<QObject*>(QLatin1String(name), Qt::FindDirectChildrenOnly));
}

void SetButtons(QWidget* window, std::initializer_list<QAbstractButton*> buttons, bool isDefault)
{
    if (!window)
        return;
    // The old object goes first, or FindShortcut could still return it. When every button given is
    // null nothing replaces it, which is how nullptr removes a button.
    delete FindShortcut(window, isDefault ? kDefaultShortcuts : kCancelShortcut);
    bool any = false;
    for (QAbstractButton* b : buttons)
        any = any || b;
    if (any)
        new ButtonShortcut(window, buttons, isDefault);
    if (isDefault)
        for (QAbstractButton* b : buttons)
            if (auto* push = qobject_cast<QPushButton*>(b))
                push->setDefault(true);
}

// The widgets of a layout, in the order the layout shows them: a control holding a layout of
// its own at its place, followed by its widgets.
void LaidOutWidgets(QLayout* layout, QList<QWidget*>& out)
{
    if (!layout)
        return;
    QList<QLayoutItem*> items;
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        struct Placed {
            int row, col;
            QLayoutItem* item;
        };
        QList<Placed> placed;
        for (int i = 0; i < grid->count(); ++i) {
            int row = 0, col = 0, rowSpan = 0, colSpan = 0;
            grid->getItemPosition(i, &row, &col, &rowSpan, &colSpan);
            placed.append({row, col, grid->itemAt(i)});
        }
        // A grid layout counts its items in the order they were added. Items added at (1,0),
        // (0,1), (0,0) come out as (0,0), (0,1), (1,0); those sharing a cell keep their order of
        // adding.
        std::stable_sort(placed.begin(), placed.end(),
                         [](const Placed& a, const Placed& b) { return std::tie(a.row, a.col) < std::tie(b.row, b.col); });
        for (const Placed& p : placed)
            items.append(p.item);
    } else {
        for (int i = 0; i < layout->count(); ++i)
            items.append(layout->itemAt(i));
    }
    // Spacers are neither layout nor widget and drop out here.
    for (QLayoutItem* item : items) {
        if (QLayout* inner = item->layout()) {
            LaidOutWidgets(inner, out);
        } else if (QWidget* w = item->widget()) {
            out.append(w);
            if (w->layout())
                LaidOutWidgets(w->layout(), out);
        }
    }
}

// Tests one bit, so StrongFocus and WheelFocus pass, while ClickFocus and NoFocus do not.
bool TakesTab(const QWidget* w)
{
    return (w->focusPolicy() & Qt::TabFocus) != 0;
}

} // namespace

void TabOrderAsLaidOut(QWidget* window)
{
    QList<QWidget*> widgets;
    LaidOutWidgets(window->layout(), widgets);
    QWidget* previous = nullptr;
    for (qsizetype i = 0; i < widgets.size(); ++i) {
        QWidget* w = widgets[i];
        if (TakesTab(w)) {
            // Links neighbours front to back: for A, B, C the calls are (A, B), then (B, C).
            if (previous)
                QWidget::setTabOrder(previous, w);
            previous = w;
            continue;
        }
        // A caption with a mnemonic ("&Party") names the control laid out after it: without
        // that buddy it would show its "&" and its Alt+letter would go nowhere.
        auto* label = qobject_cast<QLabel*>(w);
        if (!label || label->buddy() || QKeySequence::mnemonic(label->text()).isEmpty())
            continue;
        for (qsizetype j = i + 1; j < widgets.size(); ++j)
            if (TakesTab(widgets[j])) {
                label->setBuddy(widgets[j]);
                break;
            }
    }
}

void SetCancelButton(QWidget* window, QAbstractButton* button)
{
    SetButtons(window, {button}, false);
}

void SetCancelButtons(QWidget* window, std::initializer_list<QAbstractButton*> buttons)
{
    SetButtons(window, buttons, false);
}

QAbstractButton* CancelButton(const QWidget* window)
{
    ButtonShortcut* shortcut = FindShortcut(window, kCancelShortcut);
    return shortcut ? shortcut->button() : nullptr;
}

void SetDefaultButton(QWidget* window, QAbstractButton* button)
{
    // The old button has to be read before SetButtons replaces the object that remembers it.
    if (auto* old = qobject_cast<QPushButton*>(DefaultButton(window)); old && old != button)
        old->setDefault(false);
    SetButtons(window, {button}, true);
}

QAbstractButton* DefaultButton(const QWidget* window)
{
    ButtonShortcut* shortcut = FindShortcut(window, kDefaultShortcuts);
    return shortcut ? shortcut->button() : nullptr;
}

QPushButton* NamedButton(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons)
{
    // The row has no parent yet; the caller adds it to a layout, which then owns it.
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons)
        row->addWidget(b);
    return row;
}

bool Unload(QWidget* window)
{
    if (!window)
        return true;
    // A sub-window closes its inner widget first and stays open if that refuses, so QueryUnload
    // still decides.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        sub && sub->widget() == window) {
        return sub->close();
    }
    return window->close();
}

Form::Form(QWidget* parent)
    : QWidget(parent)
{
}

QString Form::Tag() const
{
    return ui::Tag(this);
}

void Form::SetTag(const QString& tag)
{
    ui::SetTag(this, tag);
}

void Form::closeEvent(QCloseEvent* event)
{
    // A refused close returns before any cell edit is touched, so the user can go on typing.
    if (!QueryUnload()) {
        event->ignore();
        return;
    }
    event->accept();
    // What a cell editor holds goes with the window: no check of the cell runs, and no box
    // shows, as the closing window hides and its editor loses the focus.
    for (FlexGrid* grid : findChildren<FlexGrid*>())
        grid->CancelEdit();
    emit Unloaded();
}

void Form::MoveFrame(int leftTwips, int topTwips)
{
    // A form embedded in another widget has no frame of its own and stays where it is. Positions
    // round to the nearest pixel: 100 twips give (100 + 7) / 15 = 7.
    QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : (isWindow() ? this : nullptr);
    if (frame)
        frame->move(TwipsToPixels(leftTwips), TwipsToPixels(topTwips));
}

} // namespace ui
