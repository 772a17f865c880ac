#pragma once
// Attributes for hot loops that fuzzing slows down without finding anything there.

// No coverage counters or comparison tracing: for tight loops whose comparisons guide no fuzzer (byte
// compares, tree walks), which tracing otherwise slows several times.
#if defined(__clang__)
#define NS_UNTRACED __attribute__((no_sanitize("coverage")))
#else
#define NS_UNTRACED
#endif

// Also without address and pointer checks: only for straight copies over fixed-size arrays with
// constant bounds, where no check can fail. Such a function should call nothing that wants inlining.
#if defined(__clang__)
#define NS_UNCHECKED __attribute__((no_sanitize("coverage", "address", "undefined")))
#elif defined(__GNUC__)
#define NS_UNCHECKED __attribute__((no_sanitize("address", "undefined")))
#else
#define NS_UNCHECKED
#endif
