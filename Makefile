# The two commands of the README: `make demo` and `make test`.
BUILD ?= build
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

.PHONY: test tools
# Installs what the build and the tests need and this machine lacks.
tools:
	@scripts/ensure-tools.sh

test: tools
	cmake -S . -B $(BUILD)/test $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DPELLASTROVIN_SANITIZE=ON
	cmake --build $(BUILD)/test
	cd $(BUILD)/test && ctest --output-on-failure

.PHONY: demo
# Builds the program, writes a sample log dated in the months before today into a scratch
# directory, and runs the program there.
demo: tools
	cmake -S . -B $(BUILD)/release $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DPELLASTROVIN_TESTS=OFF
	cmake --build $(BUILD)/release --target pellastrovin
	mkdir -p $(BUILD)/demo
	python3 scripts/demo-log.py > $(BUILD)/demo/IFR.DAT
	cd $(BUILD)/demo && ../release/pellastrovin
