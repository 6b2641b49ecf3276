#pragma once
// The print settings of document types: which report template (window format, PrnFrmt mode 1)
// and which text layout (mode 2) the company prints a document type with, chosen among the
// catalogue's formats (FrmtList, cnDatSet) for the entry-form variants (FormList); and the top
// and bottom margins of its text pages (Frmt1, the company's format file). Each save is one
// transaction; reads and writes bind their values.

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace settings {

// ---- Margins (Frmt1) ----

struct MarginSetting {
    QString frmtName;
    int topMargin = 0;
    int botMargin = 0;
};

// The first Frmt1 row of the document type; none without a row.
std::optional<MarginSetting> FindMargins(db::Connection& cnFormat, int docId);
// Writes the margins into the first Frmt1 row of the document type, adding one (FrmtId
// Max + 1) when there is none. Throws db::DbError; nothing is kept then.
void SaveMargins(db::Connection& cnFormat, int docId, const MarginSetting& margins);

// The documents of the margin window, in its order (caption, DocId).
struct MarginDocument {
    const char* caption;
    int docId;
};
const std::vector<MarginDocument>& MarginDocuments();

// ---- Formats (PrnFrmt) ----

inline constexpr int kRptHdngLength = 30;

// An entry-form variant of the catalogue.
struct PrintFormVariant {
    std::int32_t formListId = 0;
    int docId = 0;
};
// FormUsrName of every variant, in name order.
QStringList FormUserNames(db::Connection& cnDatSet);
// The first variant whose name, trimmed and upper-cased, is the name given so.
std::optional<PrintFormVariant> FindFormVariant(db::Connection& cnDatSet, const QString& formUsrName);

struct FormatItem {
    std::int32_t frmtListId = 0;
    QString usrName;
};
// The catalogue's formats of the document type of one kind ("W" template, "T" text layout),
// in the catalogue's order.
std::vector<FormatItem> Formats(db::Connection& cnDatSet, int docId, const QString& winText);

struct FormatRow {
    QString frmtName;
    QString frmtDesc;
};
std::optional<FormatRow> FindFormat(db::Connection& cnDatSet, std::int32_t frmtListId);

// FrmtListId of the company's PrnFrmt row of the mode and document type (0 without one).
std::int32_t StoredFormatId(db::Connection& cnSetting, std::int16_t newId, int mode, int docId);
// RptHdng of the company's first PrnFrmt row of the document type and format ("" without one).
QString StoredHeading(db::Connection& cnSetting, std::int16_t newId, int docId, std::int32_t frmtListId);

// What the format window's Save stores for one variant. A format id of 0 means none chosen.
struct FormatChoice {
    PrintFormVariant variant;
    std::int32_t winFrmtListId = 0;
    QString heading;
    std::int32_t textFrmtListId = 0;
};
// Keeps the company's PrnFrmt rows of the variant's document type: mode 1 only with a window
// format (its FrmtName, FrmtListId, FormListId and the heading cut to 30 characters), mode 2
// always (added with its keys when missing; its FrmtName, FrmtListId and FormListId only with
// a text format). At most one row per mode; one transaction on cnSetting. Throws db::DbError.
void SaveFormats(db::Connection& cnSetting, db::Connection& cnDatSet, std::int16_t newId, const FormatChoice& choice);

} // namespace settings
