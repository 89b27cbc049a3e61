# Sourced by the programs' check scripts, which set `work` (a scratch folder) and `failed`.
# expect STATUS PATTERN WHAT COMMAND...: COMMAND ends with STATUS and its standard error matches
# PATTERN (empty: it says nothing); "ok" or "FAIL" with WHAT, and `failed` set on a failure.
expect() {
    status=$1 pattern=$2 what=$3
    shift 3
    "$@" > "$work/out" 2> "$work/err"
    got=$?
    if [ -z "$pattern" ]; then said=$([ -s "$work/err" ] && echo no || echo yes); else
        said=$(grep -q -- "$pattern" "$work/err" && echo yes || echo no)
    fi
    if [ "$got" -ne "$status" ] || [ "$said" = no ]; then
        echo "FAIL $what: status $got (wanted $status), said: $(cat "$work/err")"
        failed=1
    else
        echo "ok   $what"
    fi
}
