#include "tools/beat-accuracy/BeatRun.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Host.h"

namespace tools {

Detections RunDetector(const std::shared_ptr<platform::AudioClip>& clip, int fps,
                       game::BeatDetection::beatmode mode) {
    platform::HostConfig config;
    config.tickRate = fps;
    platform::Host host(config);
    host.AddService<platform::AudioEngine>();  // headless: pulled by the frame loop

    // As in the game: the music source is the first audio source of the detector's object.
    auto& obj = host.scene().CreateObject("SoundManager");
    auto& source = obj.AddComponent<platform::AudioSource>();
    auto& detector = obj.AddComponent<game::BeatDetection>();
    detector.beatMode = mode;
    source.SetClip(clip);
    source.Play();

    Detections d;
    long long counts[4] = {0, 0, 0, 0};
    std::vector<double>* lists[4] = {&d.kick, &d.snare, &d.hat, &d.energy};
    const long long limit = static_cast<long long>((clip->length() + 2.0f) * static_cast<float>(fps));
    while (source.isPlaying() && d.frames < limit) {
        double position = source.time();
        host.RunFrame();
        ++d.frames;
        // A song that ends within the frame reads 0: keep the last position it had.
        if (source.isPlaying()) position = source.time();
        const long long now[4] = {detector.kicks(), detector.snares(), detector.hats(), detector.energies()};
        for (int k = 0; k < 4; ++k) {
            if (now[k] != counts[k]) lists[k]->push_back(position);
            counts[k] = now[k];
        }
        d.played = position;
    }
    return d;
}

}  // namespace tools
