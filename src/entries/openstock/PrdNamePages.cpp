/*
 * Fills a product combo one page at a time from a list shared through the application state. Fill
 * adds the first page, and scrolling the drop-down calls More for the next. next_ keeps this
 * combo's own place in the list, and search_ tells which of the two lists it came from.
 */
#include "entries/openstock/PrdNamePages.h"

#include "lib/AppState.h"
#include "lib/SharedListLookup.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>

namespace entries {

namespace {

// Adds names while the combo's text and caret stay: an editable combo that gets its first
// item would otherwise take that item's text.
template <typename Add>
void KeepingText(QComboBox* combo, Add add)
{
    const QSignalBlocker block(combo);
    QLineEdit* edit = combo->lineEdit();
    const QString text = combo->currentText();
    const int caret = edit ? edit->cursorPosition() : 0;
    add();
    combo->setEditText(text);
    if (edit)
        edit->setCursorPosition(caret);
}

} // namespace

void PrdNamePages::Hook(QComboBox* combo)
{
    // A second connection on the same combo would run More twice for each scroll.
    if (hooked_ == combo)
        return;
    hooked_ = combo;
    QObject::connect(combo->view()->verticalScrollBar(), &QScrollBar::valueChanged, combo,
                     [this, combo] { More(combo); });
}

void PrdNamePages::Fill(QComboBox* combo, const QString& text)
{
    lib::AppState& s = App::state();
    search_ = !text.isEmpty();
    lib::SharedList& list = search_ ? s.rsPrdSrch : s.rsPrdList;
    KeepingText(combo, [&] {
        combo->clear();
        if (search_)
            lib::OpnPrd(text, list);
        else
            list.position = 0;
        lib::AddPrdNames(combo, list);
    });
    next_ = list.position;
}

void PrdNamePages::More(QComboBox* combo)
{
    lib::AppState& s = App::state();
    lib::SharedList& list = search_ ? s.rsPrdSrch : s.rsPrdList;
    if (next_ >= list.rows.size())
        return;
    // The list is shared, so its position is set back to where this combo stopped before more
    // names are added.
    list.position = next_;
    KeepingText(combo, [&] { lib::AddPrdNames(combo, list); });
    next_ = list.position;
}

} // namespace entries
