#pragma once
// The tax registers without their windows: for the choices a register window holds, the
// report to print (template, rows filter, formula values), and the reverse tax calculation
// that writes each product's tax definition into TempTax. The windows read their controls
// into these choices; tests call the functions bare.
//
// Register types: 1 sales and 2 purchases line by line (the product-wise register), 3 sales
// and 4 purchases bill by bill. The templates are the program's own (resources under
// ":/reports/taxreg"), written into the reports folder when missing. Every filter value is
// bound; the line templates name a line's tax rate TaxRate (the standard sales bill's line
// tax Disc2Rate, any other line's ExRate: on the pharma lines Disc2Rate holds the stockist
// rate, never a tax) and its tax code TaxCode (PrdExt5's first two characters, trimmed); the
// bill templates name the bill's STaxRate and STaxType.

#include "platform/report/ReportRequest.h"
#include "reports/trade/TradeRegisters.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace taxreg {

inline constexpr const char* kTemplateFolder = ":/reports/taxreg";

enum RegType { kSalesLines = 1, kPurchaseLines = 2, kSalesBills = 3, kPurchaseBills = 4 };

inline bool IsSalesRegister(int regType) { return regType == kSalesLines || regType == kSalesBills; }
inline bool IsBillRegister(int regType) { return regType == kSalesBills || regType == kPurchaseBills; }

// "Tax Register Sales From 05-Apr-2025 To 31-Dec-2025" (types 1 and 3) or "... Purchase ...".
QString BillWiseHeading(int regType, const trade::Period& period);
// "RptTaxReg.rpt" for the bill registers, "RptTaxRegDt.rpt" for the line registers.
QString BillWiseTemplate(int regType);

struct BillWiseChoice {
    int regType = kSalesBills;
    trade::Period period;
    std::int32_t costId = 0;   // 0: every cost centre
};
// The bill-wise register's report: the sales (kTaxRegSalDocIds) or purchase class of the open
// company and year in the period, of one cost centre when chosen; its subreport "Summary"
// takes the same filter. Throws report::ReportError.
report::Request BillWiseRegister(const BillWiseChoice& c);

// The product-wise register's document class ("Report options").
enum class TaxClass { Sales, SalesAndCashMemo, CashMemo, Returns };

// The tax types of "Tax type", in their order, with the code a line or bill carries.
struct TaxTypeItem {
    const char* text;
    int id;
};
inline constexpr TaxTypeItem kTaxTypes[] = {{"All taxes", 0}, {"VAT", 1}, {"CST", 2}, {"LST", 3}, {"RST", 4},
                                            {"URD", 11},      {"S.T.", 10}, {"No tax", 14}};
inline constexpr int kAllTaxes = 0;
inline constexpr int kNoTax = 14;

struct ProductWiseChoice {
    int regType = kSalesLines;
    trade::Period period;
    TaxClass taxClass = TaxClass::Sales;
    bool withProducts = true;
    bool detail = false;          // "Detail", else "Short"
    bool reverse = false;         // "Perform reverse calculation"
    std::int32_t actId = 0;       // 0: every account
    QString actName = QStringLiteral("All Account");
    QString rateText;             // "Tax %age" as typed; empty: every rate
    int taxId = kAllTaxes;
    QString taxText = QStringLiteral("All taxes");
    std::int64_t tempId = 0;      // the reverse calculation's run key
};

// The document types of the register's class: the sales lists for types 1 and 3, the
// purchase lists for 2 and 4 (a cash memo class has no purchase list).
QList<db::Value> ClassDocIds(int regType, TaxClass taxClass);
QString ProductWiseTemplate(const ProductWiseChoice& c);
// The heading RptHead; nullopt for "Sales && Cash Memo" and "Cash Memo", whose templates keep
// their own.
std::optional<QString> ProductWiseHeading(const ProductWiseChoice& c);
// The typed rate as a number (the leading number of the text, 0 when none).
double RateValue(const QString& text);
// The product-wise register's report. Throws report::ReportError.
report::Request ProductWiseRegister(const ProductWiseChoice& c);

// The reverse tax calculation over the documents of a period (every document type).
struct RevTaxScope {
    std::int32_t newId = 0;
    std::int32_t oldId = 0;
    QDate from;
    QDate to;
};
struct RevTaxRow {
    std::int32_t prdId = 0;
    QString taxType;
    double taxRate = 0;
    std::int32_t prdGrpId = 0;
};

// The products on the period's lines (every document type), by id. year: the year file.
std::vector<std::int32_t> RevTaxProducts(db::Connection& year, const RevTaxScope& scope);
// Their number.
int CountRevTaxProducts(db::Connection& year, const RevTaxScope& scope);
// Each product of the period with its tax definition, in one statement: of the PrtyWRate rows
// of the company with a tax rate above 0 dated on or before the period's first day, the latest
// for the product (DefType '1'), else for its sub group ('2', PrdId holding the group), else
// for its main group ('3'); products without one are left out. year: the year file with the
// master file attached (db::schema::Master). No window of the program writes DefType rows:
// they come with the data of earlier editions.
std::vector<RevTaxRow> FindTaxDefinitions(db::Connection& year, const RevTaxScope& scope);
// The same for the products already read (RevTaxProducts), the period's lines not read again.
std::vector<RevTaxRow> FindTaxDefinitions(db::Connection& year, const RevTaxScope& scope,
                                          const std::vector<std::int32_t>& products);
// Writes the rows under the key (inside the caller's transaction on DataWork).
void WriteTempTax(db::Connection& dataWork, std::int64_t key, const std::vector<RevTaxRow>& rows,
                  const std::function<void(int done)>& progress = {});

// The question asked before the calculation, for that many products.
QString RevTaxQuestion(int products);

// CalRevTax: counts the period's products (none: nothing happens), asks `confirm` with the
// count (false: nothing happens), finds the definitions and hands the writing of the rows to
// `replaceRun`, which puts them under a new key in place of the window's previous run in one
// transaction and gives the key. Returns the new key, or nullopt when nothing was written.
// Throws db::DbError (the transaction rolled back, the previous run kept).
using ReplaceRunFn = std::function<std::int64_t(const std::function<void(std::int64_t key)>& write)>;
std::optional<std::int64_t> CalRevTax(db::Connection& year, db::Connection& dataWork, const RevTaxScope& scope,
                                      const std::function<bool(int products)>& confirm, const ReplaceRunFn& replaceRun,
                                      const std::function<void(int done, int total)>& progress = {});

} // namespace taxreg
