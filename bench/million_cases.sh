# Sourced by the benchmark scripts: a 1 000 000-record case file $FILE and an
# empty one $EMPTY in a fresh folder $WORK (removed on exit), the big one read
# once so that it comes from the page cache. Needs $BIN, the build's bin.
RECORDS=1000000
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
FILE="$WORK/cases.gar"
EMPTY="$WORK/empty.gar"
"$BIN/make_case_file" "$RECORDS" "$FILE"
: >"$EMPTY"
cat "$FILE" >/dev/null
