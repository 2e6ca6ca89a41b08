# Sourced by the Wine test and measurement scripts.
# wine_pid PATTERN: the newest process whose command line matches PATTERN (as pgrep -f) and that
# runs in this WINEPREFIX. Other prefixes on the machine may run their own copies, and a build's
# linker line names pinmark.exe too.
wine_pid() {
  local p
  for p in $(pgrep -f "$1" | sort -rn); do
    if tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX"; then
      echo "$p"
      return 0
    fi
  done
  return 1
}
