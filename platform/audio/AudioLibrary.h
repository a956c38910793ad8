#pragma once
// The player's own music: every readable sound file in the given folders becomes a streamed
// clip the game can offer. A file that cannot be used (unreadable, not a sound, empty) costs
// one logged line and is skipped. Loading reads headers only, so a big folder starts fast.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AudioClip;

class AudioLibrary {
  public:
    // $XDG_DATA_HOME/ticles/music (or ~/.local/share/ticles/music).
    static std::filesystem::path DefaultFolder();

    // Adds the files of `folder`, sorted by name (not recursive). A missing folder is reported
    // as a warning when `required`, else silently ignored. Returns the clips added.
    int AddFolder(const std::filesystem::path& folder, bool required);

    const std::vector<std::shared_ptr<AudioClip>>& clips() const { return clips_; }
    // The clip of that name, or null.
    std::shared_ptr<AudioClip> Find(const std::string& name) const;

  private:
    std::vector<std::shared_ptr<AudioClip>> clips_;
};

}  // namespace platform
