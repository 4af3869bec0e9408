# The two commands of the README, and a few for developers.
PRESET ?= release
BUILD  := build/$(PRESET)

.PHONY: deps build play test bench package check fuzz screenshots clean

deps:
	@scripts/install-deps

build: deps
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET)

# The game from its main menu (headless autoplay of level 1 without a display).
play: build
	@scripts/play $(BUILD)/parking

# The browser test (browser.level_one) runs on the browser build: make web first.
test: build web
	@ctest --preset $(PRESET)

bench: build
	@scripts/bench $(BUILD)

# The Debian package of the build: $(BUILD)/parking_VERSION_ARCH.deb (docs/install.md).
package: build
	@cmake --build --preset $(PRESET) --target package

# Sanitizer runs (build/asan, build/tsan): not part of `make test`.
check: deps
	@scripts/check

# Every fuzz target for FUZZ_SECONDS seconds, side by side (build/fuzz, clang): not part of `make test`.
FUZZ_SECONDS ?= 60
fuzz: deps
	@FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/fuzz

# A picture of every level from a high camera and a contact sheet: make screenshots DIR=/tmp/pictures
DIR ?= screenshots
screenshots: build
	@scripts/screenshots $(BUILD)/parking $(DIR) $(LEVELS)

clean:
	rm -rf build

# The game for a web browser (build/web), and a server for it on 127.0.0.1.
WEB_PORT ?= 8080
.PHONY: web serve-web
web:
	@scripts/web-build

serve-web: web
	@scripts/web-server --port $(WEB_PORT) build/web
