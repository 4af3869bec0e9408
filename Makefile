# The two commands of the README, and a few for developers.
PRESET ?= release
BUILD  := build/$(PRESET)

.PHONY: deps build play test bench check fuzz clean

deps:
	@scripts/install-deps

build: deps
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET)

# The game from its main menu (headless autoplay of level 1 without a display).
play: build
	@scripts/play $(BUILD)/parking

test: build
	@ctest --preset $(PRESET)

bench: build
	@scripts/bench $(BUILD)

# Sanitizer runs (build/asan, build/tsan): not part of `make test`.
check: deps
	@scripts/check

# Each fuzz target for FUZZ_SECONDS seconds (build/fuzz, clang): not part of `make test`.
FUZZ_SECONDS ?= 60
fuzz: deps
	@FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/fuzz

clean:
	rm -rf build
