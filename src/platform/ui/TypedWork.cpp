/*
 * Protects unsaved work by comparing control values and by asking before Escape or a close.
 * TypedWork sets a fresh list of the window's values against the one Mark took, and its answer can
 * serve as the typed callback of either guard. Each guard is a named child of its window: the free
 * functions find it by that name, and it is deleted with the window. The close guard also filters
 * the window's events and remembers a Yes, so a question asked early through MayClose is not
 * repeated by the close event.
 */
#include "platform/ui/TypedWork.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

namespace ui {

namespace {

constexpr const char* kEscapeGuard = "ui_EscapeGuard";

// The question a window's Escape asks, kept as a child of the window.
class EscapeGuard : public QObject {
public:
    EscapeGuard(QWidget* window, std::function<bool()> typed) : QObject(window), typed_(std::move(typed))
    {
        setObjectName(QLatin1String(kEscapeGuard));
    }
    bool MayDiscard() const
    {
        // An empty callback, or one that returns false, lets Escape through without a question.
        return !typed_ || !typed_() || AskDiscard(QStringLiteral("Are uou sure to exit?"));
    }

private:
    std::function<bool()> typed_;
};

constexpr const char* kCloseGuard = "ui_CloseGuard";

// The question every close of a window asks, kept as a child of the window. A close agreed
// holds until the window shows again, or until a close refused after it leaves it shown.
class CloseGuard : public QObject {
public:
    CloseGuard(QWidget* window, std::function<bool()> typed, std::function<bool()> ask)
        : QObject(window), window_(window), typed_(std::move(typed)), ask_(std::move(ask))
    {
        setObjectName(QLatin1String(kCloseGuard));
        window->installEventFilter(this);
    }
    bool MayClose()
    {
        // (A minimized frame hides the window inside it: the frame tells whether it is gone.)
        auto* sub = qobject_cast<QMdiSubWindow*>(window_->parentWidget());
        // typed_ comes last, so it is not called for a window that is already agreed or hidden.
        if (agreed_ || (sub ? sub->isHidden() : window_->isHidden()) || !typed_ || !typed_())
            return true;
        if (sub && sub->mdiArea()) {
            if (sub->isMinimized())
                sub->showNormal();
            sub->mdiArea()->setActiveSubWindow(sub);
        }
        // A missing ask_ counts as a Yes. A No leaves agreed_ false, so the next close asks again.
        agreed_ = !ask_ || ask_();
        return agreed_;
    }
    void Agree(bool agreed) { agreed_ = agreed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_)
            return false;
        if (event->type() == QEvent::Show)
            agreed_ = false;
        if (event->type() != QEvent::Close)
            return false;
        if (!MayClose()) {
            // ignore() tells the sender that the close is refused; returning true keeps the event
            // from the window's own close handler.
            event->ignore();
            return true;
        }
        // Refused later on (the window's own unload said no): the next close asks again.
        QTimer::singleShot(0, this, [this] {
            // This runs from the event loop, after the close event has been handled, so a window
            // still visible then was not closed.
            if (window_->isVisible())
                agreed_ = false;
        });
        return false;
    }

private:
    // Not owned: the window is this object's parent.
    QWidget* window_;
    std::function<bool()> typed_;
    std::function<bool()> ask_;
    bool agreed_ = false;
};

CloseGuard* FindCloseGuard(const QWidget* window)
{
    // The cast rests on the name alone, so no other direct child of a window may carry it.
    return window ? static_cast<CloseGuard*>(window->findChild<QObject*>(QLatin1String(kCloseGuard), Qt::FindDirectChildrenOnly))
                  : nullptr;
}

} // namespace

void TypedWork::Mark()
{
    marked_ = Now();
}

bool TypedWork::Typed() const
{
    // Values are compared by text and position: a box changed from 5 to 7 and back to 5 counts as
    // untouched, while an added grid row counts as typed.
    return Now() != marked_;
}

QStringList TypedWork::Now() const
{
    QStringList values;
    // Without a window both lists are empty, so Typed is false.
    if (!window_)
        return values;
    // The controls inside another (a combo box's own box, a grid's cell editor) are read
    // through it.
    auto inside = [this](const QWidget* w) {
        // The walk goes up through every parent below the window, so a box nested several levels
        // deep in a combo box is still skipped and its text is not listed twice.
        for (const QWidget* p = w->parentWidget(); p && p != window_; p = p->parentWidget())
            if (qobject_cast<const FlexGrid*>(p) || qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p))
                return true;
        return false;
    };
    for (QWidget* w : window_->findChildren<QWidget*>()) {
        if (inside(w))
            continue;
        if (auto* grid = qobject_cast<FlexGrid*>(w)) {
            // Fixed rows and columns are skipped, so a changed heading there does not count as
            // typing.
            for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
                for (int c = grid->FixedCols(); c < grid->Cols(); ++c)
                    values << grid->TextMatrix(r, c);
        } else if (auto* box = qobject_cast<QLineEdit*>(w)) {
            values << box->text();
        } else if (auto* list = qobject_cast<QComboBox*>(w)) {
            values << list->currentText();
        } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
            values << spin->text();
        } else if (auto* button = qobject_cast<QAbstractButton*>(w); button && button->isCheckable()) {
            // Plain push buttons hold no value; a checkable one adds "1" or "0".
            values << QString::number(button->isChecked());
        } else if (auto* text = qobject_cast<QTextEdit*>(w)) {
            values << text->toPlainText();
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
            values << plain->toPlainText();
        }
    }
    return values;
}

void AskBeforeEscape(QWidget* window, std::function<bool()> typed)
{
    // The old guard goes first, so calling this again replaces the callback instead of leaving two
    // guards under one name.
    delete window->findChild<EscapeGuard*>(QLatin1String(kEscapeGuard), Qt::FindDirectChildrenOnly);
    new EscapeGuard(window, std::move(typed));
}

void AskBeforeClose(QWidget* window, std::function<bool()> typed, std::function<bool()> ask)
{
    // Deleting the old guard also removes its event filter, and the new one starts with no close
    // agreed.
    delete FindCloseGuard(window);
    new CloseGuard(window, std::move(typed), std::move(ask));
}

bool MayClose(QWidget* window)
{
    CloseGuard* guard = FindCloseGuard(window);
    return !guard || guard->MayClose();
}

void CloseAgreed(QWidget* window, bool agreed)
{
    // Sets the answer without asking; a window without a guard is left as it is.
    if (CloseGuard* guard = FindCloseGuard(window))
        guard->Agree(agreed);
}

bool AskDiscard(const QString& text, const QString& title)
{
    return MsgBox(text, vbYesNo + vbQuestion + vbDefaultButton2, title) == vbYes;
}

bool EscapeMayDiscard(QWidget* window)
{
    const auto* guard =
        window ? window->findChild<EscapeGuard*>(QLatin1String(kEscapeGuard), Qt::FindDirectChildrenOnly) : nullptr;
    return !guard || guard->MayDiscard();
}

} // namespace ui
