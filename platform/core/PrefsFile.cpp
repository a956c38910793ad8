/*
 * Turns preference text into typed values and back, so that one bad member does not spoil the
 * rest. ParsePrefsText moves a Members cursor over the text, which finds where each key and value
 * ends by punctuation; each slice then goes to ParseJson alone, and Keep stores the result by
 * kind. Whatever is dropped or changed adds a line to `problems`, which Prefs::Load logs and takes
 * as its cue to keep the old file. WritePrefsText builds one JSON object from the same values and
 * set of JSON keys.
 */
#include "platform/core/PrefsFile.h"

#include <climits>
#include <cmath>

#include "platform/core/JsonText.h"

namespace platform {

namespace {

constexpr std::size_t npos = std::string_view::npos;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The members of the top-level object, found by their punctuation alone: strings are skipped
// whole and brackets only counted, so finding where a value ends never recurses and never
// depends on the value being valid.
class Members {
public:
    explicit Members(std::string_view t) : t_(t) {}
    std::string_view t_;
    // The cursor, a byte offset that ParsePrefsText also moves directly; StringEnd and ValueEnd
    // only return positions.
    std::size_t at = 0;

    void SkipSpace() {
        while (at < t_.size() && IsSpace(t_[at])) ++at;
    }
    bool Done() const { return at >= t_.size(); }
    // Has no bounds check, so Done() must be false first.
    char Peek() const { return t_[at]; }
    // Just past the closing quote of the string that opens at `from`, or npos.
    std::size_t StringEnd(std::size_t from) const {
        for (std::size_t j = from + 1; j < t_.size(); ++j) {
            // Steps over the escaped character, so in "a\"b" the middle quote does not end the
            // string.
            if (t_[j] == '\\')
                ++j;
            else if (t_[j] == '"')
                return j + 1;
        }
        return npos;
    }
    // The first ',' or '}' outside strings and brackets from `from` on, or the end.
    std::size_t ValueEnd(std::size_t from) const {
        long depth = 0;
        for (std::size_t j = from; j < t_.size(); ++j) {
            char c = t_[j];
            if (c == '"') {
                std::size_t e = StringEnd(j);
                if (e == npos) return t_.size();
                // The loop's own ++j then lands just past the closing quote.
                j = e - 1;
            } else if (c == '[' || c == '{') {
                ++depth;
            } else if (c == ']' && depth > 0) {
                // Both bracket kinds share one count: in `[1, 2], "b"` the first comma is at depth
                // 1 and is passed, the second ends the value. A ']' with nothing open is passed
                // over as part of the bad text.
                --depth;
            } else if (c == '}') {
                if (depth == 0) return j;
                --depth;
            } else if (c == ',' && depth == 0) {
                return j;
            }
        }
        return t_.size();
    }
    static std::string_view Trim(std::string_view s) {
        while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
        while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
        return s;
    }
};

// Stores one parsed value under its key, or says why it cannot be kept.
void Keep(PrefsText& out, const std::string& key, const nlohmann::json& v) {
    const std::string name = Quoted(key);
    // For a key given twice, an earlier object must not leave its JSON mark on a later plain
    // value.
    out.json.erase(key);
    // Tested before is_number_integer, which is also true for unsigned values; one above the long
    // long range would not survive that branch. 3000000000 is stored as 2147483647 and reported.
    if (v.is_number_unsigned()) {
        auto u = v.get<unsigned long long>();
        out.values[key] = u > INT_MAX ? INT_MAX : static_cast<int>(u);
        if (u > INT_MAX)
            out.problems.push_back(name + " = " + Shown(v) + " is out of range, read as " +
                                   std::to_string(INT_MAX));
    } else if (v.is_number_integer()) {
        auto i = v.get<long long>();
        int c = i > INT_MAX ? INT_MAX : i < INT_MIN ? INT_MIN : static_cast<int>(i);
        out.values[key] = c;
        if (c != i)
            out.problems.push_back(name + " = " + Shown(v) + " is out of range, read as " +
                                   std::to_string(c));
    } else if (v.is_number_float()) {
        out.values[key] = v.get<double>();  // the parser refuses what does not fit a double
    } else if (v.is_string()) {
        out.values[key] = v.get<std::string>();
    } else if (v.is_object() || v.is_array()) {
        // Kept as text so GetString can return it; the mark in `json` makes WritePrefsText write
        // it back as structure.
        out.values[key] = v.dump();
        out.json.insert(key);
    } else {
        // Reached by true, false and null. Erasing also removes an earlier value of the same key.
        out.values.erase(key);
        out.problems.push_back(name + " = " + Shown(v) + " is neither a number nor text, dropped");
    }
}

}  // namespace

PrefsText ParsePrefsText(std::string_view text, bool cut) {
    PrefsText out;
    Members m(text);
    if (text.substr(0, 3) == "\xEF\xBB\xBF") m.at = 3;  // a byte-order mark some editors add
    m.SkipSpace();
    if (m.Done() || m.Peek() != '{') return out;
    out.object = true;
    ++m.at;
    for (;;) {
        m.SkipSpace();
        if (m.Done()) {
            // A cut text is expected to end early, and Load reports the size itself.
            if (!cut) out.problems.push_back("it ends before its closing brace");
            break;
        }
        if (m.Peek() == '}') {
            ++m.at;
            m.SkipSpace();
            if (!m.Done())
                out.problems.push_back("the text after its closing brace (byte " + std::to_string(m.at) +
                                       ") is ignored");
            break;
        }
        // The comma after a member is consumed with that member, so only extra ones get here: two
        // in `{,"a":1,,"b":2}`, none in `{"a":1,}`.
        if (m.Peek() == ',') {
            out.problems.push_back("a stray comma at byte " + std::to_string(m.at) + " is ignored");
            ++m.at;
            continue;
        }
        const std::size_t start = m.at;
        std::string key;
        bool keyOk = false;
        if (m.Peek() == '"') {
            std::size_t e = m.StringEnd(m.at);
            nlohmann::json k;
            if (e != npos && ParseJson(text.substr(m.at, e - m.at), k).empty()) {
                key = k.get<std::string>();
                keyOk = true;
                m.at = e;
                m.SkipSpace();
            }
        }
        if (!keyOk || m.Done() || m.Peek() != ':') {
            // Rescans from the member's start, as the cursor may already be past its key. In
            // `{foo: 1, "b": 2}` this skips `foo: 1` and goes on to "b". The start is neither ','
            // nor '}', so the cursor always advances and the loop ends.
            std::size_t end = m.ValueEnd(start);
            out.problems.push_back("the text at byte " + std::to_string(start) + " (" +
                                   Excerpt(Members::Trim(text.substr(start, end - start))) +
                                   ") is not a key and a value, skipped");
            m.at = end;
            if (!m.Done() && m.Peek() == ',') ++m.at;
            continue;
        }
        ++m.at;
        const std::size_t end = m.ValueEnd(m.at);
        std::string_view raw = Members::Trim(text.substr(m.at, end - m.at));
        // `raw` is a view into `text`, so the pointer difference is its byte offset in the whole
        // file, even when it is empty.
        const std::size_t rawAt = static_cast<std::size_t>(raw.data() - text.data());
        m.at = end;
        if (!m.Done() && m.Peek() == ',') ++m.at;
        // A key given twice reads as its last value, even when that one is dropped.
        auto drop = [&](const std::string& why) {
            out.values.erase(key);
            out.json.erase(key);
            out.problems.push_back(Quoted(key) + why + ", dropped");
        };
        // Checked before parsing, because a shortened value can still be valid: 12 may be the
        // start of 123.
        if (cut && end == text.size()) {
            drop(" is cut off by the size limit");
            break;
        }
        nlohmann::json v;
        if (raw.empty()) {
            drop(" has no value");
        } else if (std::string why = ParseJson(raw, v, kMaxJsonDepth, rawAt); !why.empty()) {
            drop(" = " + Excerpt(raw) + " " + why);
        } else {
            Keep(out, key, v);
        }
    }
    return out;
}

std::string WritePrefsText(const PrefsValues& values, const PrefsJsonKeys& json) {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : values) {
        if (auto* i = std::get_if<int>(&v)) {
            j[k] = *i;
        } else if (auto* d = std::get_if<double>(&v)) {
            j[k] = *d;
        } else {
            const std::string& s = std::get<std::string>(v);
            // SetJson stores its text unchecked, so it is parsed here. Text such as `5` parses but
            // is no object or list; it is written as a string, since a bare number would load as
            // an int that GetString rejects.
            nlohmann::json structured;
            // Text stored as JSON goes back as JSON; if it no longer parses it stays text.
            if (json.count(k) && ParseJson(s, structured).empty() &&
                (structured.is_object() || structured.is_array()))
                j[k] = std::move(structured);
            else
                j[k] = s;
        }
    }
    // The replace handler puts U+FFFD for bytes that are not UTF-8, where the default handler
    // would throw and the save would fail.
    return j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace platform
