#pragma once
// A database failure with the error number the program tests for, the engine's own
// description as its text, and the source that reported it.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <stdexcept>

struct sqlite3;

namespace db {

// Error numbers as the program tests them (32-bit, negative when written in decimal).
namespace ErrNo {
constexpr std::int32_t Busy = std::int32_t(0x80004005);        // file or rows held by another user
constexpr std::int32_t Duplicate = std::int32_t(0x80040E2F);   // unique or primary key violated
constexpr std::int32_t Conversion = std::int32_t(0x80040E21);  // value refused by a column
constexpr std::int32_t Command = std::int32_t(0x80040E14);     // statement cannot run (syntax, missing table)
} // namespace ErrNo

class DbError : public std::runtime_error {
public:
    DbError(std::int32_t number, const QString& description, int sqliteCode = 0,
            const QString& source = QStringLiteral("SQLite database engine"));

    std::int32_t number() const { return number_; }
    const QString& description() const { return description_; }
    const QString& source() const { return source_; }
    int sqliteCode() const { return sqliteCode_; }   // extended result code, 0 when not from SQLite
    // The files of the connection the engine's error came from (FromEngine), as its text names
    // them; empty for an error made otherwise.
    const QStringList& files() const { return files_; }
    DbError& WithFiles(QStringList files)
    {
        files_ = std::move(files);
        return *this;
    }

    // True for a conflict with another user of the data: another computer or connection
    // holding the file's lock beyond the wait, or a table another statement holds (SQLite's
    // busy and locked codes). False for every other failure, among them a full disk, a
    // read-only file or folder and other I/O errors, although those share the generic number
    // ErrNo::Busy with a conflict (as the program's tests of the number expect).
    bool LockConflict() const;

    // Maps an SQLite extended result code to the program's error number.
    static std::int32_t MapSqliteCode(int extendedCode);
    // Whether an SQLite result code is a lock conflict (see LockConflict).
    static bool IsLockConflict(int sqliteCode);

    // The engine's last error on a connection: its number, and its text followed by the files
    // the connection holds (its own, then any attached), so every box that shows the text
    // names the data file: "attempt to write a readonly database (/data/M1.sdb)". The engine
    // does not tell which of its files a full disk or another I/O error hit (a journal beside
    // a file, or the super-journal of a save across files): the text names them all, and so
    // the folder, and with it the disk, that failed.
    static DbError FromEngine(sqlite3* db, int rc);

private:
    std::int32_t number_;
    QString description_;
    QString source_;
    int sqliteCode_;
    QStringList files_;
};

} // namespace db
