# make run   — install what is missing, build, start the editor
# make test  — install what is missing, build, run every test
BUILD_DIR ?= build
JOBS ?= 2

.PHONY: deps configure build run test bench package clean

deps:
	scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/quintavelio-mini

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure

bench: build
	./$(BUILD_DIR)/bench/qm_bench

package: build
	cd $(BUILD_DIR) && cpack

clean:
	rm -rf $(BUILD_DIR)
