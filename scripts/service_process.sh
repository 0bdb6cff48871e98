# shellcheck shell=bash
# Helpers for running a service in the background on this machine: its own process group, a pid
# file, a log, and a wait for the line that says it is ready. Sourced by the service scripts.

# start_service DIR PIDFILE LOGFILE COMMAND... runs COMMAND in DIR in a session of its own, so a
# stop ends it and everything it started, and a Ctrl-C at the terminal does not reach it.
start_service() {
    local dir=$1 pidfile=$2 logfile=$3
    shift 3
    (cd "$dir" && exec setsid "$@") >"$logfile" 2>&1 </dev/null &
    echo $! >"$pidfile"
}

# service_alive PID: the process exists and has not ended (a zombie counts as ended).
service_alive() {
    [ -r "/proc/$1/stat" ] && ! grep -qE '^[0-9]+ \(.*\) Z' "/proc/$1/stat" 2>/dev/null
}

# wait_for_line PIDFILE LOGFILE REGEX SECONDS prints the first log line matching REGEX; fails when
# the service ends or the time runs out first.
wait_for_line() {
    local pid logfile=$2 regex=$3 deadline=$((SECONDS + $4)) line
    pid=$(<"$1")
    while ((SECONDS < deadline)); do
        if line=$(grep -m1 -E "$regex" "$logfile"); then
            echo "$line"
            return 0
        fi
        service_alive "$pid" || return 1
        sleep 0.1
    done
    return 1
}

# stop_service PIDFILE PATTERN ends the process group recorded in PIDFILE, but only while its
# leader's command line still contains PATTERN (a pid left from an old run may belong to another
# program by now).
stop_service() {
    local pidfile=$1 pattern=$2 pid
    [ -f "$pidfile" ] || return 0
    pid=$(<"$pidfile")
    if [[ $pid =~ ^[0-9]+$ ]] && service_alive "$pid" &&
        tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -qF -- "$pattern"; then
        kill -TERM -- "-$pid" 2>/dev/null || true
        for _ in $(seq 50); do
            service_alive "$pid" || break
            sleep 0.1
        done
        if service_alive "$pid"; then
            kill -KILL -- "-$pid" 2>/dev/null || true
        fi
    fi
    rm -f "$pidfile"
}

# random_token prints 64 hexadecimal characters from the kernel's random source.
random_token() {
    od -An -tx1 -N32 /dev/urandom | tr -d ' \n'
}
