# make run           — install what is missing, build, start the editor
# make test          — install what is missing, build, run every test
# make test-sanitize — the tests again, built with AddressSanitizer and UndefinedBehaviorSanitizer
# make fuzz          — build the fuzz targets with clang and run each FUZZ_SECONDS (default 60)
# make test-cluster  — batch shards through a one-node Slurm started on this machine (root)
# make soak          — the editor's random-input test with new seeds for SECONDS (default 600),
#                      in BUILD_DIR (build-asan for the sanitizers); SOAK_STEPS inputs a run
BUILD_DIR ?= build
SANITIZE_DIR ?= build-asan
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
SECONDS ?= 600
SOAK_STEPS ?=
JOBS ?= 2

.PHONY: deps configure build run test bench package test-sanitize test-cluster fuzz soak clean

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

test-sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Release -DQM_SANITIZE=ON -DQM_BUILD_BENCH=OFF
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:check_initialization_order=1 \
	  UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure

test-cluster: build
	scripts/install-deps.sh --cluster
	scripts/test-cluster.sh $(BUILD_DIR)/quintavelio-mini

fuzz:
	scripts/install-deps.sh --fuzz
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=Release -DQM_FUZZ=ON \
	  -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCH=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS)
	fuzz/run.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

soak: deps
	test -f $(BUILD_DIR)/CMakeCache.txt || cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release \
	  $(if $(filter $(SANITIZE_DIR),$(BUILD_DIR)),-DQM_SANITIZE=ON -DQM_BUILD_BENCH=OFF)
	cmake --build $(BUILD_DIR) --target test_editor -j $(JOBS)
	scripts/soak.sh $(BUILD_DIR) $(SECONDS) $(SOAK_STEPS)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR)
