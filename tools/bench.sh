#!/usr/bin/env bash
# Builds Release in build-release/ and runs every benchmark, each RUNS times
# (default 3), then prints one table: each ratio's median against its goal.
# Usage: tools/bench.sh [RUNS]. The machine should be otherwise idle.
set -uo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
build=build-release
bash tools/setup.sh test || exit 1
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQF_BUILD_TESTS=ON -DQF_BUILD_BENCH=ON >/dev/null || exit 1
cmake --build "$build" -j4 --target quillfen data_bench year_bench paint_bench new_month_bench accessible_month_bench new_year_bench import_bench cli_year_bench planted_bench export_bench quillfen-cli bare_window startup_probe \
  >/dev/null || { echo "bench: the build failed" >&2; exit 1; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export QT_QPA_PLATFORM=offscreen
for i in $(seq "$runs"); do
  echo "== run $i of $runs"
  "$build/bench/data_bench" --benchmark_color=false >"$out/data.$i" 2>&1
  "$build/bench/year_bench" --benchmark_color=false >"$out/year.$i" 2>&1
  "$build/bench/paint_bench" --benchmark_color=false >"$out/paint.$i" 2>&1
  "$build/bench/new_month_bench" --benchmark_color=false >"$out/month.$i" 2>&1
  "$build/bench/accessible_month_bench" --benchmark_color=false >"$out/accessible.$i" 2>&1
  "$build/bench/new_year_bench" --benchmark_color=false >"$out/year_end.$i" 2>&1
  "$build/bench/import_bench" --benchmark_color=false >"$out/import.$i" 2>&1
  "$build/bench/cli_year_bench" --benchmark_color=false >"$out/cli_year.$i" 2>&1
  "$build/bench/synced_folder_bench" --benchmark_color=false >"$out/synced.$i" 2>&1
  "$build/bench/planted_bench" --benchmark_color=false >"$out/planted.$i" 2>&1
  "$build/bench/export_bench" --benchmark_color=false >"$out/export.$i" 2>&1
done
env -u QT_QPA_PLATFORM bash tools/startup_bench.sh "$build" $((runs * 5)) >"$out/startup" 2>&1

# value FILES... : the numbers (one a run) that a sed expression picks
pick() { local expr=$1; shift; cat "$@" | sed -nE "$expr"; }
median() { sort -g | awk '{v[NR]=$1} END {if (NR == 0) print "n/a"; else print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }
row() {  # row NAME GOAL_TEXT GOAL_KIND(lt|le) GOAL VALUE
  local met
  met=$(awk -v v="$5" -v g="$4" -v k="$3" 'BEGIN { if (v == "" || v == "n/a") print "?"; else if ((k == "lt" && v < g) || (k == "le" && v <= g)) print "yes"; else print "NO" }')
  printf "%-44s %10s %14s %5s\n" "$1" "${5:-n/a}" "$2" "$met"
}
cat "$out/startup"
echo
printf "%-44s %10s %14s %5s\n" "benchmark (median of $runs runs)" "ratio" "goal" "met"
row "read a full month / raw read" "under 3" lt 3 "$(pick 's/^read  \/ raw read *= ([0-9.]+).*/\1/p' "$out"/data.* | median)"
row "save a full month / raw write + fsyncs" "under 3" lt 3 "$(pick 's/^save  \/ raw write \+ fsyncs = ([0-9.]+).*/\1/p' "$out"/data.* | median)"
row "heap of a full month (MB)" "under 4" lt 4 "$(pick 's/^heap of a full month *= ([0-9.]+).*/\1/p' "$out"/data.* | median)"
row "year: reconcile / raw read" "under 3" lt 3 "$(pick 's/^BM_Reconcile.*x_raw=([0-9.]+).*/\1/p' "$out"/year.* | median)"
row "year: all-defaults search / raw read" "under 3" lt 3 "$(pick 's/^BM_SearchDefaults.*x_raw=([0-9.]+).*/\1/p' "$out"/year.* | median)"
row "paint full month, top / 100 entries" "at most 2" le 2 "$(pick 's/^BM_PaintFullTop .*x_small=([0-9.]+).*/\1/p' "$out"/paint.* | median)"
row "paint full month, bottom / 100 entries" "at most 2" le 2 "$(pick 's/^BM_PaintFullBottom .*x_small=([0-9.]+).*/\1/p' "$out"/paint.* | median)"
row "New Month full month to painted / read" "under 1.5" lt 1.5 "$(pick 's/^BM_NewMonthFullMonth.*x_read=([0-9.]+).*/\1/p' "$out"/month.* | median)"
row "New Month / read + toolkit's drawText" "under 1.3" lt 1.3 "$(pick 's/^BM_NewMonthFullMonth.*x_floor=([0-9.]+).*/\1/p' "$out"/month.* | median)"
row "New Month full month, screen reader / none" "at most 1.1" le 1.1 "$(pick 's/^BM_NewMonthFullMonthListened.*x_off=([0-9.]+).*/\1/p' "$out"/accessible.* | median)"
row "Start New Year without the copy / raw + fsyncs" "under 3" lt 3 "$(pick 's/^start new year without the copy \/ raw read and write \+ fsyncs = ([0-9.]+).*/\1/p' "$out"/year_end.* | median)"
row "Start New Year's copy / raw copy + fsyncs" "under 1.5" lt 1.5 "$(pick 's/^the copy it adds \/ raw copy \+ fsyncs = ([0-9.]+).*/\1/p' "$out"/year_end.* | median)"
row "cli import CSV, dry run / program's read" "under 3" lt 3 "$(pick 's/^BM_ImportCsvDryRun.*x_read=([0-9.]+).*/\1/p' "$out"/import.* | median)"
row "cli import CSV, marks written / read" "under 3" lt 3 "$(pick 's/^BM_ImportCsv\/.*x_read=([0-9.]+).*/\1/p' "$out"/import.* | median)"
row "cli import OFX, dry run / program's read" "under 3" lt 3 "$(pick 's/^BM_ImportOfxDryRun.*x_read=([0-9.]+).*/\1/p' "$out"/import.* | median)"
row "cli import OFX, spread / libofx + year read" "under 1.3" lt 1.3 "$(pick 's/^BM_OfxDryRunSpread.*x_base=([0-9.]+).*/\1/p' "$out"/import.* | median)"
row "cli import OFX, few amounts / libofx + read" "under 1.3" lt 1.3 "$(pick 's/^BM_OfxDryRunFew.*x_base=([0-9.]+).*/\1/p' "$out"/import.* | median)"
row "cli import CSV, spread / year + file read" "under 2" lt 2 "$(pick 's/^BM_CsvDryRunSpread.*x_base=([0-9.]+).*/\1/p' "$out"/import.* | median)"
row "cli import CSV, few amounts / year + file read" "under 2" lt 2 "$(pick 's/^BM_CsvDryRunFew.*x_base=([0-9.]+).*/\1/p' "$out"/import.* | median)"
row "Import Statement preview CSV / cli dry run" "at most 1.3" le 1.3 "$(pick 's/^BM_PreviewCsv.*x_dry_run=([0-9.]+).*/\1/p' "$out"/import.* | median)"
row "Import Statement preview OFX / cli dry run" "at most 1.3" le 1.3 "$(pick 's/^BM_PreviewOfx.*x_dry_run=([0-9.]+).*/\1/p' "$out"/import.* | median)"
row "cli read of a year, checked / cat" "under 5" lt 5 "$(pick 's/^BM_CliReadYearChecked.*x_cat=([0-9.]+).*/\1/p' "$out"/cli_year.* | median)"
row "refuse a planted 20 GB staged file (s)" "under 1" lt 1 "$(pick 's/^planted: refuse_s=([0-9.]+).*/\1/p' "$out"/planted.* | median)"
row "planted 6 and 20 GB files: memory (MB)" "under 50" lt 50 "$(pick 's/^planted: .*rss_growth_mb=([0-9.]+).*/\1/p' "$out"/planted.* | median)"
row "cli export of a full year, CSV: peak RSS (MB)" "under 20" lt 20 "$(pick 's/^BM_ExportCsvToFile.*peak_mb=([0-9.]+).*/\1/p' "$out"/export.* | median)"
row "cli export of a full year, ledger: peak RSS (MB)" "under 20" lt 20 "$(pick 's/^BM_ExportLedgerToFile.*peak_mb=([0-9.]+).*/\1/p' "$out"/export.* | median)"
row "start-up / bare Qt main window (time)" "at most 1.1" le 1.1 "$(pick 's/^startup: time_ratio=([0-9.]+).*/\1/p' "$out/startup")"
row "start-up peak RSS - bare Qt main window (MB)" "under 5" lt 5 "$(pick 's/^startup: .*rss_extra_mb=([-0-9.]+).*/\1/p' "$out/startup")"
row "open, with the sync checks / without" "at most 1.1" le 1.1 "$(pick 's/^open with the sync checks \/ without = ([0-9.]+).*/\1/p' "$out"/synced.* | median)"
row "find what a full month's copy adds / read both" "under 3" lt 3 "$(pick 's/^find what a full month.s copy adds \/ read both = ([0-9.]+).*/\1/p' "$out"/synced.* | median)"
