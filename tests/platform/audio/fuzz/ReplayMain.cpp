// Stand-in for libFuzzer where it is not available (g++ builds): feeds the fuzz target the
// files named on the command line, then well-formed sounds of every format and a fixed set
// of mutations of each (flipped bytes, cut-offs, spliced garbage, rewritten header fields).
// Deterministic, so a failure reproduces; run under the sanitizers by the asan preset.
// `--seeds-to DIR` only writes the well-formed seeds to DIR: a starting corpus for libFuzzer.

#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

Bytes ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Bytes Encode(const fs::path& dir, const char* name, int format, int channels, int rate) {
    fs::path p = dir / name;
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(p.c_str(), SFM_WRITE, &info);
    if (!f) return {};
    std::vector<float> s(static_cast<size_t>(rate / 10 * channels));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = 0.5f * static_cast<float>(std::sin(0.05 * static_cast<double>(i)));
    sf_writef_float(f, s.data(), rate / 10);
    sf_close(f);
    return ReadFile(p);
}

Bytes Mutate(const Bytes& seed, std::mt19937& rng) {
    Bytes b = seed;
    auto pick = [&](size_t n) { return n == 0 ? size_t{0} : static_cast<size_t>(rng() % n); };
    switch (rng() % 5) {
        case 0:  // flip a few bytes anywhere
            for (int i = 0, n = 1 + static_cast<int>(rng() % 8); i < n && !b.empty(); ++i)
                b[pick(b.size())] ^= static_cast<uint8_t>(1u << (rng() % 8));
            break;
        case 1:  // cut off
            b.resize(pick(b.size()));
            break;
        case 2:  // splice garbage in
            b.insert(b.begin() + static_cast<std::ptrdiff_t>(pick(b.size())), 1 + rng() % 64,
                     static_cast<uint8_t>(rng()));
            break;
        case 3:  // rewrite a 32-bit field in the header area with an extreme value
            if (b.size() >= 64) {
                size_t at = pick(60);
                uint32_t v = (rng() % 2) ? 0xffffffffu : (rng() % 3 == 0 ? 0u : rng());
                for (int i = 0; i < 4; ++i)
                    b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
            }
            break;
        default:  // scribble over the data
            for (size_t i = pick(b.size()); i < b.size() && i < 4096; i += 1 + rng() % 16)
                b[i] = static_cast<uint8_t>(rng());
    }
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 0;
    fs::path seedsTo;
    if (argc == 3 && std::string(argv[1]) == "--seeds-to") {
        seedsTo = argv[2];
        fs::create_directories(seedsTo);
        argc = 1;
    }
    for (int i = 1; i < argc; ++i) {
        std::vector<fs::path> files;
        if (fs::is_directory(argv[i])) {
            for (auto& e : fs::directory_iterator(argv[i])) files.push_back(e.path());
        } else {
            files.emplace_back(argv[i]);
        }
        for (auto& f : files) {
            Bytes b = ReadFile(f);
            LLVMFuzzerTestOneInput(b.data(), b.size());
            ++runs;
        }
    }
    fs::path dir = seedsTo.empty()
                       ? fs::temp_directory_path() / ("ticles-fuzz-seeds-" + std::to_string(::getpid()))
                       : seedsTo;
    fs::create_directories(dir);
    const struct {
        const char* name;
        int format, channels, rate;
    } seeds[] = {
        {"a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100},
        {"b.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 6, 22050},
        {"c.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 1, 48000},
        {"d.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44100},
        {"e.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 2, 48000},
        {"f.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 2, 44100},
        {"g.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 8000},
    };
    std::mt19937 rng(20261229);
    for (auto& s : seeds) {
        Bytes seed = Encode(dir, s.name, s.format, s.channels, s.rate);
        if (seed.empty()) {
            std::fprintf(stderr, "could not encode the %s seed\n", s.name);
            return 1;
        }
        if (!seedsTo.empty()) continue;
        LLVMFuzzerTestOneInput(seed.data(), seed.size());
        ++runs;
        for (int i = 0; i < 150; ++i) {
            Bytes m = Mutate(seed, rng);
            LLVMFuzzerTestOneInput(m.data(), m.size());
            ++runs;
        }
    }
    if (!seedsTo.empty()) return 0;
    fs::remove_all(dir);
    std::printf("decoder replay: %d inputs, no failure\n", runs);
    return 0;
}
