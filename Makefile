# The two commands of the README: `make demo` and `make test`.
BUILD ?= build
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

.PHONY: test tools
tools:
	@scripts/ensure-tools.sh

test: tools
	cmake -S . -B $(BUILD)/test $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DPELLASTROVIN_SANITIZE=ON
	cmake --build $(BUILD)/test
	cd $(BUILD)/test && ctest --output-on-failure
