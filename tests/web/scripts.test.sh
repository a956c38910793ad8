#!/usr/bin/env bash
# The build scripts of the web build, as two builds on one machine meet them: the library
# cache of scripts/web (a "complete" mark over an emptied prefix, a build holding the lock)
# and scripts/deps with another apt holding its lock (apt-get stand-ins record the calls).
# Also that the page's wasm links no sound encoder. Run by tests/web/run, after scripts/web.
set -euo pipefail
cd "$(dirname "$0")/../.."
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The machine's cache is whole (tests/web/run needs build/web, so it was built).
scripts/web --check-libs >/dev/null || fail "the machine's library cache is not whole"

# The page only reads sound: no encoder of the sound libraries links into its wasm (the link's
# symbol map names what did).
symbols=build/web-cmake/ticles.js.symbols
[ -s "$symbols" ] || fail "no $symbols: build the page with scripts/web"
# The encoders' own entry points (libopus keeps a size query and LAME its genre table, which
# the readers use).
encoders="$(grep -E ':(vorbis_encode_init(_vbr)?|vorbis_analysis(_init)?|opus_encode(_float)?|opus_encoder_create|opus_multistream_(surround_)?encoder_create|opus_multistream_encode(_float)?|FLAC__stream_encoder_(new|init_stream)|lame_init|lame_encode_buffer.*)$' "$symbols" | cut -d: -f2 | head -5 || true)"
[ -z "$encoders" ] || fail "encoders link into the page: $(tr '\n' ' ' <<<"$encoders")"

# A cache whose key folder says "complete" over an emptied prefix (what a second build's
# clean-up left behind) is not trusted.
cache="$tmp/cache"
out="$(TICLES_WEB_CACHE="$cache" scripts/web --check-libs 2>&1)" && fail "an empty cache passed: $out"
key="$(sed -n 's/.*libraries in \(.*\) are missing.*/\1/p' <<<"$out")"
[ -n "$key" ] || fail "no key folder named: $out"
mkdir -p "$key/prefix/lib" && touch "$key/complete" "$key/prefix/lib/libSDL2.a"
TICLES_WEB_CACHE="$cache" scripts/web --check-libs >/dev/null 2>&1 && fail "a 'complete' mark over an empty prefix passed"

# A second build waits for the one holding the key's lock instead of working beside it, and
# goes on once it is released.
exec 8>"$key.lock"
flock 8
TICLES_WEB_CACHE="$cache" scripts/web --check-libs >"$tmp/check.out" 2>&1 8>&- &
checker=$!
for _ in $(seq 300); do grep -q "waiting for another build" "$tmp/check.out" && break; sleep 0.1; done
grep -q "waiting for another build" "$tmp/check.out" || fail "no wait for the lock: $(cat "$tmp/check.out")"
kill -0 "$checker" 2>/dev/null || fail "went on while the lock was held"
exec 8>&-
wait "$checker" && fail "the emptied prefix passed after the wait"
grep -q "missing or incomplete" "$tmp/check.out" || fail "no verdict after the wait: $(cat "$tmp/check.out")"

# scripts/deps waits for apt's lock and stays quiet; a failure shows apt's own words.
bin="$tmp/bin"
mkdir -p "$bin"
printf '#!/bin/sh\nexit 1\n' >"$bin/dpkg-query"             # nothing installed
printf '#!/bin/sh\n"$@"\n' >"$bin/sudo"                      # a user allowed to install
printf '#!/bin/sh\necho "$*" >>"%s"\necho "Reading package lists..."\n' "$tmp/apt.calls" >"$bin/apt-get"
chmod +x "$bin"/*
out="$(PATH="$bin:$PATH" scripts/deps web 2>&1)" || fail "scripts/deps failed: $out"
[ "$(grep -c 'DPkg::Lock::Timeout=300' "$tmp/apt.calls")" = 2 ] || fail "apt-get without the lock wait: $(cat "$tmp/apt.calls")"
grep -q "Reading package lists" <<<"$out" && fail "apt's output was not kept quiet: $out"
printf '#!/bin/sh\necho "E: Could not get lock /var/lib/dpkg/lock-frontend" >&2\nexit 100\n' >"$bin/apt-get"
out="$(PATH="$bin:$PATH" scripts/deps web 2>&1)" && fail "an apt failure passed"
grep -q "Could not get lock" <<<"$out" || fail "apt's reason was not shown: $out"
echo "ok: no encoder in the page, the library cache and scripts/deps"
