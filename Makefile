# Build, demo, tests, benchmarks and fuzzing. Every target installs what it needs first.
# `make test` builds and tests three configurations: GCC RelWithDebInfo (with the benchmarks
# compiled), GCC Debug with the sanitizers, and clang Release (benchmarks compiled too), with
# warnings as errors in our code. `make bench` and `make fuzz` leave warnings as warnings.
BUILD       ?= build
ASAN_BUILD  ?= build-asan
CLANG_BUILD ?= build-clang
BENCH_BUILD ?= build-bench
FUZZ_BUILD  ?= build-fuzz
WINDOWS_BUILD ?= build-windows
JOBS        ?= $(shell nproc)
FUZZ_SECONDS ?= 60
CMAKE_GEN   := -G Ninja
# Configuring again is quick and keeps an older build folder on today's options; the compiler
# (CC/CXX, GCC by default) is chosen when a folder is first configured.
configure = $(3) cmake -S . -B $(1) $(CMAKE_GEN) $(2) >/dev/null
CLANG     := CC=clang CXX=clang++
ctest_in  = cd $(1) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j $(JOBS)

.PHONY: all setup build demo test test-normal test-asan test-clang bench fuzz clean setup-windows windows test-windows

all: build

setup:
	@bash scripts/setup

build: setup
	@$(call configure,$(BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo -DLW_WERROR=ON -DLW_BENCH=ON)
	@cmake --build $(BUILD) -j $(JOBS)

demo: build
	@bash examples/run-demo $(BUILD)/bin

test-normal: build
	@$(call ctest_in,$(BUILD))

test-asan: setup
	@$(call configure,$(ASAN_BUILD),-DCMAKE_BUILD_TYPE=Debug -DLW_SANITIZE=ON -DLW_WERROR=ON)
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@$(call ctest_in,$(ASAN_BUILD))

test-clang: setup
	@$(call configure,$(CLANG_BUILD),-DCMAKE_BUILD_TYPE=Release -DLW_WERROR=ON -DLW_BENCH=ON,$(CLANG))
	@cmake --build $(CLANG_BUILD) -j $(JOBS)
	@$(call ctest_in,$(CLANG_BUILD))

test: test-normal test-asan test-clang

bench: setup
	@$(call configure,$(BENCH_BUILD),-DCMAKE_BUILD_TYPE=Release -DLW_BENCH=ON -DLW_TESTS=OFF)
	@cmake --build $(BENCH_BUILD) -j $(JOBS)
	@for b in $(BENCH_BUILD)/bin/bench_*; do echo "== $$b"; "$$b" || exit 1; done

fuzz: setup
	@$(call configure,$(FUZZ_BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo -DLW_FUZZ=ON -DLW_TESTS=OFF,$(CLANG))
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@for f in $(FUZZ_BUILD)/bin/fuzz_*; do \
	  name=$$(basename $$f); corpus=fuzz/corpus/$${name#fuzz_}; mkdir -p $(FUZZ_BUILD)/corpus/$$name; \
	  echo "== $$name ($(FUZZ_SECONDS)s)"; \
	  extra="$$( [ -f fuzz/dict/$${name#fuzz_}.dict ] && echo -dict=fuzz/dict/$${name#fuzz_}.dict ) $$(cat fuzz/dict/$${name#fuzz_}.flags 2>/dev/null)"; \
	  "$$f" -max_total_time=$(FUZZ_SECONDS) -timeout=10 $$extra $(FUZZ_BUILD)/corpus/$$name $$( [ -d $$corpus ] && echo $$corpus ) \
	    >$(FUZZ_BUILD)/$$name.log 2>&1 || { tail -40 $(FUZZ_BUILD)/$$name.log; exit 1; }; \
	  tail -1 $(FUZZ_BUILD)/$$name.log; done

# Windows x64: the modules, lwsim.exe and ordinex.exe cross-built with mingw-w64, and the
# Windows lwsim run under wine against the Linux build's output.
setup-windows:
	@bash scripts/setup windows

$(WINDOWS_BUILD)/build.ninja: | setup-windows
	@cmake -S . -B $(WINDOWS_BUILD) $(CMAKE_GEN) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DLW_TESTS=OFF >/dev/null

windows: setup-windows $(WINDOWS_BUILD)/build.ninja
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS)

test-windows: build windows
	@bash tests/windows/run-wine $(BUILD)/bin $(WINDOWS_BUILD)/bin

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(CLANG_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD) $(WINDOWS_BUILD)
