# The two commands of the README, and a few for developers.
PRESET ?= release
BUILD  := build/$(PRESET)

.PHONY: deps build play test bench clean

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

clean:
	rm -rf build
