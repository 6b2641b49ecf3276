#pragma once
// The entry-window controller: what every entry window (sales, returns, challans, counter
// sales, transfers, opening stock, stock adjustment, purchases, vouchers) does alike around its
// own document. A window makes one over its controls and hands it the few steps that are its
// document's own; it keeps its document, its boxes and its save.
//
// Modes. Browse: nothing is being entered; the series controls (prefix, number, up, down) and
// New, Search, Cancel and Close are on, and with a saved document on the window Edit, Delete
// and Print too. New and Edit: the form is unlocked and browsing is off until the document is
// saved or cancelled.
//
// Commands. Each button runs its command through Connect, which first stores the open cell
// editor of every grid of the window (ui::CommitOpenEdits; a refused value stops the command);
// Cancel and Close discard what is typed and store nothing. The function keys F2 Edit,
// F3 Delete, F5 Print, F6 Save, F7 Cancel, F8 New, F9 Search, F12 Save-Print-New press their
// buttons while these are enabled. Edit and Delete of a saved document ask the company's
// edit/delete password first.
//
// The series of the document type (entries/document/Series.h): a number typed shows that
// document or begins a new one, Page Up and Page Down in the prefix box (and the up and down
// buttons) step along the series, Search picks one from "Search for Voucher".
//
//   entry_ = new EntryWindow(this, controls, steps, lngTrnId);        // in the constructor
//   entry_->Connect(cmdSave, [this] { SaveBill(); });
//   entry_->SetDocument(intLocalDocId, texts);                         // in Form_Load
//   void keyPressEvent(QKeyEvent* e) { if (!entry_->FunctionKey(e->key())) Form::keyPressEvent(e); }

#include "entries/document/Series.h"
#include "lib/Result.h"
#include "platform/ui/TypedWork.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QWidget;

namespace ui {
class Form;
}

namespace entries {

enum class EntryMode { Browse, New, Edit };

// The window's controls by their parts.
struct EntryControls {
    QLineEdit* prefix = nullptr;      // TxtDocPrefix
    QLineEdit* number = nullptr;      // TxtDocNo
    QPushButton* up = nullptr;        // cmdUp: the next document of the series
    QPushButton* down = nullptr;      // cmdDown: the previous one
    QPushButton* cmdNew = nullptr;
    QPushButton* edit = nullptr;
    QPushButton* del = nullptr;
    QPushButton* print = nullptr;
    QPushButton* save = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* search = nullptr;
    QPushButton* savePrint = nullptr;
    QPushButton* close = nullptr;
    QDateEdit* date = nullptr;        // takes the focus when a document is begun or opened for editing
};

// The document's own words in the boxes of the series and the delete.
struct EntryTexts {
    QString addNew;            // asked before an unknown number begins a document ("": not asked)
    QString deleteQuestion;    // asked before the delete
    QString lastOfSeries;      // up past the last document
    QString firstOfSeries;     // down past the first
    QString emptyTitle;        // title of "No records" (the series holds none)
    QString cancelQuestion;    // asked before Cancel drops the lines typed
    QString addNewTitle = QStringLiteral("Question");
    QString deleteTitle;       // title of the delete question
    bool deleteNoDefault = false;   // No is the delete question's default button
    QString deletedText;       // shown once a delete is committed ("": nothing)
    // Asked before Close unloads the window ("": asked only while work is typed, as
    // "Are uou sure to exit?").
    QString closeQuestion = QStringLiteral("Are uou sure to exit?");
    bool closeNoDefault = false;   // No is the close question's default even with nothing typed
    // New runs the prefix box's and the number box's checks, as leaving each does (the number
    // box then asks addNew), instead of beginning the document at once.
    bool newThroughNumber = false;
    // After a delete the open series stands on its first document.
    bool rereadToFirst = false;
    // Up from the last document of the series stays on it (no wrap round to the first).
    bool seriesStopsAtEnds = false;
};

// The words of a series whose documents the boxes name `word` ("Bill", "record"): "Last <word>
// of the series" and "First <word> of the series"; the caller adds the rest.
EntryTexts SeriesTexts(const QString& word);

// The steps that are the document's own; all but reset and show may be left empty.
struct EntrySteps {
    // The window made ready for a new document after the form was cleared (SetDefault),
    // with BrowseMode() on.
    std::function<void()> reset;
    // The saved document of that id read and shown; false when it could not be read.
    std::function<bool(std::int32_t id)> show;
    // A new document begun, with its prefix and number in their boxes: cleared is true when the
    // form was cleared for it (a saved document was on the window).
    std::function<void(bool cleared)> begun;
    // New's last steps (after the document was begun).
    std::function<void()> afterNew;
    // Edit: the window's own controls of a document opened for editing.
    std::function<void()> editOpened;
    // Deletes the document shown, with all its save wrote.
    std::function<lib::Result<>()> remove;
    // Cancel's last steps.
    std::function<void()> cancelled;
    // Search's last steps: shown is true when a document is on the window.
    std::function<void(bool shown)> searched;
    // The search dialog of the document type: the id picked, 0 for none (default: "Search for
    // Voucher" of the trade documents).
    std::function<std::int32_t(int docId)> pick;
    // Edit past the gate: false stops it with the document's own box (before anything changes).
    std::function<bool()> mayEdit;
    // Delete past the gate, before its question: false stops it (the document's own warning).
    std::function<bool()> confirmDelete;
    // mayEdit and confirmDelete run before the gate, so that a document that may not be
    // changed says so before any password is asked.
    bool checksBeforeGate = false;
    // The document being entered holds lines: Cancel asks texts.cancelQuestion first (when
    // there is one), and the exit question has No as its default button (as it has for any
    // box changed since the document was begun or opened for editing).
    std::function<bool()> holdsLines;
};

// This computer's godown and cost centre (its Local Settings row, settings/LocalCostSet.h)
// chosen for a new document in the lists given (either may be null), each with its id in the
// list's tag; a list the row names nothing of (no row, none set, or an item it does not hold)
// takes its first item. Every entry window proposes its godown and cost centre through it.
// Reading the row throws db::DbError, the first items chosen.
void ProposeCostGdn(QComboBox* godown, QComboBox* cost);

// Search's last step of a window that empties its number box when no document is shown
// after the search; the focus then goes to `focus`, when given.
std::function<void(bool shown)> ClearNumberUnlessShown(QLineEdit* number, QLineEdit* focus = nullptr);

class EntryWindow : public QObject {
public:
    // shownId: the window's id of the saved document on it (lngTrnId), which the controller
    // reads and sets. Connects the series buttons and New, Edit, Delete, Cancel, Search and Close.
    EntryWindow(ui::Form* form, EntryControls controls, EntrySteps steps, std::int32_t& shownId);
    // The document type of the series and the document's words (at the window's loading, once
    // its opener handed them over).
    void SetDocument(int docId, EntryTexts texts);
    // The table the document's series is numbered in (SP unless set).
    void SetSeries(const DocSeriesTable& series);

    EntryMode Mode() const { return mode_; }
    bool Entering() const { return mode_ != EntryMode::Browse; }
    const EntryControls& Controls() const { return c_; }

    // --- modes and their enable lists ---
    // Browse: the series controls, New, Close, Search and Cancel on (the rest as the caller
    // left them: a cleared form has them off).
    void BrowseMode();
    // A saved document on the window: Browse with Edit, Delete and Print, and the window's own
    // controls that show it (its frames, its grid).
    void DocumentShown(std::initializer_list<QWidget*> also = {});
    // The series controls and the commands of a shown document off (while entering).
    void LockBrowsing();

    // --- commands ---
    // The button runs the command; every command but Cancel and Close stores the open cell
    // editors first.
    void Connect(QPushButton* button, std::function<void()> command);
    // Save, Save and Print and Print run the window's CmdSave_Click, CmdsavePrint_Click and
    // CmdPrint_Click.
    template <class Window>
    void ConnectSavePrint(Window* w)
    {
        Connect(c_.save, [w] { w->CmdSave_Click(); });
        Connect(c_.savePrint, [w] { w->CmdsavePrint_Click(); });
        Connect(c_.print, [w] { w->CmdPrint_Click(); });
    }
    // The command of a function key while its button is enabled; true for the keys it owns.
    bool FunctionKey(int key);
    // The edit/delete password of the company, asked before a saved document is changed.
    static bool EditDeleteGate();

    // New (F8): the next number of the prefix; a document shown gives way to a new one as a new
    // number typed does, else the form is unlocked.
    void New();
    // Edit (F2): behind the gate, the shown document unlocked for editing.
    void Edit();
    // Delete (F3): behind the gate and the question, the document removed and the window reset.
    void Delete();
    // Cancel (F7): what is typed goes and the window is reset; while lines are typed, only
    // after Yes to texts.cancelQuestion (No the default).
    void Cancel();
    // Close (Escape presses it in most windows): asked, with No the default while work is
    // typed, then the window unloads. Escape then Enter out of habit loses nothing. Every other
    // close of the window (Ctrl+F4, its frame's close, the main window's close) asks the same
    // question, No the default, while work is typed.
    void Close();
    // Lines of a document being entered or edited are on the window.
    bool HoldsTypedLines() const;
    // Work typed and not saved: the lines, or any box, list or cell of the window changed
    // since the document was begun or opened for editing.
    bool HoldsTypedWork() const;

    // --- the series ---
    // The number box left: empty resets the window; a number of the series shows it; another
    // begins a new document with it (after texts.addNew, when set; "No" keeps the focus).
    bool NumberEntered();
    // The prefix box left: the next number of that prefix.
    void PrefixEntered();
    // The number boxes checked as they are left: the prefix through PrefixEntered, the number
    // through NumberEntered, and the date kept inside the financial year.
    void ValidateNumberBoxes(QLineEdit* prefix, QLineEdit* number, QDateEdit* date);
    // The same for the controls' prefix, number and date.
    void ValidateNumberBoxes() { ValidateNumberBoxes(c_.prefix, c_.number, c_.date); }
    // A new document under the prefix and number in their boxes: the form cleared and reset.
    void StartNew();
    // Up (next) and down (previous) along the series. A step pressed on the up or down button
    // leaves the focus on it, so Space or Enter steps again.
    void Browse(bool up);
    // Search (F9): the document picked in "Search for Voucher", or again the one on the window.
    void Search();
    // The document a ledger line handed over at opening.
    void ShowCalled();
    // The document the window was handed (its lngCallTrnId, then 0) shown at opening.
    void ShowCalled(int& callTrnId);
    // The number and prefix of a saved document in their boxes (empty for 0).
    void ShowNumberOf(std::int32_t id);
    BillBrowse& Series() { return browse_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void CancelEdits();
    // The question a close asks while work is typed: the document's own, else "Are uou sure
    // to exit?".
    QString QuitQuestion() const;
    // Every grid of the window on its first line's first cell: a new document, or one opened
    // for editing, is walked the same way whatever the last one left.
    void HomeGrids();
    void FocusPrefix();
    void FocusDate();
    // Shows a saved document with the commands of a shown one on.
    bool ShowSaved(std::int32_t id);

    ui::Form* form_;
    EntryControls c_;
    EntryTexts texts_;
    EntrySteps steps_;
    int docId_ = 0;
    DocSeriesTable series_;
    std::int32_t& shownId_;
    EntryMode mode_ = EntryMode::Browse;
    BillBrowse browse_;
    ui::TypedWork typed_;   // the window's controls as the document was begun or opened
};

} // namespace entries
