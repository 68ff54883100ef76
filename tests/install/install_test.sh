#!/usr/bin/env bash
# The built tree installed under /usr into a temporary DESTDIR, and run from there: teplo-run on
# an experiment (a layer CSV, a plot and a report through the installed teplo-run-draw), teplo
# offscreen for a few seconds, each from a working folder of its own, so that a missing install
# rule fails. Then the desktop files are linted as a desktop and a software centre read them.
#   install_test.sh BUILD_FOLDER PROBE VERSION
set -uo pipefail
build=$1 probe=$2 version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root usr=$work/root/usr
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

DESTDIR=$root cmake --install "$build" --prefix /usr > "$work/install.log" || { cat "$work/install.log"; exit 1; }

# teplo-run from the PATH, in a folder that holds nothing but the experiment.
mkdir "$work/run"
printf '%s\r\n' '[Common]' 'aa=1' 'b=0' 'L=1' 'f(x,t)=0' '[Begin]' 'u(x,0)=sin(3.14*x/l)' \
  '[GranicaLeft]' 'type=0' 'mu(t)=0' '[GranicaRight]' 'type=1' 'QL(t)=0' 'kL=1' \
  '[Calculate]' 'n=10' 'dt=0.001' > "$work/run/rod.etp"
[ "$(PATH=$usr/bin:$PATH teplo-run --version)" = "teplo-run $version" ] || fail "teplo-run --version"
(cd "$work/run" && LANG=C PATH=$usr/bin:$PATH teplo-run rod.etp --steps 4 --plot plot.png --report report.pdf \
  > layers.csv 2> errors.txt)
status=$?
[ $status -eq 0 ] || fail "teplo-run exited with $status: $(cat "$work/run/errors.txt")"
# No line about teplo-run-draw or the statement not found.
[ ! -s "$work/run/errors.txt" ] || fail "teplo-run said: $(cat "$work/run/errors.txt")"
[ "$(head -n 1 "$work/run/layers.csv")" = "step,t,i,x,u" ] || fail "the CSV's header"
[ "$(wc -l < "$work/run/layers.csv")" -eq $((1 + 5 * 11)) ] || fail "the CSV has not 5 layers of 11 nodes"
[ "$(head -c 4 "$work/run/plot.png" | od -An -c | tr -d ' ')" = "211PNG" ] || fail "the plot is no PNG"
[ "$(head -c 5 "$work/run/report.pdf")" = "%PDF-" ] || fail "the report is no PDF"

# teplo, started offscreen for a few seconds with the experiment to open, writes nothing to the
# installed tree nor its working folder.
mkdir -m 700 "$work/xdg" "$work/home" "$work/start"
cp "$work/run/rod.etp" "$work/start/"
listing() { (cd "$root" && find . -printf '%p %s %T@\n' | sort); ls -A "$work/start"; }
before=$(listing)
(cd "$work/start" && QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work/xdg HOME=$work/home \
  timeout 4 "$usr/bin/teplo" rod.etp > "$work/teplo.log" 2>&1)
status=$?
[ $status -eq 124 ] || fail "teplo ended by itself with $status before 4 s: $(cat "$work/teplo.log")"
[ "$before" = "$(listing)" ] || fail "teplo wrote beside itself or in its working folder"

# What teplo finds from its installed folder (the probe beside it asks as teplo does).
cp "$probe" "$usr/lib/teplo/"
found=$(cd "$work/start" && QT_QPA_PLATFORM=offscreen "$usr/lib/teplo/$(basename "$probe")")
[ "$found" = "$usr/share/teplo/help"$'\n'"$usr/share/teplo/opt/Problem.rtf" ] || fail "teplo finds: $found"

# The manual pages, compressed as Debian has them, and the completion where bash-completion looks.
for page in teplo teplo-run; do
  zcat "$usr/share/man/man1/$page.1.gz" | cmp -s - "$build/packaging/$page.1" || fail "the manual page $page.1.gz"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$usr/share/man/man1/$page.1.gz" 2>&1 > /dev/null)
  [ -z "$warnings" ] || fail "man warns of $page.1.gz: $warnings"
done
completions=$(pkg-config --variable=completionsdir bash-completion 2>/dev/null || echo /usr/share/bash-completion/completions)
[ -f "$root$completions/teplo-run" ] || fail "no bash completion in $completions"

# The desktop entry, the metainfo and the MIME type of .etp files.
desktop=$usr/share/applications/org.teplo.teplo.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -q '^MimeType=application/x-teplo-experiment;$' "$desktop" || fail "the desktop entry names no MIME type"
appstreamcli validate --no-net "$usr/share/metainfo/org.teplo.teplo.metainfo.xml" > "$work/appstream.log" \
  || fail "appstreamcli validate: $(cat "$work/appstream.log")"
cp -r "$usr/share/mime" "$work/mime"
update-mime-database "$work/mime" > "$work/mime.log" 2>&1 || fail "update-mime-database: $(cat "$work/mime.log")"
grep -qx 'application/x-teplo-experiment:\*\.etp' "$work/mime/globs" || fail "*.etp is no application/x-teplo-experiment"
[ -f "$usr/share/icons/hicolor/scalable/apps/teplo.svg" ] || fail "the icon the desktop entry names"

[ $failures -eq 0 ] && echo "installed tree: every check passed"
exit $((failures > 0))
