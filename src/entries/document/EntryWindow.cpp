/*
 * Runs an entry form through browsing, entering and editing a document. Button clicks, function
 * keys and the page keys of the prefix box end in the same command methods, which call the
 * window's own callbacks in steps_ where documents differ. mode_ tells whether something is being
 * entered, and shownId_, a reference into the window, holds the saved document the commands act
 * on. New, Edit and StartNew lock browsing and end by marking typed_, which Close later consults
 * to decide how to ask. SetDocument has to run before numbers are looked up, as docId_ is 0 until
 * then.
 */
#include "entries/document/EntryWindow.h"
#include "lib/YearPickers.h"

#include "entries/document/TradeDocWriter.h"
#include "entries/document/WindowSteps.h"
#include "entries/frmSrchPhrmDoc.h"
#include "lib/AppState.h"
#include "lib/KeyConventions.h"
#include "lib/LibDates.h"
#include "lib/LibFormState.h"
#include "lib/LibFun01.h"
#include "platform/db/Value.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/MsgBox.h"
#include "platform/sys/ProgramFolder.h"
#include "settings/LocalCostSet.h"
#include "shell/frame/DrillDownHandOver.h"
#include "shell/EntryBoxes.h"
#include "shell/frmEdtDelPass.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

namespace entries {

using docwin::Step;

namespace {

// Null entries are skipped, so a list may name controls that a window does not have.
void Enable(std::initializer_list<QWidget*> controls, bool on)
{
    for (QWidget* w : controls)
        if (w)
            w->setEnabled(on);
}

} // namespace

EntryTexts SeriesTexts(const QString& word)
{
    // The other fields keep their defaults: an empty addNew lets an unknown number begin a
    // document unasked, while closeQuestion is already filled.
    EntryTexts t;
    t.lastOfSeries = QStringLiteral("Last %1 of the series").arg(word);
    t.firstOfSeries = QStringLiteral("First %1 of the series").arg(word);
    return t;
}

void ProposeCostGdn(QComboBox* godown, QComboBox* cost)
{
    const auto propose = [](QComboBox* list, std::int32_t id) {
        if (!list)
            return;
        // An empty list gives -1, no choice; otherwise the first item stands until the id is
        // found. With ids 4, 7, 9 in the list, 7 gives index 1, while 5 or 0 gives index 0.
        int at = list->count() > 0 ? 0 : -1;
        for (int i = 0; id > 0 && i < list->count(); ++i)
            if (list->itemData(i).toInt() == id) {
                at = i;
                break;
            }
        list->setCurrentIndex(at);
        // The tag is written after the index is set, because it takes the id of the item now
        // chosen; with nothing chosen it is empty.
        ui::SetTag(list, list->currentIndex() >= 0 ? QString::number(docwin::ItemData(list)) : QString());
    };
    // The first items stand when the row cannot be read.
    propose(godown, 0);
    propose(cost, 0);
    lib::AppState& s = App::state();
    const auto row = settings::FindLclCostSet(s.cnSetting, s.intNewId, sys::ComputerName());
    if (!row)
        return;
    propose(godown, row->gdnId);
    propose(cost, row->costId);
}

std::function<void(bool shown)> ClearNumberUnlessShown(QLineEdit* number, QLineEdit* focus)
{
    // The closure keeps plain pointers, so both boxes must live as long as the step that holds it.
    // Unlike focus, number is used without a null check.
    return [number, focus](bool shown) {
        if (shown)
            return;
        number->clear();
        if (focus)
            focus->setFocus();
    };
}

// shownId is kept as a reference, so the window's variable must stay valid for as long as a
// command can run.
EntryWindow::EntryWindow(ui::Form* form, EntryControls controls, EntrySteps steps, std::int32_t& shownId)
    : QObject(form), form_(form), c_(controls), steps_(std::move(steps)), shownId_(shownId), typed_(form)
{
    // Page Up and Page Down in the prefix box browse the series.
    c_.prefix->installEventFilter(this);
    // Up and down are wired directly, not through Connect, so no open cell editor is stored before
    // a step; LockBrowsing turns both buttons off while a document is entered.
    connect(c_.up, &QPushButton::clicked, this, [this] { Browse(true); });
    connect(c_.down, &QPushButton::clicked, this, [this] { Browse(false); });
    Connect(c_.cmdNew, [this] { New(); });
    Connect(c_.edit, [this] { Edit(); });
    Connect(c_.del, [this] { Delete(); });
    Connect(c_.cancel, [this] { Cancel(); });
    Connect(c_.search, [this] { Search(); });
    Connect(c_.close, [this] { Close(); });
    // Every other close (Ctrl+F4, the frame's close button, the main window's close) asks the
    // question Close asks while work is typed.
    ui::AskBeforeClose(form, [this] { return HoldsTypedWork(); }, [this] { return ui::AskDiscard(QuitQuestion()); });
}

QString EntryWindow::QuitQuestion() const
{
    return texts_.closeQuestion.isEmpty() ? QStringLiteral("Are uou sure to exit?") : texts_.closeQuestion;
}

void EntryWindow::SetDocument(int docId, EntryTexts texts)
{
    docId_ = docId;
    texts_ = std::move(texts);
    // Read from texts_, since texts has just been moved from.
    browse_.StopAtEnds(texts_.seriesStopsAtEnds);
}

void EntryWindow::SetSeries(const DocSeriesTable& series)
{
    // The table is held twice: series_ serves numbering, lookup and ShowNumberOf, browse_ the
    // stepping. Both must name the same table, so set them together here.
    series_ = series;
    browse_.SetTable(series);
}

// --- modes ---------------------------------------------------------------------------------------

void EntryWindow::BrowseMode()
{
    mode_ = EntryMode::Browse;
    Enable({c_.up, c_.down, c_.number, c_.prefix, c_.cmdNew, c_.close, c_.search, c_.cancel}, true);
}

void EntryWindow::DocumentShown(std::initializer_list<QWidget*> also)
{
    BrowseMode();
    Enable({c_.edit, c_.del, c_.print}, true);
    Enable(also, true);
}

void EntryWindow::LockBrowsing()
{
    // Save, Save and Print, Cancel and Close are left as they are, and so is mode_: New, Edit and
    // StartNew set it themselves.
    Enable({c_.up, c_.down, c_.cmdNew, c_.edit, c_.del, c_.search, c_.print, c_.prefix, c_.number}, false);
}

// --- commands ------------------------------------------------------------------------------------

void EntryWindow::Connect(QPushButton* button, std::function<void()> command)
{
    const bool discards = button == c_.cancel || button == c_.close;
    if (discards)
        ui::SetDiscardsTyping(button);
    // Cancel and Close skip the commit, because a cell value that is refused would otherwise
    // return here and keep the clerk from leaving the entry.
    connect(button, &QPushButton::clicked, this, [this, discards, command = std::move(command)] {
        if (!discards && !ui::CommitOpenEdits(form_))
            return;
        command();
    });
}

bool EntryWindow::FunctionKey(int key)
{
    const std::pair<int, QPushButton*> commands[] = {
        {Qt::Key_F2, c_.edit},   {Qt::Key_F3, c_.del},    {Qt::Key_F5, c_.print},   {Qt::Key_F6, c_.save},
        {Qt::Key_F7, c_.cancel}, {Qt::Key_F8, c_.cmdNew}, {Qt::Key_F9, c_.search}, {Qt::Key_F12, c_.savePrint},
    };
    for (const auto& [fkey, button] : commands) {
        if (fkey != key)
            continue;
        Step(QStringLiteral("Key Down "), [&] {
            lib::EnterToTabDtp(form_->focusWidget(), key);
            // The key clicks the button rather than calling the command, so it passes through the
            // same commit of open cells as the mouse does. A disabled or missing button still uses
            // up the key, and the form does not see it.
            if (button && button->isEnabled())
                button->click();
        });
        return true;
    }
    return false;
}

bool EntryWindow::EditDeleteGate()
{
    return shell::ChkEdtDelPass(App::state().intUserId, QDate());
}

void EntryWindow::New()
{
    if (texts_.newThroughNumber) {
        PrefixEntered();
        // NumberEntered also returns true when it showed a saved document or found the box empty
        // or disabled. Entering() tells those cases from a document really begun, so afterNew runs
        // just for the latter.
        if (NumberEntered() && Entering() && steps_.afterNew)
            steps_.afterNew();
        return;
    }
    Step(QStringLiteral("(New Click) "), [&] {
        lib::AppState& s = App::state();
        // The number goes into its box before the branch, because StartNew reads it back from
        // there to carry it over the clearing.
        c_.number->setText(
            QString::number(NextDocNo(s.cnYear, s.intNewId, s.intOldId, docId_, c_.prefix->text(), series_)));
        if (shownId_ > 0) {
            // A saved document is on the form: the new one starts empty, as a new number typed does.
            StartNew();
        } else {
            // Nothing is cleared or reset on this path, so what the boxes already hold stays, and
            // begun is told so with false.
            mode_ = EntryMode::New;
            if (steps_.begun)
                steps_.begun(false);
            lib::UnlockForm(form_);
            LockBrowsing();
            HomeGrids();
        }
        // The new document is typed from its date (the window may place the focus on after).
        if (c_.date && c_.date->isVisible() && c_.date->isEnabled())
            c_.date->setFocus(Qt::OtherFocusReason);
        if (steps_.afterNew)
            steps_.afterNew();
        // Marked after afterNew, so that what this step fills in does not count as typed work.
        typed_.Mark();
    });
}

void EntryWindow::Edit()
{
    Step(QStringLiteral("Editing "), [&] {
        // mayEdit runs at most once, before or after the password as checksBeforeGate says. Both
        // it and the gate must pass before the form is unlocked, so a refusal leaves the shown
        // document locked.
        const bool check = bool(steps_.mayEdit);
        if (check && steps_.checksBeforeGate && !steps_.mayEdit())
            return;
        if (!EditDeleteGate())
            return;
        if (check && !steps_.checksBeforeGate && !steps_.mayEdit())
            return;
        browse_.Close();
        lib::UnlockForm(form_);
        LockBrowsing();
        CancelEdits();
        if (steps_.editOpened)
            steps_.editOpened();
        HomeGrids();
        FocusDate();
        mode_ = EntryMode::Edit;
        // The boxes are on while browsing and may hold another number; the saved document's own
        // prefix and number are put back before editing goes on.
        ShowNumberOf(shownId_);
        // Comes after editOpened and ShowNumberOf, whose writes to the boxes would otherwise pass
        // for typed work.
        typed_.Mark();
    });
}

void EntryWindow::Delete()
{
    Step(QStringLiteral("Deleting "), [&] {
        const bool check = bool(steps_.confirmDelete);
        if (check && steps_.checksBeforeGate) {
            // The number is restored first so that the warning speaks of the document whose number
            // is in the boxes.
            ShowNumberOf(shownId_);
            if (!steps_.confirmDelete())
                return;
        }
        if (!EditDeleteGate())
            return;
        ShowNumberOf(shownId_);
        if (check && !steps_.checksBeforeGate && !steps_.confirmDelete())
            return;
        // The button flags are added up; adding 0 leaves Yes, the first button, as the default.
        const int noDefault = texts_.deleteNoDefault ? ui::vbDefaultButton2 : 0;
        if (ui::MsgBox(texts_.deleteQuestion, ui::vbYesNo + ui::vbQuestion + noDefault, texts_.deleteTitle) != ui::vbYes)
            return;
        if (const lib::Result<> r = steps_.remove(); !r) {
            lib::ShowRefusal(form_, r.refusal());   // rolled back: the document stays as it is
            return;
        }
        if (!texts_.deletedText.isEmpty())
            ui::MsgBox(texts_.deletedText, ui::vbInformation, QString());
        // Has to come before ClearForm, since it takes the prefix from the box that is about to be
        // cleared.
        browse_.Reread(docId_, c_.prefix->text(), texts_.rereadToFirst);
        lib::ClearForm(form_);
        lib::ClearLockForm(form_);
        shownId_ = 0;
        steps_.reset();
        // FocusPrefix does nothing on a disabled box, so it must follow reset, which switches the
        // prefix box on again through BrowseMode.
        FocusPrefix();
    });
}

bool EntryWindow::HoldsTypedLines() const
{
    // The mode is tested first, so the lines of a saved document that is merely shown do not count
    // as typed.
    return Entering() && steps_.holdsLines && steps_.holdsLines();
}

void EntryWindow::Cancel()
{
    // Changed boxes without any lines are dropped unasked here; Close is stricter and goes by
    // HoldsTypedWork.
    if (!texts_.cancelQuestion.isEmpty() && HoldsTypedLines() && !ui::AskDiscard(texts_.cancelQuestion))
        return;
    // What is typed goes: no box checks a value as the focus leaves it.
    const shell::LeaveChecksOff quiet(form_);
    Step(QStringLiteral("Cancel Click "), [&] {
        CancelEdits();
        browse_.Close();
        shownId_ = 0;
        lib::ClearForm(form_);
        lib::ClearLockForm(form_);
        steps_.reset();
        FocusPrefix();
        mode_ = EntryMode::Browse;
        if (steps_.cancelled)
            steps_.cancelled();
        // Done after cancelled, so Search ends up on whatever that step did to the buttons.
        c_.search->setEnabled(true);
    });
}

bool EntryWindow::HoldsTypedWork() const
{
    // The mark in typed_ belongs to the last document begun or opened. While browsing, shown
    // documents change the boxes, so the comparison counts only during entry.
    return HoldsTypedLines() || (Entering() && typed_.Typed());
}

void EntryWindow::Close()
{
    // Escape by habit, then Enter, must not throw typed work away.
    const bool typed = HoldsTypedWork();
    // With nothing typed, the form's own close check finds nothing to ask about either, so no
    // agreement is needed before unloading.
    if (texts_.closeQuestion.isEmpty() && !typed) {
        form_->Unload();
        return;
    }
    const QString question = QuitQuestion();
    // Typed work or closeNoDefault makes No the default; otherwise Yes is, and Enter closes the
    // window.
    const bool yes = typed || texts_.closeNoDefault
                         ? ui::AskDiscard(question)
                         : ui::MsgBox(question, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton1) == ui::vbYes;
    if (!yes)
        return;
    // What is typed goes with the window: no box checks the value or the line the focus leaves
    // as the window closes.
    const shell::LeaveChecksOff quiet(form_);
    ui::CloseAgreed(form_);   // asked: the close itself asks nothing again
    // The window stayed open, so the agreement is withdrawn; left standing, it would let a later
    // close drop typed work unasked.
    if (!form_->Unload())
        ui::CloseAgreed(form_, false);
}

// --- the series ----------------------------------------------------------------------------------

void EntryWindow::ShowNumberOf(std::int32_t id)
{
    lib::AppState& s = App::state();
    // Table and column names cannot be bound as parameters, so they are put into the text from
    // series_, while the id is bound. An id of 0 runs no query and gives an empty string, which
    // empties both boxes.
    auto read = [&](const char* column) {
        return id > 0 ? lib::GetScalar(s.cnYear,
                                       QStringLiteral("Select %1 from %2 where %3 = ?")
                                           .arg(QLatin1String(column), QLatin1String(series_.table),
                                                QLatin1String(series_.keyCol)),
                                       {id})
                            .toString()
                      : QString();
    };
    c_.number->setText(read("DocNo"));
    c_.prefix->setText(read(series_.prefixCol));
}

bool EntryWindow::ShowSaved(std::int32_t id)
{
    // shownId_ is not set here. After a browse step or a typed number, it is the show step that
    // must point it at the new document, or Edit and Delete would act on the former one.
    if (!steps_.show(id))
        return false;
    Enable({c_.edit, c_.del, c_.print}, true);
    return true;
}

bool EntryWindow::NumberEntered()
{
    // The box is off while a document is entered, so its number is settled and there is nothing to
    // look up.
    if (!c_.number->isEnabled())
        return true;
    if (c_.number->text().trimmed().isEmpty()) {
        c_.prefix->clear();
        lib::ClearForm(form_);
        shownId_ = 0;
        steps_.reset();
        // Cleared a second time so that the prefix ends empty whatever reset wrote into it.
        c_.prefix->clear();
        return true;
    }
    std::int32_t id = 0;
    Step(QStringLiteral("Validating "), [&] {
        id = FindBillId(docId_, c_.prefix->text(), std::int32_t(db::Val(c_.number->text())), series_);
    });
    if (id > 0 && ShowSaved(id)) {
        c_.search->setEnabled(true);
        return true;
    }
    if (!texts_.addNew.isEmpty() &&
        ui::MsgBox(texts_.addNew, ui::vbQuestion + ui::vbYesNo, texts_.addNewTitle) != ui::vbYes) {
        // After No the boxes go back to the document still shown, or to empty if there is none,
        // and false reports the typed number as not accepted.
        ShowNumberOf(shownId_);
        c_.number->setFocus();
        mode_ = EntryMode::Browse;
        return false;
    }
    StartNew();
    return true;
}

void EntryWindow::ValidateNumberBoxes(QLineEdit* prefix, QLineEdit* number, QDateEdit* date)
{
    // The prefix check returns true whatever happens, so it does not hold the focus; the number
    // check can, by returning false.
    shell::ValidateOnLeave(prefix, [this] {
        PrefixEntered();
        return true;
    });
    shell::ValidateOnLeave(number, [this] { return NumberEntered(); });
    lib::KeepInYear(date);
}

void EntryWindow::PrefixEntered()
{
    browse_.Close();
    Step(QStringLiteral("Validating "), [&] {
        lib::AppState& s = App::state();
        c_.number->setText(
            QString::number(NextDocNo(s.cnYear, s.intNewId, s.intOldId, docId_, c_.prefix->text(), series_)));
    });
}

void EntryWindow::StartNew()
{
    browse_.Close();
    c_.savePrint->setEnabled(true);
    // Kept aside because ClearForm and reset may overwrite both boxes. With prefix A and number 15
    // typed, the form is emptied and the new document still begins as A 15.
    const QString prefix = c_.prefix->text();
    const QString number = c_.number->text();
    lib::UnlockForm(form_);
    lib::ClearForm(form_);
    shownId_ = 0;
    steps_.reset();
    c_.prefix->setText(prefix);
    c_.number->setText(number);
    // Must follow reset, which leaves BrowseMode on: locked any earlier, the series buttons would
    // be on again during entry. mode_ is set to New below for the same reason.
    LockBrowsing();
    FocusDate();
    mode_ = EntryMode::New;
    if (steps_.begun)
        steps_.begun(true);
    HomeGrids();
    typed_.Mark();
}

void EntryWindow::Browse(bool up)
{
    // The document shown locks and unlocks the window's controls, which moves the focus on
    // through boxes the clerk never typed in: none of them is checked as the focus passes, and
    // a step pressed on its button leaves the focus there.
    QWidget* const focus = QApplication::focusWidget();
    QPushButton* const pressed = focus == c_.up ? c_.up : focus == c_.down ? c_.down : nullptr;
    const shell::LeaveChecksOff quiet(form_);
    // Declared after quiet and therefore destroyed before it, so the focus returns to the button
    // while the leave checks are still off. It also runs on the early returns below.
    const auto keepFocus = qScopeGuard([pressed] {
        if (pressed && pressed->isEnabled() && pressed->isVisible())
            pressed->setFocus(Qt::OtherFocusReason);
    });
    Step(up ? QStringLiteral("Up Click ") : QStringLiteral("Down Click"), [&] {
        switch (browse_.Step(up, docId_, c_.prefix->text(), std::int32_t(db::Val(c_.number->text())), shownId_)) {
        case BillBrowse::Move::Last:
            // At either end the document on the window stays as it is; just the message appears.
            ui::MsgBox(texts_.lastOfSeries, ui::vbInformation, QString());
            return;
        case BillBrowse::Move::First:
            ui::MsgBox(texts_.firstOfSeries, ui::vbInformation, QString());
            return;
        case BillBrowse::Move::Empty:
            ui::MsgBox(QStringLiteral("No records"), ui::vbInformation, texts_.emptyTitle);
            lib::ClearForm(form_);
            if (!up) {
                shownId_ = 0;
                steps_.reset();
            }
            return;
        case BillBrowse::Move::Shown:
            break;
        }
        ShowSaved(browse_.Current());
    });
}

void EntryWindow::Search()
{
    bool shown = false;
    Step(QStringLiteral("Searching "), [&] {
        if (c_.number->isEnabled() && c_.number->isVisible())
            c_.number->setFocus();
        if (shownId_ > 0)
            ShowNumberOf(shownId_);
        mode_ = EntryMode::Browse;
        // Cancel leaves the document on screen, which is shown again.
        const std::int32_t chosen = steps_.pick ? steps_.pick(docId_) : frmSrchPhrmDoc::Pick(docId_);
        // A cancelled dialog gives 0 and keeps shownId_. With 120 on the window, 0 reads 120
        // again, while picking 95 replaces it.
        if (chosen > 0)
            shownId_ = chosen;
        shown = shownId_ > 0 && ShowSaved(shownId_);
        if (!shown) {
            c_.number->clear();
            FocusPrefix();
            return;
        }
        browse_.Close();
        // The prefix box goes off after ShowSaved, since a show step that calls DocumentShown
        // would switch it on again.
        c_.prefix->setEnabled(false);
    });
    // Runs after the step has ended, and also when nothing was picked; shown is still false if the
    // search stopped before a document was read.
    if (steps_.searched)
        steps_.searched(shown);
}

void EntryWindow::ShowCalled()
{
    auto& handOver = shell::DrillDownHandOver::Get();
    const std::int32_t called = handOver.lngCallTrnId;
    // Taken out before showing, so the id is used once and a window opened later does not show the
    // same document.
    handOver.lngCallTrnId = 0;
    if (called <= 0)
        return;
    ShowSaved(called);
    browse_.Close();
}

void EntryWindow::ShowCalled(int& callTrnId)
{
    // A positive id replaces the one waiting in the hand-over; with 0 the waiting id stands and is
    // shown instead. The caller's variable is zeroed in both cases.
    if (callTrnId > 0)
        shell::DrillDownHandOver::Get().lngCallTrnId = callTrnId;
    callTrnId = 0;
    ShowCalled();
}

// --- helpers -------------------------------------------------------------------------------------

void EntryWindow::CancelEdits()
{
    // findChildren searches the whole tree below the form, so grids inside frames or tabs are
    // reached too.
    for (ui::FlexGrid* grid : form_->findChildren<ui::FlexGrid*>())
        grid->CancelEdit();
}

void EntryWindow::HomeGrids()
{
    for (ui::FlexGrid* grid : form_->findChildren<ui::FlexGrid*>())
        grid->Home();
}

void EntryWindow::FocusPrefix()
{
    if (c_.prefix->isEnabled() && c_.prefix->isVisible())
        c_.prefix->setFocus();
}

void EntryWindow::FocusDate()
{
    // The date box is optional; a window without one keeps the focus where it is.
    if (c_.date && c_.date->isVisible() && c_.date->isEnabled())
        c_.date->setFocus();
}

bool EntryWindow::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == c_.prefix && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        QPushButton* browse = key == Qt::Key_PageUp ? c_.up : key == Qt::Key_PageDown ? c_.down : nullptr;
        if (browse) {
            // With the button off, as during entry, the page key does nothing but is still
            // consumed, so the prefix box does not receive it.
            if (browse->isEnabled())
                browse->click();
            return true;
        }
    }
    return QObject::eventFilter(watched, e);
}

} // namespace entries
