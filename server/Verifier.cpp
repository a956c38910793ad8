/*
 * Takes pending runs from the database, replays each in this process and writes back a verdict.
 * RunWorker claims a row, records the attempt and hands the replay to VerifyRun, which checks the
 * header against the day's pick before playing anything. The score and distance then come from the
 * replayed game and must agree with those the replay states. The row stays locked from claim to
 * mark, so workers can share one queue.
 */
#include "server/Verifier.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <thread>

#include "daily/DailyDay.h"
#include "daily/DailyGame.h"
#include "game/flow/GameManager.h"
#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "replay/ReplayGame.h"
#include "replay/ReplayTap.h"
#include "scene/SongSet.h"
#include "server/Database.h"

namespace server {

namespace {
Verdict Refuse(std::string reason) {
    Verdict v;
    v.reason = std::move(reason);
    return v;
}

// The tolerance is relative above 1 and absolute below it: for a = 500 the two may differ by
// 0.0005, for a = 0.2 by 0.000001.
bool SameDistance(double a, double b) {
    return std::abs(a - b) <= 1e-6 * std::max(1.0, std::abs(a));
}
}  // namespace

std::vector<std::string> BuiltInSongs() {
    std::vector<std::string> names;
    std::ifstream in(scene::DataDir() / "songs" / "index.json");
    // Parsing without exceptions: a missing or broken file gives a value that is not an array,
    // hence an empty list.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_array()) return names;
    for (const auto& n : j)
        if (n.is_string()) names.push_back(n.get<std::string>());
    return names;
}

// The cheap comparisons come first, so a replay that fails them costs no game time. Each refusal
// returns at once, and its reason is the first rule broken.
Verdict VerifyRun(const std::string& replayJson, const std::string& day,
                  const std::vector<std::string>& allowedDays, const std::vector<std::string>& songs,
                  const VerifyLimits& limits) {
    replay::Replay r;
    if (std::string why = replay::ParseReplay(replayJson, r); !why.empty())
        return Refuse("malformed: " + why);
    if (r.game != replay::GameVersion()) return Refuse("other game version");
    auto parsed = daily::ParseDay(day);
    if (!parsed || std::find(allowedDays.begin(), allowedDays.end(), day) == allowedDays.end())
        return Refuse("other day");
    // Seed and song are derived from the day and the song list, not taken from the replay, so the
    // worker's list has to give the same pick as the player's.
    const daily::DailyPick pick = daily::PickFor(*parsed, songs);
    if (r.seed != pick.seed) return Refuse("other seed");
    // Built-in songs only, and the day's: the player's own music would be another level.
    if (r.songName != pick.song || !r.music.empty()) return Refuse("other song");
    if (r.ads != "off") return Refuse("malformed: a daily run is played without adverts");
    // Stored lives or coins would buy continues that a new player does not have.
    if (r.prefs != daily::DailyGame::StartPrefs(pick.song))
        return Refuse("malformed: a daily run starts from a new player's settings");
    if (r.ticks > limits.ticks) return Refuse("too long");

    std::string why;
    auto game = replay::ReplayGame::Open(r, why);
    if (!game) return Refuse(why.find("song") != std::string::npos ? "other song" : "malformed: " + why);
    // The recorder works out score and distance the way the recording did.
    replay::Replay header = r;
    // The recorder starts with the header alone; the input to play stays in `r`, from which the
    // game was opened.
    header.input.clear();
    header.clicks.clear();
    header.keys.clear();
    auto& seen =
        game->host().AddService<replay::ReplayRecorder>(header, std::filesystem::path(), std::nullopt);
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(limits.seconds);
    // The clock is read once every 256 ticks, beginning with the first, to keep its cost out of
    // the loop. A replay can therefore run past the deadline by up to 256 ticks before it is
    // refused.
    for (long long n = 0; !game->ended(); ++n) {
        game->Tick();
        if (n % 256 == 0 && Clock::now() > deadline) return Refuse("too long");
    }
    Verdict v;
    const game::GameManager* gm = game::GameManager::instance();
    if (seen.lastRun()) {
        v.score = seen.lastRun()->score;
        v.distance = seen.lastRun()->distance;
        // The song it played, whatever its header says.
        if (seen.lastRun()->songName != pick.song) return Refuse("other song");
    } else {
        // It never reached its game over: nothing to confirm its distance with.
        v.score = gm ? gm->score : 0;
        // Differs from every distance of zero or more, so a replay stating one is refused below.
        v.distance = -1;
    }
    if (v.score != r.score) return Refuse("score differs");
    if (!SameDistance(v.distance, r.distance)) return Refuse("distance differs");
    // The only place that accepts; a verdict starts out refused, so every earlier return stays so.
    v.accepted = true;
    return v;
}

namespace {
// The days a run submitted at that moment may be of, from the database's clock.
constexpr const char* kClaim =
    "SELECT id, day::text, replay, (submitted_at AT TIME ZONE 'UTC')::date::text, "
    "((submitted_at - interval '30 minutes') AT TIME ZONE 'UTC')::date::text, "
    "(SELECT count(*) FROM run_attempts a WHERE a.run_id = runs.id) "
    "FROM runs WHERE status = 'pending' ORDER BY id LIMIT 1 FOR UPDATE SKIP LOCKED";
// Score and distance are stored for an accepted run only and become NULL otherwise, as does an
// empty reason.
constexpr const char* kMark =
    "UPDATE runs SET status = $2, reason = NULLIF($3, ''), score = CASE WHEN $2 = 'accepted' THEN "
    "$4::integer END, "
    "distance = CASE WHEN $2 = 'accepted' THEN $5::double precision END, verified_at = now() WHERE id = $1";

// The shift turns MiB into bytes: 2048 becomes 2147483648. Past the limit an allocation fails,
// which reaches RunWorker as std::bad_alloc.
void LimitMemory(long long mib) {
    if (mib <= 0) return;
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(mib) << 20;
    if (setrlimit(RLIMIT_AS, &limit) != 0)
        platform::Log::Warning("ticles-server verify: cannot limit its memory");
}
}  // namespace

int RunWorker(const WorkerOptions& o) {
    const std::vector<std::string> songs = BuiltInSongs();
    if (songs.empty()) {
        platform::Log::Error("ticles-server verify: no built-in songs in " +
                             (scene::DataDir() / "songs").string());
        return 1;
    }
    // Two connections because `claims` keeps a transaction open for the whole replay, while a row
    // written through `attempts` must be committed at once.
    pqxx::connection claims(o.db), attempts(o.db);
    Migrate(claims);
    LimitMemory(o.memoryMiB);
    char host[256] = "";
    // One byte less than the buffer, so the name stays terminated even when it is cut short.
    gethostname(host, sizeof host - 1);
    const std::string worker = std::string(host) + ":" + std::to_string(getpid());
    for (;;) {
        pqxx::work w(claims);
        // The row lock lasts until the commit. Other workers skip the row meanwhile, and if this
        // process dies the lock goes and the run is still pending.
        pqxx::result r = w.exec(kClaim);
        if (r.empty()) {
            // Ends the empty transaction before sleeping, so an idle worker does not hold one
            // open.
            w.commit();
            if (o.drain) return 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(o.pollMs));
            continue;
        }
        const long long id = r[0][0].as<long long>();
        Verdict v;
        // Counts earlier attempts only: with maxAttempts at 3, the fourth claim finds three and
        // refuses the run without playing it.
        if (r[0][5].as<long long>() >= o.maxAttempts) {
            v = Refuse("malformed: it stopped " + std::to_string(o.maxAttempts) +
                       " verifiers before they finished");
        } else {
            // Counted before the replay and outside its transaction: a worker killed in it still counts.
            pqxx::nontransaction(attempts).exec_params(
                "INSERT INTO run_attempts (run_id, worker) VALUES ($1, $2)", id, worker);
            std::fprintf(stderr, "ticles-server verify: run %lld\n", id);
            try {
                // The two dates are those of the submission and of 30 minutes before it, in UTC. A
                // run sent at 00:10 may be of either day; at 00:45 both dates are the same.
                v = VerifyRun(r[0][2].c_str(), r[0][1].c_str(), {r[0][3].c_str(), r[0][4].c_str()}, songs,
                              o.limits);
            } catch (const std::bad_alloc&) {
                v = Refuse("too long");  // over the memory limit
            } catch (const std::exception& e) {
                // A replay that throws is refused and the worker goes on. Database errors outside
                // this block leave the loop and end the worker.
                v = Refuse(std::string("malformed: ") + e.what());
            }
        }
        // Written in the claiming transaction, so the new status appears just as the lock is
        // released.
        w.exec_params(kMark, id, v.accepted ? "accepted" : "refused", v.reason, v.score, v.distance);
        w.commit();
        std::fprintf(stderr, "ticles-server verify: run %lld %s%s%s\n", id,
                     v.accepted ? "accepted" : "refused", v.reason.empty() ? "" : ": ", v.reason.c_str());
    }
}

}  // namespace server
