# Thin wrapper over scripts/ and CMake. `make run` and `make test` are the two set-up commands.
BUILD      ?= build
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
LEAGUE     ?= demo-league
CMAKE_ARGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: deps build run test test-sanitize bench soak format clean

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)

# Starts the program in a league folder holding a demo season; existing files are kept.
run: build
	@mkdir -p $(LEAGUE)
	@for f in SummerSession.mdb SpringSession.mdb FallSession.mdb; do \
	  [ -e $(LEAGUE)/$$f ] || { $(BUILD)/src/tallowby-sessions demo $(LEAGUE) && break; }; \
	done
	cd $(LEAGUE) && ../$(BUILD)/src/tallowby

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
	cmake --build $(BUILD) -j $(JOBS) --target tallowby-bench
	QT_QPA_PLATFORM=offscreen $(BUILD)/bench/tallowby-bench
	@echo; echo "Start-up to a shown Select Session dialog, beside a bare window:"
	QT_QPA_PLATFORM=offscreen hyperfine -N --warmup 3 --runs 30 \
	  $(BUILD)/bench/tallowby-startup $(BUILD)/bench/bare-window

format:
	find src tools tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize
