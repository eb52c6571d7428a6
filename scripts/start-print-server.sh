#!/usr/bin/env bash
# Starts the CUPS scheduler with a virtual PDF printer "QbxPDF" (cups-pdf) for the printing test, when
# this machine can: CUPS and cups-pdf installed, and the right to start the scheduler. Says why not
# otherwise and leaves the printing test to skip itself; never fails.
set -uo pipefail

if ! command -v cupsd >/dev/null || [ ! -e /usr/lib/cups/backend/cups-pdf ]; then
  echo "start-print-server: CUPS or cups-pdf is not installed; the print server test will be skipped"
  exit 0
fi
if ! lpstat -r 2>/dev/null | grep -q "is running"; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "start-print-server: the scheduler is not running and only root may start it here; skipped"
    exit 0
  fi
  cupsd || { echo "start-print-server: cupsd did not start; the print server test will be skipped"; exit 0; }
  for _ in $(seq 1 50); do lpstat -r 2>/dev/null | grep -q "is running" && break; sleep 0.1; done
fi
if ! lpstat -p QbxPDF >/dev/null 2>&1; then
  ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
  lpadmin -p QbxPDF -v cups-pdf:/ -P "$ppd" -E 2>/dev/null \
    || { echo "start-print-server: the printer QbxPDF could not be added; skipped"; exit 0; }
fi
echo "start-print-server: the scheduler runs with the printer QbxPDF"
