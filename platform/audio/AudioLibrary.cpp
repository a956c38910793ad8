/*
 * Turns sound files into a list of streamed clips with unique names. AddFolder gathers a folder's
 * paths, sorts them and passes them one by one to AddFile, which loads a clip, refuses it if it is
 * too short or if Find already knows its name, and otherwise appends it. A refused file does not
 * stop the rest.
 */
#include "platform/audio/AudioLibrary.h"

#include <algorithm>
#include <cstdio>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"

namespace platform {

namespace fs = std::filesystem;

fs::path AudioLibrary::DefaultFolder() {
    fs::path dir = Prefs::UserDataDir();
    // An empty path stays empty instead of becoming a relative "music", and AddFolder takes it as
    // no folder.
    return dir.empty() ? dir : dir / "music";
}

int AudioLibrary::AddFolder(const fs::path& folder, bool required) {
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) {
        if (required)
            Log::Warning("music folder " + folder.string() +
                         " is not a readable folder; no music added from it");
        return 0;
    }
    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().rfind('.', 0) == 0) continue;  // hidden files and editor droppings
        // If this test fails, the path is kept and AddFile decides; the increment then overwrites
        // ec, so one bad entry does not end the walk.
        if (it->is_directory(ec)) continue;
        files.push_back(it->path());
    }
    if (ec)
        Log::Warning("music folder " + folder.string() + ": " + ec.message() + "; some files may be missing");
    // Directory order is unspecified. Sorting fixes the order of the clips and which of two files
    // with the same clip name is kept: the first.
    std::sort(files.begin(), files.end());
    int added = 0;
    for (const fs::path& f : files) added += AddFile(f) ? 1 : 0;
    return added;
}

std::shared_ptr<AudioClip> AudioLibrary::AddFile(const fs::path& f) {
    // Streamed whatever the length: the header is all that is read now.
    auto clip = AudioClip::Load(f, AudioClipLoadType::Streaming);
    if (!clip) return nullptr;  // Load logged why
    if (clip->length() < kMinSongSeconds) {
        char secs[32];
        std::snprintf(secs, sizeof secs, "%.2f s", clip->length());
        Log::Warning(f.string() + ": too short to play as a song (" + secs + ")");
        return nullptr;
    }
    if (Find(clip->name())) {
        Log::Warning("music file " + f.string() + " skipped: a song named \"" + clip->name() +
                     "\" is already in the library");
        return nullptr;
    }
    clips_.push_back(clip);
    return clip;
}

std::shared_ptr<AudioClip> AudioLibrary::Find(const std::string& name) const {
    for (auto& c : clips_)
        if (c->name() == name) return c;
    return nullptr;
}

}  // namespace platform
