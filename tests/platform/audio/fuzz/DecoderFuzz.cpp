// Fuzz target over the decoder entry points: bytes in, a clip (or one logged error) out,
// never a crash, a hang or a sanitizer report. Both the decode-up-front path and the
// streaming path (with resampling) are driven.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Decode.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        platform::Log::SetPrintLevel(static_cast<platform::LogLevel>(static_cast<int>(platform::LogLevel::Error) + 1));  // above Error: print nothing
        return true;
    }();
    (void)quiet;
    if (auto clip = platform::AudioClip::LoadFromMemory("fuzz", data, size)) {
        volatile float sink = clip->pcm().empty() ? 0 : clip->pcm().back();
        (void)sink;
    }
    std::string error;
    if (auto file = platform::audio_detail::SoundFile::OpenMemory(data, size, error)) {
        platform::audio_detail::StreamSource stream(std::move(file), 48000);
        if (stream.ok() && stream.passFrames() < (int64_t{1} << 32)) {
            std::vector<float> out(4096 * 2);
            for (int i = 0; i < 3; ++i) stream.Read(out.data(), 4096);
        }
    }
    return 0;
}
