#pragma once
// Runs the game in the test's own process as `ticles ARGS...` would: the command line is
// parsed and run, and what reached stderr is handed back for the test to read.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/App.h"
#include "app/Options.h"

namespace testing_support {

// Returns the exit code; `err`, when given, receives stderr (the parser's lines included).
inline int RunArgs(std::vector<std::string> args, std::string* err = nullptr) {
    args.insert(args.begin(), "ticles");
    std::vector<const char*> argv;
    for (auto& a : args) argv.push_back(a.c_str());
    testing::internal::CaptureStderr();
    app::ParseResult r = app::ParseOptions(static_cast<int>(argv.size()), argv.data());
    int rc = r.options ? app::Run(*r.options) : r.exitCode;
    std::string e = testing::internal::GetCapturedStderr();
    if (err) *err = e;
    return rc;
}

// A headless session (seed 5, no ads, 1500 ticks) on the preference file `prefs`: a run that
// dies, spends a stored life on the continue offer and dies again to the game-over screen at
// about tick 1460. The preference file should hold a life or two.
inline std::vector<std::string> ContinueSession(const std::string& prefs) {
    return {"--headless",
            "--seed",
            "5",
            "--frames",
            "1500",
            "--ads",
            "off",
            "--prefs",
            prefs,
            "--click",
            "btnPortadaPlay@60",
            "--touch-at",
            "120",
            "--click",
            "btn-continue-spend@1200",
            "--touch-at",
            "1260"};
}

}  // namespace testing_support
