#pragma once
// Results of the database read helpers (GetScalar, RecExists, GetNextId).
//
// The helpers keep their old contract: a failed query shows the library's critical box and
// yields a value that reads as "nothing found". The result also remembers the failure, so a
// caller can tell "nothing found" from a failed read:
//
//   auto key = lib::GetNextId(cn, "select max(SPId) from SP");
//   if (key.failed()) return false;
//
// Inside a save use the *OrThrow variants: they show no box and throw db::DbError, so the
// save's db::Transaction rolls back as the error leaves its scope and the save's own handler
// reports it.

#include "lib/LibErrors.h"
#include "platform/db/Value.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <type_traits>

namespace lib {

// Failure part shared by the helpers' results.
class Outcome {
public:
    bool failed() const { return error_.has_value(); }
    const std::optional<LibError>& error() const { return error_; }

protected:
    Outcome() = default;
    explicit Outcome(LibError e) : error_(std::move(e)) {}
    std::optional<LibError> error_;
};

// The first field of the first row of a query, as GetScalar reads it.
//
// Three things read as "nothing": no row, a Null field and a failed query. All of them
// compare equal to "" and to 0, convert to 0 and to "". A value that is there keeps its own
// type: a numeric 0 is not equal to "", a number compares equal to a text holding the same
// number ("42" == 42), and text compares exactly (case matters).
class ScalarValue : public Outcome {
public:
    ScalarValue() = default;                        // no row
    explicit ScalarValue(db::Value v);              // Null reads as no row
    static ScalarValue Failure(LibError e);

    // True for no row, a Null field and a failure.
    bool isEmpty() const { return value_.isNull(); }
    bool isNumber() const { return value_.isNumber(); }
    bool isText() const { return value_.isText(); }
    // The field's value; Null for no row, Null and failure.
    const db::Value& value() const { return value_; }

    // Number by the leading digits of a text (as Val reads it); 0 when empty.
    double toDouble() const;
    // The number rounded to a whole number (half away from zero); 0 when empty.
    std::int64_t toInt() const;
    // Text of the value (numbers in their shortest form); "" when empty.
    QString toString() const;
    // ISO text, dd/MM/yyyy or dd/MMM/yyyy; invalid when empty.
    QDate toDate() const;

    bool operator==(const QString& text) const;
    bool operator==(const char* text) const { return *this == QString::fromUtf8(text); }
    template <class N>
        requires(std::is_arithmetic_v<N> && !std::is_same_v<N, bool>)
    bool operator==(N number) const
    {
        return equalsNumber(double(number));
    }

private:
    bool equalsNumber(double n) const;
    db::Value value_;
};

// Whether a query returned a row. Converts to bool; failed() tells a failure from "no row".
class Found : public Outcome {
public:
    Found(bool found = false) : found_(found) {}
    static Found Failure(LibError e);
    operator bool() const { return found_; }
    bool value() const { return found_; }

private:
    bool found_ = false;
};

// The next key GetNextId computed: 1 for an empty table, Max + 1 otherwise, 0 after a
// failure (with failed() set). Converts to the key.
class NextKey : public Outcome {
public:
    NextKey(std::int64_t key = 0) : key_(key) {}
    static NextKey Failure(LibError e);
    operator std::int64_t() const { return key_; }
    std::int64_t value() const { return key_; }

private:
    std::int64_t key_ = 0;
};

} // namespace lib
