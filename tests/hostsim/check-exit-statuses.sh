#!/bin/sh
# One table of exit statuses: every program's help ends with docs/kit/exit-statuses.txt, and
# README.md shows it as it stands.
# Usage: check-exit-statuses.sh PROGRAM...
set -u
here=$(cd "$(dirname "$0")/../.." && pwd)
table=$here/docs/kit/exit-statuses.txt
lines=$(wc -l < "$table")
failed=0
for program in "$@"; do
    "$program" --help | tail -n "$lines" | cmp -s - "$table" ||
        { echo "$(basename "$program") --help does not end with $table"; failed=1; }
done
awk -v table="$table" '
    BEGIN { while ((getline line < table) > 0) wanted = wanted line "\n" }
    { text = text $0 "\n" }
    END { exit index(text, "```\n" wanted "```\n") ? 0 : 1 }' "$here/README.md" ||
    { echo "README.md does not show $table as it stands"; failed=1; }
[ "$failed" -eq 0 ] && echo "every help and README.md give the one table of exit statuses"
exit "$failed"
