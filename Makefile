# The front door: `make run` starts the program here, `make test` runs every test.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build run test debug-test bench format clean

all: build

build:
	@test -f build/CMakeCache.txt || cmake --preset default
	cmake --build --preset default -j $(JOBS)

run: build
	./build/songbin

test: build
	ctest --preset default

debug-test:
	@test -f build-debug/CMakeCache.txt || cmake --preset debug
	cmake --build --preset debug -j $(JOBS)
	ctest --preset debug

bench: build
	./build/songbin_bench

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-debug
