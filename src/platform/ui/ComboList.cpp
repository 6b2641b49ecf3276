#include "platform/ui/ComboList.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace ui {

namespace {

constexpr const char* kFollows = "ui_ListFollowsTyping";

// Enter on the list under an editable combo: the highlighted item is taken (an item the
// typing found, or one the arrow keys moved to; an empty box finds none), else the text as
// typed; then the combo gets the Enter as if the list had not been open.
class TypedListKeys : public QObject {
public:
    TypedListKeys(QComboBox* combo, QCompleter* completer, bool namesOnly)
        : QObject(completer), combo_(combo), completer_(completer), namesOnly_(namesOnly)
    {
        connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this] { moved_ = false; });
    }
    // The list dropped open: nothing walked to yet.
    void Dropped() { moved_ = false; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !combo_)
            return false;
        QAbstractItemView* list = completer_->popup();
        if (watched != list || !list->isVisible())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            moved_ = true;
            return false;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            break;
        default:
            return false;
        }
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        const QModelIndex highlighted = list->currentIndex();
        list->hide();
        // The box has the focus again before the Enter moves it on, so leaving it is seen as
        // leaving it (its check runs).
        if (QApplication::focusWidget() != combo_ && combo_->isVisible() && combo_->isEnabled())
            combo_->setFocus(Qt::PopupFocusReason);
        if (namesOnly_ && !(highlighted.isValid() && moved_)) {
            // A name is taken only as typed whole (trimmed, any case); a part of one stays as
            // typed, for the box's check to refuse.
            const QString typed = combo_->lineEdit()->text().trimmed();
            const int row = typed.isEmpty() ? -1 : combo_->findText(typed, Qt::MatchFixedString);
            if (row >= 0) {
                combo_->setCurrentIndex(row);
                combo_->setEditText(combo_->itemText(row));
                emit combo_->activated(row);
                emit combo_->textActivated(combo_->itemText(row));
            }
        } else if (highlighted.isValid() && (moved_ || !combo_->lineEdit()->text().isEmpty())) {
            const QString text = completer_->completionModel()->data(highlighted).toString();
            const int row = combo_->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
            if (row >= 0)
                combo_->setCurrentIndex(row);
            combo_->setEditText(text);
            if (row >= 0) {
                emit combo_->activated(row);
                emit combo_->textActivated(text);
            }
        }
        QKeyEvent enter(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
        QCoreApplication::sendEvent(combo_, &enter);
        return true;
    }

private:
    QPointer<QComboBox> combo_;
    QCompleter* completer_;
    bool namesOnly_;
    bool moved_ = false;
};

} // namespace

void ListFollowsTyping(QComboBox* combo, ListTakes takes)
{
    if (!combo || !combo->isEditable() || !combo->lineEdit())
        return;
    QCompleter* completer = combo->completer();
    if (!completer) {
        completer = new QCompleter(combo->model(), combo);
        combo->setCompleter(completer);
    }
    if (completer->property(kFollows).toBool())
        return;
    completer->setProperty(kFollows, true);
    const bool namesOnly = takes == ListTakes::NamesOnly;
    // Names only: the list holds the names that begin with the typing, none highlighted until
    // an arrow key moves to one.
    completer->setCompletionMode(namesOnly ? QCompleter::PopupCompletion : QCompleter::UnfilteredPopupCompletion);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionColumn(combo->modelColumn());
    auto* keys = new TypedListKeys(combo, completer, namesOnly);
    keys->setObjectName(QLatin1String(kFollows));
    completer->popup()->installEventFilter(keys);
}

void DropList(QComboBox* combo)
{
    if (!combo)
        return;
    if (!combo->isEditable() || !combo->lineEdit()) {
        combo->showPopup();
        return;
    }
    ListFollowsTyping(combo);
    QCompleter* completer = combo->completer();
    if (auto* keys = completer->findChild<TypedListKeys*>(QLatin1String(kFollows), Qt::FindDirectChildrenOnly))
        keys->Dropped();
    completer->setCompletionPrefix(combo->lineEdit()->text());
    completer->complete();
}

} // namespace ui
