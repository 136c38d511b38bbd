#pragma once
// A console reporter that also keeps each run's figures by run name, so that
// a benchmark can print its library runs against the bare ones at the end.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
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

protected:
    std::map<std::string, double> m_times;  // adjusted real time
    std::map<std::string, double> m_rates;  // bytes per second, for runs that count bytes
};

}  // namespace benchrun
