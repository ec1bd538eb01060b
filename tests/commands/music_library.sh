# A small music library made by real encoders (ffmpeg, lame, flac, oggenc, opusenc: scripts/build-deps
# --tests installs them), with the tags players and taggers really write. Sourced by the tests:
#   source tests/commands/music_library.sh; make_music_library DIR
# Every file is a tenth of a second of a tone, so the whole library is a few tens of kilobytes.

music_encoders_missing() {
  local tool
  for tool in ffmpeg lame flac oggenc opusenc; do
    command -v "$tool" >/dev/null || { echo "$tool"; return 0; }
  done
  return 1
}

# Big-endian 32-bit numbers and ID3v2's "syncsafe" ones (7 bits a byte), as bytes.
_be32() {
  printf "\\x$(printf %02x $((($1 >> 24) & 255)))\\x$(printf %02x $((($1 >> 16) & 255)))"
  printf "\\x$(printf %02x $((($1 >> 8) & 255)))\\x$(printf %02x $(($1 & 255)))"
}
_syncsafe() {
  _be32 $(((($1 >> 21) & 127) << 24 | (($1 >> 14) & 127) << 16 | (($1 >> 7) & 127) << 8 | ($1 & 127)))
}

# id3v24 FRAME TEXT...: an ID3v2.4 tag of UTF-8 text frames, as taggers that write several values
# in one frame make it (the values separated by a zero byte, written "\0" in TEXT).
id3v24() {
  local frames id text
  frames=$(mktemp)
  while [ $# -gt 0 ]; do
    id=$1 text=$2
    shift 2
    printf '%s' "$id" >>"$frames"
    _syncsafe $((1 + $(printf "$text" | wc -c))) >>"$frames"
    printf '\x00\x00\x03'"$text" >>"$frames"
  done
  printf 'ID3\x04\x00\x00'
  _syncsafe "$(stat -c %s "$frames")"
  cat "$frames"
  rm -f "$frames"
}

make_music_library() {
  local lib=$1 tone
  mkdir -p "$lib"
  tone=$(mktemp --suffix=.wav)
  ffmpeg -hide_banner -loglevel error -y -f lavfi -i "sine=frequency=440:duration=0.1" -bitexact -ac 1 \
    -ar 8000 "$tone"
  chmod 644 "$tone"  # flac gives its output the mode of its input
  local mp3="lame --quiet --id3v2-only" ff="ffmpeg -hide_banner -loglevel error -y -i $tone"

  # ID3v2.3 with UTF-16 text (lame --id3v2-utf16), in Cyrillic; genre 17 by its number.
  mkdir -p "$lib/Кино/Группа крови"
  $mp3 --id3v2-utf16 --tt "Группа крови" --ta "Кино" --tl "Группа крови" --tv "TPE2=Кино" \
    --ty 1988 --tg 17 "$tone" "$lib/Кино/Группа крови/01 Группа крови.mp3"
  $mp3 --id3v2-utf16 --tt "Закрой за мной дверь" --ta "Кино" --tl "Группа крови" --ty 1988 \
    --tg 17 "$tone" "$lib/Кино/Группа крови/02 Закрой за мной дверь.mp3"

  # ID3v2.4 with several values in one frame, and an original date beside the date.
  mkdir -p "$lib/Anna and Ben/Duets"
  lame --quiet "$tone" "$lib/raw.mp3"
  { id3v24 TIT2 "One" TALB "Duets" TPE1 'Anna\0Ben' TCON '8\0Soul' TDOR 1971 TDRC 1999-05-01
    cat "$lib/raw.mp3"; } >"$lib/Anna and Ben/Duets/01 One.mp3"
  { id3v24 TIT2 "Two" TALB "Duets" TPE1 'Anna\0Ben' TCON '8\0Soul' TDOR 1971 TDRC 1999-05-01
    cat "$lib/raw.mp3"; } >"$lib/Anna and Ben/Duets/02 Two.mp3"
  rm "$lib/raw.mp3"

  # ID3v1 only, as old rippers wrote it: the genre a number.
  mkdir -p "$lib/Fleetwood Mac/Rumours"
  lame --quiet --id3v1-only --tt "Dreams" --ta "Fleetwood Mac" --tl "Rumours" --ty 1977 --tg 17 \
    "$tone" "$lib/Fleetwood Mac/Rumours/02 Dreams.mp3"

  # Vorbis comments with ALBUMARTIST, DATE as a full date and ORIGINALDATE (oggenc); a genre as
  # an ID3v1 number in parentheses, as converters copy it.
  mkdir -p "$lib/Portishead/Dummy"
  for n in 1 2; do
    oggenc -Q -c "TITLE=Track $n" -c ALBUM=Dummy -c ALBUMARTIST=Portishead -c ARTIST=Portishead \
      -c DATE=1997-03-15 -c ORIGINALDATE=1994-08-22 -c "GENRE=Trip-Hop" "$tone" \
      -o "$lib/Portishead/Dummy/0$n Track $n.ogg"
  done

  # FLAC (flac -T) and Opus (opusenc) with their own comment styles.
  mkdir -p "$lib/Björk/Homogenic" "$lib/Sigur Rós/Ágætis byrjun"
  flac -s -f --no-padding -T "TITLE=Hunter" -T ALBUM=Homogenic -T ARTIST=Björk -T DATE=1997 \
    -T GENRE=Electronic "$tone" -o "$lib/Björk/Homogenic/01 Hunter.flac"
  opusenc --quiet --title "Svefn-g-englar" --artist "Sigur Rós" --album "Ágætis byrjun" \
    --date 1999-06-12 --genre "(13)" "$tone" "$lib/Sigur Rós/Ágætis byrjun/01 Svefn-g-englar.opus"

  # MP4: AAC and ALAC (ffmpeg), the album artist in aART.
  mkdir -p "$lib/Daft Punk/Discovery" "$lib/Miles Davis/Kind of Blue"
  $ff -c:a aac -b:a 16k -metadata title="One More Time" -metadata album=Discovery \
    -metadata album_artist="Daft Punk" -metadata artist="Daft Punk" -metadata date=2001-03-12 \
    -metadata genre=House "$lib/Daft Punk/Discovery/01 One More Time.m4a"
  $ff -c:a alac -metadata title="So What" -metadata album="Kind of Blue" \
    -metadata album_artist="Miles Davis" -metadata date=1959 -metadata genre=Jazz \
    "$lib/Miles Davis/Kind of Blue/01 So What.m4a"

  # A compilation without an album artist, its tracks in two kinds of file.
  mkdir -p "$lib/Compilations/Summer Hits"
  $mp3 --tt "Sun" --ta "Artist One" --tl "Summer Hits" --ty 2004 --tg Pop "$tone" \
    "$lib/Compilations/Summer Hits/01 Sun.mp3"
  $mp3 --tt "Sea" --ta "Artist Two" --tl "Summer Hits" --ty 2004 --tg Pop "$tone" \
    "$lib/Compilations/Summer Hits/02 Sea.mp3"
  flac -s -f --no-padding -T "TITLE=Sand" -T "ARTIST=Artist Three" -T "ALBUM=Summer Hits" \
    -T DATE=2003 -T GENRE=Dance "$tone" -o "$lib/Compilations/Summer Hits/03 Sand.flac"

  # A multi-disc album in two folders, with an album artist; and one without, in disc folders.
  mkdir -p "$lib/Pink Floyd/The Wall/CD1" "$lib/Pink Floyd/The Wall/CD2"
  for disc in 1 2; do
    flac -s -f --no-padding -T "TITLE=Side $disc" -T "ALBUM=The Wall" -T "ALBUMARTIST=Pink Floyd" \
      -T "ARTIST=Pink Floyd" -T DATE=1979 -T GENRE=Rock "$tone" \
      -o "$lib/Pink Floyd/The Wall/CD$disc/01 Side $disc.flac"
  done
  mkdir -p "$lib/Live/Disc 1" "$lib/Live/Disc 2"
  for disc in 1 2; do
    $mp3 --tt "Song $disc" --ta "The Band" --tl "Live at Home" --ty 2010 "$tone" \
      "$lib/Live/Disc $disc/01 Song $disc.mp3"
  done

  # What gives no album: no tags at all, a text file named .mp3, an empty .flac, an MP4 file cut
  # short (as a download cut off leaves it); and a picture.
  mkdir -p "$lib/Unsorted"
  head -c 300 "$lib/Daft Punk/Discovery/01 One More Time.m4a" >"$lib/Unsorted/cut short.m4a"
  flac -s -f --no-padding "$tone" -o "$lib/Unsorted/untagged.flac"
  echo "This is not music." >"$lib/Unsorted/notes.mp3"
  : >"$lib/Unsorted/empty.flac"
  printf '\xff\xd8\xff\xe0 a picture' >"$lib/Pink Floyd/The Wall/cover.jpg"
  rm -f "$tone"
}
