/*
 * Edits one name and one pair of top and bottom margins per document type, held in the database
 * behind cnFormat. Each entry of the document list carries its docId as item data; choosing an
 * entry reads the row for that id into the boxes, and Save writes the boxes back under the same
 * id. The constructor leaves the list empty, so Form_Load has to run before anything can be
 * chosen. Errors from reading or writing margins are shown in a box and the window stays open.
 */
#include "settings/frmPrnFrmt.h"

#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "lib/QAUtil01.h"
#include "platform/ui/MsgBox.h"
#include "settings/PrintFormats.h"
#include "shell/EntryBoxes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace settings {

namespace {
constexpr int kMarginNameLength = 10;
}

frmPrnFrmt::frmPrnFrmt(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmPrnFrmt"));
    SetCaption(QStringLiteral("Document Print Margin Setting"));
    resize(ui::TwipsToPixels(4800), ui::TwipsToPixels(3060));

    cmbDocName = new QComboBox(this);
    cmbDocName->setObjectName(QStringLiteral("cmbDocName"));
    cmbDocName->setEditable(false);
    txtFrmtName = new QLineEdit(this);
    txtFrmtName->setObjectName(QStringLiteral("txtFrmtName"));
    txtFrmtName->setMaxLength(kMarginNameLength);
    txtTop = new QLineEdit(this);
    txtTop->setObjectName(QStringLiteral("txtTop"));
    txtBottom = new QLineEdit(this);
    txtBottom->setObjectName(QStringLiteral("txtBottom"));
    // Only the digits reach the margin boxes.
    for (QLineEdit* box : {txtTop, txtBottom})
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
    cmdSave = ui::NamedButton(this, "cmdSave", "&Save");
    cmdClose = ui::NamedButton(this, "cmdClose", "C&lose");
    cmdSave->setEnabled(false);

    auto* grid = new QGridLayout;
    const std::pair<const char*, QWidget*> rows[] = {
        {"Document :", cmbDocName}, {"Format Name :", txtFrmtName}, {"Top Margin :", txtTop}, {"Bottom Margin :", txtBottom}};
    int r = 0;
    // The row number advances only in the second addWidget, so a caption and its control share a
    // row: "Top Margin :" and txtTop both land in row 2.
    for (const auto& [caption, control] : rows) {
        auto* label = new QLabel(QString::fromLatin1(caption), this);
        label->setBuddy(control);
        grid->addWidget(label, r, 0);
        grid->addWidget(control, r++, 1);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(ui::ButtonRow({cmdSave, cmdClose}));
    setTabOrder(cmbDocName, txtFrmtName);
    setTabOrder(txtFrmtName, txtTop);
    setTabOrder(txtTop, txtBottom);
    setTabOrder(txtBottom, cmdSave);
    setTabOrder(cmdSave, cmdClose);

    // The margins follow the document chosen, whether by the list or on leaving it.
    connect(cmbDocName, &QComboBox::currentIndexChanged, this, [this] { cmbDocName_Validate(); });
    shell::ValidateOnLeave(cmbDocName, [this] {
        cmbDocName_Validate();
        return true;
    });
    connect(cmdSave, &QPushButton::clicked, this, &frmPrnFrmt::cmdSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
    SetCancelButton(cmdClose);
}

void frmPrnFrmt::Form_Load()
{
    // A repeated load must not refill the list, since that would drop the document the user has
    // chosen.
    if (loaded_)
        return;
    loaded_ = true;
    MoveFrame(3000, 2000);
    FillDocNames();
}

void frmPrnFrmt::FillDocNames()
{
    // QComboBox makes the first item added to an empty list current. With signals on, that would
    // run cmbDocName_Validate and read margins for a document nobody chose.
    const QSignalBlocker quiet(cmbDocName);
    cmbDocName->clear();
    for (const MarginDocument& d : MarginDocuments())
        lib::AddCboItem(cmbDocName, QString::fromLatin1(d.caption), d.docId);
    cmbDocName->setCurrentIndex(-1);
}

void frmPrnFrmt::cmbDocName_Validate()
{
    const bool chosen = cmbDocName->currentIndex() >= 0;
    // Stays empty when no document is chosen, when the document has no row and when the read
    // fails; all three cases end in blank boxes.
    std::optional<MarginSetting> row;
    if (chosen) {
        if (auto err = lib::Attempt([&] { row = FindMargins(App::state().cnFormat, cmbDocName->currentData().toInt()); }))
            lib::ShowNamedInfoBox(QStringLiteral("Loading"), *err);
    }
    txtFrmtName->setText(row ? row->frmtName : QString());
    txtTop->setText(row ? QString::number(row->topMargin) : QString());
    txtBottom->setText(row ? QString::number(row->botMargin) : QString());
    // Depends on the choice alone, not on a row being found, so that a document without margins
    // can be given its first ones.
    cmdSave->setEnabled(chosen);
}

bool frmPrnFrmt::CheckFrmtName()
{
    if (!txtFrmtName->text().isEmpty())
        return true;
    ui::MsgBox(QStringLiteral("Enter format name."), ui::vbInformation, QStringLiteral("validation Message"));
    txtFrmtName->setFocus();
    return false;
}

bool frmPrnFrmt::cmdSave_Click()
{
    // A save without a chosen document writes no row.
    if (cmbDocName->currentIndex() < 0)
        return false;
    if (!CheckFrmtName())
        return false;
    // An empty margin box is stored as 0, because toInt gives 0 for text it can't convert; "007"
    // becomes 7.
    const MarginSetting m{txtFrmtName->text(), txtTop->text().toInt(), txtBottom->text().toInt()};
    if (auto err = lib::Attempt([&] { SaveMargins(App::state().cnFormat, cmbDocName->currentData().toInt(), m); })) {
        lib::ShowNamedInfoBox(QStringLiteral("Saving"), *err);
        return false;
    }
    ui::MsgBox(QStringLiteral("Print Format Setting for selected doument saved."), ui::vbInformation,
               QStringLiteral("Validation Message"));
    cmbDocName->setFocus();
    return true;
}

} // namespace settings
