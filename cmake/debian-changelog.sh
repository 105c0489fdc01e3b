#!/usr/bin/env bash
# Writes the Debian changelog of a release on standard output: one entry for
# VERSION, dated TIME (RFC 2822), listing every commit's subject from the
# first, each wrapped to the changelog's width; with HISTORY OFF (no git
# checkout), the entry only names the version.
# Usage: debian-changelog.sh PACKAGE VERSION MAINTAINER TIME HISTORY(ON|OFF)
set -euo pipefail
package=$1 version=$2 maintainer=$3 time=$4 history=$5

echo "$package ($version) unstable; urgency=medium"
echo
if [ "$history" = ON ]; then
  git log --reverse --no-merges --format=%s | awk '
    {
      line = "  *"
      for (i = 1; i <= NF; i++) {
        if (length(line) + 1 + length($i) > 78 && line != "  *") { print line; line = "   " }
        line = line " " $i
      }
      print line
    }'
else
  echo "  * Release $version."
fi
echo
echo " -- $maintainer  $time"
