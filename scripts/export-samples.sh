#!/usr/bin/env bash
# Prepares and exports the sample reports in examples/ from their CSV data, as the command line does
# it: the sales list, the invoice and the labels to PDF, the customer list to .qp3 and from that to
# PDF and to PNG (its first page).
#   bash scripts/export-samples.sh QBX OUTPUT_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
qbx=$1
out=$2
ex="$root/examples"
mkdir -p "$out"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
"$qbx" export "$ex/sales.qb3" --data Sales="$ex/sales.csv" -o "$out/sales.pdf"
"$qbx" export "$ex/invoice.qb3" --data Lines="$ex/invoice.csv" -o "$out/invoice.pdf"
"$qbx" export "$ex/labels.qb3" --data Addresses="$ex/labels.csv" -o "$out/labels.pdf"
"$qbx" prepare "$ex/customers.qb3" --data Customers="$ex/customers.csv" -o "$out/customers.qp3"
"$qbx" export "$out/customers.qp3" -o "$out/customers.pdf"
"$qbx" export "$out/customers.qp3" -o "$out/customers.png" --pages 1
