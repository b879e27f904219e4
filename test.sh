#!/usr/bin/env bash
# Installs what is missing, builds the game and every test, and runs them all under a virtual display with the
# null audio driver. Exits non-zero when anything fails.
#
# With an argument it runs one of the reliability checks instead (each installs what it needs too):
#   --sanitize        the whole suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/);
#                     any report, leaks included, fails the run
#   --fuzz [SECONDS]  the level-image fuzzer over the map loader (build-fuzz/), 60 seconds unless told otherwise, the
#                     level source fuzzer over the source reader as long, then the replay-file fuzzer over the replay
#                     reader, the world-pack fuzzer over the pack reader, the world-archive fuzzer over the
#                     world file reader, the world-index fuzzer over the index reader and the saved-game fuzzer
#                     over its reader, each for half as long
#   --valgrind        a scripted run of the real frame step under memcheck, on the plain build (build/)
set -euo pipefail
cd "$(dirname "$0")"

# Leaks that the sanitizers find in the display, GL and audio libraries are theirs to mend, not ours.
readonly LEAK_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
# The GL driver is unloaded before the leak check runs, and its leaks would then carry no library name to be
# suppressed by; a program that starts with the driver preloaded keeps it mapped to the end.
readonly GL_DRIVER=/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so

# Runs the tests of one build folder, one per core at a time, on one virtual display. Each test runs once: one that
# fails has a cause to mend.
run_tests() {
    tools/on-virtual-display.sh ctest --test-dir "$1" --output-on-failure -j"$(nproc)"
}

sanitize() {
    tools/install-deps.sh libgl1-mesa-dri
    export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
    export LSAN_OPTIONS="$LEAK_OPTIONS"
    # Every test program (and the test listing) starts with the GL driver loaded.
    local preload="LD_PRELOAD=$(gcc -print-file-name=libasan.so) $GL_DRIVER"
    # The game and all its tests; the asset tools are offline generators and stay out of this build.
    cmake -S . -B build-asan -DPELLIMOR_TESTS=ON -DPELLIMOR_TOOLS=OFF -DPELLIMOR_SANITIZE=ON \
        "-DCMAKE_CROSSCOMPILING_EMULATOR=env;$preload" >/dev/null
    cmake --build build-asan -j"$(nproc)"
    export ALSOFT_DRIVERS=null
    run_tests build-asan
}

fuzz() {
    local seconds="${1:-60}"
    tools/install-deps.sh clang libclang-rt-14-dev libgl1-mesa-dri
    cmake -S fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ >/dev/null
    cmake --build build-fuzz -j"$(nproc)"
    # New inputs go to found/, never into the committed seeds; a crash is written to crashes/.
    mkdir -p build-fuzz/found build-fuzz/crashes
    # A header may claim any size. The image library asks for the whole picture at once; past 64 MiB (nearly twice
    # the shipped level) the allocation fails as it would on a small machine, the library reports the file
    # unreadable, and the target checks that the loader then creates nothing.
    export ASAN_OPTIONS="allocator_may_return_null=1:max_allocation_size_mb=64:detect_leaks=1"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
    export LSAN_OPTIONS="$LEAK_OPTIONS"
    export ALSOFT_DRIVERS=null
    # clang links its sanitizer runtime into each fuzzer, so only the GL driver is preloaded.
    tools/on-virtual-display.sh env LD_PRELOAD="$GL_DRIVER" build-fuzz/level_image_fuzzer \
        -max_total_time="$seconds" -seed=1 -timeout=30 -rss_limit_mb=2048 -malloc_limit_mb=2048 -max_len=16384 \
        -dict=fuzz/level_image.dict -close_fd_mask=3 -print_final_stats=1 \
        -artifact_prefix=build-fuzz/crashes/ build-fuzz/found fuzz/corpus
    # The level source reader, with the writer, the image and the level check that take what it reads. The check
    # builds the game's items, whose textures need the GL driver. The memory bound is the tool's (300 MB) with room
    # for the sanitizers' own.
    mkdir -p build-fuzz/found-source
    tools/on-virtual-display.sh env LD_PRELOAD="$GL_DRIVER" build-fuzz/level_source_fuzzer \
        -max_total_time="$seconds" -seed=1 -timeout=10 -rss_limit_mb=1024 -malloc_limit_mb=256 \
        -max_len=65536 -dict=fuzz/level_source.dict -close_fd_mask=3 -print_final_stats=1 \
        -artifact_prefix=build-fuzz/crashes/source- build-fuzz/found-source fuzz/source-corpus
    # The replay reader: half as long, since text parsing covers its ground quickly.
    mkdir -p build-fuzz/found-replay
    build-fuzz/replay_fuzzer -max_total_time="$(( (seconds + 1) / 2 ))" -seed=1 -timeout=10 -rss_limit_mb=2048 \
        -max_len=4096 -print_final_stats=1 -artifact_prefix=build-fuzz/crashes/replay- \
        build-fuzz/found-replay fuzz/replay-corpus
    # The world pack reader: text too, half as long, over a pack folder of hostile files the fuzzer makes itself.
    mkdir -p build-fuzz/found-world-pack
    build-fuzz/world_pack_fuzzer -max_total_time="$(( (seconds + 1) / 2 ))" -seed=1 -timeout=10 -rss_limit_mb=2048 \
        -max_len=8192 -dict=fuzz/world_pack.dict -print_final_stats=1 -artifact_prefix=build-fuzz/crashes/world-pack- \
        build-fuzz/found-world-pack fuzz/world-pack-corpus
    # The world file reader: archives, half as long, from seeds made by fuzz/make_world_seeds.py.
    mkdir -p build-fuzz/found-world-archive
    build-fuzz/world_archive_fuzzer -max_total_time="$(( (seconds + 1) / 2 ))" -seed=1 -timeout=10 \
        -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 -artifact_prefix=build-fuzz/crashes/world-archive- \
        build-fuzz/found-world-archive fuzz/world-archive-corpus
    # The world index reader and its signature check: text, half as long.
    mkdir -p build-fuzz/found-world-index
    build-fuzz/world_index_fuzzer -max_total_time="$(( (seconds + 1) / 2 ))" -seed=1 -timeout=10 -rss_limit_mb=2048 \
        -max_len=8192 -print_final_stats=1 -artifact_prefix=build-fuzz/crashes/world-index- \
        build-fuzz/found-world-index fuzz/world-index-corpus
    # The saved game's reader: its header lines, then a recording, half as long.
    mkdir -p build-fuzz/found-saved-game
    build-fuzz/saved_game_fuzzer -max_total_time="$(( (seconds + 1) / 2 ))" -seed=1 -timeout=10 -rss_limit_mb=2048 \
        -max_len=4096 -print_final_stats=1 -artifact_prefix=build-fuzz/crashes/saved-game- \
        build-fuzz/found-saved-game fuzz/saved-game-corpus
}

memcheck() {
    tools/install-deps.sh valgrind
    cmake -S . -B build -DPELLIMOR_TESTS=ON >/dev/null
    cmake --build build -j"$(nproc)" --target pellimor_tests
    export ALSOFT_DRIVERS=null
    # Only invalid reads and writes and definite leaks count; the GL driver's own findings are suppressed by
    # library name in the suppressions file (debug info is kept so that a driver unloaded at exit is still named
    # in its leak stacks). The walk through every screen runs on a one-pixel level: under the
    # checker, decoding the shipped level image at every reset would take many minutes.
    tools/on-virtual-display.sh valgrind --tool=memcheck --error-exitcode=1 --undef-value-errors=no \
        --keep-debuginfo=yes --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite \
        --suppressions=tests/reliability/valgrind.supp \
        build/tests/pellimor_tests --gtest_filter='*DamagedAssets*/OnePixelLevel'
}

case "${1:-}" in
"") ;;
--sanitize) sanitize; exit ;;
--fuzz) fuzz "${2:-}"; exit ;;
--valgrind) memcheck; exit ;;
*) echo "usage: $0 [--sanitize | --fuzz [SECONDS] | --valgrind]" >&2; exit 2 ;;
esac

tools/install-deps.sh
# One dialect: a C++ file that clang-format would change fails the run before anything is built.
tools/check-format.sh
cmake -S . -B build -DPELLIMOR_TESTS=ON -DPELLIMOR_TOOLS=ON -DPELLIMOR_SANITIZE=OFF >/dev/null
cmake --build build -j"$(nproc)"

export ALSOFT_DRIVERS=null
run_tests build
