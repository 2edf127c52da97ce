# The two set-up commands: `make run` builds and starts the game, `make test`
# builds and runs every test (warnings as errors). SANITIZE=1 builds with ASan
# and UBSan; TYPE=Release (or Debug, RelWithDebInfo) picks the build type, in
# a build directory of its own.
BUILD ?= build
SANITIZE ?= 0
TYPE ?=
JOBS ?= $(shell nproc)
ARGS ?=

ifeq ($(SANITIZE),1)
  BUILD := $(BUILD)-sanitize
  CMAKE_FLAGS += -DFLIGHTSIM_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
else ifneq ($(TYPE),)
  BUILD := $(BUILD)-$(shell echo $(TYPE) | tr A-Z a-z)
  CMAKE_FLAGS += -DCMAKE_BUILD_TYPE=$(TYPE)
endif

FUZZ_SECONDS ?= 20
# What the build holds and what it installs first: everything but for `make run`.
CMAKE_FLAGS += $(TOOLS_FLAGS)
TOOLS_FLAGS = -DFLIGHTSIM_TESTS=ON -DFLIGHTSIM_BENCH=ON
DEPS_TASK = test

.PHONY: run test build configure bench measure fuzz clean deps deb check-deb web-dist check-maths \
  check-builds web web-test

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS) $(TARGETS)

# A player's build: only the game and what it needs, in a directory of its
# own (so switching with `make test` rebuilds nothing), never stopped by a
# warning.
run: BUILD := $(BUILD)-run
run: TOOLS_FLAGS = -DFLIGHTSIM_TESTS=OFF -DFLIGHTSIM_BENCH=OFF
run: DEPS_TASK = run
run: CMAKE_FLAGS += -DFLIGHTSIM_WERROR=OFF
run: TARGETS = --target flightsim
# A player's quit (Escape and Y, status 3) and an interrupt that reaches
# only the game (130) end the game, not the build: make says nothing of them
# (src/state/ExitStatus.h names the statuses). A Ctrl-C at the keyboard
# reaches make too, which then stops with its own "Interrupt".
RUN_ENDS_OK = 3 130
run: build
	@./$(BUILD)/flightsim $(ARGS); status=$$?; \
	for ok in $(RUN_ENDS_OK); do [ $$status -ne $$ok ] || exit 0; done; exit $$status

test: CMAKE_FLAGS += -DFLIGHTSIM_WERROR=ON
test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	./$(BUILD)/flightsim_bench

# The real program in a pseudo-terminal: first frame, bytes per pass, idle CPU.
measure: build
	./$(BUILD)/flightsim_measure ./$(BUILD)/flightsim 30

# Every float argument of each of the program's own maths functions against
# GNU MPFR, on all cores at low priority (about an hour; ARGS="sin --sample
# 1000000" for a few).
check-maths: configure
	cmake --build $(BUILD) -j $(JOBS) --target flightsim_check_maths
	nice ./$(BUILD)/flightsim_check_maths $(ARGS)

# The stream fixture's runs from g++ and clang++ at -O0, -O2 and -O3 and
# from the sanitizer build, each compared with the fixture (LEGS="clang-O2"
# for one).
check-builds: deps
	JOBS=$(JOBS) tools/check-builds.sh $(LEGS)

# Short libFuzzer runs of the emulated console, the whole game, the flight
# file reader and the replay of what it reads (clang).
fuzz: deps
	CXX=clang++ cmake -S . -B build-fuzz -DFLIGHTSIM_TESTS=ON -DFLIGHTSIM_FUZZ=ON -DFLIGHTSIM_BENCH=OFF \
	  -DFLIGHTSIM_WERROR=ON
	cmake --build build-fuzz -j $(JOBS) --target fuzz_screen fuzz_game fuzz_flight fuzz_replay \
	  fuzz_seed_flights
	mkdir -p build-fuzz/corpus-screen build-fuzz/corpus-game build-fuzz/corpus-flight \
	  build-fuzz/corpus-replay
	./build-fuzz/fuzz_seed_flights tests/streams/runs.txt build-fuzz/corpus-flight \
	  build-fuzz/corpus-replay
	./build-fuzz/fuzz_screen -max_total_time=$(FUZZ_SECONDS) build-fuzz/corpus-screen
	./build-fuzz/fuzz_game -max_total_time=$(FUZZ_SECONDS) -max_len=512 build-fuzz/corpus-game
	./build-fuzz/fuzz_flight -max_total_time=$(FUZZ_SECONDS) -max_len=4096 build-fuzz/corpus-flight
	./build-fuzz/fuzz_replay -max_total_time=$(FUZZ_SECONDS) -max_len=2048 build-fuzz/corpus-replay

# The Debian package, built by debhelper from a copy of the tracked tree (and
# what is changed in it) in build-deb/, so the tree itself stays clean.
deb:
	@bash tools/install-deps.sh package
	rm -rf build-deb && mkdir -p build-deb/flightsim
	git ls-files -co --exclude-standard -z | xargs -0 cp --parents -t build-deb/flightsim
	cd build-deb/flightsim && dpkg-buildpackage -us -uc -b -j$(JOBS)
	@ls build-deb/*.deb

# The package checked: lintian, installed into a throw-away root, run,
# removed.
check-deb: deb
	bash tools/check-deb.sh build-deb/flightsim_*.deb

# The page: the game in WebAssembly and its static files, in
# build-web/site/ (emscripten's tools need Debian's Node.js modules).
WEB_ENV = NODE_PATH=/usr/share/nodejs
web:
	@bash tools/install-deps.sh web
	$(WEB_ENV) emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DFLIGHTSIM_WERROR=ON
	$(WEB_ENV) cmake --build build-web -j $(JOBS)
	@ls -l build-web/site

# The page's tests: the byte-stream fixture in WebAssembly under Node, then
# the page in headless Chromium against the native program.
# The static site as one tarball to unpack on any web host.
WEB_VERSION = $(shell grep -m1 -oE 'project.flightsim VERSION [0-9.]+' CMakeLists.txt | cut -d' ' -f3)
web-dist: web
	tar -C build-web -czf build-web/flightsim-web-$(WEB_VERSION).tar.gz --transform 's,^site,flightsim-web-$(WEB_VERSION),' site
	@ls -l build-web/flightsim-web-$(WEB_VERSION).tar.gz

web-test: web build
	bash web/tests/run.sh build-web $(BUILD)

deps:
	@bash tools/install-deps.sh $(DEPS_TASK)

clean:
	rm -rf build build-*
