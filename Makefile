# `make` builds the program; `make demo` and `make test` are the README's two commands.
BUILD ?= build
PREFIX ?= /usr/local
# Compiler warnings fail the build when this is ON, as .ci/run sets it.
WERROR ?= OFF
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
# The tests run side by side, one per processor; those that cannot share the machine say so.
JOBS ?= $(shell nproc)

.PHONY: all
# The optimised program in $(BUILD)/release, and nothing else: no tests, no package checks.
all:
	cmake -S . -B $(BUILD)/release $(GENERATOR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD)/release --target pellastrovin

.PHONY: install
# Installs bin/pellastrovin and the manual page under $(PREFIX), inside $(DESTDIR) when set.
install: all
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD)/release --prefix "$(PREFIX)"

.PHONY: package
# A Debian package of the program and its manual page, $(BUILD)/release/pellastrovin_*.deb.
package:
	@scripts/ensure-tools.sh --package
	cmake -S . -B $(BUILD)/release $(GENERATOR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD)/release --target package

.PHONY: clean
clean:
	rm -rf $(BUILD)

.PHONY: test
# Installs what the tests need, then builds the test build (ASan, UBSan) and runs every test,
# JOBS at a time.
test:
	@scripts/ensure-tools.sh --test
	cmake -S . -B $(BUILD)/test $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DPELLASTROVIN_SANITIZE=ON \
	  -DPELLASTROVIN_TESTS=ON -DPELLASTROVIN_WERROR=$(WERROR)
	cmake --build $(BUILD)/test
	cd $(BUILD)/test && ctest --output-on-failure -j $(JOBS)

.PHONY: demo
# Installs what the program needs, builds it, writes a sample log dated in the months before
# today into a scratch directory, and runs the program there.
demo:
	@scripts/ensure-tools.sh --program
	$(MAKE) all
	mkdir -p $(BUILD)/demo
	python3 scripts/demo-log.py > $(BUILD)/demo/IFR.DAT
	cd $(BUILD)/demo && ../release/pellastrovin

.PHONY: bench
# Builds the Release program with the benchmarks, times whole runs and --lint on generated logs
# of 1,000, 50,000 and 2,000,000 lines beside wc -l, mawk and the program's start-up (--version,
# beside /bin/true), the largest log again in odd layouts, --lint on it with a finding on every
# line, the first pass with the lint count and without it, and the review piped through it,
# --status over 10,000 logs in one run beside one log of all their lines and a shell loop,
# prints the ratios beside their goals, then runs the micro-benchmarks of the first pass. The generated logs, about 2 GB, are kept in
# $(BUILD)/bench-logs for the next run.
bench:
	@scripts/ensure-tools.sh --bench
	cmake -S . -B $(BUILD)/bench $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DPELLASTROVIN_TESTS=OFF \
	  -DPELLASTROVIN_BENCH=ON
	cmake --build $(BUILD)/bench --target pellastrovin run_measured first_pass log_microbench
	python3 bench/run_bench.py --program $(BUILD)/bench/pellastrovin \
	  --launcher $(BUILD)/bench/bench/run_measured --first-pass $(BUILD)/bench/bench/first_pass \
	  --scratch $(BUILD)/bench-logs
	$(BUILD)/bench/bench/log_microbench

.PHONY: fuzz
# Builds the fuzz targets with clang and libFuzzer and runs each for FUZZ_SECONDS (default 60)
# on a scratch copy of its seeds under $(BUILD)/fuzz; the checked-in corpora are not written.
FUZZ_SECONDS ?= 60
fuzz:
	@scripts/ensure-tools.sh --fuzz
	CC=clang CXX=clang++ cmake -S . -B $(BUILD)/fuzz $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DPELLASTROVIN_TESTS=ON -DPELLASTROVIN_FUZZ=ON \
	  -DPELLASTROVIN_WERROR=$(WERROR)
	cmake --build $(BUILD)/fuzz --target fuzz_targets
	fuzz/run.sh $(BUILD)/fuzz $(FUZZ_SECONDS)
