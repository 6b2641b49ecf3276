#pragma once
// A product of the company master file with the rows that belong to it alone: its extra-field
// values (PrdDetFld), its sources or suppliers (PrdSource) and its stock levels per godown
// (PrdGdnSet); the code proposed for a new product of a sub group; the checks of the product
// entry window's Save in their order, and the save itself, without any window.
//
// New part names (PrdMst1 .. PrdMst5) and known field values (PrdFldValMst) are not part of
// the save: the window writes them as soon as the user accepts them (ProductPartStore,
// ProductFieldStore).

#include "lib/Result.h"
#include "masters/ProductPartStore.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace db {
class Connection;
class DbError;
}

namespace masters {

// What the boxes of the entry window take; the save refuses a longer text, never cuts it.
inline constexpr int kPrdNameLength = 200;
inline constexpr int kPrdCodeLength = 20;
inline constexpr int kPrdSpecLength = 40;
inline constexpr int kPrdHeadingLength = 25;
inline constexpr int kPrdReorderLength = 20;

// The product types as the type list shows them; PrdMst.PrdType keeps "1" to "4".
const QStringList& PrdTypeNames();

// One extra field of the company with the product's value. kind is PrdFld.PrdFldValId as
// text: "0" no check, "1" no blank, "2" a number not below 0, "3" a number above 0, "4" any
// number.
struct PrdFieldLine {
    std::int32_t fieldId = 0;
    QString name;
    QString value;
    QString kind;
};

// One source (supplier) of the product: the date of the line, the account and the
// supplier's own code for the product.
struct PrdSourceLine {
    QDate date;
    QString actCode;
    QString actName;
    QString supplCode;
    std::int32_t actId = 0;
};

// One godown's stock levels; the levels as the grid shows them ("" reads as 0).
struct PrdGodownLine {
    QString gdnName;
    QString minLevel;
    QString maxLevel;
    std::int32_t gdnId = 0;
};

struct ProductRecord {
    std::int32_t id = 0;          // 0: a new product
    std::int32_t groupId = 0;     // the sub group (PrdGrpMst); 0: none chosen
    QString name;                 // as composed from the parts; stored in capitals
    QString code;
    QString prdSpec;              // "Specifications", stored in capitals
    int type = 3;                 // 1 Raw .. 4 Service; 0 none
    std::int32_t unit1 = 0, unit2 = 0, unit3 = 0;   // 0: none chosen
    QString reorder;              // as typed; its leading number is stored
    QString tariff;
    QString chapter;
    bool noCtrl = false;          // batch and expiry control
    std::array<std::int32_t, kPartCount> parts{};   // part ids, 0: part left empty
    std::vector<PrdFieldLine> fields;
    std::vector<PrdSourceLine> sources;
    std::vector<PrdGodownLine> godowns;
};

// Why a product was refused or not saved.
enum class PrdRefused {
    NameEmpty = 1, NameTaken, CodeTaken, NoGroup, NoUnit, TooLong,
    SecondIsBase, ThirdIsSecond, ThirdIsBase,
    FieldBlank, FieldNegative, FieldNotPositive,
    SourceNoAccount, MaxNegative, MinNegative, NoGodown, MinAboveMax,
    ProductGone, Busy, NotSaved,
};

// The first set of checks of Save, in order (title "Validation message", focus on the box
// named): an empty name, a name or a non-empty code another product of the company has
// (trimmed, case-blind; the product itself left out), no sub group, no base unit, then a text
// longer than its box. Throws db::DbError.
lib::Result<> FormValidating(db::Connection& cn, std::int16_t newId, const ProductRecord& product);

// The warning an edit shows when it switches the number control of a product that has stock
// kept the other way (it does not stop the save).
inline constexpr const char* kNoCtrlWarning =
    "You had changed 'Enable number control' status. Please note that, now onward your batch wise stock will not "
    "be maintained.";
inline constexpr const char* kNoCtrlWarningTitle = "Important message";

// How many times the warning shows for an edit that switched the number control from wasOn to
// nowOn: switched off, once when the year file holds batch movements of the product; switched
// on, once when the company's year holds document lines of it and once more when it holds
// opening stock of it. Throws db::DbError.
int NoCtrlWarnings(db::Connection& year, std::int16_t newId, std::int16_t oldId, std::int32_t prdId, bool wasOn,
                   bool nowOn);

// The second set of checks: the units, each extra-field value by its kind, each source line
// (an account is required) and each godown line's levels. A refusal of a grid line keeps
// its index (0 = the first line of fields, sources or godowns) as the value.
lib::Result<int> CheckSaveRules(const ProductRecord& product);

// The check of a value typed into the extra-field grid (title "Validaiton Message").
lib::Result<> CheckFieldValue(const QString& kind, const QString& value);

// Writes the product with its field values, sources and godown levels in one transaction on
// the master file and marks the year file's copies of products stale (PrdUpd). The first
// checks run again under the write lock; a new product and each new row take Max(key) + 1
// read inside the transaction. Returns the product's id. A database failure rolls everything
// back and comes back as a refusal: another computer holding the file "Someone else on
// network is working on same Master Entery", anything else "(Saving): ...". An edited product
// deleted on another computer meanwhile is refused the same way.
lib::Result<std::int32_t> SaveProduct(db::Connection& cn, std::int16_t newId, std::int16_t locId, std::int16_t userId,
                                      const ProductRecord& product);

// The refusal of a save that the database failed.
lib::Refusal SaveFailure(const db::DbError& e);

// The company's extra fields in the order stored, with the product's values (empty for a
// new product, prdId 0). Throws db::DbError.
std::vector<PrdFieldLine> ReadFieldLines(db::Connection& cn, std::int16_t newId, std::int32_t prdId = 0);

// A product as the entry window shows it for editing; nullopt when it is gone.
// Throws db::DbError.
std::optional<ProductRecord> ReadProduct(db::Connection& cn, std::int16_t newId, std::int32_t prdId);

// The company's distinct product specifications, in order. Throws db::DbError.
QStringList ReadPrdSpecs(db::Connection& cn, std::int16_t newId);

// The factors the window shows of a product's conversions: from the base to the second unit
// and from the second to the third ("" when there is no such row). Throws db::DbError.
struct ShownFactors {
    QString factor1;
    QString factor2;
};
ShownFactors ReadShownFactors(db::Connection& cn, std::int32_t prdId, std::int32_t unit1, std::int32_t unit2);

// The code proposed for a new product of the sub group whose code is grpCode, by the company
// preference string: position 12 "1" the sub group code and a serial of 3 digits, "3" of 4
// digits; the serial is the lowest from 1 upward at which the company's codes of the sub
// group (ordered by the number after their fourth character) leave the run 1, 2, 3 ... A code
// that a product of the company has already (two sub groups of one code, a tail typed by hand,
// codes of a sub group without code) is never proposed: the serial goes on up to a free one.
// nullopt when the scheme proposes nothing or every serial of the width is taken. Throws
// db::DbError.
std::optional<QString> GenPrdCode(db::Connection& cn, std::int16_t newId, const QString& grpCode,
                                  const QString& compPref);

// --- look-ups of the grids -------------------------------------------------------------

// An account that may be recorded as a product's source: one of the company's accounts of a
// group of type ASST, LIAB, EMPY, PRTY or CASH.
struct SourceAccount {
    std::int32_t id = 0;
    QString code;
    QString name;
};

// The company's source accounts by name. Throws db::DbError.
std::vector<SourceAccount> ReadSourceAccounts(db::Connection& cn, std::int16_t newId);

enum class SourceFound { Found, NotFound, NotParty };
struct SourceLookup {
    SourceFound found = SourceFound::NotFound;
    SourceAccount account;
};
enum class SourceKey { Code, Name };

// The company's account whose code (ActUsrCode1) or name, trimmed and case-blind, is the
// text; NotParty when it is no source account. Throws db::DbError.
SourceLookup FindSourceAccount(db::Connection& cn, std::int16_t newId, SourceKey key, const QString& text);

// The company's godown of that name (trimmed, case-blind); 0 when none. Throws db::DbError.
std::int32_t FindGodownId(db::Connection& cn, std::int16_t newId, const QString& name);

} // namespace masters
