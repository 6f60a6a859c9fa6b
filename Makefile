# The two commands: `make play` and `make test`.
JOBS      ?= $(shell nproc)
BUILD     ?= build
SANITIZE  ?= 0
TSAN      ?= 0
WINDOW    ?= 0
FUZZ      ?= 1
SANITIZER_STAGES ?= 1

ifeq ($(SANITIZE),1)
  BUILD := build-asan
  CMAKE_FLAGS += -DTAMSO_SANITIZE=ON -DTAMSO_BENCH=OFF
endif
ifeq ($(TSAN),1)
  BUILD := build-tsan
  CMAKE_FLAGS += -DTAMSO_TSAN=ON -DTAMSO_BENCH=OFF
endif

FUZZ_BUILD := build-fuzz

.PHONY: play test build check deps configure fuzz fuzz-build fuzz-check sanitizer-stages bench clean

deps:
	@scripts/install-deps

# A tree is configured once; the build itself configures it again when a CMake file changes.
$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

play: build
	scripts/play $(BUILD) $(WINDOW)

# The tests of the built tree.
check:
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -LE fuzz

test: build
	$(MAKE) --no-print-directory check
ifeq ($(FUZZ)$(SANITIZE)$(TSAN),100)
	$(MAKE) --no-print-directory fuzz
endif
ifeq ($(SANITIZER_STAGES)$(SANITIZE)$(TSAN),100)
	$(MAKE) --no-print-directory sanitizer-stages
endif

# The threaded subsystems' programs under ThreadSanitizer and the damaged-data suite with the
# readers' programs under AddressSanitizer, in trees that build only those programs; on machines of
# fewer than 8 cores only the network programs under ThreadSanitizer, with a line.
sanitizer-stages: deps
	scripts/sanitizer-stages $(JOBS)

# The fuzzers need clang's libFuzzer: a separate tree instrumented for coverage, which builds only
# the fuzzers and the libraries they read with.
$(FUZZ_BUILD)/build.ninja: | deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DTAMSO_FUZZ=ON -DTAMSO_BENCH=OFF

fuzz-build: deps $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target tamso_fuzzers

fuzz-check:
	cd $(FUZZ_BUILD) && ctest --output-on-failure -j $(JOBS) -L fuzz

fuzz: fuzz-build
	$(MAKE) --no-print-directory fuzz-check

bench: build
	scripts/run-benchmarks $(BUILD)

clean:
	rm -rf build build-asan build-tsan $(FUZZ_BUILD)
