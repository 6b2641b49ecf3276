#pragma once
// The user and the system CPU of each side of a pair apart, for a look at where a timed gap
// lies that an instruction count does not show (system calls: file checks, locks, syncs).
//
//   bench::CpuSplit split(7);
//   split.Run("reprocess ...", layerCall, rawCall, prepare);
//
// Each side is called `calls` times, the sides taking turns (the layer first in even turns),
// after one untimed call of each; each call's user and system time is read from getrusage
// and the medians printed side by side, with the calls' context switches. With CPU_SPLIT_MARK
// in the environment each call's start is written to stderr, so that a trace of the process's
// system calls (strace) can be parted by side. With CPU_SPLIT_COLLECT=layer (or raw) under
// valgrind --tool=callgrind --collect-atstart=no --instr-atstart=no, only that side's timed
// calls are instrumented and counted (the rest runs at valgrind's plain pace).
#include <sys/resource.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace bench {

class CpuSplit {
public:
    explicit CpuSplit(int calls) : calls_(calls < 1 ? 1 : calls), mark_(std::getenv("CPU_SPLIT_MARK") != nullptr)
    {
        if (const char* side = std::getenv("CPU_SPLIT_COLLECT"))
            collect_ = std::string(side) == "layer" ? 1 : std::string(side) == "raw" ? 2 : 0;
    }

    void Run(const std::string& name, const std::function<double()>& layer, const std::function<double()>& raw,
             const std::function<void()>& prepare = {}) const
    {
        Side sides[2];
        for (int call = -1; call < calls_; ++call)
            for (int k = 0; k < 2; ++k) {
                const bool layerSide = (call % 2 == 0) == (k == 0);
                if (prepare)
                    prepare();
                if (mark_)
                    std::fprintf(stderr, "== %s call\n", layerSide ? "layer" : "raw");
                const bool collect = call >= 0 && collect_ == (layerSide ? 1 : 2);
                rusage a{}, b{};
                getrusage(RUSAGE_SELF, &a);
                Collect(collect, true);
                (layerSide ? layer : raw)();
                Collect(collect, false);
                getrusage(RUSAGE_SELF, &b);
                if (call >= 0)
                    sides[layerSide ? 0 : 1].Add(a, b);
            }
        std::printf("%s, median of %d calls (ms)    user   system    total  ctx-switches\n", name.c_str(), calls_);
        for (int k = 0; k < 2; ++k)
            std::printf("  %-10s %12.1f %8.1f %8.1f %8.0f\n", k == 0 ? "layer" : "raw SQLite", Median(sides[k].user),
                        Median(sides[k].system), Median(sides[k].total), Median(sides[k].switches));
        std::printf("  ratio      %12.2f %8.2f %8.2f\n", Median(sides[0].user) / Median(sides[1].user),
                    Median(sides[0].system) / Median(sides[1].system), Median(sides[0].total) / Median(sides[1].total));
    }

private:
    struct Side {
        std::vector<double> user, system, total, switches;
        void Add(const rusage& a, const rusage& b)
        {
            const double u = Ms(b.ru_utime) - Ms(a.ru_utime), s = Ms(b.ru_stime) - Ms(a.ru_stime);
            user.push_back(u);
            system.push_back(s);
            total.push_back(u + s);
            switches.push_back(double((b.ru_nvcsw + b.ru_nivcsw) - (a.ru_nvcsw + a.ru_nivcsw)));
        }
    };
    // Turns callgrind's instrumentation and counting on before a call it is to count (start),
    // and off after it.
    static void Collect(bool toggle, bool start)
    {
#ifdef CALLGRIND_TOGGLE_COLLECT
        if (toggle && start) {
            CALLGRIND_START_INSTRUMENTATION;
            CALLGRIND_TOGGLE_COLLECT;
        } else if (toggle) {
            CALLGRIND_TOGGLE_COLLECT;
            CALLGRIND_STOP_INSTRUMENTATION;
        }
#else
        (void)toggle;
        (void)start;
#endif
    }
    static double Ms(const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; }
    static double Median(std::vector<double> v)
    {
        if (v.empty())
            return 0;
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
    int calls_;
    bool mark_;   // each call's start marked on stderr (CPU_SPLIT_MARK set), to part a trace of system calls
    int collect_ = 0;   // the side callgrind counts: 1 the layer, 2 raw SQLite, 0 none
};

} // namespace bench
