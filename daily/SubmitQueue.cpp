/*
 * Keeps unsent runs as files and posts them, with the folder itself as the only record of what is
 * waiting. Add writes a file, Flush lists and posts the files, and the status of each answer
 * decides whether the file is removed, moved to refused/ or left for a later Flush. Reasons
 * written beside refused runs come back through TakeNotices, which leaves a marker file for each
 * one it has handed out. The sender adds just one thing in memory, the set of files now on their
 * way.
 */
#include "daily/SubmitQueue.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"

namespace daily {

namespace fs = std::filesystem;

namespace {
constexpr const char* kRefused = "refused";
constexpr const char* kReasonExt = ".reason";
constexpr const char* kShownExt = ".shown";

bool ReadAll(const fs::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return static_cast<bool>(in) || in.eof();
}
}  // namespace

bool SubmitQueue::Add(const std::string& body, std::string& why, fs::path* file) const {
    // Named by time first, so that the oldest run goes first; a random tail keeps two runs of
    // one millisecond apart.
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    std::random_device rd;
    char tail[9];
    std::snprintf(tail, sizeof tail, "%08x", rd());
    fs::path f = folder_ / (std::to_string(ms) + "-" + tail + ".json");
    if (!platform::WriteFileAtomically(f, body, true, why)) return false;
    if (file) *file = f;
    return true;
}

// A folder that does not exist gives an empty list. The refused/ folder inside is not a regular
// file and is not descended into, so runs set aside are not sent again. Sorting by path is sorting
// by time, because the millisecond counts at the front have the same number of digits.
std::vector<fs::path> SubmitQueue::Pending() const {
    std::vector<fs::path> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json") out.push_back(it->path());
    std::sort(out.begin(), out.end());
    return out;
}

bool SubmitQueue::Read(const fs::path& file, std::string& body) const {
    return ReadAll(file, body);
}

void SubmitQueue::Remove(const fs::path& file) const {
    std::error_code ec;
    fs::remove(file, ec);
}

void SubmitQueue::SetAside(const fs::path& file, const std::string& reason) const {
    const fs::path dir = folder_ / kRefused;
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::string why;
    // The reason first: a run in refused/ always says why it is there.
    if (!platform::WriteFileAtomically(dir / (file.filename().string() + kReasonExt), reason + "\n", true,
                                       why))
        platform::Log::Warning("daily queue: " + why);
    // When the move fails the run stays among the pending ones.
    fs::rename(file, dir / file.filename(), ec);
    if (ec) platform::Log::Warning("daily queue: cannot set aside " + file.string() + ": " + ec.message());
}

std::vector<std::string> SubmitQueue::TakeNotices() const {
    std::vector<std::string> out;
    std::error_code ec;
    std::vector<fs::path> reasons;
    for (fs::directory_iterator it(folder_ / kRefused, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == kReasonExt) reasons.push_back(it->path());
    std::sort(reasons.begin(), reasons.end());
    for (const fs::path& r : reasons) {
        // Only the last extension changes: "17-ab.json.reason" is paired with "17-ab.json.shown",
        // whose mere existence marks the notice as given.
        fs::path shown = r;
        shown.replace_extension(kShownExt);
        if (fs::exists(shown, ec)) continue;
        std::string text;
        // No marker is written for a reason that cannot be read, so the next call tries it again.
        if (!ReadAll(r, text)) continue;
        while (!text.empty() && text.back() == '\n') text.pop_back();
        out.push_back(text);
        std::string why;
        platform::WriteFileAtomically(shown, "", false, why);
    }
    return out;
}

void SubmitSender::Flush(const platform::net::Url& server) {
    for (const fs::path& file : queue_.Pending()) {
        // A file stays on disk until its answer comes, so without this check a second Flush in the
        // meantime would post the same run twice.
        if (sending_.count(file)) continue;
        std::string body;
        if (!queue_.Read(file, body)) continue;
        sending_.insert(file);
        http_.PostJson(server, "/v1/runs", std::move(body), [this, file](const platform::net::HttpResult& r) {
            // Taken out before the listener runs, so a Flush called from there can post a run that
            // is still waiting.
            sending_.erase(file);
            Outcome o;
            // Parsing without exceptions: an answer that is not JSON, such as a proxy's error
            // page, simply leaves the id at 0.
            nlohmann::json j = nlohmann::json::parse(r.body, nullptr, false);
            long long id = j.is_object() && j.contains("id") && j["id"].is_number_integer()
                               ? j["id"].get<long long>()
                               : 0;
            if (r.status == 202 || r.status == 409) {
                queue_.Remove(file);
                o = {Outcome::Sent, id, {}};
            } else if (r.status >= 400 && r.status < 500 && r.status != 408 && r.status != 429) {
                // Sent again it would be refused again.
                queue_.SetAside(file, r.error);
                o = {Outcome::Refused, 0, r.error};
            } else {
                // Everything else may pass with time, so the file is left alone: 408, 429 and 503
                // all end here, while 400 was set aside above.
                o = {Outcome::Waiting, 0, r.status == 429 ? r.error + " (try again later)" : r.error};
            }
            if (listener_) listener_(o);
        });
    }
}

}  // namespace daily
