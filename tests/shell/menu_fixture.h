#pragma once
// A main window with the menus built on it and a registry of its own (testsupport::MenuWindow),
// scripted boxes, and a stand-in form that records what is done to it (members set, load, caption, show, calls).

#include "lib/AppState.h"
#include "shell/frame/FormRegistry.h"
#include "shell/frame/MainMenu.h"
#include "support/MenuWindow.h"
#include "support/ScriptedBoxes.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

#include "support/QtPrinters.h"

// Latin-1 literal as a QString, for the tables of menu names and captions.
inline QString S(const char* text)
{
    return QString::fromLatin1(text);
}

// Records, in order, every member set, the load, caption changes, shows and method calls.
template <class Base>
class RecordingForm : public Base {
public:
    explicit RecordingForm(const QString& designCaption)
    {
        this->setWindowTitle(designCaption);
        auto* layout = new QVBoxLayout(this);
        auto* optSal = new QRadioButton(QStringLiteral("Option1"), this);
        optSal->setObjectName(QStringLiteral("optSal"));
        auto* optSalRet = new QRadioButton(QStringLiteral("Option2"), this);
        optSalRet->setObjectName(QStringLiteral("optSalRet"));
        layout->addWidget(optSal);
        layout->addWidget(optSalRet);
        log.clear();
    }

    QStringList log;

protected:
    // A hand-over member written: noted with its value.
    QVariant Member(const char* name) const { return members_.value(QByteArray(name)); }
    void SetMember(const char* name, const QVariant& value)
    {
        members_.insert(QByteArray(name), value);
        log << QStringLiteral("set %1=%2").arg(QString::fromLatin1(name), value.toString());
    }

    bool event(QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::WindowTitleChange:
            log << QStringLiteral("caption ") + this->windowTitle();
            break;
        case QEvent::Show:
            if (log.isEmpty() || log.last() != QLatin1String("show"))
                log << QStringLiteral("show");
            break;
        default:
            break;
        }
        return Base::event(e);
    }

private:
    QHash<QByteArray, QVariant> members_;
};

// The hand-over members the menus give the stand-ins, declared as the real forms declare
// theirs (the registry refuses a name that is not a declared property).
#define FAKE_MEMBER(name) \
    QVariant get_##name() const { return Member(#name); } \
    void set_##name(const QVariant& value) { SetMember(#name, value); }

class FakeForm : public RecordingForm<QWidget> {
    Q_OBJECT
    Q_PROPERTY(QVariant intDocId READ get_intDocId WRITE set_intDocId)
    Q_PROPERTY(QVariant localDocId READ get_localDocId WRITE set_localDocId)
    Q_PROPERTY(QVariant intLocalDocId READ get_intLocalDocId WRITE set_intLocalDocId)
    Q_PROPERTY(QVariant pubSalCash READ get_pubSalCash WRITE set_pubSalCash)
    Q_PROPERTY(QVariant lngActGrpId READ get_lngActGrpId WRITE set_lngActGrpId)
    Q_PROPERTY(QVariant intDecide READ get_intDecide WRITE set_intDecide)
    Q_PROPERTY(QVariant intCashInvoice READ get_intCashInvoice WRITE set_intCashInvoice)
    Q_PROPERTY(QVariant intRetailSal READ get_intRetailSal WRITE set_intRetailSal)
    Q_PROPERTY(QVariant intRetailSum READ get_intRetailSum WRITE set_intRetailSum)
    Q_PROPERTY(QVariant intSalReturn READ get_intSalReturn WRITE set_intSalReturn)
    Q_PROPERTY(QVariant intDailyCash READ get_intDailyCash WRITE set_intDailyCash)
    Q_PROPERTY(QVariant intCreditSal READ get_intCreditSal WRITE set_intCreditSal)
    Q_PROPERTY(QVariant intSalReCrePrdWise READ get_intSalReCrePrdWise WRITE set_intSalReCrePrdWise)
    Q_PROPERTY(QVariant intTaxRegType READ get_intTaxRegType WRITE set_intTaxRegType)
public:
    explicit FakeForm(const QString& designCaption = QStringLiteral("Design")) : RecordingForm(designCaption) {}
    Q_INVOKABLE void Form_Load() { log << QStringLiteral("load"); }
    Q_INVOKABLE void FormDef() { log << QStringLiteral("FormDef"); }
    Q_INVOKABLE void SalOrPur(int Indicator, int ShowOrHid)
    {
        log << QStringLiteral("SalOrPur %1 %2").arg(Indicator).arg(ShowOrHid);
    }

    FAKE_MEMBER(intDocId)
    FAKE_MEMBER(localDocId)
    FAKE_MEMBER(intLocalDocId)
    FAKE_MEMBER(pubSalCash)
    FAKE_MEMBER(lngActGrpId)
    FAKE_MEMBER(intDecide)
    FAKE_MEMBER(intCashInvoice)
    FAKE_MEMBER(intRetailSal)
    FAKE_MEMBER(intRetailSum)
    FAKE_MEMBER(intSalReturn)
    FAKE_MEMBER(intDailyCash)
    FAKE_MEMBER(intCreditSal)
    FAKE_MEMBER(intSalReCrePrdWise)
    FAKE_MEMBER(intTaxRegType)
};

class FakeDialog : public RecordingForm<QDialog> {
    Q_OBJECT
    Q_PROPERTY(QVariant intDocId READ get_intDocId WRITE set_intDocId)
public:
    explicit FakeDialog(const QString& designCaption = QStringLiteral("Design")) : RecordingForm(designCaption) {}
    Q_INVOKABLE void Form_Load() { log << QStringLiteral("load"); }
    FAKE_MEMBER(intDocId)
};

class MenuFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        App::state().intBackEnd = 4;
        window->resize(900, 600);
        window->show();
    }

    // Registers a stand-in under the form name; every window made is remembered.
    void RegisterFake(const QString& name, bool dialog = false)
    {
        forms.Register(name, [this, name, dialog]() -> QWidget* {
            QWidget* w = dialog ? static_cast<QWidget*>(new FakeDialog) : static_cast<QWidget*>(new FakeForm);
            w->setObjectName(name);
            made.append(w);
            madeNames.append(name);
            return w;
        });
    }

    void Trigger(const QString& name) { menus.Trigger(name); }

    // Closes the modal window that the next handler runs, once it is up, noting its name.
    void CloseModalWhenShown()
    {
        QTimer::singleShot(0, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w)
                return;
            modalSeen.append(w->objectName());
            modalTitles.append(w->windowTitle());
            w->close();
        });
    }

    static QStringList LogOf(QWidget* w)
    {
        if (auto* f = qobject_cast<FakeForm*>(w))
            return f->log;
        if (auto* d = qobject_cast<FakeDialog*>(w))
            return d->log;
        return {};
    }

    // Deletes windows whose deletion is pending (closed MDI children).
    static void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    ScriptedBoxes boxes;
    testsupport::MenuWindow menus;
    shell::FormRegistry& forms = menus.forms;
    QMainWindow* const window = &menus.window;
    QMdiArea* const area = menus.area;
    shell::MainMenu* const menu = menus.menu;
    QList<QPointer<QWidget>> made;
    QStringList madeNames;
    QStringList modalSeen;
    QStringList modalTitles;
};
