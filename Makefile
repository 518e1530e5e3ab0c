# Two entry points for a newcomer: `make run` and `make test`.
# Both install any missing Debian packages first (scripts/install-deps).
JOBS ?= $(shell nproc)
BUILD ?= build
TEST_BUILD ?= build-test
# The test build runs under AddressSanitizer and UndefinedBehaviorSanitizer; SANITIZE=0 turns them off.
SANITIZE ?= 1
# WERROR=1 makes every compiler warning an error (CI builds with it).
WERROR ?= 0
# The test builds compile the game's and the engine's libraries as unity batches (about a third
# of the compiler time); `make build` does not, so a source that misses an include still fails.
UNITY ?= 1
RUN_ARGS ?=

# The plain build of `test-plain` and the test binaries it runs (with the generated resources,
# pictures and catalogue they read): the engine, the puzzle, the level and the screens, where
# objects come and go all the time.
# Without the sanitizers a freed object's address is soon reused, so a test that compares with
# one fails here and not there.
PLAIN_BUILD ?= build-plain
PLAIN_TESTS ?= velkoro_core_tests velkoro_puzzle_tests velkoro_level_tests velkoro_screens_tests

# Fuzz targets: built with clang into build-fuzz/, each run for FUZZ_SECONDS (or FUZZ_RUNS inputs),
# on a corpus that starts from seeds made of the game's real files and grows from run to run.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_RUNS ?= 10000000
FUZZ_TARGETS ?=

# Mutation testing (scripts/mutate): FILES names the sources, MUTATE_ARGS passes options such as
# "--sample 12 --seed 29"; a plain build without unity batches in $(MUTATE_BUILD).
MUTATE_BUILD ?= build-mutate
FILES ?=
MUTATE_ARGS ?=

# The browser build: its libraries from Debian's sources, the game linked by Emscripten, and the
# page, all in build-web/ (which any static web server can serve as it is). Its resources are
# the plain build's, the picture puzzles' pictures made smaller (scripts/web-assets).
WEB_BUILD ?= build-web
# Debian's emcc runs on Node.js and needs Debian's own folder of JavaScript modules.
WEB_ENV = NODE_PATH=/usr/share/nodejs

.PHONY: all deps build run test test-plain bench fuzz format format-check clean bot-game web web-test mutate

all: build

deps:
	@bash scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DVELKORO_WERROR=$(WERROR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

# Only the program and what it reads at run time (its resources, pictures and catalogue), none
# of the tests and benchmarks `make build` adds.
run: deps
	cmake -S . -B $(BUILD) -G Ninja -DVELKORO_WERROR=$(WERROR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS) --target velkoro
	./$(BUILD)/velkoro $(RUN_ARGS)

test: deps
	cmake -S . -B $(TEST_BUILD) -G Ninja -DVELKORO_WERROR=$(WERROR) -DCMAKE_BUILD_TYPE=Debug -DVELKORO_SANITIZE=$(SANITIZE) \
	  -DVELKORO_UNITY=$(UNITY)
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

test-plain: deps
	cmake -S . -B $(PLAIN_BUILD) -G Ninja -DVELKORO_WERROR=$(WERROR) -DCMAKE_BUILD_TYPE=Debug -DVELKORO_SANITIZE=0 -DVELKORO_UNITY=$(UNITY)
	cmake --build $(PLAIN_BUILD) -j $(JOBS) --target velkoro_res velkoro_pictures velkoro_catalogue $(PLAIN_TESTS)
	cd $(PLAIN_BUILD) && ctest --output-on-failure -j $(JOBS) \
	  -L '^($(shell echo $(PLAIN_TESTS) | tr ' ' '|'))$$'

web: deps
	cmake -S . -B $(PLAIN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELKORO_SANITIZE=0 -DVELKORO_UNITY=$(UNITY)
	cmake --build $(PLAIN_BUILD) -j $(JOBS) --target velkoro_res velkoro_pictures velkoro_catalogue
	$(WEB_ENV) scripts/web-libs $(WEB_BUILD) $(JOBS)
	python3 scripts/web-assets $(PLAIN_BUILD)/assets $(WEB_BUILD)/assets $(WEB_BUILD)/assets.stamp
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD)/game -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DVELKORO_TESTS=OFF -DVELKORO_BENCH=OFF -DVELKORO_UNITY=$(UNITY) \
	  -DVELKORO_WEB_SYSROOT=$(abspath $(WEB_BUILD))/sysroot \
	  -DVELKORO_WEB_ASSETS=$(abspath $(WEB_BUILD))/assets -DVELKORO_WEB_SITE=$(abspath $(WEB_BUILD))
	$(WEB_ENV) cmake --build $(WEB_BUILD)/game -j $(JOBS)
	python3 scripts/web-page $(WEB_BUILD) $(PLAIN_BUILD)/assets

# The browser build in Debian's Chromium as a phone (tests/web/web_test.js), against the plain
# build's native program and velkoro-tool, with puppeteer-core from the npm registry at the version
# of the committed lock file. WEB_TEST_ARGS=--figures adds the README's slower figures (a busy
# level's frames, the tab's memory after ten levels played).
WEB_TEST_ARGS ?=
web-test: web
	cmake --build $(PLAIN_BUILD) -j $(JOBS) --target velkoro velkoro-tool
	cd tests/web && npm ci --no-audit --no-fund --loglevel=error
	node tests/web/web_test.js $(WEB_BUILD) $(PLAIN_BUILD)/velkoro-tool $(PLAIN_BUILD)/velkoro \
	  $(WEB_BUILD)/test $(WEB_TEST_ARGS)

# The whole game played by the player bot from the main menu on imitated Android and iOS at once,
# in the sanitizer build; the figures and the reports land in $(TEST_BUILD)/bot-game/.
bot-game: deps
	cmake -S . -B $(TEST_BUILD) -G Ninja -DVELKORO_WERROR=$(WERROR) -DCMAKE_BUILD_TYPE=Debug -DVELKORO_SANITIZE=$(SANITIZE)
	cmake --build $(TEST_BUILD) -j $(JOBS) --target velkoro
	scripts/bot-game $(TEST_BUILD)/velkoro $(TEST_BUILD)/bot-game

# The whole suite, one table (bench/suite.py; BENCH_ARGS=--quick for a short check run).
BENCH_ARGS ?=
bench: build
	python3 bench/suite.py $(BUILD) $(BENCH_ARGS)

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DVELKORO_WERROR=$(WERROR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVELKORO_FUZZ=ON -DVELKORO_TESTS=OFF -DVELKORO_BENCH=OFF
	cmake --build $(FUZZ_BUILD) --target velkoro_fuzz -j $(JOBS)
	python3 tests/fuzz/make_seeds.py . $(FUZZ_BUILD)/seeds
	bash tests/fuzz/run_fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_RUNS) $(FUZZ_TARGETS)

mutate: deps
	@test -n "$(FILES)" || { echo "make mutate FILES=\"rules/puzzle/record.cpp ...\""; exit 2; }
	python3 scripts/mutate --build $(MUTATE_BUILD) --jobs $(JOBS) $(MUTATE_ARGS) $(FILES)

# Every C++ source of the repository, in the style of .clang-format: `make format` applies it,
# `make format-check` (run by CI) fails on the first file that differs.
FORMAT_DIRS = engine rules views platform play game desktop tools tests bench res
format:
	find $(FORMAT_DIRS) \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 -r clang-format -i

format-check:
	find $(FORMAT_DIRS) \( -name '*.cpp' -o -name '*.h' \) -print0 | \
	  xargs -0 -r clang-format --dry-run --Werror

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
