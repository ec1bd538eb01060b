# The front door: `make run` starts the program here, `make test` runs every test. Both check
# the build dependencies first (scripts/build-deps, shared with .ci/run). `make install` does
# not: it needs only what the programs need, and builds only them when they are not built yet.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local

.PHONY: all deps build run test debug-test bench bench-compare fuzz install uninstall package format clean

all: build

deps:
	@scripts/build-deps

build: deps
	@test -f build/CMakeCache.txt || cmake --preset default
	cmake --build --preset default -j $(JOBS)

run: build
	./build/songbin

test: build
	@scripts/build-deps --tests
	ctest --preset default

debug-test:
	@scripts/build-deps --tests
	@test -f build-debug/CMakeCache.txt || cmake --preset debug
	cmake --build --preset debug -j $(JOBS)
	ctest --preset debug

# Each fuzz target for FUZZ_SECONDS (with clang); new inputs go to build-fuzz/corpus/, findings to
# build-fuzz/ (keep one that found a fault in tests/fuzz/<target>/, where make test replays it).
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = key_input data_file value_text
fuzz:
	@test -f build-fuzz/CMakeCache.txt || cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p build-fuzz/corpus/$$t; \
	  echo "== fuzz_$$t for $(FUZZ_SECONDS) s"; \
	  ./build-fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 -print_final_stats=1 \
	    -artifact_prefix=build-fuzz/$$t- build-fuzz/corpus/$$t tests/fuzz/$$t || exit 1; \
	done

bench: build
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
# build/installed-files.txt (a copy of cmake's install manifest, which `make package` would
# overwrite), and `make uninstall` removes exactly that.
INSTALL_TARGETS = songbin songbin-csv man_pages changelog
install:
	@test -f build/CMakeCache.txt || cmake --preset default
	cmake --build --preset default -j $(JOBS) --target $(INSTALL_TARGETS)
	cmake --install build --prefix "$(PREFIX)" --strip
	cp build/install_manifest.txt build/installed-files.txt

uninstall:
	@test -f build/installed-files.txt || { echo "nothing installed from this tree"; exit 1; }
	@while IFS= read -r f || [ -n "$$f" ]; do \
	  rm -fv "$$f"; \
	  case $$f in */share/doc/songbin/*) rmdir "$${f%/*}" 2>/dev/null || true ;; esac; \
	done < build/installed-files.txt
	@rm -f build/installed-files.txt

# A Debian package, songbin_VERSION_ARCH.deb, in build/; its dependencies from dpkg-shlibdeps.
package: build
	cd build && cpack -G DEB
	@ls build/songbin_*.deb

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-debug build-fuzz
