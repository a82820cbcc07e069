# Runs CI's checks as lanes side by side (sourced by .ci/run).
#   step NAME CMD...             runs now, in the foreground; a failure ends CI
#   lane NAME CMD...             queues a lane: it runs in the background, its
#                                output in a log
#   after L... lane NAME CMD...  the same, once the lanes L... have passed
#   finish                       starts the queued lanes in their order as
#                                cores free up and waits for them; the first
#                                failure stops the others and shows its log
# At most half as many lanes run at once as there are cores, two at least
# and four at most: one lane's build already uses every core, but another's
# tests, emulator or fuzzer mostly wait or use one, and more lanes than that
# only load the timing of each other's tests. Lanes start in the order they
# were queued, so the one others wait for goes first.
# Logs, times and statuses are kept in build-ci/ (CI_LOGS).

logs=${CI_LOGS:-$PWD/build-ci}
rm -rf "$logs"
mkdir -p "$logs"
slots=$(($(nproc) / 2))
((slots >= 2)) || slots=2
((slots <= 4)) || slots=4
started_at=$(date +%s)
declare -a lane_names=()
declare -A lane_command=() lane_after=() lane_state=() lane_pid=()
pending_after=""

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

lane() {
  local name=$1
  shift
  lane_names+=("$name")
  lane_command[$name]=$(printf '%q ' "$@")
  lane_after[$name]=$pending_after
  lane_state[$name]=queued
  pending_after=""
}

after() {
  while [ "$1" != lane ]; do
    pending_after+="$1 "
    shift
  done
  "$@"
}

# A lane in a session of its own, so that a failure elsewhere ends it with
# everything it started; it leaves its status, wall time and processor time.
start_lane() {
  local name=$1
  echo "== $name started at $(($(date +%s) - started_at)) s"
  setsid bash -c "start=\$(date +%s); status=0
    ${lane_command[$name]} >'$logs/$name.log' 2>&1 || status=\$?
    echo \$((\$(date +%s) - start)) >'$logs/$name.seconds'
    times >'$logs/$name.times'
    echo \$status >'$logs/$name.status'" </dev/null &
  lane_pid[$name]=$!
  lane_state[$name]=running
}

stop_lanes() {
  local name
  for name in "${lane_names[@]}"; do
    [ "${lane_state[$name]}" = running ] && kill -- "-${lane_pid[$name]}" 2>/dev/null
  done
  wait 2>/dev/null || true
}

processor_time() {
  # The second line of `times`: what the lane's programs took, user and system.
  tail -n 1 "$logs/$1.times" 2>/dev/null
}

finish() {
  local name before ready running left status
  while :; do
    running=0
    left=0
    for name in "${lane_names[@]}"; do
      if [ "${lane_state[$name]}" = running ] && [ -f "$logs/$name.status" ]; then
        wait "${lane_pid[$name]}" 2>/dev/null || true
        status=$(cat "$logs/$name.status")
        if [ "$status" != 0 ]; then
          lane_state[$name]=failed
          stop_lanes
          tail -n 80 "$logs/$name.log"
          echo "== lane $name failed (status $status) after $(cat "$logs/$name.seconds") s;" \
            "the other lanes were stopped (log: $logs/$name.log)" >&2
          exit 1
        fi
        lane_state[$name]=passed
        echo "== $name passed in $(cat "$logs/$name.seconds") s (processor: $(processor_time "$name"))"
      fi
      [ "${lane_state[$name]}" = running ] && running=$((running + 1))
      [ "${lane_state[$name]}" = queued ] && left=$((left + 1))
    done
    for name in "${lane_names[@]}"; do
      [ "${lane_state[$name]}" = queued ] && [ "$running" -lt "$slots" ] || continue
      ready=true
      for before in ${lane_after[$name]}; do
        [ "${lane_state[$before]}" = passed ] || ready=false
      done
      if $ready; then
        start_lane "$name"
        running=$((running + 1))
        left=$((left - 1))
      fi
    done
    [ "$running" -eq 0 ] && [ "$left" -eq 0 ] && break
    if [ "$running" -eq 0 ]; then
      echo "== lanes wait for lanes that never run: ${!lane_after[*]}" >&2
      exit 1
    fi
    sleep 1
  done
  echo "== CI passed in $(($(date +%s) - started_at)) s on $(nproc) cores"
}
