#include "entries/purchase/PurchaseGrid.h"

#include "entries/document/WindowSteps.h"
#include "entries/purchase/FrmPurPhrmI.h"
#include "entries/sales/SalesBill.h"
#include "entries/sales/SalesLineEntry.h"
#include "lib/BatchMaker.h"
#include "lib/LibErrors.h"
#include "masters/FrmPrdSelect.h"
#include "platform/db/DbError.h"
#include "platform/db/Value.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"

namespace entries {

namespace {

// The grid's columns by what they take.
enum PurCol {
    kCode = 1, kName = 2, kBatch = 3, kExpiry = 4, kQty = 6, kFree = 7, kUnit = 8, kRate = 9, kMrp = 11,
    kAmount = 12, kDiscRate = 13, kDiscVal = 14, kDisc2Rate = 15, kDisc2Val = 16, kTaxType = 17, kTaxRate = 18,
    kStockist = 21, kRetail = 22
};

// The number a number cell holds: its field on the line.
double* NumberField(PurchaseLine& l, int col)
{
    switch (col) {
    case kQty: return &l.qty;
    case kFree: return &l.freeQty;
    case kRate: return &l.rate;
    case kMrp: return &l.mrp;
    case kAmount: return &l.amount;
    case kDiscRate: return &l.discRate;
    case kDiscVal: return &l.discVal;
    case kDisc2Rate: return &l.disc2Rate;
    case kDisc2Val: return &l.disc2Val;
    case kTaxRate: return &l.taxRate;
    case kStockist: return &l.stockistRate;
    case kRetail: return &l.retailRate;
    default: return nullptr;
    }
}

} // namespace

PurchaseGrid::PurchaseGrid(FrmPurPhrmI* window) : QObject(window), w_(*window)
{
    w_.FG->SetValidator([this](int row, int col, QString& text) { return CellStored(row, col, text); });
    connect(w_.FG, &ui::FlexGrid::KeyPress, this, [this](int& k) { KeyPress(k); });
    connect(w_.FG, &ui::FlexGrid::EnterCell, this, [this] {
        if (w_.FG->Col() == kUnit)
            FillUnits(w_.FG->Row());
    });
}

void PurchaseGrid::SetProperties()
{
    ui::FlexGrid* g = w_.FG;
    for (int c = 1; c < g->Cols(); ++c) {
        PurchaseLine probe;
        ui::ColKind kind = NumberField(probe, c) ? ui::ColKind::Number : ui::ColKind::NoEntry;
        if (c == kCode || c == kName || c == kBatch || c == kExpiry)
            kind = ui::ColKind::Text;
        else if (c == kUnit || c == kTaxType)
            kind = ui::ColKind::List;
        g->SetColKind(c, kind);
    }
    QStringList taxTypes;
    for (const TaxTypeItem& t : kTaxTypes)
        taxTypes << QString::fromLatin1(t.name);
    g->SetColList(kTaxType, taxTypes);
}

void PurchaseGrid::KeyPress(int& keyAscii)
{
    ui::FlexGrid* g = w_.FG;
    if (g->Col() != kName || !w_.Entry().Entering() || (keyAscii < 32 && keyAscii != 8))
        return;
    const int key = keyAscii;
    keyAscii = 0;
    masters::PickProductTyped(&w_, g, key, g->Text(), [this](const masters::PickedName& picked) {
        if (picked.name.isEmpty() || picked.id <= 0)
            return;
        LineErrors errors;
        const ProductChoice product = ReadProductChoice(picked.id, errors);
        docwin::StepBoxes(QStringLiteral("Validating "), errors);
        EnterProduct(w_.FG->Row(), product);
        w_.FG->setFocus();
    });
}

bool PurchaseGrid::CellStored(int row, int col, QString& text)
{
    std::vector<PurchaseLine>& lines = w_.Document().lines;
    if (col == kCode) {
        if (text.trimmed().isEmpty())
            return row > int(lines.size());
        LineErrors errors;
        const std::int32_t prdId = FindPrdByCode(text, errors);
        docwin::StepBoxes(QStringLiteral("Validating "), errors);
        if (prdId <= 0) {
            ui::MsgBox(QStringLiteral("There is no product with this code!"), ui::vbInformation, lib::kValidationTitle);
            return false;
        }
        errors.clear();
        ProductChoice product = ReadProductChoice(prdId, errors);
        docwin::StepBoxes(QStringLiteral("Validating "), errors);
        product.code = text.trimmed();
        EnterProduct(row, product);
        text = w_.FG->TextMatrix(row, col);
        return true;
    }
    if (row < 1 || row > int(lines.size()))
        return text.trimmed().isEmpty();   // nothing but a product begins a line
    PurchaseLine& l = lines[size_t(row - 1)];
    bool amountTyped = false;
    if (col == kBatch) {
        l.batch = text.trimmed();
    } else if (col == kExpiry) {
        try {
            l.expiry = lib::BatchExpiryText(text.trimmed());
        } catch (const db::DbError&) {
            ui::MsgBox(QStringLiteral("Invalid expiry date!"), ui::vbInformation, lib::kValidationTitle);
            return false;
        }
    } else if (col == kUnit) {
        LineErrors errors;
        const std::vector<UnitItem> units = ProductUnits(l.prdId, errors);
        docwin::StepBoxes(QStringLiteral("Validating "), errors);
        const auto found = std::find_if(units.begin(), units.end(), [&](const UnitItem& u) {
            return u.name.compare(text.trimmed(), Qt::CaseInsensitive) == 0;
        });
        if (found == units.end())
            return false;
        l.unitId = found->unitId;
        l.unit = found->name;
    } else if (col == kTaxType) {
        l.taxCode = 0;
        for (const TaxTypeItem& t : kTaxTypes)
            if (text.trimmed().compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
                l.taxCode = t.code;
    } else if (double* field = NumberField(l, col)) {
        *field = db::Val(text);
        if (col == kRate)
            l.typedRate = l.rate;
        else if (col == kAmount)
            amountTyped = true;
        else if (col == kDiscVal)
            l.discRate = 0;   // a typed value stands on its own
        else if (col == kDisc2Val)
            l.disc2Rate = 0;
    } else {
        return false;
    }
    Recalc(l, amountTyped);
    text = w_.FG->TextMatrix(row, col);
    return true;
}

void PurchaseGrid::EnterProduct(int row, const ProductChoice& product)
{
    std::vector<PurchaseLine>& lines = w_.Document().lines;
    const bool newLine = row < 1 || row > int(lines.size());
    if (newLine)
        lines.emplace_back();
    PurchaseLine& l = newLine ? lines.back() : lines[size_t(row - 1)];
    l.prdId = product.id;
    l.prdCode = product.code;
    l.prdName = product.name;
    l.noCtrl = product.noCtrl;
    l.unitId = product.unit1;
    l.unit.clear();
    LineErrors errors;
    for (const UnitItem& u : ProductUnits(product.id, errors))
        if (u.unitId == product.unit1)
            l.unit = u.name;
    docwin::StepBoxes(QStringLiteral("Validating "), errors);
    Recalc(l, false);
}

void PurchaseGrid::Recalc(PurchaseLine& l, bool amountTyped)
{
    ApplyLineRule(l, w_.Options(), amountTyped);
    PurchaseTotals(w_.Document(), w_.Options());
    w_.ShowLines();
}

void PurchaseGrid::FillUnits(int row)
{
    const std::vector<PurchaseLine>& lines = w_.Document().lines;
    QStringList names;
    if (row >= 1 && row <= int(lines.size())) {
        LineErrors errors;
        for (const UnitItem& u : ProductUnits(lines[size_t(row - 1)].prdId, errors))
            names << u.name;
        docwin::StepBoxes(QStringLiteral("Validating "), errors);
    }
    w_.FG->SetColList(kUnit, names);
}

} // namespace entries
