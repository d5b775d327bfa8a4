#!/bin/sh
# Runs one test process with a home and XDG folders of its own, so that tests running side by side
# never share a log, an options file or a profile folder. The folder goes when the test ends.
home=$(mktemp -d "${TMPDIR:-/tmp}/orv-test.XXXXXX") || exit 1
mkdir -p "$home/config" "$home/share" "$home/state" "$home/run"
chmod 700 "$home/run"
trap 'rm -rf "$home"' EXIT INT TERM
HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/share XDG_STATE_HOME=$home/state \
XDG_RUNTIME_DIR=$home/run "$@"
