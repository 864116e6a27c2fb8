# shellcheck shell=bash
# Starts a private virtual X server for the scripts that need a display;
# source it.
#   xvfb_start [--log FILE]
#       starts Xvfb on a free display (one 1024 x 768 screen of 24 bits, no
#       TCP), waits until it accepts connections, exports DISPLAY and sets
#       XVFB_PID to the server's process id. Its output goes to FILE (default
#       nowhere). Returns 1, with the server ended, when it did not come up
#       within 15 s.
#       The server keeps its state when its last client leaves (-noreset):
#       otherwise a short-lived client (a window search, say) that leaves
#       before the game connects makes the game's connection fail while the
#       server resets.
#   xvfb_stop
#       ends the server xvfb_start started, if it runs, and clears XVFB_PID.
# The caller ends the server (xvfb_stop, or its own list of processes to end
# at exit with $XVFB_PID in it); nothing else is ended here.

XVFB_PID=""

xvfb_start()
{
    local log=/dev/null
    while (($#)); do
        case $1 in
            --log)
                log=$2
                shift
                ;;
            *)
                echo "xvfb_start: unknown option $1" >&2
                return 2
                ;;
        esac
        shift
    done
    local args=(-displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset)

    # Xvfb writes the display number to descriptor 3 once it accepts
    # connections; read through a pipe, an Xvfb that fails ends the read at
    # once instead of after the timeout.
    local dir number=""
    dir=$(mktemp -d) || return 1
    mkfifo "$dir/display" || {
        rm -rf "$dir"
        return 1
    }
    Xvfb "${args[@]}" 3>"$dir/display" >"$log" 2>&1 &
    XVFB_PID=$!
    read -r -t 15 number <"$dir/display"
    rm -rf "$dir"
    if [[ ! $number =~ ^[0-9]+$ ]]; then
        xvfb_stop
        return 1
    fi
    export DISPLAY=":$number"
}

xvfb_stop()
{
    [[ -n $XVFB_PID ]] || return 0
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=""
}
