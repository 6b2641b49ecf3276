/*
 * Drives the program by keyboard in two ways. Press and Type send a key at once to the window that
 * has the focus, while the queueing functions hand keys to the program's key router, to be
 * delivered once the event loop runs. Scripts and the Enter walk are built on the queue, so their
 * caller or their own wait must let the loop run before results can be checked.
 */
#include "support/Keyboard.h"

#include "platform/ui/KeyRouter.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMdiSubWindow>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace testsupport {

void Press(int key, Qt::KeyboardModifiers modifiers)
{
    QWindow* window = QGuiApplication::focusWindow();
    // The assertion ends this function alone; the calling test goes on with the failure recorded.
    ASSERT_NE(window, nullptr) << "no window has the focus";
    QTest::keyClick(window, Qt::Key(key), modifiers);
}

void Type(const QString& text)
{
    for (const QChar ch : text) {
        // Looked up again for each character, because the one before may have moved the focus to
        // another window.
        QWindow* window = QGuiApplication::focusWindow();
        ASSERT_NE(window, nullptr) << "no window has the focus";
        QTest::keyClick(window, ch.toLatin1());
    }
}

void Queue(const QString& text)
{
    for (const QChar ch : text)
        ui::QueueKey(QTest::asciiToKey(ch.toLatin1()), Qt::NoModifier, QString(ch));
}

void QueueKey(int key, Qt::KeyboardModifiers modifiers)
{
    // These keys carry the control character a real key event has as its text; others, such as F6
    // or Down, go with empty text.
    QString text;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        text = QStringLiteral("\r");
    else if (key == Qt::Key_Escape)
        text = QString(QChar(27));
    else if (key == Qt::Key_Tab)
        text = QStringLiteral("\t");
    else if (key == Qt::Key_Backspace)
        text = QString(QChar(8));
    ui::QueueKey(key, modifiers, text);
}

void QueueScript(const QStringList& script)
{
    static const QHash<QString, int> named{{QStringLiteral("<Enter>"), Qt::Key_Return},
                                           {QStringLiteral("<Tab>"), Qt::Key_Tab},
                                           {QStringLiteral("<Down>"), Qt::Key_Down},
                                           {QStringLiteral("<F6>"), Qt::Key_F6},
                                           {QStringLiteral("<F8>"), Qt::Key_F8}};
    for (const QString& item : script) {
        if (const auto key = named.constFind(item); key != named.constEnd())
            QueueKey(*key);
        else if (item.startsWith(QLatin1String("<Alt+")) && item.size() == 7)
            QueueKey(QTest::asciiToKey(item.at(5).toLower().toLatin1()), Qt::AltModifier);
        else
            Queue(item);
    }
}

void Settle()
{
    // What one pass runs may post more work, which the later passes pick up.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

QStringList EnterWalk(int presses, QWidget* last)
{
    QStringList walked;
    // The lambda holds a reference to the local list, so it must be disconnected before the
    // function returns.
    const QMetaObject::Connection seen =
        QObject::connect(qApp, &QApplication::focusChanged, [&walked](QWidget*, QWidget* now) {
            // The frame of a window inside the main window, on the way between two of its
            // controls, is no control.
            if (now && !qobject_cast<QMdiSubWindow*>(now))
                walked << now->objectName();
        });
    for (int i = 0; i < presses; ++i)
        QueueKey(Qt::Key_Return);
    // The condition is tested before any event runs: if `last` already has the focus, the wait
    // ends at once and only the passes of Settle deliver keys.
    if (QTest::qWaitFor([last] { return QApplication::focusWidget() == last; }))
        Settle();
    QObject::disconnect(seen);
    return walked;
}

QAbstractItemView* DroppedList(QComboBox* combo)
{
    if (combo->isEditable() && combo->completer())
        return combo->completer()->popup();
    return combo->view();
}

} // namespace testsupport
