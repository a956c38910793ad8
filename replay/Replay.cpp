#include "replay/Replay.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>

#include "platform/audio/AudioLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"

#ifndef TICLES_VERSION
#define TICLES_VERSION "dev"
#endif

namespace replay {

namespace fs = std::filesystem;
using J = nlohmann::json;

const std::string& GameVersion() {
    static const std::string version = TICLES_VERSION;
    return version;
}

namespace {

constexpr int kMaxDepth = 6;  // the deepest a replay nests: prefs and ad settings are flat
constexpr size_t kMaxText = 4096;
constexpr size_t kMaxHeaderKeys = 512;  // in prefs, ads_config and the top level

// Positions are whole pixels in practice; kept as floats only when they are not.
void PutCoordinate(std::string& out, float v) {
    if (static_cast<float>(static_cast<long long>(v)) == v)
        out += std::to_string(static_cast<long long>(v));
    else
        out += J(v).dump();
}

// --- Reading --------------------------------------------------------------------------------
//
// A SAX reader: the header becomes a small JSON object; the four lists are read entry by entry
// into the replay's vectors, bounded as they come, so a big file costs its entries and never a
// document of them. Nesting deeper than any replay has is refused before it is built.

class Reader {
public:
    using DomParser = nlohmann::detail::json_sax_dom_parser<J>;
    Reader(J& header, Replay& out, bool headerOnly)
        : dom_(header, false), out_(out), headerOnly_(headerOnly) {}

    std::string error;
    bool stoppedAtLists = false;  // the header is all read (headerOnly)

    bool null() { return Scalar(J(nullptr)) && (list_ != None || dom_.null()); }
    bool boolean(bool v) { return Scalar(J(v)) && (list_ != None || dom_.boolean(v)); }
    bool number_integer(J::number_integer_t v) {
        return Scalar(J(v)) && (list_ != None || dom_.number_integer(v));
    }
    bool number_unsigned(J::number_unsigned_t v) {
        return Scalar(J(v)) && (list_ != None || dom_.number_unsigned(v));
    }
    bool number_float(J::number_float_t v, const J::string_t& s) {
        return Scalar(J(v)) && (list_ != None || dom_.number_float(v, s));
    }
    bool string(J::string_t& v) {
        if (v.size() > kMaxText) return Fail("a text value is too long");
        return Scalar(J(v)) && (list_ != None || dom_.string(v));
    }
    bool binary(J::binary_t&) { return Fail("not a replay (binary data)"); }
    bool start_object(std::size_t n) {
        if (++depth_ > kMaxDepth) return Fail("nested too deeply");
        if (list_ != None) return Fail(std::string("an \"") + ListName() + "\" entry is not a list");
        return dom_.start_object(n);
    }
    bool key(J::string_t& k) {
        if (list_ != None) return Fail("broken list");
        if (++keys_ > kMaxHeaderKeys) return Fail("too many fields");
        if (depth_ == 1) {
            List l = k == "input"       ? Input
                     : k == "clicks"    ? Clicks
                     : k == "keys"      ? Keys
                     : k == "ad_events" ? Ads
                                        : None;
            if (l != None) {
                if (seen_[l]) return Fail("\"" + k + "\" appears twice");
                seen_[l] = true;
                // Format 2 writes the header first: at the first list it is all read.
                if (headerOnly_ && sawFormat_ >= 2) {
                    stoppedAtLists = true;
                    return false;
                }
                list_ = l;
                listDepth_ = depth_;
                return true;
            }
            if (k == "format") formatNext_ = true;
        }
        return dom_.key(k);
    }
    bool end_object() {
        --depth_;
        return dom_.end_object();
    }
    bool start_array(std::size_t n) {
        if (++depth_ > kMaxDepth) return Fail("nested too deeply");
        if (list_ == None) return dom_.start_array(n);
        if (depth_ == listDepth_ + 1) return true;  // the list itself
        if (depth_ == listDepth_ + 2) {
            entry_.clear();
            return true;
        }
        return Fail(std::string("an \"") + ListName() + "\" entry is nested");
    }
    bool end_array() {
        --depth_;
        if (list_ == None) return dom_.end_array();
        if (depth_ == listDepth_ + 1) return Entry();
        if (depth_ == listDepth_) list_ = None;  // the list is done
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        if (error.empty()) error = "not a replay (not valid JSON)";
        return false;
    }

private:
    enum List { None = 0, Input, Clicks, Keys, Ads, kLists };
    const char* ListName() const {
        switch (list_) {
            case Input:
                return "input";
            case Clicks:
                return "clicks";
            case Keys:
                return "keys";
            case Ads:
                return "ad_events";
            default:
                return "";
        }
    }
    bool Fail(std::string why) {
        if (error.empty()) error = std::move(why);
        return false;
    }
    bool Scalar(J v) {
        if (list_ == None) {
            if (formatNext_ && depth_ == 1) sawFormat_ = v.is_number_integer() ? v.get<int>() : -1;
            formatNext_ = false;
            return true;
        }
        if (depth_ != listDepth_ + 2)
            return Fail(std::string("an \"") + ListName() + "\" entry is not a list");
        if (entry_.size() >= 4) return Fail(std::string("an \"") + ListName() + "\" entry is too long");
        entry_.push_back(std::move(v));
        return true;
    }
    // One entry of a list, whole: checked for shape and bounds here; against the header later.
    bool Entry() {
        if (++entries_ > static_cast<size_t>(kMaxReplayTicks)) return Fail("too many entries");
        auto tick = [this](long long& t) {
            if (entry_.empty() || !entry_[0].is_number_integer()) return false;
            t = entry_[0].get<long long>();
            return !entry_[0].is_number_unsigned() || entry_[0].get<unsigned long long>() <= LLONG_MAX;
        };
        switch (list_) {
            case Input: {
                ReplayInput in;
                if (entry_.size() != 4 || !tick(in.tick) || !entry_[1].is_number_integer() ||
                    !entry_[2].is_number() || !entry_[3].is_number())
                    return Fail("an \"input\" entry is not [tick, bits, x, y]");
                double x = entry_[2].get<double>(), y = entry_[3].get<double>();
                if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > kMaxPosition ||
                    std::fabs(y) > kMaxPosition)
                    return Fail("an \"input\" position is out of range");
                long long bits = entry_[1].get<long long>();
                if (bits < 0 || bits > 7) return Fail("an \"input\" entry has unknown bits");
                in.bits = static_cast<int>(bits);
                in.x = static_cast<float>(x);
                in.y = static_cast<float>(y);
                out_.input.push_back(in);
                return true;
            }
            case Clicks: {
                long long t = 0;
                if (entry_.size() != 2 || !tick(t) || !entry_[1].is_string())
                    return Fail("a \"clicks\" entry is not [tick, id]");
                out_.clicks.emplace_back(t, entry_[1].get<std::string>());
                return true;
            }
            case Keys: {
                ReplayKey k;
                if (entry_.size() != 3 || !tick(k.tick) || !entry_[1].is_number_integer() ||
                    !entry_[2].is_number_integer())
                    return Fail("a \"keys\" entry is not [tick, kind, code]");
                long long kind = entry_[1].get<long long>(), code = entry_[2].get<long long>();
                if (kind < ReplayKey::Down || kind > ReplayKey::FocusLost)
                    return Fail("a \"keys\" entry has an unknown kind");
                if (code < INT_MIN || code > INT_MAX) return Fail("a \"keys\" entry has an unknown code");
                k.kind = static_cast<int>(kind);
                k.code = static_cast<int>(code);
                out_.keys.push_back(k);
                return true;
            }
            case Ads: {
                ReplayAdEvent e;
                if (entry_.size() != 3 || !tick(e.tick) || !entry_[1].is_string() || !entry_[2].is_string())
                    return Fail("an \"ad_events\" entry is not [tick, kind, event]");
                e.kind = entry_[1].get<std::string>();
                e.event = entry_[2].get<std::string>();
                out_.adEvents.push_back(std::move(e));
                return true;
            }
            default:
                return Fail("broken list");
        }
    }

    DomParser dom_;
    Replay& out_;
    bool headerOnly_;
    int depth_ = 0;
    size_t keys_ = 0, entries_ = 0;
    List list_ = None;
    int listDepth_ = 0;
    bool seen_[kLists] = {};
    std::vector<J> entry_;
    bool formatNext_ = false;
    int sawFormat_ = 0;
};

// Opens only a regular file of a replay's size (never blocks on a FIFO); empty and `fd` set on
// success.
std::string OpenReplay(const fs::path& file, int& fd) {
    fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? "no such replay file"
                               : std::string("cannot be read (") + std::strerror(errno) + ")";
    struct stat st {};
    std::string why;
    if (::fstat(fd, &st) != 0)
        why = std::string("cannot be read (") + std::strerror(errno) + ")";
    else if (!S_ISREG(st.st_mode))
        why = "not a regular file";
    else if (static_cast<std::uintmax_t>(st.st_size) > kMaxReplayBytes)
        why = "too large for a replay";
    if (!why.empty()) {
        ::close(fd);
        fd = -1;
    }
    return why;
}

std::string Read(const fs::path& file, Replay& out, bool headerOnly) {
    int fd = -1;
    if (std::string why = OpenReplay(file, fd); !why.empty()) return file.string() + ": " + why;
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        ::close(fd);
        return file.string() + ": cannot be read";
    }
    out.input.clear();
    out.clicks.clear();
    out.keys.clear();
    out.adEvents.clear();
    J header;
    Reader reader(header, out, headerOnly);
    bool ok = J::sax_parse(f, &reader);
    std::fclose(f);
    if (!ok && !reader.stoppedAtLists)
        return file.string() + ": " + (reader.error.empty() ? "not a replay (not valid JSON)" : reader.error);
    if (std::string why = Replay::FromJson(header, out, headerOnly || reader.stoppedAtLists); !why.empty())
        return file.string() + ": " + why;
    return {};
}

// A music folder a replay may name: one of the places players keep music (their home, the
// game's own music folder, mounted media), never a system folder.
bool MusicFolderAllowed(const std::string& music) {
    if (music.empty()) return true;
    fs::path p(music);
    if (!p.is_absolute()) return false;
    for (const fs::path& part : p)
        if (part == "..") return false;
    p = p.lexically_normal();
    auto under = [&p](const fs::path& root) {
        if (root.empty() || !root.is_absolute() || root == "/") return false;
        fs::path r = root.lexically_normal();
        auto [a, b] = std::mismatch(r.begin(), r.end(), p.begin(), p.end());
        return a == r.end() || (std::next(a) == r.end() && a->empty());
    };
    const char* home = std::getenv("HOME");
    return under(home ? fs::path(home) : fs::path()) || under(platform::AudioLibrary::DefaultFolder()) ||
           under("/media") || under("/mnt");
}

}  // namespace

std::string Replay::ToText() const {
    nlohmann::ordered_json h = {{"format", format},
                                {"game", game},
                                {"seed", seed},
                                {"fps", fps},
                                {"width", width},
                                {"height", height},
                                {"ads", ads},
                                {"ads_faults", adsFaults},
                                {"ads_config", adsConfig},
                                {"music", music},
                                {"prefs", prefs},
                                {"song", {{"name", songName}, {"hash", songHash}}},
                                {"score", score},
                                {"distance", distance},
                                {"ticks", ticks},
                                {"run_start", runStart},
                                {"first_touch", firstTouch},
                                {"length", length},
                                {"written_at", writtenAt}};
    // Names from outside (song files) may hold bytes that are not UTF-8: written as U+FFFD.
    std::string text = h.dump(-1, ' ', false, J::error_handler_t::replace);
    text.pop_back();  // the closing brace: the lists follow
    text += ",\"input\":[";
    for (size_t i = 0; i < input.size(); ++i) {
        const ReplayInput& e = input[i];
        text += (i ? ",[" : "[") + std::to_string(e.tick) + "," + std::to_string(e.bits) + ",";
        PutCoordinate(text, e.x);
        text += ",";
        PutCoordinate(text, e.y);
        text += "]";
    }
    text += "],\"clicks\":[";
    for (size_t i = 0; i < clicks.size(); ++i)
        text += (i ? ",[" : "[") + std::to_string(clicks[i].first) + "," +
                J(clicks[i].second).dump(-1, ' ', false, J::error_handler_t::replace) + "]";
    text += "],\"keys\":[";
    for (size_t i = 0; i < keys.size(); ++i)
        text += (i ? ",[" : "[") + std::to_string(keys[i].tick) + "," + std::to_string(keys[i].kind) + "," +
                std::to_string(keys[i].code) + "]";
    text += "],\"ad_events\":[";
    for (size_t i = 0; i < adEvents.size(); ++i)
        text += (i ? ",[" : "[") + std::to_string(adEvents[i].tick) + "," + J(adEvents[i].kind).dump() + "," +
                J(adEvents[i].event).dump() + "]";
    text += "]}\n";
    return text;
}

std::string Replay::FromJson(const J& j, Replay& out, bool headerOnly) {
    if (!j.is_object()) return "not a replay (expected a JSON object)";
    auto need = [&j](const char* key, bool (J::*is)() const noexcept) -> std::string {
        auto it = j.find(key);
        if (it == j.end()) return std::string("no \"") + key + "\"";
        if (!((*it).*is)()) return std::string("\"") + key + "\" has the wrong type";
        return {};
    };
    // The format is checked first: a file of a later format is refused as that, not as broken.
    if (auto why = need("format", &J::is_number_integer); !why.empty()) return why;
    if (j["format"].is_number_unsigned() && j["format"].get<unsigned long long>() > INT_MAX)
        return "replay format " + j["format"].dump() + ", this game reads formats " +
               std::to_string(kOldestReplayFormat) + " to " + std::to_string(kReplayFormat);
    const long long format = j["format"].get<long long>();
    if (format < kOldestReplayFormat || format > kReplayFormat)
        return "replay format " + std::to_string(format) + ", this game reads formats " +
               std::to_string(kOldestReplayFormat) + " to " + std::to_string(kReplayFormat);
    out.format = static_cast<int>(format);
    std::vector<std::pair<const char*, bool (J::*)() const noexcept>> fields = {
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
        {"written_at", &J::is_number_integer}};
    if (out.format >= 2) {
        fields.push_back({"ads_config", &J::is_object});
        fields.push_back({"distance", &J::is_number});
        fields.push_back({"first_touch", &J::is_number_integer});
        fields.push_back({"length", &J::is_number_integer});
    }
    for (const auto& [key, is] : fields)
        if (auto why = need(key, is); !why.empty()) return why;
    const J& song = j["song"];
    if (!song.contains("name") || !song["name"].is_string() || !song.contains("hash") ||
        !song["hash"].is_string())
        return "\"song\" needs a \"name\" and a \"hash\"";
    // Integers that must fit: an unsigned 2^64-1 would read as -1.
    auto whole = [&j](const char* key, long long lo, long long hi, long long& v) {
        const J& x = j[key];
        if (x.is_number_unsigned() &&
            x.get<unsigned long long>() > static_cast<unsigned long long>(LLONG_MAX))
            return false;
        v = x.get<long long>();
        return v >= lo && v <= hi;
    };
    long long seed = 0, fps = 0, width = 0, height = 0, score = 0, ticks = 0, runStart = 0, writtenAt = 0;
    if (!whole("seed", 0, UINT32_MAX, seed)) return "\"seed\" is out of range";
    if (!whole("fps", 1, 1000, fps)) return "\"fps\" is out of range";
    if (!whole("width", 64, kMaxReplaySide, width) || !whole("height", 64, kMaxReplaySide, height))
        return "the frame size is out of range";
    if (!whole("score", 0, INT_MAX, score)) return "\"score\" is out of range";
    if (!whole("ticks", 0, kMaxReplayTicks, ticks)) return "\"ticks\" is out of range";
    if (!whole("run_start", 0, ticks, runStart)) return "\"run_start\" is out of range";
    if (!whole("written_at", 0, LLONG_MAX, writtenAt)) return "\"written_at\" is out of range";
    out.game = j["game"].get<std::string>();
    out.seed = static_cast<uint32_t>(seed);
    out.fps = static_cast<int>(fps);
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.score = static_cast<int>(score);
    out.ticks = ticks;
    out.runStart = runStart;
    out.writtenAt = writtenAt;
    out.ads = j["ads"].get<std::string>();
    if (out.ads != "sim" && out.ads != "off") return "\"ads\" must be \"sim\" or \"off\"";
    out.adsFaults = j["ads_faults"];
    for (auto& [k, v] : out.adsFaults.items()) {
        bool rate = (k == "load" || k == "show" || k == "nofill") && v.is_number() && v.get<double>() >= 0 &&
                    v.get<double>() <= 1;
        bool seedOk = k == "seed" && v.is_number_unsigned() && v.get<unsigned long long>() <= UINT32_MAX;
        if (!rate && !seedOk) return "\"ads_faults\" has a bad \"" + k.substr(0, 40) + "\"";
    }
    out.music = j["music"].get<std::string>();
    if (!MusicFolderAllowed(out.music)) return "\"music\" names a folder that is not a music folder";
    // Flat values only: a preference or an advert setting is a number, a flag or text.
    auto flat = [](const J& o, bool flags, std::string& bad) {
        for (auto& [k, v] : o.items()) {
            bool ok = (v.is_number_unsigned() && v.get<unsigned long long>() <= INT_MAX) ||
                      (v.is_number_integer() && !v.is_number_unsigned() && v.get<long long>() >= INT_MIN &&
                       v.get<long long>() <= INT_MAX) ||
                      (v.is_number_float() && std::isfinite(v.get<double>()) &&
                       std::fabs(v.get<double>()) <= 1e9) ||
                      v.is_string() || (flags && v.is_boolean());
            if (!ok) {
                bad = k.substr(0, 40);
                return false;
            }
        }
        return true;
    };
    std::string bad;
    out.prefs = j["prefs"];
    if (!flat(out.prefs, false, bad))
        return "preference \"" + bad + "\" is neither a number nor text in range";
    out.songName = song["name"].get<std::string>();
    out.songHash = song["hash"].get<std::string>();
    if (out.format >= 2) {
        out.adsConfig = j["ads_config"];
        if (!flat(out.adsConfig, true, bad)) return "advert setting \"" + bad + "\" is not a flat value";
        out.distance = j["distance"].get<double>();
        if (!std::isfinite(out.distance) || out.distance < 0 || out.distance > 1e12)
            return "\"distance\" is out of range";
        long long firstTouch = 0, length = 0;
        if (!whole("first_touch", -1, ticks, firstTouch)) return "\"first_touch\" is out of range";
        if (!whole("length", 0, ticks, length)) return "\"length\" is out of range";
        out.firstTouch = firstTouch;
        out.length = length;
    } else {
        out.adsConfig = J::object();
        out.distance = 0;
        out.firstTouch = -1;
        out.length = ticks - runStart;
    }
    if (headerOnly) return {};

    // The lists, read by the reader, against the header: ticks rise and stay below "ticks",
    // and no tick holds more than the game ever records in one.
    long long last = -1;
    for (const ReplayInput& in : out.input) {
        if (in.tick <= last || in.tick >= out.ticks)
            return "\"input\" ticks must rise and stay below \"ticks\"";
        last = in.tick;
    }
    auto perTick = [&out](const auto& list, auto tickOf, int most, const char* name) -> std::string {
        long long lastTick = -1;
        int same = 0;
        for (const auto& e : list) {
            long long t = tickOf(e);
            if (t < lastTick || t < 0 || t >= out.ticks)
                return std::string("\"") + name + "\" ticks must rise and stay below \"ticks\"";
            same = t == lastTick ? same + 1 : 1;
            if (same > most) return std::string("\"") + name + "\" holds too many entries for one tick";
            lastTick = t;
        }
        return {};
    };
    if (auto why = perTick(
            out.clicks, [](const auto& c) { return c.first; }, kMaxClicksPerTick, "clicks");
        !why.empty())
        return why;
    if (auto why = perTick(
            out.keys, [](const ReplayKey& k) { return k.tick; }, kMaxKeysPerTick, "keys");
        !why.empty())
        return why;
    if (auto why = perTick(
            out.adEvents, [](const ReplayAdEvent& e) { return e.tick; }, kMaxAdEventsPerTick, "ad_events");
        !why.empty())
        return why;
    return {};
}

std::string LoadReplay(const fs::path& file, Replay& out) {
    return Read(file, out, false);
}

std::string LoadReplayHeader(const fs::path& file, Replay& out) {
    return Read(file, out, true);
}

bool SaveReplay(const fs::path& file, const Replay& replay, std::string* whyOut) {
    const std::string text = replay.ToText();
    fs::path dir = file.parent_path();
    std::error_code ec;
    if (!dir.empty()) fs::create_directories(dir, ec);
    std::string tmp =
        (dir.empty() ? fs::path(".") : dir).string() + "/." + file.filename().string() + ".tmp-XXXXXX";
    // Exclusive creation: a link planted under the temporary name is never followed.
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    auto fail = [&file, whyOut](const std::string& why) {
        if (whyOut)
            *whyOut = why;
        else
            platform::Log::Error("cannot write the replay " + file.string() + ": " + why);
        return false;
    };
    if (fd < 0) return fail(std::strerror(errno));
    std::string why;
    for (size_t done = 0; done < text.size() && why.empty();) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            why = n == 0 ? "nothing written" : std::strerror(errno);
        else
            done += static_cast<size_t>(n);
    }
    if (why.empty() && (::fchmod(fd, 0600) != 0 || ::fsync(fd) != 0)) why = std::strerror(errno);
    if (::close(fd) != 0 && why.empty()) why = std::strerror(errno);
    if (why.empty() && ::rename(tmp.c_str(), file.c_str()) != 0) why = std::strerror(errno);
    if (!why.empty()) {
        ::unlink(tmp.c_str());
        return fail(why);
    }
    return true;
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
    if (!dir.empty()) return dir / "replays";
    std::error_code ec;
    fs::path tmp = fs::temp_directory_path(ec);
    return (ec || tmp.empty() ? fs::path("/tmp") : tmp) / "ticles" / "replays";
}

namespace {
// The store's own files: "run-<ms>-<pid>-<n>.json". Other names in the folder are left alone.
bool IsStoreName(const fs::path& p) {
    const std::string name = p.filename().string();
    return name.rfind("run-", 0) == 0 && p.extension() == ".json";
}

// A save cut short (the game killed between creating its temporary and renaming it) leaves
// ".run-....json.tmp-XXXXXX" behind; one untouched for a minute belongs to no save in progress.
void RemoveStaleTemporaries(const fs::path& folder) {
    std::error_code ec;
    std::time_t cutoff = std::time(nullptr) - 60;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        size_t tmp = name.rfind(".tmp-");
        if (name.rfind(".run-", 0) != 0 || tmp == std::string::npos || name.size() != tmp + 5 + 6 ||
            name.compare(tmp - 5, 5, ".json") != 0)
            continue;
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            st.st_mtime < cutoff)
            ::unlink(it->path().c_str());
    }
}

// Why the replay cannot be played by this game; empty when it can.
std::string Unplayable(const Replay& r) {
    if (r.game != GameVersion())
        return "recorded by version " + r.game.substr(0, 40) + " of the game, this is version " +
               GameVersion();
    return {};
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
        Entry e{p};
        if (std::string why = LoadReplayHeader(p, r); !why.empty()) {
            // The reason without the path: the list shows the file beside it.
            std::string prefix = p.string() + ": ";
            e.error = why.rfind(prefix, 0) == 0 ? why.substr(prefix.size()) : why;
        } else {
            e.score = r.score;
            e.distance = r.distance;
            e.ticks = r.length;
            e.song = r.songName;
            e.writtenAt = r.writtenAt;
            e.error = Unplayable(r);
        }
        out.push_back(std::move(e));
    }
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
        if (a.error.empty() != b.error.empty()) return a.error.empty();
        if (a.score != b.score) return a.score > b.score;
        if (a.writtenAt != b.writtenAt) return a.writtenAt > b.writtenAt;
        return a.file < b.file;
    });
    return out;
}

bool ReplayStore::Remove(const fs::path& file) const {
    std::error_code ec;
    // Inside this folder by its real place, under a store name, a regular file (not a link),
    // and a replay: anything else is not the game's to delete.
    fs::path folder = fs::canonical(folder_, ec);
    if (ec || !IsStoreName(file)) return false;
    fs::path parent = fs::canonical(file.parent_path().empty() ? fs::path(".") : file.parent_path(), ec);
    if (ec || parent != folder) return false;
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return false;
    Replay r;
    if (!LoadReplayHeader(file, r).empty()) return false;
    return ::unlink(file.c_str()) == 0;
}

void ReplayStore::Prune() const {
    RemoveStaleTemporaries(folder_);
    std::vector<Entry> all = List();
    // Only replays this game can play take part: the others are never deleted.
    all.erase(std::remove_if(all.begin(), all.end(), [](const Entry& e) { return !e.error.empty(); }),
              all.end());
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
