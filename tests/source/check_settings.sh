#!/bin/bash
# Every setting the programs read is an entry of the registry
# (platform/common/settings/registry.h), and is read through it: in the
# platform, the game and the tools, no source but the registry's reads a
# VALDRUNE_ variable from the environment itself, and no string names a
# VALDRUNE_ variable the registry lacks. The benchmarks' preload library and
# the tests are outside this on purpose (the registry says why).
#   check_settings.sh SOURCE_DIR
set -u
root="$1"
registry="$root/platform/common/settings/registry.h"
[ -f "$registry" ] || { echo "no registry at $registry" >&2; exit 2; }
known=$(grep -oE '(Switch|Whole|FileName|Choice)Setting\("VALDRUNE_[A-Z0-9_]+"' "$registry" |
    sed -E 's/.*"(VALDRUNE_[A-Z0-9_]+)"/\1/' | sort -u)
[ -n "$known" ] || { echo "no setting found in $registry" >&2; exit 2; }
status=0
cd "$root" || exit 2
sources=(platform game tools/programs)

direct=$(grep -rnE '(getenv|GetEnvironmentVariable[AW]?)[[:space:]]*\([[:space:]]*"VALDRUNE_' \
    --include='*.h' --include='*.cpp' "${sources[@]}" | grep -v '^platform/common/settings/')
if [ -n "$direct" ]; then
    echo "these read a setting from the environment themselves, not through the registry:"
    echo "$direct"
    status=1
fi

while IFS= read -r hit; do
    for name in $(grep -oE '"[^"]*VALDRUNE_[A-Z0-9_]+' <<<"${hit#*:*:}" | grep -oE 'VALDRUNE_[A-Z0-9_]+'); do
        if ! grep -qxF "$name" <<<"$known"; then
            echo "$hit"
            echo "  names $name, which is no entry of the registry"
            status=1
        fi
    done
done < <(grep -rnE '"[^"]*VALDRUNE_[A-Z0-9_]+' --include='*.h' --include='*.cpp' "${sources[@]}")

[ $status = 0 ] && echo "the programs read their settings through the registry: $(paste -sd ' ' <<<"$known")"
exit $status
