#pragma once
// The source or target folder of a transfer window: the folder's path (Dir1, typed or chosen)
// and the button that asks for it through the folder chooser.

class QLineEdit;
class QPushButton;
class QString;
class QWidget;
class QHBoxLayout;

namespace datatransfer {

// Makes Dir1 and its button ("B&rowse ...") in the window; returns their row.
QHBoxLayout* FolderRow(QWidget* window, const QString& title, QLineEdit*& dir, QPushButton*& browse);

} // namespace datatransfer
