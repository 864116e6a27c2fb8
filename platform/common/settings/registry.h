// Every setting the platform reads, one entry each: its variable, the form
// of its values, its default, what the players' documents say of it, where
// it is read and which builds read it. The modules read their settings
// through it (ReadSwitch, ReadWhole, ReadChoice, ReadFileName), so that each form is
// parsed, and a bad value warned about, in one way; the Windows settings file
// knows the names it lists; tools/programs/settingsdoc makes the documents'
// parts about settings from it, or checks them against it.
//
// Every setting comes from the environment, where an empty value counts as
// unset. In the Windows build the settings marked for the settings file may
// also come from 3DValdrune.ini (settings/settings_file.h), under the
// variable's name without "VALDRUNE_" in lower case; in the web build the
// same ones come from the page's address, read as that file is
// (settings/address.h), into the environment the modules read. When a setting is read
// is its module's business: each reads its settings once.
//
// Texts for the documents: `help` is one short line, `details` one or more
// sentences; both say what the setting does, not its range or default, which
// each document adds from the entry. A part between backquotes is literal
// text (a value, a line the program prints).
//
// Kept out on purpose: the variables of the benchmarks' preload library
// (VALDRUNE_FRAME_COUNTER_FILE, VALDRUNE_FRAME_COUNTER_TRIM), which is
// injected into the game to measure it and must bring no platform code
// along; and the test harness's own variables (VALDRUNE_SHARED_DIR, the
// scripts' knobs), which configure tests, not the program.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::settings {

enum class Form {
    kSwitch,    // "1" or "0"
    kWhole,     // digits only, from 0 to the setting's `max`
    kFileName,  // any text, taken as it is
    kChoice,    // one of the setting's `choices`
};

// The builds that read a setting, as a set of bits.
enum Builds : unsigned { kLinux = 1u << 0, kWindows = 1u << 1, kBothBuilds = kLinux | kWindows };

enum class Audience {
    kPlayers,  // in the players' documents
    kTests,    // set by the tests only; left out of the players' documents
};

struct Setting {
    const char* name = "";
    Form form = Form::kSwitch;
    unsigned max = 1;  // the largest whole number (a switch: 1; a choice: the last one's number)
    // A choice's words in order, each followed by '|': "compat|core|es|".
    const char* choices = "";
    // The value an unset (or bad) setting stands for. Without one, unset
    // means `unset` (a file name: none; a switch: what `unset` says).
    bool hasDefault = false;
    unsigned defaultValue = 0;
    const char* unset = "none";
    // What the packages set when the player sets nothing: the Linux
    // launcher, and the line of the Windows build's settings file. Null:
    // they leave it unset (the settings file's line: the default).
    const char* shipped = nullptr;
    // A value to show, for a setting that has neither a default nor a
    // shipped value: the settings file holds it as a commented line, for the
    // player to take the comment mark away.
    const char* example = nullptr;
    const char* help = "";
    const char* details = "";
    // How a warning about a bad value ends: what stays as it was. "%u"
    // stands for the default.
    const char* kept = "";
    unsigned builds = kBothBuilds;
    bool inSettingsFile = false;
    Audience audience = Audience::kPlayers;

    // The entry with one field more, so that the table below reads as a
    // list of what each setting is. With comes first: clang 14 cannot
    // evaluate a constant through a member template defined after the member
    // that calls it.
    template <typename T>
    constexpr Setting With(T Setting::*field, T value) const
    {
        Setting s = *this;
        s.*field = value;
        return s;
    }
    constexpr Setting Shipped(const char* value) const { return With(&Setting::shipped, value); }
    constexpr Setting Example(const char* value) const { return With(&Setting::example, value); }
    constexpr Setting Unset(const char* meaning) const { return With(&Setting::unset, meaning); }
    constexpr Setting Help(const char* line) const { return With(&Setting::help, line); }
    constexpr Setting Details(const char* text) const { return With(&Setting::details, text); }
    constexpr Setting Kept(const char* text) const { return With(&Setting::kept, text); }
    constexpr Setting ReadBy(unsigned which, bool settingsFile) const
    {
        return With(&Setting::builds, which).With(&Setting::inSettingsFile, settingsFile);
    }
    constexpr Setting ForTests() const { return With(&Setting::audience, Audience::kTests); }
};

constexpr Setting SwitchSetting(const char* name)
{
    Setting s;
    s.name = name;
    return s;
}

constexpr Setting SwitchSetting(const char* name, bool byDefault)
{
    Setting s = SwitchSetting(name);
    s.hasDefault = true;
    s.defaultValue = byDefault ? 1 : 0;
    return s;
}

constexpr Setting WholeSetting(const char* name, unsigned max, unsigned byDefault)
{
    Setting s;
    s.name = name;
    s.form = Form::kWhole;
    s.max = max;
    s.hasDefault = true;
    s.defaultValue = byDefault;
    return s;
}

// `choices` as Setting::choices has them; unset means `unset`.
constexpr Setting ChoiceSetting(const char* name, const char* choices)
{
    Setting s;
    s.name = name;
    s.form = Form::kChoice;
    s.choices = choices;
    unsigned words = 0;
    for (const char* c = choices; *c; ++c) words += *c == '|';
    s.max = words - 1;
    return s;
}

constexpr Setting FileNameSetting(const char* name)
{
    Setting s;
    s.name = name;
    s.form = Form::kFileName;
    s.max = 0;
    return s;
}

inline constexpr Setting kMaxFps = WholeSetting("VALDRUNE_MAX_FPS", 1000, 0)
                                       .Shipped("60")
                                       .Help("at most N frames per second; `0` leaves the game uncapped")
                                       .Details(
                                           "Frames per second at most; `0` leaves the game uncapped. All movement "
                                           "is a fixed amount per frame, so this sets the pace of the game.")
                                       .Kept("the frame rate stays unlimited")
                                       .ReadBy(kBothBuilds, true);

inline constexpr Setting kVsync =
    SwitchSetting("VALDRUNE_VSYNC")
        .Unset("the game's choice")
        .Help("wait for the display's retrace, or never")
        .Details("`1` waits for the display's vertical retrace at each frame, `0` never waits for it.")
        .Kept("the program's presentation interval stays")
        .ReadBy(kBothBuilds, true);

inline constexpr Setting kFrameStats = SwitchSetting("VALDRUNE_FRAME_STATS", false)
                                           .Help("print frame statistics when the game ends")
                                           .Details(
                                               "`1` prints one line of frame statistics when the game ends: "
                                               "`frames: N in S.SS s, mean F.F fps, 1% low L.L fps, worst W.W ms`.")
                                           .Kept("no frame statistics are printed")
                                           .ReadBy(kBothBuilds, true);

inline constexpr Setting kDemoRecord =
    FileNameSetting("VALDRUNE_DEMO_RECORD")
        .Example("mine.demo")
        .Help("record the play into FILE")
        .Details(
            "Records the play into the file, written when the game ends: the seed of its random "
            "generator, every keyboard and mouse read, and a digest of each frame.")
        .ReadBy(kBothBuilds, true);

inline constexpr Setting kDemoPlay =
    FileNameSetting("VALDRUNE_DEMO_PLAY")
        .Example("mine.demo")
        .Help("play the demo in FILE back")
        .Details(
            "Plays the demo in the file back instead of reading the keyboard and mouse (Escape and closing "
            "the window still end the game), and ends the game at the demo's end; no demo can be recorded "
            "at the same time.")
        .ReadBy(kBothBuilds, true);

inline constexpr Setting kPad = SwitchSetting("VALDRUNE_PAD", true)
                                    .Help("use game controllers, or not")
                                    .Details("`0` turns game controllers off.")
                                    .Kept("game controllers stay on")
                                    .ReadBy(kLinux, false);

inline constexpr Setting kPadTurn =
    WholeSetting("VALDRUNE_PAD_TURN", 1000, 25)
        .Help("right-stick turning speed")
        .Details(
            "The turning speed with the right stick: mouse counts per frame at full deflection (25 turns "
            "2.5 degrees a frame, 150 degrees a second at 60 frames per second).")
        .Kept("the turning speed stays %u")
        .ReadBy(kLinux, false);

inline constexpr Setting kPadDeadZone =
    WholeSetting("VALDRUNE_PAD_DEADZONE", 90, 25)
        .Help("stick and trigger dead zone in percent")
        .Details("The percent of a stick's and the right trigger's travel that counts as rest.")
        .Kept("the dead zone stays %u percent")
        .ReadBy(kLinux, false);

inline constexpr Setting kTestPad =
    FileNameSetting("VALDRUNE_TEST_PAD")
        .Help("drive a virtual game controller from the lines of FILE")
        .Details(
            "Attaches a virtual game controller and moves it as the lines arriving in the file (a FIFO, "
            "for the end-to-end tests) say: `NAME VALUE` for an axis or a button, `unplug` and `plug`.")
        .ReadBy(kLinux, false)
        .ForTests();

inline constexpr Setting kGl =
    ChoiceSetting("VALDRUNE_GL", "compat|core|es|")
        .Unset("the best the driver gives")
        .Help("draw through OpenGL 2.1, 3.3 core or ES 3.0")
        .Details(
            "Which OpenGL the game draws through: `compat`, OpenGL 2.1's fixed-function pipeline; `core`, shaders "
            "of the game's own on an OpenGL 3.3 core profile; `es`, the same shaders on OpenGL ES 3.0. Unset, "
            "the first of `compat`, `core` and `es` that the driver gives. When the one asked for cannot be had, "
            "the game takes the next with one line saying so. With `VALDRUNE_FRAME_STATS=1` the game names "
            "the path and the driver when it starts (`renderer: PATH (...)`), and on `core` and `es` the "
            "statistics line ends with `, shaders built N, the last in frame M`. Linux only.")
        .Kept("the game takes the best the driver gives")
        .ReadBy(kLinux, false);

// The table, in the order the documents list the settings.
inline constexpr const Setting* kAll[] = {&kMaxFps, &kVsync, &kFrameStats, &kDemoRecord,  &kDemoPlay,
                                          &kGl,     &kPad,   &kPadTurn,    &kPadDeadZone, &kTestPad};

// Where a module's settings come from.
struct Source {
    // A variable's value or null, as getenv gives it; null: the environment.
    std::function<const char*(const char*)> lookup;
    // What a warning calls a variable (where its value came from); null:
    // its name.
    std::function<std::string(const char*)> describe;
};

// A switch or whole-number setting's value when the source gives a valid
// one; nullopt when it is unset or empty, or bad, which appends one warning
// to `warnings`: "NAME="VALUE" is ...; KEPT".
std::optional<bool> ReadSwitch(const Setting& setting, const Source& source, std::vector<std::string>& warnings);
std::optional<unsigned> ReadWhole(const Setting& setting, const Source& source, std::vector<std::string>& warnings);
// A choice's number (0 for its first word), the same way.
std::optional<unsigned> ReadChoice(const Setting& setting, const Source& source, std::vector<std::string>& warnings);
// The word of choice `number`, or "".
std::string ChoiceWord(const Setting& setting, unsigned number);
// A file name as the source gives it; null when it is unset or empty.
const char* ReadFileName(const Setting& setting, const Source& source = {});

// The variables the Windows build's settings file may set, in table order.
std::vector<const char*> SettingsFileVariables();

}  // namespace platform::settings
