#!/usr/bin/env bash
# The module graph check on small trees: a tree that keeps the graph passes, and each way of breaking
# it (a concrete include upward, a cycle, an interface with a library of its own, an unused module)
# fails with a line that names the fault.
set -uo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A tree of three modules: low <- mid <- top, where low reaches mid through mid's base.
tree() {
  local root=$work/$1
  mkdir -p "$root/game/low" "$root/game/mid" "$root/game/top"
  cat >"$root/CMakeLists.txt" <<'CMAKE'
zarn_game_module(low)
zarn_game_module(mid USES low CONTRACTS Keys.h)
zarn_game_module(top USES low mid)
CMAKE
  echo '#include "game/mid/ThingBase.h"' >"$root/game/low/User.cpp"
  echo '#include "game/mid/Keys.h"' >>"$root/game/low/User.cpp"
  echo '#include "game/low/Helper.h"' >"$root/game/mid/ThingBase.h"
  echo '' >"$root/game/mid/Keys.h"
  echo '#include "game/low/Helper.h"' >"$root/game/mid/Thing.cpp"
  echo '' >"$root/game/low/Helper.h"
  echo '#include "game/mid/Thing.h"' >"$root/game/top/Top.cpp"
  echo '#include "game/low/Helper.h"' >>"$root/game/top/Top.cpp"
  echo '' >"$root/game/mid/Thing.h"
  echo "$root"
}

expect() {  # name, wanted exit code, text the output must hold (empty: none), tree root
  local name=$1 want=$2 text=$3 root=$4 out rc
  out=$(python3 "$check" "$root" 2>&1)
  rc=$?
  if [ "$rc" -ne "$want" ] || { [ -n "$text" ] && ! grep -qF -- "$text" <<<"$out"; }; then
    echo "FAIL $name: exit $rc (wanted $want), output:"
    echo "$out"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

root=$(tree clean)
expect "a tree that keeps the graph" 0 "" "$root"

root=$(tree upward)
echo '#include "game/mid/Thing.h"' >>"$root/game/low/User.cpp"
expect "a concrete include upward" 1 "game/low/User.cpp includes game/mid/Thing.h, but low does not use mid" "$root"

root=$(tree cycle)
sed -i 's/zarn_game_module(low)/zarn_game_module(low USES top)/' "$root/CMakeLists.txt"
echo '#include "game/top/Top.h"' >>"$root/game/low/User.cpp"
echo '' >"$root/game/top/Top.h"
expect "modules in a cycle" 1 "in a cycle: low -> top -> low" "$root"

root=$(tree library)
echo '' >"$root/game/mid/ThingBase.cpp"
expect "an interface with a .cpp" 1 "game/mid/ThingBase.h is reached as an interface but has a .cpp" "$root"

root=$(tree leaky)
echo '#include "game/mid/Thing.h"' >>"$root/game/mid/ThingBase.h"
expect "an interface that includes a concrete header" 1 "game/mid/ThingBase.h is reached as an interface from low but includes game/mid/Thing.h" "$root"

root=$(tree unused)
sed -i 's/zarn_game_module(top USES low mid)/zarn_game_module(top USES low mid extra)\nzarn_game_module(extra)/' "$root/CMakeLists.txt"
mkdir -p "$root/game/extra"
expect "a listed module that is not used" 1 "module top lists extra but includes none of its headers" "$root"

root=$(tree unknown)
mkdir -p "$root/game/stray"
expect "a folder that is no module" 1 "game/stray is not a module" "$root"

[ "$failures" -eq 0 ]
