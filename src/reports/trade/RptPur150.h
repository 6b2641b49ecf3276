#pragma once
// "Report View" (RptPur150): prints one purchase voucher of document type 150, the document
// its caller names (intDocId, lngPrnTrnId), through the report template that the company's
// print-format setting (PrnFrmt, report-template kind) names for the type. A format that is
// not a bare file name counts as no format.

#include "lib/ReportOutputWindow.h"

#include <cstdint>

namespace trade {

// The template the company's format names for the type: nullopt when there is no row, the
// name is empty, or it names a path.
std::optional<QString> Type150Format(int docId);
// The document with all its lines, with the company's heading and "Purchase Voucher".
report::Request Type150Voucher(const QString& format, std::int64_t spId);

class RptPur150 : public lib::ReportOutputWindow {
    Q_OBJECT
    Q_PROPERTY(int intDocId MEMBER intDocId)
    Q_PROPERTY(qlonglong lngPrnTrnId MEMBER lngPrnTrnId)
public:
    explicit RptPur150(QWidget* parent = nullptr);

    int intDocId = 0;
    qlonglong lngPrnTrnId = 0;

protected:
    void showEvent(QShowEvent* event) override;
    std::optional<report::Request> ReportRequest() override;
    bool NamesMissingTemplate() const override { return true; }
};

} // namespace trade
