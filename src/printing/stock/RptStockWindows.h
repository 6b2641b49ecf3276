#pragma once
// "Report View": the print windows of the stock documents. The caller names the document
// type in the hand-over intDocId (shell::ReportHandOver) and, for an adjustment document, its
// SF1 id in lngTemp. RptPhrmStock prints the opening stock of the year (99, every godown and
// cost centre, template RptPhrmOpStk) and the shortage (100) and excess (101) documents with
// batches (RptPhrmShortStk); RptStock those without batches, 82 and 83 (RptShortStk). The
// templates ship inside the program and are written into the report folder when missing.

#include "lib/ReportOutputWindow.h"

#include <cstdint>

namespace printing {

class RptStockBase : public lib::ReportOutputWindow {
    Q_OBJECT
    Q_PROPERTY(qlonglong lngTemp MEMBER lngTemp)
public:
    qlonglong lngTemp = 0;   // the adjustment document's SF1Id

protected:
    explicit RptStockBase(const char* name, QWidget* parent);
    std::optional<report::Request> ReportRequest() override;
    void showEvent(QShowEvent* event) override;
};

class RptStock : public RptStockBase {
    Q_OBJECT
public:
    explicit RptStock(QWidget* parent = nullptr);
};

class RptPhrmStock : public RptStockBase {
    Q_OBJECT
public:
    explicit RptPhrmStock(QWidget* parent = nullptr);
};

// One row of the print table: the template, the caption and the heading of a document type;
// nullptr template for a type the windows do not print.
struct StockPrintRow {
    int docId;
    const char* window;
    const char* caption;
    const char* templateName;
    const char* heading;   // formula RptHdng, nullptr for none
};
const StockPrintRow* StockPrintRowOf(int docId);

} // namespace printing
