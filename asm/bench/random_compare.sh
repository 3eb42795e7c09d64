#!/bin/sh
# random_compare.sh OLD_KAVASM NEW_KAVASM SEED COUNT
# Generates COUNT random programs (asm/bench/random_programs.py) and runs both binaries on each
# with several option sets, comparing every file written, standard output, standard error and
# the status. Failing programs are kept in /tmp/difft_fail. Exits 1 when anything differs.
here=$(cd "$(dirname "$0")" && pwd)
old=$(realpath "$1"); new=$(realpath "$2"); seed=$3; n=$4
w=$(mktemp -d /tmp/difft.XXXXXX); mkdir -p $w/src
python3 "$here/random_programs.py" $seed $n $w/src
diffs=0; runs=0
for f in $w/src/*.asm; do
  b=$(basename $f .asm)
  for opts in -los -o -losg -losj -losy -losa -loscff -lospz; do
    for side in old new; do
      rm -rf $w/$side; mkdir -p $w/$side; cp $f $w/$side/
      bin=$old; [ $side = new ] && bin=$new
      (cd $w/$side && $bin $opts $b.asm >stdout 2>stderr; echo $? > status)
    done
    runs=$((runs+1))
    if ! diff -r $w/old $w/new >/dev/null; then diffs=$((diffs+1)); echo "DIFF $b $opts"; mkdir -p /tmp/difft_fail; cp $f /tmp/difft_fail/${b}_s$seed.asm; fi
  done
done
echo "runs $runs differences $diffs"
rm -rf $w
[ $diffs -eq 0 ]
