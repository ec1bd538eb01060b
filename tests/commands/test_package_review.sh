# The Debian package passes lintian's review without an error or a warning: licence, changelog,
# README, maintainer, wrapped description, hardened and stripped programs.
source "$(dirname "$0")/lib.sh" "$@"

for tool in lintian dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: no $tool (scripts/build-deps installs it): the package is not reviewed"
    exit 77
  fi
done
(cd "$WORK" && cpack --config "$BUILD_DIR/CPackConfig.cmake" -G DEB -B "$WORK/deb" >/dev/null)
deb=$(ls "$WORK"/deb/songbin_*_*.deb)
dpkg-deb -c "$deb" >"$WORK/contents"
for f in copyright changelog.gz README.md; do
  grep -q "\./usr/share/doc/songbin/$f$" "$WORK/contents" || fail "no $f in /usr/share/doc/songbin"
done
# The programs' libraries are dependencies, found by dpkg-shlibdeps (TagLib's for the scan).
for lib in libncursesw6 libtag1v5; do
  dpkg-deb -f "$deb" Depends | grep -q "$lib" || fail "the package does not depend on $lib"
done
# Root may not run lintian's checks on some files; its findings are the same either way.
lintian --tag-display-limit 0 "$deb" >"$WORK/review" 2>&1 || true
if grep -q '^[EW]: ' "$WORK/review"; then
  fail "lintian: $(grep '^[EW]: ' "$WORK/review")"
fi
echo "package review: ok"
