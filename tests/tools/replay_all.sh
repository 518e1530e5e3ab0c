#!/usr/bin/env bash
# Replays every level's solve script in the headless game and counts the levels it solves; the
# levels it does not are listed. usage: replay_all.sh TOOL GAME [JOBS] [FIRST LAST]
set -uo pipefail
tool=$1 game=$2 jobs=${3:-4}
here=$(cd "$(dirname "$0")" && pwd)
first=${4:-1}
last=${5:-$("$tool" list | grep -c $'^[0-9]')}
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
failed=$(seq "$first" "$last" | xargs -P "$jobs" -I{} bash -c \
  'bash "$0" "$1" "$2" {} > /dev/null 2>&1 || echo {}' "$here/replay_solve.sh" "$tool" "$game" |
  sort -n | tr '\n' ' ')
total=$((last - first + 1))
bad=$(echo "$failed" | wc -w)
echo "$((total - bad)) of $total levels solved by their scripts"
if [ "$bad" -gt 0 ]; then
  echo "not solved: $failed"
  exit 1
fi
