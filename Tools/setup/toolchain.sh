# Sourced by the build scripts: sets `toolchain_args`, the CMake arguments that make a build faster with what this
# machine has. ccache when installed (a second build of the same sources is mostly cache hits) and the fastest
# linker found (mold, then lld); a machine with neither builds the same, only slower.
toolchain_args=()
if command -v ccache > /dev/null; then
    toolchain_args+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
for linker in mold lld; do
    if command -v "ld.$linker" > /dev/null; then
        toolchain_args+=("-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=$linker" "-DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=$linker")
        break
    fi
done
