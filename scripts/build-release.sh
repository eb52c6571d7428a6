#!/usr/bin/env bash
# Builds qbx in Release, guided by a profile of its own main jobs: a first build counts which paths
# the command line takes while it prepares and exports the sample reports (the sales list over 20,000
# generated rows), then the same build directory is compiled again with those counts. Both builds link
# with link-time optimisation (cmake/ProfileGuided.cmake). The programs it makes run the batch job in
# about a sixth less time than a plain Release build.
#   bash scripts/build-release.sh [BUILD_DIR] [CMAKE_OPTION...]
# BUILD_DIR defaults to build/release; options (such as -DQBX_BUILD_BENCH=ON) go to both builds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/release
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then # a first word that is not an option names the folder
  build=$1
  shift
fi
configure=(-S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQBX_BUILD_TESTS=OFF "$@")

cmake "${configure[@]}" -DQBX_PROFILE=generate
cmake --build "$build"
find "$build" -name '*.gcda' -delete # counts of an older build would mix with this one's

trained=$SECONDS
train=$(mktemp -d)
trap 'rm -rf "$train"' EXIT
export QT_QPA_PLATFORM=offscreen
qbx="$build/bin/qbx"
ex="$root/examples"
# The sales list at a size where the per-record paths outweigh loading: regions in order, as a grouped
# list needs, with the columns and value forms of examples/sales.csv.
awk 'BEGIN {
  split("East North South West", region, " ")
  split("Anna Becker|Ben Costa|Clara Dubois|David Eriksen|Elif Fischer|Farid Garcia|Greta Horvat|Hugo Ivanova", customer, "|")
  split("Paper A4|Toner black|Stapler|Desk lamp|Notebook|Folder", product, "|")
  srand(7)
  print "Region,Customer,Product,Date,Amount"
  for (i = 0; i < 20000; i++)
    printf "%s,%s,%s,2026-%02d-%02d,%.2f\n", region[int(i * 4 / 20000) + 1], customer[int(rand() * 8) + 1],
      product[int(rand() * 6) + 1], int(rand() * 12) + 1, int(rand() * 28) + 1, rand() * 2500
}' > "$train/sales.csv"
"$qbx" export "$ex/sales.qb3" --data Sales="$train/sales.csv" -o "$train/sales.pdf"
"$qbx" export "$ex/sales.qb3" --data Sales="$ex/sales.csv" -o "$train/sales.svg" --pages 1
bash "$root/scripts/export-samples.sh" "$qbx" "$train"
echo "build-release: trained on the sample reports in $((SECONDS - trained)) s; building again with their profile"

cmake "${configure[@]}" -DQBX_PROFILE=use
cmake --build "$build"
