#!/usr/bin/env bash
# The long walks of edits, undos and redos, apart from the suite (which runs a short one):
#   tests/run_long_walks.sh build-test/tests/view_tests
# ten seeds at 30 entities and one at 500; ZIZARIR_WALK_STEPS sets each walk's steps.
set -euo pipefail
exec "${1:?give the view_tests executable}" --gtest_also_run_disabled_tests --gtest_filter='EditWalkTest.DISABLED_*'
