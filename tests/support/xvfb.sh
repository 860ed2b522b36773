# Sourced by the test scripts. start_xvfb LOG starts an Xvfb of its own, lets the server choose a free display
# itself (no two runs can take the same one), waits until it is ready, and sets DISPLAY and xvfb_pid.
start_xvfb() {
  local log="$1" fifo
  fifo=$(mktemp -u /tmp/twxvfb.XXXXXX)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$fifo" > "$log" 2>&1 &
  xvfb_pid=$!
  local n=""
  # The server writes its display number once it accepts connections; give up after 30 s.
  read -r -t 30 n < "$fifo" || true
  rm -f "$fifo"
  if [ -z "$n" ]; then
    echo "Xvfb did not start:" >&2; cat "$log" >&2
    return 1
  fi
  export DISPLAY=":$n"
}
