# The front door: `make run` starts the program here, `make test` runs every test. Each checks
# the packages it needs first (scripts/build-deps, shared with .ci/run): `make run` and
# `make build` those of the two programs, `make test` those of the tests as well. `make install`
# checks none: it needs only what the programs need, and builds only them when they are not built
# yet.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local

.PHONY: all deps build run test debug-test bench bench-compare fuzz install uninstall package format clean

all: build

deps:
	@scripts/build-deps

configured = test -f build/CMakeCache.txt || cmake --preset default

# Everything the configured tree holds: the programs, and the tests where GoogleTest is installed.
build: deps
	@$(configured)
	cmake --build --preset default -j $(JOBS)

# The two programs only, then songbin in this terminal.
PROGRAMS = songbin songbin-csv
run: deps
	@$(configured)
	cmake --build --preset default -j $(JOBS) --target $(PROGRAMS)
	./build/songbin

# The test packages first, then configured again: a tree first configured by `make run` on a
# machine without GoogleTest has no tests in it until cmake finds it.
test:
	@scripts/build-deps --tests
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS)
	ctest --preset default

debug-test:
	@scripts/build-deps --tests
	@test -f build-debug/CMakeCache.txt || cmake --preset debug
	cmake --build --preset debug -j $(JOBS)
	ctest --preset debug

# Each fuzz target for FUZZ_SECONDS (with clang); new inputs go to build-fuzz/corpus/, findings to
# build-fuzz/ (keep one that found a fault in tests/fuzz/<target>/, where make test replays it).
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = key_input data_file value_text music_tags csv_reading
fuzz:
	@test -f build-fuzz/CMakeCache.txt || cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p build-fuzz/corpus/$$t; \
	  echo "== fuzz_$$t for $(FUZZ_SECONDS) s"; \
	  ./build-fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 -print_final_stats=1 \
	    -artifact_prefix=build-fuzz/$$t- build-fuzz/corpus/$$t tests/fuzz/$$t || exit 1; \
	done

bench:
	@scripts/build-deps --tests
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS) --target songbin_bench
	./build/songbin_bench

# This tree's benchmarks against BASE's, built in build-compare/ (build/ stays this tree's), run
# alternately and compared by Google Benchmark's compare.py with its U test:
#   make bench-compare BASE=<commit> [FILTER=<regex of benchmark names>] [ROUNDS=3] [REPS=3]
bench-compare:
	@test -n "$(BASE)" || { echo "usage: make bench-compare BASE=<commit>"; exit 1; }
	@scripts/build-deps --bench
	@scripts/bench-compare "$(BASE)" "$(or $(FILTER),.)"

# songbin and songbin-csv in PREFIX/bin (stripped), their man pages in PREFIX/share/man, the
# README, licence and changelog in PREFIX/share/doc/songbin. What went where is kept in
# build/installed-files.txt: the files, then the folders the install made (scripts/install);
# `make uninstall` removes those files, and those folders where they are empty.
INSTALL_TARGETS = $(PROGRAMS) man_pages changelog
install:
	@$(configured)
	cmake --build --preset default -j $(JOBS) --target $(INSTALL_TARGETS)
	@scripts/install "$(PREFIX)"

uninstall:
	@test -f build/installed-files.txt || { echo "nothing installed from this tree"; exit 1; }
	@while IFS= read -r f || [ -n "$$f" ]; do \
	  case $$f in \
	    */) rmdir -v "$$f" 2>/dev/null || true ;; \
	    ?*) rm -fv "$$f" ;; \
	  esac; \
	done < build/installed-files.txt
	@rm -f build/installed-files.txt

# A Debian package, songbin_VERSION_ARCH.deb (songbin_1.3.0_amd64.deb on a PC), in build/; its
# dependencies from dpkg-shlibdeps.
package:
	@scripts/build-deps --package
	@$(configured)
	cmake --build --preset default -j $(JOBS)
	cd build && cpack -G DEB
	@ls build/songbin_*.deb

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-debug build-fuzz
