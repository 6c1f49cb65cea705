#!/usr/bin/env bash
# Compiles every source of the build a second time with clang for the same 32-bit
# Windows target, warnings as errors, so that code only GCC accepts is caught. Each
# source gets the build's own definitions, include paths and warnings (from its compile
# commands) and MinGW-w64's C++ library headers; nothing is linked.
# compile-with-clang.sh <compile_commands.json> <source dir> <the build's g++>
set -euo pipefail
database=$1
source_dir=$2
gcc=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The C++ library's and the C library's headers that the build's g++ searches, in its
# order; not g++'s own compiler headers (clang brings its own intrinsics and stddef.h).
library_headers=()
c_headers=()
while read -r directory; do
  directory=$(realpath "$directory")
  case "$directory" in
    */include/c++*) library_headers+=(-isystem "$directory") ;;
    */i686-w64-mingw32/include) c_headers+=(-isystem "$directory") ;;
  esac
done < <("$gcc" -E -x c++ - -v </dev/null 2>&1 |
  sed -n '/^#include <...> search starts here:/,/^End of search list./s/^ //p')
if [ ${#library_headers[@]} -eq 0 ] || [ ${#c_headers[@]} -eq 0 ]; then
  echo "no C++ or C library headers in the search list of $gcc" >&2
  exit 1
fi
headers=("${library_headers[@]}" -isystem "$(clang++ -print-resource-dir)/include" "${c_headers[@]}")

cmake -DCOMPILE_COMMANDS="$database" -DSOURCE_DIR="$source_dir" -DOUTPUT="$work/commands" \
  -P "$(dirname "$0")/compile-commands.cmake"

# Every source of the program, the toolkit, the tab strip and the tests is built, so it
# is in the compile commands.
cut -f2 "$work/commands" | sort -u >"$work/built"
find "$source_dir"/Project1 "$source_dir"/Toolkit "$source_dir"/XTab "$source_dir"/tests -name '*.cpp' |
  sort >"$work/sources"
comm -23 "$work/sources" "$work/built" >"$work/unbuilt"
sed 's/^/not in the build, so not compiled with clang: /' "$work/unbuilt" >&2

# The build's command with clang in place of g++, checking syntax instead of writing an
# object; -pedantic makes GNU extensions (variable-length arrays and the like) errors too.
clang=(clang++ --target=i686-w64-mingw32 -nostdinc "${headers[@]}" -Wall -Wextra -pedantic -Werror -fsyntax-only)
printf -v clang_words '%q ' "${clang[@]}"
while IFS=$'\t' read -r directory _ command; do
  rest=${command#* }
  rest=$(sed -E 's/ -o [^ ]+ -c / /' <<<"$rest")
  printf 'cd %q && %s%s\n' "$directory" "$clang_words" "$rest"
done <"$work/commands" >"$work/clang-commands"
[ -s "$work/clang-commands" ] || { echo "no compile commands for sources under $source_dir" >&2; exit 1; }

status=0
# In parallel; each compilation's diagnostics printed together.
compile_one='out=$(eval "$1" 2>&1) || { printf "%s\n" "$out" >&2; exit 1; }'
tr '\n' '\0' <"$work/clang-commands" | xargs -0 -P "$(nproc)" -n 1 bash -c "$compile_one" compile || status=1
echo "$(wc -l <"$work/clang-commands") compilations with clang"
[ "$status" -eq 0 ] && [ ! -s "$work/unbuilt" ]
