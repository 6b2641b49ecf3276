/*
 * Helps tests drive modal dialogs and check how windows look. WhenModalShows() queues an action
 * that runs inside the dialog's own event loop, while ExpectPictureShows() grabs a window, counts
 * colours in the whole picture and in each control's area, and saves the picture to the build
 * folder. Controls() collects widgets suited to that check.
 */
#include "support/Windows.h"

#include "support/ProgramFolder.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace testsupport {

void WhenModalShows(std::function<void(QDialog*)> act)
{
    // The timer fires once an event loop runs, so this must be called before the dialog is shown.
    // The action is captured by copy because it outlives this call.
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

namespace {

// The number of colours in the image, counted up to `enough`.
int Colours(const QImage& image, int enough)
{
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            seen.insert(image.pixel(x, y));
            // Stops early, since callers only ask whether there are more than one or two colours.
            if (seen.size() >= enough)
                return int(seen.size());
        }
    return int(seen.size());
}

} // namespace

QList<QWidget*> Controls(QWidget* parent)
{
    QList<QWidget*> controls;
    for (QWidget* w : parent->findChildren<QWidget*>()) {
        const auto* label = qobject_cast<QLabel*>(w);
        if ((label && !label->text().isEmpty()) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
            qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w) || qobject_cast<QGroupBox*>(w))
            controls << w;
    }
    return controls;
}

void ExpectPictureShows(QWidget* window, const QString& name, const QList<QWidget*>& controls)
{
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible()) << name.toStdString();
    // Lets pending layout and paint events run before the picture is taken.
    QApplication::processEvents();
    QImage picture = window->grab().toImage();
    // On a screen of ratio 2 a 400x300 window is grabbed as 800x600 pixels. Dropping the ratio and
    // scaling to the window's size makes one pixel one widget unit, so the control areas below can
    // be cut out directly.
    picture.setDevicePixelRatio(1);
    picture = picture.scaled(window->size());
    EXPECT_GT(Colours(picture, 3), 2) << name.toStdString() << " is blank";
    for (QWidget* control : controls) {
        const std::string what = name.toStdString() + " / " + control->objectName().toStdString() + " (" +
                                 control->metaObject()->className() + ")";
        EXPECT_TRUE(window->isAncestorOf(control)) << what;
        EXPECT_TRUE(control->isVisibleTo(window)) << what;
        // A control's own position is relative to its parent, so it is mapped to the window, whose
        // coordinates the picture shares.
        const QRect area(control->mapTo(window, QPoint(0, 0)), control->size());
        EXPECT_FALSE(area.isEmpty()) << what << " has no size";
        EXPECT_TRUE(window->rect().contains(area)) << what << " lies outside the window";
        EXPECT_GT(Colours(picture.copy(area), 2), 1) << what << " shows nothing";
    }
    const QString file = BuildFolder() + QLatin1Char('/') + name + QStringLiteral(".png");
    EXPECT_TRUE(picture.save(file)) << file.toStdString();
}

} // namespace testsupport
