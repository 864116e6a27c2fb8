#!/usr/bin/env bash
# Runs CI as it runs on a machine that has never seen the project: builds a
# new minimal Debian root with mmdebstrap from the apt sources this machine is
# configured with, puts a clean clone of the repository and a read-only copy of
# ../shared into it, and runs `bash .ci/run` there as root, with CI=true and no
# standard input, in a mount namespace of its own (proc, sys, dev, a tmpfs
# /tmp). Prints the check's closing line and exits with the check's status.
#
#   bash tools/fresh-check.sh [REF]     REF: the commit to check (default: main)
#   FRESH_KEEP=1 keeps the root and the log in the work folder afterwards.
#
# Needs root. Not part of the test command: it takes about as long as a full
# check plus installing every package from the network.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ref="${1:-main}"

if [ "$(id -u)" -ne 0 ]; then
    echo "fresh-check: run as root (mmdebstrap, chroot and unshare need it)" >&2
    exit 2
fi
bash "$repo/tools/deps.sh" fresh

work="$(mktemp -d /var/tmp/fresh-check.XXXXXX)"
cleanup() {
    if [ "${FRESH_KEEP:-0}" = 1 ]; then
        echo "fresh-check: kept $work"
    else
        rm -rf --one-file-system "$work"
    fi
}
trap cleanup EXIT

# The apt sources, read from this machine's configuration: the main list and
# every enabled file of the parts folder, one-line or deb822 style alike.
eval "$(apt-config shell SOURCELIST Dir::Etc::sourcelist/f SOURCEPARTS Dir::Etc::sourceparts/d)"
mirrors=()
if [ -s "$SOURCELIST" ] && grep -qE '^[[:space:]]*deb[[:space:]]' "$SOURCELIST"; then
    cp "$SOURCELIST" "$work/host.list"
    mirrors+=("$work/host.list")
fi
n=0
for file in "$SOURCEPARTS"/*.list "$SOURCEPARTS"/*.sources; do
    [ -s "$file" ] || continue
    n=$((n + 1))
    cp "$file" "$work/host-$n.${file##*.}"
    mirrors+=("$work/host-$n.${file##*.}")
done
if [ ${#mirrors[@]} -eq 0 ]; then
    echo "fresh-check: no apt sources configured on this machine" >&2
    exit 2
fi

# The fetch settings of this machine that a mirror may rely on.
aptopts=()
for key in Acquire::Check-Valid-Until Acquire::Check-Date Acquire::http::Proxy Acquire::https::Proxy; do
    value="$(apt-config dump --no-empty --format '%v' "$key" 2>/dev/null | head -n 1)"
    [ -n "$value" ] && aptopts+=(--aptopt="$key \"$value\"")
done

. /etc/os-release
suite="${VERSION_CODENAME:-bookworm}"
echo "== fresh-check: new $suite root (minbase) in $work/root"
start=$SECONDS
mmdebstrap --variant=minbase --include=debian-archive-keyring,ca-certificates \
    "${aptopts[@]}" "$suite" "$work/root" "${mirrors[@]}" >"$work/mmdebstrap.log" 2>&1 || {
    tail -n 20 "$work/mmdebstrap.log" >&2
    echo "fresh-check: mmdebstrap failed" >&2
    exit 1
}
echo "== fresh-check: root made in $((SECONDS - start)) s"
cp -L /etc/resolv.conf "$work/root/etc/resolv.conf"
# The certificate authorities this machine's network adds (a proxy's own,
# say), which a new machine of the kind trusts too: without them the root
# reaches nothing over https (the npm registry).
if compgen -G "/usr/local/share/ca-certificates/*.crt" >/dev/null; then
    mkdir -p "$work/root/usr/local/share/ca-certificates"
    cp /usr/local/share/ca-certificates/*.crt "$work/root/usr/local/share/ca-certificates/"
    chroot "$work/root" update-ca-certificates >/dev/null 2>&1 ||
        echo "fresh-check: update-ca-certificates failed in the root" >&2
fi

# A clean clone of the commit, and shared/ beside it without write bits, as CI
# lays them out.
mkdir -p "$work/root/ci"
git clone -q --no-hardlinks "$repo" "$work/root/ci/repo"
git -C "$work/root/ci/repo" checkout -q --detach "$ref"
if [ -d "$repo/../shared" ]; then
    cp -a "$repo/../shared" "$work/root/ci/shared"
    chmod -R a-w "$work/root/ci/shared"
fi
echo "== fresh-check: checking $(git -C "$work/root/ci/repo" rev-parse --short HEAD)"

start=$SECONDS
set +e
unshare --mount --fork /bin/bash -c '
    set -e
    r="$1"
    mount --make-rprivate /
    mount -t proc proc "$r/proc"
    mount --rbind /sys "$r/sys"
    mount --rbind /dev "$r/dev"
    mount -t tmpfs tmpfs "$r/tmp"
    exec chroot "$r" /usr/bin/env -i CI=true HOME=/root LANG=C.UTF-8 \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        /bin/bash -c "cd /ci/repo && exec bash .ci/run"
' fresh-check "$work/root" </dev/null >"$work/ci.log" 2>&1
status=$?
set -e
mkdir -p "$repo/build" && cp "$work/ci.log" "$repo/build/fresh-check.log"
echo "== fresh-check: .ci/run ended with status $status after $((SECONDS - start)) s (log: build/fresh-check.log)"
grep -E '^failed: ' "$work/ci.log" || true
closing="$(grep -E '^check: [0-9]+ passed, [0-9]+ failed' "$work/ci.log" | tail -n 1)"
echo "${closing:-fresh-check: the check printed no closing line; last lines:}"
[ -n "$closing" ] || tail -n 20 "$work/ci.log"
exit "$status"
