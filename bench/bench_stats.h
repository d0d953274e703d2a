#pragma once

#include <algorithm>
#include <cstdio>
#include <vector>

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
