#pragma once
// The folder chooser every window asks through, as every box goes through MsgBox: the
// program shows Qt's folder dialog, a test installs its own answers.
//
//   const QString folder = ui::ChooseFolder("Select Path of Source Data", Dir1->text(), this);
//   if (!folder.isEmpty()) ...

#include <QString>

class QWidget;

namespace ui {

class FolderChooser {
public:
    virtual ~FolderChooser() = default;
    // The folder chosen, starting at `start`; empty when cancelled.
    virtual QString Choose(const QString& title, const QString& start, QWidget* parent) = 0;
};

// Installs a chooser and returns the one it replaced (nullptr: Qt's folder dialog).
FolderChooser* SetFolderChooser(FolderChooser* chooser);

// Asks for a folder; empty when cancelled.
QString ChooseFolder(const QString& title, const QString& start, QWidget* parent);

} // namespace ui
