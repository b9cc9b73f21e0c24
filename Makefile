# Glimmerhaven: make demo (the demo show), make test (what CI runs), make bench.
BUILD ?= build
JOBS ?= $(shell nproc)
# CI runs each fuzz target for 30 s; make fuzz for FUZZ_SECONDS (60 unless told).
CMAKE_FLAGS := -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(if $(CI),-DGH_WERROR=ON -DGH_FUZZ_SECONDS=30,)
FUZZ_SECONDS ?= 60

.PHONY: deps configure build test fuzz bench demo clean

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

# Every fuzz target for FUZZ_SECONDS from its seed corpus; fails on a crash, leak, hang or growth.
fuzz: build
	@cd $(BUILD) && FUZZ_SECONDS=$(FUZZ_SECONDS) ctest --output-on-failure -j $(JOBS) -R '^fuzz\.' --timeout $$(( $(FUZZ_SECONDS) + 240 ))

demo: build
	@scripts/run-demo $(BUILD)

# The benchmarks against their floors, then the side-by-side run against feh on a 1920 x 1080 and on
# a 3840 x 2160 X server, one 1920 x 1080 monitor against two, and the time from /S to a locked screen against xsecurelock (bench/peers;
# feh, xsecurelock and GNU time are benchmark dependencies, not test ones).
bench: build
	@scripts/install-bench-deps
	@cmake --build $(BUILD) -j $(JOBS) --target benchmarks peers
	@$(BUILD)/bench/benchmarks
	@scripts/with-xvfb --size 1920x1080 bench/peers/peers.sh $(BUILD)
	@scripts/with-xvfb --size 3840x2160 bench/peers/peers.sh $(BUILD)
	@scripts/with-xvfb --size 3840x1080 bench/peers/screens.sh $(BUILD)
	@scripts/with-xvfb --size 1920x1080 bench/peers/cover_time.sh $(BUILD)

clean:
	rm -rf $(BUILD)
