#pragma once
// The program's database layer and the same work on raw SQLite, measured side by side.
//
// Each pair is registered as Google Benchmark runs taken in turn, for several rounds: the
// layer first in even rounds, raw SQLite first in odd ones, so load on the machine falls on
// both alike. Both sides must give the same result (checked before the timing and again
// after every run); a difference ends the benchmark with a message. After the runs a table
// gives each side's median time per call over the rounds, and the median of the rounds'
// ratios (a round's two runs follow each other, so their ratio is steadier than the times on
// a machine whose load changes): wall-clock time, or the process's
// CPU time when the table is made with Clock::Cpu (a save that waits for the disk's sync is
// compared by the work it does, not by the disk).
//
//   bench::SideBySide table;
//   table.Add("GetPos, 10k lines", [&] { return layerCall(); }, [&] { return rawCall(); });
//   const auto medians = table.Run(argc, argv);   // name -> {layer, raw} in microseconds
//
// A pair may name a preparation run before each of its runs, outside the timing (for
// example putting back an empty year that the calls fill).
//
// A check run (TARVELO_BENCH_CHECK=1 in the environment: `make bench-check`, CI) takes each
// benchmark at its smallest size (bench::RunSizes) and calls both sides of every pair once,
// compared, without the timed rounds: a benchmark whose sides no longer agree, or that no
// longer runs, fails there.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace bench {

// A check run: each benchmark at its smallest size, both sides once (see above).
inline bool CheckRun()
{
    const char* v = std::getenv("TARVELO_BENCH_CHECK");
    return v && *v && std::string(v) != "0";
}

// The sizes a benchmark runs: all of them, or in a check run its first (smallest) alone.
template <class T>
std::vector<T> RunSizes(std::initializer_list<T> all)
{
    std::vector<T> sizes(all);
    if (CheckRun() && sizes.size() > 1)
        sizes.resize(1);
    return sizes;
}

struct Medians {
    double layer = NAN;   // microseconds per call
    double raw = NAN;
    double ratio = NAN;   // the median of the rounds' layer / raw
};

enum class Clock { Real, Cpu };

class SideBySide {
public:
    static constexpr int kRounds = 5;

    explicit SideBySide(Clock clock = Clock::Real) : clock_(clock) {}

    // The rounds taken (kRounds unless told): fewer for runs that take minutes each. With 0
    // the table gives the times of the calls that check both sides give the same result (one
    // call of each side, the layer first), for runs too long to be taken again.
    void SetRounds(int rounds) { rounds_ = rounds; }
    // The least time of each run (Google Benchmark's own default otherwise).
    void SetMinTime(double seconds) { minTime_ = seconds; }
    // What the raw side is, for the table ("raw SQLite" unless told).
    void SetRawName(std::string name) { rawName_ = std::move(name); }

    // name: a line of the table. tolerance: the largest difference of the two results taken
    // as the same (0: equal). prepare: run before each run of either side, untimed.
    void Add(std::string name, std::function<double()> layer, std::function<double()> raw, double tolerance = 0,
             std::function<void()> prepare = {})
    {
        pairs_.push_back({std::move(name), std::move(layer), std::move(raw), tolerance, std::move(prepare)});
    }

    // A pair whose calls each ask another key: call i of a run on either side gets key i of
    // that side's own count (0, 1, 2, ...), so both sides ask the same keys in the same order
    // and the keys of one run differ from the last run's. The sides are compared on the key of
    // each run's last call (the other side asked it again after the timing).
    void AddRotating(std::string name, std::function<double(int)> layer, std::function<double(int)> raw,
                     double tolerance = 0)
    {
        Pair p{std::move(name), {}, {}, tolerance, {}};
        p.layerAt = std::move(layer);
        p.rawAt = std::move(raw);
        pairs_.push_back(std::move(p));
    }

    // The pair added last is called once a run, so that its preparation comes before every
    // call (a call that can run only once on what the preparation puts back).
    void OneCallPerRun() { pairs_.back().once = true; }
    // The pair added last runs `after` after each call of either side, outside the timing:
    // what follows the work measured and is not part of it (a window the call opened, closed).
    void AfterEachCall(std::function<void()> after) { pairs_.back().after = std::move(after); }

    // Runs the pairs (command-line flags of Google Benchmark apply) and prints the table.
    std::map<std::string, Medians> Run(int argc, char** argv)
    {
        benchmark::Initialize(&argc, argv);
        if (CheckRun())
            rounds_ = 0;
        Collector collector(clock_);
        for (Pair& p : pairs_) {
            if (p.prepare)
                p.prepare();
            const double start = Now();
            const double layer = p.Rotating() ? p.layerAt(0) : p.layer();
            const double middle = Now();
            if (p.after)
                p.after();
            const double rawStart = Now();
            const double raw = p.Rotating() ? p.rawAt(0) : p.raw();
            const double end = Now();
            if (p.after)
                p.after();
            p.expected = Same(p, layer, raw);
            if (rounds_ == 0) {
                collector.times[Key(p, true)].push_back(middle - start);
                collector.times[Key(p, false)].push_back(end - rawStart);
                std::printf("%-60s %14.0f us\n%-60s %14.0f us\n", Key(p, true).c_str(), middle - start,
                            Key(p, false).c_str(), end - rawStart);
            }
        }
        for (int round = 0; round < rounds_; ++round)
            for (Pair& p : pairs_) {
                const bool layerFirst = round % 2 == 0;
                Register(p, layerFirst, round);
                Register(p, !layerFirst, round);
            }
        if (rounds_ > 0)
            benchmark::RunSpecifiedBenchmarks(&collector);
        benchmark::Shutdown();

        std::map<std::string, Medians> medians;
        std::printf("\n%-34s %14s %18s %10s\n",
                    clock_ == Clock::Cpu ? "median of the rounds, CPU per call" : "median of the rounds, per call",
                    "layer (us)", (rawName_ + " (us)").c_str(), "layer/raw");
        for (const Pair& p : pairs_) {
            const std::vector<double>& layer = collector.times[Key(p, true)];
            const std::vector<double>& raw = collector.times[Key(p, false)];
            std::vector<double> ratios;
            for (size_t r = 0; r < layer.size() && r < raw.size(); ++r)
                ratios.push_back(layer[r] / raw[r]);
            Medians m{Median(layer), Median(raw), Median(ratios)};
            medians[p.name] = m;
            std::printf("%-34s %14.3f %18.3f %10.2f\n", p.name.c_str(), m.layer, m.raw, m.ratio);
        }
        return medians;
    }

private:
    struct Pair {
        std::string name;
        std::function<double()> layer, raw;
        double tolerance;
        std::function<void()> prepare;
        std::function<void()> after;   // after each call, untimed
        double expected = 0;
        bool once = false;
        std::function<double(int)> layerAt, rawAt;   // a rotating pair's calls
        int next[2] = {0, 0};                          // its next key, layer and raw side
        bool Rotating() const { return bool(layerAt); }
        double Call(bool layerSide)
        {
            if (!Rotating())
                return layerSide ? layer() : raw();
            int& key = next[layerSide ? 0 : 1];
            return (layerSide ? layerAt : rawAt)(key++);
        }
    };

    // Keeps every run's time per iteration, by name, and prints the runs as usual.
    struct Collector : benchmark::ConsoleReporter {
        explicit Collector(Clock c) : clock(c) {}
        Clock clock;
        std::map<std::string, std::vector<double>> times;
        void ReportRuns(const std::vector<Run>& runs) override
        {
            for (const Run& r : runs)
                if (r.run_type == Run::RT_Iteration && !r.error_occurred) {
                    const std::string name = r.run_name.function_name;
                    times[name.substr(0, name.rfind(kRound))].push_back(clock == Clock::Cpu ? r.GetAdjustedCPUTime()
                                                                                             : r.GetAdjustedRealTime());
                }
            ConsoleReporter::ReportRuns(runs);
        }
    };

    static constexpr const char* kRound = " | round ";

    std::string Key(const Pair& p, bool layer) const { return p.name + (layer ? " | layer" : " | " + rawName_); }

    double Same(const Pair& p, double layer, double raw) const
    {
        if (!(std::fabs(layer - raw) <= p.tolerance)) {
            std::fprintf(stderr, "%s: the layer gives %.17g, %s %.17g\n", p.name.c_str(), layer, rawName_.c_str(), raw);
            std::exit(EXIT_FAILURE);
        }
        return layer;
    }

    void Register(Pair& p, bool layer, int round)
    {
        Pair* pair = &p;
        const std::string name = Key(p, layer) + kRound + std::to_string(round + 1);
        benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(name.c_str(),
                                     [this, pair, layer](benchmark::State& state) {
                                         if (pair->prepare)
                                             pair->prepare();
                                         double v = 0;
                                         for (auto _ : state) {
                                             v = pair->Call(layer);
                                             benchmark::DoNotOptimize(v);
                                             if (pair->after) {
                                                 state.PauseTiming();
                                                 pair->after();
                                                 state.ResumeTiming();
                                             }
                                         }
                                         double other = pair->expected;
                                         if (pair->Rotating()) {
                                             const int key = pair->next[layer ? 0 : 1] - 1;
                                             other = (layer ? pair->rawAt : pair->layerAt)(key);
                                         }
                                         Same(*pair, layer ? v : other, layer ? other : v);
                                     })
            ->Unit(benchmark::kMicrosecond);
        // The process's CPU, every thread of it: work a call leaves to a thread of its own
        // counts as the call's.
        if (clock_ == Clock::Cpu)
            b->MeasureProcessCPUTime();
        if (p.once)
            b->Iterations(1);
        else if (minTime_ > 0)
            b->MinTime(minTime_);
    }

    // The clock of the table now, in microseconds.
    double Now() const
    {
        timespec t{};
        clock_gettime(clock_ == Clock::Cpu ? CLOCK_PROCESS_CPUTIME_ID : CLOCK_MONOTONIC, &t);
        return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
    }

    static double Median(std::vector<double> v)
    {
        if (v.empty())
            return NAN;
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }

    Clock clock_;
    int rounds_ = kRounds;
    double minTime_ = 0;
    std::string rawName_ = "raw SQLite";
    std::vector<Pair> pairs_;
};

} // namespace bench
