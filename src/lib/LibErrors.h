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
#include <QStringList>
#include <cstdint>
#include <exception>
#include <optional>

namespace db {
class DbError;
}

namespace lib {

// What a library procedure caught: the number, description and source its box shows.
struct LibError {
    std::int32_t number = 0;
    QString description;
    QString source;
    // A conflict with another user's lock (db::DbError::LockConflict), not any other failure
    // that shares its number.
    bool lockConflict = false;
    // The files of the connection the failure came from (db::DbError::files).
    QStringList files;

    static LibError From(const db::DbError& e);
    // A failure that carries no number of its own gets kErrInvalidCall.
    static LibError From(const std::exception& e);
    // The same failure as a database error, for callers that throw it on.
    db::DbError ToDbError() const;
    // What a failure that is no exception of ours reports.
    static LibError Unknown();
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
// The words of a conflict with another computer's lock: the files held and what to do, no
// engine number.
QString LockConflictText(const LibError& err);
// Kind 3: label such as "GetMonthDays", information icon, title "Information Message"; a
// conflict with another computer's lock is told in words (LockConflictText) instead.
// The title is "Information Message" unless a window's own spelling is given.
void ShowNamedInfoBox(const QString& label, const LibError& err, const QString& title = QString());
// Kind 3 for a caught failure (a database error keeps its number).
void ShowNamedInfoBox(const QString& label, const std::exception& e);
// Kind 4: critical icon, the given title (e.g. "Kestrova Libraty Procedure 01/02 Error").
void ShowFormStateBox(const QString& title, const LibError& err);

// Runs a step; its failure comes back as the error its box shows, nothing when it ran.
template <class F>
std::optional<LibError> Attempt(F&& step)
{
    try {
        step();
    } catch (const std::exception& e) {
        return LibError::From(e);
    } catch (...) {
        return LibError::Unknown();
    }
    return std::nullopt;
}

// How a library read that can fail reports it. For a window it shows its box and gives the
// value a missing row would give. Inside a save it throws (db::DbError), so the save's
// transaction rolls back rather than writing on after a box with 0 read.
enum class OnFail { ShowBox, Throw };

// Runs a read under the mode: its value, or after a failure (ShowBox) the named box
// "<label> <number> <description>" and the fallback.
template <class T, class F>
T ReadPart(OnFail mode, const QString& label, T fallback, F&& read)
{
    if (mode == OnFail::Throw)
        return read();
    T value = fallback;
    if (const std::optional<LibError> err = Attempt([&] { value = read(); })) {
        ShowNamedInfoBox(label, *err);
        return fallback;
    }
    return value;
}

} // namespace lib
