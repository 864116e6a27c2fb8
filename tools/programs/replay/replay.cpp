#include "replay.h"

#include "demo/demo_file.h"
#include "files/regular_file.h"
#include "recording_device/recording_device.h"
#include "scene/game_scene.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using platform::demo::Demo;
using platform::demo::InputCall;
using platform::demo::InputDevice;

uint32_t Bits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

void PutVector(std::string& line, const char* name, const Vector3& v)
{
    char text[64];
    std::snprintf(text, sizeof text, " %s=%08x,%08x,%08x", name, unsigned(Bits(v.x)), unsigned(Bits(v.y)),
                  unsigned(Bits(v.z)));
    line += text;
}

void PutFloat(std::string& line, const char* name, float value)
{
    char text[48];
    std::snprintf(text, sizeof text, " %s=%08x", name, unsigned(Bits(value)));
    line += text;
}

void PutInt(std::string& line, const char* name, long long value)
{
    char text[48];
    std::snprintf(text, sizeof text, " %s=%lld", name, value);
    line += text;
}

// A projectile list: its count and cooldown, then each shot's position,
// heading and speed, oldest first.
void PutShots(std::string& line, const char* name, const ShotList& shots)
{
    int count = 0;
    for (const Shot* shot = shots.first; shot; shot = shot->next) ++count;
    char text[96];
    std::snprintf(text, sizeof text, " %s=%d/%08x[", name, count, unsigned(Bits(shots.cooldownCounter)));
    line += text;
    for (const Shot* shot = shots.first; shot; shot = shot->next) {
        std::snprintf(text, sizeof text, "%s%08x,%08x,%08x,%08x,%08x", shot == shots.first ? "" : ";",
                      unsigned(Bits(shot->position.x)), unsigned(Bits(shot->position.y)),
                      unsigned(Bits(shot->position.z)), unsigned(Bits(shot->heading)), unsigned(Bits(shot->speed)));
        line += text;
    }
    line += "]";
}

std::string TraceLine(size_t frame, bool input, const GameScene& scene)
{
    std::string line = "frame=" + std::to_string(frame);
    PutInt(line, "input", input ? 1 : 0);
    PutVector(line, "player", scene.player.position);
    PutFloat(line, "player.heading", scene.player.heading);
    PutInt(line, "player.hp", scene.player.hp);
    PutVector(line, "enemy", scene.enemy.position);
    PutFloat(line, "enemy.heading", scene.enemy.heading);
    PutFloat(line, "enemy.hp", scene.enemy.hp);
    PutFloat(line, "aim", scene.enemyAimAngle);
    PutInt(line, "pattern", scene.pattern);
    PutInt(line, "pattern.frame", scene.patternFrame);
    PutShots(line, "shots", scene.playerShots);
    PutShots(line, "enemy.shots", scene.enemyShots);
    PutShots(line, "enemy.bigshots", scene.enemyBigShots);
    line += '\n';
    return line;
}

// What the game's input read made of one frame's calls: it reads the
// keyboard, then the mouse, each acquired again and read once more when the
// first read finds it lost; the frame has input when the mouse read that
// ends it succeeded after a keyboard read that succeeded.
bool FrameInput(const Demo& demo, size_t frame, KeyboardState& keys, MouseState& mouse)
{
    const platform::demo::Frame& record = demo.frames[frame];
    bool keysRead = false;
    bool mouseRead = false;
    for (uint32_t i = 0; i < record.callCount; ++i) {
        const platform::demo::Call& call = demo.calls[record.firstCall + i];
        if (call.call != InputCall::kGetState)
            continue;
        const bool ok = call.result >= 0 && call.dataSize > 0;
        if (call.device == InputDevice::kKeyboard) {
            keysRead = ok && call.dataSize == sizeof keys;
            mouseRead = false;
            if (keysRead)
                std::memcpy(&keys, demo.DataOf(call), sizeof keys);
        } else {
            mouseRead = ok && call.dataSize == sizeof mouse;
            if (mouseRead)
                std::memcpy(&mouse, demo.DataOf(call), sizeof mouse);
        }
    }
    return keysRead && mouseRead;
}

// Read as the game reads a demo: a regular file only, never a blocking open,
// the size checked before anything is read.
bool ReadWhole(const std::string& path, std::vector<uint8_t>& bytes, std::string& error)
{
    const platform::files::ReadResult read =
        platform::files::ReadRegularFile(path.c_str(), platform::demo::kMaxFileBytes, bytes);
    if (read.status != platform::files::ReadStatus::kOk) {
        error = read.reason;
        return false;
    }
    return true;
}

struct Coverage {
    size_t frames = 0;
    size_t framesWithoutInput = 0;
    size_t walkFrames = 0;
    size_t turnFrames = 0;
    size_t fireFrames = 0;
    size_t playerShotsFired = 0;
    size_t enemyShotsFired = 0;
    size_t bigShotsFired = 0;
    size_t enemyHit = 0;
    size_t playerHit = 0;
    // Contact frames resolved by A, D, W and S.
    size_t pushes[4] = {};
    bool patterns[6] = {};
    float lowestEnemyHp = 1e9f;
};

// Where a contact push in the frame leaves the player, for each of A, D, W
// and S: one coordinate at the edge of the enemy's ground box, one unit out,
// taken where the enemy stood before the frame.
struct PushTargets {
    float x[2];
    float z[2];
};

PushTargets TargetsOf(const GameScene& scene)
{
    const Vector3 e = scene.enemy.position;
    const Vector3 s = scene.enemy.GetSize();
    return PushTargets{{e.x - s.x / 2.0f - 1.0f, e.x + s.x / 2.0f + 1.0f},
                       {e.z + s.z / 2.0f + 1.0f, e.z - s.z / 2.0f - 1.0f}};
}

// Plays the demo, calling `each` after every frame with the frame's number,
// whether it had input, and the snapshots.
template <class Each>
bool Play(const std::string& path, std::string& error, Each each);

}  // namespace

bool SummariseDemo(const std::string& path, std::FILE* out, std::string& error)
{
    Coverage c;
    float cooldownBefore[3] = {};
    float enemyHpBefore = 0.0f;
    int playerHpBefore = 0;
    PushTargets targets{};
    Vector3 playerBefore;
    const bool ok = Play(path, error,
                         [&](size_t frame, bool input, const KeyboardState& keys, const MouseState& mouse,
                             const GameScene& scene, bool before) {
                             if (before) {
                                 cooldownBefore[0] = scene.playerShots.cooldownCounter;
                                 cooldownBefore[1] = scene.enemyShots.cooldownCounter;
                                 cooldownBefore[2] = scene.enemyBigShots.cooldownCounter;
                                 enemyHpBefore = scene.enemy.hp;
                                 playerHpBefore = scene.player.hp;
                                 targets = TargetsOf(scene);
                                 playerBefore = scene.player.position;
                                 return;
                             }
                             c.frames = frame;
                             if (!input) {
                                 ++c.framesWithoutInput;
                             } else {
                                 c.walkFrames += keys.IsDown(DIK_W) || keys.IsDown(DIK_S) ? 1 : 0;
                                 c.turnFrames += mouse.lX != 0 ? 1 : 0;
                                 c.fireFrames += keys.IsDown(DIK_SPACE) ? 1 : 0;
                                 // The first of A, D, W and S held decides the push.
                                 const int order[4] = {DIK_A, DIK_D, DIK_W, DIK_S};
                                 const Vector3 p = scene.player.position;
                                 const bool at[4] = {p.x == targets.x[0] && playerBefore.x != p.x,
                                                     p.x == targets.x[1] && playerBefore.x != p.x,
                                                     p.z == targets.z[0] && playerBefore.z != p.z,
                                                     p.z == targets.z[1] && playerBefore.z != p.z};
                                 for (int k = 0; k < 4; ++k) {
                                     if (keys.IsDown(order[k])) {
                                         c.pushes[k] += at[k] ? 1 : 0;
                                         break;
                                     }
                                 }
                             }
                             // Firing resets the list's cooldown to 0.
                             const ShotList* lists[3] = {&scene.playerShots, &scene.enemyShots, &scene.enemyBigShots};
                             size_t* fired[3] = {&c.playerShotsFired, &c.enemyShotsFired, &c.bigShotsFired};
                             for (int i = 0; i < 3; ++i)
                                 if (lists[i]->cooldownCounter == 0.0f && cooldownBefore[i] != 0.0f)
                                     ++*fired[i];
                             c.enemyHit += scene.enemy.hp < enemyHpBefore ? 1 : 0;
                             // Contact also costs hit points; count projectile hits only.
                             c.playerHit += playerHpBefore - scene.player.hp >= 10 ? 1 : 0;
                             if (scene.pattern >= 1 && scene.pattern <= 5)
                                 c.patterns[scene.pattern] = true;
                             if (scene.enemy.hp < c.lowestEnemyHp)
                                 c.lowestEnemyHp = scene.enemy.hp;
                         });
    if (!ok)
        return false;
    std::fprintf(out, "frames %zu\nframes_without_input %zu\nwalk_frames %zu\nturn_frames %zu\nfire_frames %zu\n",
                 c.frames, c.framesWithoutInput, c.walkFrames, c.turnFrames, c.fireFrames);
    std::fprintf(out, "player_shots_fired %zu\nenemy_shots_fired %zu\nenemy_big_shots_fired %zu\n", c.playerShotsFired,
                 c.enemyShotsFired, c.bigShotsFired);
    std::fprintf(out, "enemy_hit %zu\nplayer_hit_by_shots %zu\nlowest_enemy_hp %g\n", c.enemyHit, c.playerHit,
                 double(c.lowestEnemyHp));
    std::fprintf(out, "contact_pushes A=%zu D=%zu W=%zu S=%zu\npatterns", c.pushes[0], c.pushes[1], c.pushes[2],
                 c.pushes[3]);
    for (int p = 1; p <= 5; ++p)
        if (c.patterns[p])
            std::fprintf(out, " %d", p);
    std::fprintf(out, "\n");
    return true;
}

bool ReplayDemo(const std::string& path, std::FILE* out, std::string& error)
{
    bool written = true;
    const bool ok = Play(
        path, error,
        [&](size_t frame, bool input, const KeyboardState&, const MouseState&, const GameScene& scene, bool before) {
            if (before || !written)
                return;
            const std::string line = TraceLine(frame, input, scene);
            written = std::fwrite(line.data(), 1, line.size(), out) == line.size();
        });
    if (ok && !written)
        error = "writing the trace failed";
    return ok && written;
}

namespace {

template <class Each>
bool Play(const std::string& path, std::string& error, Each each)
{
    std::vector<uint8_t> bytes;
    Demo demo;
    if (!ReadWhole(path, bytes, error) || !platform::demo::DecodeDemo(bytes.data(), bytes.size(), demo, error))
        return false;
    bytes.clear();
    // The game refuses such a demo too.
    if (demo.frames.empty()) {
        error = "holds no frames";
        return false;
    }

    testsupport::RecordingDevice device;
    // Only counted: the trace comes from the game's own state.
    device.SetRecording(false);
    bool ok;
    {
        // The scene seeds the generator with the clock when it is made; the
        // demo's seed takes its place before anything draws a number.
        GameScene scene;
        std::srand(demo.seed);
        ok = scene.Load(&device);
        if (!ok)
            error = "the game world did not load from ./data";
        KeyboardState keys;
        MouseState mouse;
        std::memset(&keys, 0, sizeof keys);
        std::memset(&mouse, 0, sizeof mouse);
        for (size_t frame = 0; ok && frame < demo.frames.size(); ++frame) {
            const bool input = FrameInput(demo, frame, keys, mouse);
            each(frame + 1, input, keys, mouse, scene, true);
            scene.Frame(&device, input ? &keys : nullptr, input ? &mouse : nullptr);
            each(frame + 1, input, keys, mouse, scene, false);
        }
        // The device's own bindings hold references too.
        device.SetTexture(0, nullptr);
        device.SetStreamSource(0, nullptr, 0, 0);
        device.SetIndices(nullptr);
    }
    return ok;
}

}  // namespace
