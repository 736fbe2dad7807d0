# Sourced by the build scripts: sets `toolchain_args`, the CMake arguments that make a build faster with what this
# machine has. ccache when installed (a second build of the same sources is mostly cache hits) and the fastest
# linker found (mold, then lld); a machine with neither builds the same, only slower.
toolchain_args=()
if command -v ccache > /dev/null; then
    # The tests' sources use a precompiled header, which ccache caches only when told to trust it.
    launcher="env;CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime;ccache"
    toolchain_args+=("-DCMAKE_C_COMPILER_LAUNCHER=$launcher" "-DCMAKE_CXX_COMPILER_LAUNCHER=$launcher")
fi
for linker in mold lld; do
    if command -v "ld.$linker" > /dev/null; then
        toolchain_args+=("-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=$linker" "-DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=$linker")
        break
    fi
done
