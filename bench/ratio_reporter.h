// A console reporter that also keeps each benchmark's time per iteration,
// so that a benchmark program can print ours / peer ratios at the end: the
// median when a benchmark runs repeatedly (--benchmark_repetitions=N),
// else its one run.
#pragma once
#include <benchmark/benchmark.h>

#include <map>
#include <set>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  enum class Clock { Real, Cpu };
  explicit RatioReporter(Clock clock = Clock::Real) : clock_(clock) {}

  std::map<std::string, double> times;  // by name ("BM_X" or "BM_X/5")
  // The user counters of each, by name and counter, taken as the times are.
  std::map<std::string, std::map<std::string, double>> counters;

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs) {
      const std::string name = r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args);
      const double t = clock_ == Clock::Cpu ? r.GetAdjustedCPUTime() : r.GetAdjustedRealTime();
      const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if (median || (r.run_type == Run::RT_Iteration && !medians_.count(name))) {
        times[name] = t;
        for (const auto& [counter, value] : r.counters) counters[name][counter] = value;
      }
      if (median) medians_.insert(name);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // times[a] / times[b]; -1 when either is missing.
  double Ratio(const std::string& a, const std::string& b) const {
    const auto ia = times.find(a), ib = times.find(b);
    return ia == times.end() || ib == times.end() || ib->second <= 0 ? -1.0 : ia->second / ib->second;
  }

 private:
  Clock clock_;
  std::set<std::string> medians_;
};

// Runs the benchmarks the command line selects through a ratio reporter on
// `clock` and hands the reporter back for the ratios.
inline RatioReporter RunRatioBenchmarks(int& argc, char** argv, RatioReporter::Clock clock = RatioReporter::Clock::Real) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter(clock);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  return reporter;
}
