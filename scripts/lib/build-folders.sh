# Sourced by the scripts: the two build folders, build/ (32-bit, the shipped program) and
# build64/ (64-bit), unless BUILD_DIR and BUILD_DIR64 name others.
build32=${BUILD_DIR:-build}
build64=${BUILD_DIR64:-build64}
