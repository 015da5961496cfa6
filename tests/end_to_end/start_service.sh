# Sourced by the end-to-end tests: start_service SERVICE CATALOGUE WORK [FLAG...] starts the
# service on a free loopback port with its store in WORK/service and its log in
# WORK/service.log, waits until /health answers, and sets `port` and `service_pid`; with no
# service after five ports it leaves `service_pid` empty. The caller kills it when done.
start_service() {
  local program=$1 catalogue=$2 work=$3
  shift 3
  local attempt
  for attempt in 1 2 3 4 5; do
    port=$((20000 + (RANDOM % 30000)))
    "$program" --listen "127.0.0.1:$port" --data-dir "$work/service" --catalogue "$catalogue" \
      --quiet "$@" 2>"$work/service.log" &
    service_pid=$!
    for _ in $(seq 1 100); do
      curl -fs "http://127.0.0.1:$port/health" >/dev/null 2>&1 && return 0
      kill -0 "$service_pid" 2>/dev/null || break
      sleep 0.05
    done
    kill "$service_pid" 2>/dev/null || true
    service_pid=""
  done
}
