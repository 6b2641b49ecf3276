#pragma once
// A full disk under one folder: while a DiskFull lives, the files of the folder (data files,
// journals, super-journals) take writes until `room` bytes have been written to them, and
// every write after that fails as the platform's writes fail on a full disk (SQLite's
// "database or disk is full"). Reads go on as before. With no room every write fails at once.
//
//   DiskFull full(folder());          // or DiskFull full(folder(), 64 * 1024);
//   ... a save fails: its box names the file, nothing of it is kept ...
//   EXPECT_GT(full.Refused(), 0);
//
// A testsupport::VfsShim: one shim at a time; connections opened before it are not reached.

#include "support/VfsShim.h"

#include <cstdint>

class DiskFull : private testsupport::VfsShim {
public:
    explicit DiskFull(const QString& folder, std::int64_t room = 0);

    // How many writes failed since the disk filled.
    int Refused() const { return refused_; }
    // Bytes written to the folder's files since the DiskFull was made.
    std::int64_t Written() const { return written_; }

private:
    int onWrite(const char* path, int openFlags, int amount) override;
    std::int64_t room_;
    std::int64_t written_ = 0;
    int refused_ = 0;
};
