#pragma once
// The quotation (document type 77) as a document: a priced offer to a party, its header in
// SP, its product lines in SPDet and its terms in SPTerm. It moves no stock and posts
// nothing. The window reads its controls into a Quotation; the line rules, the checks, the
// save, the load and the delete work on it.
//
// A save or a delete is one company save (lib::RunCompanySave): whole or nothing. A new
// quotation whose number another computer took meanwhile takes the next free number of its
// series without a word; an edited one deleted meanwhile is refused.

#include "entries/document/TradeDocWriter.h"
#include "lib/DocIds.h"
#include "lib/Result.h"
#include "platform/db/Connection.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace entries {

inline constexpr int kDocQuotation = lib::doc::kQuotation;

struct QuotLine {
    std::int32_t prdId = 0;
    QString prdCode, prdName;
    std::int32_t unitId = 0;
    QString unit;              // the unit's short name
    double qty = 0;
    double rate = 0;
    double amount = 0;         // qty x rate, two decimals
};

struct QuotTerm {
    std::int32_t termId = 0;
    QString termName;
    QString value;             // TermVal as typed
};

struct Quotation {
    QString docPref;           // as typed
    std::int32_t docNo = 0;
    bool docNoEmpty = false;
    QDate docDate;
    std::int32_t partyId = 0;  // Act1Id; 0: no party chosen
    QString partyName;
    QString billNo;            // "Your Ref No."
    QDate billDate;
    QString remark;
    std::vector<QuotLine> lines;
    std::vector<QuotTerm> terms;

    // The quotation's total, "Net": the sum of its line amounts.
    double Net() const;
};

// The line rules. A typed quantity or rate makes the amount quantity x rate (two decimals).
// A typed amount sets the rate to amount / quantity rounded to two decimals, and the amount
// then becomes quantity x that rate, so the stored lines give back the shown totals (3 at
// 10.00 becomes 3 at 3.33, 9.99). Without a quantity a typed amount changes nothing.
void SetQuotQty(QuotLine& line, double qty);
void SetQuotRate(QuotLine& line, double rate);
void SetQuotAmount(QuotLine& line, double amount);

// A product chosen on a line: its code, name and first unit, quantity 1 and the sales rate
// GetPrdRate offers for the party (0: none) on the date in that unit. Reads the master file.
// Throws db::DbError.
void ProposeQuotLine(db::Connection& master, std::int32_t prdId, const QDate& date, std::int32_t partyId,
                     QuotLine& line);

// The checks before a save, in order: the date fitted into the year (FitDtInYear shows its
// box), the party, the number, at least one line, every line's amount above 0 ("Amount should
// not be zero.", line's index in the refusal's `line`), the net above 0. Boxes have the
// information icon and the title "Validation message".
struct QuotCheckRefusal {
    int line = -1;
};
lib::Result<QuotCheckRefusal> QuotationValid(Quotation& q);

// The writer's kind of a quotation: a header with lines, no stock and no postings.
TradeDocKind QuotKind();
// Writes the quotation's terms (SPTerm) anew, in their order. Throws db::DbError.
void WriteQuotTerms(db::Connection& cn, std::int32_t spId, const std::vector<QuotTerm>& terms);

enum class QuotRefused { Deleted = 1, Database };

// Saves the quotation: spId 0 for a new one. Returns its SPId; the number a new one took is
// in q.docNo. A refusal wrote nothing (its box not shown).
lib::Result<std::int32_t> SaveQuotation(Quotation& q, std::int32_t spId);

// Deletes its SPDet, SP and SPTerm rows in one transaction.
lib::Result<> DeleteQuotation(std::int32_t spId);

// The quotation of the open company and year with that SPId; nullopt when there is none.
// Product, unit and term names are read from the master file. Throws db::DbError.
std::optional<Quotation> LoadQuotation(std::int32_t spId);

// The quotation of a series (prefix trimmed, any case) with that number: its SPId, 0 when
// none (a quotation without lines is not found). Throws db::DbError.
std::int32_t FindQuotation(const QString& prefix, std::int32_t docNo);

} // namespace entries
