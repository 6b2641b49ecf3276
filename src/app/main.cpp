// The program: start-up as the shell describes it, then the event loop.
#include "app/Forms.h"
#include "lib/KeyConventions.h"
#include "platform/sys/Allocator.h"
#include "shell/frame/FormRegistry.h"
#include "shell/SubMainPharma.h"
#include "platform/ui/PaintThreads.h"

#include <QApplication>

int main(int argc, char** argv)
{
    sys::KeepFreedMemory();
    QApplication app(argc, argv);
    ui::PaintOnOneThread();
    QApplication::setApplicationName(QStringLiteral("Tarvelo Pharma Retail"));
    lib::InstallKeyConventions(app);
    app::RegisterForms(shell::FormRegistry::global());
    shell::Main();
    return app.exec();
}
