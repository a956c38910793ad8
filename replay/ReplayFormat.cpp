/*
 * Turns a Replay into JSON text and reads it back, refusing input that breaks the format's shape
 * or limits. Reading has two stages: Parse drives Reader over the text, which builds a small
 * header object and fills the list vectors of `out`, then Replay::FromJson checks the header,
 * copies it into `out` and checks the lists against it. That order matters, because the tick
 * bounds of the lists come from the header's "ticks". ToText must write "format" and the rest of
 * the header before the lists, since a header-only read stops at the first list. Errors travel
 * back as one line of text, and an empty string means success.
 */
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "replay/Replay.h"

#ifndef TICLES_VERSION
// Used when the build defines no version, so such builds all write and expect the same "dev".
#define TICLES_VERSION "dev"
#endif

// The file format alone (no files, no folders): what the fuzz test of the loader builds.

namespace replay {

namespace fs = std::filesystem;
using J = nlohmann::json;

// The string is built on the first call, so a Replay made during static initialisation, whose
// `game` member calls this, still finds it ready.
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
    // The round trip through long long tells whole numbers from fractions: 640.0 comes back equal
    // and is written as 640, while 12.5 comes back as 12 and goes through the JSON writer. That
    // writer prints enough digits for the same float to be read back.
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
    // `false` turns the DOM parser's exceptions off, so trouble is reported by return value. The
    // DOM parser keeps a reference to `header` and fills it in place, which is why `header` must
    // outlive the reader and is usable even when parsing stops half way.
    Reader(J& header, Replay& out, bool headerOnly)
        : dom_(header, false), out_(out), headerOnly_(headerOnly) {}

    std::string error;
    bool stoppedAtLists = false;  // the header is all read (headerOnly)

    // The scalar callbacks share one pattern: Scalar looks at the value first and, inside a list,
    // stores it in entry_. Only outside a list does the value go on to the DOM. Returning false
    // stops the parser at once.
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
    // The length check comes before the copy made for Scalar, and covers header values and list
    // entries alike. Field names do not pass here, so their length is not bounded by kMaxText.
    bool string(J::string_t& v) {
        if (v.size() > kMaxText) return Fail("a text value is too long");
        return Scalar(J(v)) && (list_ != None || dom_.string(v));
    }
    // JSON text has no binary values, but the SAX interface requires the method.
    bool binary(J::binary_t&) { return Fail("not a replay (binary data)"); }
    // depth_ counts open objects and arrays together, so the top-level object is depth 1. Entries
    // hold scalars only, hence an object inside a list is refused.
    bool start_object(std::size_t n) {
        if (++depth_ > kMaxDepth) return Fail("nested too deeply");
        if (list_ != None) return Fail(std::string("an \"") + ListName() + "\" entry is not a list");
        return dom_.start_object(n);
    }
    bool key(J::string_t& k) {
        if (list_ != None) return Fail("broken list");
        // One running count for the whole file, never reset: top-level names, list names and
        // nested names all add to it.
        if (++keys_ > kMaxHeaderKeys) return Fail("too many fields");
        // List names count only at the top level. A preference that happens to be called "input"
        // sits at depth 2 and stays an ordinary header field.
        if (depth_ == 1) {
            List l = k == "input"       ? Input
                     : k == "clicks"    ? Clicks
                     : k == "keys"      ? Keys
                     : k == "ad_events" ? Ads
                                        : None;
            if (l != None) {
                // Without this, a second list of the same name would be appended to the first
                // one's entries.
                if (seen_[l]) return Fail("\"" + k + "\" appears twice");
                seen_[l] = true;
                // Format 2 writes the header first: at the first list it is all read.
                if (headerOnly_ && sawFormat_ >= 2) {
                    // Returning false makes the parse look failed; this flag lets Parse tell a
                    // wanted stop from an error. A header field placed after the first list would
                    // not have been seen, and FromJson would then report it as missing.
                    stoppedAtLists = true;
                    return false;
                }
                // From here until the matching end_array, values bypass the DOM. The name is not
                // passed to it either, so the header object never holds a list.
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
    // With a list named at depth 1, the list's own bracket opens depth 2 and an entry's bracket
    // depth 3. A bracket deeper than that is an entry within an entry.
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
    // Depth is lowered first, so closing an entry leaves 2 and hands it to Entry, while closing
    // the list leaves 1 and sends later values back to the DOM.
    bool end_array() {
        --depth_;
        if (list_ == None) return dom_.end_array();
        if (depth_ == listDepth_ + 1) return Entry();
        if (depth_ == listDepth_) list_ = None;  // the list is done
        return true;
    }
    // Replaces the library's long message with one line, and keeps a more exact reason if one was
    // already set.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        if (error.empty()) error = "not a replay (not valid JSON)";
        return false;
    }

private:
    // None is 0 so that it can mark "in the header"; kLists is not a list but the size of seen_.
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
    // The first reason wins. It returns false so that a callback can fail and stop the parser in
    // one statement.
    bool Fail(std::string why) {
        if (error.empty()) error = std::move(why);
        return false;
    }
    // Takes a copy of the value, since the callback may still hand the original to the DOM. In the
    // header it only watches for the format number; in a list it collects the entry's parts.
    bool Scalar(J v) {
        if (list_ == None) {
            // This number only decides whether a header-only read may stop early. Whether the
            // format is acceptable is settled in FromJson, so a value that is not an integer is
            // simply noted as -1.
            if (formatNext_ && depth_ == 1) sawFormat_ = v.is_number_integer() ? v.get<int>() : -1;
            formatNext_ = false;
            return true;
        }
        // Catches a bare value in place of an entry, as in "input": [5], and a bare value in place
        // of the list itself, as in "input": 5.
        if (depth_ != listDepth_ + 2)
            return Fail(std::string("an \"") + ListName() + "\" entry is not a list");
        // Four is the length of the longest entry, that of "input". Checking here keeps a very
        // long entry from growing in memory before its closing bracket is reached.
        if (entry_.size() >= 4) return Fail(std::string("an \"") + ListName() + "\" entry is too long");
        entry_.push_back(std::move(v));
        return true;
    }
    // One entry of a list, whole: checked for shape and bounds here; against the header later.
    bool Entry() {
        // The count runs over the four lists together, up to 24 * 60 * 60 * 60 = 5184000 entries.
        if (++entries_ > static_cast<size_t>(kMaxReplayTicks)) return Fail("too many entries");
        // Reads the entry's first element as its tick. An unsigned value above LLONG_MAX would
        // wrap to a negative number, so the original is compared as well. Plain negative ticks
        // pass here and are refused by FromJson.
        auto tick = [this](long long& t) {
            if (entry_.empty() || !entry_[0].is_number_integer()) return false;
            t = entry_[0].get<long long>();
            return !entry_[0].is_number_unsigned() || entry_[0].get<unsigned long long>() <= LLONG_MAX;
        };
        switch (list_) {
            case Input: {
                ReplayInput in;
                // The size is tested first, since the later tests index into entry_.
                if (entry_.size() != 4 || !tick(in.tick) || !entry_[1].is_number_integer() ||
                    !entry_[2].is_number() || !entry_[3].is_number())
                    return Fail("an \"input\" entry is not [tick, bits, x, y]");
                double x = entry_[2].get<double>(), y = entry_[3].get<double>();
                // Checked as doubles, before the narrowing to float below, so the conversion stays
                // in range.
                if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > kMaxPosition ||
                    std::fabs(y) > kMaxPosition)
                    return Fail("an \"input\" position is out of range");
                // An unsigned value too big for long long wraps to a negative one and is caught by
                // the lower bound. The upper bound 7 is 1 + 2 + 4, the three flags together.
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
                // Both are compared as long long before being narrowed, so a kind such as
                // 4294967296 is refused instead of turning into 0.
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
    // Totals for the whole file; neither starts again with a new object or list.
    size_t keys_ = 0, entries_ = 0;
    List list_ = None;
    // The depth at which the current list's name stood; meaningful only while list_ is not None.
    int listDepth_ = 0;
    bool seen_[kLists] = {};
    // The parts of the entry being read. It is cleared when an entry opens, so its storage is
    // reused from one to the next.
    std::vector<J> entry_;
    // Set by the top-level name "format" and cleared by the next header scalar, which is how
    // Scalar knows whose value it holds.
    bool formatNext_ = false;
    // 0 until a format is seen. If the lists come before the format, a header-only read therefore
    // goes on to the end of the file.
    int sawFormat_ = 0;
};

// The list vectors are emptied first because Reader appends to them; without that, a reused `out`
// would keep its old entries. After an error `out` may be partly filled, so callers should use it
// only when the returned text is empty.
template <class Input>
std::string Parse(Input&& input, Replay& out, bool headerOnly) {
    out.input.clear();
    out.clicks.clear();
    out.keys.clear();
    out.adEvents.clear();
    J header;
    Reader reader(header, out, headerOnly);
    bool ok = J::sax_parse(std::forward<Input>(input), &reader);
    // A false result is an error only if the reader did not stop on purpose at the lists.
    if (!ok && !reader.stoppedAtLists)
        return reader.error.empty() ? "not a replay (not valid JSON)" : reader.error;
    return Replay::FromJson(header, out, headerOnly || reader.stoppedAtLists);
}

// Decides by path text alone whether a replay may name this folder. No folder at all is accepted;
// otherwise the path must be absolute and equal to or below one of MusicRoots.
bool MusicFolderAllowed(const std::string& music) {
    if (music.empty()) return true;
    fs::path p(music);
    if (!p.is_absolute()) return false;
    // This has to come before lexically_normal, which would fold the ".." parts away and leave
    // nothing to find.
    for (const fs::path& part : p)
        if (part == "..") return false;
    p = p.lexically_normal();
    auto under = [&p](const fs::path& root) {
        // A root of "/" would put every absolute path under it, so it does not count as a root.
        if (root.empty() || !root.is_absolute() || root == "/") return false;
        fs::path r = root.lexically_normal();
        // Compares whole path components, not characters: /data/music2 is not under /data/music.
        // The path is under the root when the root's components run out first. A root written
        // /data/music/ ends in an empty component after normalising, which the second condition
        // accepts as the end.
        auto [a, b] = std::mismatch(r.begin(), r.end(), p.begin(), p.end());
        return a == r.end() || (std::next(a) == r.end() && a->empty());
    };
    for (const fs::path& root : MusicRoots())
        if (under(root)) return true;
    return false;
}

}  // namespace

// Reads from the file's current position and leaves it open; closing it is up to the caller.
std::string ParseReplay(std::FILE* file, Replay& out, bool headerOnly) {
    return Parse(file, out, headerOnly);
}

std::string ParseReplay(std::string_view text, Replay& out, bool headerOnly) {
    return Parse(text, out, headerOnly);
}

std::string Replay::ToText() const {
    // ordered_json keeps the fields in the order given here, where the plain json type would sort
    // them by name. Nested objects such as `prefs` come from the plain type and stay sorted.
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
    // The lists are appended as text, without building a JSON document of them. An entry at tick
    // 400 with pressed and held set (1 + 2 = 3) at 640, 360 becomes [400,3,640,360].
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

// Checks run from the general to the particular: format, presence and type of the fields, ranges,
// then the lists. `out` is written along the way, so it holds a mixture of old and new values when
// an error is returned.
std::string Replay::FromJson(const J& j, Replay& out, bool headerOnly) {
    if (!j.is_object()) return "not a replay (expected a JSON object)";
    // Returns an empty string when the field exists and the given type test holds. Later code
    // indexes `j` directly, which is only allowed because this has run for the field.
    auto need = [&j](const char* key, bool (J::*is)() const noexcept) -> std::string {
        auto it = j.find(key);
        if (it == j.end()) return std::string("no \"") + key + "\"";
        if (!((*it).*is)()) return std::string("\"") + key + "\" has the wrong type";
        return {};
    };
    // The format is checked first: a file of a later format is refused as that, not as broken.
    if (auto why = need("format", &J::is_number_integer); !why.empty()) return why;
    const J& f = j["format"];
    // An unsigned value above INT_MAX is singled out before the conversion to long long, which
    // could wrap it. The message prints the number as it stood in the file.
    const bool huge = f.is_number_unsigned() && f.get<unsigned long long>() > INT_MAX;
    const long long format = huge ? 0 : f.get<long long>();
    if (huge || format < kOldestReplayFormat || format > kReplayFormat)
        return "replay format " + f.dump() + ", this game reads formats " +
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
    // Fields that format 1 lacks are required from format 2 on; the else branch further down fills
    // in their values for older files.
    if (out.format >= 2) {
        fields.push_back({"ads_config", &J::is_object});
        fields.push_back({"distance", &J::is_number});
        fields.push_back({"first_touch", &J::is_number_integer});
        fields.push_back({"length", &J::is_number_integer});
    }
    // "seed" must be stored as unsigned. The parser does that for integers without a minus sign,
    // but a JSON object built in code from a signed int would be refused here even if its value
    // were positive.
    for (const auto& [key, is] : fields)
        if (auto why = need(key, is); !why.empty()) return why;
    const J& song = j["song"];
    // Indexing a const JSON object with a missing key is undefined, so each name is looked up
    // before it is used.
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
    // The bound is the `ticks` value just read, so "ticks" has to be handled first: with ticks
    // 2400, a run_start of 310 passes and 2401 does not.
    if (!whole("run_start", 0, ticks, runStart)) return "\"run_start\" is out of range";
    if (!whole("written_at", 0, LLONG_MAX, writtenAt)) return "\"written_at\" is out of range";
    // Stored but not compared with GameVersion(); a replay from another version still parses
    // without error.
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
    // Only four names are known: three rates from 0 to 1 and a 32-bit seed. {"load": 0.2, "seed":
    // 7} passes, while a load of 1.5 or an unknown name is refused. Names are cut to 40 characters
    // to keep the message short.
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
            // is_number_integer is also true for unsigned values, so the second case excludes
            // them; otherwise a huge one could wrap into range. Thus 3000000000 is refused as an
            // integer above INT_MAX. Null, lists and objects match no case.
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
    // Flags are refused among the preferences but allowed in the advert settings below.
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
        // Format 1 has no first touch, so the length counts from the scene load instead: 2400
        // ticks with run_start 310 give 2090. It cannot be negative, as run_start is at most
        // `ticks`. Setting these fields also clears values left in a reused `out`.
        out.adsConfig = J::object();
        out.distance = 0;
        out.firstTouch = -1;
        out.length = ticks - runStart;
    }
    // A header-only read ends here, so the ticks of the lists are not checked.
    if (headerOnly) return {};

    // The lists, read by the reader, against the header: ticks rise and stay below "ticks",
    // and no tick holds more than the game ever records in one.
    long long last = -1;
    // Strictly rising, so a tick has at most one pointer entry. Starting `last` at -1 refuses
    // negative ticks too.
    for (const ReplayInput& in : out.input) {
        if (in.tick <= last || in.tick >= out.ticks)
            return "\"input\" ticks must rise and stay below \"ticks\"";
        last = in.tick;
    }
    // Shared check for the lists in which a tick may repeat. `same` counts the entries of the
    // current tick: click ticks 5, 5, 9 give 1, 2, 1, and a ninth click on one tick exceeds the
    // limit of 8.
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

}  // namespace replay
