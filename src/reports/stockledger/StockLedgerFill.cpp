#include "reports/stockledger/StockLedgerFill.h"

namespace stockledger {

StkLdgrFill::StkLdgrFill(db::Connection& dataWork, RunNames names, const MakeCursor& cursor, std::int64_t oldKey,
                         int firstPart)
    : lib::WorkRunFill(dataWork, QStringLiteral("StkLdgr"), QStringLiteral("SLId"), {oldKey}, firstPart, kLargestPart),
      names_(std::move(names)), cursor_(cursor(names_)), oldKey_(oldKey)
{
}

StkLdgrFill::~StkLdgrFill() = default;

void StkLdgrFill::Start(bool whole)
{
    rest_ = whole;
    lib::WorkRunFill::Start(whole);
}

void StkLdgrFill::FillAll()
{
    rest_ = true;
    lib::WorkRunFill::FillAll();
}

void StkLdgrFill::Open()
{
    // The lots of the previous run and any left under the new key go with the first part
    // (the rows by the fill).
    dataWork_.Execute(QStringLiteral("Delete from TempStkRate where SLId in (?, ?)"), {oldKey_, Key()});
    writer_ = std::make_unique<LedgerWriter>(dataWork_, Key());
}

bool StkLdgrFill::Window(int size)
{
    cursor_->Next(rest_ ? -1 : size, [&](const LedgerRow& r, const std::vector<Lot>& lots) {
        writer_->AddLots(writer_->Add(r), lots);
        Wrote();
    });
    return cursor_->Done();
}

} // namespace stockledger
