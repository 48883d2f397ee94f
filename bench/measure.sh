# Shared by the comparison scripts (sourced): timing and peak memory of one
# command, its output sent to "$WORK/out".

# Prints the shortest wall-clock time, in seconds, of RUNS runs of "$@".
# The output goes to a file, not /dev/null: GNU grep notices /dev/null and
# stops at the first match. A script that defines before_each_run has it
# called before each run, off the clock.
best_of() {
    local best="" t0 t1 t
    for ((i = 0; i < RUNS; i++)); do
        if declare -F before_each_run >/dev/null; then before_each_run; fi
        t0=$EPOCHREALTIME
        "$@" >"$WORK/out"
        t1=$EPOCHREALTIME
        t=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f", b - a }')
        if [[ -z $best ]] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
    done
    echo "$best"
}

# Peak resident memory of "$@" in kilobytes.
peak_kb() {
    /usr/bin/time -f "%M" -o "$WORK/peak" "$@" >"$WORK/out"
    cat "$WORK/peak"
}
