/*
 * Assigns a graphics format, a heading and a text format to each printable form. Picking a form in
 * the list finds its variant through cnDatSet, fills both combos for that docId and selects the
 * formats stored in cnSetting under intNewId; the chosen graphics format then brings up its
 * description, file and heading. The detail lookup depends on intFrmtDocId, so ShowDocFrmts has to
 * set that first. Saving goes back to the list text and the controls themselves and finds the
 * variant again.
 */
#include "settings/frmPrntFrmt.h"

#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "lib/PrnSettings.h"
#include "lib/QAUtil01.h"
#include "platform/db/DbError.h"
#include "platform/ui/MsgBox.h"
#include "settings/PrintFormats.h"
#include "shell/EntryBoxes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace settings {

namespace {

// Pass a null buddy when the neighbouring control takes no input, as for "File:", whose value is
// shown in a plain label.
QLabel* LabelFor(QWidget* parent, const char* name, const char* text, QWidget* buddy)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

// The chosen item's FrmtListId, 0 when none is chosen or the text typed matches no item.
std::int32_t ChosenFormat(const QComboBox* list)
{
    // Typing in an editable combo can leave currentIndex on the item chosen before, so the index
    // alone isn't enough. If "Plain" was chosen and the text now reads "Plain 2", the index still
    // points to "Plain", the texts differ and the result is 0.
    const int i = list->currentIndex();
    if (i < 0 || list->currentText() != list->itemText(i))
        return 0;
    return std::int32_t(list->itemData(i).toInt());
}

} // namespace

frmPrntFrmt::frmPrntFrmt(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmPrntFrmt"));
    SetCaption(QStringLiteral("Document Print Format Definition"));
    resize(ui::TwipsToPixels(8295), ui::TwipsToPixels(4775));

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    lstPrnt = new QListWidget(frame);
    lstPrnt->setObjectName(QStringLiteral("lstPrnt"));
    cboPrnt = new QComboBox(frame);
    cboPrnt->setObjectName(QStringLiteral("cboPrnt"));
    cboPrnt->setEditable(false);
    txtPrnt = new QLineEdit(frame);
    txtPrnt->setObjectName(QStringLiteral("txtPrnt"));
    txtPrnt->setReadOnly(true);
    Label4 = new QLabel(frame);
    Label4->setObjectName(QStringLiteral("Label4"));
    txtNewName = new QLineEdit(frame);
    txtNewName->setObjectName(QStringLiteral("txtNewName"));
    cboText = new QComboBox(frame);
    cboText->setObjectName(QStringLiteral("cboText"));
    cboText->setEditable(true);
    // Otherwise pressing Enter would add the typed text as a new item with no FrmtListId behind
    // it.
    cboText->setInsertPolicy(QComboBox::NoInsert);
    cmdsave = ui::NamedButton(frame, "cmdsave", "&Save");
    cmdclose = ui::NamedButton(frame, "cmdclose", "&Close");

    auto* grid = new QGridLayout(frame);
    grid->addWidget(LabelFor(frame, "Label1", "Document Name", lstPrnt), 0, 0);
    // Spans rows 1 to 7, so the list runs down beside the fields and ends level with the buttons
    // in row 7.
    grid->addWidget(lstPrnt, 1, 0, 7, 1);
    grid->addWidget(LabelFor(frame, "Label2", "Graphics Print Format", cboPrnt), 0, 1);
    grid->addWidget(cboPrnt, 0, 2);
    grid->addWidget(LabelFor(frame, "Label3", "Print Format Description", txtPrnt), 1, 1);
    grid->addWidget(txtPrnt, 1, 2);
    grid->addWidget(LabelFor(frame, "Label5", "File:", nullptr), 2, 1);
    grid->addWidget(Label4, 2, 2);
    grid->addWidget(LabelFor(frame, "Label6", "New Name", txtNewName), 3, 1);
    grid->addWidget(txtNewName, 3, 2);
    grid->addWidget(LabelFor(frame, "Label7", "Text Print Format", cboText), 4, 1);
    grid->addWidget(cboText, 4, 2);
    grid->addLayout(ui::ButtonRow({cmdsave, cmdclose}), 7, 1, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    setTabOrder(lstPrnt, cboPrnt);
    setTabOrder(cboPrnt, txtNewName);
    setTabOrder(txtNewName, cboText);
    setTabOrder(cboText, cmdsave);
    setTabOrder(cmdsave, cmdclose);

    // A choice in the list, by mouse or keys, shows the variant's formats (once).
    connect(lstPrnt, &QListWidget::currentRowChanged, this, [this] { ShowDocFrmts(); });
    // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex;
    // ShowDocFrmts therefore calls cboPrnt_Click itself after selecting the stored format.
    connect(cboPrnt, &QComboBox::activated, this, [this] { cboPrnt_Click(); });
    shell::ValidateOnLeave(cboPrnt, [this] {
        cboPrnt_Validate();
        return true;
    });
    connect(cmdsave, &QPushButton::clicked, this, &frmPrntFrmt::cmdsave_Click);
    connect(cmdclose, &QPushButton::clicked, this, [this] { Unload(); });
    SetCancelButton(cmdclose);
}

void frmPrntFrmt::Form_Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    MoveFrame(1800, 1800);
    FillDocForms();
}

void frmPrntFrmt::FillDocForms()
{
    // Read before the list is touched, so a failed read leaves the names already shown in place.
    QStringList names;
    if (auto err = lib::Attempt([&] { names = FormUserNames(App::state().cnDatSet); })) {
        lib::ShowNamedInfoBox(QStringLiteral("FillDocForms"), *err);
        return;
    }
    {
        const QSignalBlocker quiet(lstPrnt);
        lstPrnt->clear();
        lstPrnt->addItems(names);
    }
    if (names.isEmpty()) {
        ui::MsgBox(QStringLiteral("Sorry no records"), ui::vbInformation, QStringLiteral("Print Format"));
        return;
    }
    // Has to come after the blocker's scope has closed: the change from no row to row 0 emits
    // currentRowChanged, and that is what loads the first form's formats.
    lstPrnt->setCurrentRow(0);
}

void frmPrntFrmt::ShowDocFrmts()
{
    QListWidgetItem* item = lstPrnt->currentItem();
    if (!item)
        return;
    lib::AppState& s = App::state();
    // All reads go into these locals before a control changes, so an error halfway through can't
    // leave one combo filled for the new form and the other for the old.
    std::optional<PrintFormVariant> variant;
    std::vector<FormatItem> win, text;
    std::int32_t storedWin = 0, storedText = 0;
    if (auto err = lib::Attempt([&] {
            variant = FindFormVariant(s.cnDatSet, item->text());
            // Leaves only the lambda. Attempt then reports no error, and the test for a missing
            // variant further down shows the message.
            if (!variant)
                return;
            win = Formats(s.cnDatSet, variant->docId, QStringLiteral("W"));
            text = Formats(s.cnDatSet, variant->docId, QStringLiteral("T"));
            storedWin = StoredFormatId(s.cnSetting, s.intNewId, lib::kPrnModeTemplate, variant->docId);
            storedText = StoredFormatId(s.cnSetting, s.intNewId, lib::kPrnModeText, variant->docId);
        })) {
        lib::ShowNamedInfoBox(QStringLiteral("ShowDocFrmts"), *err);
        return;
    }
    if (!variant) {
        ui::MsgBox(QStringLiteral("NO records"), ui::vbInformation);
        return;
    }
    // Must be set before cboPrnt_Click runs below, which looks up the heading with this docId.
    intFrmtDocId = variant->docId;
    intFormListId_ = variant->formListId;
    {
        const QSignalBlocker quiet(cboPrnt);
        cboPrnt->clear();
        for (const FormatItem& f : win)
            lib::AddCboItem(cboPrnt, f.usrName, f.frmtListId);
        // Undoes the automatic choice of the first item. findData gives -1 for an id not in the
        // list, so a stored format that is no longer offered shows as no choice: with items 10, 12
        // and 15, a stored 12 selects index 1 and a stored 20 selects nothing.
        cboPrnt->setCurrentIndex(storedWin ? cboPrnt->findData(storedWin) : -1);
    }
    {
        const QSignalBlocker quiet(cboText);
        cboText->clear();
        for (const FormatItem& f : text)
            lib::AddCboItem(cboText, f.usrName, f.frmtListId);
        cboText->setCurrentIndex(storedText ? cboText->findData(storedText) : -1);
        // An editable combo has text of its own besides the index, so it is emptied here to keep
        // words of the previous form from staying on show.
        if (cboText->currentIndex() < 0)
            cboText->setEditText(QString());
    }
    if (cboPrnt->currentIndex() >= 0) {
        cboPrnt_Click();
        intWinFrmtId = std::int32_t(cboPrnt->currentData().toInt());
    } else {
        intWinFrmtId = 0;
        txtNewName->clear();
        txtPrnt->clear();
        Label4->clear();
    }
}

void frmPrntFrmt::cboPrnt_Click()
{
    const std::int32_t id = ChosenFormat(cboPrnt);
    lib::AppState& s = App::state();
    std::optional<FormatRow> row;
    QString heading;
    if (auto err = lib::Attempt([&] {
            row = FindFormat(s.cnDatSet, id);
            // The heading is looked up by document and format together, so it is read only once
            // the format is known to exist.
            if (row)
                heading = StoredHeading(s.cnSetting, s.intNewId, intFrmtDocId, id);
        })) {
        lib::ShowNamedInfoBox(QStringLiteral("cboPrnt"), *err);
        return;
    }
    if (!row) {
        txtPrnt->clear();
        return;
    }
    txtPrnt->setText(row->frmtDesc);
    Label4->setText(row->frmtName);
    // Replaces whatever was typed as the new name, since the heading belongs to the format just
    // chosen.
    txtNewName->setText(heading);
}

void frmPrntFrmt::cboPrnt_Validate()
{
    intWinFrmtId = ChosenFormat(cboPrnt);
}

bool frmPrntFrmt::cmdsave_Click()
{
    QListWidgetItem* item = lstPrnt->currentItem();
    if (!item || item->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("Select one item form list "), ui::vbInformation);
        return false;
    }
    lib::AppState& s = App::state();
    if (auto err = lib::Attempt([&] {
            // Looked up afresh instead of using the ids kept by ShowDocFrmts, so a form removed
            // since the list was filled is noticed. The exception thrown in that case is caught by
            // Attempt and shown in the same "Saving" box as a database error, with nothing
            // written.
            const std::optional<PrintFormVariant> variant = FindFormVariant(s.cnDatSet, item->text());
            if (!variant)
                throw db::DbError(0, QStringLiteral("The document ") + item->text() + QStringLiteral(" is no longer in the catalogue"));
            FormatChoice c;
            c.variant = *variant;
            c.winFrmtListId = ChosenFormat(cboPrnt);
            c.heading = txtNewName->text();
            // Typed text that matches no item is passed on as 0, just as if no text format had
            // been chosen.
            c.textFrmtListId = ChosenFormat(cboText);
            SaveFormats(s.cnSetting, s.cnDatSet, s.intNewId, c);
        })) {
        lib::ShowNamedInfoBox(QStringLiteral("Saving"), *err);
        return false;
    }
    // Reached only after a successful save; a Save triggered without leaving cboPrnt first would
    // otherwise keep the earlier id here.
    intWinFrmtId = ChosenFormat(cboPrnt);
    ui::MsgBox(QStringLiteral("Record saved"), ui::vbInformation);
    return true;
}

} // namespace settings
