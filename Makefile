# The two set-up commands: `make run` builds and starts the game, `make test`
# builds and runs every test. SANITIZE=1 builds with ASan and UBSan.
BUILD ?= build
SANITIZE ?= 0
JOBS ?= $(shell nproc)
ARGS ?=

ifeq ($(SANITIZE),1)
  BUILD := $(BUILD)-sanitize
  CMAKE_FLAGS += -DFLIGHTSIM_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
endif

.PHONY: run test build configure bench clean deps

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/flightsim $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	./$(BUILD)/flightsim_bench

deps:
	@bash tools/install-deps.sh

clean:
	rm -rf build build-sanitize
