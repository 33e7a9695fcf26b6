# The two everyday commands: `make run` and `make test`. Each installs what is
# missing first, so both work on a fresh Debian 12 machine.

JOBS ?= 2
BUILD_DIR ?= build
TEST_DIR ?= build-test
BENCH_DIR ?= build-bench
FUZZ_DIR ?= build-fuzz
PACKAGE_DIR ?= build-package
FUZZ_SECONDS ?= 120
RUNTIME_DIR := $(CURDIR)/$(TEST_DIR)/runtime

.PHONY: all deps configure build run test bench fuzz package clean

all: build

deps:
	@scripts/install-deps

$(BUILD_DIR)/build.ninja: | deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGRAVELYNTH_TESTS=OFF

build: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/app/gravelynth

$(TEST_DIR)/build.ninja: | deps
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGRAVELYNTH_SANITIZE=ON

test: deps $(TEST_DIR)/build.ninja
	cmake --build $(TEST_DIR) -j $(JOBS)
	mkdir -p -m 0700 $(RUNTIME_DIR)
	cd $(TEST_DIR) && QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$(RUNTIME_DIR) \
		LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
		ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j $(JOBS)

$(BENCH_DIR)/build.ninja: | deps
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DGRAVELYNTH_TESTS=OFF -DGRAVELYNTH_BENCH=ON

bench: deps $(BENCH_DIR)/build.ninja
	cmake --build $(BENCH_DIR) -j $(JOBS) --target gravelynth_bench
	$(BENCH_DIR)/bench/gravelynth_bench

# Each libFuzzer target runs FUZZ_SECONDS, one after the other, starting from the committed
# seeds; what it learns stays in $(FUZZ_DIR)/corpus and findings go to $(FUZZ_DIR)/findings.
$(FUZZ_DIR)/build.ninja:
	scripts/install-deps --fuzz
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DGRAVELYNTH_GUI=OFF -DGRAVELYNTH_TESTS=OFF -DGRAVELYNTH_FUZZ=ON

fuzz: $(FUZZ_DIR)/build.ninja
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_targets
	scripts/run-fuzzers $(FUZZ_DIR) $(FUZZ_SECONDS)

# The Debian package: a Release build installed under /usr, packed by CPack into
# $(PACKAGE_DIR)/gravelynth_VERSION_ARCH.deb; its dependencies come from dpkg-shlibdeps.
$(PACKAGE_DIR)/build.ninja: | deps
	cmake -S . -B $(PACKAGE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DGRAVELYNTH_TESTS=OFF \
		-DCMAKE_INSTALL_PREFIX=/usr \
		"-DCMAKE_CXX_FLAGS=-D_FORTIFY_SOURCE=2 -fstack-protector-strong" \
		"-DCMAKE_EXE_LINKER_FLAGS=-Wl,-z,relro,-z,now" "-DCMAKE_SHARED_LINKER_FLAGS=-Wl,-z,relro,-z,now"

package: deps $(PACKAGE_DIR)/build.ninja
	cmake --build $(PACKAGE_DIR) -j $(JOBS)
	cd $(PACKAGE_DIR) && cpack -G DEB

clean:
	rm -rf $(BUILD_DIR) $(TEST_DIR) $(BENCH_DIR) $(FUZZ_DIR) $(PACKAGE_DIR)
