/*
 * Builds the small box with its one centred line of text; closing it also deletes it, so the code
 * that shows it must not use its pointer afterwards.
 */
#include "shell/frmMsg.h"

#include "platform/ui/Form.h"

#include <QLabel>
#include <QVBoxLayout>

namespace shell {

frmMsg::frmMsg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMsg"));
    setWindowTitle(QStringLiteral("Please wait..."));
    setAttribute(Qt::WA_DeleteOnClose);
    Label1 = new QLabel(QStringLiteral("Please wait, now taking back up of data..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    resize(360, 90);
    // A dialog is a window of its own, so this position is on the screen, not inside the parent.
    move(ui::TwipsToPixels(3225), ui::TwipsToPixels(3465));
}

} // namespace shell
