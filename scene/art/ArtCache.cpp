#include "scene/art/ArtCache.h"

#ifndef __EMSCRIPTEN__
#include <elf.h>
#include <link.h>
#endif
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
// The most a header of kMaxEntries entries can take.
constexpr uint64_t kMaxHeaderBytes = 16ull << 20;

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
    uint64_t offset = 0;          // in the file, when it came from there
    std::vector<Color32> pixels;  // when drawn in this run
    size_t bytes() const { return static_cast<size_t>(width) * height * sizeof(Color32); }
};

struct Entry {
    std::vector<Picture> pictures;
};

// The open file: its pixels are read when asked for, so a launch does not hold a copy of every
// picture beside the textures made from them.
struct FileHandle {
    int fd = -1;
    FileHandle() = default;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    FileHandle& operator=(FileHandle&& o) noexcept {
        std::swap(fd, o.fd);
        return *this;
    }
    ~FileHandle() {
        if (fd >= 0) ::close(fd);
    }
};

struct State {
    bool enabled = false;
    fs::path file;
    std::string key;  // format, build and density: what the file's header must say
    FileHandle in;    // the file the entries' offsets point into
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

// The entries of a file whose first bytes are `head` and whose size is `size`, or why it cannot be
// used; "short" when the header runs past `head` in a file that is longer.
std::string Parse(State& c, const std::string& head, uint64_t size) {
    Reader r{head};
    char magic[sizeof kMagic];
    for (char& ch : magic) ch = r.Get<char>();
    if (!r.ok || std::memcmp(magic, kMagic, sizeof kMagic) != 0) return "not an art cache";
    if (r.Get<uint32_t>() != kFormat || r.Text(kMaxKeyBytes) != c.key) return "from another build or density";
    uint32_t count = r.Get<uint32_t>();
    if (!r.ok) return head.size() < size ? "short" : "damaged";
    if (count > kMaxEntries) return "damaged";
    std::map<std::string, Entry> entries;
    uint64_t pixels = 0;
    for (uint32_t i = 0; i < count && r.ok; ++i) {
        std::string name = r.Text(kMaxKeyBytes);
        uint32_t n = r.Get<uint32_t>();
        if (!r.ok) break;
        if (n > kMaxImages) return "damaged";
        Entry& e = entries[name];
        for (uint32_t k = 0; k < n && r.ok; ++k) {
            Picture p;
            p.width = r.Get<uint32_t>();
            p.height = r.Get<uint32_t>();
            p.filter = r.Get<uint8_t>();
            p.hash = r.Get<uint64_t>();
            if (!r.ok) break;
            if (p.width == 0 || p.height == 0 || p.width > kMaxSide || p.height > kMaxSide || p.filter > 1)
                return "damaged";
            p.offset = static_cast<size_t>(pixels);
            pixels += p.bytes();
            e.pictures.push_back(std::move(p));
        }
    }
    const size_t header = r.at;
    uint64_t headerHash = r.Get<uint64_t>();
    if (!r.ok) return head.size() < size ? "short" : "damaged";
    if (headerHash != Hash(head.data(), header)) return "damaged";
    if (size - r.at != pixels) return "damaged";
    for (auto& [name, e] : entries)
        for (Picture& p : e.pictures) p.offset += r.at;
    c.entries = std::move(entries);
    return {};
}

// Reads `n` bytes at `offset` of the open file; false when it cannot.
bool ReadAt(int fd, uint64_t offset, char* out, size_t n) {
    size_t done = 0;
    while (done < n) {
        ssize_t got = ::pread(fd, out + done, n - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

void Read(State& c) {
    c.entries.clear();
    c.in = FileHandle();
    FileHandle in;
    in.fd = ::open(c.file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (in.fd < 0) return;  // none yet
    struct stat st {};
    std::string why;
    if (::fstat(in.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "not a regular file";
    } else if (static_cast<uint64_t>(st.st_size) > kMaxFileBytes) {
        why = "too large";
    } else {
        // The header first: the pictures' bytes stay in the file until a Get asks for them.
        const uint64_t size = static_cast<uint64_t>(st.st_size);
        std::string head;
        for (uint64_t want = 64u << 10;; want *= 4) {
            head.resize(static_cast<size_t>(std::min({want, size, kMaxHeaderBytes})));
            if (!ReadAt(in.fd, 0, head.data(), head.size())) {
                why = "cut short";
                break;
            }
            why = Parse(c, head, size);
            if (why != "short") break;
            if (head.size() == size || head.size() == kMaxHeaderBytes) {
                why = "damaged";
                break;
            }
        }
    }
    // Not logged: the log reaches traces, and a run must trace the same with or without a cache.
    if (!why.empty()) {
        c.entries.clear();
        c.dirty = true;  // replaced by what this run draws
        return;
    }
    c.in = std::move(in);
}

// A picture's bytes: drawn in this run, or read from the file into `scratch` and checked
// against its hash (nullptr when the file no longer holds it intact).
const char* Bytes(const State& c, const Picture& p, std::vector<char>& scratch) {
    if (!p.pixels.empty()) return reinterpret_cast<const char*>(p.pixels.data());
    scratch.resize(p.bytes());
    if (c.in.fd < 0 || !ReadAt(c.in.fd, p.offset, scratch.data(), scratch.size())) return nullptr;
    if (Hash(scratch.data(), scratch.size()) != p.hash) return nullptr;
    return scratch.data();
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
        Textures out;
        std::vector<char> scratch;
        for (const Picture& p : it->second.pictures) {
            const char* bytes = Bytes(c, p, scratch);
            if (!bytes) break;
            out.push_back(ToTexture(p, bytes));
        }
        if (!out.empty() && out.size() == it->second.pictures.size()) {
            ++c.stats.hits;
            return out;
        }
        c.entries.erase(it);
        c.dirty = true;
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
    // An entry the file no longer holds intact is left out (drawn next time).
    std::vector<const std::pair<const std::string, Entry>*> kept;
    std::vector<char> scratch;
    size_t pixels = 0;
    for (const auto& entry : c.entries) {
        bool intact = true;
        for (const Picture& p : entry.second.pictures) intact = intact && Bytes(c, p, scratch);
        if (!intact) continue;
        kept.push_back(&entry);
        for (const Picture& p : entry.second.pictures) pixels += p.bytes();
    }
    std::string out(kMagic, sizeof kMagic);
    Put(out, kFormat);
    PutText(out, c.key);
    Put(out, static_cast<uint32_t>(kept.size()));
    for (const auto* entry : kept) {
        PutText(out, entry->first);
        Put(out, static_cast<uint32_t>(entry->second.pictures.size()));
        for (const Picture& p : entry->second.pictures) {
            Put(out, p.width);
            Put(out, p.height);
            Put(out, p.filter);
            Put(out, p.hash);
        }
    }
    Put(out, Hash(out.data(), out.size()));
    out.reserve(out.size() + pixels);
    for (const auto* entry : kept)
        for (const Picture& p : entry->second.pictures) {
            const char* bytes = Bytes(c, p, scratch);
            if (!bytes) return;  // changed under us since it was checked: the next launch draws
            out.append(bytes, p.bytes());
        }
    // A cache that cannot be written only costs the next launch its drawing.
    std::string why;
    platform::WriteFileAtomically(c.file, out, false, why);
}

ArtCache::Stats ArtCache::stats() {
    return Cache().stats;
}

}  // namespace scene::art
