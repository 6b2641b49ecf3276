#pragma once
// Shared helpers of the company window tests: the main window started on a program folder,
// the company windows found by name, and the program folder's files listed.

#include "platform/db/Damage.h"
#include "shell/frame/FormRegistry.h"
#include "shell/frame/MainMenu.h"
#include "support/ShellTest.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>

// The program-wide system file that holds the companies and years.
inline const QString kSys = QStringLiteral("QNSYSDB.MDB");

class CompanyWindowTest : public ShellTest {
protected:
    void TearDown() override
    {
        for (const char* name : {"frmCompInfo", "frmCmpEdtPharma", "frmDelCmpPhrm"})
            shell::FormRegistry::global().Unload(QString::fromLatin1(name));
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ShellTest::TearDown();
    }

    // The open window of that form, or nullptr.
    template <class F>
    static F* window(const char* name)
    {
        return qobject_cast<F*>(shell::FormRegistry::global().Instance(QString::fromLatin1(name)));
    }

    template <class F>
    static F* open(const char* name)
    {
        return qobject_cast<F*>(shell::FormRegistry::global().Open(shell::OpenRequest(QString::fromLatin1(name))));
    }

    // Whether the form's window is still open (a closed window is deleted later).
    static bool isOpen(const char* name)
    {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QWidget* w = shell::FormRegistry::global().Instance(QString::fromLatin1(name));
        return w && !w->isHidden();
    }

    void trigger(const char* item)
    {
        QAction* a = main->Menus()->Action(QString::fromLatin1(item));
        ASSERT_NE(a, nullptr) << item;
        ASSERT_TRUE(a->isEnabled()) << item;
        a->trigger();
    }

    // Opens year oldId and logs in as "su" (empty password).
    void loginTo(std::int16_t oldId)
    {
        ASSERT_NE(openYear(oldId), nullptr) << boxes.Texts().join(QLatin1Char('|')).toStdString();
        logIn();
    }

    // The files of the program folder, sorted; the record of the files checked at opening,
    // which the closes of the files write, left out.
    QStringList files() const
    {
        QStringList list = QDir(folder()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        list.removeAll(db::CheckRecordName());
        list.sort();
        return list;
    }

    std::int64_t count(const QString& file, const QString& sql)
    {
        return scalar(file, sql).toInt();
    }
};
