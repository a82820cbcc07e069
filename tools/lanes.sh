# Runs CI's checks as lanes side by side (sourced by .ci/run).
#   step NAME CMD...             runs now, in the foreground; a failure ends CI
#   lane NAME CMD...             runs in the background, its output in a log
#   after L... lane NAME CMD...  the same, once the lanes L... have passed
#   finish                       waits for every lane; the first failure ends
#                                the others and shows its log
# At most as many lanes run at once as there are cores (two at least): one
# lane's build already uses every core, but another's tests, emulator or
# fuzzer mostly wait or use one.
# Logs and times are kept in build-ci/ (CI_LOGS).

logs=${CI_LOGS:-$PWD/build-ci}
rm -rf "$logs"
mkdir -p "$logs"
slots=$(nproc)
((slots >= 2)) || slots=2
started_at=$(date +%s)
declare -a lane_names=()

step() {
  local name=$1
  shift
  local start
  start=$(date +%s)
  echo "== $name"
  if ! "$@" >"$logs/$name.log" 2>&1; then
    tail -n 80 "$logs/$name.log"
    echo "== $name failed after $(($(date +%s) - start)) s (log: $logs/$name.log)" >&2
    exit 1
  fi
  echo "== $name passed in $(($(date +%s) - start)) s"
}

# The lane's body, in its own session so that a failure elsewhere can end it
# with everything it started.
run_lane() {
  local name=$1
  shift
  local waits=()
  while [ "$1" != -- ]; do
    waits+=("$1")
    shift
  done
  shift
  local before
  for before in "${waits[@]}"; do
    until [ -f "$logs/$before.status" ]; do sleep 1; done
    [ "$(cat "$logs/$before.status")" = 0 ] || exit 0 # never started: CI ends anyway
  done
  # A slot: a lock file per slot, held while the lane runs.
  local slot
  while :; do
    for ((slot = 0; slot < slots; slot++)); do
      if mkdir "$logs/slot$slot.lock" 2>/dev/null; then
        local start status=0
        start=$(date +%s)
        echo "$(date +%s)" >"$logs/$name.start"
        "$@" >"$logs/$name.log" 2>&1 || status=$?
        echo $(($(date +%s) - start)) >"$logs/$name.seconds"
        # The processor time of everything the lane ran: user and system.
        times | tail -n 1 >"$logs/$name.cpu"
        rmdir "$logs/slot$slot.lock"
        echo "$status" >"$logs/$name.status"
        exit 0
      fi
    done
    sleep 1
  done
}

lane() {
  local name=$1
  shift
  lane_names+=("$name")
  setsid bash -c "$(declare -f run_lane); logs='$logs' slots=$slots; run_lane \"\$@\"" \
    lane "$name" "${pending_after[@]}" -- "$@" </dev/null &
  echo "$!" >"$logs/$name.pid"
  pending_after=()
}

pending_after=()
after() {
  while [ "$1" != lane ]; do
    pending_after+=("$1")
    shift
  done
  "$@"
}

stop_lanes() {
  local name pid
  for name in "${lane_names[@]}"; do
    pid=$(cat "$logs/$name.pid")
    kill -- "-$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
}

finish() {
  local name done_count status
  while :; do
    done_count=0
    for name in "${lane_names[@]}"; do
      [ -f "$logs/$name.status" ] || continue
      done_count=$((done_count + 1))
      status=$(cat "$logs/$name.status")
      if [ "$status" != 0 ] && [ ! -f "$logs/$name.told" ]; then
        touch "$logs/$name.told"
        stop_lanes
        tail -n 80 "$logs/$name.log"
        echo "== lane $name failed (status $status) after $(cat "$logs/$name.seconds") s;" \
          "the other lanes were stopped (log: $logs/$name.log)" >&2
        exit 1
      fi
    done
    [ "$done_count" -eq "${#lane_names[@]}" ] && break
    sleep 1
  done
  wait
  for name in "${lane_names[@]}"; do
    echo "== $name passed in $(cat "$logs/$name.seconds") s (processor: $(cat "$logs/$name.cpu"))"
  done
  echo "== CI passed in $(($(date +%s) - started_at)) s on $(nproc) cores"
}
