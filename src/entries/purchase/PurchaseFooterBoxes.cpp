/*
 * Builds the footer's eight edits in code and ties each to a figure of the document's footer by
 * its kChg code. That code finds the edit, its number in Figures() and its slot in remembered, so
 * all three must keep the same order. Taken acts only when footer.driver already names the box, so
 * the typed step has to run before the edit's own signal. Taken stores the number, runs
 * PurchaseTotals and has the window show the totals.
 */
#include "entries/purchase/PurchaseFooterBoxes.h"

#include "entries/document/FooterBoxes.h"
#include "entries/document/SalesBill.h"
#include "entries/purchase/FrmPurPhrmI.h"
#include "lib/LibFun01.h"
#include "platform/db/Value.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace entries {

PurchaseFooterBoxes::PurchaseFooterBoxes(FrmPurPhrmI* window) : QObject(window), w_(*window), layout_(new QGridLayout)
{
    FooterSteps steps;
    steps.typed = [this](int code, int keyAscii) {
        if (!w_.Entry().Entering())
            return false;
        // Enter (13) only passes through a box, so it must not make that box the driver.
        if (keyAscii != 13)
            w_.Document().footer.driver = code;
        return true;
    };
    steps.left = [this](int code) { Taken(code, true); };
    steps.check = [] { return lib::Result<>(); };
    boxes_ = new FooterBoxes(window, std::move(steps));

    // The member comes in by reference, so the window's own pointer is set here.
    const auto box = [&](QLineEdit*& member, const char* name, int code) {
        member = new QLineEdit(window);
        member->setObjectName(QString::fromLatin1(name));
        member->setAlignment(Qt::AlignRight);
        boxes_->Add(member, code);
        connect(member, &QLineEdit::textEdited, this, [this, code] { Taken(code, false); });
        return member;
    };
    const struct {
        const char* caption;
        QLineEdit** rate;
        const char* rateName;
        int rateCode;
        QLineEdit** value;
        const char* valueName;
    } pairs[] = {
        {" Discount ", &w_.TxtDiscRate, "TxtDiscRate", kChgDiscRate, &w_.TxtDiscVal, "TxtDiscVal"},
        {"S.Tax ", &w_.TxtSTaxRate, "TxtSTaxRate", kChgSTaxRate, &w_.TxtSTaxVal, "TxtSTaxVal"},
        {"Add Other", &w_.TxtAORate, "TxtAORate", kChgAORate, &w_.TxtAOVal, "TxtAOVal"},
        {"Less Other", &w_.TxtLORate, "TxtLORate", kChgLORate, &w_.TxtLOVal, "TxtLOVal"},
    };
    int row = 0;
    for (const auto& p : pairs) {
        layout_->addWidget(new QLabel(QString::fromLatin1(p.caption), window), row % 2, (row / 2) * 3);
        layout_->addWidget(box(*p.rate, p.rateName, p.rateCode), row % 2, (row / 2) * 3 + 1);
        // A value's code is its rate's code plus one. For Add Other row is 2, which gives grid row
        // 0 and columns 3 to 5, right of Discount.
        layout_->addWidget(box(*p.value, p.valueName, p.rateCode + 1), row % 2, (row / 2) * 3 + 2);
        ++row;
    }
}

QLineEdit* PurchaseFooterBoxes::Box(int code) const
{
    return boxes_->Box(code);
}

void PurchaseFooterBoxes::Show()
{
    PurchaseFooter& f = w_.Document().footer;
    const auto figures = f.Figures();
    for (int code = kChgDiscRate; code <= kChgLOVal; ++code) {
        QLineEdit* b = Box(code);
        if (code == f.driver && b->hasFocus())
            continue;   // as typed, until it is left
        b->setText(lib::FmtAmt(*figures[std::size_t(code)], 2));
    }
}

void PurchaseFooterBoxes::Taken(int code, bool leaving)
{
    PurchaseDoc& doc = w_.Document();
    PurchaseFooter& f = doc.footer;
    QLineEdit* b = Box(code);
    const double value = db::Val(b->text());
    // The comparison is by number: typing 5.0 over 5 starts no new calculation.
    if (w_.Entry().Entering() && f.driver == code && (leaving || f.gross != 0) && value != f.remembered[code]) {
        f.remembered[code] = value;
        *f.Figures()[std::size_t(code)] = value;
        PurchaseTotals(doc, w_.Options());
        w_.ShowTotals();
    }
    if (leaving)
        b->setText(lib::FmtAmt(*f.Figures()[std::size_t(code)], 2));
}

} // namespace entries
