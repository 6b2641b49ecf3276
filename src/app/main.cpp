// The program: start-up as the shell describes it, then the event loop.
#include "lib/KeyConventions.h"
#include "masters/RegisterForms.h"
#include "settings/RegisterForms.h"
#include "shell/FormRegistry.h"
#include "shell/SubMainPharma.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvelo Pharma Retail"));
    lib::InstallKeyConventions(app);
    settings::RegisterForms(shell::FormRegistry::global());
    masters::RegisterForms(shell::FormRegistry::global());
    shell::Main();
    return app.exec();
}
