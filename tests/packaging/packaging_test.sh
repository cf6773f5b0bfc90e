#!/usr/bin/env bash
# packaging_test.sh BUILD_DIR RAW_DATA_DIR
# Builds the three Debian packages from BUILD_DIR, checks them with lintian, installs them with dpkg
# (the service first as an older version of the same build), runs the installed service as systemd
# would and the desktop program, upgrades the service while it runs and checks that the new binary
# answers, validates the desktop entry, the AppStream data, the manual pages and the systemd unit,
# then removes and purges the packages and checks that the service stopped and nothing of theirs is
# left. Needs root. Without root or a tool it skips (exit 77), except under CI=true, where it fails.
#
# systemd is not the init here, so for the length of the test (restored by the exit trap) a
# stand-in takes its place the way the maintainer scripts reach it: /run/systemd/system exists,
# a systemctl of the test's own comes first in PATH (dpkg passes PATH on to the scripts) and runs
# the unit's ExecStart, and /usr/sbin/policy-rc.d lets deb-systemd-invoke act on this one unit.
set -euo pipefail
BUILD="$(cd "$1" && pwd)"
RAW="$(cd "$2" && pwd)"
HERE="$(cd "$(dirname "$0")" && pwd)"
PACKAGES=(statdesk statdesk-service statdesk-data)

say() { printf '== %s\n' "$*"; }
fail() { printf 'FAIL: %s\n' "$*" >&2; exit 1; }
cannot() {
    if [ "${CI:-}" = "true" ]; then fail "$*"; fi
    printf 'SKIP: %s\n' "$*"
    exit 77
}

[ "$(id -u)" -eq 0 ] || cannot "the packaging test installs packages and needs root"
for tool in cpack dpkg dpkg-deb dpkg-shlibdeps lintian fakeroot desktop-file-validate appstreamcli man groff \
            systemd-analyze xvfb-run xwininfo import setpriv python3 file; do
    command -v "$tool" >/dev/null || cannot "$tool is missing (bash scripts/install-deps.sh installs it)"
done
grep -q '^CMAKE_INSTALL_PREFIX:PATH=/usr$' "$BUILD/CMakeCache.txt" ||
    fail "the build in $BUILD is not configured for the prefix /usr (cmake -DCMAKE_INSTALL_PREFIX=/usr)"
for package in "${PACKAGES[@]}"; do
    if dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null | grep -qv '^not-installed$'; then
        fail "$package is installed on this machine already; the test installs and removes its own"
    fi
done
UNIT_NAME=statdesk-service.service
# What deb-systemd-helper keeps for the unit: its mask, the state of its symlinks.
MASK_LINK=/etc/systemd/system/$UNIT_NAME
DSH_STATE=/var/lib/systemd/deb-systemd-helper-enabled/$UNIT_NAME.dsh-also
DSH_MASKED=/var/lib/systemd/deb-systemd-helper-masked/$UNIT_NAME
for path in "$MASK_LINK" "$DSH_STATE" "$DSH_MASKED"; do
    if [ -e "$path" ] || [ -L "$path" ]; then fail "$path is left from an earlier install; the test checks what the packages make of it"; fi
done
POLICY=/usr/sbin/policy-rc.d
POLICY_SAVED=/usr/sbin/policy-rc.d.statdesk-packaging-test
[ ! -e "$POLICY_SAVED" ] || fail "$POLICY_SAVED is left from an interrupted run: move it back to $POLICY"

WORK="$(mktemp -d)"
chmod 755 "$WORK" # the installed programs run as an account without privileges
STANDIN="$WORK/systemd"
PROGRAM_PID=""
MADE_RUN_SYSTEMD="" # the folders the test made, innermost first
POLICY_STATE="" # moved: the machine's policy-rc.d is aside; absent: it had none
cleanup() {
    [ -n "$PROGRAM_PID" ] && kill "$PROGRAM_PID" 2>/dev/null || true
    if [ -f "$STANDIN/main.pid" ]; then "$WORK/bin/systemctl" stop "$UNIT_NAME" 2>/dev/null || true; fi
    wait 2>/dev/null || true
    # With the stand-in still in place, as the maintainer scripts ran.
    dpkg --purge "${PACKAGES[@]}" >/dev/null 2>&1 || true
    if [ "$POLICY_STATE" = moved ]; then mv -f "$POLICY_SAVED" "$POLICY"; fi
    if [ "$POLICY_STATE" = absent ]; then rm -f "$POLICY"; fi
    for dir in $MADE_RUN_SYSTEMD; do rmdir "$dir"; done
    rm -rf "$WORK"
}
trap cleanup EXIT
# Interrupted, it still puts the machine's policy-rc.d and /run/systemd back.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

say "building the packages"
(cd "$BUILD" && cpack -G DEB -B "$WORK/debs" >"$WORK/cpack.log" 2>&1) || { cat "$WORK/cpack.log"; fail "cpack failed"; }
declare -A DEB
for package in "${PACKAGES[@]}"; do
    DEB[$package]="$(ls "$WORK"/debs/"${package}"_*.deb 2>/dev/null | head -1)"
    [ -n "${DEB[$package]}" ] || fail "cpack made no package $package: $(ls "$WORK/debs")"
    printf '%-18s %s, %s KiB\n' "$package" "$(basename "${DEB[$package]}")" "$(( $(stat -c %s "${DEB[$package]}") / 1024 ))"
done
dpkg-deb -f "${DEB[statdesk-service]}" Recommends | grep -qx 'statdesk-data' ||
    fail "statdesk-service does not recommend statdesk-data"
# The library dependencies come from dpkg-shlibdeps: the program needs Qt's widgets, the service SQLite.
dpkg-deb -f "${DEB[statdesk]}" Depends | grep -q 'libqt6widgets6' || fail "statdesk does not depend on Qt's widgets"
dpkg-deb -f "${DEB[statdesk-service]}" Depends | grep -q 'libsqlite3-0' || fail "statdesk-service does not depend on SQLite"
[ "$(dpkg-deb -f "${DEB[statdesk-data]}" Architecture)" = "all" ] || fail "statdesk-data is not Architecture: all"
dpkg-deb --ctrl-tarfile "${DEB[statdesk-service]}" | tar -xO ./conffiles | grep -qx /etc/statdesk/statdesk-service.conf ||
    fail "the service's settings are not a conffile"

say "lintian"
for package in "${PACKAGES[@]}"; do
    lintian --tag-display-limit 0 "${DEB[$package]}" >"$WORK/lintian-$package.txt" 2>&1 || true
    cat "$WORK/lintian-$package.txt"
    if grep -q '^E: ' "$WORK/lintian-$package.txt"; then fail "lintian reports errors on $package"; fi
done

say "an older statdesk-service from the same build"
# The upgrade needs two versions: the built package, and the same under a version that sorts lower.
NEW_VERSION="$(dpkg-deb -f "${DEB[statdesk-service]}" Version)"
OLD_VERSION="${NEW_VERSION}~old1"
dpkg-deb -R "${DEB[statdesk-service]}" "$WORK/old-service"
sed -i "s/^Version: .*/Version: $OLD_VERSION/" "$WORK/old-service/DEBIAN/control"
OLD_DEB="$WORK/statdesk-service_${OLD_VERSION}.deb"
dpkg-deb --root-owner-group -b "$WORK/old-service" "$OLD_DEB" >/dev/null
[ "$(dpkg-deb -f "$OLD_DEB" Version)" = "$OLD_VERSION" ] || fail "the older package has the version $(dpkg-deb -f "$OLD_DEB" Version)"
dpkg --compare-versions "$OLD_VERSION" lt "$NEW_VERSION" || fail "$OLD_VERSION does not sort before $NEW_VERSION"
echo "statdesk-service $OLD_VERSION, then $NEW_VERSION"

say "a stand-in for systemd"
mkdir -p "$STANDIN" "$WORK/bin"
: >"$STANDIN/calls.log"
# The address the stand-in gives the service, the same for each start as systemd's configuration.
PORT="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
{
    printf '#!/usr/bin/env bash\n'
    printf '# systemctl as the packaging test stands in for systemd, for %s only.\n' "$UNIT_NAME"
    printf 'STANDIN=%q\nLISTEN=%q\nUNIT=%q\n' "$STANDIN" "127.0.0.1:$PORT" "$UNIT_NAME"
    cat <<'EOF'
set -u
UNIT_FILE=/usr/lib/systemd/system/$UNIT
note() { printf '%s\n' "$*" >>"$STANDIN/calls.log"; }
caller="test"
if [ -n "${DPKG_MAINTSCRIPT_NAME:-}" ]; then caller="${DPKG_MAINTSCRIPT_PACKAGE:-?} $DPKG_MAINTSCRIPT_NAME"; fi
note "$caller: systemctl $*"

quiet=""
words=()
for word in "$@"; do
    case "$word" in
        --system | --no-pager | --) ;;
        --quiet | -q) quiet=yes ;;
        -*) echo "systemctl (packaging test): the option $word is not implemented" >&2; exit 1 ;;
        *) words+=("$word") ;;
    esac
done
verb="${words[0]:-}"
units=("${words[@]:1}")
if [ "$verb" != daemon-reload ] && { [ "${#units[@]}" -ne 1 ] || [ "${units[0]}" != "$UNIT" ]; }; then
    echo "systemctl (packaging test): only $UNIT, not '${units[*]}'" >&2
    exit 5
fi

main_pid() { cat "$STANDIN/main.pid" 2>/dev/null; }
active() {
    local pid
    pid="$(main_pid)" || return 1
    [ ! -e "$STANDIN/status.$pid" ] && kill -0 "$pid" 2>/dev/null
}

start() {
    if active; then return 0; fi
    if [ "$(readlink "/etc/systemd/system/$UNIT")" = /dev/null ]; then
        echo "Failed to start $UNIT: Unit $UNIT is masked." >&2
        return 1
    fi
    # A unit not loaded yet is read from disk; a loaded one as the last daemon-reload found it.
    if [ ! -f "$STANDIN/loaded.service" ]; then
        [ -f "$UNIT_FILE" ] || { echo "Failed to start $UNIT: Unit $UNIT not found." >&2; return 5; }
        cp "$UNIT_FILE" "$STANDIN/loaded.service"
    fi
    local command state workdir argv
    command="$(sed -n 's/^ExecStart=//p' "$STANDIN/loaded.service")"
    state="$(sed -n 's/^StateDirectory=//p' "$STANDIN/loaded.service")"
    workdir="$(sed -n 's/^WorkingDirectory=//p' "$STANDIN/loaded.service")"
    read -r -a argv <<<"$command"
    # DynamicUser: an account without privileges; StateDirectory: a folder made for it.
    if [ -n "$state" ]; then
        mkdir -p "/var/lib/$state"
        chown nobody:nogroup "/var/lib/$state"
    fi
    rm -f "$STANDIN/main.pid"
    # As with systemd, a parent outlives the call: it reaps the service and keeps its exit status.
    setsid bash -c 'cd "${1:-/}" || exit 200
        standin=$2
        shift 2
        setpriv --reuid=nobody --regid=nogroup --clear-groups --no-new-privs "$@" &
        pid=$!
        echo "$pid" >"$standin/main.pid.new"
        mv "$standin/main.pid.new" "$standin/main.pid"
        wait "$pid"
        echo "$?" >"$standin/status.$pid"' \
        statdesk-service-supervisor "$workdir" "$STANDIN" "${argv[@]}" --listen "$LISTEN" \
        </dev/null >>"$STANDIN/service.log" 2>&1 &
    for _ in $(seq 1 50); do
        [ -f "$STANDIN/main.pid" ] && break
        sleep 0.1
    done
    [ -f "$STANDIN/main.pid" ] || { echo "Failed to start $UNIT: the process did not start" >&2; return 1; }
    note "  started pid $(main_pid): ${argv[*]} --listen $LISTEN"
}

stop() {
    local pid
    pid="$(main_pid)" || return 0
    if active; then
        kill -TERM "$pid"
        # TimeoutStopSec's default, then SIGKILL.
        for _ in $(seq 1 900); do
            [ -e "$STANDIN/status.$pid" ] && break
            sleep 0.1
        done
        if [ ! -e "$STANDIN/status.$pid" ]; then
            kill -KILL "$pid" 2>/dev/null || true
            for _ in $(seq 1 50); do
                [ -e "$STANDIN/status.$pid" ] && break
                sleep 0.1
            done
        fi
    fi
    note "  stopped pid $pid, exit status $(cat "$STANDIN/status.$pid" 2>/dev/null || echo unknown)"
    rm -f "$STANDIN/main.pid"
}

case "$verb" in
    daemon-reload)
        if [ -f "$UNIT_FILE" ]; then cp "$UNIT_FILE" "$STANDIN/loaded.service"; else rm -f "$STANDIN/loaded.service"; fi
        ;;
    start) start ;;
    stop) stop ;;
    restart) stop && start ;;
    try-restart) if active; then stop && start; fi ;;
    is-active)
        if active; then
            [ -n "$quiet" ] || echo active
            exit 0
        fi
        [ -n "$quiet" ] || echo inactive
        exit 3
        ;;
    *)
        echo "systemctl (packaging test): $verb is not implemented" >&2
        exit 1
        ;;
esac
EOF
} >"$WORK/bin/systemctl"
chmod 755 "$WORK/bin/systemctl"
# deb-systemd-invoke asks policy-rc.d first; the test's lets it act on this unit and leaves every other
# unit to the machine's own policy.
if [ -e "$POLICY" ]; then
    mv "$POLICY" "$POLICY_SAVED"
    POLICY_STATE=moved
else
    POLICY_STATE=absent
fi
{
    printf '#!/bin/sh\n# The packaging test lets deb-systemd-invoke act on %s; other units go to the machine'"'"'s policy.\n' "$UNIT_NAME"
    printf 'echo "policy-rc.d $*" >>%q\n' "$STANDIN/calls.log"
    printf '[ "$1" = %s ] && exit 0\n' "$UNIT_NAME"
    if [ "$POLICY_STATE" = moved ]; then printf 'exec %s "$@"\n' "$POLICY_SAVED"; else printf 'exit 0\n'; fi
} >"$POLICY"
chmod 755 "$POLICY"
for dir in /run/systemd /run/systemd/system; do
    if [ ! -d "$dir" ]; then
        mkdir "$dir"
        MADE_RUN_SYSTEMD="$dir $MADE_RUN_SYSTEMD"
    fi
done
export PATH="$WORK/bin:$PATH"
[ "$(command -v systemctl)" = "$WORK/bin/systemctl" ] || fail "the test's systemctl is not first in PATH: $(command -v systemctl)"
"$POLICY" "$UNIT_NAME" try-restart || fail "the test's policy-rc.d does not allow $UNIT_NAME"
: >"$STANDIN/calls.log"

# Which processes listen on 127.0.0.1:PORT, from the kernel's socket table and the processes' files.
listeners() {
    python3 - "$PORT" <<'PY'
import os, sys
port = int(sys.argv[1])
inodes = set()
for line in open("/proc/net/tcp").read().splitlines()[1:]:
    fields = line.split()
    address, hex_port = fields[1].split(":")
    if address == "0100007F" and int(hex_port, 16) == port and fields[3] == "0A":
        inodes.add("socket:[%s]" % fields[9])
pids = set()
for pid in filter(str.isdigit, os.listdir("/proc")):
    try:
        fds = os.listdir("/proc/%s/fd" % pid)
    except OSError:
        continue
    for fd in fds:
        try:
            if os.readlink("/proc/%s/fd/%s" % (pid, fd)) in inodes:
                pids.add(int(pid))
        except OSError:
            pass
print(" ".join(str(pid) for pid in sorted(pids)))
PY
}
# Waits until PID, and nothing else, listens on the service's address.
wait_listening() {
    for _ in $(seq 1 300); do
        [ "$(listeners)" = "$1" ] && return 0
        kill -0 "$1" 2>/dev/null || { cat "$STANDIN/service.log"; fail "the service (pid $1) ended"; }
        sleep 0.1
    done
    cat "$STANDIN/service.log"
    fail "pid $1 is not the one process listening on 127.0.0.1:$PORT (listening: $(listeners))"
}
# The calls the stand-in recorded since line MARK.
calls_since() { tail -n +"$(($1 + 1))" "$STANDIN/calls.log"; }

say "installing, statdesk-service in the older version"
dpkg -i "${DEB[statdesk-data]}" "$OLD_DEB" "${DEB[statdesk]}" >"$WORK/dpkg-i.log" 2>&1 ||
    { cat "$WORK/dpkg-i.log"; fail "dpkg -i failed"; }
[ "$(dpkg-query -W -f='${Version}' statdesk-service)" = "$OLD_VERSION" ] || fail "statdesk-service $OLD_VERSION is not installed"
cat "$STANDIN/calls.log"
# Shipped disabled: a first install reloads systemd's units, and neither enables nor starts the unit.
grep -qx "statdesk-service postinst: systemctl --system daemon-reload" "$STANDIN/calls.log" ||
    fail "the postinst did not reload systemd's units through the test's systemctl"
if grep -E "(start|enable|preset)" "$STANDIN/calls.log"; then fail "the first install started or enabled the service"; fi
if systemctl is-active --quiet "$UNIT_NAME"; then fail "the first install started the service"; fi
WANTED_BY="$(sed -n 's/^WantedBy=//p' /usr/lib/systemd/system/$UNIT_NAME)"
ENABLE_LINK="/etc/systemd/system/$WANTED_BY.wants/$UNIT_NAME"
grep -qx "$ENABLE_LINK" "$DSH_STATE" 2>/dev/null ||
    fail "deb-systemd-helper's state $DSH_STATE does not list $ENABLE_LINK: $(cat "$DSH_STATE" 2>&1)"
[ ! -L "$ENABLE_LINK" ] || fail "the first install enabled the unit ($ENABLE_LINK)"

say "the systemd unit"
UNIT=/usr/lib/systemd/system/statdesk-service.service
[ -f "$UNIT" ] || fail "no unit $UNIT"
systemd-analyze verify "$UNIT" || fail "systemd-analyze verify found problems in the unit"
(cd "$WORK" && systemd-analyze security --offline=yes --no-pager "$UNIT") >"$WORK/security.txt" 2>&1 || true
EXPOSURE="$(sed -n 's/.*Overall exposure level for [^:]*: \([0-9.]*\).*/\1/p' "$WORK/security.txt")"
[ -n "$EXPOSURE" ] || { cat "$WORK/security.txt"; fail "systemd-analyze security gave no exposure figure"; }
echo "exposure $EXPOSURE"
python3 -c "import sys; sys.exit(0 if float('$EXPOSURE') <= 2.0 else 1)" || fail "exposure $EXPOSURE is over 2.0"
COMMAND="$(sed -n 's/^ExecStart=//p' "$UNIT")"
STATE="$(sed -n 's/^StateDirectory=//p' "$UNIT")"
[ -n "$COMMAND" ] && [ "$STATE" = "statdesk" ] || fail "the unit has no ExecStart or StateDirectory=statdesk"
read -r -a ARGS <<<"$COMMAND"
BINARY="${ARGS[0]}"

say "the installed service, started as systemd would"
# The stand-in does what the unit asks for: the state folder, an account without privileges, the
# command line of ExecStart; only the address is a free port.
systemctl start "$UNIT_NAME" || { cat "$STANDIN/service.log"; fail "systemctl start $UNIT_NAME failed"; }
OLD_PID="$(cat "$STANDIN/main.pid")"
wait_listening "$OLD_PID"
[ "$(stat -c %U "/proc/$OLD_PID")" = nobody ] || fail "the service runs as $(stat -c %U "/proc/$OLD_PID"), not nobody"
[ "$(readlink "/proc/$OLD_PID/exe")" = "$BINARY" ] || fail "the service runs $(readlink "/proc/$OLD_PID/exe"), not $BINARY"
OLD_INODE="$(stat -L -c %i "/proc/$OLD_PID/exe")"
python3 "$HERE/fetch_row.py" "$PORT" "$RAW" "Michael Jordan" 1988 || fail "the installed service's row is wrong"
python3 - "$PORT" <<'PY' || fail "no usage event in /var/lib/statdesk/usage-events.log"
import socket, sys, time
with socket.create_connection(("127.0.0.1", int(sys.argv[1]))) as c:
    c.sendall(b"GET /999addlog.asp?Q=packaging-test HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n")
    while c.recv(4096):
        pass
for _ in range(50):
    try:
        if "packaging-test" in open("/var/lib/statdesk/usage-events.log").read():
            sys.exit(0)
    except FileNotFoundError:
        pass
    time.sleep(0.1)
sys.exit(1)
PY

say "upgrading statdesk-service to $NEW_VERSION while the service runs"
MARK="$(wc -l <"$STANDIN/calls.log")"
dpkg -i "${DEB[statdesk-service]}" >"$WORK/dpkg-upgrade.log" 2>&1 || { cat "$WORK/dpkg-upgrade.log"; fail "the upgrade failed"; }
[ "$(dpkg-query -W -f='${Version}' statdesk-service)" = "$NEW_VERSION" ] || fail "statdesk-service $NEW_VERSION is not installed"
calls_since "$MARK" | tee "$WORK/upgrade-calls.txt"
# The postinst reloads the units and then restarts the running service through deb-systemd-invoke; the
# prerm leaves it running.
first_line() { awk -v pattern="$1" '$0 ~ pattern { print NR; exit }' "$2"; }
RELOAD_LINE="$(first_line "^statdesk-service postinst: systemctl --system daemon-reload$" "$WORK/upgrade-calls.txt")"
RESTART_LINE="$(first_line "^statdesk-service postinst: systemctl (try-restart|restart) $UNIT_NAME$" "$WORK/upgrade-calls.txt")"
[ -n "$RELOAD_LINE" ] && [ -n "$RESTART_LINE" ] && [ "$RELOAD_LINE" -lt "$RESTART_LINE" ] ||
    fail "the postinst did not reload systemd's units and then restart the service"
grep -q -x -E "policy-rc.d $UNIT_NAME (try-restart|restart)" "$WORK/upgrade-calls.txt" ||
    fail "the restart did not go through deb-systemd-invoke (policy-rc.d was not asked)"
if grep -E "prerm: .*stop" "$WORK/upgrade-calls.txt"; then fail "the prerm stopped the service for an upgrade"; fi
NEW_PID="$(cat "$STANDIN/main.pid")"
[ "$NEW_PID" != "$OLD_PID" ] || fail "the service was not restarted: pid $OLD_PID of $OLD_VERSION still serves"
wait_listening "$NEW_PID"
NEW_EXE="$(readlink "/proc/$NEW_PID/exe")"
[ "$NEW_EXE" = "$BINARY" ] || fail "the listening service runs \"$NEW_EXE\", not $BINARY"
[ "$(stat -c %i "$BINARY")" != "$OLD_INODE" ] || fail "the upgrade did not replace $BINARY"
[ "$(stat -L -c %i "/proc/$NEW_PID/exe")" = "$(stat -c %i "$BINARY")" ] || fail "the listening service runs another file than $BINARY"
! kill -0 "$OLD_PID" 2>/dev/null || fail "the service of $OLD_VERSION (pid $OLD_PID) still runs"
[ "$(cat "$STANDIN/status.$OLD_PID" 2>/dev/null)" = 0 ] ||
    fail "the service of $OLD_VERSION did not end cleanly on SIGTERM: exit status $(cat "$STANDIN/status.$OLD_PID" 2>&1)"
python3 "$HERE/fetch_row.py" "$PORT" "$RAW" "Michael Jordan" 1988 || fail "the upgraded service's row is wrong"
echo "pid $OLD_PID ($OLD_VERSION) ended with status 0; pid $NEW_PID runs $NEW_EXE ($NEW_VERSION) and answers on 127.0.0.1:$PORT"
for package in "${PACKAGES[@]}"; do dpkg -L "$package"; done | sort -u >"$WORK/owned.txt"

say "the installed program under Xvfb, with a fresh home folder"
HOME_DIR="$WORK/home"
mkdir -p "$HOME_DIR"
chown nobody:nogroup "$HOME_DIR"
SITE="127.0.0.1:$PORT"
(cd / && exec env -i PATH=/usr/bin:/bin HOME="$HOME_DIR" STATDESK_HOSTS="$SITE,$SITE,$SITE" \
    STATDESK_SITE="$SITE" STATDESK_NEWS="$SITE" STATDESK_FTP="127.0.0.1:1" \
    setpriv --reuid=nobody --regid=nogroup --clear-groups \
    xvfb-run -a -s "-screen 0 1280x1024x24" sh -c \
    'statdesk & program=$!; for i in $(seq 1 300); do
         if xwininfo -root -tree 2>/dev/null | grep -q "Statdesk - All-Time Basketball Statistics"; then
             sleep 2; import -window root "$HOME/screen.png"; kill $program; wait $program; exit 0; fi
         kill -0 $program 2>/dev/null || exit 3; sleep 0.1; done; kill $program; exit 4') \
    >"$WORK/program.log" 2>&1 || { cat "$WORK/program.log"; fail "the installed statdesk showed no main window"; }
WORKING="$HOME_DIR/.local/share/statdesk"
[ -d "$WORKING" ] || fail "the program made no working folder $WORKING"
for made in logo.bmp check.ver; do
    [ -f "$WORKING/$made" ] || fail "no $made in the working folder: $(ls -A "$WORKING")"
done
[ "$(readlink "$WORKING/mvp.awd")" = /usr/share/statdesk/mvp.awd ] ||
    fail "the working folder does not show the installed award list mvp.awd"
[ -f "$HOME_DIR/screen.png" ] || fail "no screenshot of the main window"
if [ -n "${STATDESK_PACKAGING_SHOTS:-}" ]; then cp "$HOME_DIR/screen.png" "$STATDESK_PACKAGING_SHOTS/installed-main-window.png"; fi

say "brand tool on the installed program"
statdesk-brand show --program /usr/bin/statdesk --logo-out "$WORK/logo.bmp" --out "$WORK/brand.json"
statdesk-brand build --brand "$WORK/brand.json" --program /usr/lib/statdesk/statdesk --out "$WORK/copy/statdesk"
cmp -s /usr/bin/statdesk "$WORK/copy/statdesk" || fail "a copy with the installed brand differs from /usr/bin/statdesk"

say "desktop entry, AppStream metadata, icons"
desktop-file-validate /usr/share/applications/statdesk.desktop || fail "desktop-file-validate"
appstreamcli validate --no-net /usr/share/metainfo/com.example.statdesk.metainfo.xml || fail "appstreamcli validate"
for size in 16 22 24 32 48 64 128 256; do
    icon="/usr/share/icons/hicolor/${size}x${size}/apps/statdesk.png"
    file "$icon" | grep -q "PNG image data, $size x $size," || fail "$icon: $(file "$icon")"
done
[ -f /usr/share/icons/hicolor/scalable/apps/statdesk.svg ] || fail "no scalable icon"

say "manual pages"
for page in /usr/share/man/man1/statdesk.1.gz /usr/share/man/man8/statdesk-service.8.gz \
            /usr/share/man/man1/statdesk-brand.1.gz /usr/share/man/man1/statdesk-dataset.1.gz; do
    [ -f "$page" ] || fail "no manual page $page"
    warnings="$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)"
    [ -z "$warnings" ] || fail "man -l $page: $warnings"
    warnings="$(zcat "$page" | groff -ww -z -man 2>&1)"
    [ -z "$warnings" ] || fail "groff -ww $page: $warnings"
done

say "removing the packages while the service runs"
echo "# edited by the packaging test" >>/etc/statdesk/statdesk-service.conf
MARK="$(wc -l <"$STANDIN/calls.log")"
dpkg -r "${PACKAGES[@]}" >"$WORK/dpkg-r.log" 2>&1 || { cat "$WORK/dpkg-r.log"; fail "dpkg -r failed"; }
calls_since "$MARK" | tee "$WORK/remove-calls.txt"
grep -q -x "statdesk-service prerm: systemctl stop $UNIT_NAME" "$WORK/remove-calls.txt" || fail "the prerm did not stop the service"
! kill -0 "$NEW_PID" 2>/dev/null || fail "the service (pid $NEW_PID) still runs after dpkg -r"
[ "$(cat "$STANDIN/status.$NEW_PID" 2>/dev/null)" = 0 ] ||
    fail "the service did not end cleanly on SIGTERM: exit status $(cat "$STANDIN/status.$NEW_PID" 2>&1)"
[ -z "$(listeners)" ] || fail "pid $(listeners) listens on 127.0.0.1:$PORT after dpkg -r"
grep -q -x "statdesk-service postrm: systemctl --system daemon-reload" "$WORK/remove-calls.txt" ||
    fail "the postrm did not reload systemd's units"
# The unit file is gone, the settings stay: the mask keeps the unit from starting until a purge.
[ "$(readlink "$MASK_LINK")" = /dev/null ] || fail "the removed unit is not masked: $(ls -l "$MASK_LINK" 2>&1)"
left="$(while read -r path; do
            case "$path" in /usr/*|/etc/*) ;; *) continue ;; esac
            if [ -e "$path" ] && [ ! -d "$path" ]; then echo "$path"; fi
        done <"$WORK/owned.txt")"
[ "$left" = "/etc/statdesk/statdesk-service.conf" ] || fail "left after dpkg -r (only the edited conffile may stay): $left"
grep -q "edited by the packaging test" /etc/statdesk/statdesk-service.conf || fail "the edited conffile was not kept"
for folder in /usr/lib/statdesk /usr/share/statdesk /usr/share/doc/statdesk /usr/share/doc/statdesk-service \
              /usr/share/doc/statdesk-data; do
    [ ! -e "$folder" ] || fail "$folder is left after dpkg -r"
done
dpkg --purge "${PACKAGES[@]}" >"$WORK/dpkg-purge.log" 2>&1 || { cat "$WORK/dpkg-purge.log"; fail "dpkg --purge failed"; }
for gone in /etc/statdesk /var/lib/statdesk; do
    [ ! -e "$gone" ] || fail "$gone is left after dpkg --purge"
done
for path in "$MASK_LINK" "$DSH_STATE" "$DSH_MASKED"; do
    if [ -e "$path" ] || [ -L "$path" ]; then fail "$path is left after dpkg --purge"; fi
done
say "packaging: all checks passed"
