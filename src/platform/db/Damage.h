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
#include <atomic>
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
// Forgets every damaged file and every file checked at opening, stopping the checks still
// running (a new session of the program; tests).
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
    // Unchecked because the check needed more than its time (or was stopped).
    bool cut = false;
    bool damaged() const { return state == State::Damaged; }
};
// With a time limit (milliseconds above 0) a check that would take longer ends Unchecked and
// cut; a check also ends so as soon as *stop turns true. A file found damaged is taken out of
// the record of checked files at once, whichever check found it (the exit backup's, a
// restore's, a transfer's); one the session took for sound (checked, or trusted by the record)
// is marked damaged for the rest of the session (the notifier is not told: the caller says
// what it found).
FileCheck QuickCheck(const QString& path, int limitMs = 0, const std::atomic<bool>* stop = nullptr);

// The check of the data files as the program opens them, the files of one opening together
// within limitMs; a damaged one is marked (MarkDamaged) as the engine's own report marks it. A
// file whose check needs longer is checked again on a thread of its own, whole; those files are
// returned, and `done` is called from that thread once they are all checked (a check stopped
// by ForgetDamage or StopBackgroundChecks does not call it). A file that is missing or held
// beyond the check's wait is left for the next opening.
//
// A file is not checked again while it stays as its last check found it or as a clean close of
// the program left it since (NoteCleanClose): the same place, size, times of change and header
// (the engine's change counter among it), no journal beside it, and its last whole check less
// than a day old (by sys::Now). The record of that outlives the session (CheckRecordName in the file's folder); each
// opening takes its files out of it until their clean close puts them back, so a session that
// ends otherwise (killed, a power cut) leaves its files to be checked at the next opening, and
// so does a change by anything else (another program, a copy put in its place). A whole check
// that finds a file sound is recorded when it ends, the file as the check found it; that entry
// stays through the openings while the file stands exactly so, whether their sessions end
// cleanly or not, so a file changed outside is checked whole once.
QStringList CheckAtOpening(const QStringList& paths, int limitMs,
                           std::function<void(const QStringList& files)> done = {});
// After a connection closed cleanly (nothing left to roll back, the close complete): each of
// its files that was found sound in this session (checked whole, or standing as the record of
// its last whole check left it) and not damaged since is recorded as it now stands, with the
// time of its last whole check, when the session's own commits explain how it stands: unchanged
// since, or its change counter moved by no more than the session's connections committed to
// it. A file another program changed while the session held it is no longer vouched for and is
// checked at the next opening. A file with a journal beside it (another connection is writing
// it) is not recorded.
void NoteCleanClose(const std::vector<QString>& files);
// While one lives (on any thread), the clean closes noted (NoteCleanClose) are written to their
// folders' records once, when the last one ends: the company's files closed together rewrite
// their folder's record once, not once a file. Until then their entries are only held.
class CloseRecordBatch {
public:
    CloseRecordBatch();
    ~CloseRecordBatch();
    CloseRecordBatch(const CloseRecordBatch&) = delete;
    CloseRecordBatch& operator=(const CloseRecordBatch&) = delete;
};
// Counts, for each file of a connection opened for writing, its commits that wrote rows of the
// file, so that a clean close tells what the session's own connections changed from what
// another program changed (NoteCleanClose). WatchOwnWrites when the connection opens;
// StopWatchingWrites before it closes.
void WatchOwnWrites(sqlite3* db);
void StopWatchingWrites(sqlite3* db);
// Counts the connection's open transaction as writing the schema's file, for writes the engine
// reports no rows of (ANALYZE's statistics).
void NoteOwnWrite(sqlite3* db, const char* schema);
// Whether any file has been found sound in this session (NoteCleanClose has something to do).
bool AnyVouched();
// The name of the record of checked files in a data folder.
QString CheckRecordName();
// How many checks CheckAtOpening has run, on the opening's thread or behind it, since the
// session began (ForgetDamage).
int ChecksRunAtOpening();
// Waits for the checks on threads of their own.
void WaitForBackgroundChecks();
// Stops them (the program ends) and waits for them.
void StopBackgroundChecks();

} // namespace db
