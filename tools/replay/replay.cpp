#include "replay.h"

#include "demo/demo_file.h"
#include "recording_device.h"
#include "scene/game_scene.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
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

bool ReadWhole(const std::string& path, std::vector<uint8_t>& bytes, std::string& error)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        error = "cannot be opened";
        return false;
    }
    const std::streamoff size = file.tellg();
    if (size < 0 || uint64_t(size) > platform::demo::kMaxFileBytes) {
        error = "too large or unreadable";
        return false;
    }
    bytes.resize(size_t(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size)) {
        error = "cannot be read";
        return false;
    }
    return true;
}

}  // namespace

bool ReplayDemo(const std::string& path, std::FILE* out, std::string& error)
{
    std::vector<uint8_t> bytes;
    Demo demo;
    if (!ReadWhole(path, bytes, error) || !platform::demo::DecodeDemo(bytes.data(), bytes.size(), demo, error))
        return false;
    bytes.clear();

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
            scene.Frame(&device, input ? &keys : nullptr, input ? &mouse : nullptr);
            const std::string line = TraceLine(frame + 1, input, scene);
            if (std::fwrite(line.data(), 1, line.size(), out) != line.size()) {
                error = "writing the trace failed";
                ok = false;
            }
        }
        // The device's own bindings hold references too.
        device.SetTexture(0, nullptr);
        device.SetStreamSource(0, nullptr, 0, 0);
        device.SetIndices(nullptr);
    }
    return ok;
}
