#pragma once
// The rows of the inter-godown transfer report, without widgets: for a period, optionally one
// from godown, one to godown and one product, each transfer (its out document, type 191) with
// each in twin (type 192, same prefix and number) as a heading row, the twin's lines, and the
// twin's quantity total; a blank row between transfers and the grand total at the end.
//
// One joined query reads every line of the period; the names of godowns, products and units
// come from one read of each master table, so the build does not grow a read per line.

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace printing {

struct GdnTransferFilter {
    QDate fromDate, toDate;
    std::int32_t fromGdnId = 0;   // 0: any godown
    std::int32_t toGdnId = 0;
    std::int32_t prdId = 0;       // 0: every product
    QString fromGdnName, toGdnName;   // as the dialog shows them (for the heading)
};

struct GdnTransferRow {
    enum class Kind { Blank, Heading, Line, GroupTotal, GrandTotal };
    Kind kind = Kind::Line;
    QStringList cells;            // nine: product, batch, expiry, qty, unit, rate, MRP, tax, tax %
};

// The list's columns: caption, width in twips, right-aligned.
struct GdnTransferColumn {
    const char* caption;
    int twips;
    bool right;
};
const std::vector<GdnTransferColumn>& GdnTransferColumns();

// The heading lines: "Inter Godown Stock Transfer report from - ..." and "Between date ...".
QString GdnTransferHeading(const GdnTransferFilter& f);
QString GdnTransferPeriod(const GdnTransferFilter& f);

// The rows of the report. Throws db::DbError.
std::vector<GdnTransferRow> BuildGdnTransferRows(const GdnTransferFilter& f);

} // namespace printing
