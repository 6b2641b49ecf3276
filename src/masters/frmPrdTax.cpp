/*
 * Edits the tax figures of one product for one date in a grid with a row for each tax that
 * LoadTaxSet returns; the user changes figures but cannot add or remove rows. LoadTaxesOfDate and
 * FillTaxTemplate both fill the grid through ShowLines, the first with stored figures, the second
 * with zeros for a new set. EnteredLines reads the rows back for SaveTaxSet. While a set is being
 * edited the date box is locked, because the date in it is the key for saving.
 */
#include "masters/frmPrdTax.h"

#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "masters/frmSearchTax.h"
#include "platform/db/Value.h"
#include "platform/sys/Clock.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/MsgBox.h"
#include "shell/MasterList.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace masters {

// The captions, widths and kinds in the constructor follow this order. kTaxColId is a column of
// width 0 that carries the tax id from ShowLines to EnteredLines.
enum TaxCol { kTaxColSr = 0, kTaxColName = 1, kTaxColRate = 2, kTaxColValue = 3, kTaxColId = 4 };

frmPrdTax::frmPrdTax(QWidget* parent)
    : DatedSetWindow(parent, "frmPrdTax", "Product Tax", QStringLiteral("Do you want to add tax entries for this date?"))
{
    resize(ui::TwipsToPixels(8250), ui::TwipsToPixels(4845));

    Fg = new ui::FlexGrid(this);
    Fg->setObjectName(QStringLiteral("Fg"));
    Fg->TextEditor()->setObjectName(QStringLiteral("txtGrid"));
    Fg->setFont(QFont(QStringLiteral("Verdana")));
    Fg->SetCols(5);
    Fg->SetFixedCols(1);
    const char* captions[] = {"Sr.", "Tax Name", "Tax Rate", "Tax Value", ""};
    const int widths[] = {40, 260, 110, 110, 0};
    const ui::ColKind kinds[] = {ui::ColKind::NoEntry, ui::ColKind::NoEntry, ui::ColKind::Number, ui::ColKind::Number,
                                 ui::ColKind::NoEntry};
    for (int c = 0; c < 5; ++c) {
        Fg->SetTextMatrix(0, c, QString::fromLatin1(captions[c]));
        Fg->SetColWidth(c, widths[c]);
        Fg->SetColKind(c, kinds[c]);
    }
    Fg->SetColAlignment(kTaxColRate, Qt::AlignRight | Qt::AlignVCenter);
    Fg->SetColAlignment(kTaxColValue, Qt::AlignRight | Qt::AlignVCenter);
    Fg->SetRowHeightMin(Fg->ListEditor()->sizeHint().height());
    Fg->SetEnterMove(ui::EnterMove::RowStart);
    Fg->SetValidator([this](int row, int col, QString& text) { return ValidateCell(row, col, text); });
    // Runs before an edit begins; a key set to 0 is dropped. The apostrophe (39) is refused
    // everywhere, and Enter (13) and Esc (27) pass in the value column even if the row has no tax
    // id.
    connect(Fg, &ui::FlexGrid::KeyPress, this, [this](int& key) {
        const int col = Fg->Col();
        if (key == 39 || col == kTaxColName || col == kTaxColId) {
            key = 0;
        } else if (col == kTaxColValue && key != 13 && key != 27 && db::Val(Fg->TextMatrix(Fg->Row(), kTaxColId)) <= 0) {
            key = 0;
            ui::MsgBox(QStringLiteral("Please select the tax first."), ui::vbInformation, lib::kValidationTitle);
        }
    });
    // No column test is needed here, because only the rate and value columns take entry. Character
    // codes 46 to 57 pass; a minus sign (45) or a letter is dropped, while control keys below 32
    // still work.
    connect(Fg, &ui::FlexGrid::EditorKeyPress, this, [](int& key) {
        if (key == 39 || (key >= 32 && (key < 46 || key > 57)))
            key = 0;
    });
    connect(Fg, &ui::FlexGrid::CellEdited, this,
            [this](int row, int col, const QString&, const QString& text) { CellEdited(row, col, text); });

    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("Product Name :"), this), 0, 0);
    head->addWidget(lblPrdName, 0, 1, 1, 3);
    auto* dateLabel = new QLabel(QStringLiteral("Date :"), this);
    dateLabel->setBuddy(dtpDate);
    head->addWidget(dateLabel, 1, 0);
    head->addWidget(dtpDate, 1, 1);
    head->setColumnStretch(3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(Fg, 1);
    layout->addLayout(ButtonRow());
    setTabOrder(dtpDate, Fg);
    setTabOrder(Fg, cmdSave);

    connect(cmdSave, &QPushButton::clicked, this, &frmPrdTax::cmdSave_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &frmPrdTax::cmdEdit_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmPrdTax::cmdDelete_Click);
    connect(CmdSearch, &QPushButton::clicked, this, &frmPrdTax::CmdSearch_Click);
}

// The date must be in the box before ResetTaxWindow, which loads the taxes of whatever date stands
// there.
void frmPrdTax::Form_Load()
{
    move(ui::TwipsToPixels(1500), ui::TwipsToPixels(2000));
    SetDateQuietly(sys::Today());
    dtRemembered = sys::Today();
    ShowProductName();
    ResetTaxWindow();
}

void frmPrdTax::ResetTaxWindow()
{
    cmdEdit->setEnabled(false);
    cmdDelete->setEnabled(false);
    cmdSave->setEnabled(false);
    dtpDate->setEnabled(true);
    LoadTaxesOfDate();
}

// Rebuilds the grid with one caption row and one row per line; there is no extra entry row. An
// open edit is cancelled first, so its text cannot end up in a row that now shows another tax.
void frmPrdTax::ShowLines(const std::vector<TaxLine>& lines, bool figures)
{
    Fg->CancelEdit();
    Fg->SetRows(int(lines.size()) + 1);
    for (int i = 0; i < int(lines.size()); ++i) {
        const TaxLine& l = lines[size_t(i)];
        const int r = i + 1;
        Fg->SetTextMatrix(r, kTaxColSr, QString::number(r));
        Fg->SetTextMatrix(r, kTaxColName, l.name);
        // Figures appear only if they are asked for and the line is stored. A stored rate of 12.5
        // shows as 12.50 from LoadTaxesOfDate but as 0 from FillTaxTemplate.
        const bool shown = figures && l.stored;
        Fg->SetTextMatrix(r, kTaxColRate, shown ? lib::FmtAmt(l.rate, 2) : QStringLiteral("0"));
        Fg->SetTextMatrix(r, kTaxColValue, shown ? lib::FmtAmt(l.value, 2) : QStringLiteral("0"));
        Fg->SetTextMatrix(r, kTaxColId, QString::number(l.taxId));
    }
    if (!lines.empty())
        Fg->SetRowCol(1, kTaxColRate);
}

// Reads by the date in the box, notes that date in dtRemembered and leaves the grid locked until
// Edit or a new set opens it.
void frmPrdTax::LoadTaxesOfDate()
{
    lib::AppState& s = App::state();
    dtRemembered = dtpDate->date();
    Read([&] { ShowLines(LoadTaxSet(s.cnMaster, s.cnDatSet, s.intNewId, intId, dtpDate->date()), true); });
    cmdEdit->setEnabled(true);
    cmdDelete->setEnabled(true);
    cmdSave->setEnabled(false);
    dtpDate->setEnabled(true);
    Fg->setEnabled(false);
}

// Passes 0 in place of the product id and has the figures left out, so each tax is listed with
// rate and value 0.
void frmPrdTax::FillTaxTemplate()
{
    lib::AppState& s = App::state();
    Read([&] { ShowLines(LoadTaxSet(s.cnMaster, s.cnDatSet, s.intNewId, 0, dtpDate->date()), false); });
}

bool frmPrdTax::HasSet(const QDate& date)
{
    bool exists = false;
    Read([&] { exists = TaxSetExists(App::state().cnMaster, App::state().intNewId, intId, date); });
    return exists;
}

// The grid is enabled before it is given the focus, since a disabled widget cannot take it. The
// date is locked so that the new set is saved for the date it was started for.
void frmPrdTax::StartNewSet()
{
    Fg->setEnabled(true);
    cmdEdit->setEnabled(false);
    cmdDelete->setEnabled(false);
    cmdSave->setEnabled(true);
    dtpDate->setEnabled(false);
    FillTaxTemplate();
    Fg->setFocus(Qt::OtherFocusReason);
}

void frmPrdTax::DateChanged()
{
    if (HasSet(dtpDate->date()))
        LoadTaxesOfDate();
    else
        FillTaxTemplate();
}

// Accepts every entry and only tidies the text: 5 becomes 5.00. It runs for the two number
// columns, the others being closed to entry.
bool frmPrdTax::ValidateCell(int row, int col, QString& text)
{
    // An empty editor keeps the cell's value.
    text = text.trimmed().isEmpty() ? Fg->TextMatrix(row, col) : lib::FmtAmt(db::Val(text), 2);
    return true;
}

// In a row with value 5.00, entering a rate of 12 sets the value to 0, and the reverse holds too.
// Entering 0 leaves the other column alone, so both may be 0.
void frmPrdTax::CellEdited(int row, int col, const QString& text)
{
    // A rate above 0 leaves no value, a value above 0 no rate.
    if (db::Val(text) > 0 && (col == kTaxColRate || col == kTaxColValue))
        Fg->SetTextMatrix(row, col == kTaxColRate ? kTaxColValue : kTaxColRate, QStringLiteral("0"));
}

// Goes through to the last row, as there is no entry row to leave out. Rows with rate and value
// both 0 are handed over as well.
std::vector<TaxLine> frmPrdTax::EnteredLines() const
{
    std::vector<TaxLine> lines;
    for (int r = 1; r < Fg->Rows(); ++r)
        lines.push_back({std::int32_t(db::Val(Fg->TextMatrix(r, kTaxColId))), Fg->TextMatrix(r, kTaxColName),
                         db::Val(Fg->TextMatrix(r, kTaxColRate)), db::Val(Fg->TextMatrix(r, kTaxColValue)), false});
    return lines;
}

// The date box is not touched, so after a successful save the reset reads the same date again and
// shows what is now stored. If RunSave returns false, the grid stays open with the entries.
void frmPrdTax::cmdSave_Click()
{
    lib::AppState& s = App::state();
    if (RunSave([&] {
            return SaveTaxSet(s.cnMaster, s.intNewId, s.intLocId, intId, dtpDate->date(), EnteredLines(), s.dtYrFrDt,
                              s.dtYrToDt);
        }))
        ResetTaxWindow();
}

void frmPrdTax::cmdEdit_Click()
{
    cmdSave->setEnabled(true);
    Fg->setEnabled(true);
    cmdEdit->setEnabled(false);
    cmdDelete->setEnabled(false);
    dtpDate->setEnabled(false);
    Fg->setFocus(Qt::OtherFocusReason);
}

// After a successful delete the same date is loaded again; taxes that come back as not stored show
// 0.
void frmPrdTax::cmdDelete_Click()
{
    if (RunDelete(QStringLiteral("Are you sure to Delete the Tax Entries?"),
                  [this] { DeleteTaxSet(App::state().cnMaster, App::state().intNewId, intId, dtpDate->date()); }))
        ResetTaxWindow();
}

// The search window works on the date box it is given. The grid is reloaded only if the date found
// there afterwards has a set for this product.
void frmPrdTax::CmdSearch_Click()
{
    frmSearchTax search(dtpDate);
    search.PopListView(intId);
    search.exec();
    if (HasSet(dtpDate->date()))
        LoadTaxesOfDate();
}

} // namespace masters
