# The front door: `make run` starts the clock, `make test` runs every test.
# Both first install the Debian packages that are missing (as root), then
# configure and build into build/; `make check` is the quick loop of the
# first build's unit and rendering rings. The tests run twice: as built, and built
# again with AddressSanitizer and UndefinedBehaviorSanitizer in build/asan;
# then the fuzz targets, built with clang in build/fuzz, run a few seconds
# each. scripts/run_tests.sh does all three and prints one line per build
# and ring of tests, or in full what failed. `make bench` builds and runs the
# benchmarks; `make idle` measures what the clock costs at rest next to
# xclock (instructions with its X server under callgrind, X requests,
# wakeups, allocations, memory, start-up; IDLE_SECONDS per stretch, 60 by
# default) and prints the goals met and missed; `make soak` drives the real
# clock for SOAK_SECONDS (600 by default) and fails when its X resources,
# memory or descriptors grow (bench/README.md). `make fuzz` builds the fuzz
# targets in build/fuzz and runs each for FUZZ_SECONDS (default 60), keeping
# what they find for the next run.
# `make install` installs the program as a desktop program under PREFIX
# (default /usr/local), below DESTDIR when it is given; `make package` builds
# the Debian package build/teklo_<version>_<arch>.deb.

BUILD := build
JOBS := $(shell nproc)
PREFIX := /usr/local
FUZZ_SECONDS := 60
IDLE_SECONDS := 60

.PHONY: all setup configure build run test check bench idle soak fuzz install package clean

all: build

setup:
	@scripts/setup.sh

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Without a display (a fresh container) the clock runs on a virtual X
# server for a few seconds and leaves a screenshot in build/teklo.png.
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target teklo
	@if [ -n "$${DISPLAY:-}" ]; then $(BUILD)/teklo; \
	else scripts/run_headless.sh $(BUILD)/teklo $(BUILD)/teklo.png; fi

test: setup
	@scripts/run_tests.sh $(BUILD) $(JOBS)

# The quick loop between two steps of work: the first build, its unit and
# rendering rings. `make test` runs every ring of every build.
check: setup
	@scripts/run_tests.sh --quick $(BUILD) $(JOBS)

bench: configure
	@cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@for b in $(BUILD)/bench/*_bench; do $$b || exit 1; done

idle: configure
	@cmake --build $(BUILD) -j $(JOBS) --target teklo idle_tools
	@TEKLO=$(BUILD)/teklo bench/idle_cost.sh $(IDLE_SECONDS)

soak: configure
	@cmake --build $(BUILD) -j $(JOBS) --target teklo
	@TEKLO=$(BUILD)/teklo bench/soak.sh

fuzz: setup
	@scripts/run_fuzz.sh $(BUILD)/fuzz $(FUZZ_SECONDS) $(JOBS)

# Only what is installed is built: the program, its icons and its pages.
install: configure
	@cmake --build $(BUILD) -j $(JOBS) --target teklo install_files
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

package: configure
	@cmake --build $(BUILD) -j $(JOBS) --target teklo install_files
	@cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD)
