#!/bin/sh
# A release's number names what it holds: the first version heading of the developers'
# changelog and of the authors' one is the version the build carries, with a date.
# Usage: check-release.sh VERSION CHANGELOG_MD CHANGES_TXT
set -u
version=$1 developers=$2 authors=$3
failed=0
first_md=$(grep -m 1 '^## ' "$developers")
first_txt=$(grep -m 1 -E '^[0-9]+\.[0-9]+\.[0-9]+|^Next release' "$authors")
dated=' \([0-9]{4}-[0-9]{2}-[0-9]{2}\)$'
printf '%s\n' "$first_md" | grep -Eq "^## $version$dated" ||
    { echo "$developers: its first heading is \"$first_md\", not \"## $version (DATE)\""; failed=1; }
printf '%s\n' "$first_txt" | grep -Eq "^$version$dated" ||
    { echo "$authors: its first release is \"$first_txt\", not \"$version (DATE)\""; failed=1; }
[ "$failed" -eq 0 ] && echo "both changelogs begin with $version, the version the build carries"
exit "$failed"
