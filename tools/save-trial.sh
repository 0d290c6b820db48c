#!/bin/sh
# save-trial.sh CONVERT [TRIALS]: the save faults of the hostile trial, run through a build of
# the converter (which saves as the editor does), one line each: a directory link planted in a
# sticky directory by another user (uid 2001, with setpriv: run it as root), names of 249-255
# bytes, paths of 4089-4095, three converters at once on the in-place path (TRIALS rounds, 300
# by default), and the message for a directory that is not there. It prints; it never fails.
#   tools/save-trial.sh build/tools/convert/marrowby-convert
C=$(cd "$(dirname "$1")" && pwd)/$(basename "$1"); trials=${2:-300}; S=$(cd "$(dirname "$0")/../samples" && pwd)
w=$(mktemp -d /tmp/faults.XXXXXX); chmod 755 "$w"; cd "$w"
# 1. a directory link planted by another user in a sticky directory
mkdir -m1777 st; mkdir vict; cp $S/silk.png vict/keep.png
setpriv --reuid=2001 --regid=2001 --clear-groups ln -s "$PWD/vict" st/d
$C set-to-png $S/tango.ico st/d/keep.png 2>err1; st=$?
cmp -s $S/silk.png vict/keep.png && v=kept || v=REPLACED
echo "planted directory link: exit $st, victim $v: $(sed "s|.*\.png: ||" err1)"
# 2. final names of 249-255 bytes
ok=0; for n in 249 250 251 252 253 254 255; do
    name=$(head -c $((n - 4)) /dev/zero | tr '\0' n).png
    $C set-to-png $S/tango.ico "$name" 2>err2 && ok=$((ok + 1)); rm -f "$name"
done
echo "names of 249-255 bytes: $ok of 7 saved; last message: $(sed "s|.*\.png: ||" err2)"
# 3. paths of 4089-4095 bytes
d=$PWD; while [ ${#d} -lt 3840 ]; do d=$d/$(head -c 200 /dev/zero | tr '\0' d); mkdir "$d"; done
ok=0; for n in 4089 4090 4091 4092 4093 4094 4095; do
    p=$d/$(head -c $((n - ${#d} - 5)) /dev/zero | tr '\0' p).png
    $C set-to-png $S/tango.ico "$p" 2>err3 && ok=$((ok + 1)); rm -f "$p"
done
echo "paths of 4089-4095 bytes: $ok of 7 saved; last message: $(sed "s|.*\.png: ||" err3)"
# 4. three converters at once on the in-place path (a file with a second hard link)
for k in 1 2 3; do $C set-to-png $S/tango.ico v$k.png --scale $k; done
cp $S/silk.png out.png; ln out.png also.png
bad=0; failed=0; left=0; t=0
while [ $t -lt $trials ]; do
    cat $S/silk.png > out.png
    for k in 1 2 3; do ($C set-to-png $S/tango.ico out.png --scale $k 2>/dev/null || echo x >> fails) & done; wait
    cmp -s out.png v1.png || cmp -s out.png v2.png || cmp -s out.png v3.png || bad=$((bad + 1))
    t=$((t + 1))
done
[ -f fails ] && failed=$(wc -l < fails)
left=$(ls -A | grep -cv '^\(st\|vict\|err[123]\|v[123].png\|out.png\|also.png\|fails\|dddd*\)$')
echo "three writers at once, in place: $trials trials, $bad final files matching no writer, $failed saves failed, $left files left beside"
# 5. the message for a new name in a directory that is not there, and a refused link
$C set-to-png $S/tango.ico none/x.png 2>err5
echo "no such directory: $(sed "s|.*\.png: ||" err5)"
cd /; rm -rf "$w"
