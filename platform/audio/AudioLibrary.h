#pragma once
// The player's own music: every readable sound file in the given folders becomes a streamed
// clip the game can offer. A file that cannot be used (unreadable, not a sound, empty) costs
// one logged line and is skipped, and so does a fragment too short to be a song. Loading reads
// headers only (a file that does not state its length is read through once), so a big folder
// starts fast.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AudioClip;

class AudioLibrary {
  public:
    // Shorter than this is a sound, not a song: it would loop several times a second under a run.
    static constexpr float kMinSongSeconds = 1.0f;

    // $XDG_DATA_HOME/ticles/music (or ~/.local/share/ticles/music).
    static std::filesystem::path DefaultFolder();

    // Adds the files of `folder`, sorted by name (not recursive). A missing folder is reported
    // as a warning when `required`, else silently ignored. Returns the clips added.
    int AddFolder(const std::filesystem::path& folder, bool required);
    // Adds one file (a file dropped on the web page); null, with the reason logged, when it
    // cannot be a song or its name is taken.
    std::shared_ptr<AudioClip> AddFile(const std::filesystem::path& file);

    const std::vector<std::shared_ptr<AudioClip>>& clips() const { return clips_; }
    // The clip of that name, or null.
    std::shared_ptr<AudioClip> Find(const std::string& name) const;

  private:
    std::vector<std::shared_ptr<AudioClip>> clips_;
};

}  // namespace platform
