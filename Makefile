# The two commands: `make play` and `make test`.
JOBS      ?= $(shell nproc)
BUILD     ?= build
SANITIZE  ?= 0
TSAN      ?= 0
WINDOW    ?= 0
FUZZ      ?= 1

ifeq ($(SANITIZE),1)
  BUILD := build-asan
  CMAKE_FLAGS += -DTAMSO_SANITIZE=ON -DTAMSO_BENCH=OFF
endif
ifeq ($(TSAN),1)
  BUILD := build-tsan
  CMAKE_FLAGS += -DTAMSO_TSAN=ON -DTAMSO_BENCH=OFF
endif

.PHONY: play test build deps configure fuzz bench clean

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

play: build
	scripts/play $(BUILD) $(WINDOW)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -LE fuzz
ifeq ($(FUZZ)$(SANITIZE)$(TSAN),100)
	$(MAKE) --no-print-directory fuzz
endif

# The fuzzers need clang's libFuzzer: a separate tree instrumented for coverage.
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTAMSO_FUZZ=ON -DTAMSO_BENCH=OFF
	cmake --build build-fuzz -j $(JOBS) --target tamso_fuzzers
	cd build-fuzz && ctest --output-on-failure -j $(JOBS) -L fuzz

bench: build
	scripts/run-benchmarks $(BUILD)

clean:
	rm -rf build build-asan build-tsan build-fuzz
