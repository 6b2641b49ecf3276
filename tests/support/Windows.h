#pragma once
// Driving modal dialogs from a test, and pictures of windows: saved to look at, and checked
// for what they must show.

#include <QList>
#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace testsupport {

// Runs `act` on the modal dialog the next call shows, from inside the dialog's event loop
// once it is the active window (`act` gets nullptr when no modal dialog is up); a dialog
// `act` leaves open is rejected afterwards.
void WhenModalShows(std::function<void(QDialog*)> act);

// Saves a picture of the window into the build folder as <name>.png.
void SavePicture(QWidget* window, const QString& name);

// The controls below `parent`: buttons, boxes, lists, frames and labels with a text.
QList<QWidget*> Controls(QWidget* parent);

// Takes the picture of the window (saved as SavePicture saves it) and checks what it must
// show: the window on screen and not blank, and each of the controls inside it, visible,
// with a size, and not a blank area of one colour.
void ExpectPictureShows(QWidget* window, const QString& name, const QList<QWidget*>& controls);

} // namespace testsupport
