#pragma once
// The daily run's HTTP service (JSON under /v1): the day's seed and song, submitting a run,
// a run's status and replay, and the day's board.

#include <string>

namespace server {

struct ServeOptions {
    std::string db;
    std::string host = "127.0.0.1";
    int port = 8080;
    int threads = 8;  // HTTP threads, and as many database connections
    // Submissions allowed per install id and per client address in `rateWindow` seconds.
    int ratePerInstall = 10;
    int ratePerAddress = 30;
    int rateWindow = 600;
    // Behind a proxy on this machine: the client's address is the last one the proxy added to
    // X-Forwarded-For (believed only from a loopback peer).
    bool behindProxy = false;
};
// Serves until killed. The exit code.
int Serve(const ServeOptions& options);

}  // namespace server
