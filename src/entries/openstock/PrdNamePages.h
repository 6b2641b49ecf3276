#pragma once
// The product names of a type-ahead combo, ten at a time: with text typed, the names of the
// shared search list (rsPrdSrch) from the first that begins with it (OpnPrd); with none, the
// first names of the full list (rsPrdList). Each scroll of the combo's open list appends the
// next ten names of the same list, from where the last ten ended, until the list is spent.
// The lists are shared by every combo, so each combo keeps its own place.

#include <QString>
#include <cstddef>

class QComboBox;

namespace entries {

class PrdNamePages {
public:
    // Scrolling combo's list appends names (once per combo).
    void Hook(QComboBox* combo);
    // Empties the list and fills it with the first ten names for text; the combo's text and
    // caret stay as they were.
    void Fill(QComboBox* combo, const QString& text);
    // The next ten names of the list Fill chose; nothing when it is spent.
    void More(QComboBox* combo);

private:
    QComboBox* hooked_ = nullptr;
    bool search_ = false;   // names of rsPrdSrch, else of rsPrdList
    std::size_t next_ = 0;  // where the next ten begin
};

} // namespace entries
