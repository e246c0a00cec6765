# The front door: `make run` starts the clock, `make test` runs every test.
# Both first install the Debian packages that are missing (as root), then
# configure and build into build/.

BUILD := build
JOBS := $(shell nproc)

.PHONY: all setup build run test bench asan clean

all: build

setup:
	@scripts/setup.sh

build: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/teklo

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/*_bench; do $$b; done

clean:
	rm -rf $(BUILD)
