# Entry points for people and CI. Both targets first install what is missing.
BUILD      ?= build
JOBS       ?= $(shell nproc)
GENERATOR  := $(shell command -v ninja >/dev/null 2>&1 && echo Ninja || echo "Unix Makefiles")

FUZZ_SECONDS ?= 20

.PHONY: all deps build test sanitize fuzz fuzz-run bench clean run screenshots install deb

all: build

deps:
	@sh scripts/install-deps.sh

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -G "$(GENERATOR)"

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# A test that hangs fails after TEST_TIMEOUT seconds instead of holding CI up.
TEST_TIMEOUT ?= 300

test: build
	cd $(BUILD) && ctest --output-on-failure --timeout $(TEST_TIMEOUT) -j $(JOBS)

# Robustness tests under AddressSanitizer and UBSan, in a build of their own.
sanitize: deps
	cmake -S . -B build-asan -G "$(GENERATOR)" -DECR_SANITIZE=ON -DECR_BUILD_GUI=OFF -DCMAKE_BUILD_TYPE=Debug
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure --timeout $(TEST_TIMEOUT) -j $(JOBS)

# libFuzzer targets, built with clang into build-fuzz/bin.
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -G "$(GENERATOR)" -DECR_FUZZ=ON -DECR_BUILD_GUI=OFF -DCMAKE_BUILD_TYPE=Debug
	cmake --build build-fuzz -j $(JOBS)

# Each libFuzzer target for FUZZ_SECONDS seconds on a corpus made from the demo data.
fuzz-run: fuzz
	sh scripts/fuzz-all.sh build-fuzz $(FUZZ_SECONDS)

bench: build
	cmake --build $(BUILD) --target benchmarks

# Makes the demo folder demo/ when absent and starts EcrTillora in it (with
# the register simulator when it is built). Without a display: xvfb-run -a make run
run: build
	sh scripts/run-demo.sh

# A PNG of every screen, drawn offscreen, in $(BUILD)/screenshots.
screenshots: build
	rm -rf $(BUILD)/screenshot-demo
	BIN=$(CURDIR)/$(BUILD)/bin sh scripts/make-demo.sh $(CURDIR)/$(BUILD)/screenshot-demo
	cd $(BUILD)/screenshot-demo && QT_QPA_PLATFORM=offscreen $(CURDIR)/$(BUILD)/bin/ecrscreenshots $(CURDIR)/$(BUILD)/screenshots

# Installs the programs, the model library and their files under PREFIX
# (DESTDIR is honoured for staged installs).
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package, in $(BUILD)/package.
deb: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) build-asan build-fuzz
