// Comparing two ways of doing the same work on a shared, noisy machine: the two run in turn,
// A B A B ..., after one warm-up run of each, and every pair gives a ratio A/B, so that a
// change of the machine's speed during the run touches both sides of a pair alike. The
// minimum and the median of those ratios are printed with the median time of each side and
// the kind of comparison: two whole processes, or two runs inside the bench's own process.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace bench {

// What the two sides of a comparison are. Only like is compared with like: a process of ours
// started from the command line beside the other program's process, or our library's calls
// beside the other library's calls in this process.
enum class Kind { kWholeProcess, kInProcess };

// "whole process" or "in process", as every line printed says it.
const char* KindName(Kind kind);

// One run of a contender; false when it could not do its work (the comparison then stops).
using Contender = std::function<bool()>;

struct RatioFigures {
    bool complete = false;
    double minRatio = 0;
    double medianRatio = 0;
    double medianSecondsA = 0;
    double medianSecondsB = 0;
};

constexpr int kDefaultRounds = 7;

// What follows the flag (written with its "=", as "--rounds=") among the arguments; null when
// it is not among them.
const char* FlagValue(int argc, char** argv, const char* flag);

// The rounds asked for with --rounds=N among the arguments, else kDefaultRounds (at least 5).
int RoundsFromArguments(int argc, char** argv);

double Median(std::vector<double> values);

// Runs a and b in turn for the given rounds and prints one line:
//   label [whole process]: A/B min 0.97 median 1.01 (A 12.3 ms, B 12.1 ms; 7 rounds)
RatioFigures CompareInterleaved(const std::string& label, Kind kind, const Contender& a, const Contender& b,
                                int rounds);

// The same for contenders that measure themselves (a time the program reports, a figure
// other than wall time): each returns its figure, or a negative number when it failed.
using MeasuredContender = std::function<double()>;
RatioFigures CompareMeasured(const std::string& label, Kind kind, const MeasuredContender& a,
                             const MeasuredContender& b, int rounds, const char* unit = "ms",
                             double unitScale = 1000.0);

}  // namespace bench
