# Thin wrapper over scripts/ and CMake. `make run` and `make test` are the two set-up commands.
BUILD      ?= build
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
LEAGUE     ?= demo-league
CMAKE_ARGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: deps build run test test-sanitize bench soak fuzz-import fuzz-sessions format check-format clean package

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)

# Builds only the program and its tool, then starts it in a league folder holding a demo season;
# existing files are kept.
run: deps
	cmake -S . -B $(BUILD) $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS) --target tallowby tallowby-sessions
	@mkdir -p $(LEAGUE)
	@for f in SummerSession.mdb SpringSession.mdb FallSession.mdb; do \
	  [ -e $(LEAGUE)/$$f ] || missing=1; \
	done; \
	if [ -n "$$missing" ]; then $(BUILD)/src/tallowby-sessions demo $(LEAGUE) || true; fi
	@# A folder made before the scoring form came in every format gets the forms it lacks; init
	@# keeps every file there (and says so, which is not news here).
	@$(BUILD)/src/tallowby-sessions init $(LEAGUE) >/dev/null 2>&1 || true
	cd $(LEAGUE) && $(abspath $(BUILD))/src/tallowby

test: build
	@scripts/print-server || true
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

test-sanitize: deps
	cmake -S . -B $(BUILD)-sanitize -DCMAKE_BUILD_TYPE=Debug -DTALLOWBY_SANITIZE=ON
	cmake --build $(BUILD)-sanitize -j $(JOBS)
	cd $(BUILD)-sanitize && QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

bench: build
	@command -v hyperfine >/dev/null || scripts/install-deps hyperfine
	cmake --build $(BUILD) -j $(JOBS) --target tallowby-bench tallowby-bench-matchnight \
	  tallowby-bench-growth tallowby-bench-lineup tallowby-bench-careers bare-dialog
	QT_QPA_PLATFORM=offscreen $(BUILD)/bench/tallowby-bench
	@echo; echo "The Match Night form:"
	QT_QPA_PLATFORM=offscreen $(BUILD)/bench/tallowby-bench-matchnight
	@echo; echo "Line-up night:"
	QT_QPA_PLATFORM=offscreen $(BUILD)/bench/tallowby-bench-lineup
	@echo; echo "The Player Careers window:"
	QT_QPA_PLATFORM=offscreen $(BUILD)/bench/tallowby-bench-careers
	@echo; echo "Start-up to a shown Select Session dialog, beside a bare window and a bare dialog"
	@echo "with the same texts (the toolkit's own cost of loading fonts and drawing text):"
	QT_QPA_PLATFORM=offscreen hyperfine -N --warmup 3 --runs 30 \
	  $(BUILD)/bench/tallowby-startup $(BUILD)/bench/bare-window $(BUILD)/bench/bare-dialog
	@echo; echo "Growth with the records (leagues kept under $${TMPDIR:-/tmp}/tallowby-bench-leagues):"
	QT_QPA_PLATFORM=offscreen $(BUILD)/bench/tallowby-bench-growth

# Random use against the model at length: 500 sequences from a new first seed each run
# (SOAK_SEED=n repeats a run; a failure prints the seed of its sequence). QtTest stops a test
# function after 5 minutes by default; 500 sequences take longer on a busy machine.
SOAK_SEQUENCES ?= 500
SOAK_SEED      ?= $(shell date +%s)
soak: deps
	cmake -S . -B $(BUILD) $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS) --target test_drill_random
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 QTEST_FUNCTION_TIMEOUT=7200000 \
	  TALLOWBY_DRILL_SEQUENCES=$(SOAK_SEQUENCES) TALLOWBY_DRILL_SEED=$(SOAK_SEED) \
	  tests/test_drill_random

# The import of old-format files over mutated copies of the test fixtures: counts by outcome,
# and a failure on any crash, hang, flood of messages or file touched that should not be.
FUZZ_COUNT    ?= 2000
FUZZ_SEED     ?= $(shell date +%s)
FUZZ_FIXTURES ?= tests/fixtures/old-format
fuzz-import: deps
	cmake -S . -B $(BUILD) $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS) --target tallowby-sessions
	scripts/fuzz-import --tool $(BUILD)/src/tallowby-sessions --fixtures $(FUZZ_FIXTURES) \
	  --count $(FUZZ_COUNT) --seed $(FUZZ_SEED)

# Damaged session files used the way a person does (open, views, figures, reports, overview,
# export, backup) and exported by the tool: counts by outcome, and a failure on any crash, hang,
# touched file, bare engine text or export that disagrees with the window. With
# FUZZ_BUILD=$(BUILD)-sanitize it runs the sanitizer build's programs.
FUZZ_SESSIONS_COUNT ?= 1000
FUZZ_BUILD          ?= $(BUILD)
fuzz-sessions: deps
	[ -f $(FUZZ_BUILD)/CMakeCache.txt ] || cmake -S . -B $(FUZZ_BUILD) $(CMAKE_ARGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target tallowby-sessions session-probe
	ASAN_OPTIONS=detect_leaks=0 scripts/fuzz-sessions --probe $(FUZZ_BUILD)/tests/session-probe \
	  --tool $(FUZZ_BUILD)/src/tallowby-sessions --count $(FUZZ_SESSIONS_COUNT) --seed $(FUZZ_SEED)

# The Debian package, from a hardened build of its own without the tests; the .deb lands in
# $(BUILD)-package/. Where lintian is installed it checks the package, and an error or a warning
# fails the target (what remains at the info level is listed).
package: deps
	cmake -S . -B $(BUILD)-package $(CMAKE_ARGS) -DBUILD_TESTING=OFF -DTALLOWBY_HARDENING=ON
	cmake --build $(BUILD)-package -j $(JOBS) --target package
	@if command -v lintian >/dev/null; then \
	  lintian -I -E --pedantic --fail-on error,warning $(BUILD)-package/tallowby_*.deb; \
	else echo "lintian is not installed: the package was not checked."; fi

format:
	find src tools tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

check-format: deps
	@scripts/check-format

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize $(BUILD)-package
