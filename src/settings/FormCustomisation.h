#pragma once
// The entry-form customisation of a company (company settings file): FormDef1 registers
// each customisable entry form under a fixed key with the document type it asks for, and
// FormDef2 holds one row per optional control or grid column of it: shown (Required 1) or
// hidden (0), with the caption of its label or grid header. The entry forms apply the rows
// when they load; the editor frmFormDef switches them on and off, and its reset registers the
// forms again and copies their rows from the settings template QNDATS.MDB.
//
// Reads and writes throw db::DbError; every write is one transaction.

#include "lib/DocIds.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace db {
class Connection;
}

namespace settings {

// A customisable form: its FormDef1 key, form name and document type.
struct CustForm {
    int formDef1Id;
    const char* formName;
    int docId;
};
inline constexpr std::array<CustForm, 3> kCustForms{{
    {4, "FrmSalesPhrmI", lib::doc::kWholesale},
    {5, "FrmPurPhrmI", lib::doc::kPurchase},
    {6, "FrmOpStkPhrm", lib::doc::kOpeningStock}}};

// The documents of the editor's list, in its order: caption and DocId.
struct CustDoc {
    const char* caption;
    int docId;
};
inline constexpr std::array<CustDoc, 3> kCustDocs{{
    {"Sales Invoice Pharma", lib::doc::kWholesale},
    {"Purchase Bill Pharma", lib::doc::kPurchase},
    {"Opening Stock Pharma", lib::doc::kOpeningStock}}};

// The FormDef2 column of grid rows' type.
inline constexpr const char* kGridCtrlType = "FG";

// One row as the editor lists it.
struct CustRow {
    std::int32_t formDef2Id = 0;
    QString caption;          // CtrlCaption
    int required = -1;        // 1 shown, 0 hidden, -1 neither (Null or another value)
};

struct Customisation {
    std::int32_t formDef1Id = 0;     // 0: the company has no form of that document type
    std::vector<CustRow> fields;     // controls and labels, by CtrlType
    std::vector<CustRow> columns;    // grid columns, by column index
};

// True when the settings file has both customisation tables (an older file may lack them).
bool CustTablesPresent(db::Connection& cnSetting);

// The rows of the company's form for the document type; rows with an empty caption are
// left out. No form: no rows.
Customisation ReadCustomisation(db::Connection& cnSetting, std::int32_t newId, int docId);

// Sets Required of the rows (1 shown, 0 hidden) in one transaction; only that column is
// written. A row no longer there is passed over.
struct RequiredChoice {
    std::int32_t formDef2Id;
    bool shown;
};
void SaveCustomisation(db::Connection& cnSetting, const std::vector<RequiredChoice>& choices);

// Writes the FormDef1 rows of the customisable forms for the company (FormDef1Ext ""), in one
// transaction: a row found under its key is rewritten, a missing one added.
void RegisterCustForms(db::Connection& cnSetting, std::int32_t newId);

// Replaces the FormDef2 rows of one form by the template file's rows of that form, in one
// transaction: the form's rows are deleted, and each template row is inserted under the next
// key of the settings file, in the template's order (its own key is not kept). A missing
// FontName, CtrlDefault, CtrlValidation, CtrlCompulsory or text column is written "", a
// missing CtrlTop 0. Returns the number of rows copied.
int ResetCustomisation(db::Connection& cnSetting, db::Connection& templateFile, int formDef1Id);

// The settings template of the program folder (QNDATS.MDB).
QString CustTemplatePath();

} // namespace settings
