#!/usr/bin/env bash
# Makes the first inputs of the music_tags fuzz target in DIR (default tests/fuzz/music_tags):
# each file of the test library (tests/commands/music_library.sh) and one of each further kind
# ffmpeg writes (WAV and AIFF with an ID3 chunk, WMA, WavPack, TrueAudio), after the byte that
# gives it its name in the target, and the same files cut short, as a download cut off leaves
# them. libFuzzer makes the hostile ones from these (`make fuzz`), and what it keeps is merged back.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/music_tags}
# shellcheck source=../commands/music_library.sh
source "$here/../commands/music_library.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
make_music_library "$work/lib"
tone="$work/tone.wav"
ffmpeg -hide_banner -loglevel error -y -f lavfi -i "sine=frequency=440:duration=0.05" -bitexact \
  -ac 1 -ar 8000 "$tone"
tags=(-metadata album=Album -metadata album_artist="Album Artist" -metadata date=1999-01-02
  -metadata genre=Rock)
ff="ffmpeg -hide_banner -loglevel error -y -i $tone"
$ff "${tags[@]}" -write_id3v2 1 "$work/lib/a.wav"
$ff "${tags[@]}" -write_id3v2 1 "$work/lib/a.aiff"
$ff "${tags[@]}" -c:a wmav2 "$work/lib/a.wma"
$ff "${tags[@]}" -c:a wavpack "$work/lib/a.wv"
$ff "${tags[@]}" -c:a tta "$work/lib/a.tta"

# The target's names, in its order: the first byte of an input chooses one.
names=(mp3 flac ogg opus m4a wma wav aiff mpc wv ape tta spx oga mod s3m it xm)
mkdir -p "$out"
find "$work/lib" -type f -size +0 | while IFS= read -r file; do
  extension=${file##*.}
  for i in "${!names[@]}"; do
    [ "${names[$i]}" = "$extension" ] || continue
    size=$(stat -c %s "$file")
    for keep in "$size" $((size / 2)) 64; do
      seed="$work/seed"
      { printf "\\x$(printf %02x "$i")"; head -c "$keep" "$file"; } >"$seed"
      mv "$seed" "$out/$(sha1sum "$seed" | cut -c1-40)"
    done
  done
done
ls "$out" | wc -l
