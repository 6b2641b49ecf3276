/*
 * Creates windows by registered name and shows them as MDI children, dialogs or modal windows. An
 * OpenRequest only records steps; FormRegistry::Open finds or creates the form, replays the steps
 * in order, shows it and then runs the after-show steps. Form_Load runs once for each form, at the
 * first step that needs it or at the latest before showing, so members set ahead of that step are
 * already there when it runs. Outside OpenMode::New a name has one shared instance, which Load,
 * Instance and Unload use too.
 */
#include "shell/FormRegistry.h"

#include "platform/ui/MsgBox.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaMethod>
#include <QMetaObject>
#include <QWidget>
#include <QtGlobal>

namespace shell {

namespace {

// The widget() test rules out a widget that is merely a child of a sub-window and not the form it
// holds. A null form gives null.
QMdiSubWindow* SubWindowOf(QWidget* form)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(form ? form->parentWidget() : nullptr);
    return sub && sub->widget() == form ? sub : nullptr;
}

// True when the window is on screen (or would be, were the main window shown): an MDI
// child, or a window that has been shown and not hidden since.
bool IsShown(QWidget* form)
{
    // isHidden and not isVisible: the latter is also false for a form whose main window is not
    // shown.
    if (SubWindowOf(form))
        return !form->isHidden();
    return form->isWindow() && !form->isHidden();
}

// Calls an invokable method by name with arguments converted to its parameter types.
// Returns false (with a warning) when the form has no such method or an argument does not
// convert.
bool InvokeByName(QObject* target, const QByteArray& name, const QVariantList& args)
{
    const QMetaObject* meta = target->metaObject();
    // Goes from the last method to the first, so a derived class's method is found before one it
    // inherits. An overload whose parameters the arguments do not convert to is passed over and
    // the search goes on.
    for (int i = meta->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod method = meta->method(i);
        if (method.name() != name || method.parameterCount() != args.size())
            continue;
        // QMetaMethod::invoke takes at most ten arguments.
        if (args.size() > 10)
            break;
        // A new copy for each candidate, since convert changes the values in place. argv points
        // into this copy, so it must live until the call returns.
        QVariantList values = args;
        QGenericArgument argv[10];
        bool ok = true;
        for (int p = 0; p < values.size(); ++p) {
            const QMetaType type = method.parameterMetaType(p);
            if (type.id() == QMetaType::QVariant) {
                // A QVariant parameter receives the variant itself, not the value inside it.
                argv[p] = QGenericArgument("QVariant", &values[p]);
                continue;
            }
            if (!values[p].convert(type)) {
                ok = false;
                break;
            }
            argv[p] = QGenericArgument(method.parameterTypeName(p).constData(), values[p].constData());
        }
        if (!ok)
            continue;
        // The direct connection runs the method before invoke returns, so the next step finds its
        // effects in place.
        return method.invoke(target, Qt::DirectConnection, argv[0], argv[1], argv[2], argv[3], argv[4], argv[5],
                             argv[6], argv[7], argv[8], argv[9]);
    }
    qWarning("Form %s has no method %s taking %d argument(s)", target->metaObject()->className(), name.constData(),
             int(args.size()));
    return false;
}

// Ends a local event loop when the watched window hides or goes away.
class HideWatcher : public QObject {
public:
    HideWatcher(QWidget* window, QEventLoop* loop) : loop_(loop)
    {
        window->installEventFilter(this);
        // A window deleted without a hide or close event must end the loop too, or ShowModal would
        // go on waiting.
        connect(window, &QObject::destroyed, loop, &QEventLoop::quit);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Queued, so that the window finishes handling this event before the loop ends and
        // ShowModal deletes it.
        if (event->type() == QEvent::Hide || event->type() == QEvent::Close)
            QMetaObject::invokeMethod(loop_, &QEventLoop::quit, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop* loop_;
};

} // namespace

// --- OpenRequest -------------------------------------------------------------------------

OpenRequest& OpenRequest::member(const QByteArray& name, const QVariant& value)
{
    // Nothing touches a form yet. Open replays the steps in the order of these calls, so a member
    // the form reads in Form_Load must come before any caption, childText or call.
    steps.push_back({FormStep::Kind::Member, name, value, {}});
    return *this;
}

OpenRequest& OpenRequest::caption(const QString& text)
{
    steps.push_back({FormStep::Kind::Caption, {}, text, {}});
    return *this;
}

OpenRequest& OpenRequest::appendCaption(const QString& text)
{
    steps.push_back({FormStep::Kind::AppendCaption, {}, text, {}});
    return *this;
}

OpenRequest& OpenRequest::childText(const QByteArray& child, const QString& text)
{
    steps.push_back({FormStep::Kind::ChildText, child, text, {}});
    return *this;
}

OpenRequest& OpenRequest::call(const QByteArray& method, const QVariantList& args)
{
    steps.push_back({FormStep::Kind::Call, method, {}, args});
    return *this;
}

OpenRequest& OpenRequest::callAfterShow(const QByteArray& method, const QVariantList& args)
{
    // Kept apart from the other steps because these run once the form is on screen. Open does not
    // reach them when it has run the form modally.
    afterShow.push_back({FormStep::Kind::Call, method, {}, args});
    return *this;
}

OpenRequest& OpenRequest::keepAs(const QString& slot)
{
    // Open uses the slot only for OpenMode::New, whose forms cannot be found by name through
    // Instance.
    keepSlot = slot;
    return *this;
}

// --- FormRegistry ------------------------------------------------------------------------

FormRegistry::FormRegistry() : context_(std::make_unique<QObject>())
{
}

FormRegistry::~FormRegistry() = default;

FormRegistry& FormRegistry::global()
{
    static FormRegistry registry;
    return registry;
}

void FormRegistry::Register(const QString& name, Factory factory)
{
    // An empty factory removes the name, so IsRegistered is true only for names that can be
    // created. Registering a name again replaces its factory.
    if (factory)
        factories_.insert(name, std::move(factory));
    else
        factories_.remove(name);
}

void FormRegistry::Unregister(const QString& name)
{
    factories_.remove(name);
}

bool FormRegistry::IsRegistered(const QString& name) const
{
    return factories_.contains(name);
}

void FormRegistry::SetMdiArea(QMdiArea* area)
{
    area_ = area;
}

QMdiArea* FormRegistry::mdiArea() const
{
    return area_.data();
}

QWidget* FormRegistry::Instance(const QString& name) const
{
    return single_.value(name).data();
}

QWidget* FormRegistry::Kept(const QString& slot) const
{
    return kept_.value(slot).data();
}

QWidget* FormRegistry::Create(const QString& name)
{
    const auto it = factories_.constFind(name);
    if (it == factories_.constEnd())
        return nullptr;
    QWidget* form = (*it)();
    // A name the factory has set itself is kept.
    if (form && form->objectName().isEmpty())
        form->setObjectName(name);
    return form;
}

void FormRegistry::EnsureLoaded(QWidget* form)
{
    if (loaded_.contains(form))
        return;
    // Marked before Form_Load runs, so that a Form_Load which leads back here for the same form
    // does not start it again.
    loaded_.insert(form);
    const QObject* key = form;
    // The address must be forgotten with the form: a later form may be allocated at the same
    // address and would pass for loaded. With context_ as receiver the connection ends when the
    // registry is destroyed.
    QObject::connect(form, &QObject::destroyed, context_.get(), [this, key] { loaded_.remove(key); });
    // A form without an invokable Form_Load simply counts as loaded.
    if (form->metaObject()->indexOfMethod("Form_Load()") >= 0)
        QMetaObject::invokeMethod(form, "Form_Load", Qt::DirectConnection);
}

void FormRegistry::ApplyStep(QWidget* form, const FormStep& step)
{
    switch (step.kind) {
    case FormStep::Kind::Member:
        // The one step that does not load the form, so Form_Load can read the value.
        form->setProperty(step.name.constData(), step.value);
        break;
    case FormStep::Kind::Caption:
        // Loaded first, because a title set by Form_Load would otherwise overwrite this one.
        EnsureLoaded(form);
        form->setWindowTitle(step.value.toString());
        break;
    case FormStep::Kind::AppendCaption:
        EnsureLoaded(form);
        // Adds to the title as it stands after loading: "Sales" with " 2026" becomes "Sales 2026".
        // Applied again to a form that is still open, it adds the text again.
        form->setWindowTitle(form->windowTitle() + step.value.toString());
        break;
    case FormStep::Kind::ChildText: {
        EnsureLoaded(form);
        QWidget* child = form->findChild<QWidget*>(QString::fromLatin1(step.name));
        if (child)
            child->setProperty("text", step.value);
        else
            qWarning("Form %s has no control %s", qPrintable(form->objectName()), step.name.constData());
        break;
    }
    case FormStep::Kind::Call:
        EnsureLoaded(form);
        InvokeByName(form, step.name, step.args);
        break;
    }
}

QWidget* FormRegistry::Load(const QString& name)
{
    QWidget* form = single_.value(name).data();
    if (!form) {
        form = Create(name);
        if (!form)
            return nullptr;
        // Stored before loading, so that code in Form_Load can already find the form by name. The
        // form is not shown here; a later Open uses this same instance.
        single_.insert(name, form);
    }
    EnsureLoaded(form);
    return form;
}

void FormRegistry::Show(QWidget* form)
{
    QMdiArea* area = area_.data();
    if (auto* dialog = qobject_cast<QDialog*>(form)) {
        // A dialog floats over the main window and does not become an MDI child. The flags are
        // passed along because setParent would otherwise reset them and make it an embedded child.
        if (!dialog->parentWidget() && area)
            dialog->setParent(area->window(), dialog->windowFlags() | Qt::Dialog);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
        return;
    }
    if (!area) {
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        form->raise();
        form->activateWindow();
        return;
    }
    QMdiSubWindow* sub = SubWindowOf(form);
    // Wrapped only the first time; showing the form again reuses its sub-window. Closing the
    // sub-window deletes it and the form inside it.
    if (!sub) {
        sub = area->addSubWindow(form);
        sub->setAttribute(Qt::WA_DeleteOnClose);
    }
    sub->setWindowTitle(form->windowTitle());
    form->show();
    // A minimized sub-window would stay minimized with show alone.
    if (sub->isMinimized())
        sub->showNormal();
    else
        sub->show();
    area->setActiveSubWindow(sub);
}

void FormRegistry::ShowModal(QWidget* form)
{
    // The form may delete itself on closing. The guard is then null, and the delete at the end
    // does nothing.
    QPointer<QWidget> guard(form);
    QWidget* owner = area_ ? area_->window() : nullptr;
    if (auto* dialog = qobject_cast<QDialog*>(form)) {
        if (!dialog->parentWidget() && owner)
            dialog->setParent(owner, dialog->windowFlags() | Qt::Dialog);
        dialog->exec();
    } else {
        if (!form->parentWidget() && owner)
            form->setParent(owner, form->windowFlags() | Qt::Window);
        form->setWindowModality(Qt::ApplicationModal);
        // A plain widget has no exec, so this local loop holds the caller until the watcher sees
        // the window hide, close or be destroyed.
        QEventLoop loop;
        HideWatcher watcher(form, &loop);
        form->show();
        form->raise();
        form->activateWindow();
        loop.exec(QEventLoop::DialogExec);
    }
    // The window is unloaded once it has closed.
    delete guard.data();
}

QWidget* FormRegistry::Open(const OpenRequest& request)
{
    if (!IsRegistered(request.form)) {
        ShowFormNotAvailable();
        return nullptr;
    }

    QWidget* form = nullptr;
    if (request.mode == OpenMode::New) {
        form = Create(request.form);
    } else {
        // Null when the form was never opened or has been deleted since; a new one then takes its
        // place under the name.
        form = single_.value(request.form).data();
        if (!form) {
            form = Create(request.form);
            if (form)
                single_.insert(request.form, form);
        }
    }
    if (!form)
        return nullptr;
    // Stored before the steps run, so they can already reach the form through Kept. A form kept
    // earlier in the slot is replaced there, not closed.
    if (request.mode == OpenMode::New && !request.keepSlot.isEmpty())
        kept_.insert(request.keepSlot, form);

    // Steps are applied to a form that is already open as well, so a second request changes the
    // window on screen.
    for (const FormStep& step : request.steps)
        ApplyStep(form, step);
    // Covers a request with no steps or with member steps only.
    EnsureLoaded(form);

    // A form already on screen is not made modal but only brought to the front below. After a
    // modal run the form has been deleted, hence the null.
    if (request.mode == OpenMode::Modal && !IsShown(form)) {
        ShowModal(form);
        return nullptr;
    }
    Show(form);
    for (const FormStep& step : request.afterShow)
        ApplyStep(form, step);
    return form;
}

bool FormRegistry::Unload(const QString& name)
{
    QPointer<QWidget> form = single_.value(name);
    if (!form)
        return true;
    // A form may refuse to close; it then stays registered under its name and the caller gets
    // false.
    if (QMdiSubWindow* sub = SubWindowOf(form)) {
        // The sub-window deletes itself, and the form with it.
        if (!sub->close())
            return false;
    } else {
        if (!form->close())
            return false;
        // Without WA_DeleteOnClose, close only hides the form. The pointer is tested again because
        // closing may already have deleted it.
        if (form && !form->testAttribute(Qt::WA_DeleteOnClose))
            delete form.data();
    }
    // Qt may put off the deletion until the event loop runs, so the name is freed now; otherwise
    // an Open right after would get the closing window.
    single_.remove(name);
    return true;
}

void ShowFormNotAvailable()
{
    ui::MsgBox(QString::fromLatin1(kFormNotAvailableText), ui::vbInformation, QString::fromLatin1(kFormNotAvailableTitle));
}

} // namespace shell
