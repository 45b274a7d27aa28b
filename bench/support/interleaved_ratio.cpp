/*
 * Times two contenders in alternation and reduces the pairs to ratio figures. CompareInterleaved
 * wraps each plain contender in a clock and hands it to CompareMeasured, which does the warm-up,
 * the rounds and the printing. A negative figure is the failure sign between them, and a failure
 * ends the comparison with complete still false and the other figures at zero.
 */
#include "support/interleaved_ratio.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bench {

namespace {

constexpr int kLeastRounds = 5;
constexpr char kRoundsFlag[] = "--rounds=";

}  // namespace

const char* KindName(Kind kind) { return kind == Kind::kWholeProcess ? "whole process" : "in process"; }

// Matches by prefix from argument 1 on and returns a pointer into argv, so the first of repeated
// flags wins.
const char* FlagValue(int argc, char** argv, const char* flag) {
    const size_t length = std::strlen(flag);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], flag, length) == 0)
            return argv[i] + length;
    return nullptr;
}

int RoundsFromArguments(int argc, char** argv) {
    const char* rounds = FlagValue(argc, argv, kRoundsFlag);
    // --rounds=3 is raised to 5, and so is text without a number, which atoi reads as 0.
    return rounds ? std::max(kLeastRounds, std::atoi(rounds)) : kDefaultRounds;
}

// Takes a copy because it sorts; an even count averages the middle two, so 1, 2, 4, 9 gives 3.
double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

RatioFigures CompareMeasured(const std::string& label, Kind kind, const MeasuredContender& a,
                             const MeasuredContender& b, int rounds, const char* unit, double unitScale) {
    RatioFigures figures;
    std::vector<double> timesA, timesB, ratios;
    // The warm-up pair fills caches and loads what either side loads once.
    if (a() < 0) {
        std::printf("%s: A failed in the warm-up\n", label.c_str());
        return figures;
    }
    if (b() < 0) {
        std::printf("%s: B failed in the warm-up\n", label.c_str());
        return figures;
    }
    for (int round = 0; round < rounds; ++round) {
        const double first = a();
        const double second = b();
        if (first < 0 || second < 0) {
            std::printf("%s: %s failed in round %d\n", label.c_str(), first < 0 ? "A" : "B", round + 1);
            return figures;
        }
        timesA.push_back(first);
        timesB.push_back(second);
        // A zero figure for B would divide by zero, so such a pair counts towards the medians of A
        // and B but gives no ratio.
        if (second > 0)
            ratios.push_back(first / second);
    }
    figures.complete = !ratios.empty();
    figures.minRatio = ratios.empty() ? 0 : *std::min_element(ratios.begin(), ratios.end());
    figures.medianRatio = Median(ratios);
    figures.medianSecondsA = Median(timesA);
    figures.medianSecondsB = Median(timesB);
    // The scale applies to the printed line only: 0.0123 seconds times 1000 shows as 12.3 ms,
    // while the returned figures stay unscaled.
    std::printf("%s [%s]: A/B min %.3f median %.3f (A %.1f %s, B %.1f %s; %d rounds)\n", label.c_str(), KindName(kind),
                figures.minRatio, figures.medianRatio, figures.medianSecondsA * unitScale, unit,
                figures.medianSecondsB * unitScale, unit, rounds);
    std::fflush(stdout);
    return figures;
}

RatioFigures CompareInterleaved(const std::string& label, Kind kind, const Contender& a, const Contender& b,
                                int rounds) {
    const auto timed = [](const Contender& run) {
        const auto start = std::chrono::steady_clock::now();
        if (!run())
            return -1.0;
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    return CompareMeasured(
        label, kind, [&] { return timed(a); }, [&] { return timed(b); }, rounds);
}

}  // namespace bench
