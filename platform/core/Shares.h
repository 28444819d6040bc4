#pragma once
// Splits a walk over many independent items among the processor's threads: items [0, count) in
// consecutive shares, each share run by one thread (the calling thread takes the first). A walk
// too short to gain from threads runs on the calling thread alone. The work must only read what
// other shares read, write only its own items, and not throw.
#include <algorithm>
#include <thread>
#include <vector>

namespace qor {

template<typename Work>   // Work(int from, int to)
void RunInShares(int count, int minPerShare, const Work &work)
{
    const int threads = std::clamp(int(std::thread::hardware_concurrency()), 1, 8);
    const int shares = std::clamp(count / std::max(1, minPerShare), 1, threads);
    if (shares <= 1) {
        if (count > 0)
            work(0, count);
        return;
    }
    const auto bound = [&](int s) { return int((long long)count * s / shares); };
    std::vector<std::thread> running;
    running.reserve(std::size_t(shares - 1));
    for (int s = 1; s < shares; ++s)
        running.emplace_back([&work, from = bound(s), to = bound(s + 1)] { work(from, to); });
    work(0, bound(1));
    for (std::thread &t : running)
        t.join();
}

} // namespace qor
