#pragma once
// Writing what the generator makes: Ogg Vorbis songs, their ground-truth JSON, the catalogue
// index and 16-bit WAV effects. Each writer returns an empty string on success, else the reason.

#include <string>
#include <vector>

#include "tools/songsynth/Song.h"
#include "tools/songsynth/Sounds.h"

namespace songsynth {

std::string WriteOgg(const std::string& path, const StereoBuffer& audio, const std::string& title,
                     uint32_t streamSerial);
std::string WriteWav(const std::string& path, const SoundEffect& effect);
std::string WriteText(const std::string& path, const std::string& text);

std::string SongJson(const SongDef& song, const RenderedSong& rendered);
std::string IndexJson(const std::vector<SongDef>& songs);

// Sets the stream serial of every page of an Ogg file and recomputes the page checksums.
// libsndfile draws the serial from the clock; a fixed one makes the same build give the same bytes.
bool RewriteOggSerial(std::vector<unsigned char>& bytes, uint32_t serial);

}  // namespace songsynth
