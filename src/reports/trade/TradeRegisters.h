#pragma once
// The trade registers without their windows: for the choices a register window holds, the
// report to print (template, rows filter, formula values). The windows read their controls
// into these choices; tests call the functions bare.
//
// Every register reads the trade documents (SP, SPDet) of the open company and year in a
// period; the templates are the program's own (resources under ":/reports/trade"), written
// into the reports folder when missing.

#include "platform/report/ReportRequest.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

namespace trade {

inline constexpr const char* kTemplateFolder = ":/reports/trade";

// The word a register title names a document type by: "Purchase Voucher" for 92, 117 and
// 119, "Sales Invoice" for 93, 118 and 120, "GRN", "Delivery Challan", "Sales Return",
// "Purchase Return"; empty for any other type (retail sales 210 among them).
QString TypeWord(int docId);

struct Period {
    QDate from;
    QDate to;
};

// The document types of a fixed list ("2,5,7,...", lib/DocIdLists.h) as filter values.
QList<db::Value> DocIdValues(const char* list);

// "from dd/MM/yyyy to dd/MM/yyyy", as the titles write a period.
QString PeriodText(const Period& period);

// A shipped template's request over the period of the open company and year, with the
// company heading (CompName .. CompPin, CompPhone1) and RptTitle (none for an empty title: the
// template's own heading stands). Throws report::ReportError
// for a template the program does not ship.
report::Request RegisterRequest(const QString& templateName, const Period& period, const QString& title);

// General register of one document type (RptPhDtwse): "rptPhDtWseDc.rpt" for goods received
// notes and challans, "RptPhDtWse.rpt" for the others.
QString GeneralTemplate(int docId);
report::Request GeneralRegister(int docId, const Period& period);
// The daily cash credit report: wholesale sales, sales returns and retail sales together.
report::Request DailyCashCredit(const Period& period);

// Party-wise register (RptPhPrtyWse).
struct PartyWiseChoice {
    int docId = 0;
    Period period;
    std::int32_t partyId = 0;       // 0: all parties
    bool detail = false;
    std::int32_t mainGroupId = 0;   // detail only; 0: none
    QString mainGroup;
    std::int32_t subGroupId = 0;    // detail only; 0: none
    QString subGroup;
};
// The template of the type and mode; nullopt for a type the register has none for.
std::optional<QString> PartyWiseTemplate(int docId, bool detail);
// Throws report::MissingTemplateError for a type without a template.
report::Request PartyWiseRegister(const PartyWiseChoice& choice);

// Product-wise register (RptPhPrdWse) with its four retail statements, and the product-wise
// sales with patient (RptPhPrdWsePnt13).
enum class ProductStatement { None, RetailSal, CreditSal, SalReturn, SalReCrePrdWise };
struct ProductWiseChoice {
    int docId = 0;
    Period period;
    ProductStatement statement = ProductStatement::None;
    std::int32_t productId = 0;     // 0: all products
    QString product;
    std::int32_t partyId = 0;       // 0: all parties
    QString party;
};
QString ProductWiseTemplate(int docId, ProductStatement statement);
report::Request ProductWiseRegister(const ProductWiseChoice& choice);
QString PatientTemplate(int docId);
report::Request PatientRegister(const ProductWiseChoice& choice);

// Summary register (RptPhSummary) and its two retail modes.
enum class SummaryMode { Register, CashSubmission, CashInvoice };
struct SummaryChoice {
    int docId = 0;
    Period period;
    SummaryMode mode = SummaryMode::Register;
    QString prefix;                 // cash submission: blanks only for every prefix
    std::int64_t fromNo = 0;
    std::int64_t toNo = 0;
};
QString SummaryTemplate(SummaryMode mode);
report::Request SummaryRegister(const SummaryChoice& choice);

} // namespace trade
