#pragma once

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

// CPU time of the calling thread, in milliseconds.
inline double thread_cpu_ms()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The value at fraction p (0 = smallest, 1 = largest) of a series; 0 for an empty one.
inline double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[at];
}

// The spread of per-round ratios, printed the same way by every benchmark.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// "<indent><what> ratio <measured>/<baseline> over N rounds: min …, median …, max …"
inline void print_spread(const char *indent, const char *what, const char *baseline,
                         const std::vector<double> &ratios, const char *measured = "worker")
{
    if (ratios.empty())
        return;
    const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf("%s%s ratio %s/%s over %zu rounds: min %.3f, median %.3f, max %.3f\n", indent, what,
                measured, baseline, ratios.size(), *low, median(ratios), *high);
}
