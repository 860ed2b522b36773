# Shared set-up of the benchmark scripts (sourced, not run): nginx on 127.0.0.1 serving $TW_HTTP_ROOT, a
# throwaway 32-bit Wine prefix, and the clean-up of both on exit. The caller sets root (the checkout) and
# build (the build directory) first; after bench_start, $work is the scratch directory and $exe twget.exe.
bench_pids=()

bench_cleanup() {
  for p in "${bench_pids[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${bench_pids[@]}"; do wait "$p" 2>/dev/null; done
  [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null
  rm -rf "$work"
}

bench_start() {
  exe="$build/bench/twget.exe"
  [ -f "$exe" ] || { echo "bench: $exe not built"; exit 2; }
  work=$(mktemp -d /tmp/twbench.XXXXXX)
  trap bench_cleanup EXIT
  mkdir -p "$work/srv"
  "$root/tests/support/server-http" "$work/srv" > "$work/srv/env" 2> "$work/srv/log" || { cat "$work/srv/log"; exit 1; }
  while IFS= read -r line; do
    case "$line" in PID=*) bench_pids+=("${line#PID=}") ;; *=*) export "${line?}" ;; esac
  done < "$work/srv/env"
  export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  export HOME="$work/home" WINEPREFIX="$work/home/pfx" WINEARCH=win32
  mkdir -p "$HOME" "$WINEPREFIX"
  wineserver -p
  wineboot -i > "$work/wineboot.log" 2>&1
}

# The Windows form of a Unix path in the prefix (drive Z: is /).
bench_winpath() { echo "Z:$(echo "$1" | tr / '\\')"; }

ms_now() { date +%s%3N; }

# The median of the numbers given.
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
