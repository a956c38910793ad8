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

}  // namespace testing_support
