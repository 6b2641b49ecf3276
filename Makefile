# The two commands of the README: `make run` and `make test`.
BUILD ?= build
# Release: optimised, no debug information. RelWithDebInfo or Debug for a debugging build.
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc)
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

.PHONY: run test bench bench-check setup configure build program clean

setup:
	@bash scripts/setup

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DTARVELO_BENCH=$(if $(BENCH),ON,OFF) > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The program and its data files only: the test programs are built by `make test`.
program: configure
	@cmake --build $(BUILD) -j $(JOBS) --target tarvelo datafiles

run: program
	$(BUILD)/program/tarvelo

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 600

# Every benchmark headless, each to its end: one that fails is reported and the others still
# run; the failed ones are named at the end (and make fails).
bench:
	@$(MAKE) --no-print-directory build BENCH=1
	@$(call run-benches,--benchmark_counters_tabular=true)

# The check run of CI: every benchmark once at its smallest size, both sides compared, no
# timing (bench/SideBySide.h).
bench-check:
	@$(MAKE) --no-print-directory build BENCH=1
	@export TARVELO_BENCH_CHECK=1; $(call run-benches,)

define run-benches
failed=; for b in $(BUILD)/bench/bench_*; do \
  [ -f "$$b" ] && [ -x "$$b" ] || continue; \
  echo "== $$b"; \
  QT_QPA_PLATFORM=offscreen "$$b" $(1) || { echo "== $$b failed"; failed="$$failed $${b##*/}"; }; \
done; \
[ -z "$$failed" ] || { echo "benchmarks that failed:$$failed"; exit 1; }
endef

clean:
	rm -rf $(BUILD)
