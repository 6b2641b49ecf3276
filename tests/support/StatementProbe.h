#pragma once
// Counts the statements run on a connection and makes statement failAt fail (interrupted), or,
// in a child process, tells the parent through pipeFd once statement stopAfter has run and
// waits to be killed. A save is run once with a probe to count its statements, then once per
// statement with failAt set, to show that a failure anywhere leaves the files as they were.
//
//   testsupport::StatementProbe probe;
//   probe.failAt = 3;
//   probe.Install(year.handle());
//   ... the save ...
//   testsupport::StatementProbe::Remove(year.handle());

#include <sqlite3.h>
#include <unistd.h>

namespace testsupport {

struct StatementProbe {
    int count = 0;
    int failAt = 0;
    int stopAfter = 0;
    int pipeFd = -1;
    bool failing = false;
    bool fired = false;

    static void Reached(int fd)
    {
        const char reached = 1;
        if (write(fd, &reached, 1) == 1)
            for (;;)
                pause();
    }
    static int Trace(unsigned, void* ctx, void*, void*)
    {
        auto* p = static_cast<StatementProbe*>(ctx);
        ++p->count;
        if (p->failAt > 0 && p->count == p->failAt) {
            p->failing = true;
            p->fired = true;
        }
        if (p->stopAfter > 0 && p->count == p->stopAfter + 1)
            Reached(p->pipeFd);
        return 0;
    }
    static int Progress(void* ctx)
    {
        auto* p = static_cast<StatementProbe*>(ctx);
        if (!p->failing)
            return 0;
        p->failing = false;
        return 1;
    }
    void Install(sqlite3* db)
    {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &Trace, this);
        if (failAt > 0)
            sqlite3_progress_handler(db, 1, &Progress, this);
    }
    static void Remove(sqlite3* db)
    {
        sqlite3_trace_v2(db, 0, nullptr, nullptr);
        sqlite3_progress_handler(db, 0, nullptr, nullptr);
    }
};

} // namespace testsupport
