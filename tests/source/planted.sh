# Sourced by the tests of the source checks: runs a check against a copy of
# the sources with one fault planted at a time.
#   planted_cases CHECK COPY 'FILE|LINE|EXPECTED'...
# FILE is under COPY; LINE is appended to it for one run of "bash CHECK
# COPY", which must exit 1 and print EXPECTED; the file is then restored.
# Returns 1 when any case is not caught, or when the copy fails unplanted.
planted_cases() {
    local check=$1 copy=$2 entry file line expected target out result status=0
    shift 2
    if ! out=$(bash "$check" "$copy"); then
        echo "the copy fails before anything is planted:"
        echo "$out"
        return 1
    fi
    for entry in "$@"; do
        IFS='|' read -r file line expected <<<"$entry"
        target="$copy/$file"
        [ -f "$target" ] || { echo "no $file to plant into"; status=1; continue; }
        cp "$target" "$target.kept"
        printf '%s\n' "$line" >>"$target"
        out=$(bash "$check" "$copy")
        result=$?
        mv "$target.kept" "$target"
        if [ $result -ne 1 ]; then
            echo "planted '$line' in $file: the check exited $result, not 1"
            echo "$out"
            status=1
        elif ! grep -qF -- "$expected" <<<"$out"; then
            echo "planted '$line' in $file: the check failed without saying: $expected"
            echo "$out"
            status=1
        else
            echo "caught: '$line' in $file"
        fi
    done
    return $status
}
