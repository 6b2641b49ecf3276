#pragma once
// The patient and doctor of a walk-in bill, kept in PatInfo (one row per bill, by SPId; the
// counter sales write the same table). Texts are stored with one trailing blank, and read
// and listed trimmed, so saving a bill again writes the same texts and the lists hold each
// name once.

#include "platform/db/Connection.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace entries {

struct PatientDetails {
    QString patient;
    QString doctor;
    QString address;
    QString city;
    QString address2, address3;   // the patient dialog's further address lines
};

// The doctors and patients recorded, each name once, trimmed, blanks left out, sorted.
struct PatientLists {
    QStringList doctors;
    QStringList patients;
};
PatientLists ReadPatientLists(db::Connection& cnYear);

// The patient row of a bill, trimmed; none without a row. Throws db::DbError.
std::optional<PatientDetails> ReadPatient(db::Connection& cnYear, std::int32_t spId);

// Writes the bill's patient row in a transaction of its own: the row of spId when there is
// one (its PatInfoId kept), else a new row (Max + 1); a bill not saved yet (spId 0) always
// gets a new row. Returns the PatInfoId. Throws db::DbError.
std::int32_t SavePatInfo(db::Connection& cnYear, std::int32_t spId, const QDate& billDate, const PatientDetails& p);

// A new patient row of a counter customer (SPId 0 until the ticket is billed), in a transaction
// of its own. Returns the PatInfoId. Throws db::DbError.
std::int32_t AddPatInfo(db::Connection& cnYear, int custNo, const QDate& medDate, const PatientDetails& p);

} // namespace entries
