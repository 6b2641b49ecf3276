/*
 * Lets the user pick one kind of data and a folder, then runs the whole import inside the Ok
 * click. The constructor lays out the controls and wires the two buttons; CmdOk_Click turns the
 * radio buttons into an ImportKind, passes the folder to ImportFromFolder and shows either its
 * refusal or a success box. The import runs on the window's own thread, so the progress bar can
 * only show that work is going on, not how far it is.
 */
#include "datatransfer/FrmImpPrd.h"

#include "datatransfer/FolderRow.h"
#include "datatransfer/PartyImport.h"
#include "platform/ui/MsgBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace datatransfer {

FrmImpPrd::FrmImpPrd(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("FrmImpPrd"));
    SetCaption(QStringLiteral("Import Products"));
    resize(ui::TwipsToPixels(5580), ui::TwipsToPixels(6750));
    Frame1 = new QGroupBox(QStringLiteral("Import options"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    optPrd = new QRadioButton(QStringLiteral("Import products with groups"), Frame1);
    optPrd->setObjectName(QStringLiteral("optPrd"));
    optCust = new QRadioButton(QStringLiteral("Import customers"), Frame1);
    optCust->setObjectName(QStringLiteral("optCust"));
    optSupp = new QRadioButton(QStringLiteral("Import suppliers"), Frame1);
    optSupp->setObjectName(QStringLiteral("optSupp"));
    // One option is set from the start, and radio buttons in one group box exclude each other, so
    // a kind is chosen at every Ok.
    optPrd->setChecked(true);
    auto* options = new QVBoxLayout(Frame1);
    options->addWidget(optPrd);
    options->addWidget(optCust);
    options->addWidget(optSupp);
    // FolderRow creates Dir1 and cmdBrowse and assigns both members through its reference
    // parameters.
    QHBoxLayout* folderRow = FolderRow(this, QStringLiteral("Select the folder of Import.mdb"), Dir1, cmdBrowse);
    PgBar1 = new QProgressBar(this);
    PgBar1->setObjectName(QStringLiteral("PgBar1"));
    PgBar1->setValue(0);
    PgBar1->hide();
    Label1 = new QLabel(QStringLiteral("Before importing data you have to insert data into database file name \"Import.mdb\". "
                                       "Please insert data into this database and then start importing. \"Tarvelo\" will "
                                       "search for \"Import.mdb\" in the location you selected above."),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    CmdOk = ui::NamedButton(this, "CmdOk", "&Ok");
    CmdCancel = ui::NamedButton(this, "CmdCancel", "&Cancel");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(folderRow);
    layout->addWidget(PgBar1);
    layout->addWidget(Label1);
    layout->addStretch(1);
    layout->addLayout(ui::ButtonRow({CmdOk, CmdCancel}));
    ui::TabOrderAsLaidOut(this);
    SetCancelButton(CmdCancel);
    connect(CmdOk, &QPushButton::clicked, this, [this] { CmdOk_Click(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { Unload(); });
}

void FrmImpPrd::CmdOk_Click()
{
    // Products is the fallback when neither of the other two buttons is checked.
    const ImportKind kind = optCust->isChecked()   ? ImportKind::Customers
                            : optSupp->isChecked() ? ImportKind::Suppliers
                                                   : ImportKind::Products;
    CmdOk->setEnabled(false);
    PgBar1->setMaximum(0);   // busy until the one transaction ends
    PgBar1->show();
    // Paints the disabled button and the busy bar before the import blocks the event loop; user
    // input is held back, so no click is handled in between.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const auto r = ImportFromFolder(QDir::fromNativeSeparators(Dir1->text().trimmed()), kind);
    // A maximum above 0 ends the busy display, and value 1 of 1 shows a full bar, which stays
    // after a success and is hidden on a refusal.
    PgBar1->setMaximum(1);
    PgBar1->setValue(1);
    CmdOk->setEnabled(true);
    if (!r) {
        PgBar1->hide();
        lib::ShowRefusal(r.refusal());
        return;
    }
    ui::MsgBox(QStringLiteral("Data Imported succesfully."), ui::vbInformation, QStringLiteral("Message"));
}

} // namespace datatransfer
