/*
 * Offers the batches of one product and takes the selected one whole. showPhrmQty must run before
 * the window is shown: it reads the batches into listing_ and fills the list from them. OK hands
 * the selected row of listing_ to TakeWholeBatch, which works on the caller's Lines, so Lines has
 * to be set first. The list, the labels and the closing steps are shared through QtyPickerDialog.
 */
#include "entries/document/frmPhrmQtyDG.h"

#include "lib/LibFun01.h"
#include "platform/ui/Form.h"
#include "platform/ui/Tag.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <iterator>

namespace entries {

namespace {

// Column positions. They must keep the order of the captions given to the base constructor and of
// the texts given to AddItem.
enum DGCol { kDGBatch, kDGExpiry, kDGQty, kDGRate, kDGPrdEntId };

} // namespace

frmPhrmQtyDG::frmPhrmQtyDG(QWidget* parent)
    : QtyPickerDialog(parent, QStringLiteral("frmPhrmQtyDG"),
                      {QStringLiteral("Batch No"), QStringLiteral("Expiry Date"), QStringLiteral("Quantity"),
                       QStringLiteral("Rate"), QStringLiteral("PrdEntId")},
                      kDGPrdEntId)
{
    setGeometry(ui::TwipsToPixels(2500), ui::TwipsToPixels(1500), ui::TwipsToPixels(7020), ui::TwipsToPixels(4680));
    const int widths[] = {1600, 1600, 1500, 1500};
    for (int c = 0; c < int(std::size(widths)); ++c)
        lvwClrQty->setColumnWidth(c, ui::TwipsToPixels(widths[c]));
    // A row activated by keyboard or mouse counts as OK. This path does not pass through the
    // button, which is why cmdOk_Click tests the button's enabled state itself.
    connect(lvwClrQty, &QTreeWidget::itemActivated, this, [this] { cmdOk_Click(); });
}

void frmPhrmQtyDG::showPhrmQty(std::int32_t lngPrdId, const QDate& DTPDate, std::int32_t lngSpId,
                               std::int16_t QN_NewId, std::int16_t QN_OldId, std::int16_t QNGdnId,
                               std::int16_t QNLocId, std::int16_t QNUnitId)
{
    // The batches as stored, each at the MRP of its first receipt.
    BatchQuery q{lngPrdId, DTPDate, lngSpId, QN_NewId, QN_OldId, QNGdnId, QNLocId, QNUnitId};
    q.ratesFrom = InwardLine::First;
    q.byExpiry = false;
    LineErrors errors;
    BatchListing listing = ListBatches(q, errors, Lines);
    TakeListing(std::move(listing), errors, ErrorText::Described);
    ui::SetTag(LblUnit, QString::number(listing_.unitId));
    // i is the position in listing_.rows, not in the list. With row 0 skipped as empty, the first
    // item shown still carries 1.
    for (size_t i = 0; i < listing_.rows.size(); ++i) {
        const BatchRow& r = listing_.rows[i];
        // A balance that shows as 0.00 is no stock.
        if (lib::FmtAmt(r.balance, 2) == QLatin1String("0.00"))
            continue;
        AddItem(i, {r.batch, r.expiryText, lib::FmtAmt(r.balance, 2), lib::FmtAmt(r.mrp, 2), QString::number(r.prdEntId)},
                kDGQty, kDGRate);
    }
    ListFilled();
}

void frmPhrmQtyDG::cmdOk_Click()
{
    const BatchRow* batch = Selected();
    if (!batch || !Lines || !cmdOk->isEnabled())
        return;
    // The whole balance of the batch, in the first unit, at its MRP.
    Finish(TakeWholeBatch(listing_, *batch, *Lines));
}

void frmPhrmQtyDG::cmdCancel_Click()
{
    if (Lines)
        Lines->Drop(false);
    reject();
}

} // namespace entries
