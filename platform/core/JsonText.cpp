/*
 * Parses foreign JSON in two passes: DepthCheck walks the text first and can refuse it, and only
 * then is the value built. A value that gets through is nested no deeper than maxDepth, which
 * bounds the recursion when Shown prints it. Shown and Quoted both leave the cut to Excerpt.
 */
#include "platform/core/JsonText.h"

namespace platform {

namespace {

// Walks the text as the parser does, without building anything, and stops at the first level
// too deep or the first syntax error.
class DepthCheck : public nlohmann::json_sax<nlohmann::json> {
public:
    DepthCheck(int maxDepth, std::size_t firstByte) : max_(maxDepth), first_(firstByte) {}
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Enter(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return Leave(); }
    bool start_array(std::size_t) override { return Enter(); }
    bool end_array() override { return Leave(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
        error = "is not valid JSON (at byte " + std::to_string(first_ + position) + ")";
        return false;
    }
    std::string error;

private:
    // depth_ counts the open containers: with maxDepth 2, [[1]] passes and the third bracket of
    // [[[1]]] stops the walk. A bare number stays at depth 0.
    bool Enter() {
        if (++depth_ <= max_) return true;
        error = "is nested deeper than " + std::to_string(max_) + " levels";
        return false;
    }
    bool Leave() {
        --depth_;
        return true;
    }
    int max_;
    std::size_t first_;
    int depth_ = 0;
};

}  // namespace

std::string ParseJson(std::string_view text, nlohmann::json& out, int maxDepth, std::size_t firstByte) {
    // Cleared first so that a refusal leaves null; text must therefore not view a string held by
    // out.
    out = nullptr;
    DepthCheck check(maxDepth, firstByte);
    // A walk that fails without a message is given one, since an empty return means success.
    if (!nlohmann::json::sax_parse(text, &check) && check.error.empty()) check.error = "is not valid JSON";
    if (!check.error.empty()) return check.error;
    out = nlohmann::json::parse(text, nullptr, false);
    if (out.is_discarded()) {
        out = nullptr;
        return "is not valid JSON";
    }
    return {};
}

std::string Excerpt(std::string_view text, std::size_t max) {
    if (text.size() <= max) return std::string(text);
    // With "aé" (3 bytes) and max 2, byte 2 is a continuation byte, so the cut moves back to 1 and
    // gives "a..."; the dots come on top of max.
    std::size_t cut = max;
    // Never split a character: back up over continuation bytes.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "...";
}

std::string Shown(const nlohmann::json& value, std::size_t max) {
    if (value.is_string()) {
        // A long string is cut before it is escaped: a megabyte of text is never copied whole.
        return nlohmann::json(Excerpt(value.get_ref<const std::string&>(), max))
            .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    // Other values are printed whole before the cut.
    return Excerpt(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), max);
}

std::string Quoted(std::string_view text, std::size_t max) {
    return "\"" + Excerpt(text, max) + "\"";
}

}  // namespace platform
