#include "platform/ui/TypedWork.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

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
        return !typed_ || !typed_() || AskDiscard(QStringLiteral("Are uou sure to exit?"));
    }

private:
    std::function<bool()> typed_;
};

} // namespace

void TypedWork::Mark()
{
    marked_ = Now();
}

bool TypedWork::Typed() const
{
    return Now() != marked_;
}

QStringList TypedWork::Now() const
{
    QStringList values;
    if (!window_)
        return values;
    // The controls inside another (a combo box's own box, a grid's cell editor) are read
    // through it.
    auto inside = [this](const QWidget* w) {
        for (const QWidget* p = w->parentWidget(); p && p != window_; p = p->parentWidget())
            if (qobject_cast<const FlexGrid*>(p) || qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p))
                return true;
        return false;
    };
    for (QWidget* w : window_->findChildren<QWidget*>()) {
        if (inside(w))
            continue;
        if (auto* grid = qobject_cast<FlexGrid*>(w)) {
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
    delete window->findChild<EscapeGuard*>(QLatin1String(kEscapeGuard), Qt::FindDirectChildrenOnly);
    new EscapeGuard(window, std::move(typed));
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
