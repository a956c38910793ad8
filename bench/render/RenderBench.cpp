// The typical frame (TypicalFrame.h) in the software back end at 1280 x 720, whole and by parts;
// and its draw list alone through our rasteriser (on all lanes and on one) and through SDL's
// software renderer, the peer it has to beat. Times are wall clock: the rasteriser draws bands
// on several threads, so one thread's CPU time would flatter it ("cpu_ms" counts every thread).

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "bench/render/TypicalFrame.h"
#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "platform/render/DrawList.h"
#include "platform/render/Renderer.h"
#include "platform/render/SoftwareRaster.h"
#include "scene/art/Art.h"

namespace {

using namespace platform;
using namespace bench;

double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// CPU time of every thread per iteration, beside the wall time the benchmark reports.
class CpuCounter {
public:
    explicit CpuCounter(benchmark::State& state) : state_(state), start_(ProcessSeconds()) {}
    ~CpuCounter() {
        if (state_.iterations() > 0)
            state_.counters["cpu_ms"] =
                (ProcessSeconds() - start_) * 1e3 / static_cast<double>(state_.iterations());
    }

private:
    benchmark::State& state_;
    double start_;
};

// The typical frame's draw list after the warm-up, with the host that owns its textures.
struct CapturedFrame {
    Host host;
    DrawList list;
    Color32 background{0, 0, 0, 255};
    CapturedFrame() {
        Log::SetPrintLevel(LogLevel::Warning);
        bench::RunTypicalFrame(host);
        list = host.GetService<Renderer>()->drawList();
    }
};

void BM_TypicalFrameSoftware(benchmark::State& state) {
    const int mask = static_cast<int>(state.range(0));
    Log::SetPrintLevel(LogLevel::Warning);
    Host host;
    RendererSettings rs;
    rs.width = 1280;
    rs.height = 720;
    auto& renderer = host.AddService<Renderer>(rs);
    scene::Art::Prepare(720.0f / 640.0f);
    host.scene().Register(0, "bench", [&](Scene&) { bench::BuildTypicalFrame(host, mask); });
    host.scene().LoadScene(0);
    for (int i = 0; i < 90; ++i) host.RunFrame();  // trails and emitters fill up
    {
        CpuCounter cpu(state);
        for (auto _ : state) host.RunFrame();
    }
    state.counters["drawables"] = static_cast<double>(renderer.stats().drawables);
    state.counters["quads"] = static_cast<double>(renderer.stats().quads);
    state.counters["batches"] = static_cast<double>(renderer.stats().batches);
    static const char* names[] = {"background", "blocks", "ticles", "trails", "lines", "particles", "text"};
    if (mask == 0xff) {
        state.SetLabel("full frame");
    } else if (mask == 0) {
        state.SetLabel("balls, spikes, goal lines only");
    } else {
        for (int i = 0; i < 7; ++i)
            if (mask == (1 << i)) state.SetLabel(std::string("those plus ") + names[i]);
    }
}
BENCHMARK(BM_TypicalFrameSoftware)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Arg(0xff)
    ->Arg(0)
    ->Arg(kBackground)
    ->Arg(kBlocks)
    ->Arg(kTicles)
    ->Arg(kTrails)
    ->Arg(kLines)
    ->Arg(kParticles)
    ->Arg(kText);

// The draw list alone through our rasteriser; range(0) lanes (0: one per core, as the game).
void BM_TypicalFrameRaster(benchmark::State& state) {
    CapturedFrame frame;
    SoftwareRaster raster;
    raster.SetLanes(static_cast<int>(state.range(0)));
    raster.Resize(1280, 720);
    raster.Draw(frame.list, frame.background);
    {
        CpuCounter cpu(state);
        for (auto _ : state) {
            raster.Draw(frame.list, frame.background);
            benchmark::DoNotOptimize(raster.frame().pixels.data());
        }
    }
    state.counters["lanes"] = raster.lanes();
}
BENCHMARK(BM_TypicalFrameRaster)->Unit(benchmark::kMillisecond)->UseRealTime()->Arg(0)->Arg(1);

// The same draw list through SDL's software renderer on a surface: each batch one
// SDL_RenderGeometry call, textures uploaded once beforehand as ARGB8888 (its fastest
// format), opaque batches copied rather than blended, as the window back end draws them.
void BM_TypicalFrameSDL(benchmark::State& state) {
    CapturedFrame frame;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!sdl) {
        state.SkipWithError((std::string("no SDL software renderer: ") + SDL_GetError()).c_str());
        if (surface) SDL_FreeSurface(surface);
        return;
    }
    struct Uploaded {
        SDL_Texture* texture;
        bool opaque;
    };
    std::unordered_map<const Texture*, Uploaded> textures;
    for (const DrawBatch& b : frame.list.batches()) {
        if (!b.texture || textures.count(b.texture)) continue;
        const Texture& t = *b.texture;
        std::vector<uint32_t> argb(static_cast<size_t>(t.width()) * t.height());
        bool opaque = true;
        for (size_t i = 0; i < argb.size(); ++i) {
            Color32 c = t.pixels()[i];
            opaque = opaque && c.a == 255;
            argb[i] = (uint32_t{c.a} << 24) | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
        }
        SDL_Texture* tex =
            SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, t.width(), t.height());
        SDL_UpdateTexture(tex, nullptr, argb.data(), t.width() * 4);
        SDL_SetTextureScaleMode(
            tex, t.filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        textures[b.texture] = {tex, opaque};
    }
    const auto& verts = frame.list.vertices();
    const auto& idx = frame.list.indices();
    auto draw = [&] {
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl, frame.background.r, frame.background.g, frame.background.b, 255);
        SDL_RenderClear(sdl);
        for (const DrawBatch& b : frame.list.batches()) {
            if (b.indexCount == 0) continue;
            SDL_BlendMode mode = b.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
            SDL_Texture* tex = nullptr;
            if (b.texture) {
                const Uploaded& u = textures[b.texture];
                tex = u.texture;
                bool solid = u.opaque && b.blend == BlendMode::Alpha;
                for (uint32_t i = 0; i < b.vertexCount && solid; ++i)
                    solid = verts[b.firstVertex + i].color.a == 255;
                SDL_SetTextureBlendMode(tex, solid ? SDL_BLENDMODE_NONE : mode);
            } else {
                SDL_SetRenderDrawBlendMode(sdl, mode);
            }
            SDL_RenderGeometry(sdl, tex, reinterpret_cast<const SDL_Vertex*>(verts.data() + b.firstVertex),
                               static_cast<int>(b.vertexCount), idx.data() + b.firstIndex,
                               static_cast<int>(b.indexCount));
        }
        SDL_RenderFlush(sdl);
    };
    draw();
    {
        CpuCounter cpu(state);
        for (auto _ : state) {
            draw();
            benchmark::DoNotOptimize(surface->pixels);
        }
    }
    for (auto& [t, u] : textures) SDL_DestroyTexture(u.texture);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_TypicalFrameSDL)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
