#pragma once
// Timing helpers shared by the benchmarks: each figure is the median of several repetitions, and the two
// sides of a ratio run alternately in the same loop, so a change of the machine's load falls on both.
#include <algorithm>
#include <chrono>
#include <vector>

namespace nsbench {

inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

template <class F> double secondsOf(F&& f) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

struct Pair {
    double a = 0; // median seconds of the measured side
    double b = 0; // median seconds of the baseline
    double ratio() const { return b > 0 ? a / b : 0; }
};

// `prepare` (untimed) runs before each timed call of either side.
template <class A, class B, class P> Pair medianPair(int reps, A&& measured, B&& baseline, P&& prepare) {
    std::vector<double> ta, tb;
    for (int r = 0; r < reps; ++r) {
        prepare();
        ta.push_back(secondsOf(measured));
        prepare();
        tb.push_back(secondsOf(baseline));
    }
    return {median(ta), median(tb)};
}

template <class A, class B> Pair medianPair(int reps, A&& measured, B&& baseline) {
    return medianPair(reps, measured, baseline, [] {});
}

} // namespace nsbench
