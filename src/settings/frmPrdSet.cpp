/*
 * Shows and saves the company's preferences on four tabs: general choices, printer and working
 * folder, report heading lines per document, and the pharma rate source. Form_Load sets defaults,
 * fills the lists and then lays the stored values over them; Choices and ShowChoices convert
 * between the controls and CompanyPrefs. Heading edits are collected per document in headEdits_
 * while the user moves between documents, and go to the store together with the rest on Save. A
 * failed read of the preferences or print settings turns Save off.
 */
#include "settings/frmPrdSet.h"

#include "lib/AppState.h"
#include "platform/db/DbError.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/MsgBox.h"
#include "settings/Printers.h"
#include "shell/frame/FormRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace settings {

namespace {

const QString kMessageTitle = QString::fromLatin1(kPrefBoxTitle);

// Returns the pointer with its own type, so a control can be created, named and stored in one
// expression.
template <class W>
W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// In the captions a single & marks the shortcut letter and && shows one ampersand.
QCheckBox* checkBox(QWidget* parent, const char* name, const char* caption)
{
    return named(new QCheckBox(QString::fromUtf8(caption), parent), name);
}

QRadioButton* radio(QWidget* parent, const char* name, const char* caption)
{
    return named(new QRadioButton(QString::fromUtf8(caption), parent), name);
}

QComboBox* list(QWidget* parent, const char* name)
{
    auto* box = named(new QComboBox(parent), name);
    box->setEditable(false);
    return box;
}

// findData gives -1 for a value the list does not hold, which leaves the list without a choice.
void selectByValue(QComboBox* box, int value)
{
    box->setCurrentIndex(box->findData(value));
}

// Chooses the option whose code equals the text; leaves the group as it is otherwise.
void chooseOption(const QString& code, std::initializer_list<std::pair<QRadioButton*, const char*>> options)
{
    for (const auto& [button, c] : options)
        if (code == QLatin1String(c))
            button->setChecked(true);
}

// The reverse of chooseOption, giving an empty string when no button is chosen. Choices and
// ShowChoices must pass the same pairs of button and code, or a saved choice would come back as
// another button.
QString chosenOption(std::initializer_list<std::pair<QRadioButton*, const char*>> options)
{
    for (const auto& [button, c] : options)
        if (button->isChecked())
            return QString::fromLatin1(c);
    return QString();
}

} // namespace

frmPrdSet::frmPrdSet(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmPrdSet"));
    SetCaption(QStringLiteral("Company Preferences Setting"));
    resize(ui::TwipsToPixels(11310), ui::TwipsToPixels(7260));
    move(ui::TwipsToPixels(2500), 0);

    // The tabs are built first because the connections below use controls that the Build methods
    // create.
    SSTab1 = named(new QTabWidget(this), "SSTab1");
    SSTab1->addTab(BuildGeneralTab(), QStringLiteral("&General"));
    SSTab1->addTab(BuildPrinterTab(), QStringLiteral(" &Printer / Other"));
    SSTab1->addTab(BuildHeadingTab(), QStringLiteral("&Fixed Heading"));
    SSTab1->addTab(BuildPharmaTab(), QStringLiteral("P&harma"));
    // Lets eventFilter pass the focus from the tab bar on to a field of the open page.
    SSTab1->tabBar()->installEventFilter(this);

    cmdSave = named(new QPushButton(QStringLiteral("&Save"), this), "cmdSave");
    cmdCancel = named(new QPushButton(QStringLiteral("&Cancel"), this), "cmdCancel");
    // In a dialog, Enter presses an auto default button; turned off here so that Enter in a field
    // does not save or close.
    for (QPushButton* b : {cmdSave, cmdCancel})
        b->setAutoDefault(false);

    auto* buttons = ui::ButtonRow({cmdSave, cmdCancel});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1, 1);
    layout->addLayout(buttons);

    connect(cmdSave, &QPushButton::clicked, this, &frmPrdSet::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPrdSet::cmdCancel_Click);
    SetCancelButton(cmdCancel);
    connect(cmdCompSet, &QPushButton::clicked, this, &frmPrdSet::cmdCompSet_Click);
    // The two check boxes use clicked, which Qt does not send for setChecked. ShowChoices can thus
    // tick ChRound without ChRound_Click replacing the stored step by the first one, and
    // CboPrinter_Change can set ChkPrn without calling back into ChkPrn_Click.
    connect(ChRound, &QCheckBox::clicked, this, &frmPrdSet::ChRound_Click);
    connect(ChkPrn, &QCheckBox::clicked, this, &frmPrdSet::ChkPrn_Click);
    // These two lists use currentIndexChanged, so a choice made by code counts as well: selecting
    // the stored printer in LoadPrintSet also updates the Default Printer tick.
    connect(CboPrinter, &QComboBox::currentIndexChanged, this, &frmPrdSet::CboPrinter_Change);
    connect(CboDoc, &QComboBox::currentIndexChanged, this, &frmPrdSet::CboDoc_Change);
    // activated comes only from the user, so ShowFolder can select the matching drive without
    // opening the drive's root folder in its turn.
    connect(Drive1, &QComboBox::activated, this, &frmPrdSet::Drive1_Change);
    connect(Dir1, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { Dir1_Open(Dir1->row(item)); });
}

QWidget* frmPrdSet::BuildGeneralTab()
{
    // Created without a parent; addTab takes it over.
    auto* tab = new QWidget;
    ChPrdCode = checkBox(tab, "ChPrdCode", "Pro&duct Code Editable");
    ChEnbNoCtrl = checkBox(tab, "ChEnbNoCtrl", "&By Default Enable Product Number Control");
    ChkPurRate = checkBox(tab, "ChkPurRate", "&Automatic update Purchase Rate && Product Source from Purchase Voucher.");
    ChRound = checkBox(tab, "ChRound", "&Round Sales Invoice Net Amount by");
    CboRound = list(tab, "CboRound");
    auto* lblRndStyle = named(new QLabel(QStringLiteral("Rounding Style"), tab), "lblRndStyle");
    CboRndStyle = list(tab, "CboRndStyle");
    lblRndStyle->setBuddy(CboRndStyle);
    ChDupPrd = checkBox(tab, "ChDupPrd", "All&ow Duplicate Products in Opening Stock");

    // Radio buttons exclude each other within one parent. The two group boxes keep the product
    // code choice and the rate choice independent of each other.
    auto* fraPrdCode = named(new QGroupBox(QStringLiteral("Product code system"), tab), "fraPrdCode");
    optPrdCode7 = radio(fraPrdCode, "optPrdCode7", "7 digit code, 2 for main group, 2 for sub group, 3 for product.");
    optPrdCode8 = radio(fraPrdCode, "optPrdCode8", "8 digit code, 2 for main group, 2 for sub group, 4 for product.");
    optPrdCodeNo = radio(fraPrdCode, "optPrdCodeNo", "Do not generate product code.");
    auto* codeLayout = new QVBoxLayout(fraPrdCode);
    for (QRadioButton* b : {optPrdCode7, optPrdCode8, optPrdCodeNo})
        codeLayout->addWidget(b);

    auto* fraRateSys = named(new QGroupBox(QStringLiteral("Sales Rate Pick Up System"), tab), "fraRateSys");
    optRateSys7 = radio(fraRateSys, "optRateSys7", "1. Pick from general rate definition");
    optRateSys8 = radio(fraRateSys, "optRateSys8", "2. Pick from party rate definition.");
    optFromPur = radio(fraRateSys, "optFromPur", "3. Pick from Purchase");
    auto* rateLayout = new QVBoxLayout(fraRateSys);
    for (QRadioButton* b : {optRateSys7, optRateSys8, optFromPur})
        rateLayout->addWidget(b);

    chkUpRatePrty = checkBox(tab, "chkUpRatePrty",
                             "Automatic update , product party wise rates, in master from sales and purchase.");

    auto* round = new QHBoxLayout;
    round->addWidget(ChRound);
    round->addWidget(CboRound);
    round->addSpacing(20);
    round->addWidget(lblRndStyle);
    round->addWidget(CboRndStyle);
    round->addStretch();

    auto* frames = new QHBoxLayout;
    frames->addWidget(fraPrdCode);
    frames->addWidget(fraRateSys);

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(ChPrdCode);
    layout->addWidget(ChEnbNoCtrl);
    layout->addWidget(ChkPurRate);
    layout->addLayout(round);
    layout->addWidget(ChDupPrd);
    layout->addLayout(frames);
    layout->addWidget(chkUpRatePrty);
    layout->addStretch();
    return tab;
}

QWidget* frmPrdSet::BuildPrinterTab()
{
    auto* tab = new QWidget;
    auto* lblPrinter = named(new QLabel(QStringLiteral("For Text Mode Printing Use Printer - "), tab), "lblPrinter");
    CboPrinter = list(tab, "CboPrinter");
    CboPrinter->setMinimumWidth(220);
    lblPrinter->setBuddy(CboPrinter);
    ChkPrn = checkBox(tab, "ChkPrn", "Default Printer");
    auto* lblFldr = named(new QLabel(QStringLiteral("Local working folder :"), tab), "lblFldr");
    TxtFldr = named(new QLineEdit(tab), "TxtFldr");
    lblFldr->setBuddy(TxtFldr);
    Drive1 = list(tab, "Drive1");
    // Dir1 lists only the names of subfolders, so this label tells which folder they belong to.
    lblDirPath_ = named(new QLabel(tab), "lblDirPath");
    Dir1 = named(new QListWidget(tab), "Dir1");

    auto* fraPrnOpt = named(new QGroupBox(QStringLiteral("Bill printing options"), tab), "fraPrnOpt");
    optPrnTxt = radio(fraPrnOpt, "optPrnTxt", "Print in text mode directly to printer.");
    optPrnWP = radio(fraPrnOpt, "optPrnWP", "Print in graphics mode directly to printer");
    optPrnWS = radio(fraPrnOpt, "optPrnWS", "Print in graphics mode && preview on screen");
    optPrnUsual = radio(fraPrnOpt, "optPrnUsual", "Show printing options");
    auto* prnLayout = new QVBoxLayout(fraPrnOpt);
    for (QRadioButton* b : {optPrnTxt, optPrnWP, optPrnWS, optPrnUsual})
        prnLayout->addWidget(b);
    prnLayout->addStretch();

    cmdCompSet = named(new QPushButton(QStringLiteral("C&omputer Wise Setting"), tab), "cmdCompSet");
    cmdCompSet->setAutoDefault(false);

    auto* printer = new QHBoxLayout;
    printer->addWidget(lblPrinter);
    printer->addWidget(CboPrinter);
    printer->addWidget(ChkPrn);
    printer->addStretch();

    auto* folder = new QGridLayout;
    folder->addWidget(lblFldr, 0, 0);
    folder->addWidget(TxtFldr, 0, 1);
    folder->addWidget(Drive1, 1, 1);
    folder->addWidget(lblDirPath_, 2, 1);
    folder->addWidget(Dir1, 3, 1);

    auto* lower = new QHBoxLayout;
    lower->addLayout(folder, 3);
    auto* right = new QVBoxLayout;
    right->addWidget(fraPrnOpt);
    right->addWidget(cmdCompSet);
    right->addStretch();
    lower->addLayout(right, 2);

    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(printer);
    layout->addLayout(lower, 1);
    return tab;
}

QWidget* frmPrdSet::BuildHeadingTab()
{
    auto* tab = new QWidget;
    auto* grid = new QGridLayout(tab);
    auto* lblDoc = named(new QLabel(QStringLiteral("Document :"), tab), "lblDoc");
    CboDoc = list(tab, "CboDoc");
    lblDoc->setBuddy(CboDoc);
    grid->addWidget(lblDoc, 0, 0);
    grid->addWidget(CboDoc, 0, 1);
    // The document list has row 0, so line i sits in row i + 1 and the object names count from 1:
    // TxtLine[0] is TxtLine1 in row 1, TxtLine[4] is TxtLine5 in row 5. Row 6 stays empty and
    // takes the spare height.
    for (int i = 0; i < 5; ++i) {
        auto* label = new QLabel(QStringLiteral("Line %1 :").arg(i + 1), tab);
        label->setObjectName(QStringLiteral("lblLine%1").arg(i + 1));
        TxtLine[i] = new QLineEdit(tab);
        TxtLine[i]->setObjectName(QStringLiteral("TxtLine%1").arg(i + 1));
        TxtLine[i]->setMaxLength(kHeadingMaxLength);
        TxtLine[i]->setEnabled(false);   // until a document type is chosen
        label->setBuddy(TxtLine[i]);
        grid->addWidget(label, i + 1, 0);
        grid->addWidget(TxtLine[i], i + 1, 1);
    }
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(6, 1);
    return tab;
}

QWidget* frmPrdSet::BuildPharmaTab()
{
    auto* tab = new QWidget;
    auto* label = named(new QLabel(QStringLiteral("Product Rate for Sales for which 'No. Ctrl' is not enabled :"), tab),
                        "lblPrdRate");
    OptPurRate = radio(tab, "OptPurRate", "Pick from &latest Purchase");
    OptMstRate = radio(tab, "OptMstRate", "Pick from &Master Rate Definition");
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(label);
    layout->addWidget(OptPurRate);
    layout->addWidget(OptMstRate);
    layout->addStretch();
    return tab;
}

// The order matters. The defaults set here stay when the company has no stored preferences, the
// lists must hold their items before LoadPreferences selects in them, and the folder text it fills
// decides which folder opens at the end.
void frmPrdSet::Form_Load()
{
    SSTab1->setCurrentIndex(0);
    OptPurRate->setChecked(true);
    ChRound->setChecked(false);
    CboRound->setEnabled(false);
    CboRndStyle->setEnabled(false);
    FillPrefLists();
    LoadPreferences();

    // When the stored folder is empty or cannot be opened, the folder list starts at the program
    // folder instead. The text box keeps the stored text, so a save does not change it unseen.
    const QString typed = TxtFldr->text().trimmed();
    if (!(QFileInfo(typed).isDir() && ShowFolder(typed)))
        ShowFolder(sys::ProgramFolder());
}

void frmPrdSet::FillPrefLists()
{
    CboRound->clear();
    for (const auto& [caption, value] : kRoundSteps)
        CboRound->addItem(QString::fromLatin1(caption), value);
    CboRound->setCurrentIndex(-1);
    CboRndStyle->clear();
    for (const auto& [caption, value] : kRoundStyles)
        CboRndStyle->addItem(QString::fromLatin1(caption), value);
    CboRndStyle->setCurrentIndex(-1);

    // The default printer's name is kept for the Default Printer box and for LoadPrintSet, which
    // falls back on it. The port is added after the installed printers, so the list has an entry
    // even on a computer without any.
    const PrinterList printers = InstalledPrinters();
    defaultPrinter_ = printers.defaultName;
    {
        // Keeps CboPrinter_Change from running on each step of the refill.
        const QSignalBlocker block(CboPrinter);
        CboPrinter->clear();
        CboPrinter->addItems(printers.names);
        CboPrinter->addItem(QString::fromLatin1(kPrinterPort));
        CboPrinter->setCurrentIndex(-1);
    }

    Drive1->clear();
    for (const QFileInfo& drive : QDir::drives())
        Drive1->addItem(QDir::toNativeSeparators(drive.absolutePath()));

    // Holds to the end of the method. Otherwise the first document added would become current and
    // CboDoc_Change would load its headings, only for the last line to clear the choice again.
    const QSignalBlocker block(CboDoc);
    CboDoc->clear();
    try {
        for (const auto& [id, name] : DocumentTypes(App::state().cnDatSet))
            CboDoc->addItem(name, id);
    } catch (const std::exception& e) {
        ShowLoadError(e, false);
    }
    CboDoc->setCurrentIndex(-1);
}

void frmPrdSet::LoadPreferences()
{
    lib::AppState& s = App::state();
    try {
        CompanyPrefsStore store(s.cnSystem2, s.cnSetting, s.intNewId);
        if (const std::optional<QString> res1 = store.PrefString()) {
            // Starts from what the controls show, so a field that ApplyPrefString leaves alone
            // keeps the default set in Form_Load. With no stored string at all the controls are
            // not touched.
            CompanyPrefs prefs = Choices();
            ApplyPrefString(*res1, prefs);
            ShowChoices(prefs);
        }
    } catch (const std::exception& e) {
        // The print settings are not read after this failure: Save is off already and a second
        // error box would add nothing.
        ShowLoadError(e, true);
        return;
    }
    LoadPrintSet();
}

void frmPrdSet::LoadPrintSet()
{
    lib::AppState& s = App::state();
    std::optional<PrintSettings> row;
    try {
        row = CompanyPrefsStore(s.cnSystem2, s.cnSetting, s.intNewId).PrintSet();
    } catch (const std::exception& e) {
        ShowLoadError(e, true);
        return;
    }
    // Cleared first so that the branch for a printer not found, at the end, leaves the list
    // without a choice rather than with an earlier one.
    CboPrinter->setCurrentIndex(-1);
    TxtFldr->setText(row ? row->locFldr : QString());
    if (!row || row->printName.isEmpty()) {
        // A company that never chose a printer is shown the one its text printing takes: the
        // system's default printer, else the port. So the list never opens empty with an item
        // merely highlighted, which a click elsewhere (Computer Wise Setting) would drop.
        const int byDefault = defaultPrinter_.isEmpty() ? -1 : CboPrinter->findText(defaultPrinter_, Qt::MatchExactly);
        CboPrinter->setCurrentIndex(byDefault >= 0 ? byDefault
                                                   : CboPrinter->findText(QString::fromLatin1(kPrinterPort), Qt::MatchExactly));
        return;
    }
    // The stored name must match an entry letter for letter, case included. If none does, the user
    // is told and nothing is put in its place, so PrintChoices gives an empty printer name until
    // one is picked.
    const int stored = CboPrinter->findText(row->printName, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (stored >= 0) {
        CboPrinter->setCurrentIndex(stored);
        return;
    }
    ui::MsgBox(QStringLiteral("Printer ") + row->printName + QStringLiteral(" not found in the collection."),
               ui::vbCritical, kMessageTitle);
}

// Reads the controls into a new CompanyPrefs; LoadPreferences uses it as a base,
// ValidatePreferences and SavePreferences as the values to check and store.
CompanyPrefs frmPrdSet::Choices() const
{
    CompanyPrefs p;
    p.prdCodeEditable = ChPrdCode->isChecked();
    p.noCtrlDefault = ChEnbNoCtrl->isChecked();
    p.purRateUpdate = ChkPurRate->isChecked();
    // With rounding off, the step and style keep the initial values of CompanyPrefs. With it on, a
    // list without a choice gives 0.
    if (ChRound->isChecked()) {
        p.roundStep = CboRound->currentIndex() >= 0 ? CboRound->currentData().toInt() : 0;
        p.roundStyle = CboRndStyle->currentIndex() >= 0 ? CboRndStyle->currentData().toInt() : 0;
    }
    p.dupPrdAllowed = ChDupPrd->isChecked();
    p.masterRate = OptMstRate->isChecked();
    // The codes do not follow the order on screen: the second button, optPrdCode8, gives "3" and
    // the third gives "2". The same pairs stand in ShowChoices and must be changed there too.
    p.prdCodeScheme = chosenOption({{optPrdCode7, "1"}, {optPrdCode8, "3"}, {optPrdCodeNo, "2"}});
    p.salesRateSystem = chosenOption({{optRateSys7, "9"}, {optRateSys8, "A"}, {optFromPur, "0"}});
    p.partyRateUpdate = chkUpRatePrty->isChecked();
    p.printMode = chosenOption({{optPrnTxt, "0"}, {optPrnWP, "1"}, {optPrnWS, "2"}, {optPrnUsual, "3"}});
    return p;
}

PrintSettings frmPrdSet::PrintChoices() const
{
    // The folder goes out as typed; a printer list without a choice gives an empty name.
    return PrintSettings{CboPrinter->currentIndex() >= 0 ? CboPrinter->currentText() : QString(), TxtFldr->text()};
}

void frmPrdSet::ShowChoices(const CompanyPrefs& p)
{
    ChPrdCode->setChecked(p.prdCodeEditable);
    ChEnbNoCtrl->setChecked(p.noCtrlDefault);
    ChkPurRate->setChecked(p.purRateUpdate);
    // A step of 0 or less means no rounding and clears both lists. The lists are enabled by hand
    // because setChecked does not run ChRound_Click.
    if (p.roundStep > 0) {
        ChRound->setChecked(true);
        CboRound->setEnabled(true);
        selectByValue(CboRound, p.roundStep);
        // Only styles 1 and 2 are shown. With a step above 0 and style 0, for example, the step is
        // selected but the style list stays empty and disabled until ChRound is clicked again.
        const bool styled = p.roundStyle == 1 || p.roundStyle == 2;
        CboRndStyle->setEnabled(styled);
        if (styled)
            selectByValue(CboRndStyle, p.roundStyle);
        else
            CboRndStyle->setCurrentIndex(-1);
    } else {
        ChRound->setChecked(false);
        CboRound->setCurrentIndex(-1);
        CboRndStyle->setCurrentIndex(-1);
        CboRound->setEnabled(false);
        CboRndStyle->setEnabled(false);
    }
    ChDupPrd->setChecked(p.dupPrdAllowed);
    (p.masterRate ? OptMstRate : OptPurRate)->setChecked(true);
    // A code that matches no button leaves its group as it was, so the earlier choice stays.
    chooseOption(p.prdCodeScheme, {{optPrdCode7, "1"}, {optPrdCode8, "3"}, {optPrdCodeNo, "2"}});
    chooseOption(p.salesRateSystem, {{optRateSys7, "9"}, {optRateSys8, "A"}, {optFromPur, "0"}});
    chkUpRatePrty->setChecked(p.partyRateUpdate);
    chooseOption(p.printMode, {{optPrnTxt, "0"}, {optPrnWP, "1"}, {optPrnWS, "2"}, {optPrnUsual, "3"}});
}

bool frmPrdSet::ValidatePreferences()
{
    const lib::Result<> check = CheckPreferences(Choices(), PrintChoices());
    if (check)
        return true;
    lib::ShowRefusal(this, check.refusal());
    return false;
}

bool frmPrdSet::SavePreferences()
{
    // The lines of the document on screen enter headEdits_ only when another document is chosen,
    // so they must be collected here or the last edits would miss the save.
    KeepHeadingEdits();
    lib::AppState& s = App::state();
    CompanyPrefsStore store(s.cnSystem2, s.cnSetting, s.intNewId);
    const lib::Result<QString> result = store.Save(Choices(), PrintChoices(), headEdits_);
    if (!result) {
        // On a refusal headEdits_ is kept, so the user can correct the cause and save again
        // without typing the headings anew.
        lib::ShowRefusal(result.refusal());
        return false;
    }
    headEdits_.clear();
    // The lines shown are now the stored ones. Without this, KeepHeadingEdits would compare them
    // with the old text and record them as an edit again.
    headStored_ = ShownHeadings();
    ui::MsgBox(QStringLiteral("Settings Saved"), ui::vbInformation, QStringLiteral("Product Master Settings"));
    return true;
}

// Makes the chosen document current and shows its lines. headDocId_ is -1 when none is chosen, and
// the boxes are then blank and disabled.
void frmPrdSet::LoadRptHead()
{
    headDocId_ = CboDoc->currentIndex() >= 0 ? CboDoc->currentData().toInt() : -1;
    // Blanked before the read, so a failed read cannot leave the previous document's lines as the
    // base for comparison. The boxes then show blanks equal to headStored_, and KeepHeadingEdits
    // records nothing for this document unless the user types.
    headStored_ = Headings{};
    for (QLineEdit* box : TxtLine)
        box->setEnabled(headDocId_ >= 0);
    if (headDocId_ < 0) {
        ShowHeadings(headStored_);
        return;
    }
    lib::AppState& s = App::state();
    try {
        headStored_ = CompanyPrefsStore(s.cnSystem2, s.cnSetting, s.intNewId).RptHead(headDocId_);
    } catch (const std::exception& e) {
        ShowLoadError(e, false);
    }
    // Unsaved lines win over the stored ones, so going to another document and back does not lose
    // them. headStored_ still holds the stored text to compare with.
    const auto edited = headEdits_.find(headDocId_);
    ShowHeadings(edited != headEdits_.end() ? edited->second : headStored_);
}

Headings frmPrdSet::ShownHeadings() const
{
    Headings lines;
    for (int i = 0; i < 5; ++i)
        lines[i] = TxtLine[i]->text();
    return lines;
}

void frmPrdSet::ShowHeadings(const Headings& lines)
{
    for (int i = 0; i < 5; ++i)
        TxtLine[i]->setText(lines[i]);
}

// Records the lines shown under headDocId_ only when they differ from the stored ones. Text
// changed and then typed back as it was drops out of headEdits_, so it is not handed to the save
// as an edit.
void frmPrdSet::KeepHeadingEdits()
{
    if (headDocId_ < 0)
        return;
    const Headings shown = ShownHeadings();
    if (shown == headStored_)
        headEdits_.erase(headDocId_);
    else
        headEdits_[headDocId_] = shown;
}

// Callers pass true for the preferences and the print settings, and false for the document list
// and the headings, after which the rest can still be saved.
void frmPrdSet::ShowLoadError(const std::exception& e, bool blocksSave)
{
    const lib::LibError err = lib::LibError::From(e);
    QString text = QStringLiteral("(Loading): ") + PrefErrorText(err);
    if (blocksSave) {
        // What was not read cannot be shown, so a save would overwrite it with blanks.
        cmdSave->setEnabled(false);
        text += QStringLiteral("\r\nThe settings can not be saved until the window is opened again.");
    }
    ui::MsgBox(text, ui::vbCritical, QStringLiteral("Informative message"));
}

// The window closes only after a successful save; a failed check or a refused save leaves it open
// with the choices in place.
void frmPrdSet::cmdSave_Click()
{
    if (!ValidatePreferences())
        return;
    if (SavePreferences())
        Unload();
}

void frmPrdSet::cmdCancel_Click()
{
    Unload();
}

void frmPrdSet::cmdCompSet_Click()
{
    shell::FormRegistry::global().Open(shell::OpenRequest(QStringLiteral("frmLclCostSet")));
}

// Ticking selects the first step and the first style, so Choices finds a value in both; unticking
// clears and disables both lists.
void frmPrdSet::ChRound_Click()
{
    const bool on = ChRound->isChecked();
    CboRound->setEnabled(on);
    CboRndStyle->setEnabled(on);
    CboRound->setCurrentIndex(on ? 0 : -1);
    CboRndStyle->setCurrentIndex(on ? 0 : -1);
}

// Unticking does nothing here: the printer stays selected, since there is no other one to go to.
void frmPrdSet::ChkPrn_Click()
{
    if (!ChkPrn->isChecked())
        return;
    for (int i = 0; i < CboPrinter->count(); ++i)
        if (!defaultPrinter_.isEmpty() && CboPrinter->itemText(i) == defaultPrinter_)
            CboPrinter->setCurrentIndex(i);
    // Called directly because the list sends no change when the default printer was already
    // selected or is not in the list. In the second case this takes the tick off again.
    CboPrinter_Change();
}

// The tick follows from the list: it is set exactly when the selected entry is the system's
// default printer.
void frmPrdSet::CboPrinter_Change()
{
    ChkPrn->setChecked(CboPrinter->currentIndex() >= 0 && !defaultPrinter_.isEmpty() &&
                       CboPrinter->currentText() == defaultPrinter_);
}

void frmPrdSet::CboDoc_Change()
{
    // Must come before LoadRptHead, which replaces headDocId_ and the lines shown; in the other
    // order the edits of the document being left would be gone.
    KeepHeadingEdits();
    LoadRptHead();
}

void frmPrdSet::Drive1_Change()
{
    // A drive that cannot be read leaves the folder list as it was.
    if (Drive1->currentIndex() >= 0)
        ShowFolder(Drive1->currentText());
}

void frmPrdSet::Dir1_Open(int row)
{
    QListWidgetItem* item = Dir1->item(row);
    // toString gives a string of its own, which matters because ShowFolder clears Dir1 and so
    // deletes this item while the path is still in use.
    if (!item || !ShowFolder(item->data(Qt::UserRole).toString()))
        return;
    // Only opening an entry of the folder list changes the working folder; choosing a drive just
    // moves the list.
    TxtFldr->setText(QDir::toNativeSeparators(dirPath_));
}

// Checks the folder before changing anything, so on false the label, the list and dirPath_ still
// show the folder open before.
bool frmPrdSet::ShowFolder(const QString& path)
{
    const QDir dir(path);
    // The empty path needs its own test, since QDir takes it as the current directory, which
    // exists.
    if (path.isEmpty() || !dir.exists() || !dir.isReadable())
        return false;
    dirPath_ = QDir::cleanPath(dir.absolutePath());
    lblDirPath_->setText(QDir::toNativeSeparators(dirPath_));
    Dir1->clear();
    if (!dir.isRoot()) {
        auto* up = new QListWidgetItem(QStringLiteral(".."), Dir1);
        // QFileInfo treats the last part of the path as a file name, so absolutePath gives the
        // parent: "C:/Data/Bills" leads to "C:/Data". This relies on cleanPath having removed a
        // trailing slash. A root has no parent and gets no such entry.
        up->setData(Qt::UserRole, QFileInfo(dirPath_).absolutePath());
    }
    const QStringList subs = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : subs) {
        auto* item = new QListWidgetItem(name, Dir1);
        item->setData(Qt::UserRole, dir.absoluteFilePath(name));
    }
    // Selects the drive the folder lies on, so "C:/Data" matches the entry for "C:/". Separators
    // are converted first because the list holds native ones.
    for (int i = 0; i < Drive1->count(); ++i)
        if (dirPath_.startsWith(QDir::fromNativeSeparators(Drive1->itemText(i)), Qt::CaseInsensitive))
            Drive1->setCurrentIndex(i);
    return true;
}

// When the tab bar gets the focus it is passed to a field of the open page, so the keyboard user
// lands among the controls. On the last page that is the chosen radio button. The event still goes
// on to the base class.
bool frmPrdSet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == SSTab1->tabBar() && event->type() == QEvent::FocusIn) {
        QWidget* target = nullptr;
        switch (SSTab1->currentIndex()) {
        case 0: target = ChPrdCode; break;
        case 1: target = ChkPrn; break;
        case 2: target = CboDoc; break;
        case 3: target = OptMstRate->isChecked() ? OptMstRate : OptPurRate; break;
        default: break;
        }
        if (target)
            target->setFocus(Qt::OtherFocusReason);
    }
    return ui::Form::eventFilter(watched, event);
}

} // namespace settings
