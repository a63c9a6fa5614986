#!/usr/bin/env bash
# End-to-end runs of the real programs: `zarn play` to the end of an offline round; zarn-server on
# loopback with two `zarn` processes that meet in one room and both spawn in its match scene; signals
# and a lost server; auto-matching on fresh servers; and two players who pick their sides of a team
# deathmatch room on the HUD's join buttons; two who meet in the waiting room and start together;
# offline and online matches with bots, a repeated seed and the bots' hand-over.
# Usage: zarn_e2e.sh offline|online|signals|automatch|teams|rescue|flags|waitingroom|bots|seed|online_bots|handover ZARN ZARN_SERVER
# Every step is bounded by `timeout`, so a hang fails the test instead of blocking the run.
set -uo pipefail

case_name=${1:?a case: offline, online, signals, automatch, teams, rescue, flags, waitingroom, bots, seed, online_bots or handover}
zarn=${2:?path of zarn}
server=${3:?path of zarn-server}
work=$(mktemp -d "${TMPDIR:-/tmp}/zarn-e2e.XXXXXX")
server_pids=()
cleanup() {
    for pid in "${server_pids[@]}"; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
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
    timeout 120 "$zarn" play --time 30 --seed 7 --verbose --home "$work/home" >"$work/play.out" 2>"$work/play.err"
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

    # Hostage rescue offline: the mode registers and the summary tells the rescues and the winner.
    timeout 120 "$zarn" play --mode RH --time 20 --seed 7 --verbose --home "$work/home" >"$work/rescue.out" \
        2>"$work/rescue.err"
    code=$?
    [[ $code -eq 0 ]] || fail "zarn play --mode RH exited with $code"
    expect "$work/rescue.out" '^Game Mode: Hostage Rescue$'
    expect "$work/rescue.out" '^  mode: +RH$'
    expect "$work/rescue.out" '^  hostages: +0/3 rescued$'
    expect "$work/rescue.out" '^  winner: +None$'
    expect "$work/rescue.out" '^zarn: results: 0/3 hostages rescued, nobody wins$'

    # A bad command line and an unknown map fail with a message and a non-zero status.
    timeout 30 "$zarn" play --time 0 >"$work/bad.out" 2>"$work/bad.err"
    [[ $? -eq 2 ]] || fail "a bad --time did not exit with 2"
    expect "$work/bad.err" '^zarn: --time needs whole seconds'
    timeout 60 "$zarn" play --map Atlantis --home "$work/home" >"$work/map.out" 2>"$work/map.err"
    [[ $? -eq 1 ]] || fail "an unknown map did not exit with 1"
    expect "$work/map.err" "^zarn: unknown map 'Atlantis' \(maps: Factory"
}

# start_server TAG: a zarn-server on a free port of loopback, logging to TAG.out; sets server_pid and port.
start_server() {
    timeout 280 "$server" --port 0 --log-level info >"$work/$1.out" 2>&1 &
    server_pid=$!
    server_pids+=("$server_pid")
    port=
    for _ in $(seq 1 200); do
        port=$(sed -nE 's#^zarn-server: listening on udp://127\.0\.0\.1:([0-9]+)$#\1#p' "$work/$1.out")
        [[ -n $port ]] && break
        sleep 0.05
    done
    [[ -n $port ]] || fail "zarn-server ($1) did not report its port"
}

# wait_for FILE PATTERN: waits (bounded) until the file holds a matching line.
wait_for() {
    for _ in $(seq 1 1200); do
        grep -Eq -- "$2" "$1" 2>/dev/null && return 0
        sleep 0.05
    done
    fail "$(basename "$1") never showed: $2"
}

# paced FILE: the run's game time kept to its wall time (online frames follow the wall clock).
paced() {
    local line
    line=$(grep -E '^  game time: ' "$1") || fail "$(basename "$1") has no game time line"
    awk -v l="$line" 'BEGIN {
        n = split(l, w, /[ ()]+/); game = w[4]; wall = w[9]
        exit !(game <= wall + 1)
    }' || fail "$(basename "$1"): game time ran ahead of the wall clock: $line"
}

# both_ended_well HOST_PID JOIN_CODE [HOST_WORDS]: waits for the host, and fails unless it and the
# join (whose exit code is given) both exited with 0.
both_ended_well() {
    wait "$1"
    local host_code=$?
    [[ $host_code -eq 0 ]] || fail "zarn host${3:+ $3} exited with $host_code"
    [[ $2 -eq 0 ]] || fail "zarn join exited with $2"
}

run_online() {
    local server_pid port
    start_server server

    # Nobody listens on port 1 of loopback: the run must end with a reason, not hang.
    timeout 60 "$zarn" join --server "127.0.0.1:1" --name Nobody --timeout 20 --home "$work/home-n" \
        >"$work/unreachable.out" 2>"$work/unreachable.err"
    local code=$?
    [[ $code -eq 1 ]] || fail "joining an unreachable server exited with $code, not 1"
    expect "$work/unreachable.err" '^zarn: could not connect to 127\.0\.0\.1:1'

    timeout 90 "$zarn" host --server "127.0.0.1:$port" --name Alice --room duo --mode FFA --time 300 \
        --seconds 20 --timeout 60 --verbose --home "$work/home-a" >"$work/host.out" 2>"$work/host.err" &
    local host_pid=$!
    # A join by name looks at the room list once: the room must be open first.
    wait_for "$work/server.out" "room 'duo' opened"
    timeout 90 "$zarn" join --server "127.0.0.1:$port" --name Bob --room duo --seconds 10 --timeout 60 \
        --home "$work/home-b" >"$work/join.out" 2>"$work/join.err" &
    local join_pid=$!

    # A room that is not open fails the join as soon as the list has come, naming the open ones.
    timeout 60 "$zarn" join --server "127.0.0.1:$port" --name Eve --room Missing --timeout 50 \
        --home "$work/home-e" >"$work/missing.out" 2>"$work/missing.err"
    code=$?
    [[ $code -eq 1 ]] || fail "joining a missing room exited with $code, not 1"
    expect "$work/missing.err" "^zarn: no room named 'Missing' is open on 127\.0\.0\.1:$port \(open rooms: 'duo'\)$"
    wait "$join_pid"
    local join_code=$?
    both_ended_well "$host_pid" "$join_code"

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
    paced "$work/host.out"
    paced "$work/join.out"
}

# host_spawned TAG NAME ROOM: `zarn host` of an FFA room in the background until stopped, logging to
# TAG.out and TAG.err; returns once NAME has spawned, with its pid in run_pid.
host_spawned() {
    timeout 120 "$zarn" host --server "127.0.0.1:$port" --name "$2" --room "$3" --mode FFA --timeout 100 \
        --home "$work/home-$1" >"$work/$1.out" 2>"$work/$1.err" &
    run_pid=$!
    wait_for "$work/$1.out" "^zarn: $2 spawned"
}

# stopped TAG MESSAGE ROOM MODE: the run in run_pid ended with status 1, MESSAGE on stderr and a
# summary of the match it was in.
stopped() {
    wait "$run_pid"
    local code=$?
    [[ $code -eq 1 ]] || fail "$1 exited with $code, not 1"
    expect "$work/$1.err" "^zarn: $2\$"
    expect "$work/$1.out" '^zarn: match summary'
    expect "$work/$1.out" "^  room: +$3\$"
    expect "$work/$1.out" "^  mode: +$4\$"
    expect "$work/$1.out" '^  map: +Factory$'
}

run_signals() {
    local server_pid port code run_pid
    # Offline: Ctrl-C ends the match with its summary.
    timeout 120 "$zarn" play --time 600 --realtime --home "$work/home-p" >"$work/play.out" 2>"$work/play.err" &
    run_pid=$!
    wait_for "$work/play.out" "^zarn: YOU spawned"
    kill -INT "$run_pid"
    stopped play interrupted 'Offline Room' FFA

    start_server server
    # Online: SIGTERM leaves the room and the server, so the nickname is free again at once.
    host_spawned host Alice sig
    kill -TERM "$run_pid"
    stopped host interrupted sig FFA
    timeout 60 "$zarn" join --server "127.0.0.1:$port" --name Alice --room sig --timeout 50 \
        --home "$work/home-a2" >"$work/again.out" 2>"$work/again.err"
    code=$?
    [[ $code -eq 1 ]] || fail "joining the closed room exited with $code, not 1"
    expect "$work/again.err" "^zarn: no room named 'sig' is open on 127\.0\.0\.1:$port \(open rooms: none\)$"

    # A lost server: the summary still says what the match was.
    host_spawned keep Carol keep
    kill -TERM "$server_pid"
    stopped keep 'the room was left before the run ended' keep FFA
}

# Auto-match with no open room, each name on a fresh server: the room it makes plays a map this game
# has, and its match scene loads (a mode without automatic team selection then waits for a team).
run_automatch() {
    local names=(Ann Bo Cyd Dee Eli Fay Gus Hal Ivy Jo)
    local pids=() port server_pid
    for n in "${names[@]}"; do
        start_server "server-$n"
        timeout 120 "$zarn" join --server "127.0.0.1:$port" --name "$n" --seconds 2 --timeout 100 --verbose \
            --home "$work/home-$n" >"$work/$n.out" 2>"$work/$n.err" &
        pids+=($!)
    done
    local i
    for i in "${!names[@]}"; do
        wait "${pids[$i]}"
        local code=$? n=${names[$i]}
        [[ $code -eq 0 ]] || fail "zarn join as $n exited with $code"
        expect "$work/$n.out" '^No games to join found on matchmaking, creating one\.$'
        # A mode that needs more players than one keeps its room in the waiting room for the stay.
        grep -Eq "^zarn: loaded the match scene 'Factory' of room '\[PUBLIC\] " "$work/$n.out" ||
            expect "$work/$n.out" '^zarn: the match did not start in 2 s in the waiting room \(1 OF 2 PLAYERS'
        expect "$work/$n.out" '^  map: +Factory$'
        ! grep -q 'DOES NOT HAVE' "$work/$n.out" "$work/$n.err" || fail "$n was sent to a map this game lacks"
    done
}

# A team deathmatch room leaves the team to each player: the host makes it through the lobby, the
# joiner finds it by automatic matching, and both pick a side on the HUD's join buttons.
run_teams() {
    local server_pid port
    start_server server
    timeout 120 "$zarn" host --server "127.0.0.1:$port" --name Alice --room squads --mode TDM --time 300 \
        --seconds 25 --timeout 60 --verbose --home "$work/home-a" >"$work/host.out" 2>"$work/host.err" &
    local host_pid=$!
    for _ in $(seq 1 600); do
        grep -q "^zarn: in room 'squads'" "$work/host.out" && break
        kill -0 "$host_pid" 2>/dev/null || break
        sleep 0.05
    done
    expect "$work/host.out" "^zarn: in room 'squads' with 1 players"
    timeout 90 "$zarn" join --server "127.0.0.1:$port" --name Bob --seconds 5 --timeout 60 \
        --home "$work/home-b" >"$work/join.out" 2>"$work/join.err"
    local join_code=$?
    both_ended_well "$host_pid" "$join_code"

    expect "$work/host.out" '^zarn: choosing a team on the HUD: HUD/Menus/Scoreboard/Team1/Join$'
    expect "$work/host.out" "^zarn: Alice spawned as '.+' on Factory .*, team Team1$"
    expect "$work/join.out" "^zarn: in room 'squads' with 2 players"
    expect "$work/join.out" '^zarn: choosing a team on the HUD: HUD/Menus/Scoreboard/Team2/Join$'
    expect "$work/join.out" "^zarn: Bob spawned as '.+' on Factory .*, team Team2$"
    expect "$work/join.out" '^  mode: +TDM$'
    expect "$work/host.out" 'Player connected: Bob'
}

# host_and_join MODE ROOM HOST_ARGS...: Alice hosts a room of that mode for two players, Bob joins it
# from its waiting room for 5 s, and both must end well; the host's arguments follow.
host_and_join() {
    local mode=$1 room=$2
    shift 2
    start_server server
    timeout 120 "$zarn" host --server "127.0.0.1:$port" --name Alice --room "$room" --mode "$mode" --time 300 \
        --players 2 --home "$work/home-a" "$@" >"$work/host.out" 2>"$work/host.err" &
    local host_pid=$!
    wait_for "$work/host.out" "^zarn: in the waiting room of '$room'"
    timeout 120 "$zarn" join --server "127.0.0.1:$port" --name Bob --room "$room" --seconds 5 --timeout 90 \
        --home "$work/home-b" >"$work/join.out" 2>"$work/join.err"
    local join_code=$?
    both_ended_well "$host_pid" "$join_code" "--mode $mode"
    expect "$work/host.out" "^zarn: Alice spawned as '.+' on Factory .*, team Team1$"
}

# The content gathers a room's players in the waiting room first: the host waits there for a second
# player, who taps ready; the host starts the match and both play it on the sides taken there.
run_waitingroom() {
    local server_pid port
    host_and_join TDM gather --seconds 25 --timeout 90
    expect "$work/host.out" "^zarn: in the waiting room of 'gather': TEAM DEATHMATCH on FACTORY, 5:00, "
    expect "$work/host.out" '^zarn: waiting room: 1 PLAYERS \(.+ MAX\): Alice \(host\)$'
    expect "$work/host.out" '^zarn: waiting room: 2 PLAYERS \(.+ MAX\): Alice \(host\), Bob \(ready\)$'
    expect "$work/host.out" '^zarn: starting the match from the waiting room$'
    expect "$work/join.out" "^zarn: in the waiting room of 'gather'"
    expect "$work/join.out" '^zarn: ready in the waiting room$'
    expect "$work/join.out" "^zarn: Bob spawned as '.+' on Factory .*, team Team2$"
    # Neither loaded the map before the host started.
    [[ $(grep -n '^zarn: starting the match' "$work/host.out" | cut -d: -f1) -lt \
       $(grep -n '^zarn: loaded the match scene' "$work/host.out" | cut -d: -f1) ]] ||
        fail "the host loaded the map before starting the match"
}

# host_alone MODE ROOM: Alice hosts a room of that mode alone for 8 s of play and spawns in Team1.
host_alone() {
    local server_pid port
    start_server server
    timeout 90 "$zarn" host --server "127.0.0.1:$port" --name Alice --room "$2" --mode "$1" --time 300 \
        --seconds 8 --timeout 60 --verbose --home "$work/home-a" >"$work/host.out" 2>"$work/host.err"
    local code=$?
    [[ $code -eq 0 ]] || fail "zarn host --mode $1 exited with $code"
    expect "$work/host.out" "^zarn: Alice spawned as '.+' on Factory .*, team Team1$"
    expect "$work/host.out" "^  mode: +$1\$"
}

# A hosted hostage rescue room plays the mode whatever the main menu last offered.
run_rescue() {
    host_alone RH hostages
    expect "$work/host.out" '^Game Mode: Hostage Rescue$'
    expect "$work/host.out" '^  hostages: +0/3 rescued$'
}

# A hosted capture of flag room (a mode of two players at least, so Bob joins from the waiting room)
# stands both flags at their bases, and the panel and the summary tell their states.
run_flags() {
    local server_pid port
    host_and_join CTF flags --seconds 20 --timeout 80 --verbose
    expect "$work/host.out" '^  mode: +CTF$'
    expect "$work/host.out" '^Game Mode: Capture The Flag$'
    expect "$work/host.out" '^Capture of flag: Alpha flag Home, Bravo flag Home$'
    expect "$work/host.out" '^  flags: +Alpha Home, Bravo Home$'
    expect "$work/host.out" '^  captures: +0 - 0 \(goal [0-9]+\)$'
}

# scoreboard FILE: the scoreboard and results lines of a run's summary.
scoreboard() {
    sed -n '/^zarn: scoreboard$/,/^zarn: results: /p' "$1"
}

# An offline free-for-all with seven bots: the autopilot and the bots kill each other through the
# shipped controls and weapons, the feed tells each kill as it happens, and the standings add up.
run_bots() {
    timeout 120 "$zarn" play --time 40 --bots 7 --seed 3 --home "$work/home" >"$work/bots.out" 2>"$work/bots.err"
    local code=$?
    [[ $code -eq 0 ]] || fail "zarn play with bots exited with $code"
    expect "$work/bots.out" '^zarn: offline match on Factory, mode FFA, 40 s round, 7 bots, seed 3$'
    expect "$work/bots.out" '^YOU Joined in the match$'
    expect "$work/bots.out" '^YOU killed BOT [A-Za-z]+ with '
    expect "$work/bots.out" '^BOT [A-Za-z]+ killed (YOU|BOT [A-Za-z]+) with '
    expect "$work/bots.out" '^zarn: round 0:[0-9]{2} of 0:40, score [0-9]+, kills [0-9]+, deaths [0-9]+$'
    expect "$work/bots.out" '^Round Finish \(TimeUp\)'
    expect "$work/bots.out" '^  round: +finished$'
    expect "$work/bots.out" '^zarn: results: .+ wins with [1-9][0-9]* kills and [0-9]+ points$'
    # A room of eight: the player took a seat of its own, so seven bots play, not eight.
    local seated
    seated=$(scoreboard "$work/bots.out" | grep -c ' (bot) ')
    [[ $seated -eq 7 ]] || fail "the scoreboard lists $seated bots, not 7"
    # Every kill the feed told is someone's kill and someone's death on the scoreboard.
    local feed kills deaths
    feed=$(grep -Ec '^.+ killed .+ with ' "$work/bots.out")
    kills=$(scoreboard "$work/bots.out" | awk 'NR > 2 && !/^zarn/ { k += $(NF-2) } END { print k + 0 }')
    deaths=$(scoreboard "$work/bots.out" | awk 'NR > 2 && !/^zarn/ { d += $(NF-1) } END { print d + 0 }')
    [[ $feed -gt 0 && $kills -eq $feed && $deaths -eq $feed ]] ||
        fail "feed kills $feed, scoreboard kills $kills, deaths $deaths"
    # A normal run tells the player nothing that reads as a fault, and none of the game's own notes.
    ! grep -Eq '^(warning|error): ' "$work/bots.out" "$work/bots.err" ||
        fail "the run printed a fault: $(grep -Eh '^(warning|error): ' "$work/bots.out" "$work/bots.err" | head -1)"
    ! grep -q '^RandomPatrol$' "$work/bots.out" || fail "the game's debug lines were printed without --verbose"

    # --quiet keeps the summary alone.
    timeout 120 "$zarn" play --time 30 --quiet --home "$work/home" >"$work/quiet.out" 2>"$work/quiet.err"
    [[ $? -eq 0 ]] || fail "zarn play --quiet failed"
    expect "$work/quiet.out" '^zarn: results: '
    ! grep -Eq ' killed |^zarn: round ' "$work/quiet.out" || fail "--quiet printed the feed or the progress"
}

# The same seed plays the same match: every feed line, the standings and the results.
run_seed() {
    local i
    for i in 1 2; do
        timeout 120 "$zarn" play --time 30 --seed 11 --home "$work/home-$i" >"$work/seed$i.out" 2>"$work/seed$i.err"
        [[ $? -eq 0 ]] || fail "run $i of seed 11 failed"
        grep -v '^  game time: ' "$work/seed$i.out" >"$work/seed$i.cmp"
    done
    expect "$work/seed1.out" ' killed '
    diff -q "$work/seed1.cmp" "$work/seed2.cmp" >/dev/null ||
        fail "seed 11 played two different matches: $(diff "$work/seed1.cmp" "$work/seed2.cmp" | head -4)"
}

# host_with_bots TAG NAME ROOM ARGS...: `zarn host` of a team deathmatch room of eight seats, four a
# team, with seven bots at first (a joiner takes a bot's seat), in the
# background, logging to TAG.out and TAG.err, its pid in run_pid; returns once the room is open.
host_with_bots() {
    local tag=$1 name=$2 room=$3
    shift 3
    timeout 120 "$zarn" host --server "127.0.0.1:$port" --name "$name" --room "$room" --mode TDM --bots 7 \
        --time 30 --timeout 100 --home "$work/home-$tag" "$@" >"$work/$tag.out" 2>"$work/$tag.err" &
    run_pid=$!
    wait_for "$work/server.out" "room '$room' opened"
}

# An online team deathmatch: the master drives the bots, a second zarn joins the running room, and
# both tell the same final standings.
run_online_bots() {
    local server_pid port run_pid
    start_server server
    host_with_bots host Alice arena
    local host_pid=$run_pid
    timeout 120 "$zarn" join --server "127.0.0.1:$port" --name Bob --room arena --timeout 100 \
        --home "$work/home-b" >"$work/join.out" 2>"$work/join.err"
    local join_code=$?
    both_ended_well "$host_pid" "$join_code"
    for who in host join; do
        expect "$work/$who.out" '^  mode: +TDM$'
        expect "$work/$who.out" '^  round: +finished$'
        expect "$work/$who.out" '^BOT [A-Za-z]+ killed '
        expect "$work/$who.out" '^zarn: results: Team1 [0-9]+, Team2 [0-9]+'
        [[ $(scoreboard "$work/$who.out" | grep -c ' (bot) ') -ge 6 ]] || fail "$who lists fewer than 6 bots"
        ! grep -Eq "No Game Mode|couldn't be loaded|without a clip" "$work/$who.out" ||
            fail "$who printed a fault: $(grep -Eh "No Game Mode|couldn't be loaded|without a clip" "$work/$who.out" | head -1)"
    done
    scoreboard "$work/host.out" >"$work/host.board"
    scoreboard "$work/join.out" >"$work/join.board"
    # The round is decided by the room's team scores: one point a kill, whichever peer made it.
    local team kills points
    for team in Team1 Team2; do
        kills=$(awk -v t="$team" 'NR > 2 && !/^zarn/ && $(NF-3) == t { k += $(NF-2) } END { print k + 0 }' \
            "$work/host.board")
        points=$(sed -nE "s/^zarn: results: .*$team ([0-9]+).*/\1/p" "$work/host.board")
        [[ $kills -eq $points ]] || { cat "$work/host.board" "$work/host.out" >&2; fail "$team made $kills kills but scored $points points"; }
    done
    diff -q "$work/host.board" "$work/join.board" >/dev/null ||
        fail "the peers tell different standings: $(diff "$work/host.board" "$work/join.board" | head -6)"
}

# The master leaves in the middle of the round: the server makes the other peer master, it takes the
# bots over, and they go on fighting to the end of the round.
run_handover() {
    local server_pid port run_pid
    start_server server
    host_with_bots host Alice relay --seconds 12
    local host_pid=$run_pid
    timeout 120 "$zarn" join --server "127.0.0.1:$port" --name Bob --room relay --timeout 100 \
        --home "$work/home-b" >"$work/join.out" 2>"$work/join.err"
    local join_code=$?
    both_ended_well "$host_pid" "$join_code"
    expect "$work/join.out" '^zarn: Bob is the master client now and drives the bots$'
    expect "$work/join.out" '^  round: +finished$'
    # Bots still kill after the hand-over: a kill line follows it.
    sed -n '/^zarn: Bob is the master client now/,$p' "$work/join.out" | grep -Eq '^BOT [A-Za-z]+ killed ' ||
        fail "no bot kill after the hand-over"
    [[ $(scoreboard "$work/join.out" | grep -c ' (bot) ') -ge 6 ]] || fail "the bots were lost in the hand-over"
}

case $case_name in
    offline) run_offline ;;
    online) run_online ;;
    signals) run_signals ;;
    automatch) run_automatch ;;
    teams) run_teams ;;
    rescue) run_rescue ;;
    flags) run_flags ;;
    waitingroom) run_waitingroom ;;
    bots) run_bots ;;
    seed) run_seed ;;
    online_bots) run_online_bots ;;
    handover) run_handover ;;
    *) fail "unknown case '$case_name'" ;;
esac
echo "PASS: $case_name"
