#pragma once
// The error boxes of the common library. Every library procedure catches its own failures
// and reports them in one of four kinds of box; later procedures of the library reuse these
// functions so the texts stay identical everywhere.
//
//  1. ShowDbErrorBox   - critical box of the database read helpers:
//        <first line> CR CR <number> <description>[ <source>] CR CR <request>
//  2. ShowCodedInfoBox - information box "Information message":
//        <code><description> <number> <source>          (code as "(01/9) ")
//  3. ShowNamedInfoBox - information box "Information Message":
//        <label> <number> <description>
//  4. ShowFormStateBox - critical box of the form-state helpers:
//        <kFormStateLead> LF LF <number>, <description>
//
// Error numbers are written in decimal, so database errors (0x8004....) come out negative.

#include <QString>
#include <cstdint>
#include <exception>

namespace db {
class DbError;
}

namespace lib {

// What a library procedure caught: the number, description and source its box shows.
struct LibError {
    std::int32_t number = 0;
    QString description;
    QString source;

    static LibError From(const db::DbError& e);
    // A failure that carries no number of its own gets kErrInvalidCall.
    static LibError From(const std::exception& e);
    // The same failure as a database error, for callers that throw it on.
    db::DbError ToDbError() const;
};

// Title of the boxes that refuse what the user entered.
inline const QString kValidationTitle = QStringLiteral("Validation message");

// Number of the runtime's "Invalid procedure call or argument".
inline constexpr std::int32_t kErrInvalidCall = 5;
// Number of the runtime's "Type mismatch".
inline constexpr std::int32_t kErrTypeMismatch = 13;
// Source named by failures that do not come from the database engine.
inline constexpr const char* kLibErrSource = "Tarvelo Pharma Retail";

// The request that closes every critical database box.
QString DbErrorRequest();
// Text of the critical database box (kind 1).
QString DbErrorBoxText(const QString& firstLine, const LibError& err, bool withSource);

// Kind 1: critical icon, the given title.
void ShowDbErrorBox(const QString& firstLine, const QString& title, const LibError& err,
                    bool withSource = false);
// Kind 2: code such as "(01/20) " (with its trailing blank), information icon,
// title "Information message".
void ShowCodedInfoBox(const QString& code, const LibError& err);
// Kind 2 with another icon and title (the product-information variant uses the warning
// icon and "Informative message").
void ShowCodedInfoBox(const QString& code, const LibError& err, int icon, const QString& title);
// Kind 3: label such as "GetMonthDays", information icon, title "Information Message".
void ShowNamedInfoBox(const QString& label, const LibError& err);
// Kind 3 for a caught failure (a database error keeps its number).
void ShowNamedInfoBox(const QString& label, const std::exception& e);
// Kind 4: critical icon, the given title (e.g. "Kestrova Libraty Procedure 01/02 Error").
void ShowFormStateBox(const QString& title, const LibError& err);

} // namespace lib
