/*
 * Saves audio as Ogg Vorbis or WAV through libsndfile, and builds the JSON text that describes
 * songs. The writers return an empty string on success and a message otherwise. An Ogg file is
 * written twice: libsndfile encodes it, then it is read back, its pages get the caller's stream
 * serial and new checksums, and the result replaces it. The JSON builders touch no file;
 * `WriteText` puts a string on disk.
 */
#include "tools/songsynth/Output.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace songsynth {

namespace {

// Escapes only quotes and backslashes, so the text must hold no control characters such as
// newlines. Other bytes, UTF-8 included, pass unchanged.
std::string JsonString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Nine decimals: a frame index n comes back exactly as round(t * 48000).
std::string Times(const std::vector<int64_t>& frames) {
    std::string out = "[";
    char buf[32];
    for (size_t i = 0; i < frames.size(); ++i) {
        // Frame 24000 becomes 0.500000000. Rounding is off by at most half a billionth of a
        // second, far less than half a frame.
        std::snprintf(buf, sizeof buf, "%s%.9f", i ? ", " : "", static_cast<double>(frames[i]) / SAMPLE_RATE);
        out += buf;
    }
    return out + "]";
}

uint32_t OggCrc(const unsigned char* data, size_t length) {
    // Ogg's CRC-32: polynomial 0x04C11DB7, not reflected, initial value 0.
    static const std::array<uint32_t, 256> TABLE = [] {
        std::array<uint32_t, 256> t{};
        // Each entry is the CRC of one byte. For i = 1 the bit reaches the top after seven shifts
        // and the eighth replaces it with the polynomial, so t[1] is 0x04C11DB7.
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    uint32_t crc = 0;
    for (size_t i = 0; i < length; ++i) crc = (crc << 8) ^ TABLE[((crc >> 24) & 0xFF) ^ data[i]];
    return crc;
}

// Shifts give little-endian order on any host: 0x01020304 is stored as 04 03 02 01.
void PutLe32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// With a null handle libsndfile reports why the last `sf_open` failed, which is what callers need
// when they have no file.
std::string SfError(SNDFILE* file) {
    return sf_strerror(file);
}

}  // namespace

// Walks the pages by their own lengths and edits them in place. Returns false for empty input, a
// page that does not start with "OggS", or one that runs past the end; pages before the bad one
// are already changed by then, so the bytes should be dropped. Every page gets the same serial,
// which suits a file with one logical stream.
bool RewriteOggSerial(std::vector<unsigned char>& bytes, uint32_t serial) {
    size_t pos = 0;
    int pages = 0;
    while (pos + 27 <= bytes.size()) {
        unsigned char* page = bytes.data() + pos;
        if (std::memcmp(page, "OggS", 4) != 0) return false;
        const size_t segments = page[26];
        if (pos + 27 + segments > bytes.size()) return false;
        size_t body = 0;
        // The segment table holds the body's piece sizes: with two entries, 255 and 10, the page
        // is 27 + 2 + 265 = 294 bytes long.
        for (size_t s = 0; s < segments; ++s) body += page[27 + s];
        const size_t length = 27 + segments + body;
        if (pos + length > bytes.size()) return false;
        PutLe32(page + 14, serial);
        // Ogg computes the checksum over the whole page with its own field set to zero, so the
        // serial goes in first, then the zeros, then the result.
        PutLe32(page + 22, 0);
        PutLe32(page + 22, OggCrc(page, length));
        pos += length;
        ++pages;
    }
    return pos == bytes.size() && pages > 0;
}

std::string WriteOgg(const std::string& path, const StereoBuffer& audio, const std::string& title,
                     uint32_t streamSerial) {
    SF_INFO info{};
    info.samplerate = SAMPLE_RATE;
    info.channels = 2;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return "cannot create " + path + ": " + SfError(nullptr);
    // libsndfile's scale: 0 is the best quality. 0.5 gives about 110 kb/s, plenty for synth music.
    double level = 0.5;
    // The quality and the title must be set before the first audio is written, because the
    // encoder's setup and the comments go into the stream's headers.
    sf_command(file, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
    sf_set_string(file, SF_STR_TITLE, title.c_str());

    constexpr size_t CHUNK = 4096;
    std::vector<float> interleaved(CHUNK * 2);
    std::string error;
    // 10000 frames go out as 4096, 4096 and 1808. An error ends the loop, but the file is still
    // closed below.
    for (size_t start = 0; start < audio.Frames() && error.empty(); start += CHUNK) {
        const size_t n = std::min(CHUNK, audio.Frames() - start);
        for (size_t i = 0; i < n; ++i) {
            interleaved[2 * i] = audio.left[start + i];
            interleaved[2 * i + 1] = audio.right[start + i];
        }
        if (sf_writef_float(file, interleaved.data(), static_cast<sf_count_t>(n)) !=
            static_cast<sf_count_t>(n)) {
            error = "cannot write " + path + ": " + SfError(file);
        }
    }
    // Closing writes the encoder's last pages, so the file can be read back only after this.
    sf_close(file);
    if (!error.empty()) return error;

    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration. If the file
    // cannot be opened, the vector is empty and the rewrite below fails.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    if (!RewriteOggSerial(bytes, streamSerial)) return "unexpected Ogg page layout in " + path;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return "cannot write " + path + ": " + std::strerror(errno);
    return "";
}

// `channels` must be 1 or 2: mono takes the left side alone, and with another count the samples
// would not match what libsndfile reads.
std::string WriteWav(const std::string& path, const SoundEffect& effect) {
    SF_INFO info{};
    info.samplerate = SAMPLE_RATE;
    info.channels = effect.channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return "cannot create " + path + ": " + SfError(nullptr);
    const StereoBuffer& a = effect.audio;
    std::vector<float> samples;
    samples.reserve(a.Frames() * effect.channels);
    for (size_t i = 0; i < a.Frames(); ++i) {
        samples.push_back(a.left[i]);
        if (effect.channels == 2) samples.push_back(a.right[i]);
    }
    // libsndfile counts frames, not samples: 100 stereo frames are 200 floats but a count of 100.
    const sf_count_t frames = static_cast<sf_count_t>(a.Frames());
    std::string error;
    if (sf_writef_float(file, samples.data(), frames) != frames)
        error = "cannot write " + path + ": " + SfError(file);
    sf_close(file);
    return error;
}

std::string WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so a write that fails only then, as on a full disk, is still
    // seen by the test below.
    out.close();
    if (!out) return "cannot write " + path + ": " + std::strerror(errno);
    return "";
}

std::string SongJson(const SongDef& song, const RenderedSong& rendered) {
    char numbers[96];
    // The tempo keeps one decimal, so 127.96 is written as 128.0.
    std::snprintf(numbers, sizeof numbers, "\"bpm\": %.1f, \"duration\": %.6f", static_cast<double>(song.bpm),
                  rendered.Duration());
    return "{\"id\": " + JsonString(song.id) + ", \"title\": " + JsonString(song.title) +
           ", \"style\": " + JsonString(song.style) + ", " + numbers +
           ",\n \"kick\": " + Times(rendered.kick) + ",\n \"snare\": " + Times(rendered.snare) +
           ",\n \"hat\": " + Times(rendered.hat) + "}\n";
}

// Ids keep the order of `songs`; an empty list gives "[]".
std::string IndexJson(const std::vector<SongDef>& songs) {
    std::string out = "[";
    for (size_t i = 0; i < songs.size(); ++i) out += (i ? ", " : "") + JsonString(songs[i].id);
    return out + "]\n";
}

}  // namespace songsynth
