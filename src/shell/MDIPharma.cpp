#include "shell/MDIPharma.h"

#include "shell/SubMainPharma.h"

#include <QMdiArea>
#include <QStatusBar>

namespace shell {

MDIPharma::MDIPharma(QWidget* parent) : QMainWindow(parent), mdi_(new QMdiArea(this))
{
    setObjectName(QStringLiteral("MDIPharma"));
    setCentralWidget(mdi_);
    resize(1024, 720);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    MDIForm_Load();
}

void MDIPharma::MDIForm_Load()
{
    ApplyModel(this);
}

} // namespace shell
