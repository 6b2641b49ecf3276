#pragma once
// The record of the files of a folder found sound at their last check and left since only as a
// clean close of this program left them (CheckRecordName in the folder), and how a file is
// told to be as it was: its identity. The damage checks (Damage.cpp) read and write it.

#include <QByteArray>
#include <QString>
#include <map>
#include <mutex>

namespace db::checkrecord {

QString CanonicalPath(const QString& path);
QString FolderOf(const QString& canonical);

// The file as it stands: where it lies (device and i-node), its size, its times of change (the
// status change time cannot be set back by any tool) and its header (the engine's change
// counter, page count and version). Empty when the file cannot be read, or when it was written
// while it was read.
struct FileIdentity {
    QByteArray text;   // the fields above, as the record keeps them
    bool valid() const { return !text.isEmpty(); }
};
FileIdentity Identify(const QString& path);

// A journal beside the file: a transaction is writing it, or one was cut short and the next
// opening rolls it back.
bool HasJournal(const QString& path);

// The engine's change counter in an identity's header (bytes 24 to 27, big-endian): every
// commit to the file moves it by one.
quint32 ChangeCounter(const QByteArray& identity);

// A folder's record: a line a file (name, time of the check, identity, and "checked" when the
// identity is the file as its whole check found it rather than as a clean close left it since).
// Read and written whole; a write replaces the file at once, so a reader sees the old record or
// the new one. A line lost to another computer's write at the same moment only costs a check.
struct CheckRecord {
    struct Entry {
        qint64 checkedAt = 0;
        QByteArray identity;
        bool asChecked = false;   // the file as the whole check itself found it
        bool operator==(const Entry&) const = default;
    };
    std::map<QString, Entry> entries;   // by file name

    static QString PathIn(const QString& folder);
    static CheckRecord Read(const QString& folder);
    bool Write(const QString& folder) const;
};

// One read-and-write of a folder's record at a time in the process.
std::mutex& RecordMutex();

// The clean closes' entries (by folder, then file name) written into their folders' records,
// each record rewritten when any of them is new; held until the last CloseRecordBatch ends
// while one lives. Takes RecordMutex.
using Closes = std::map<QString, std::map<QString, CheckRecord::Entry>>;
void WriteCloses(Closes byFolder);
// A whole check's entries (by folder, then file name) written into their folders' records at
// once, batch or not: the finding outlives a session that ends without a clean close. Takes
// RecordMutex.
void WriteChecks(const Closes& byFolder);

} // namespace db::checkrecord
