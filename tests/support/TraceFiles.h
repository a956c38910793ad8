#pragma once
// Reading what a run wrote: a whole file, and a trace cut after a tick (a replay of a run
// ends at the run's end, its recording may go on).

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace testing_support {

inline std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void Write(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p) << text;
}

// The trace's lines up to and including frame `last`.
inline std::string TraceUpTo(const std::string& trace, long long last) {
    std::istringstream in(trace);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        if (nlohmann::json::parse(line)["frame"].get<long long>() > last) break;
        out += line + "\n";
    }
    return out;
}

}  // namespace testing_support
