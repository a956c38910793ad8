#pragma once
// Onset evaluation the usual way: a detection within +-window of a true onset is a hit, and
// each true onset and each detection counts at most once.

#include <vector>

namespace tools {

struct OnsetScore {
    int truth = 0;       // true onsets
    int detections = 0;  // detections
    int hits = 0;        // matched pairs
    double precision() const { return detections > 0 ? static_cast<double>(hits) / detections : 0.0; }
    double recall() const { return truth > 0 ? static_cast<double>(hits) / truth : 0.0; }
    double fmeasure() const {
        double p = precision(), r = recall();
        return p + r > 0 ? 2 * p * r / (p + r) : 0.0;
    }
    OnsetScore& operator+=(const OnsetScore& o) {
        truth += o.truth;
        detections += o.detections;
        hits += o.hits;
        return *this;
    }
};

// Times in seconds, in any order.
OnsetScore ScoreOnsets(std::vector<double> truth, std::vector<double> detections, double window = 0.05);

// The sorted union of onset lists, onsets closer than `merge` seconds counted once (a kick and
// a snare struck together are one onset for a detector that does not tell them apart).
std::vector<double> MergeOnsets(const std::vector<std::vector<double>>& lists, double merge = 0.01);

}  // namespace tools
