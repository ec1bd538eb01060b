# The front door: `make run` starts the program here, `make test` runs every test. Both check
# the build dependencies first (scripts/build-deps, shared with .ci/run).
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local

.PHONY: all deps build run test debug-test bench install package format clean

all: build

deps:
	@scripts/build-deps

build: deps
	@test -f build/CMakeCache.txt || cmake --preset default
	cmake --build --preset default -j $(JOBS)

run: build
	./build/songbin

test: build
	ctest --preset default

debug-test: deps
	@test -f build-debug/CMakeCache.txt || cmake --preset debug
	cmake --build --preset debug -j $(JOBS)
	ctest --preset debug

bench: build
	./build/songbin_bench

# songbin and songbin-csv in PREFIX/bin, their man pages in PREFIX/share/man.
install: build
	cmake --install build --prefix "$(PREFIX)"

# A Debian package, songbin_VERSION_ARCH.deb, in build/; its dependencies from dpkg-shlibdeps.
package: build
	cd build && cpack -G DEB
	@ls build/songbin_*.deb

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-debug
