#include "settings_docs.h"

#include "settings/registry.h"
#include "settings/settings_file.h"

#include <algorithm>
#include <vector>

namespace settingsdoc {
namespace {

using platform::settings::Form;
using platform::settings::kAll;
using platform::settings::Setting;

bool ForPlayers(const Setting& s)
{
    return s.audience == platform::settings::Audience::kPlayers;
}

bool ReadOnLinux(const Setting& s)
{
    return ForPlayers(s) && (s.builds & platform::settings::kLinux) != 0;
}

// Joins two words that Wrap keeps on one line; written as a space.
constexpr char kJoin = '\x1f';

// The text without the backquotes that mark its literal parts, whose words
// stay on one line.
std::string Plain(std::string_view text)
{
    std::string plain;
    bool literal = false;
    for (char c : text) {
        if (c == '`')
            literal = !literal;
        else
            plain += literal && c == ' ' ? kJoin : c;
    }
    return plain;
}

// The text as a roff paragraph's lines: literal parts in bold, a backslash
// as itself, and no line taken for a request.
std::string Roff(std::string_view text)
{
    std::string roff;
    bool literal = false;
    for (char c : text) {
        if (c == '`') {
            roff += literal ? "\\fR" : "\\fB";
            literal = !literal;
        } else if (c == '\\') {
            roff += "\\e";
        } else {
            roff += c;
        }
    }
    if (!roff.empty() && (roff[0] == '.' || roff[0] == '\''))
        roff.insert(0, "\\&");
    return roff + "\n";
}

// The words of `text` filled into lines of at most `width` characters (a
// longer word alone on its line), the first after `first`, the others after
// `rest`; each line ends with a newline.
std::string Wrap(std::string_view text, size_t width, const std::string& first, const std::string& rest)
{
    std::string lines;
    std::string line = first;
    bool empty = true;
    size_t at = 0;
    while (at < text.size()) {
        const size_t start = text.find_first_not_of(' ', at);
        if (start == std::string_view::npos)
            break;
        const size_t end = std::min(text.find(' ', start), text.size());
        const std::string_view word = text.substr(start, end - start);
        at = end;
        if (!empty && line.size() + 1 + word.size() > width) {
            lines += line + "\n";
            line = rest;
            empty = true;
        }
        line += empty ? "" : " ";
        line += word;
        empty = false;
    }
    lines += line + "\n";
    std::replace(lines.begin(), lines.end(), kJoin, ' ');
    return lines;
}

std::string Number(unsigned value)
{
    return std::to_string(value);
}

// A choice's words, each between `quote`s, joined by `between`.
std::string Words(const Setting& s, const std::string& between, const std::string& last, const std::string& quote = "")
{
    std::string words;
    for (unsigned i = 0; i <= s.max; ++i)
        words += (i == 0 ? "" : i == s.max ? last : between) + quote + platform::settings::ChoiceWord(s, i) + quote;
    return words;
}

// What a value is written as in a variable's synopsis.
std::string Placeholder(const Setting& s)
{
    switch (s.form) {
        case Form::kSwitch:
            return "1|0";
        case Form::kWhole:
            return "N";
        case Form::kFileName:
            return "FILE";
        case Form::kChoice:
            return Words(s, "|", "|");
    }
    return "";
}

// What an unset setting stands for, in plain words.
std::string WhenUnset(const Setting& s)
{
    return s.hasDefault ? Number(s.defaultValue) : s.unset;
}

std::string ReadmeRow(const Setting& s)
{
    std::string values;
    switch (s.form) {
        case Form::kSwitch:
            values = "`1`, `0`";
            break;
        case Form::kWhole:
            values = "`0`\u2013`" + Number(s.max) + "`";
            break;
        case Form::kFileName:
            values = "a file name";
            break;
        case Form::kChoice:
            values = Words(s, ", ", ", ", "`");
            break;
    }
    values += " (unset: " + (s.hasDefault ? "`" + WhenUnset(s) + "`" : WhenUnset(s));
    if (s.shipped)
        values += "; the packages set `" + std::string(s.shipped) + "`";
    values += ")";
    std::string file = "\u2014";
    if (s.inSettingsFile)
        file = "`" + platform::windows::SettingName(s.name) + "`";
    else if (!(s.builds & platform::settings::kWindows))
        file = "\u2014 (Linux only)";
    return "| `" + std::string(s.name) + "` | " + values + " | " + s.details + " | " + file + " |\n";
}

std::string HelpSuffix(const Setting& s)
{
    std::string suffix;
    if (s.form == Form::kWhole)
        suffix = "0 to " + Number(s.max) + ", ";
    if (s.shipped)
        return " (" + suffix + "default here:" + kJoin + s.shipped + ")";
    if (s.form == Form::kFileName)
        return "";
    return " (" + suffix + "default:" + kJoin + WhenUnset(s) + ")";
}

std::string ManualEntry(const Setting& s)
{
    std::string entry = ".TP\n.BR " + std::string(s.name) + " =";
    entry += s.form == Form::kSwitch || s.form == Form::kChoice ? Placeholder(s) : "\\fI" + Placeholder(s) + "\\fR";
    entry += "\n" + Roff(s.details);
    std::string values;
    if (s.form == Form::kWhole)
        values = "A whole number from 0 to " + Number(s.max) + ". ";
    if (s.form == Form::kChoice)
        values = "One of " + Words(s, ", ", " and ") + ". ";
    values += "Default: " + WhenUnset(s);
    if (s.shipped)
        values += std::string("; the launcher sets ") + s.shipped + " when the variable is not set";
    return entry + Roff(values + ".");
}

std::string SettingsFileBlock(const Setting& s)
{
    constexpr size_t kWidth = 78;
    std::string values;
    switch (s.form) {
        case Form::kSwitch:
            values = "1 or 0";
            break;
        case Form::kWhole:
            values = "A whole number from 0 to " + Number(s.max);
            break;
        case Form::kFileName:
            values = "A file name";
            break;
        case Form::kChoice:
            values = "One of " + Words(s, ", ", " and ");
            break;
    }
    values += "; empty or left out: " + WhenUnset(s) + ".";
    std::string line = platform::windows::SettingName(s.name) + "=";
    if (s.shipped)
        line += s.shipped;
    else if (s.hasDefault)
        line += Number(s.defaultValue);
    else if (s.example)
        line = ";" + line + s.example;
    return Wrap(Plain(s.details), kWidth, "; ", "; ") + Wrap(values, kWidth, "; ", "; ") + line + "\n";
}

}  // namespace

std::string ReadmeTable()
{
    std::string table = "| Variable | Values | Effect | In `3DValdrune.ini` |\n|---|---|---|---|\n";
    for (const Setting* s : kAll) {
        if (ForPlayers(*s))
            table += ReadmeRow(*s);
    }
    return table;
}

std::string LauncherHelp()
{
    constexpr size_t kWidth = 79;
    size_t column = 0;
    for (const Setting* s : kAll) {
        if (ReadOnLinux(*s))
            column = std::max(column, std::string(s->name).size() + 1 + Placeholder(*s).size());
    }
    column += 2 + 2;
    std::string help;
    for (const Setting* s : kAll) {
        if (!ReadOnLinux(*s))
            continue;
        std::string synopsis = "  " + std::string(s->name) + "=" + Placeholder(*s);
        synopsis.resize(column, ' ');
        help += Wrap(Plain(s->help) + HelpSuffix(*s), kWidth, synopsis, std::string(column, ' '));
    }
    return help;
}

std::string LauncherShipped()
{
    std::string lines;
    for (const Setting* s : kAll) {
        if (ReadOnLinux(*s) && s->shipped) {
            const std::string name = s->name;
            lines += name + "=${" + name + "-" + s->shipped + "}\nexport " + name + "\n";
        }
    }
    return lines;
}

std::string ManualEnvironment()
{
    std::string entries;
    for (const Setting* s : kAll) {
        if (ReadOnLinux(*s))
            entries += ManualEntry(*s);
    }
    return entries;
}

std::string SettingsFileLines()
{
    std::string lines;
    for (const Setting* s : kAll) {
        if (s->inSettingsFile)
            lines += (lines.empty() ? "" : "\n") + SettingsFileBlock(*s);
    }
    return lines;
}

bool Fill(std::string_view text, std::string& out, std::string& error)
{
    static constexpr std::string_view kStart = "@settings:";
    const struct {
        std::string_view name;
        std::string (*make)();
    } parts[] = {
        {"launcher-help", LauncherHelp},
        {"launcher-shipped", LauncherShipped},
        {"manual-environment", ManualEnvironment},
    };
    out.clear();
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const bool newline = end != std::string_view::npos;
        if (line.substr(0, kStart.size()) != kStart || line.size() <= kStart.size() || line.back() != '@') {
            out.append(line.data(), line.size());
            out += newline ? "\n" : "";
            continue;
        }
        const std::string_view name = line.substr(kStart.size(), line.size() - kStart.size() - 1);
        const auto part =
            std::find_if(std::begin(parts), std::end(parts), [name](const auto& p) { return p.name == name; });
        if (part == std::end(parts)) {
            error = "no part of the settings is called \"" + std::string(name) + "\"";
            return false;
        }
        out += part->make();
    }
    return true;
}

}  // namespace settingsdoc
