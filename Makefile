# The two set-up commands: `make run` and `make test`. Both install what is missing first.
BUILD    ?= build
JOBS     ?= $(shell nproc)
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps configure build run run-wizard test sanitize clean

all: build

deps:
	@scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD)/main $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD)/main -j $(JOBS)

# What the emulated register prints is appended to paper.txt beside its store, however the
# program is started (QX_PAPER_FILE names another file).
run: build
	$(BUILD)/main/bench/app/Brisko

run-wizard: build
	$(BUILD)/main/wizard/app/Fenmar

test: build
	scripts/run-tests $(BUILD) $(JOBS)

# The tests under AddressSanitizer + UndefinedBehaviorSanitizer (leaks too), in
# $(BUILD)/sanitize; `make sanitize SANITIZERS=thread` for ThreadSanitizer.
SANITIZERS ?= address,undefined
sanitize: deps
	scripts/sanitize $(BUILD) $(JOBS) $(SANITIZERS)

clean:
	rm -rf $(BUILD)
