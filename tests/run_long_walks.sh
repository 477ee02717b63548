#!/usr/bin/env bash
# The long walks of edits, undos and redos: `ZIZARIR_LONG_WALKS=1 ctest -L walk` (skipped
# otherwise, the suite staying as quick as it is). ZIZARIR_WALK_STEPS sets each walk's steps.
if [ -z "${ZIZARIR_LONG_WALKS:-}" ]; then
  echo "long walks skipped: set ZIZARIR_LONG_WALKS=1"
  exit 77
fi
exec "$1" --gtest_also_run_disabled_tests --gtest_filter='EditWalkTest.DISABLED_*'
