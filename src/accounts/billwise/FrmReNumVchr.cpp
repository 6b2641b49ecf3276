/*
 * Gives the documents of one class and prefix new numbers. Two combo boxes, filled from
 * kRenumClasses, hold the trade and the voucher classes, and the button beside each runs ShowPref,
 * which turns the class into document type ids and lists the prefixes in use. CmdReNum_Click then
 * works from docIds and intReNumMode as the last listing left them, not from what the combo boxes
 * show now, so a list has to be shown first.
 */
#include "accounts/billwise/FrmReNumVchr.h"

#include "accounts/billwise/Renumbering.h"
#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace billwise {

FrmReNumVchr::FrmReNumVchr(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("FrmReNumVchr"));
    SetCaption(QStringLiteral("ReNumber Vouchers"));
    resize(ui::TwipsToPixels(7425), ui::TwipsToPixels(6240));
    CboDocSP = new QComboBox(this);
    CboDocSP->setObjectName(QStringLiteral("CboDocSP"));
    CboDocFile1 = new QComboBox(this);
    CboDocFile1->setObjectName(QStringLiteral("CboDocFile1"));
    CmdShowSp = ui::NamedButton(this, "CmdShowSp", "Show List ...");
    CmdShowFile1 = ui::NamedButton(this, "CmdShowFile1", "Show List ...");
    LstPref = new QListWidget(this);
    LstPref->setObjectName(QStringLiteral("LstPref"));
    TxtNewPref = new QLineEdit(this);
    TxtNewPref->setObjectName(QStringLiteral("TxtNewPref"));
    TxtDocNo = new QLineEdit(this);
    TxtDocNo->setObjectName(QStringLiteral("TxtDocNo"));
    // The pattern also accepts an empty box, so CmdReNum_Click still puts the text to ChkStartNo.
    TxtDocNo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), TxtDocNo));
    CmdReNum = ui::NamedButton(this, "CmdReNum", "&ReNumber");
    CmdClose = ui::NamedButton(this, "CmdClose", "C&lose");
    PrgBar1 = new QProgressBar(this);
    PrgBar1->setObjectName(QStringLiteral("PrgBar1"));
    PrgBar1->hide();

    auto* grid = new QGridLayout;
    auto* label1 = new QLabel(QStringLiteral("Document :"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    grid->addWidget(label1, 0, 0);
    grid->addWidget(CboDocSP, 0, 1);
    grid->addWidget(CmdShowSp, 0, 2);
    grid->addWidget(CboDocFile1, 1, 1);
    grid->addWidget(CmdShowFile1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("List of Existing Prefixes"), this), 2, 0, 1, 3);
    grid->addWidget(LstPref, 3, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("New Prefix"), this), 4, 0);
    grid->addWidget(TxtNewPref, 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("Start No"), this), 5, 0);
    grid->addWidget(TxtDocNo, 5, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(PrgBar1, 1);
    buttons->addWidget(CmdReNum);
    buttons->addWidget(CmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // The vouchers flag decides which box a class goes into. Its itemData is stored with the
    // entry, and ShowPref uses it to find the class again.
    for (const RenumClass& c : kRenumClasses)
        (c.vouchers ? CboDocFile1 : CboDocSP)->addItem(QString::fromLatin1(c.name), c.itemData);
    CboDocSP->setCurrentIndex(0);
    CboDocFile1->setCurrentIndex(0);
    connect(CmdShowSp, &QPushButton::clicked, this, &FrmReNumVchr::CmdShowSp_Click);
    connect(CmdShowFile1, &QPushButton::clicked, this, &FrmReNumVchr::CmdShowFile1_Click);
    connect(CmdReNum, &QPushButton::clicked, this, [this] { CmdReNum_Click(); });
    connect(CmdClose, &QPushButton::clicked, this, [this] { Unload(); });
    SetCancelButton(CmdClose);
}

void FrmReNumVchr::Form_Load()
{
    // The window is placed once only, so a later call does not move it back from where the user
    // has put it.
    if (loaded_)
        return;
    loaded_ = true;
    MoveFrame(1500, 500);
}

void FrmReNumVchr::CmdShowSp_Click()
{
    // The mode later picks ReNumSP or ReNumFile1. Start number and new prefix are cleared so that
    // values typed for an earlier list are not applied to this one.
    intReNumMode = 1;
    TxtDocNo->clear();
    TxtNewPref->clear();
    ShowPref(CboDocSP, false);
}

void FrmReNumVchr::CmdShowFile1_Click()
{
    intReNumMode = 2;
    TxtDocNo->clear();
    TxtNewPref->clear();
    ShowPref(CboDocFile1, true);
}

void FrmReNumVchr::ShowPref(QComboBox* classes, bool vouchers)
{
    // Emptied before anything is read: if the read fails, no prefix of the former class is left in
    // the list and the button goes off at the end.
    strDocTypes.clear();
    docIds.clear();
    LstPref->clear();
    if (classes->currentIndex() < 0)
        return;
    const int data = classes->currentData().toInt();
    for (const RenumClass& c : kRenumClasses)
        if (c.itemData == data)
            strDocTypes = QString::fromLatin1(c.codes);
    lib::AppState& s = App::state();
    if (auto err = lib::Attempt([&] {
            docIds = ClassDocIds(s.cnDatSet, strDocTypes);
            LstPref->addItems(PrefixesInUse(s.cnYear, docIds, vouchers));
        }))
        lib::ShowNamedInfoBox(QStringLiteral("Show List"), *err);
    if (LstPref->count() > 0)
        LstPref->setCurrentRow(0);
    CmdReNum->setEnabled(LstPref->count() > 0);
}

bool FrmReNumVchr::CmdReNum_Click()
{
    // Mode 0 means neither list has been shown, so there are no document types to work on.
    if (intReNumMode == 0)
        return false;
    if (const lib::Result<> start = ChkStartNo(TxtDocNo->text()); !start) {
        lib::ShowRefusal(this, start.refusal());
        return false;
    }
    lib::AppState& s = App::state();
    RenumRequest rq;
    rq.newId = s.intNewId;
    rq.oldId = s.intOldId;
    rq.docIds = docIds;
    rq.prefix = LstPref->currentItem() ? LstPref->currentItem()->text() : QString();
    rq.newPrefix = TxtNewPref->text();
    // toLongLong gives 0 for text it cannot convert, so the text has to pass ChkStartNo before it
    // is used here.
    rq.start = TxtDocNo->text().toLongLong();
    PrgBar1->setValue(0);
    PrgBar1->show();
    const RenumProgress progress = [this](int done, int count) {
        // The maximum goes first because QProgressBar ignores a value beyond its range: at 150 of
        // 300, a bar still at the default maximum of 100 would not move. A count of 0 is raised to
        // 1 to avoid the busy indicator.
        PrgBar1->setMaximum(std::max(1, count));
        PrgBar1->setValue(done);
    };
    const lib::Result<int> r = intReNumMode == 1 ? ReNumSP(s.cnYear, rq, progress) : ReNumFile1(s.cnYear, rq, progress);
    // Hidden before the result is looked at, so the bar is gone after a refusal as well.
    PrgBar1->hide();
    if (!r) {
        lib::ShowRefusal(this, r.refusal());
        return false;
    }
    ui::MsgBox(kRenumberedText, ui::vbInformation, QStringLiteral("Message"));
    return true;
}

} // namespace billwise
