// The run every bill-save benchmark makes: the years copied for both sides, the rows of six
// saved bills compared, then cash and credit bills timed on every year and the largest year's
// time per bill set against the empty one's.
//
// A benchmark gives its Kind (with Cash and Credit), its Raw side (with Save of a drawn bill),
// draw(rnd, kind) for a bill and programSave(files, bill) for the program's save of it.
#pragma once

#include "SalesRows.h"
#include "SalesYear.h"
#include "SideBySide.h"

#include <QString>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace bench::sales {

// Both sides save the same six bills, cash and credit in turn, and every row they wrote is
// compared.
template <class Kind, class Year, class Draw, class ProgramSave>
void CompareSaves(Year& y, const std::vector<Written>& written, Draw draw, ProgramSave programSave)
{
    const auto programKeys = Keys(y.program, written), rawKeys = Keys(y.raw, written);
    if (programKeys != rawKeys)
        Fail(y.label + " year: the two copies differ before the comparison", nullptr);
    std::mt19937 a(11), b(11);
    for (int i = 0; i < 6; ++i) {
        const Kind kind = i % 2 ? Kind::Credit : Kind::Cash;
        programSave(y.program, draw(a, kind));
        y.rawSide->Save(draw(b, kind));
    }
    const size_t rows = CompareRows(y.label, y.program, y.raw, written, programKeys, rawKeys);
    std::printf("%s year: both sides wrote the same %zu rows for 6 bills\n", y.label.c_str(), rows);
}

// Each size's cached year (cached(lines)) copied for both sides under base + its label, its
// saves compared, and put back before every run where it is small enough to copy quickly (a
// check run: the first size alone).
template <class Kind, class Raw, class Draw, class ProgramSave>
std::vector<std::unique_ptr<SideYear<Raw>>> SaveYears(const std::vector<std::pair<int, const char*>>& sizes,
                                                      const std::function<YearFiles(int)>& cached, const QString& base,
                                                      const std::vector<Written>& written, Draw draw,
                                                      ProgramSave programSave)
{
    std::vector<std::unique_ptr<SideYear<Raw>>> years;
    for (const auto& [lines, label] : sizes) {
        if (CheckRun() && !years.empty())
            break;
        auto y = std::make_unique<SideYear<Raw>>(label, cached(lines), base + QString::fromLatin1(label));
        y->putBack = lines <= 10000;
        y->Copy();
        CompareSaves<Kind>(*y, written, draw, programSave);
        if (y->putBack)
            y->Copy();
        years.push_back(std::move(y));
    }
    return years;
}

// Cash and credit bills timed on every year (the same bills on both sides), then the largest
// year's time per bill against the empty one's.
template <class Kind, class Raw, class Draw, class ProgramSave>
void TimeSaves(int argc, char** argv, std::vector<std::unique_ptr<SideYear<Raw>>>& years, const std::string& prefix,
               Draw draw, ProgramSave programSave)
{
    using Year = SideYear<Raw>;
    bench::SideBySide table(bench::Clock::Cpu);
    table.SetMinTime(1.5);   // long enough for the page caches to settle, short enough for the empty year
    std::mt19937 programRnd(7), rawRnd(7);
    auto name = [&prefix](Kind kind, const Year& y) {
        return prefix + (kind == Kind::Cash ? "cash" : "credit") + " bill, " + y.label + " year";
    };
    for (const Kind kind : {Kind::Cash, Kind::Credit})
        for (auto& y : years) {
            Year* year = y.get();
            std::function<void()> prepare;
            if (year->putBack)
                prepare = [year] { year->Copy(); };
            table.Add(name(kind, *year), [&, year, kind] { return programSave(year->program, draw(programRnd, kind)); },
                      [&, year, kind] { return year->rawSide->Save(draw(rawRnd, kind)); }, 0, prepare);
        }
    const auto medians = table.Run(argc, argv);

    std::printf("\nper bill, the largest year against the empty one:\n");
    for (const Kind kind : {Kind::Cash, Kind::Credit}) {
        const bench::Medians e = medians.at(name(kind, *years.front()));
        const bench::Medians b = medians.at(name(kind, *years.back()));
        std::printf("  %-6s program %.2f, raw SQLite %.2f\n", kind == Kind::Cash ? "cash" : "credit", b.layer / e.layer,
                    b.raw / e.raw);
    }
}

} // namespace bench::sales
