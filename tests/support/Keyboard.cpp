#include "support/Keyboard.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace testsupport {

void Press(int key, Qt::KeyboardModifiers modifiers)
{
    QWindow* window = QGuiApplication::focusWindow();
    ASSERT_NE(window, nullptr) << "no window has the focus";
    QTest::keyClick(window, Qt::Key(key), modifiers);
}

void Type(const QString& text)
{
    for (const QChar ch : text) {
        QWindow* window = QGuiApplication::focusWindow();
        ASSERT_NE(window, nullptr) << "no window has the focus";
        QTest::keyClick(window, ch.toLatin1());
    }
}

void Settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

QAbstractItemView* DroppedList(QComboBox* combo)
{
    if (combo->isEditable() && combo->completer())
        return combo->completer()->popup();
    return combo->view();
}

} // namespace testsupport
