#include "shell/MDIPharma.h"
#include "shell/RestoreFiles.h"

#include "lib/AppState.h"
#include "lib/CollectDocIds.h"
#include "platform/db/Journals.h"
#include "platform/report/ReportFile.h"
#include "platform/sys/Clock.h"
#include "platform/ui/MsgBox.h"
#include "platform/sys/ProgramFolder.h"
#include "schema/Schema.h"
#include "shell/ExitBackup.h"
#include "shell/frame/FormRegistry.h"
#include "shell/QNConnect.h"
#include "shell/MainLoad.h"
#include "shell/CreationFiles.h"
#include "shell/DamagedFiles.h"
#include "shell/frame/MainMenu.h"
#include "shell/ShellForms.h"
#include "shell/frmLoginPharma.h"
#include "shell/QNChkRgt.h"
#include "shell/SubMainPharma.h"
#include "shell/frmSelAccPhrm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>

namespace shell {

namespace {
std::function<void()>& endHandler()
{
    static std::function<void()> h;
    return h;
}
MDIPharma* g_instance = nullptr;
} // namespace

void MDIPharma::SetEndProgramHandler(std::function<void()> handler)
{
    endHandler() = std::move(handler);
}

MDIPharma* MDIPharma::Instance()
{
    return g_instance;
}

MDIPharma::MDIPharma(QWidget* parent, bool runLoad)
    : QMainWindow(parent), mdi_(new QMdiArea(this)), TimerRpt(new QTimer(this))
{
    g_instance = this;
    setObjectName(QStringLiteral("MDIPharma"));
    setWindowTitle(QStringLiteral("Tarvelo - Pharma 1.3"));
    mdi_->setObjectName(QStringLiteral("mdiArea"));
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);
    resize(1024, 720);

    RegisterShellForms(FormRegistry::global());
    ShellActions actions;
    actions.LogOut = [this] { LogOut(this); };
    actions.Exit = [this] { mnuExit_Click(); };
    menu_ = new MainMenu(this, mdi_, actions);

    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    const int widths[3] = {360, 260, 200};
    for (int i = 0; i < 3; ++i) {
        panels_[i] = new QLabel(bar);
        panels_[i]->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i + 1));
        panels_[i]->setMinimumWidth(widths[i]);
        panels_[i]->setFrameShape(QFrame::StyledPanel);
        bar->addPermanentWidget(panels_[i], i == 0 ? 1 : 0);
    }
    // Where a report file went shows in a box: the status line's panels leave no room for it.
    report::SetFileNotice(report::FileBoxNotice());
    TimerRpt->setObjectName(QStringLiteral("TimerRpt"));
    // Ctrl+F4 closes the active window inside the main window, as its title bar's close does.
    auto* closeChild = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4), this);
    closeChild->setObjectName(QStringLiteral("CloseChildShortcut"));
    connect(closeChild, &QShortcut::activated, this, [this] {
        if (QMdiSubWindow* sub = mdi_->activeSubWindow())
            sub->close();
    });

    if (runLoad)
        MDIForm_Load();
}

MDIPharma::~MDIPharma()
{
    report::SetFileNotice(nullptr);
    if (g_instance == this)
        g_instance = nullptr;
    if (App::state().frmMain == this)
        App::state().frmMain = nullptr;
}

void MDIPharma::SetPanel(int panel, const QString& text)
{
    if (panel >= 1 && panel <= 3)
        panels_[panel - 1]->setText(text);
}

QString MDIPharma::Panel(int panel) const
{
    return panel >= 1 && panel <= 3 ? panels_[panel - 1]->text() : QString();
}

void MDIPharma::endProgram()
{
    ended_ = true;
    if (endHandler()) {
        endHandler()();
        return;
    }
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
}

bool MDIPharma::MDIForm_Load()
{
    lib::AppState& s = App::state();
    ApplyModel(this);
    // The report timer ticks every minute and has nothing to do.
    TimerRpt->setInterval(60000);
    TimerRpt->start();
    s.blnFirstComp = false;

    // Journals and super-journals left by a program killed in a save, here or on another
    // computer, go before any data file is opened (those still needed are rolled back first).
    db::RemoveLeftoverJournals(s.strAppPath);
    if (WriteStartUpFiles() == LoadCheck::EndProgram || CopyMissingFiles() == LoadCheck::EndProgram) {
        endProgram();
        return false;
    }
    DisableRightsMenus(this);
    ShowDamagedFiles();

    auto trap = [](const std::function<void()>& step) {
        try {
            step();
        } catch (const db::DbError& e) {
            ui::MsgBox(MainLoadErrorText(e.description(), e.number(), e.source()), ui::vbInformation,
                       QStringLiteral("Informative message"));
        }
    };
    if (!ReadServerInfo()) {
        ui::MsgBox(QStringLiteral("Please provide the server information then start."), ui::vbInformation,
                   QStringLiteral("Information message"));
        endProgram();
        return false;
    }
    // A restore ended half way is finished or undone before any data file is opened.
    trap([&] { RecoverRestore(s.strAppPath); });
    trap([&] { schema::OpenDataFile(s.cnSystem, s.strSystemPath, QStringLiteral("QNSYSDB.MDB")); });
    // A company or year creation ended half way (the program killed, the power gone) is
    // finished or undone before the companies are listed.
    trap([&] {
        if (s.cnSystem.IsOpen())
            RecoverCreation(s.cnSystem, s.strAppPath, false);
    });
    trap([&] { schema::OpenDataFile(s.cnDatSet, s.strDatSetPath, QStringLiteral("QNDATSet1.mdb")); });
    CheckDataFiles({s.strSettingsMdb, s.strAppPath + QStringLiteral("/QNiDatDet.MDB"), s.strSystemPath, s.strDatSetPath});
    lib::CollectDocIds();
    ShowCompanySelection(this);
    return true;
}

void MDIPharma::mnuExit_Click()
{
    if (ui::MsgBox(QStringLiteral("Are you sure you want to Exit?"), ui::vbQuestion + ui::vbYesNo,
                   QStringLiteral("Confirmation question.")) != ui::vbYes)
        return;
    // The window's close asks each window holding typed work its own question (a No keeps the
    // program), then unloads them once and ends the program.
    if (!close())
        return;
    if (!ended_)
        endProgram();
}

void MDIPharma::closeEvent(QCloseEvent* event)
{
    // The unload runs once however often the window is closed. Closing (Alt+F4, the title
    // bar's close, Ctrl+Q) is refused only while a window holding typed work keeps it: each
    // such window asks its own question first, and a No keeps the program and every window.
    if (property("unloadDone").toBool()) {
        event->accept();
        return;
    }
    if (!WindowsMayClose(this)) {
        event->ignore();
        return;
    }
    event->accept();
    setProperty("unloadDone", true);

    lib::AppState& s = App::state();
    auto trap = [](const std::function<void()>& step) {
        try {
            step();
        } catch (const db::DbError& e) {
            ui::MsgBox(QStringLiteral("(Unloading) ") + e.description(), ui::vbInformation,
                       QStringLiteral("Information message"));
        } catch (const std::exception& e) {
            ui::MsgBox(QStringLiteral("(Unloading) ") + QString::fromLocal8Bit(e.what()), ui::vbInformation,
                       QStringLiteral("Information message"));
        }
    };
    trap([this] { UnloadAllForms(this); });
    // Every data file is closed before the backup copies it, the system database included.
    trap([] { CloseConnections(); });
    trap([&s] { s.cnSystem.Close(); });
    if (ui::MsgBox(QStringLiteral("Do you want to take backup?"), ui::vbQuestion + ui::vbYesNo,
                   QStringLiteral("Do you want to take back u?")) == ui::vbYes) {
        const QString folder = s.strAppPath.isEmpty() ? sys::ProgramFolder() : s.strAppPath;
        const lib::Result<ExitBackup> backup = TakeExitBackup(folder, sys::Today());
        if (!backup)
            lib::ShowRefusal(backup.refusal());
    }
    if (!ended_)
        endProgram();
}

} // namespace shell
