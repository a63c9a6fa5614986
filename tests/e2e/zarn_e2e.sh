#!/usr/bin/env bash
# End-to-end runs of the real programs: `zarn play` to the end of an offline round, zarn-server on
# loopback with two `zarn` processes that meet in one room and both spawn in its match scene, and two
# that pick their sides of a team deathmatch room on the HUD's join buttons.
# Usage: zarn_e2e.sh offline|online|teams ZARN ZARN_SERVER
# Every step is bounded by `timeout`, so a hang fails the test instead of blocking the run.
set -uo pipefail

case_name=${1:?offline, online or teams}
zarn=${2:?path of zarn}
server=${3:?path of zarn-server}
work=$(mktemp -d "${TMPDIR:-/tmp}/zarn-e2e.XXXXXX")
server_pid=
cleanup() {
    if [[ -n $server_pid ]]; then
        kill "$server_pid" 2>/dev/null
        wait "$server_pid" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    for f in "$work"/*.out "$work"/*.err; do
        [[ -s $f ]] || continue
        echo "---- $(basename "$f") (last 40 lines)" >&2
        tail -n 40 "$f" >&2
    done
    exit 1
}

# expect FILE PATTERN: the file holds a line matching the extended regular expression.
expect() {
    grep -Eq -- "$2" "$1" || fail "$(basename "$1") has no line matching: $2"
}

run_offline() {
    timeout 120 "$zarn" play --time 30 --seed 7 --home "$work/home" >"$work/play.out" 2>"$work/play.err"
    local code=$?
    [[ $code -eq 0 ]] || fail "zarn play exited with $code"
    expect "$work/play.out" '^Offline Connected to Master'
    expect "$work/play.out" "^zarn: YOU spawned as '.+' on Factory"
    expect "$work/play.out" '^Round Finish \(.+\), mode: '
    expect "$work/play.out" '^zarn: match summary'
    expect "$work/play.out" '^  mode: +FFA$'
    expect "$work/play.out" '^  map: +Factory$'
    expect "$work/play.out" '^  round time: +30 s$'
    expect "$work/play.out" '^  round: +finished$'
    expect "$work/play.out" '^  player: +YOU$'
    expect "$work/play.out" '^  kills: +[0-9]+$'

    # A bad command line and an unknown map fail with a message and a non-zero status.
    timeout 30 "$zarn" play --time 0 >"$work/bad.out" 2>"$work/bad.err"
    [[ $? -eq 2 ]] || fail "a bad --time did not exit with 2"
    expect "$work/bad.err" '^zarn: --time needs whole seconds'
    timeout 60 "$zarn" play --map Atlantis --home "$work/home" >"$work/map.out" 2>"$work/map.err"
    [[ $? -eq 1 ]] || fail "an unknown map did not exit with 1"
    expect "$work/map.err" "^zarn: unknown map 'Atlantis' \(maps: Factory"
}

# Starts zarn-server on a free loopback port and sets `port`.
port=
start_server() {
    timeout 240 "$server" --port 0 --log-level info >"$work/server.out" 2>&1 &
    server_pid=$!
    for _ in $(seq 1 200); do
        port=$(sed -nE 's#^zarn-server: listening on udp://127\.0\.0\.1:([0-9]+)$#\1#p' "$work/server.out")
        [[ -n $port ]] && break
        sleep 0.05
    done
    [[ -n $port ]] || fail "zarn-server did not report its port"
}

run_online() {
    start_server

    # Nobody listens on port 1 of loopback: the run must end with a reason, not hang.
    timeout 60 "$zarn" join --server "127.0.0.1:1" --name Nobody --timeout 20 --home "$work/home-n" \
        >"$work/unreachable.out" 2>"$work/unreachable.err"
    local code=$?
    [[ $code -eq 1 ]] || fail "joining an unreachable server exited with $code, not 1"
    expect "$work/unreachable.err" '^zarn: could not connect to 127\.0\.0\.1:1'

    timeout 90 "$zarn" host --server "127.0.0.1:$port" --name Alice --room duo --mode FFA --time 300 \
        --seconds 20 --timeout 60 --home "$work/home-a" >"$work/host.out" 2>"$work/host.err" &
    local host_pid=$!
    timeout 90 "$zarn" join --server "127.0.0.1:$port" --name Bob --room duo --seconds 10 --timeout 60 \
        --home "$work/home-b" >"$work/join.out" 2>"$work/join.err" &
    local join_pid=$!
    wait "$join_pid"
    local join_code=$?
    wait "$host_pid"
    local host_code=$?
    [[ $host_code -eq 0 ]] || fail "zarn host exited with $host_code"
    [[ $join_code -eq 0 ]] || fail "zarn join exited with $join_code"

    for who in host join; do
        expect "$work/$who.out" "^zarn: in room 'duo' with [12] players"
        expect "$work/$who.out" "^zarn: (Alice|Bob) spawned as '.+' on Factory"
        expect "$work/$who.out" '^  room: +duo$'
        expect "$work/$who.out" '^  mode: +FFA$'
    done
    expect "$work/host.out" "^zarn: Alice spawned"
    expect "$work/join.out" "^zarn: Bob spawned"
    # Each saw the other arrive in the same room.
    expect "$work/host.out" 'Player connected: Bob'
    expect "$work/server.out" "room 'duo' opened"
}

# A team deathmatch room leaves the team to each player: the host makes it through the lobby, the
# joiner finds it by automatic matching, and both pick a side on the HUD's join buttons.
run_teams() {
    start_server
    timeout 120 "$zarn" host --server "127.0.0.1:$port" --name Alice --room squads --mode TDM --time 300 \
        --seconds 120 --timeout 90 --home "$work/home-a" >"$work/host.out" 2>"$work/host.err" &
    local host_pid=$!
    for _ in $(seq 1 600); do
        grep -q "^zarn: in room 'squads'" "$work/host.out" && break
        kill -0 "$host_pid" 2>/dev/null || break
        sleep 0.05
    done
    expect "$work/host.out" "^zarn: in room 'squads' with 1 players"
    timeout 90 "$zarn" join --server "127.0.0.1:$port" --name Bob --seconds 10 --timeout 60 \
        --home "$work/home-b" >"$work/join.out" 2>"$work/join.err"
    local join_code=$?
    wait "$host_pid"
    local host_code=$?
    [[ $host_code -eq 0 ]] || fail "zarn host exited with $host_code"
    [[ $join_code -eq 0 ]] || fail "zarn join exited with $join_code"

    expect "$work/host.out" '^zarn: choosing a team on the HUD: HUD/Menus/Scoreboard/Team1/Join$'
    expect "$work/host.out" "^zarn: Alice spawned as '.+' on Factory .*, team Team1$"
    expect "$work/join.out" "^zarn: in room 'squads' with 2 players"
    expect "$work/join.out" '^zarn: choosing a team on the HUD: HUD/Menus/Scoreboard/Team2/Join$'
    expect "$work/join.out" "^zarn: Bob spawned as '.+' on Factory .*, team Team2$"
    expect "$work/join.out" '^  mode: +TDM$'
    expect "$work/host.out" 'Player connected: Bob'
}

case $case_name in
    offline) run_offline ;;
    online) run_online ;;
    teams) run_teams ;;
    *) fail "unknown case '$case_name'" ;;
esac
echo "PASS: $case_name"
