#pragma once
// A folder the program may read but not write, as a read-only share or a read-only file
// leaves it: while a WriteRefusal lives, SQLite can neither take the write lock of a file in
// the folder nor make a journal for one, so every write to those files fails the way it
// fails there ("attempt to write a readonly database"); reads go on as before. A statement
// that would change no row but takes the write lock (an UPDATE whose rows are already right)
// is refused too: a file that must not be written is not even locked for writing, which is
// also what lets it be read while another computer saves. Works for a test run as root too,
// where a folder's permissions would not stop a write.
//
//   WriteRefusal refusal(folder());
//   ... open and read ...
//   EXPECT_EQ(refusal.Refused(), 0);   // nothing tried to write

#include "support/VfsShim.h"

class WriteRefusal : private testsupport::VfsShim {
public:
    explicit WriteRefusal(const QString& folder);

    // How many writes were refused since the refusal began.
    int Refused() const { return refused_; }

private:
    int onOpen(const char* path, int openFlags) override;
    int onLock(const char* path, int openFlags, int level) override;
    int refused_ = 0;
};
