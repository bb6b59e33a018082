# The two commands of the README, and what they need.
JOBS ?= $(shell nproc)
TEST_BUILD := build/test
RUN_BUILD := build/run

.PHONY: setup test run build-test build-run clean

setup:
	./scripts/setup.sh

build-test: setup
	cmake -S . -B $(TEST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBREVIK_SANITIZE=ON
	cmake --build $(TEST_BUILD) -j $(JOBS)

test: build-test
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

build-run: setup
	cmake -S . -B $(RUN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(RUN_BUILD) -j $(JOBS)

# The client with the tax office stand-in on loopback beside it; the stand-in
# stops when the client does.
run: build-run
	@$(RUN_BUILD)/stage/taxoffice --port 7301 & office=$$!; \
	trap 'kill $$office 2>/dev/null' EXIT INT TERM; \
	$(RUN_BUILD)/stage/brevik

clean:
	rm -rf build
