/*
 * Sets up the godown, source and extra-field grids and holds their editing rules. An edit passes
 * in two steps: the validator checks the typed text and, for a godown or account, leaves what it
 * looked up in pendingGdnId_ or pendingAccount_; the edited handler then copies that into the line
 * in doc_. Rows are redrawn from doc_ by ShowGrids, so a change to the lines must reach doc_
 * first. While code moves the cursor or redraws the sources, movingRow_ keeps SourceRowLeft quiet,
 * and lastSourceRow_ is brought up to date afterwards.
 */
#include "masters/FrmProductAddMaster.h"

#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "lib/Result.h"
#include "masters/FieldValueGrid.h"
#include "masters/ProductFieldStore.h"
#include "masters/ProductStore.h"
#include "platform/db/Value.h"
#include "platform/ui/MsgBox.h"

namespace masters {

namespace {

const QString kSourceDateFormat = QStringLiteral("dd/MMM/yyyy");

} // namespace

// --- grids -------------------------------------------------------------------------------

void FrmProductAddMaster::SetupPrdWindow()
{
    // Godown levels: serial, godown name, minimum, maximum, godown id.
    auto level = [](GdnCol id, const char* caption, QString PrdGodownLine::*field) {
        // The captured member pointer lets one builder serve both level columns: the getter and
        // setter work on whichever text field of the line they were given.
        ui::GridColumn<PrdGodownLine, GdnCol> c{id, QString::fromLatin1(caption), 75, ui::ColKind::Number,
                                                [field](const PrdGodownLine& l) { return l.*field; },
                                                [field](PrdGodownLine& l, const QString& t) { l.*field = t; }};
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        return c;
    };
    ui::GridColumn<PrdGodownLine, GdnCol> godown = ui::TextColumn(GdnCol::Name, QStringLiteral("Godown Name"), 150,
                                                                  &PrdGodownLine::gdnName, ui::ColKind::List);
    // Typing a name outside the list is allowed here because GodownCell looks the text up itself
    // and refuses an unknown one.
    godown.limitToList = false;
    gdnLines_ = std::make_unique<ui::LineBinding<PrdGodownLine, GdnCol>>(
        FgGdn, doc_.godowns,
        std::vector<ui::GridColumn<PrdGodownLine, GdnCol>>{
            godown, level(GdnCol::Min, "Min Value", &PrdGodownLine::minLevel),
            level(GdnCol::Max, "Max Value", &PrdGodownLine::maxLevel),
            ui::ShownColumn<PrdGodownLine>(GdnCol::Id, QStringLiteral("GdnId"), 0,
                                           [](const PrdGodownLine& l) {
                                               // A line without a godown shows an empty cell rather
                                               // than 0.
                                               return l.gdnId > 0 ? QString::number(l.gdnId) : QString();
                                           })});
    gdnLines_->Layout();
    FgGdn->SetTextMatrix(0, 0, QStringLiteral("Sr."));
    FgGdn->SetColWidth(0, 36);
    FgGdn->SetEnterMove(ui::EnterMove::NextRow);
    FgGdn->SetValidator([this](int row, int col, QString& text) { return GodownCell(row, col, text); });
    // Runs once the new text is in the line. The id set here is the one GodownCell found for the
    // same edit, so the validator has to run first; a change to a level leaves the id alone.
    gdnLines_->OnEdited([this](size_t line, GdnCol col) {
        PrdGodownLine& l = doc_.godowns[line];
        if (col != GdnCol::Name)
            return;
        if (l.gdnName.trimmed().isEmpty()) {
            // An emptied godown takes its line out.
            doc_.godowns.erase(doc_.godowns.begin() + std::ptrdiff_t(line));
            gdnLines_->Show();
            return;
        }
        l.gdnId = pendingGdnId_;
    });
    connect(FgGdn, &ui::FlexGrid::EditorKeyPress, this, [this](int& key) {
        // Outside the name column, printable keys pass only from code 46 to 57, which covers the
        // decimal point and the digits; a minus sign (45) or a letter becomes 0. Codes below 32,
        // such as Backspace, pass.
        if (FgGdn->Col() != gdnLines_->GridCol(GdnCol::Name) && key >= 32 && (key < 46 || key > 57))
            key = 0;
    });

    // Sources: serial, date, account code, account name, supplier code, account id.
    ui::GridColumn<PrdSourceLine, SrcCol> date{SrcCol::Date, QStringLiteral("Date"), 110, ui::ColKind::Date,
                                               [](const PrdSourceLine& l) { return l.date.toString(kSourceDateFormat); },
                                               [](PrdSourceLine& l, const QString& t) {
                                                   // Text that does not fit the format gives an invalid
                                                   // date, and the line then counts as undated in the
                                                   // key and row rules below.
                                                   l.date = QDate::fromString(t, kSourceDateFormat);
                                               }};
    ui::GridColumn<PrdSourceLine, SrcCol> account =
        ui::TextColumn(SrcCol::Name, QStringLiteral("Account Name"), 230, &PrdSourceLine::actName, ui::ColKind::List);
    account.limitToList = false;
    srcLines_ = std::make_unique<ui::LineBinding<PrdSourceLine, SrcCol>>(
        fgSource, doc_.sources,
        std::vector<ui::GridColumn<PrdSourceLine, SrcCol>>{
            date, ui::TextColumn(SrcCol::Code, QStringLiteral("ActCode"), 80, &PrdSourceLine::actCode), account,
            ui::TextColumn(SrcCol::Suppl, QStringLiteral("Supplier Code"), 110, &PrdSourceLine::supplCode),
            ui::ShownColumn<PrdSourceLine>(SrcCol::Id, QStringLiteral("ActId"), 0, [](const PrdSourceLine& l) {
                return l.actId > 0 ? QString::number(l.actId) : QString();
            })});
    srcLines_->Layout();
    fgSource->SetTextMatrix(0, 0, QStringLiteral("Sr."));
    fgSource->SetColWidth(0, 36);
    fgSource->SetDateFormat(kSourceDateFormat);
    fgSource->SetValidator([this](int row, int col, QString& text) { return SourceCell(row, col, text); });
    srcLines_->OnEdited([this](size_t line, SrcCol col) {
        // Whichever of code or name was typed, the id, code and name are replaced together, so the
        // three stay in step. With nothing pending, as after a blank code, the line keeps its
        // account.
        if ((col == SrcCol::Code || col == SrcCol::Name) && pendingAccount_) {
            PrdSourceLine& l = doc_.sources[line];
            l.actId = pendingAccount_->id;
            l.actCode = pendingAccount_->code;
            l.actName = pendingAccount_->name;
        }
        // Cleared after every edit so that an account found for one cell cannot land on another
        // line.
        pendingAccount_.reset();
    });
    connect(fgSource, &ui::FlexGrid::KeyPress, this, [this](int& key) {
        // The account and supplier columns of a line without a date take nothing.
        if ((key != 8 && key < 32) || fgSource->Col() == srcLines_->GridCol(SrcCol::Date))
            return;
        // A row with no line behind it is treated like a line without a date. The date column was
        // let through above, since that is where the date gets typed.
        const auto line = srcLines_->LineAt(fgSource->Row());
        if (!line || !doc_.sources[*line].date.isValid()) {
            key = 0;
            ui::MsgBox(QStringLiteral("Please enter the date."), ui::vbInformation, QStringLiteral("Validation message"));
        }
    });
    connect(fgSource, &ui::FlexGrid::KeyDown, this, [this](int& key, Qt::KeyboardModifiers) {
        // Delete on a line's date empties it, which takes the line out.
        if (key != Qt::Key_Delete || fgSource->Col() != srcLines_->GridCol(SrcCol::Date))
            return;
        if (const auto line = srcLines_->LineAt(fgSource->Row())) {
            key = 0;
            doc_.sources.erase(doc_.sources.begin() + std::ptrdiff_t(*line));
            // Removing a line shifts the ones after it, so a row change during the redraw would
            // make SourceRowLeft check the wrong line. The flag holds it off, and the row the
            // cursor ends on becomes the new starting point.
            movingRow_ = true;
            srcLines_->Show();
            movingRow_ = false;
            lastSourceRow_ = fgSource->Row();
        }
    });
    connect(fgSource, &ui::FlexGrid::RowColChange, this, &FrmProductAddMaster::SourceRowLeft);

    // Extra fields: serial, field name, value, field id, kind.
    SetupFieldGrid(FG, ui::ColKind::List, 150, 150);
    // The value list starts empty because it differs by field; the second callback given to
    // FieldValueKeys fills it for the row in question.
    FG->SetColList(kFieldValue, {}, false);
    FG->SetValidator([this](int row, int col, QString& text) { return FieldCell(row, col, text); });
    connect(FG, &ui::FlexGrid::CellEdited, this, [this](int row, int col, const QString&, const QString& text) {
        // Row 0 is the heading, so row 1 belongs to fields[0]; the bounds test keeps rows without
        // a field out of the vector.
        if (col == kFieldValue && row >= 1 && size_t(row) <= doc_.fields.size())
            doc_.fields[size_t(row - 1)].value = text;
    });
    FieldValueKeys(
        FG, kFieldValue,
        [this](int row) { return row >= 1 && size_t(row) <= doc_.fields.size() ? doc_.fields[size_t(row - 1)].kind : QString(); },
        [this](int row) {
            if (row < 1 || size_t(row) > doc_.fields.size())
                return;
            try {
                FG->SetColList(kFieldValue, ReadFieldValues(entryMaster(), doc_.fields[size_t(row - 1)].fieldId), false);
            } catch (const std::exception& e) {
                entryFailed("FGValName", e);
            }
        });
    ShowGrids();
}

void FrmProductAddMaster::ShowGrids()
{
    // Redrawing may move the cursor, which must not be taken for the user leaving a source line.
    movingRow_ = true;
    gdnLines_->Show();
    srcLines_->Show();
    FillFields(doc_.fields);
    movingRow_ = false;
    lastSourceRow_ = fgSource->Row();
}

void FrmProductAddMaster::FillFields(const std::vector<PrdFieldLine>& fields)
{
    // ShowGrids passes doc_.fields itself; assigning a vector to itself leaves it unchanged, so
    // the same call serves new lines and a plain redraw.
    doc_.fields = fields;
    ShowFieldLines(FG, fields);
}

bool FrmProductAddMaster::GodownCell(int row, int col, QString& text)
{
    // Columns the binding does not know, such as the serial, are accepted unchecked.
    const auto id = gdnLines_->ColAt(col);
    if (!id)
        return true;
    if (*id == GdnCol::Min || *id == GdnCol::Max) {
        // An empty box leaves the cell as it was.
        text = text.isEmpty() ? FgGdn->TextMatrix(row, col) : lib::FmtAmt(db::Val(text));
        return true;
    }
    // An empty name passes without a lookup, because the edited handler answers it by removing the
    // line.
    if (*id != GdnCol::Name || text.trimmed().isEmpty())
        return true;
    try {
        pendingGdnId_ = FindGodownId(entryMaster(), entryState().intNewId, text);
    } catch (const std::exception& e) {
        entryFailed("Validating", e);
        return false;
    }
    // An id of 0 means no such godown; returning false refuses the edit, so the handler that would
    // store the id is not meant to follow.
    if (pendingGdnId_ == 0) {
        ui::MsgBox(QStringLiteral("The following Godowm not found in master.\n") + text, ui::vbInformation,
                   QStringLiteral("Informative message"));
        return false;
    }
    return true;
}

bool FrmProductAddMaster::SourceCell(int row, int col, QString& text)
{
    const auto id = srcLines_->ColAt(col);
    // Dropped before anything else, so a refused or skipped lookup leaves no account from an
    // earlier edit behind.
    pendingAccount_.reset();
    if (!id || (*id != SrcCol::Code && *id != SrcCol::Name))
        return true;
    if (text.trimmed().isEmpty()) {
        if (*id == SrcCol::Code)
            text = fgSource->TextMatrix(row, col);   // nothing looked up; on to the name
        else
            pendingAccount_ = SourceAccount{};       // the account is taken off the line
        return true;
    }
    SourceLookup found;
    try {
        found = FindSourceAccount(entryMaster(), entryState().intNewId, *id == SrcCol::Code ? SourceKey::Code : SourceKey::Name,
                                  text);
    } catch (const std::exception& e) {
        entryFailed("Validating", e);
        return false;
    }
    if (found.found != SourceFound::Found) {
        // The code message is kept for a code that was not found; any other failed result, even
        // for a typed code, reports the name.
        const bool noCode = *id == SrcCol::Code && found.found == SourceFound::NotFound;
        ui::MsgBox(noCode ? QStringLiteral("Account Code not found.") : QStringLiteral("Account Name not found."),
                   ui::vbInformation, QStringLiteral("Validation Message"));
        return false;
    }
    pendingAccount_ = found.account;
    // The cell takes the spelling of the account found, not the one typed.
    text = *id == SrcCol::Code ? found.account.code : found.account.name;
    return true;
}

// Checks the value against the field's kind, then offers to add an unknown one to the field's
// stored values. Answering No still keeps the value on this product, and a failed read or insert
// is reported without refusing the cell, unlike in the godown and source grids.
bool FrmProductAddMaster::FieldCell(int row, int col, QString& text)
{
    if (col != kFieldValue || row < 1 || size_t(row) > doc_.fields.size())
        return true;
    const PrdFieldLine& field = doc_.fields[size_t(row - 1)];
    if (const lib::Result<> check = CheckFieldValue(field.kind, text); !check) {
        lib::ShowRefusal(check.refusal());
        return false;
    }
    if (text.isEmpty())
        return true;
    try {
        if (!FieldValueKnown(entryMaster(), field.fieldId, text)
            && ui::MsgBox(QStringLiteral("Value for field not found.\nDo you want add new one?"),
                          ui::vbYesNo + ui::vbQuestion)
                   == ui::vbYes)
            AddFieldValue(entryMaster(), field.fieldId, text);
    } catch (const std::exception& e) {
        entryFailed("Validating", e);
    }
    return true;
}

// Called after the cursor has moved, so Row() is the new row and lastSourceRow_ the one left. For
// example, leaving row 2, dated but without an account, for row 4 shows the box and returns to row
// 2; lastSourceRow_ stays 2, so the next attempt is checked again. Column moves within a row and
// moves made by code are just recorded.
void FrmProductAddMaster::SourceRowLeft()
{
    const int now = fgSource->Row();
    if (movingRow_ || now == lastSourceRow_) {
        lastSourceRow_ = now;
        return;
    }
    const auto line = srcLines_->LineAt(lastSourceRow_);
    if (line && doc_.sources[*line].date.isValid() && doc_.sources[*line].actId == 0) {
        // A dated line needs its account before the user leaves it.
        ui::MsgBox(QStringLiteral("Enter Account Name."), ui::vbInformation, QStringLiteral("Validation message"));
        movingRow_ = true;
        fgSource->SetRowCol(lastSourceRow_, fgSource->Col());
        movingRow_ = false;
        return;
    }
    lastSourceRow_ = now;
}

} // namespace masters
