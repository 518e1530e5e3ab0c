#!/usr/bin/env bash
# Two held-back packs in one sitting of the player bot: a player who has solved 22 packs (pack 21
# bought) and holds 600 coins buys pack 23, plays it and pack 24, finds pack 25 dearer than what
# is left, earns its price with videos from the hint shop and buys it too, then plays its first
# level. The report must list both purchases, each after its locked-pack dialog, the coins must
# add up through both prices, the store must hold what the screen shows, and no fault may come.
# usage: bot_locked_packs.sh GAME
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
game=$1
docs=$work/docs
mkdir -p "$docs"
echo '{"maxSolvedLevelKey":264,"lastPlayedLevel":264,"lastViewPack":22,"purchasedPacks":{"21":true}}' \
  > "$docs/settings1"
python3 - "$docs/coins" 600 << 'PY'
import json, sys
def mask(v, m):
    v = (v & 0xFFFFFFFF) ^ m
    return v - (1 << 32) if v >= 1 << 31 else v
coins = int(sys.argv[2])
json.dump({"D2Ol1": mask(coins, 0x5A17C3E9), "D201I": mask(coins, 0x2D9B64F1)}, open(sys.argv[1], "w"))
PY
[ "$(coins_in "$docs")" = 600 ] || fail "the seeded coins store reads $(coins_in "$docs")"
replay "$work/out.txt" "$docs" env VELKORO_ADS=fill:300 VELKORO_BOT_LEVELS=25 "$game" --headless \
  --skip-frames --bot --platform android --data-dir "$docs" --tmp-dir "$work/tmp" \
  --run-ms 7200000 || fail "the run failed: $(tail -5 "$work/out.txt")"
report=$docs/bot/report.json
[ -s "$report" ] || fail "no report: $(tail -5 "$work/out.txt")"
python3 - "$report" "$(coins_in "$docs")" << 'PY'
import json, re, sys
r, stored = json.load(open(sys.argv[1])), sys.argv[2]
faults = []
def check(ok, what):
    if not ok: faults.append(what)
levels = [l["level"] for l in r["levels"]]
check(levels == list(range(265, 290)), "levels solved: %s" % levels)
check(not r["faults"], "faults: %s" % [f["what"] for f in r["faults"]])
check(not any(l["skipped"] for l in r["levels"]), "a level was skipped")
locked = [d for d in r["dialogs"] if d["title"] == "المجموعة مغلقة !"]
bought = [d for d in r["dialogs"] if d["title"] == "فتح مجموعة جديدة"]
prices = [int(re.search(r"\d+", d["text"]).group()) for d in bought]
check(len(bought) == 2 and all(d["answer"] == "yes" for d in bought), "purchases: %s" % bought)
check(len(prices) == 2 and prices[0] <= 600 < prices[1], "prices %s against the 600 coins held" % prices)
# Each purchase follows a locked-pack dialog that named its price.
for d in bought:
    before = [l for l in locked if l["atMs"] < d["atMs"]]
    check(before and re.search(r"\d+", d["text"]).group() in before[-1]["text"],
          "no locked-pack dialog before the purchase at %d ms" % d["atMs"])
videos = [d for d in r["dialogs"] if d["title"] == "video ad" and d["answer"] == "watched"]
check(len(videos) > 0, "no video watched to earn the dearer pack")
c = r["coins"]
check(c["start"] == 600, "the first balance seen: %s" % c["start"])
check(c["spent"] == sum(prices), "spent %s, the prices %s" % (c["spent"], prices))
check(c["balanced"] and c["start"] + c["earnedLevels"] + c["earnedElsewhere"] - c["spent"] == c["final"],
      "coins do not add up: %s" % c)
check(str(c["final"]) == stored, "on screen %s, in the store %s" % (c["final"], stored))
if faults:
    print("\n".join(faults)); sys.exit(1)
print("bought %s with %d videos; coins %d + %d + %d - %d = %d" % (prices, len(videos), c["start"],
      c["earnedLevels"], c["earnedElsewhere"], c["spent"], c["final"]))
PY
