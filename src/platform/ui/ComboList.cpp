#include "platform/ui/ComboList.h"

#include <QAbstractItemView>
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
    TypedListKeys(QComboBox* combo, QCompleter* completer) : QObject(completer), combo_(combo), completer_(completer)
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
        if (highlighted.isValid() && (moved_ || !combo_->lineEdit()->text().isEmpty())) {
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
    bool moved_ = false;
};

} // namespace

void ListFollowsTyping(QComboBox* combo)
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
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionColumn(combo->modelColumn());
    auto* keys = new TypedListKeys(combo, completer);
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
