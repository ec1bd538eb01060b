# The installed tree: both commands in PREFIX/bin and the three man pages, which groff and man
# show without a warning; and the Debian package with the dependencies dpkg-shlibdeps found (libc6, ncursesw, ICU).
source "$(dirname "$0")/lib.sh" "$@"

# make install and make uninstall as a user runs them; the tree's own record of an earlier
# install is put back afterwards.
manifest="$BUILD_DIR/installed-files.txt"
[ ! -e "$manifest" ] || cp "$manifest" "$WORK/manifest.saved"
restore_manifest() {
  if [ -e "$WORK/manifest.saved" ]; then cp "$WORK/manifest.saved" "$manifest"; fi
  rm -rf "$WORK"
}
trap restore_manifest EXIT
# Folders that were there before: bin/ holds a file of the user's, share/man/ is empty.
mkdir -p "$WORK/prefix/bin" "$WORK/prefix/share/man"
touch "$WORK/prefix/bin/mine"
# Installed twice, as an upgrade is: the second install makes no folder, and still the record
# keeps those the first made.
for round in 1 2; do
  make -s -C "$SOURCE_DIR" install PREFIX="$WORK/prefix" >"$WORK/install.log" 2>&1 ||
    fail "make install ($round): $(cat "$WORK/install.log")"
done
! grep -q "build-deps" "$WORK/install.log" || fail "make install ran the dependency check"
for cmd in songbin songbin-csv; do
  [ -x "$WORK/prefix/bin/$cmd" ] || fail "no $cmd in bin"
  file "$WORK/prefix/bin/$cmd" | grep -q ", stripped" || fail "$cmd is not stripped"
done
for doc in README.md copyright changelog.gz; do
  [ -f "$WORK/prefix/share/doc/songbin/$doc" ] || fail "no $doc in share/doc/songbin"
done
"$WORK/prefix/bin/songbin-csv" --version >/dev/null || fail "the installed songbin-csv fails"
for page in man1/songbin.1 man1/songbin-csv.1 man5/songbin.5; do
  file="$WORK/prefix/share/man/$page.gz"
  [ -f "$file" ] || fail "no $page"
  warnings=$(zcat "$file" | groff -t -man -ww -z 2>&1)
  [ -z "$warnings" ] || fail "groff warns about $page: $warnings"
  warnings=$(MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man warns about $page: $warnings"
  MANWIDTH=80 man -l "$file" 2>/dev/null | grep -q "^NAME" || fail "man shows no NAME in $page"
done

if command -v dpkg-shlibdeps >/dev/null && [ -f "$BUILD_DIR/CPackConfig.cmake" ]; then
  (cd "$WORK" && cpack --config "$BUILD_DIR/CPackConfig.cmake" -G DEB -B "$WORK/deb" >/dev/null)
  deb=$(ls "$WORK"/deb/songbin_*_*.deb)
  dpkg-deb -I "$deb" >"$WORK/info"
  grep -q "^ Package: songbin$" "$WORK/info" || fail "package info: $(cat "$WORK/info")"
  grep -q "^ Depends: .*libc6.*libncursesw6" "$WORK/info" || fail "depends: $(cat "$WORK/info")"
  grep -q "^ Depends: .*libicu[0-9]" "$WORK/info" || fail "depends on no ICU: $(cat "$WORK/info")"
  dpkg-deb -c "$deb" | grep -q "./usr/share/man/man5/songbin.5.gz" || fail "no man page in the package"
else
  echo "SKIPPED: no dpkg-shlibdeps (scripts/build-deps installs it): the package is not built"
  exit 77
fi
make -s -C "$SOURCE_DIR" uninstall PREFIX="$WORK/prefix" >"$WORK/uninstall.log" 2>&1 ||
  fail "make uninstall: $(cat "$WORK/uninstall.log")"
# What was there before stays; what the install made is gone, files and folders.
left=$(cd "$WORK/prefix" && find . | sort | tr '\n' ' ')
[ "$left" = ". ./bin ./bin/mine ./share ./share/man " ] || fail "make uninstall left: $left"
echo "install: ok"
