/*
 * Recalculates the ticked document classes one after another, then the Patti vouchers, and reports
 * at the end whether anything was recalculated. CmdReCalc_Click fixes the order and hands each
 * class to RunClass, which calls RecalcDocClass with Progress as its callback. blnDone gathers
 * over all steps whether any of them handled a document. A failure, or a No in AskContinue, ends
 * the command without the closing message, and what earlier steps saved stays saved.
 */
#include "maintenance/recalc/FrmRecalc.h"

#include "lib/LibFormState.h"
#include "maintenance/recalc/Recalc.h"
#include "platform/ui/MsgBox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace maintenance {

namespace {

QCheckBox* RecalcBox(QWidget* parent, const char* name, const char* caption)
{
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QProgressBar* Bar(QWidget* parent, const char* name)
{
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    return bar;
}

// The range is 0 to 1 because Qt shows a moving busy indicator for 0 to 0.
void ResetBar(QProgressBar* bar)
{
    bar->setMinimum(0);
    bar->setMaximum(1);
    bar->setValue(0);
    bar->setVisible(false);
}

} // namespace

FrmRecalc::FrmRecalc(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("FrmRecalc"));
    SetCaption(QStringLiteral("Recalculate Utility"));
    resize(ui::TwipsToPixels(5505), ui::TwipsToPixels(5265));
    move(ui::TwipsToPixels(2500), ui::TwipsToPixels(2000));
    Frame1 = new QGroupBox(QStringLiteral("Transaction"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    ChkSales = RecalcBox(Frame1, "ChkSales", "&Sales");
    ChkSalRet = RecalcBox(Frame1, "ChkSalRet", "Sa&le Return");
    ChkPur = RecalcBox(Frame1, "ChkPur", "&Purchase");
    chkSalEx = RecalcBox(Frame1, "chkSalEx", "&Sales Excise Mfg");
    chkSalExTrd = RecalcBox(Frame1, "chkSalExTrd", "&Sales Excise Trading");
    ChkPurExc = RecalcBox(Frame1, "ChkPurExc", "Purchase &Excise");
    ChkPurRet = RecalcBox(Frame1, "ChkPurRet", "Purchase &Return");
    chkPatti = RecalcBox(Frame1, "chkPatti", "&Patti");
    ChkDc = RecalcBox(Frame1, "ChkDc", "&DC");
    ChkGRN = RecalcBox(Frame1, "ChkGRN", "&GRN");
    auto* boxes = new QGridLayout(Frame1);
    int i = 0;
    // Fills two columns of five from top to bottom: ChkSales (i = 0) is at row 0, column 0, and
    // ChkPurExc (i = 5) at row 0, column 1.
    for (QCheckBox* b : {ChkSales, ChkSalRet, ChkPur, chkSalEx, chkSalExTrd, ChkPurExc, ChkPurRet, chkPatti, ChkDc, ChkGRN}) {
        boxes->addWidget(b, i % 5, i / 5);
        ++i;
    }
    CmdReCalc = ui::NamedButton(this, "CmdReCalc", "Re&calculate");
    cmdClose = ui::NamedButton(this, "cmdClose", "C&lose");
    ProgressBar1 = Bar(this, "ProgressBar1");
    ProgressBar2 = Bar(this, "ProgressBar2");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(ProgressBar1);
    layout->addWidget(ProgressBar2);
    layout->addLayout(ui::ButtonRow({CmdReCalc, cmdClose}));
    ui::TabOrderAsLaidOut(this);
    SetCancelButton(cmdClose);

    connect(CmdReCalc, &QPushButton::clicked, this, [this] { CmdReCalc_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
    InitRecalcForm();
}

void FrmRecalc::InitRecalcForm()
{
    lib::ClearLockForm(this);
    // The list type is spelled out because check boxes, buttons and a group box give no common
    // type to deduce. Frame1 belongs in it, as a disabled parent keeps its children disabled.
    for (QWidget* w : std::initializer_list<QWidget*>{ChkSales, chkSalEx, chkSalExTrd, ChkSalRet, ChkPur, ChkPurExc, chkPatti,
                                                      ChkPurRet, CmdReCalc, cmdClose, Frame1})
        w->setEnabled(true);
    ResetBar(ProgressBar1);
    ResetBar(ProgressBar2);
    blnDone = false;
}

// Bar 1 counts through the whole class and bar 2 through the lines of one document. A maximum of 0
// or less means the work is over and hides the bar. RecalcLines reports against its line count
// plus one, so three lines bring bar 2 to 3 of 4, and the rest stands for the voucher.
void FrmRecalc::Progress(int bar, int value, int maximum)
{
    QProgressBar* pb = bar == 1 ? ProgressBar1 : ProgressBar2;
    if (maximum <= 0) {
        ResetBar(pb);
    } else {
        pb->setVisible(true);
        // The maximum goes first, because QProgressBar ignores a value outside its range: after
        // ResetBar, a value of 3 would be dropped while the maximum is still 1.
        pb->setMaximum(maximum);
        pb->setValue(std::clamp(value, 0, maximum));
    }
    pb->repaint();
    // Lets the window repaint during the run but holds back clicks and keys, so no handler starts
    // in the middle of a recalculation.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool FrmRecalc::RunClass(QCheckBox* box, const RecalcClass& cls)
{
    // Blank tax types are filled in before the documents are read, since RecalcHeader goes by the
    // stored type for most documents. The change is committed on its own and stays even if the
    // recalculation then fails.
    if (cls.taxTypeDocId != 0) {
        const lib::Result<> set = SetClassTaxType(cls);
        if (!set) {
            lib::ShowRefusal(set.refusal());
            return false;
        }
    }
    const RecalcOptions options = LoadRecalcOptions();
    for (const QString& notice : options.notices)
        ui::MsgBox(notice, ui::vbInformation, kRecalcNoticeTitle);
    const lib::Result<int> done =
        RecalcDocClass(cls, options, [this](int bar, int value, int maximum) { Progress(bar, value, maximum); });
    // On a failure RecalcDocClass returns with bar 1 still showing, so both bars are cleared here
    // before any message.
    Progress(1, 0, 0);
    Progress(2, 0, 0);
    if (!done) {
        lib::ShowRefusal(done.refusal());
        return false;
    }
    // The value is the number of documents recalculated, and 0 is a success too.
    if (done.value() > 0)
        blnDone = true;
    // A finished class is unticked and closed for as long as this window lives. After a failure
    // the box stays ticked, so the class can be run again.
    box->setEnabled(false);
    box->setChecked(false);
    return true;
}

bool FrmRecalc::AskContinue()
{
    // The question is put only while purchases are still waiting to be run.
    if (!ChkPur->isChecked())
        return true;
    return ui::MsgBox(kRecalcContinueText, ui::vbYesNo + ui::vbQuestion) == ui::vbYes;
}

void FrmRecalc::CmdReCalc_Click()
{
    blnDone = false;
    if (ChkSales->isChecked()) {
        if (!RunClass(ChkSales, kRecalcSales) || !AskContinue())
            return;
    }
    if (ChkSalRet->isChecked()) {
        if (!RunClass(ChkSalRet, kRecalcSalRet) || !AskContinue())
            return;
    }
    const std::pair<QCheckBox*, const RecalcClass*> later[] = {
        {ChkPur, &kRecalcPur}, {chkSalEx, &kRecalcSalEx}, {chkSalExTrd, &kRecalcSalExTrd},
        {ChkPurExc, &kRecalcPurExc}, {ChkPurRet, &kRecalcPurRet}};
    for (const auto& [box, cls] : later)
        if (box->isChecked() && !RunClass(box, *cls))
            return;
    if (chkPatti->isChecked()) {
        // Patti has no RecalcClass, so it repeats the closing steps of RunClass itself.
        // RecalcPatti commits once, after the last voucher, whereas RecalcDocClass commits
        // document by document.
        const lib::Result<int> done = RecalcPatti([this](int bar, int value, int maximum) { Progress(bar, value, maximum); });
        Progress(1, 0, 0);
        if (!done) {
            lib::ShowRefusal(done.refusal());
            return;
        }
        if (done.value() > 0)
            blnDone = true;
        chkPatti->setEnabled(false);
        chkPatti->setChecked(false);
    }
    if (blnDone) {
        ui::MsgBox(kRecalcDoneText, ui::vbInformation);
        blnDone = false;
    } else {
        ui::MsgBox(kRecalcNoneText, ui::vbInformation);
    }
}

} // namespace maintenance
