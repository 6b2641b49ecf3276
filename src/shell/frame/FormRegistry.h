#pragma once
// How the main window opens the program's forms. Each subsystem registers a factory under
// the form's name ("FrmSalesPhrmI", "frmActMst", ...); a menu handler then asks for the form
// by name with the values to hand over, and the registry creates, reuses or keeps windows:
//
//   forms.Register("RptPhDtwse", [] { return new RptPhDtwse; });
//   forms.Open(OpenRequest("RptPhDtwse").caption("Sales Report - General"));
//
// Handing values to a form. The steps of a request run in order on the form before it shows:
//   member(name, value)   a declared Q_PROPERTY of the form, written with the value
//   caption(text)         the window title
//   appendCaption(text)   the window title as the form has it, followed by the text
//   childText(child, t)   the "text" of the form's control of that object name
//   call(method, args)    an invokable method of the form (Q_INVOKABLE or a slot)
// and callAfterShow() methods run once the form is on screen.
//
// Checked hand-overs. Before any step runs, the registry checks the request against the
// form's meta-object: every member must be a declared, writable Q_PROPERTY taking the value,
// every call an invokable method of that name whose parameters take the arguments. A request
// that fails the check, or a step that fails when it runs (a control that is not there, a
// property or method that refuses the value), is an error: Open shows one box naming the
// form and the name ("The window <form> cannot take \"<name>\" ..."), deletes a window it
// has just made for the request and returns nullptr. (A step of callAfterShow that fails
// leaves the shown window open; Open still shows the box and returns nullptr.) Tests check
// every request the menus make with CheckRequest, without opening windows.
//
// Loading. A form that wants its values before it loads declares an invokable
// `void Form_Load()`. The registry calls it once per window: at the first step that touches
// the window itself (caption, control text, method call) or, when no step does, just before
// the window first shows. Members set before that point are there when Form_Load runs;
// members set after a caption step arrive after the load.
//
// Modes:
//   Single  the program's one window of that form: created on first use, brought back (its
//           MDI sub-window activated) while it is open; the steps apply to it again each time.
//   Modal   the single window shown modal; Open returns when it has closed. When that window
//           is already open non-modal it is brought forward instead (it cannot become modal).
//   New     a further window at every request; keepAs(slot) keeps the newest one under that
//           slot, releasing (not closing) the previous one. keepOne(slot) keeps one window
//           under the slot: while it is open a request brings it back (no steps applied)
//           instead of making another, as Single does for a form with one kind of window.
//
// Where windows open: a QDialog opens as a top-level dialog over the main window, unless it
// is a report's criteria window (ui::IsCriteriaWindow); any other widget, and a criteria
// window, opens as a child of the MDI area (top-level when no area is set). Closing a window
// deletes it, and the next request creates a fresh one. A child window that closes or hides
// itself takes its sub-window with it (no empty frame stays), and the sub-window that was
// active when it opened (the window the clerk came from) is active again. A window shown
// without a focused control of its own gets its first control in tab order focused
// (lib::FocusFirstControl), a criteria window its first box (lib::FocusFirstBox), so its keys
// work at once however it was opened.
//
// A form name nobody registered opens nothing; Open then shows one box, "This window is not
// available in this version.", and returns nullptr.

#include <QByteArray>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

class QMdiArea;
class QObject;
class QWidget;

namespace shell {

inline constexpr const char* kFormNotAvailableText = "This window is not available in this version.";
inline constexpr const char* kFormNotAvailableTitle = "Tarvelo Pharma Retail";
// Title of the box of a request the form cannot take.
inline constexpr const char* kHandOverErrorTitle = "Hand-over to a window";

enum class OpenMode { Single, Modal, New };

struct FormStep {
    enum class Kind { Member, Caption, AppendCaption, ChildText, Call };
    Kind kind = Kind::Member;
    QByteArray name;      // member, control or method name
    QVariant value;       // member value or text
    QVariantList args;    // method arguments
};

struct OpenRequest {
    QString form;
    OpenMode mode = OpenMode::Single;
    std::vector<FormStep> steps;        // before the form shows, in order
    std::vector<FormStep> afterShow;    // method calls once it shows
    QString keepSlot;                   // New mode: keep the newest window under this slot
    bool keepOneWindow = false;         // keepOne: the kept window is brought back while open

    OpenRequest() = default;
    explicit OpenRequest(QString formName, OpenMode openMode = OpenMode::Single)
        : form(std::move(formName)), mode(openMode) {}

    OpenRequest& member(const QByteArray& name, const QVariant& value);
    OpenRequest& caption(const QString& text);
    OpenRequest& appendCaption(const QString& text);
    OpenRequest& childText(const QByteArray& child, const QString& text);
    OpenRequest& call(const QByteArray& method, const QVariantList& args = {});
    OpenRequest& callAfterShow(const QByteArray& method, const QVariantList& args = {});
    OpenRequest& keepAs(const QString& slot);
    OpenRequest& keepOne(const QString& slot);
};

class FormRegistry {
public:
    using Factory = std::function<QWidget*()>;

    FormRegistry();
    ~FormRegistry();
    FormRegistry(const FormRegistry&) = delete;
    FormRegistry& operator=(const FormRegistry&) = delete;

    // The program's registry, which the subsystems fill at start-up.
    static FormRegistry& global();

    void Register(const QString& name, Factory factory);
    void Unregister(const QString& name);
    bool IsRegistered(const QString& name) const;
    // The names of the registered forms, sorted.
    QStringList Names() const;

    // The MDI area of the main window; its window is also the parent of dialogs.
    void SetMdiArea(QMdiArea* area);
    QMdiArea* mdiArea() const;

    // Runs the request. Returns the window shown (nullptr for a form not registered, or
    // for a modal window, which has closed by the time Open returns).
    QWidget* Open(const OpenRequest& request);

    // Creates the single window of the form without showing it (Form_Load runs), or returns
    // the one already there. nullptr, without a box, when the form is not registered.
    QWidget* Load(const QString& name);

    // The single window of the form while it exists, else nullptr.
    QWidget* Instance(const QString& name) const;

    // The newest window kept under the slot while it exists, else nullptr.
    QWidget* Kept(const QString& slot) const;

    // Closes the single window of the form, if any. Returns false when it refused to close.
    bool Unload(const QString& name);

    // Checks the request against a fresh window of its form, made by the form's factory and
    // deleted again (it does not load or show). Returns "" when the form takes every member
    // and call of the request, else the text of the fault. A form nobody registered gives "".
    QString CheckRequest(const OpenRequest& request);

    // The fault of the request on that window ("" when none): the meta-object check Open
    // runs before the first step.
    static QString HandOverFault(const QWidget& form, const OpenRequest& request);

private:
    QWidget* Create(const QString& name);
    void EnsureLoaded(QWidget* form);
    // Runs one step; "" or the text of the fault.
    QString ApplyStep(QWidget* form, const FormStep& step);
    // Shows the box of a failed request and deletes the window when the request made it.
    QWidget* Refuse(QWidget* form, bool made, const QString& fault);
    void Show(QWidget* form);
    void ShowModal(QWidget* form);

    QHash<QString, Factory> factories_;
    QHash<QString, QPointer<QWidget>> single_;
    QHash<QString, QPointer<QWidget>> kept_;
    QSet<const QObject*> loaded_;           // windows whose Form_Load has run
    std::unique_ptr<QObject> context_;      // receiver of the windows' destroyed signals
    QPointer<QMdiArea> area_;
};

// Shows the box for a form that is not available.
void ShowFormNotAvailable();

} // namespace shell
