#ifndef COMMON_FUZZ_FUZZCHECK_H
#define COMMON_FUZZ_FUZZCHECK_H

// What a fuzz target demands of the code it drives: a property that must
// hold whatever the input.  A breach stops the run at once, so the fuzzer
// keeps the input that caused it.

inline void
fuzzCheck(bool holds)
{
    if (!holds)
        __builtin_trap();
}

#endif
