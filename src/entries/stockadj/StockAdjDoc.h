#pragma once
// A stock adjustment: products found short in a godown (shortage, types 82 and 100) or found
// there in excess (excess, 83 and 101). It is a stock voucher and nothing else: SF1 with its
// SF2 lines and, for the types with batches (100, 101), one batch movement (PrdEntDet, SPId 0)
// per line on a batch found or made by the batch maker. Quantities are positive in both
// directions; the type's direction says whether they take stock out or bring it in.

#include "entries/document/TradeDocWriter.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

namespace entries::stockadj {

// What differs between the four types.
struct StockAdjType {
    int docId = 0;
    bool batches = false;          // lines carry a batch number and an expiry
    bool shortage = false;         // the lines take stock out
    const char* formName = "";     // the window's registered name
    const char* caption = "";
    const char* printCaption = ""; // caption given to the print window
    const char* deleteQuestion = "";
    bool askQuit = false;          // Close asks "Are you sure to Quit?"
};

// The type of a DocId (82, 83, 100, 101); nullptr for another.
const StockAdjType* StockAdjTypeOf(int docId);
const std::vector<StockAdjType>& StockAdjTypes();

struct StockAdjLine {
    std::int32_t prdId = 0;
    QString prdCode, prdName;
    QString batchNo;               // as typed
    QString expiry;                // dd/MMM/yyyy or empty
    double qty = 0;                // in the line's unit
    std::int32_t unitId = 0;
    QString unitName;
    double rate = 0;               // per the line's unit
    std::int32_t prdEntId = 0;     // the batch of a stored line
};

struct StockAdjHeader {
    QString docPref;               // as typed
    std::int32_t docNo = 0;
    QDate docDate;
    std::int32_t gdnId = 0, costId = 0;
    QString gdnName, costName;
};

struct StockAdjDoc {
    int docId = 0;
    std::int32_t sf1Id = 0;        // 0: a new document
    StockAdjHeader header;
    std::vector<StockAdjLine> lines;
    // The stored document as it was loaded (DocMark): an edit of a document another computer
    // saved since is refused. Empty for a new document.
    QByteArray mark;
};

// The writer's kind of a stock adjustment: a stock voucher alone.
TradeDocKind StockAdjKind();
// The series of the stock adjustments: SF1 rows.
DocSeriesTable StockAdjSeries();

// One unit a product is counted in.
struct ProductUnit {
    std::int32_t unitId = 0;
    QString name;                  // UnitMst.UnitSName
};
// The product's own units (PrdUnit1Id, PrdUnit1Id2, PrdUnit1Id3, each one above 0), read from
// cnMaster. Throws db::DbError.
std::vector<ProductUnit> ProductUnits(std::int32_t prdId);
// The unit of the product named by text (trimmed, any case); 0 when it is not one of the
// product's units. Throws db::DbError.
std::int32_t ProductUnitByName(std::int32_t prdId, const QString& text);
// The box of a unit that is not the product's.
lib::Refusal UnitNotFound(const QString& text);

} // namespace entries::stockadj
