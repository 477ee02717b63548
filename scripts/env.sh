# Shared by the scripts: compiler cache settings that let a clone in another folder
# reuse the cache, and a job count that suits the machine (JOBS in the environment overrides it).
ZIZARIR_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export CCACHE_BASEDIR="$ZIZARIR_ROOT"
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
export CCACHE_NOHASHDIR=1
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
