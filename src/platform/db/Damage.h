#pragma once
// Data files the engine found damaged during the session (SQLITE_CORRUPT, SQLITE_NOTADB). A
// statement of an open connection that meets a damaged page names the file here: from then on
// nothing more is written to that file in the session (a write transaction or a writing
// statement on any connection that holds it fails with DamagedFileError), and the notifier is
// told once per file, so the program can say so. A file that cannot even be opened is named by
// the opening's own error instead.
//
//   db::SetDamageNotifier([](const QString& path, const QString& finding) { ... a box ... });
//   ...
//   if (db::IsDamaged(path)) ...

#include "platform/db/DbError.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

struct sqlite3;

namespace db {

// The files a connection holds: its own, then the attached ones (the temporary one left out).
std::vector<QString> FilesOf(sqlite3* db);

// Whether an SQLite result code (primary or extended) reports a damaged file.
bool IsDamageCode(int sqliteCode);

// Called once for each file found damaged, with the file and what the engine found. It may be
// called inside a transaction: a notifier that shows a box defers it.
using DamageNotifier = std::function<void(const QString& path, const QString& finding)>;
void SetDamageNotifier(DamageNotifier notify);

// Records the file as damaged (and tells the notifier, once per file).
void MarkDamaged(const QString& path, const QString& finding);
bool IsDamaged(const QString& path);
QStringList DamagedFiles();
// Forgets every damaged file (a new session of the program; tests).
void ForgetDamage();

// After the engine reported damage on the connection: finds which of its files (its own and
// the attached ones) is damaged, checking each with QuickCheck when it holds several, and
// marks it. A file that checks sound is not marked.
void NoteDamage(sqlite3* db, const QString& finding);

// The refusal of a write to a damaged file: its text names the file.
DbError DamagedFileError(const QString& path);
// The first damaged file the connection holds (its own or an attached one); empty when none.
QString DamagedFileOf(sqlite3* db);
// Throws DamagedFileError when the connection holds a damaged file.
void RequireUndamaged(sqlite3* db);

// PRAGMA quick_check of a file, on a read-only connection of its own.
struct FileCheck {
    enum class State { Sound, Damaged, Unchecked };
    State state = State::Sound;
    // What the engine found ("file is not a database", "database disk image is malformed",
    // "*** in database main *** Page 5: ..."), or why the file could not be checked (missing,
    // held by another computer's commit beyond a short wait); empty when sound.
    QString finding;
    bool damaged() const { return state == State::Damaged; }
};
FileCheck QuickCheck(const QString& path);

} // namespace db
