#!/bin/sh
# One table of exit statuses: every program's help ends with docs/kit/exit-statuses.txt, and
# README.md shows it as it stands; a help that cannot be written ends with 2, saying so.
# Usage: check-exit-statuses.sh PROGRAM...
set -u
here=$(cd "$(dirname "$0")/../.." && pwd)
table=$here/docs/kit/exit-statuses.txt
lines=$(wc -l < "$table")
failed=0
for program in "$@"; do
    "$program" --help | tail -n "$lines" | cmp -s - "$table" ||
        { echo "$(basename "$program") --help does not end with $table"; failed=1; }
    # A help that cannot be written is a failure, said on standard error.
    if [ -w /dev/full ]; then
        said=$("$program" --help 2>&1 > /dev/full)
        got=$?
        [ "$got" -eq 2 ] && [ -n "$said" ] ||
            { echo "$(basename "$program") --help into a full disk: status $got, said: $said"; failed=1; }
    fi
done
awk -v table="$table" '
    BEGIN { while ((getline line < table) > 0) wanted = wanted line "\n" }
    { text = text $0 "\n" }
    END { exit index(text, "```\n" wanted "```\n") ? 0 : 1 }' "$here/README.md" ||
    { echo "README.md does not show $table as it stands"; failed=1; }
[ "$failed" -eq 0 ] && echo "every help and README.md give the one table of exit statuses"
exit "$failed"
