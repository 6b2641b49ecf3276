#pragma once
// A product put on a line of the sales bill: by the code typed in the code cell or by the name
// chosen in the product picker. The line gets the product's first unit, a quantity (none yet
// for a product kept by batch, whose batch chooser sets it), the rate by the company's sales
// rate system, the MRP and the purchase rate of the latest inward line, by name the tax type
// and rate of the product's latest documents, and its discount, tax, total and profit. After
// the batch chooser the lines it wrote are completed from the line the product was entered on,
// each with its own quantity, batch and values. No widgets; the picker and the chooser are the
// window's (FrmSalesPhrmI_Grid.cpp).

#include "entries/document/SalesLineRules.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace entries {

// The header values and options product entry reads.
struct EntryEnv {
    SalesOptions opt;
    LineCtx ctx;
    QDate billDate;
    std::int32_t partyId = 0;
    std::int16_t gdnId = 0;
    std::int16_t locId = 0;
    std::int32_t spId = 0;      // the bill being edited, 0 for a new one
};
EntryEnv MakeEntryEnv(const SalesBill& bill, const SalesOptions& options, std::int32_t spId);

enum class EntryBy { Code, Name };

// The product put on the line, as the picker or the code hands it over.
struct ProductChoice {
    std::int32_t id = 0;
    QString name;
    QString code;
    std::int32_t unit1 = 0;
    QString noCtrl;             // "1": kept by batch and expiry
};

// The company's product with the code typed (trimmed, any case); 0 when none.
std::int32_t FindPrdByCode(const QString& code, LineErrors& errors);
// What a clerk types into the code column: the product of that code, else the product whose
// name it is or begins with (as the product picker finds it); by tells which; 0 when none.
std::int32_t FindPrdByCodeOrName(const QString& text, LineErrors& errors, EntryBy& by);
// The product's name, code, first unit and batch control.
ProductChoice ReadProductChoice(std::int32_t prdId, LineErrors& errors);

// Fills the line with the product (its typed cells, the discount rate among them, take part).
void FillProductLine(SalesLine& l, const ProductChoice& product, const EntryEnv& env, EntryBy by, LineErrors& errors);

// The rate of the product's latest purchase line for the bill's party by its trade level
// (which 1), or its MRP (which 2), in the line's unit; 0 when none.
double LastPurchaseRate(const SalesLine& l, const EntryEnv& env, int which, LineErrors& errors);

// The rate of the company's rate system for the line's product and unit: "9" the general
// sales rate, "A" the party's; nullopt for a system that takes the rate from the purchase.
std::optional<double> SystemRate(const SalesLine& l, const EntryEnv& env);

// After the batch chooser: every line it touched (touched, line indexes) carries the line
// entered (current) over (product, code, unit, batch flag, discount and tax settings) and is
// computed from its own quantity, batch and rate; by name the rate system's rate replaces the
// batch's.
void CompleteBatchLines(SalesBill& bill, size_t current, const std::vector<size_t>& touched, const EntryEnv& env,
                        EntryBy by, LineErrors& errors);
// SetBatchWseRwos: the line carried over the batch rows the chooser wrote.
inline void SetBatchWseRwos(SalesBill& bill, size_t current, const std::vector<size_t>& touched, const EntryEnv& env,
                            EntryBy by, LineErrors& errors)
{
    CompleteBatchLines(bill, current, touched, env, by, errors);
}

// The units of the product for the unit list: first, second and third, each once.
std::vector<UnitItem> ProductUnits(std::int32_t prdId, LineErrors& errors);
// FillPrdUnits: the items of the unit list opened over a line's unit cell.
inline std::vector<UnitItem> FillPrdUnits(std::int32_t prdId, LineErrors& errors)
{
    return ProductUnits(prdId, errors);
}

} // namespace entries
