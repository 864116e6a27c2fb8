#!/bin/bash
# The seams of platform/, over its sources and headers:
#   - SDL's headers (SDL_opengl.h among them) and Wayland's are included only
#     in backends/sdl/, the window system;
#   - OpenGL's (GL/, GLES*/, EGL/, KHR/) only in backends/gl/, the renderer;
#   - a backend's headers only in backends/: the API modules, and every other
#     part, include neither SDL, OpenGL nor a backend.
# A file breaks the first two also through the headers of platform/ it
# includes, followed as the compiler would find them (the file's folder, then
# the roots of the parts): a window system's header that reaches OpenGL
# counts as OpenGL in whoever includes it. The build keeps SDL's include path
# from the other modules; this also covers OpenGL's headers, which sit on the
# compiler's default path, and headers reached through another module.
#   check_seam.sh SOURCE_DIR
set -u
platform="$1/platform"
[ -d "$platform/backends/sdl" ] && [ -d "$platform/backends/gl" ] ||
    { echo "no platform/backends/sdl/ and platform/backends/gl/ under $1" >&2; exit 2; }
backends=$(cd "$platform/backends" && find . -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | sort | paste -sd '|')
roots=(linux common backends . linux/include)

sdl_pattern='^(SDL[^/]*|SDL2/.*|wayland-.*)$'
gl_pattern='^(GL|GLES[0-9]*|EGL|KHR)/'
backend_pattern="^($backends)/"

# Every include of every file: includes[FILE] holds "q NAME" or "a NAME"
# lines, for "NAME" and <NAME>; FILE relative to platform/.
declare -A includes
directive_pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^>"]*)[>"]'
while IFS= read -r hit; do
    file=${hit%%:*}
    file=${file#./}
    [[ ${hit#*:} =~ $directive_pattern ]] || continue
    if [ "${BASH_REMATCH[1]}" = '"' ]; then
        includes[$file]+="q ${BASH_REMATCH[2]}"$'\n'
    else
        includes[$file]+="a ${BASH_REMATCH[2]}"$'\n'
    fi
done < <(cd "$platform" && grep -rE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' \
    --include='*.h' --include='*.hpp' --include='*.c' --include='*.cpp' --include='*.inc' .)

# resolve FILE NAME: sets resolved to the header of platform/ that
# `#include "NAME"` in FILE finds, or to nothing for one from elsewhere.
declare -A resolved_cache
resolve() {
    local key="$1|$2" candidate
    if [ -n "${resolved_cache[$key]+set}" ]; then
        resolved=${resolved_cache[$key]}
        return
    fi
    resolved=""
    local folder=.
    [[ $1 == */* ]] && folder=${1%/*}
    for candidate in "$folder/$2" "${roots[@]/%//$2}"; do
        normalize "$candidate"
        if [ -f "$platform/$normalized" ]; then
            resolved=$normalized
            break
        fi
    done
    resolved_cache[$key]=$resolved
}

# normalize PATH: sets normalized to PATH, relative to platform/, without its
# "." and ".." steps.
normalize() {
    local -a steps=() parts=()
    local step
    IFS=/ read -ra parts <<<"$1"
    for step in "${parts[@]}"; do
        case "$step" in
            "" | .) ;;
            ..) [ ${#steps[@]} -gt 0 ] && unset 'steps[-1]' ;;
            *) steps+=("$step") ;;
        esac
    done
    local IFS=/
    normalized="${steps[*]}"
}

# reach FILE: sets reached to "NAME<tab>THROUGH" lines, each an SDL or
# OpenGL header that FILE includes, itself (THROUGH empty) or through the
# chain of platform/ headers THROUGH.
reach() {
    reached=""
    local -A seen=([$1]=1)
    local -a queue=("$1") chains=("")
    local i=0 file chain kind name
    while [ $i -lt ${#queue[@]} ]; do
        file=${queue[$i]}
        chain=${chains[$i]}
        i=$((i + 1))
        while read -r kind name; do
            [ -n "$name" ] || continue
            if [[ $name =~ $sdl_pattern || $name =~ $gl_pattern ]]; then
                reached+="$name"$'\t'"$chain"$'\n'
            elif [ "$kind" = q ]; then
                resolve "$file" "$name"
                if [ -n "$resolved" ] && [ -z "${seen[$resolved]+set}" ]; then
                    seen[$resolved]=1
                    queue+=("$resolved")
                    chains+=("${chain:+$chain, }$name")
                fi
            fi
        done <<<"${includes[$file]:-}"
    done
}

broken=()
for file in $(printf '%s\n' "${!includes[@]}" | sort); do
    while read -r kind name; do
        if [[ $name =~ $backend_pattern && $file != backends/* ]]; then
            broken+=("platform/$file includes \"$name\": backend headers are for backends/ only")
        fi
    done <<<"${includes[$file]}"
    reach "$file"
    while IFS=$'\t' read -r name through; do
        [ -n "$name" ] || continue
        via=${through:+ (through $through)}
        if [[ $name =~ $sdl_pattern && $file != backends/sdl/* ]]; then
            broken+=("platform/$file includes <$name>$via: SDL and Wayland are for backends/sdl/ only")
        elif [[ $name =~ $gl_pattern && $file != backends/gl/* ]]; then
            broken+=("platform/$file includes <$name>$via: OpenGL is for backends/gl/ only")
        fi
    done <<<"$reached"
done

if [ ${#broken[@]} -gt 0 ]; then
    printf '%s\n' "${broken[@]}"
    exit 1
fi
echo "platform/: SDL only in backends/sdl/, OpenGL only in backends/gl/, backend headers ($backends) only in backends/"
