# Glimmerhaven: make demo (the demo show), make test (what CI runs), make bench.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS := -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(if $(CI),-DGH_WERROR=ON,)

.PHONY: deps configure build test bench demo clean

deps:
	@scripts/install-deps

configure: deps
	@mkdir -p $(BUILD) && cmake -S . -B $(BUILD) $(CMAKE_FLAGS) > $(BUILD)/configure.log 2>&1 || { cat $(BUILD)/configure.log; exit 1; }

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# In CI the whole suite runs a second time, built with the address and undefined-behaviour sanitizers.
test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300
	@$(if $(CI),scripts/sanitized-test $(BUILD)-sanitize $(JOBS) $(if $(CI),-DGH_WERROR=ON,),true)

demo: build
	@scripts/run-demo $(BUILD)

bench: build
	@cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@$(BUILD)/bench/benchmarks

clean:
	rm -rf $(BUILD)
