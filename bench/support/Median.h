// The median of several timed runs: one slow run (a page fault, a busy core) moves it little.
#pragma once

#include <algorithm>
#include <vector>

namespace bench {

template <typename F> double Median(int runs, F f) {
    std::vector<double> v;
    for (int i = 0; i < runs; ++i) v.push_back(f());
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace bench
