#include "app/App.h"
#include "app/Options.h"
#ifdef __EMSCRIPTEN__
#include "app/WebMain.h"
#endif

namespace {
int Finish(int code) {
#ifdef __EMSCRIPTEN__
    // The page outlives main: it says why the game stopped before its first frame.
    if (code != 0) app::StoppedInBrowser(code);
#endif
    return code;
}
}  // namespace

int main(int argc, char** argv) {
    app::ParseResult parsed = app::ParseOptions(argc, argv);
    if (!parsed.options) return Finish(parsed.exitCode);
    return Finish(app::Run(*parsed.options));
}
