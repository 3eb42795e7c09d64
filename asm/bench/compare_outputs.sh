#!/bin/sh
# Runs two kavasm binaries on the same inputs with many option sets and compares everything
# they produce byte for byte: every file written, standard output, standard error and the
# exit status. Meant for speed work, where not one byte of output may change.
#
#   compare_outputs.sh OLD_KAVASM NEW_KAVASM BUILD_DIR
#
# BUILD_DIR is a configured build tree holding the two benchmark programs (their --write mode
# generates the large bench sources). Prints one line per difference and a summary; exits 1
# when anything differs.
set -u
old=$(realpath "$1")
new=$(realpath "$2")
build=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=$(mktemp -d /tmp/kavasm_compare.XXXXXX)
trap 'rm -rf "$work"' EXIT

inputs="$work/inputs"
mkdir -p "$inputs"
cp "$here"/compare/* "$inputs"/
cp "$root/examples/demo.asm" "$root/tests/regression/program/monitor.asm" \
   "$root/asm/output/tests/fixtures/layout.asm" "$root/asm/output/tests/fixtures/macros.asm" \
   "$root/tests/regression/program/blitter.asm" "$inputs"/
"$build/asm/bench/kavasm_bench" --write "$inputs/data100k.asm" || exit 1
"$build/asm/m6809/bench/asm6809_speed" --write "$inputs/code100k.asm" || exit 1
# Hostile inputs made here rather than kept in the tree.
: > "$inputs/empty.asm"
head -c 1048576 /dev/zero | tr '\0' 'a' > "$inputs/megaline.asm"
printf '\n .byte 1\n' >> "$inputs/megaline.asm"
head -c 200000 /dev/urandom > "$inputs/random.asm"
printf ' .byte 1' > "$inputs/nonewline.asm"

# Each case: the source arguments (several for a multi-file program).
cases="features
crlf
highbits
longlines
symbols
debug
demo
monitor
layout
macros
blitter
data100k
code100k
memo
empty
megaline
random
nonewline
features second
demo second debug
nosuchfile"

options="-los
-losc -ff
-losq
-losd
-losw
-losu
-lospg
-losa
-losz
-losb
-losbb
-losf
-lsp
-lo
-ls
-o
-j -y -o
-j -y -los
-l
-s
-x -los
-losk"

differences=0
runs=0
echo "$cases" | while IFS= read -r sources; do
    echo "$options" | while IFS= read -r opts; do
        for side in old new; do
            dir="$work/$side"
            rm -rf "$dir"
            mkdir -p "$dir"
            ln "$inputs"/* "$dir"/
            bin=$old
            [ "$side" = new ] && bin=$new
            # shellcheck disable=SC2086
            (cd "$dir" && "$bin" $opts $sources > stdout.txt 2> stderr.txt; echo $? > status.txt)
        done
        if ! diff -r "$work/old" "$work/new" > "$work/diff.txt" 2>&1; then
            echo "DIFFERENT: kavasm $opts $sources"
            head -20 "$work/diff.txt"
            echo x >> "$work/failures"
        fi
        echo x >> "$work/runs"
    done
done
runs=$(wc -l < "$work/runs")
[ -f "$work/failures" ] && differences=$(wc -l < "$work/failures")
echo "$runs runs compared, $differences with differences"
[ "$differences" -eq 0 ]
