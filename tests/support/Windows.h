#pragma once
// Driving modal dialogs from a test, and pictures of windows to look at.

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

} // namespace testsupport
