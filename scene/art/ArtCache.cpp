#include "scene/art/ArtCache.h"

#ifndef __EMSCRIPTEN__
#include <elf.h>
#include <link.h>
#endif
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <map>

#include "platform/core/AtomicFile.h"

namespace scene::art {

namespace fs = std::filesystem;
using platform::Color32;
using platform::Texture;

namespace {

constexpr char kMagic[8] = {'T', 'I', 'C', 'L', 'A', 'R', 'T', '\n'};
constexpr uint32_t kFormat = 1;
// Bounds on what a file may claim before anything is allocated for it.
constexpr uint64_t kMaxFileBytes = 256ull << 20;
constexpr uint32_t kMaxEntries = 4096, kMaxImages = 64, kMaxKeyBytes = 1024, kMaxSide = 16384;

// A 64-bit hash of the bytes, eight at a time: it finds damage, it is not a signature.
uint64_t Hash(const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    uint64_t h = 0x9e3779b97f4a7c15ull ^ n;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0xff51afd7ed558ccdull;
        h ^= h >> 32;
    }
    for (; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    return h ^ (h >> 29);
}

// The build id of the binary holding this code: its linker hashes the whole program, so a new
// build of the game (new art code, a new palette) never reads an old build's pictures.
std::string BuildId() {
#ifdef __EMSCRIPTEN__
    return {};
#else
    struct Search {
        uintptr_t address;
        std::string id;
    } search{reinterpret_cast<uintptr_t>(&BuildId), {}};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            bool mine = false;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const auto& ph = info->dlpi_phdr[i];
                uintptr_t lo = info->dlpi_addr + ph.p_vaddr;
                if (ph.p_type == PT_LOAD && s->address >= lo && s->address < lo + ph.p_memsz) mine = true;
            }
            if (!mine) return 0;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const auto& ph = info->dlpi_phdr[i];
                if (ph.p_type != PT_NOTE) continue;
                const size_t align = ph.p_align >= 8 ? 8 : 4;
                auto up = [align](size_t n) { return (n + align - 1) & ~(align - 1); };
                const auto* p = reinterpret_cast<const uint8_t*>(info->dlpi_addr + ph.p_vaddr);
                size_t left = ph.p_memsz;
                while (left >= sizeof(ElfW(Nhdr))) {
                    ElfW(Nhdr) n;
                    std::memcpy(&n, p, sizeof n);
                    size_t total = sizeof n + up(n.n_namesz) + up(n.n_descsz);
                    if (total > left) break;
                    const uint8_t* name = p + sizeof n;
                    if (n.n_type == NT_GNU_BUILD_ID && n.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
                        static const char hex[] = "0123456789abcdef";
                        const uint8_t* desc = name + up(n.n_namesz);
                        for (size_t k = 0; k < n.n_descsz; ++k) {
                            s->id += hex[desc[k] >> 4];
                            s->id += hex[desc[k] & 15];
                        }
                        return 1;
                    }
                    p += total;
                    left -= total;
                }
            }
            return 1;
        },
        &search);
    return search.id;
#endif
}

struct Picture {
    uint32_t width = 0, height = 0;
    uint8_t filter = 0;
    uint64_t hash = 0;
    size_t offset = 0;            // in the file read, when it came from there
    std::vector<Color32> pixels;  // when drawn in this run
    size_t bytes() const { return static_cast<size_t>(width) * height * sizeof(Color32); }
};

struct Entry {
    std::vector<Picture> pictures;
    bool checked = false;  // the file's pixels matched their hashes
};

struct State {
    bool enabled = false;
    fs::path file;
    std::string key;   // format, build and density: what the file's header must say
    std::string data;  // the file as read
    std::map<std::string, Entry> entries;
    bool dirty = false;
    ArtCache::Stats stats;
};

State& Cache() {
    static State state;
    return state;
}

// Reads fixed-size values from the file's bytes, refusing to run past its end.
struct Reader {
    const std::string& data;
    size_t at = 0;
    bool ok = true;
    template <class T>
    T Get() {
        T v{};
        if (!ok || data.size() - at < sizeof v) {
            ok = false;
            return v;
        }
        std::memcpy(&v, data.data() + at, sizeof v);
        at += sizeof v;
        return v;
    }
    std::string Text(uint32_t max) {
        uint32_t n = Get<uint32_t>();
        if (!ok || n > max || data.size() - at < n) {
            ok = false;
            return {};
        }
        std::string s = data.substr(at, n);
        at += n;
        return s;
    }
};

template <class T>
void Put(std::string& out, T v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}
void PutText(std::string& out, const std::string& s) {
    Put(out, static_cast<uint32_t>(s.size()));
    out += s;
}

// The entries of a file, or why it cannot be used.
std::string Parse(State& c) {
    Reader r{c.data};
    char magic[sizeof kMagic];
    for (char& ch : magic) ch = r.Get<char>();
    if (!r.ok || std::memcmp(magic, kMagic, sizeof kMagic) != 0) return "not an art cache";
    if (r.Get<uint32_t>() != kFormat || r.Text(kMaxKeyBytes) != c.key) return "from another build or density";
    uint32_t count = r.Get<uint32_t>();
    if (!r.ok || count > kMaxEntries) return "damaged";
    std::map<std::string, Entry> entries;
    uint64_t pixels = 0;
    for (uint32_t i = 0; i < count && r.ok; ++i) {
        std::string name = r.Text(kMaxKeyBytes);
        uint32_t n = r.Get<uint32_t>();
        if (!r.ok || n > kMaxImages) return "damaged";
        Entry& e = entries[name];
        for (uint32_t k = 0; k < n && r.ok; ++k) {
            Picture p;
            p.width = r.Get<uint32_t>();
            p.height = r.Get<uint32_t>();
            p.filter = r.Get<uint8_t>();
            p.hash = r.Get<uint64_t>();
            if (p.width == 0 || p.height == 0 || p.width > kMaxSide || p.height > kMaxSide || p.filter > 1)
                return "damaged";
            p.offset = static_cast<size_t>(pixels);
            pixels += p.bytes();
            e.pictures.push_back(std::move(p));
        }
    }
    const size_t header = r.at;
    uint64_t headerHash = r.Get<uint64_t>();
    if (!r.ok || headerHash != Hash(c.data.data(), header)) return "damaged";
    if (c.data.size() - r.at != pixels) return "damaged";
    for (auto& [name, e] : entries)
        for (Picture& p : e.pictures) p.offset += r.at;
    c.entries = std::move(entries);
    return {};
}

void Read(State& c) {
    c.data.clear();
    c.entries.clear();
    int fd = ::open(c.file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return;  // none yet
    struct stat st {};
    std::string why;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "not a regular file";
    } else if (static_cast<uint64_t>(st.st_size) > kMaxFileBytes) {
        why = "too large";
    } else {
        c.data.resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        while (done < c.data.size()) {
            ssize_t n = ::read(fd, c.data.data() + done, c.data.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        if (done != c.data.size()) why = "cut short";
    }
    ::close(fd);
    if (why.empty()) why = Parse(c);
    // Not logged: the log reaches traces, and a run must trace the same with or without a cache.
    if (!why.empty()) {
        c.data.clear();
        c.entries.clear();
        c.dirty = true;  // replaced by what this run draws
    }
}

const char* Bytes(const State& c, const Picture& p) {
    return p.pixels.empty() ? c.data.data() + p.offset : reinterpret_cast<const char*>(p.pixels.data());
}

std::shared_ptr<Texture> ToTexture(const Picture& p, const char* bytes) {
    auto t = Texture::Create(static_cast<int>(p.width), static_cast<int>(p.height));
    std::memcpy(static_cast<void*>(t->mutablePixels().data()), bytes, p.bytes());
    t->filterMode = p.filter ? platform::FilterMode::Point : platform::FilterMode::Bilinear;
    t->Apply();
    return t;
}

}  // namespace

fs::path ArtCache::Folder() {
#ifdef __EMSCRIPTEN__
    return {};
#else
    if (const char* own = std::getenv("TICLES_CACHE_DIR")) {
        std::string_view v = own;
        if (v.empty() || v == "off") return {};
        return fs::path(v);
    }
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return fs::path(xdg) / "ticles";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".cache" / "ticles";
    return {};
#endif
}

fs::path ArtCache::FileFor(const fs::path& folder, float ppu) {
    // snprintf, not to_chars: the web build's library has no float to_chars.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(ppu));
    return folder / ("art-" + std::string(text) + ".bin");
}

void ArtCache::Open(float ppu) {
    State& c = Cache();
    Save();
    c = State();
    fs::path folder = Folder();
    std::string build = BuildId();
    if (folder.empty() || build.empty()) return;
    uint32_t bits;
    std::memcpy(&bits, &ppu, sizeof bits);
    c.enabled = true;
    c.file = FileFor(folder, ppu);
    c.key = "build " + build + " ppu " + std::to_string(bits);
    Read(c);
    c.stats.entries = c.entries.size();
}

Textures ArtCache::Get(const std::string& key, const std::function<Textures()>& draw) {
    State& c = Cache();
    if (!c.enabled) return draw();
    auto it = c.entries.find(key);
    if (it != c.entries.end()) {
        Entry& e = it->second;
        if (!e.checked) {
            bool intact = !e.pictures.empty();
            for (const Picture& p : e.pictures) intact = intact && Hash(Bytes(c, p), p.bytes()) == p.hash;
            e.checked = intact;
        }
        if (e.checked) {
            Textures out;
            for (const Picture& p : e.pictures) out.push_back(ToTexture(p, Bytes(c, p)));
            ++c.stats.hits;
            return out;
        }
        c.entries.erase(it);
    }
    Textures drawn = draw();
    Entry e;
    for (const auto& t : drawn) {
        if (!t) return drawn;  // nothing to keep
        Picture p;
        p.width = static_cast<uint32_t>(t->width());
        p.height = static_cast<uint32_t>(t->height());
        p.filter = t->filterMode == platform::FilterMode::Point ? 1 : 0;
        p.pixels = t->pixels();
        p.hash = Hash(p.pixels.data(), p.bytes());
        e.pictures.push_back(std::move(p));
    }
    e.checked = true;
    c.entries[key] = std::move(e);
    c.dirty = true;
    ++c.stats.drawn;
    return drawn;
}

std::shared_ptr<Texture> ArtCache::Get(const std::string& key,
                                       const std::function<std::shared_ptr<Texture>()>& draw) {
    Textures one = Get(key, [&] { return Textures{draw()}; });
    return one.empty() ? nullptr : one.front();
}

void ArtCache::Save() {
    State& c = Cache();
    if (!c.enabled || !c.dirty) return;
    c.dirty = false;
    std::string out(kMagic, sizeof kMagic);
    Put(out, kFormat);
    PutText(out, c.key);
    Put(out, static_cast<uint32_t>(c.entries.size()));
    size_t pixels = 0;
    for (const auto& [name, e] : c.entries) {
        PutText(out, name);
        Put(out, static_cast<uint32_t>(e.pictures.size()));
        for (const Picture& p : e.pictures) {
            Put(out, p.width);
            Put(out, p.height);
            Put(out, p.filter);
            Put(out, p.hash);
            pixels += p.bytes();
        }
    }
    Put(out, Hash(out.data(), out.size()));
    out.reserve(out.size() + pixels);
    for (const auto& [name, e] : c.entries)
        for (const Picture& p : e.pictures) {
            out.append(Bytes(c, p), p.bytes());
        }
    // A cache that cannot be written only costs the next launch its drawing.
    std::string why;
    platform::WriteFileAtomically(c.file, out, false, why);
}

ArtCache::Stats ArtCache::stats() {
    return Cache().stats;
}

}  // namespace scene::art
