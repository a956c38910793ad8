#include "replay/Replay.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"

#ifndef TICLES_VERSION
#define TICLES_VERSION "dev"
#endif

namespace replay {

namespace fs = std::filesystem;

const std::string& GameVersion() {
    static const std::string version = TICLES_VERSION;
    return version;
}

namespace {

// A replay is a few kilobytes; anything far bigger is not one of ours.
constexpr std::uintmax_t kMaxReplayBytes = 64u << 20;

nlohmann::json InputJson(const ReplayInput& in) {
    nlohmann::json e = nlohmann::json::array({in.tick, in.bits});
    // Positions are whole pixels in practice; kept as floats only when they are not.
    for (float v : {in.x, in.y}) {
        if (static_cast<float>(static_cast<long long>(v)) == v)
            e.push_back(static_cast<long long>(v));
        else
            e.push_back(v);
    }
    return e;
}

bool IsInt(const nlohmann::json& j) {
    return j.is_number_integer();
}

}  // namespace

nlohmann::json Replay::ToJson() const {
    nlohmann::json in = nlohmann::json::array();
    for (const ReplayInput& e : input) in.push_back(InputJson(e));
    nlohmann::json cl = nlohmann::json::array();
    for (const auto& [tick, id] : clicks) cl.push_back({tick, id});
    nlohmann::json ks = nlohmann::json::array();
    for (const ReplayKey& k : keys) ks.push_back({k.tick, k.kind, k.code});
    return {{"format", format},
            {"game", game},
            {"seed", seed},
            {"fps", fps},
            {"width", width},
            {"height", height},
            {"ads", ads},
            {"ads_faults", adsFaults},
            {"music", music},
            {"prefs", prefs},
            {"song", {{"name", songName}, {"hash", songHash}}},
            {"score", score},
            {"ticks", ticks},
            {"run_start", runStart},
            {"written_at", writtenAt},
            {"input", in},
            {"clicks", cl},
            {"keys", ks}};
}

std::string Replay::FromJson(const nlohmann::json& j, Replay& out) {
    if (!j.is_object()) return "not a replay (expected a JSON object)";
    auto need = [&j](const char* key, bool (nlohmann::json::*is)() const noexcept) -> std::string {
        auto it = j.find(key);
        if (it == j.end()) return std::string("no \"") + key + "\"";
        if (!((*it).*is)()) return std::string("\"") + key + "\" has the wrong type";
        return {};
    };
    using J = nlohmann::json;
    // The format is checked first: a file of a later format is refused as that, not as broken.
    if (auto why = need("format", &J::is_number_integer); !why.empty()) return why;
    out.format = j["format"].get<int>();
    if (out.format != kReplayFormat)
        return "replay format " + std::to_string(out.format) + ", this game reads format " +
               std::to_string(kReplayFormat);
    const std::pair<const char*, bool (J::*)() const noexcept> fields[] = {
        {"game", &J::is_string},
        {"seed", &J::is_number_unsigned},
        {"fps", &J::is_number_integer},
        {"width", &J::is_number_integer},
        {"height", &J::is_number_integer},
        {"ads", &J::is_string},
        {"ads_faults", &J::is_object},
        {"music", &J::is_string},
        {"prefs", &J::is_object},
        {"song", &J::is_object},
        {"score", &J::is_number_integer},
        {"ticks", &J::is_number_integer},
        {"run_start", &J::is_number_integer},
        {"written_at", &J::is_number_integer},
        {"input", &J::is_array},
        {"clicks", &J::is_array}};
    for (const auto& [key, is] : fields)
        if (auto why = need(key, is); !why.empty()) return why;
    const J& song = j["song"];
    if (!song.contains("name") || !song["name"].is_string() || !song.contains("hash") ||
        !song["hash"].is_string())
        return "\"song\" needs a \"name\" and a \"hash\"";
    out.game = j["game"].get<std::string>();
    if (j["seed"].get<unsigned long long>() > UINT32_MAX) return "\"seed\" is out of range";
    out.seed = j["seed"].get<uint32_t>();
    out.fps = j["fps"].get<int>();
    out.width = j["width"].get<int>();
    out.height = j["height"].get<int>();
    if (out.fps < 1 || out.fps > 1000) return "\"fps\" is out of range";
    if (out.width < 64 || out.width > 8192 || out.height < 64 || out.height > 8192)
        return "the frame size is out of range";
    out.ads = j["ads"].get<std::string>();
    if (out.ads != "sim" && out.ads != "off") return "\"ads\" must be \"sim\" or \"off\"";
    out.adsFaults = j["ads_faults"];
    for (auto& [k, v] : out.adsFaults.items()) {
        bool rate = (k == "load" || k == "show" || k == "nofill") && v.is_number() && v.get<double>() >= 0 &&
                    v.get<double>() <= 1;
        bool seed = k == "seed" && v.is_number_unsigned() && v.get<unsigned long long>() <= UINT32_MAX;
        if (!rate && !seed) return "\"ads_faults\" has a bad \"" + k + "\"";
    }
    out.music = j["music"].get<std::string>();
    out.prefs = j["prefs"];
    for (auto& [k, v] : out.prefs.items())
        if (!(v.is_number_integer() && v.get<long long>() >= INT_MIN && v.get<long long>() <= INT_MAX) &&
            !v.is_number_float() && !v.is_string())
            return "preference \"" + k + "\" is neither a number nor text";
    out.songName = song["name"].get<std::string>();
    out.songHash = song["hash"].get<std::string>();
    out.score = j["score"].get<int>();
    out.ticks = j["ticks"].get<long long>();
    out.runStart = j["run_start"].get<long long>();
    out.writtenAt = j["written_at"].get<long long>();
    if (out.ticks < 0 || out.ticks > 1'000'000'000) return "\"ticks\" is out of range";
    out.input.clear();
    long long last = -1;
    for (const J& e : j["input"]) {
        if (!e.is_array() || e.size() != 4 || !IsInt(e[0]) || !IsInt(e[1]) || !e[2].is_number() ||
            !e[3].is_number())
            return "an \"input\" entry is not [tick, bits, x, y]";
        ReplayInput in{e[0].get<long long>(), e[1].get<int>(), e[2].get<float>(), e[3].get<float>()};
        if (in.tick <= last || in.tick >= out.ticks)
            return "\"input\" ticks must rise and stay below \"ticks\"";
        if (in.bits < 0 || in.bits > 7) return "an \"input\" entry has unknown bits";
        last = in.tick;
        out.input.push_back(in);
    }
    out.clicks.clear();
    for (const J& e : j["clicks"]) {
        if (!e.is_array() || e.size() != 2 || !IsInt(e[0]) || !e[1].is_string())
            return "a \"clicks\" entry is not [tick, id]";
        out.clicks.emplace_back(e[0].get<long long>(), e[1].get<std::string>());
    }
    out.keys.clear();
    if (j.contains("keys")) {  // a session played with the pointer alone may have none
        if (!j["keys"].is_array()) return "\"keys\" is not a list";
        long long lastKey = -1;
        for (const J& e : j["keys"]) {
            if (!e.is_array() || e.size() != 3 || !IsInt(e[0]) || !IsInt(e[1]) || !IsInt(e[2]))
                return "a \"keys\" entry is not [tick, kind, code]";
            ReplayKey k{e[0].get<long long>(), e[1].get<int>(), e[2].get<int>()};
            if (k.tick < lastKey || k.tick >= out.ticks)
                return "\"keys\" ticks must rise and stay below \"ticks\"";
            if (k.kind < ReplayKey::Down || k.kind > ReplayKey::FocusLost)
                return "a \"keys\" entry has an unknown kind";
            lastKey = k.tick;
            out.keys.push_back(k);
        }
    }
    return {};
}

std::string LoadReplay(const fs::path& file, Replay& out) {
    std::error_code ec;
    auto status = fs::status(file, ec);
    if (ec || !fs::exists(status)) return file.string() + ": no such replay file";
    if (!fs::is_regular_file(status)) return file.string() + ": not a regular file";
    if (fs::file_size(file, ec) > kMaxReplayBytes) return file.string() + ": too large for a replay";
    std::ifstream in(file, std::ios::binary);
    if (!in) return file.string() + ": cannot be read";
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) return file.string() + ": not a replay (not valid JSON)";
    if (std::string why = Replay::FromJson(j, out); !why.empty()) return file.string() + ": " + why;
    return {};
}

bool SaveReplay(const fs::path& file, const Replay& replay) {
    const std::string text =
        replay.ToJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::string why;
    if (platform::WriteFileAtomically(file, text, true, why)) return true;
    platform::Log::Warning("cannot write the replay " + file.string() + ": " + why);
    return false;
}

std::string HashFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    uint64_t h = 1469598103934665603ull;
    char buf[1 << 16];
    while (in) {
        in.read(buf, sizeof buf);
        for (std::streamsize i = 0; i < in.gcount(); ++i) {
            h ^= static_cast<unsigned char>(buf[i]);
            h *= 1099511628211ull;
        }
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return std::string("fnv1a64:") + hex;
}

fs::path ReplayStore::DefaultFolder() {
    fs::path dir = platform::Prefs::UserDataDir();
    return (dir.empty() ? fs::temp_directory_path() / "ticles" : dir) / "replays";
}

namespace {
// The store's own files: "run-<ms>-<n>.json". Other names in the folder are left alone.
bool IsStoreName(const fs::path& p) {
    const std::string name = p.filename().string();
    return name.rfind("run-", 0) == 0 && p.extension() == ".json";
}
}  // namespace

fs::path ReplayStore::NewFile() const {
    long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
    for (int n = 0;; ++n) {
        fs::path p = folder_ / ("run-" + std::to_string(ms) + "-" + std::to_string(::getpid()) + "-" +
                                std::to_string(n) + ".json");
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(p, ec))) return p;
    }
}

bool ReplayStore::Save(const fs::path& file, const Replay& replay) {
    std::error_code ec;
    if (!fs::exists(folder_, ec)) {
        fs::create_directories(folder_, ec);
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::replace, ec);
    }
    if (!SaveReplay(file, replay)) return false;
    Prune();
    return true;
}

std::vector<ReplayStore::Entry> ReplayStore::List() const {
    std::vector<Entry> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (!IsStoreName(p) || !it->is_regular_file(ec)) continue;
        Replay r;
        if (std::string why = LoadReplay(p, r); !why.empty()) {
            platform::Log::Warning("skipping " + why);
            continue;
        }
        out.push_back({p, r.score, r.writtenAt});
    }
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
        if (a.score != b.score) return a.score > b.score;
        if (a.writtenAt != b.writtenAt) return a.writtenAt > b.writtenAt;
        return a.file < b.file;
    });
    return out;
}

void ReplayStore::Prune() const {
    std::vector<Entry> all = List();
    if (all.size() <= static_cast<size_t>(kKeepBest)) return;
    auto newest = std::max_element(all.begin(), all.end(), [](const Entry& a, const Entry& b) {
        return a.writtenAt != b.writtenAt ? a.writtenAt < b.writtenAt : a.file < b.file;
    });
    for (size_t i = kKeepBest; i < all.size(); ++i) {
        if (all.begin() + static_cast<long>(i) == newest) continue;
        std::error_code ec;
        fs::remove(all[i].file, ec);
    }
}

}  // namespace replay
