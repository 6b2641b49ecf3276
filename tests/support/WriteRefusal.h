#pragma once
// A folder the program may read but not write, as a read-only share or a full disk leaves it:
// while a WriteRefusal lives, SQLite cannot make a journal for any file in the folder, so
// every write to those files fails the way it fails on such a folder ("attempt to write a
// readonly database"); reads go on as before. Works for a test run as root too, where a
// folder's permissions would not stop a write.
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
    int refused_ = 0;
};
