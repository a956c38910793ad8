#include "tools/beat-accuracy/OnsetScore.h"

#include <algorithm>
#include <cmath>

namespace tools {

OnsetScore ScoreOnsets(std::vector<double> truth, std::vector<double> detections, double window) {
    std::sort(truth.begin(), truth.end());
    std::sort(detections.begin(), detections.end());
    OnsetScore s;
    s.truth = static_cast<int>(truth.size());
    s.detections = static_cast<int>(detections.size());
    // Both lists sorted and every window the same width: matching each true onset to the
    // earliest unused detection in its window gives a maximum matching.
    // A hair of slack so that a detection exactly on the window's edge counts whatever the rounding.
    const double w = window + 1e-9;
    size_t d = 0;
    for (double t : truth) {
        while (d < detections.size() && detections[d] < t - w) ++d;
        if (d < detections.size() && std::fabs(detections[d] - t) <= w) {
            ++s.hits;
            ++d;
        }
    }
    return s;
}

std::vector<double> MergeOnsets(const std::vector<std::vector<double>>& lists, double merge) {
    std::vector<double> all;
    for (const auto& l : lists) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    std::vector<double> out;
    for (double t : all)
        if (out.empty() || t - out.back() >= merge) out.push_back(t);
    return out;
}

}  // namespace tools
