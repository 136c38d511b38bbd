#pragma once
// A console reporter that also keeps each run's figures by run name, so that
// a benchmark can print its library runs against the bare ones at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace benchrun {

class RunRecorder : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            m_times[r.benchmark_name()] = r.GetAdjustedRealTime();
            auto it = r.counters.find("bytes_per_second");
            if (it != r.counters.end()) m_rates[r.benchmark_name()] = it->second;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Each library run's time against its bare run's, where both ran.
    void printTimeRatios(const std::vector<std::pair<std::string, std::string>>& pairs) const {
        std::printf("\nlibrary time / bare time per call:\n");
        for (const auto& [lib, bare] : pairs) {
            auto a = m_times.find(lib), b = m_times.find(bare);
            if (a == m_times.end() || b == m_times.end() || b->second <= 0) continue;
            std::printf("  %-28s vs %-28s ratio %.3f\n", lib.c_str(), bare.c_str(), a->second / b->second);
        }
    }

protected:
    std::map<std::string, double> m_times;  // adjusted real time
    std::map<std::string, double> m_rates;  // bytes per second, for runs that count bytes
};

}  // namespace benchrun
