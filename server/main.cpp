// ticles-server: the daily run's HTTP service (serve) and its verification workers (verify),
// all against one PostgreSQL database.

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <pqxx/pqxx>

#include "platform/core/Log.h"
#include "server/Api.h"
#include "server/Verifier.h"

namespace {
// The libraries' messages may run over several lines.
std::string OneLine(std::string text) {
    // Line breaks become spaces and those at the end go: "a\nb\n" gives "a b".
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// "HOST:PORT"; false for anything else.
bool ParseListen(const std::string& text, server::ServeOptions& o) {
    // The last colon divides, so an IPv6 host keeps its own: "[::1]:8080" gives "[::1]" and 8080.
    // A colon in first place would mean an empty host.
    auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    try {
        size_t used = 0;
        // stoi stops at the first character that is no digit, so `used` has to cover the whole
        // rest: "8080x" uses 4 of 5 and is refused. No digits at all, or a number too big for int,
        // throws and is refused as well.
        int port = std::stoi(text.substr(colon + 1), &used);
        if (used != text.size() - colon - 1 || port < 1 || port > 65535) return false;
        o.port = port;
    } catch (const std::exception&) {
        return false;
    }
    // Host and port are stored only once the port has passed, so a false return leaves the options
    // as they were.
    o.host = text.substr(0, colon);
    return true;
}
}  // namespace

// Exit codes: 2 for a bad --listen or for root, 1 for an exception, the parser's own for a command
// line it rejects, and otherwise what Serve or RunWorker returns.
int main(int argc, char** argv) {
    CLI::App cli{"The daily run's server: the board's HTTP service and the workers that verify runs",
                 "ticles-server"};
    // Exactly one subcommand, which is why the code below can take "not serve" to mean verify.
    cli.require_subcommand(1);
    server::ServeOptions serve;
    server::WorkerOptions verify;
    // Kept as text because one option fills two fields; ParseListen splits it after parsing. This
    // default, not the one in ServeOptions, is what applies.
    std::string listen = "127.0.0.1:8080";
    CLI::App* s = cli.add_subcommand("serve", "Answer the game's requests (JSON under /v1)");
    s->add_option("--db", serve.db, "libpq connection string of the database")->required();
    s->add_option("--listen", listen, "HOST:PORT to listen on (put a TLS proxy in front for the internet)")
        ->capture_default_str();
    s->add_option("--threads", serve.threads, "HTTP threads, each with a database connection")
        ->check(CLI::Range(1, 256))
        ->capture_default_str();
    s->add_option("--rate-install", serve.ratePerInstall, "Submissions per install id in the window")
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str();
    s->add_option("--rate-address", serve.ratePerAddress, "Submissions per client address in the window")
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str();
    s->add_option("--rate-window", serve.rateWindow, "The rate limits' window in seconds")
        ->check(CLI::Range(1, 86400))
        ->capture_default_str();
    s->add_flag("--behind-proxy", serve.behindProxy,
                "Take the client's address from X-Forwarded-For when the peer is this machine's proxy");
    CLI::App* v = cli.add_subcommand("verify", "Replay pending runs and mark them accepted or refused");
    v->add_option("--db", verify.db, "libpq connection string of the database")->required();
    v->add_option("--max-seconds", verify.limits.seconds, "Wall-clock seconds one replay may take")
        ->check(CLI::Range(0.1, 3600.0))
        ->capture_default_str();
    // The upper bound is 5184000 ticks, a whole day at 60 ticks a second.
    v->add_option("--max-ticks", verify.limits.ticks, "Ticks one replay may hold")
        ->check(CLI::Range(1LL, 24LL * 60 * 60 * 60))
        ->capture_default_str();
    // Zero passes the check, and LimitMemory then returns without setting a limit. The top of the
    // range is 1048576 MiB, or 1 TiB.
    v->add_option("--max-memory", verify.memoryMiB, "The worker's address space in MiB (0: no limit)")
        ->check(CLI::Range(0LL, 1LL << 20))
        ->capture_default_str();
    v->add_option("--poll-ms", verify.pollMs, "How often an idle worker looks for runs")
        ->check(CLI::Range(10, 60000))
        ->capture_default_str();
    v->add_flag("--drain", verify.drain, "Stop once no run is pending");
    try {
        // A request for help also arrives as a ParseError; cli.exit prints the text and returns 0
        // for it, and an error code for real mistakes.
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    // Checked for serve only, since verify listens on nothing.
    if (s->parsed() && !ParseListen(listen, serve)) {
        std::fprintf(stderr, "ticles-server: --listen must be HOST:PORT, not \"%s\"\n", listen.c_str());
        return 2;
    }
    // PostgreSQL will not run as root either: nothing here needs it, and a fault would be worse.
    if (geteuid() == 0) {
        std::fprintf(stderr, "ticles-server: refusing to run as root; run it as an unprivileged user\n");
        return 2;
    }
    platform::Log::SetPrintLevel(platform::LogLevel::Warning);
    try {
        // Both calls may throw, at start or much later. A broken connection is caught ahead of the
        // general handler, because it is a std::exception too and would otherwise lose its clearer
        // message.
        return s->parsed() ? server::Serve(serve) : server::RunWorker(verify);
    } catch (const pqxx::broken_connection& e) {
        std::fprintf(stderr, "ticles-server: cannot reach the database: %s\n", OneLine(e.what()).c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ticles-server: %s\n", OneLine(e.what()).c_str());
    }
    // Reached only from the handlers above.
    return 1;
}
