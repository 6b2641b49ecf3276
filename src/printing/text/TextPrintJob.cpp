/*
 * Opens, closes and sends the page file of a text print, telling the user in a box when a step
 * fails. A print opens with OpenInPrintFolder or OpenIn, writes its lines, then calls Finish. Line
 * reports nothing to its caller, so a write failure reaches the user at Finish. On false the
 * caller can simply stop, without a box of its own.
 */
#include "printing/text/TextPrintJob.h"

#include "lib/AppState.h"
#include "lib/PrnSettings.h"
#include "platform/print/PrinterPort.h"
#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QFileInfo>

namespace printing {

bool CheckPrintFolder(const QString& folder)
{
    const QFileInfo info(folder);
    // A relative path is refused even when it exists, as it would depend on the program's current
    // folder.
    if (!folder.trimmed().isEmpty() && QDir::isAbsolutePath(folder) && info.isDir() && info.isWritable())
        return true;
    ui::MsgBox(QStringLiteral("The print folder \"") + folder +
                   QStringLiteral("\" is not a folder of this computer that can be written to. Set a full folder "
                                  "path in the company preferences. Nothing was printed."),
               ui::vbCritical, QStringLiteral("Message"));
    return false;
}

bool TextPrintJob::OpenInPrintFolder(const QString& fileName)
{
    lib::AppState& s = App::state();
    // This must run before strTxtPath is read below, so that the path is the one that holds after
    // the call.
    lib::SetPrnFolder(s.intNewId);
    return OpenIn(s.strTxtPath, fileName);
}

bool TextPrintJob::OpenIn(const QString& folder, const QString& fileName)
{
    if (!CheckPrintFolder(folder))
        return false;
    if (file_.Open(QDir(folder).filePath(fileName)))
        return true;
    ui::MsgBox(QStringLiteral("The print file \"") + file_.Path() + QStringLiteral("\" cannot be made: ") +
                   file_.ErrorText() + QStringLiteral(". Nothing was printed."),
               ui::vbCritical, QStringLiteral("Message"));
    return false;
}

bool TextPrintJob::Finish(bool send)
{
    // The file is closed before the send, which opens nothing through file_ but takes its path.
    if (!file_.Close()) {
        ui::MsgBox(QStringLiteral("The print file \"") + file_.Path() + QStringLiteral("\" could not be written whole: ") +
                       file_.ErrorText() + QStringLiteral(". Nothing was printed."),
                   ui::vbCritical, QStringLiteral("Message"));
        return false;
    }
    if (!send)
        return true;
    const print::SendResult sent = print::SendPageFile(file_.Path(), lib::GetPrnName(App::state().intNewId));
    if (sent.Ok())
        return true;
    print::ShowSendFailure(sent);
    return false;
}

} // namespace printing
