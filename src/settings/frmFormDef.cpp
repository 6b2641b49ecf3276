/*
 * Lets the user mark which optional fields and product columns of an entry form are required. Show
 * reads the chosen document's rows into two grids, key presses switch a row between Yes and No,
 * and Save collects both grids into one list and writes it. The grids are the only store between
 * reading and saving: the row key travels in a zero-width column and the choice as the cell text.
 * Reset rewrites the rows from the template file and then shows the document again.
 */
#include "settings/frmFormDef.h"

#include "lib/AppState.h"
#include "lib/ApplyFormDef.h"
#include "lib/LibErrors.h"
#include "lib/QAUtil01.h"
#include "platform/db/Connection.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace settings {

namespace {

const QString kInfoTitle = QStringLiteral("Information message");

// The window's box for a failed read or write of the rows.
void showUpdateError(const lib::LibError& err)
{
    ui::MsgBox(QStringLiteral("Update customisation settings: ") + err.description + QLatin1Char(' ')
                   + QString::number(err.number) + QLatin1Char(' ') + err.source,
               ui::vbExclamation, QStringLiteral("Informative message"));
}

// Values other than 0 and 1 show as blank. SaveCustomisation compares with "Yes", so a row left
// blank is saved as not required.
QString requiredText(int required)
{
    return required == 1 ? QStringLiteral("Yes") : required == 0 ? QStringLiteral("No") : QString();
}

} // namespace

frmFormDef::frmFormDef(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmFormDef"));
    SetCaption(QStringLiteral("Entry form customisation"));
    resize(ui::TwipsToPixels(11145), ui::TwipsToPixels(6405));

    cboDoc = new QComboBox(this);
    cboDoc->setObjectName(QStringLiteral("cboDoc"));
    cmdShow = ui::NamedButton(this, "cmdShow", "S&how");
    cmdSave = ui::NamedButton(this, "cmdSave", "&Save");
    cmdReset = ui::NamedButton(this, "cmdReset", "&Reset");
    cmdClose = ui::NamedButton(this, "cmdClose", "C&lose");

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    FG = new ui::FlexGrid;
    FG->setObjectName(QStringLiteral("FG"));
    FGP = new ui::FlexGrid;
    FGP->setObjectName(QStringLiteral("FGP"));
    // The grids were created without a parent; adding them as pages hands them to the tab widget.
    SSTab1->addTab(FG, QStringLiteral("Header / Footer fields"));
    SSTab1->addTab(FGP, QStringLiteral("Products fields"));

    auto* top = new QHBoxLayout;
    auto* lblDoc = new QLabel(QStringLiteral("Document"), this);
    lblDoc->setBuddy(cboDoc);
    top->addWidget(lblDoc);
    top->addWidget(cboDoc, 1);
    top->addWidget(cmdShow);
    auto* buttons = ui::ButtonRow({cmdSave, cmdReset, cmdClose});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(SSTab1, 1);
    layout->addLayout(buttons);

    connect(cmdShow, &QPushButton::clicked, this, &frmFormDef::cmdShow_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmFormDef::cmdSave_Click);
    connect(cmdReset, &QPushButton::clicked, this, &frmFormDef::cmdReset_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmFormDef::cmdClose_Click);
    // One handler serves both grids. The key arrives by reference, so gridKeyPress can cancel it
    // by setting it to 0.
    for (ui::FlexGrid* grid : {FG, FGP})
        connect(grid, &ui::FlexGrid::KeyPress, this, [this, grid](int& key) { gridKeyPress(grid, key); });
    SetCancelButton(cmdClose);
}

void frmFormDef::Form_Load()
{
    // A repeated load would move the window and clear its selection and grids, so only the first
    // one does the work.
    if (loaded_)
        return;
    loaded_ = true;
    MoveFrame(250, 300);
    FillDocList();
    setUpGrid(FG, "Field Name");
    setUpGrid(FGP, "Field Nament");
    ClearCustScreen();
}

void frmFormDef::setUpGrid(ui::FlexGrid* grid, const char* nameHeader)
{
    grid->SetCols(5);
    grid->SetFixedCols(0);
    grid->SetRows(1);
    grid->SetFixedRows(1);
    const char* headers[] = {nameHeader, "Required (Y/N)", "FormDef2Id", "BookMark", "Caption"};
    // The id and position columns get width 0: they stay out of sight, but SaveCustomisation reads
    // the id back from its cell.
    const int widths[] = {1500, 1500, 0, 0, 3000};
    for (int c = 0; c < 5; ++c) {
        grid->SetTextMatrix(0, c, QString::fromLatin1(headers[c]));
        grid->SetColWidth(c, ui::TwipsToPixels(widths[c]));
        // The columns are NoEntry; the Yes or No gets into the cell through SetText in
        // gridKeyPress.
        grid->SetColKind(c, ui::ColKind::NoEntry);
    }
    grid->setMinimumWidth(ui::TwipsToPixels(5000));
}

void frmFormDef::FillDocList()
{
    cboDoc->clear();
    // The document id is stored as the item's data, where cmdShow_Click picks it up.
    for (const CustDoc& d : kCustDocs)
        lib::AddCboItem(cboDoc, QString::fromLatin1(d.caption), d.docId);
    cboDoc->setCurrentIndex(-1);
}

// The state before Show: grids cut down to their header row, tabs and Save off. The document
// choice is left as it is, so the same one can be shown again.
void frmFormDef::ClearCustScreen()
{
    cmdShow->setEnabled(true);
    cmdSave->setEnabled(false);
    SSTab1->setEnabled(false);
    FG->SetRows(1);
    FGP->SetRows(1);
}

void frmFormDef::fillGrid(ui::FlexGrid* grid, const std::vector<CustRow>& rows)
{
    grid->SetRows(1);
    int position = 0;
    for (const CustRow& r : rows) {
        // The row count before growing is the index of the new row: with just the header it is 1,
        // so the first entry lands in row 1.
        const int row = grid->Rows();
        grid->SetRows(row + 1);
        grid->SetTextMatrix(row, ColName, r.caption);
        grid->SetTextMatrix(row, ColRequired, requiredText(r.required));
        grid->SetTextMatrix(row, ColId, QString::number(r.formDef2Id));
        grid->SetTextMatrix(row, ColBookMark, QString::number(++position));
        grid->SetTextMatrix(row, ColCaption, r.caption);
    }
}

void frmFormDef::ShowCustomisation(int docId)
{
    lib::AppState& s = App::state();
    FG->SetRows(1);
    FGP->SetRows(1);
    try {
        // Without the tables the message is shown and the grids stay empty, as they were cleared
        // above.
        if (!CustTablesPresent(s.cnSetting)) {
            ui::MsgBox(lib::FormDefMissingText(), ui::vbExclamation, QString::fromLatin1(lib::kFormDefMissingTitle));
            return;
        }
        const Customisation c = ReadCustomisation(s.cnSetting, s.intNewId, docId);
        fillGrid(FG, c.fields);
        fillGrid(FGP, c.columns);
    } catch (const std::exception& e) {
        const lib::LibError err = lib::LibError::From(e);
        showUpdateError(err);
    }
}

bool frmFormDef::SaveCustomisation()
{
    // An edit still open in a cell is committed first, so that the loop below reads its value.
    FG->CommitOpenEdit();
    FGP->CommitOpenEdit();
    std::vector<RequiredChoice> choices;
    for (ui::FlexGrid* grid : {FG, FGP})
        for (int r = 1; r < grid->Rows(); ++r)
            choices.push_back({std::int32_t(grid->TextMatrix(r, ColId).toInt()),
                               grid->TextMatrix(r, ColRequired) == QLatin1String("Yes")});
    try {
        // The namespace is needed here because the member function of the same name would
        // otherwise hide the free one.
        settings::SaveCustomisation(App::state().cnSetting, choices);
    } catch (const std::exception& e) {
        const lib::LibError err = lib::LibError::From(e);
        showUpdateError(err);
        // The caller clears the screen only on true, so after a failure the choices stay in the
        // grids for another try.
        return false;
    }
    ui::MsgBox(QStringLiteral("Saved new settings"), ui::vbInformation, QStringLiteral("Setting Saved"));
    return true;
}

void frmFormDef::cmdShow_Click()
{
    if (cboDoc->currentIndex() < 0) {
        ui::MsgBox(QStringLiteral("Please select any one document then press button 'Show'"), ui::vbInformation,
                   QStringLiteral("Please select document"));
        return;
    }
    SSTab1->setEnabled(true);
    cmdSave->setEnabled(true);
    ShowCustomisation(cboDoc->currentData().toInt());
}

void frmFormDef::cmdSave_Click()
{
    if (SaveCustomisation())
        ClearCustScreen();
}

void frmFormDef::cmdReset_Click()
{
    lib::AppState& s = App::state();
    // The form rows are registered before the loop resets the rows that belong to each form.
    if (const auto err = lib::Attempt([&] { RegisterCustForms(s.cnSetting, s.intNewId); }))
        lib::ShowCodedInfoBox(QStringLiteral("(Updating) "), *err);
    for (const CustForm& f : kCustForms) {
        // The template is opened anew for each form, so a failure to open it or to reset one form
        // is shown and the loop goes on with the next.
        db::Connection templateFile;
        if (const auto err = lib::Attempt([&] { templateFile.OpenReadOnly(CustTemplatePath()); })) {
            lib::ShowCodedInfoBox(QStringLiteral("(Updating customisation-1) "), *err);
            continue;
        }
        if (const auto err = lib::Attempt([&] { ResetCustomisation(s.cnSetting, templateFile, f.formDef1Id); }))
            lib::ShowCodedInfoBox(QStringLiteral("(Updating customisation) "), *err);
    }
    // Fills the grids again from the rows just written. With no document selected this shows the
    // prompt to choose one instead.
    cmdShow_Click();
    ui::MsgBox(QStringLiteral("Reset completed."), ui::vbInformation, kInfoTitle);
}

void frmFormDef::gridKeyPress(ui::FlexGrid* grid, int& keyAscii)
{
    const int key = keyAscii;
    // The key is swallowed by default; Enter and Escape alone are handed back to the grid.
    keyAscii = 0;
    // Enter and Escape keep their moves.
    if (key == 13 || key == 27) {
        keyAscii = key;
        return;
    }
    // Keys in the name column are ignored without a message.
    if (grid->Col() == ColName)
        return;
    if (grid->Col() == ColRequired && (key == 'Y' || key == 'y')) {
        // The exact text matters: "Yes" is what requiredText writes and what SaveCustomisation
        // tests for, so the three must change together.
        grid->SetText(QStringLiteral("Yes"));
        return;
    }
    if (grid->Col() == ColRequired && (key == 'N' || key == 'n')) {
        grid->SetText(QStringLiteral("No"));
        return;
    }
    ui::MsgBox(QStringLiteral("Please press either 'Y' or 'N'"), ui::vbInformation, QStringLiteral("Wrong key pressed"));
}

void frmFormDef::cmdClose_Click()
{
    Unload();
}

} // namespace settings
