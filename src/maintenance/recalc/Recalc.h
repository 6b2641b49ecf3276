#pragma once
// Recalculating saved trade documents and Patti vouchers: every document of a class has its
// line values (discounts, tax, line total) computed again from quantity, rate and rates, its
// footer values and round-off after them, its accounting voucher posted on the accounts of
// its posting definition (round-off on account 26, "Rounding") and its party's bill-wise rows
// listed and saved as for an edited document. The window FrmRecalc calls these; none of them
// shows a box or a window: the notices and the failure box come back to the caller.
//
// A document is one unit: its lines, header, voucher and bill-wise rows are written in one
// transaction of its own on the year connection, with every key read inside it. A failure
// rolls that document back and ends the class run; the documents before it stay
// recalculated. The Patti pass is one transaction. Nothing waits for the user meanwhile.

#include "lib/Result.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace maintenance {

// The document types of the classes, as SQL IN lists.
inline constexpr const char* kRecalcSalDocIds =
    "5,7,14,87,93,108,110,112,114,116,118,120,122,124,135,141,142,146,148,162,163,165,186,210,228";
inline constexpr const char* kRecalcSalRetDocIds = "11, 80, 90, 96, 142";
inline constexpr const char* kRecalcPurDocIds =
    "6, 8, 13, 86, 92, 107, 109, 111, 113, 115, 117, 119, 121, 123, 134, 150, 151, 170, 225, 229";
inline constexpr const char* kRecalcPurRetDocIds = "12, 81, 91, 97";

// One class of the command, in the order it runs.
struct RecalcClass {
    const char* docIds;         // its DocId list
    const char* partySide;      // the side the party takes in the voucher: "1" debit, "2" credit
    bool exciseMfg = false;     // the Sales Excise Mfg class (its footer tax may be rounded whole)
    int taxTypeDocId = 0;       // the documents whose empty footer tax type becomes VAT first (0: none)
};
inline constexpr RecalcClass kRecalcSales{kRecalcSalDocIds, "1"};
inline constexpr RecalcClass kRecalcSalRet{kRecalcSalRetDocIds, "2"};
inline constexpr RecalcClass kRecalcPur{kRecalcPurDocIds, "2"};
inline constexpr RecalcClass kRecalcSalEx{"224", "1", true, 2};
inline constexpr RecalcClass kRecalcSalExTrd{"2", "1", false, 2};
inline constexpr RecalcClass kRecalcPurExc{"1", "2", false, 1};
inline constexpr RecalcClass kRecalcPurRet{kRecalcPurRetDocIds, "1"};

// The options read at the start of a class run.
struct RecalcOptions {
    int billTaxPos = 0;      // tax position of the general invoice form (1 footer, 2 products)
    int salesTaxPos = 0;     // of the pharma sales invoice (93, 210)
    int purTaxPos = 0;       // of the pharma purchase (92)
    QString roundCode;       // the company's rounding step code ("0" none, "1" to "6")
    int roundStyle = 0;      // its style (1 up, 2 nearest)
    bool roundValid = false; // the step code is one of "1" to "6"
    bool exciseWhole = false;// the Sales Excise Mfg class rounds its footer tax to a whole amount
    // The notices of missing options, to be shown (title kRecalcNoticeTitle) before the run.
    QStringList notices;

    // The tax position a document of the type was entered with: its own form's.
    int TaxPos(int docId) const;
};
inline const QString kRecalcNoticeTitle = QStringLiteral("Informative message");

// The options and their notices. Throws nothing; an option that cannot be read reads empty.
RecalcOptions LoadRecalcOptions();

// The working amounts of one document.
struct RecalcTotals {
    double L = 0;    // sum of the line totals
    double LD = 0;   // line discounts
    double LV = 0;   // line VAT
    double LC = 0;   // line CST
    double G = 0;    // sum of the lines' gross amounts
    double FD = 0, FT = 0, FC = 0, AO = 0, TOT = 0, LO = 0, SU = 0;
    double N = 0;    // net before rounding
    double R = 0;    // rounded net, the voucher's amount
    double RU = 0;   // round-off
};
void ClearRecalcTotals(RecalcTotals& t);

// Progress: bar 1 (the documents of the class) or 2 (the lines of the document), value and
// maximum; maximum 0 hides the bar.
using RecalcProgress = std::function<void(int bar, int value, int maximum)>;

// The box that ends the command on a failure.
inline const QString kRecalcErrorTitle = QStringLiteral("Kestrova internal error (Recalc I.M.R)");
lib::Refusal RecalcErrorBox(const std::exception& e);

// One document recalculated inside the caller's transaction on the year connection: lines,
// header, voucher (RebuildDocLines) and bill-wise rows. Returns the totals; a refusal when the
// bill-wise save refused (nothing of the document is to be kept). Throws db::DbError.
lib::Result<RecalcTotals> RecalcDocument(db::Connection& cn, std::int32_t spId, const RecalcClass& cls,
                                         const RecalcOptions& options);

// The class's documents with at least one line, in SPId order, each recalculated in a
// transaction of its own. Returns the number of documents; a failure rolls that document back
// and comes back as its box (the documents before it stay recalculated).
lib::Result<int> RecalcDocClass(const RecalcClass& cls, const RecalcOptions& options,
                                const RecalcProgress& progress = {});

// The statement run before a class whose taxTypeDocId is set: an empty footer tax type of
// those documents becomes VAT ('1'). One transaction.
lib::Result<> SetClassTaxType(const RecalcClass& cls);

// The voucher of a recalculated document or Patti: its accounts and amounts.
struct VoucherLine {
    std::int32_t actId = 0;
    QString actEffect;
    double amt = 0;
    QString tag;           // File2.ChqNo: the kind of line
    bool mainLine = false; // its group read through the account's group row
    std::int32_t grpId = 0;// its group as given (0: the account's)
};

// Replaces the lines of the voucher with the given ones (groups read from the accounts), the
// header as it is. Throws db::DbError.
void RebuildDocLines(db::Connection& cn, std::int32_t file1Id, const std::vector<VoucherLine>& lines);
void RebuildPattiLines(db::Connection& cn, std::int32_t file1Id, const std::vector<VoucherLine>& lines);

// Every Patti of the open company and year, in one transaction: voucher amount, lines on the
// Patti posting definition (document type 220), bill-wise rows. Returns the number of Pattis.
lib::Result<int> RecalcPatti(const RecalcProgress& progress = {});

// The window's closing boxes.
inline const QString kRecalcDoneText = QStringLiteral("Recalculation done successfully.");
inline const QString kRecalcNoneText = QStringLiteral("There is no record for Recalculation");
inline const QString kRecalcContinueText =
    QStringLiteral("Sales Recalulation is Complited.\rAre you want to continue Purchase Recalulation?");

} // namespace maintenance
