/*
 * Passes each request for a folder to the chooser installed at that moment, or to Qt's own
 * directory dialog while none is installed.
 */
#include "platform/ui/FolderChooser.h"

#include <QFileDialog>

namespace ui {

namespace {
FolderChooser* current = nullptr;
}

// The chooser stays the caller's: it must outlive its installation, and handing back the returned
// one restores the earlier state.
FolderChooser* SetFolderChooser(FolderChooser* chooser)
{
    FolderChooser* before = current;
    current = chooser;
    return before;
}

QString ChooseFolder(const QString& title, const QString& start, QWidget* parent)
{
    if (current)
        return current->Choose(title, start, parent);
    return QFileDialog::getExistingDirectory(parent, title, start, QFileDialog::ShowDirsOnly);
}

} // namespace ui
