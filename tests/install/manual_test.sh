#!/usr/bin/env bash
# teplo-run's manual page holds to its --help and to the README: every option of --help is an
# option of the page, and the page's exit statuses are the README's.
#   manual_test.sh TEPLO_RUN PAGE README
set -uo pipefail
run=$1 page=$2 readme=$3
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The terms of a section's list, as plain words: each line after a .TP, roff's escapes taken out.
terms() {
  sed -n "/^\.SH \"\?$1\"\?\$/,/^\.SH /p" "$page" | sed -n '/^\.TP$/{n;p}' |
    sed -e 's/\\f[BIR]//g' -e 's/\\-/-/g' | tr ' ,' '\n\n' | grep -v '^$' | sort -u
}

help_options=$("$run" --help | sed -n '/^Параметры:$/,/^$/p' | grep -oE '^  (-[a-z], )?--[a-z-]+' | tr ' ,' '\n\n' |
  grep -E '^-' | sort -u)
[ "$(wc -l <<< "$help_options")" -ge 10 ] || fail "found too few options in --help: $help_options"
page_options=$(terms ПАРАМЕТРЫ | grep -E '^-')
missing=$(comm -23 <(echo "$help_options") <(echo "$page_options"))
[ -z "$missing" ] || fail "options of --help not in the page: $missing"

# The README's statuses: the first column of its table under "Exit status:" ("| 0 | done |", "| 130, 143 | …").
readme_statuses=$(sed -n '/^Exit status:$/,/^[^|]*[^|[:space:]][^|]*$/p' "$readme" | grep -E '^\| *[0-9]' |
  cut -d'|' -f2 | grep -oE '[0-9]+' | sort -u)
[ "$(wc -l <<< "$readme_statuses")" -ge 5 ] || fail "found too few statuses in the README: $readme_statuses"
page_statuses=$(terms 'КОДЫ ЗАВЕРШЕНИЯ' | grep -E '^[0-9]+$' | sort -u)
[ "$readme_statuses" = "$page_statuses" ] ||
  fail "the README's statuses $(echo $readme_statuses) are not the page's $(echo $page_statuses)"

# The page reads without a warning of man (when it is there), in a UTF-8 locale.
if command -v man > /dev/null; then
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 > /dev/null)
  [ -z "$warnings" ] || fail "man warns: $warnings"
fi

[ $failures -eq 0 ] && echo "manual page: every check passed"
exit $((failures > 0))
