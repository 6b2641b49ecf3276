# The two commands of the README: `make run` and `make test`.
BUILD ?= build
# Release: optimised, no debug information. RelWithDebInfo or Debug for a debugging build.
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc)
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

.PHONY: run test bench setup configure build program clean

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

bench:
	@$(MAKE) --no-print-directory build BENCH=1
	@for b in $(BUILD)/bench/bench_*; do \
	  [ -f "$$b" ] && [ -x "$$b" ] || continue; \
	  echo "== $$b"; "$$b" --benchmark_counters_tabular=true || exit 1; \
	done

clean:
	rm -rf $(BUILD)
