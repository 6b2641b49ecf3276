#pragma once
// Lists of report windows open with every shown column wide enough for its caption and its
// cells: no date, amount or caption shows cut ("05/04/20...") at the window's opening size.

class QTreeView;
class QTreeWidget;
class QWidget;

namespace ui {

// Widens each shown column of the list (never narrows one; a hidden column stays hidden) to
// its caption and the widest text of its first `sampleRows` rows and their children, in each
// cell's own font, with the view's margins.
void FitListColumns(QTreeWidget* list, int sampleRows = 2000);

// Fits the list's columns as above whenever rows are added or their texts change: once for
// a whole fill, at the next turn of the event loop (before a dialog the list is in is shown);
// then widens the list's form to them (WidenToColumns), so the list opens with every column in
// view as far as the form's room allows.
void KeepListColumnsFitted(QTreeWidget* list, int sampleRows = 2000);

// Widens the form (its MDI sub-window when it has one; never narrower than it was) so that the
// list shows every shown column without scrolling, as far as the form's room allows.
void WidenToColumns(QWidget* form, QTreeView* list);

// The form a list stands in: the window of its own, or the form in an MDI sub-window.
QWidget* ListForm(QWidget* list);

} // namespace ui
