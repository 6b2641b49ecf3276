/*
 * Edits the unit conversions of a single product. Form_Load copies the product id from lngPrdIdPub
 * into the product combo's Tag property, and the later steps read it back through productId(), so
 * the opener has to set lngPrdIdPub first and call Form_Load after. Stored conversions become list
 * items that carry their ids and factor as item data; a click copies that data into the entry
 * controls without a new query. Save and Delete go through the unit store and then refill the list
 * from the database. Exceptions are caught in the method that meets them and shown in a named box.
 */
#include "masters/FrmUnitCnv.h"

#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "lib/Result.h"
#include "masters/UnitStore.h"
#include "platform/ui/Form.h"
#include "platform/ui/MsgBox.h"
#include "shell/MasterList.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace masters {

void AcceptFactorKeys(QLineEdit* box)
{
    // The pattern limits the characters, not the form: "1/12" fits, but so do "1//2" and an empty
    // box, so the text is not yet known to be a number. The box is the validator's parent and
    // deletes it.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9./]*")), box));
}

FrmUnitCnv::FrmUnitCnv(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmUnitCnv"));
    setWindowTitle(QStringLiteral("Unit Conversion"));
    resize(ui::TwipsToPixels(5925), ui::TwipsToPixels(3180));

    cboProduct = new QComboBox(this);
    cboProduct->setObjectName(QStringLiteral("cboProduct"));
    CboUnit1 = new QComboBox(this);
    CboUnit1->setObjectName(QStringLiteral("CboUnit1"));
    TxtFactor = new QLineEdit(this);
    TxtFactor->setObjectName(QStringLiteral("TxtFactor"));
    AcceptFactorKeys(TxtFactor);
    CboUnit2 = new QComboBox(this);
    CboUnit2->setObjectName(QStringLiteral("CboUnit2"));
    LstDef = new QListWidget(this);
    LstDef->setObjectName(QStringLiteral("LstDef"));
    CmdSave = ui::NamedButton(this, "CmdSave", "&Save");
    CmdDelete = ui::NamedButton(this, "CmdDelete", "&Delete");
    CmdClose = ui::NamedButton(this, "CmdClose", "C&lose");
    ui::SetCancelButton(this, CmdClose);

    auto* grid = new QGridLayout;
    auto* productLabel = new QLabel(QStringLiteral("Product"), this);
    productLabel->setBuddy(cboProduct);
    grid->addWidget(productLabel, 0, 0);
    grid->addWidget(cboProduct, 0, 1, 1, 5);
    const char* heads[] = {"Unit", "", "Factor", "", "Unit"};
    // The heads start at grid column 1, so "Unit" stands over CboUnit1, "Factor" over TxtFactor in
    // column 3 and the second "Unit" over CboUnit2 in column 5; the empty ones stand over "=" and
    // "X".
    for (int c = 0; c < 5; ++c)
        grid->addWidget(new QLabel(QString::fromLatin1(heads[c]), this), 1, c + 1);
    grid->addWidget(CboUnit1, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("="), this), 2, 2);
    grid->addWidget(TxtFactor, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("X"), this), 2, 4);
    grid->addWidget(CboUnit2, 2, 5);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {CmdSave, CmdDelete, CmdClose})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(LstDef, 1);
    layout->addLayout(buttons);
    setTabOrder(CboUnit1, TxtFactor);
    setTabOrder(TxtFactor, CboUnit2);
    setTabOrder(CboUnit2, CmdSave);

    connect(CmdSave, &QPushButton::clicked, this, &FrmUnitCnv::CmdSave_Click);
    connect(CmdDelete, &QPushButton::clicked, this, &FrmUnitCnv::CmdDelete_Click);
    connect(CmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(LstDef, &QListWidget::itemClicked, this, &FrmUnitCnv::ShowConversion);
}

int FrmUnitCnv::productId() const
{
    // Until Form_Load has set the property this gives 0, because an unset property converts to 0.
    return cboProduct->property("Tag").toInt();
}

void FrmUnitCnv::Form_Load()
{
    move(ui::TwipsToPixels(3225), ui::TwipsToPixels(3000));
    // Set before the queries, so productId() is right for the two loads below even when reading
    // the name fails and the combo stays empty.
    cboProduct->setProperty("Tag", lngPrdIdPub);
    cboProduct->clear();
    try {
        cboProduct->addItem(lib::GetScalarOrThrow(App::state().cnMaster,
                                                  QStringLiteral("select PrdName from PrdMst where PrdId = ?"), {lngPrdIdPub})
                                .toString(),
                            lngPrdIdPub);
    } catch (const std::exception& e) {
        shell::ShowNamedError(QStringLiteral("Loading"), e);
    }
    // The window is for this product alone.
    cboProduct->setEnabled(false);
    LoadProductUnits();
    LoadConversionList();
}

void FrmUnitCnv::LoadProductUnits()
{
    CboUnit1->clear();
    CboUnit2->clear();
    try {
        for (const UnitRow& u : ProductUnits(App::state().cnMaster, productId())) {
            CboUnit1->addItem(u.name, u.id);
            CboUnit2->addItem(u.name, u.id);
        }
    } catch (const std::exception& e) {
        shell::ShowNamedError(QStringLiteral("Loading"), e);
    }
    // Preselects a pair of different units where there are two: with Box, Strip and Tablet it
    // shows Box and Strip. A single unit appears on both sides, and with no units the index is -1,
    // which CmdSave_Click passes on as unit 0.
    CboUnit1->setCurrentIndex(CboUnit1->count() > 0 ? 0 : -1);
    CboUnit2->setCurrentIndex(CboUnit2->count() >= 2 ? 1 : (CboUnit2->count() > 0 ? 0 : -1));
}

void FrmUnitCnv::LoadConversionList()
{
    LstDef->clear();
    try {
        // The namespace is needed here: inside the class the plain name finds this method, which
        // hides the store function of the same name.
        for (const ConversionLine& l : masters::LoadConversionList(App::state().cnMaster, App::state().intNewId, productId())) {
            // Constructing the item with the list as parent also appends it and hands over
            // ownership, so LstDef->clear() deletes it.
            auto* item = new QListWidgetItem(l.text, LstDef);
            // ShowConversion and CmdDelete_Click rely on these roles: the conversion id, then from
            // unit, to unit and factor at offsets 1, 2 and 3.
            item->setData(Qt::UserRole, l.id);
            item->setData(Qt::UserRole + 1, l.from);
            item->setData(Qt::UserRole + 2, l.to);
            item->setData(Qt::UserRole + 3, l.factor);
        }
    } catch (const std::exception& e) {
        shell::ShowNamedError(QStringLiteral("Loading"), e);
    }
}

void FrmUnitCnv::ShowConversion()
{
    QListWidgetItem* item = LstDef->currentItem();
    if (!item)
        return;
    // findData gives -1 for a unit that is not among the product's units, and that combo then
    // keeps its selection.
    const int from = CboUnit1->findData(item->data(Qt::UserRole + 1));
    const int to = CboUnit2->findData(item->data(Qt::UserRole + 2));
    if (from >= 0)
        CboUnit1->setCurrentIndex(from);
    if (to >= 0)
        CboUnit2->setCurrentIndex(to);
    TxtFactor->setText(lib::NumText(item->data(Qt::UserRole + 3).toDouble()));
}

void FrmUnitCnv::CmdSave_Click()
{
    lib::AppState& s = App::state();
    const int from = CboUnit1->currentIndex() >= 0 ? CboUnit1->currentData().toInt() : 0;
    const int to = CboUnit2->currentIndex() >= 0 ? CboUnit2->currentData().toInt() : 0;
    try {
        // A refusal and an exception both return before the success message and the refill, so
        // what was typed stays in place to be corrected.
        if (const auto result = SaveConversion(s.cnMaster, s.intNewId, productId(), from, to, TxtFactor->text());
            !result) {
            lib::ShowRefusal(this, result.refusal());
            return;
        }
    } catch (const std::exception& e) {
        shell::ShowNamedError(QStringLiteral("Saving"), e);
        return;
    }
    ui::MsgBox(QStringLiteral("Definition Saved."), ui::vbInformation, QStringLiteral("Message"));
    CboUnit1->setFocus();
    LoadConversionList();
}

void FrmUnitCnv::CmdDelete_Click()
{
    QListWidgetItem* item = LstDef->currentItem();
    // A list can have a current item that is not selected, so both are tested before anything is
    // deleted.
    if (!item || !item->isSelected())
        return;
    const int id = item->data(Qt::UserRole).toInt();
    // Item data that is missing or not a number also reads as 0, so the store is not called
    // without an id.
    if (id == 0) {
        ui::MsgBox(QStringLiteral("Select Conversion to delete."), ui::vbInformation, QStringLiteral("Messge"));
        return;
    }
    if (ui::MsgBox(QStringLiteral("Are you sure to delete this conversion?"), ui::vbYesNo + ui::vbQuestion,
                   QStringLiteral("Message"))
        != ui::vbYes)
        return;
    try {
        DeleteConversion(App::state().cnMaster, id);
    } catch (const std::exception& e) {
        shell::ShowNamedError(QStringLiteral("Deleting"), e);
    }
    // Runs after a failed delete too, so the list shows what the database holds.
    LoadConversionList();
}

} // namespace masters
