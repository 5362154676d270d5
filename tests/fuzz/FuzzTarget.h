#pragma once

// One fuzz target per reader of external input. A target is written once with
// KC_FUZZ_TARGET(Name) { ... } and serves twice: built with KC_FUZZ_ENTRY it
// is the libFuzzer entry point of its own fuzzing program; without it, its
// function KcFuzzName joins the test program, which replays the stored inputs
// of tests/data/fuzz/Name/ (the seed corpus and every input that ever failed).
//
// A target returns quietly when the reader refuses the input with its error,
// and calls FuzzCheck for what must hold whatever the input.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

// What a target found broken: the fuzzing program aborts on it (libFuzzer
// keeps the input), the replay test reports it as a failure.
class FuzzViolation : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

inline void FuzzCheck(bool condition, const std::string &what)
{
    if (!condition)
        throw FuzzViolation(what);
}

using KcFuzzFunction = int (*)(const std::uint8_t *data, std::size_t size);

#ifdef KC_FUZZ_ENTRY
#include <cstdio>
#include <cstdlib>
#define KC_FUZZ_ENTRY_POINT(name)                                                                                   \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)                               \
    {                                                                                                               \
        try {                                                                                                       \
            return KcFuzz##name(data, size);                                                                        \
        } catch (const FuzzViolation &violation) {                                                                  \
            std::fprintf(stderr, "fuzz check failed: %s\n", violation.what());                                      \
            std::abort();                                                                                           \
        }                                                                                                           \
    }
#else
#define KC_FUZZ_ENTRY_POINT(name)
#endif

#define KC_FUZZ_TARGET(name)                                                                                        \
    int KcFuzz##name(const std::uint8_t *data, std::size_t size);                                                   \
    KC_FUZZ_ENTRY_POINT(name)                                                                                       \
    int KcFuzz##name(const std::uint8_t *data, std::size_t size)
