/*
 * Answers each request with a new instance of a template or with null. A collection item is tried
 * first, and an ordinary one only when that try yields nothing. Both paths read BlockChunk::COUNT,
 * so gifts follow progress through the level, not time.
 */
#include "game/hero/PowerupGenerator.h"

#include <algorithm>
#include <string>

#include "game/frontend/SkinsManager.h"
#include "game/frontend/SongsManager.h"
#include "game/level/BlockChunk.h"
#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace game {

namespace {
// A scene without a catalogue has nothing to unlock.
template <class Catalogue>
bool Newbie(const Catalogue* c) {
    return c && c->IsNewbie();
}
template <class Catalogue>
bool Complete(const Catalogue* c) {
    return !c || c->IsComplete();
}
}  // namespace

void PowerupGenerator::Start() {
    // So that the first request may get an ordinary power-up.
    last_count = BlockChunk::COUNT - 1;
}

platform::GameObject* PowerupGenerator::GetPowerup() {
    if (platform::GameObject* c = GetCollection()) return c;
    return GetPow();
}

platform::GameObject* PowerupGenerator::Make(const platform::Ref<platform::GameObject>& t) {
    if (!t) return nullptr;
    return &platform::Instantiate(*t, {0, 0, 0}, 0, nullptr);
}

platform::GameObject* PowerupGenerator::GetCollection() {
    const int count = BlockChunk::COUNT;
    if (count < 5 || !flag_collection) return nullptr;
    float u = platform::Random::value();
    // An index past the end gives an empty reference, which Make turns into null.
    auto at = [&](size_t i) {
        return i < collection.size() ? collection[i] : platform::Ref<platform::GameObject>{};
    };
    // A newbie catalogue gets its item without passing the chance test below, songs before skins.
    if (Newbie(SongsManager::instance())) {
        flag_collection = false;
        return Make(at(1));
    }
    if (Newbie(SkinsManager::instance())) {
        flag_collection = false;
        return Make(at(0));
    }
    // The chance grows by 0.015 per chunk after the fifth: at 15 chunks it is 0.15, so u must
    // reach 0.85; from 35 chunks on it stays at 0.45.
    float chance = std::min(static_cast<float>(count - 5) * 0.015f, 0.45f);
    // A developer's line: the log and the trace keep it, a player's terminal does not.
    platform::Log::Debug(std::to_string(count) + "," + std::to_string(chance) + "," +
                         (u >= 1 - chance ? "true" : "false"));
    if (u < 1 - chance) return nullptr;
    // Cleared before the checks below, so a won draw is the last one for this scene even if both
    // catalogues are complete.
    flag_collection = false;
    bool skinsDone = Complete(SkinsManager::instance()), songsDone = Complete(SongsManager::instance());
    if (skinsDone && songsDone) return nullptr;
    if (skinsDone) return Make(at(1));
    if (songsDone) return Make(at(0));
    if (collection.empty()) return nullptr;
    return Make(
        collection[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(collection.size())))]);
}

platform::GameObject* PowerupGenerator::GetPow() {
    if (last_count == BlockChunk::COUNT) return nullptr;
    // The chunk counts as served even when the list is empty.
    last_count = BlockChunk::COUNT;
    if (powerups.empty()) return nullptr;
    return Make(powerups[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(powerups.size())))]);
}

}  // namespace game
