#!/bin/bash
# check_settings.sh against a copy of the sources it reads, with one fault
# planted at a time: each must fail the check, naming the file and the rule.
# The copy as it stands must pass.
#   check_settings_test.sh SOURCE_DIR
set -u
source_dir=${1:?usage: check_settings_test.sh SOURCE_DIR}
here="$(dirname "${BASH_SOURCE[0]}")"
. "$here/planted.sh"
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
mkdir -p "$copy/tools"
cp -r "$source_dir/platform" "$source_dir/game" "$copy/"
cp -r "$source_dir/tools/programs" "$copy/tools/programs"

# FILE | line planted at its end | what the check must say
planted_cases "$here/check_settings.sh" "$copy" \
    'platform/linux/dinput8/pad.cpp|const char* g_pad = std::getenv("VALDRUNE_PAD");|platform/linux/dinput8/pad.cpp:' \
    'platform/windows/start.cpp|DWORD g_n = GetEnvironmentVariableA("VALDRUNE_MAX_FPS", nullptr, 0);|read a setting from the environment themselves' \
    'game/app/win_main.cpp|const char* kSpeed = "VALDRUNE_SPEED";|names VALDRUNE_SPEED, which is no entry of the registry' \
    'tools/programs/replay/main.cpp|const char* kBoth = "VALDRUNE_PAD and VALDRUNE_GHOST";|names VALDRUNE_GHOST, which is no entry'
