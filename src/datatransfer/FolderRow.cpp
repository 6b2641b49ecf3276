/*
 * Builds a path box that starts at the program folder and a button that fills it from the folder
 * chooser, showing native separators and handing Qt's forward slashes to the chooser.
 */
#include "datatransfer/FolderRow.h"

#include "platform/sys/ProgramFolder.h"
#include "platform/ui/FolderChooser.h"
#include "platform/ui/Form.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace datatransfer {

QHBoxLayout* FolderRow(QWidget* window, const QString& title, QLineEdit*& dir, QPushButton*& browse)
{
    dir = new QLineEdit(QDir::toNativeSeparators(sys::ProgramFolder()), window);
    dir->setObjectName(QStringLiteral("Dir1"));
    // Alt+W: Alt+R is the restore's own button.
    browse = ui::NamedButton(window, "cmdBrowse", "Bro&wse ...");
    QLineEdit* edit = dir;
    // Captures the pointer by value through edit, because dir is a reference to the caller's
    // variable and may not outlive this call.
    QObject::connect(browse, &QPushButton::clicked, window, [window, edit, title] {
        const QString chosen = ui::ChooseFolder(title, QDir::fromNativeSeparators(edit->text()), window);
        if (!chosen.isEmpty())
            edit->setText(QDir::toNativeSeparators(chosen));
        edit->setFocus();
    });
    auto* row = new QHBoxLayout;
    row->addWidget(dir, 1);
    row->addWidget(browse);
    return row;
}

} // namespace datatransfer
