#include "shell/frame/FormRegistry.h"

#include "lib/KeyConventions.h"
#include "lib/LeaveChecks.h"
#include "platform/ui/Form.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/MsgBox.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaProperty>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtGlobal>

namespace shell {

namespace {

QMdiSubWindow* SubWindowOf(QWidget* form)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(form ? form->parentWidget() : nullptr);
    return sub && sub->widget() == form ? sub : nullptr;
}

// True when the window is on screen (or would be, were the main window shown): an MDI
// child, or a window that has been shown and not hidden since.
bool IsShown(QWidget* form)
{
    if (SubWindowOf(form))
        return !form->isHidden();
    return form->isWindow() && !form->isHidden();
}

// A copy of the value converted to the type, or an invalid QVariant when it does not convert.
// A parameter or property of type QVariant takes any value.
QVariant Converted(const QVariant& value, QMetaType type)
{
    if (type.id() == QMetaType::QVariant)
        return value;
    QVariant v = value;
    if (!v.convert(type))
        return QVariant();
    return v;
}

// The index of the invokable method (Q_INVOKABLE or slot) of that name whose parameters take
// the arguments, or -1. The class's own methods come before the inherited ones.
int MethodFor(const QMetaObject* meta, const QByteArray& name, const QVariantList& args)
{
    if (args.size() > 10)
        return -1;
    for (int i = meta->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Signal || method.name() != name ||
            method.parameterCount() != args.size())
            continue;
        bool takes = true;
        for (int p = 0; p < args.size() && takes; ++p)
            takes = Converted(args[p], method.parameterMetaType(p)).isValid();
        if (takes)
            return i;
    }
    return -1;
}

// Calls the method found by MethodFor with the arguments converted to its parameter types.
bool Invoke(QObject* target, int index, const QVariantList& args)
{
    const QMetaMethod method = target->metaObject()->method(index);
    QVariantList values;
    QGenericArgument argv[10];
    for (int p = 0; p < args.size(); ++p)
        values << Converted(args[p], method.parameterMetaType(p));
    for (int p = 0; p < values.size(); ++p) {
        if (method.parameterMetaType(p).id() == QMetaType::QVariant)
            argv[p] = QGenericArgument("QVariant", &values[p]);
        else
            argv[p] = QGenericArgument(method.parameterTypeName(p).constData(), values[p].constData());
    }
    return method.invoke(target, Qt::DirectConnection, argv[0], argv[1], argv[2], argv[3], argv[4], argv[5],
                         argv[6], argv[7], argv[8], argv[9]);
}

QString FormName(const QWidget& form)
{
    return form.objectName().isEmpty() ? QString::fromLatin1(form.metaObject()->className()) : form.objectName();
}

// The fault of one member or call step on the form's meta-object, "" when it has none.
QString StepFault(const QWidget& form, const FormStep& step)
{
    const QMetaObject* meta = form.metaObject();
    const QString name = QString::fromLatin1(step.name);
    switch (step.kind) {
    case FormStep::Kind::Member: {
        const int index = meta->indexOfProperty(step.name.constData());
        if (index < 0)
            return QStringLiteral("The window %1 cannot take \"%2\": it declares no such member.")
                .arg(FormName(form), name);
        const QMetaProperty property = meta->property(index);
        if (!property.isWritable() || !Converted(step.value, property.metaType()).isValid())
            return QStringLiteral("The window %1 cannot take \"%2\": its member does not take the value %3.")
                .arg(FormName(form), name, step.value.toString());
        return QString();
    }
    case FormStep::Kind::Call:
        if (MethodFor(meta, step.name, step.args) < 0)
            return QStringLiteral("The window %1 cannot take \"%2\": it has no such method taking %3 argument(s).")
                .arg(FormName(form), name)
                .arg(step.args.size());
        return QString();
    default:
        return QString();
    }
}

// Ends a local event loop when the watched window hides or goes away.
class HideWatcher : public QObject {
public:
    HideWatcher(QWidget* window, QEventLoop* loop) : loop_(loop)
    {
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, loop, &QEventLoop::quit);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide || event->type() == QEvent::Close)
            QMetaObject::invokeMethod(loop_, &QEventLoop::quit, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop* loop_;
};

// Keeps an MDI sub-window and its form together: once the form has closed or hidden itself (a
// Close button, Escape, a dialog's reject) the sub-window closes too, so no empty frame stays
// in the main window; once the sub-window has gone, the sub-window that was active when the
// form opened (the window the clerk came from) is active again.
class FrameOfForm : public QObject {
public:
    FrameOfForm(QMdiSubWindow* sub, QWidget* form, QMdiSubWindow* opener)
        : QObject(sub), sub_(sub), form_(form)
    {
        form->installEventFilter(this);
        // Ctrl+F4 is the main window's close of its active window: the frame's own menu gives
        // its Close none of it (as Windows keyboards do), or the key would press neither.
        if (QMenu* frameMenu = sub->systemMenu())
            for (QAction* item : frameMenu->actions()) {
                QList<QKeySequence> keys = item->shortcuts();
                if (keys.removeAll(QKeySequence(Qt::CTRL | Qt::Key_F4)) > 0)
                    item->setShortcuts(keys);
            }
        // A form deleted goes first; its empty frame closes once the deletion is over (closed
        // at once, the frame would hand the focus to the controls being deleted).
        connect(form, &QObject::destroyed, this, [this] {
            QMetaObject::invokeMethod(this, [this] { CloseFrame(); }, Qt::QueuedConnection);
        });
        QPointer<QMdiArea> area = sub->mdiArea();
        QPointer<QMdiSubWindow> back = opener != sub ? opener : nullptr;
        // Connected without a context: one in the area's context does not run as the sub-window goes.
        connect(sub, &QObject::destroyed, [area, back] {
            const auto comeBack = [area, back] {
                if (area && back && back->isVisible() && !back->isMinimized())
                    area->setActiveSubWindow(back);
            };
            comeBack();
            // The area picks a window of its own as the events of the closing go on.
            if (area)
                QMetaObject::invokeMethod(area, comeBack, Qt::QueuedConnection);
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A window asked to close no longer checks what is typed in its boxes as the focus
        // leaves them; a refused close (the window still shown) checks again.
        if (watched == form_ && event->type() == QEvent::Close) {
            lib::MarkClosing(form_);
            QTimer::singleShot(0, form_, [form = form_] {
                if (form && form->isVisible())
                    lib::MarkClosing(form, false);
            });
        }
        if (watched == form_ && event->type() == QEvent::Hide)
            QMetaObject::invokeMethod(this, [this] {
                if (form_ && form_->isHidden())
                    CloseFrame();
            }, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }

private:
    void CloseFrame()
    {
        if (sub_ && !closing_) {
            closing_ = true;
            sub_->close();
            closing_ = false;
        }
    }

    QPointer<QMdiSubWindow> sub_;
    QPointer<QWidget> form_;
    bool closing_ = false;
};

} // namespace

// --- OpenRequest -------------------------------------------------------------------------

OpenRequest& OpenRequest::member(const QByteArray& name, const QVariant& value)
{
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
    afterShow.push_back({FormStep::Kind::Call, method, {}, args});
    return *this;
}

OpenRequest& OpenRequest::keepAs(const QString& slot)
{
    keepSlot = slot;
    return *this;
}

OpenRequest& OpenRequest::keepOne(const QString& slot)
{
    keepSlot = slot;
    keepOneWindow = true;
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

QStringList FormRegistry::Names() const
{
    QStringList names = factories_.keys();
    names.sort();
    return names;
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
    if (form && form->objectName().isEmpty())
        form->setObjectName(name);
    return form;
}

void FormRegistry::EnsureLoaded(QWidget* form)
{
    if (loaded_.contains(form))
        return;
    loaded_.insert(form);
    const QObject* key = form;
    QObject::connect(form, &QObject::destroyed, context_.get(), [this, key] { loaded_.remove(key); });
    if (form->metaObject()->indexOfMethod("Form_Load()") >= 0)
        QMetaObject::invokeMethod(form, "Form_Load", Qt::DirectConnection);
}

QString FormRegistry::ApplyStep(QWidget* form, const FormStep& step)
{
    switch (step.kind) {
    case FormStep::Kind::Member:
        if (!form->setProperty(step.name.constData(), step.value))
            return StepFault(*form, step);
        return QString();
    case FormStep::Kind::Caption:
        EnsureLoaded(form);
        form->setWindowTitle(step.value.toString());
        return QString();
    case FormStep::Kind::AppendCaption:
        EnsureLoaded(form);
        form->setWindowTitle(form->windowTitle() + step.value.toString());
        return QString();
    case FormStep::Kind::ChildText: {
        EnsureLoaded(form);
        QWidget* child = form->findChild<QWidget*>(QString::fromLatin1(step.name));
        if (!child || !child->setProperty("text", step.value))
            return QStringLiteral("The window %1 cannot take \"%2\": it has no such control with a text.")
                .arg(FormName(*form), QString::fromLatin1(step.name));
        return QString();
    }
    case FormStep::Kind::Call: {
        EnsureLoaded(form);
        const int index = MethodFor(form->metaObject(), step.name, step.args);
        if (index < 0)
            return StepFault(*form, step);
        if (!Invoke(form, index, step.args))
            return QStringLiteral("The window %1 cannot take \"%2\": the call failed.")
                .arg(FormName(*form), QString::fromLatin1(step.name));
        return QString();
    }
    }
    return QString();
}

QString FormRegistry::HandOverFault(const QWidget& form, const OpenRequest& request)
{
    for (const auto* steps : {&request.steps, &request.afterShow}) {
        for (const FormStep& step : *steps) {
            const QString fault = StepFault(form, step);
            if (!fault.isEmpty())
                return fault;
        }
    }
    return QString();
}

QString FormRegistry::CheckRequest(const OpenRequest& request)
{
    std::unique_ptr<QWidget> form(Create(request.form));
    return form ? HandOverFault(*form, request) : QString();
}

QWidget* FormRegistry::Refuse(QWidget* form, bool made, const QString& fault)
{
    // The registry's pointers to the window are guarded and clear themselves.
    if (made)
        delete form;
    ui::MsgBox(fault, ui::vbCritical, QString::fromLatin1(kHandOverErrorTitle));
    return nullptr;
}

QWidget* FormRegistry::Load(const QString& name)
{
    QWidget* form = single_.value(name).data();
    if (!form) {
        form = Create(name);
        if (!form)
            return nullptr;
        single_.insert(name, form);
    }
    EnsureLoaded(form);
    return form;
}

void FormRegistry::Show(QWidget* form)
{
    QMdiArea* area = area_.data();
    // A criteria window opens in the main window's area like a form, a dialog or not.
    const bool criteria = ui::IsCriteriaWindow(form) && area;
    if (auto* dialog = qobject_cast<QDialog*>(form); dialog && !criteria) {
        if (!dialog->parentWidget() && area)
            dialog->setParent(area->window(), dialog->windowFlags() | Qt::Dialog);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        const bool opening = dialog->isHidden();
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
        if (ui::IsCriteriaWindow(dialog))
            lib::FocusFirstBox(dialog, /*keepChosen=*/!opening);
        else
            lib::FocusFirstControl(dialog);
        return;
    }
    if (!area) {
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        form->raise();
        form->activateWindow();
        lib::FocusFirstControl(form);
        return;
    }
    QMdiSubWindow* sub = SubWindowOf(form);
    const bool opening = !sub;
    if (!sub) {
        // The window opens at its designed size (its own resize, else what its layout asks),
        // the sub-window's frame round it: a window placing its controls itself has no size
        // of its layout, and the sub-window alone would show its title bar only.
        const QSize designed = (form->testAttribute(Qt::WA_Resized) ? form->size() : form->sizeHint())
                                   .expandedTo(form->minimumSizeHint());
        QMdiSubWindow* opener = area->activeSubWindow();
        sub = area->addSubWindow(form);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        new FrameOfForm(sub, form, opener);
        if (designed.isValid() && !designed.isEmpty())
            sub->resize(designed.grownBy(sub->contentsMargins()));
    }
    sub->setWindowTitle(form->windowTitle());
    form->show();
    if (sub->isMinimized())
        sub->showNormal();
    else
        sub->show();
    area->setActiveSubWindow(sub);
    if (criteria)
        lib::FocusFirstBox(form, /*keepChosen=*/!opening);
    else
        lib::FocusFirstControl(form);
}

void FormRegistry::ShowModal(QWidget* form)
{
    QPointer<QWidget> guard(form);
    QWidget* owner = area_ ? area_->window() : nullptr;
    if (auto* dialog = qobject_cast<QDialog*>(form)) {
        if (!dialog->parentWidget() && owner)
            dialog->setParent(owner, dialog->windowFlags() | Qt::Dialog);
        // Once shown, inside its own event loop.
        QMetaObject::invokeMethod(dialog, [guard] { lib::FocusFirstControl(guard); }, Qt::QueuedConnection);
        ui::ExecModal(*dialog);
    } else {
        if (!form->parentWidget() && owner)
            form->setParent(owner, form->windowFlags() | Qt::Window);
        form->setWindowModality(Qt::ApplicationModal);
        QEventLoop loop;
        HideWatcher watcher(form, &loop);
        form->show();
        form->raise();
        form->activateWindow();
        lib::FocusFirstControl(form);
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

    if (request.mode == OpenMode::New && request.keepOneWindow)
        if (QWidget* kept = kept_.value(request.keepSlot).data()) {
            Show(kept);
            return kept;
        }
    QWidget* form = request.mode == OpenMode::New ? nullptr : single_.value(request.form).data();
    const bool made = !form;
    if (made)
        form = Create(request.form);
    if (!form)
        return nullptr;
    const QString fault = HandOverFault(*form, request);
    if (!fault.isEmpty())
        return Refuse(form, made, fault);
    if (made && request.mode != OpenMode::New)
        single_.insert(request.form, form);
    if (request.mode == OpenMode::New && !request.keepSlot.isEmpty())
        kept_.insert(request.keepSlot, form);

    for (const FormStep& step : request.steps) {
        const QString stepFault = ApplyStep(form, step);
        if (!stepFault.isEmpty())
            return Refuse(form, made, stepFault);
    }
    EnsureLoaded(form);

    if (request.mode == OpenMode::Modal && !IsShown(form)) {
        ShowModal(form);
        return nullptr;
    }
    Show(form);
    for (const FormStep& step : request.afterShow) {
        const QString stepFault = ApplyStep(form, step);
        if (!stepFault.isEmpty())
            return Refuse(form, false, stepFault);
    }
    return form;
}

bool FormRegistry::Unload(const QString& name)
{
    QPointer<QWidget> form = single_.value(name);
    if (!form)
        return true;
    if (QPointer<QMdiSubWindow> sub = SubWindowOf(form)) {
        // The sub-window deletes itself, and the form with it, before Unload returns (what the
        // form holds, a report's run, goes with it), as a window of its own does.
        if (!sub->close())
            return false;
        for (QObject* gone : {static_cast<QObject*>(form.data()), static_cast<QObject*>(sub.data())})
            if (gone)
                QCoreApplication::sendPostedEvents(gone, QEvent::DeferredDelete);
    } else {
        if (!form->close())
            return false;
        if (form && !form->testAttribute(Qt::WA_DeleteOnClose))
            delete form.data();
    }
    single_.remove(name);
    return true;
}

void ShowFormNotAvailable()
{
    ui::MsgBox(QString::fromLatin1(kFormNotAvailableText), ui::vbInformation, QString::fromLatin1(kFormNotAvailableTitle));
}

} // namespace shell
