#include "support/Windows.h"

#include "support/ProgramFolder.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace testsupport {

void WhenModalShows(std::function<void(QDialog*)> act)
{
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog) {
            dialog->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        }
        act(dialog);
        if (dialog && dialog->isVisible())
            dialog->reject();
    });
}

void SavePicture(QWidget* window, const QString& name)
{
    const QString file = BuildFolder() + QLatin1Char('/') + name + QStringLiteral(".png");
    EXPECT_TRUE(window->grab().save(file)) << file.toStdString();
}

} // namespace testsupport
