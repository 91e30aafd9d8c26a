# libFuzzer build (clang only): every library is built with coverage hooks and the address and
# undefined-behaviour checkers, so the fuzzer sees into the loaders it drives; the targets in
# fuzz/ link the fuzzer's own main.
if(NOT HEROGATE_FUZZ)
    return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "HEROGATE_FUZZ needs clang (use the fuzz preset)")
endif()
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_FLAGS "-fsanitize=fuzzer")
check_cxx_source_compiles([[
#include <cstddef>
#include <cstdint>
extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }
]] HEROGATE_HAVE_LIBFUZZER)
unset(CMAKE_REQUIRED_FLAGS)
if(NOT HEROGATE_HAVE_LIBFUZZER)
    message(FATAL_ERROR "clang cannot link -fsanitize=fuzzer: run scripts/install-deps.sh fuzz")
endif()
# clang 14 cannot assemble its function-type check together with the fuzzer's coverage hooks
# ("Cannot represent a difference across sections"), so that one check is left out.
set(HEROGATE_FUZZ_SANITIZERS -fsanitize=address,undefined -fno-sanitize=function
    -fno-sanitize-recover=undefined)
add_compile_options(-fsanitize=fuzzer-no-link ${HEROGATE_FUZZ_SANITIZERS} -fno-omit-frame-pointer)
add_link_options(${HEROGATE_FUZZ_SANITIZERS})
