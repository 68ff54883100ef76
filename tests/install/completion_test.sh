#!/usr/bin/env bash
# teplo-run's bash completion, sourced after bash-completion as an interactive bash loads it:
# the options, the values of --refine and --separator (each one teplo-run takes), .etp files
# for the experiment and the suffixes each output takes.
#   completion_test.sh COMPLETION TEPLO_RUN
set -uo pipefail
export LC_ALL=C  # the order of sort
completion=$1 run=$2
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

source /usr/share/bash-completion/bash_completion || { echo "FAIL: no bash-completion" >&2; exit 1; }
source "$completion"

# The words offered for the command line "$1", whose last word is the one completed; sorted.
offered() {
  local line=$1
  read -ra COMP_WORDS <<< "$line"
  [[ $line == *' ' ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=$line COMP_POINT=${#line}
  COMPREPLY=()
  _teplo_run teplo-run "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  ((${#COMPREPLY[@]} == 0)) || printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
}

expect() {
  local got
  got=$(cd "$folder" && offered "$1")
  [ "$got" = "$2" ] || fail "«$1»: offered «$got», expected «$2»"
}

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/опыты"
touch "$folder/стержень.etp" "$folder/plot.png" "$folder/map.svg" "$folder/report.pdf" "$folder/notes.txt"

expect "teplo-run --re" "--refine --report "
expect "teplo-run стержень.etp --unst" "--unstable "
expect "teplo-run " "опыты стержень.etp "
expect "teplo-run стержень.etp --save-to " "опыты стержень.etp "
expect "teplo-run стержень.etp --plot " "map.svg plot.png опыты "
expect "teplo-run стержень.etp --map " "map.svg plot.png опыты "
expect "teplo-run стержень.etp --report " "report.pdf опыты "
expect "teplo-run стержень.etp --steps " ""
expect "teplo-run стержень.etp --set " ""
expect "teplo-run стержень.etp --separator " ", . "
expect "teplo-run стержень.etp --refine " "dt dt-h r "
expect "teplo-run стержень.etp --refine d" "dt dt-h "

# Every option of --help is offered, and nothing else.
help_options=$("$run" --help | sed -n '/^Параметры:$/,/^$/p' | grep -oE '^  (-[a-z], )?--[a-z-]+' | tr ' ,' '\n\n' |
  grep -E '^-' | sort | tr '\n' ' ')
expect "teplo-run -" "$help_options"

# The values offered are the ones teplo-run takes (a bad one is refused with status 2).
for value in $(cd "$folder" && offered "teplo-run x.etp --refine "); do
  "$run" --refine "$value" --version > /dev/null || fail "teplo-run refuses --refine $value"
done
for value in $(cd "$folder" && offered "teplo-run x.etp --separator "); do
  "$run" --separator "$value" --version > /dev/null || fail "teplo-run refuses --separator $value"
done
"$run" --refine nothing --version > /dev/null 2>&1
[ $? -eq 2 ] || fail "teplo-run takes any --refine"

[ $failures -eq 0 ] && echo "bash completion: every check passed"
exit $((failures > 0))
