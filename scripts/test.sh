#!/usr/bin/env bash
# Sets up, builds and runs every test headless; ends with ctest's summary line.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
kesta_build
export QT_QPA_PLATFORM=offscreen
cd "$KESTA_BUILD_DIR"
ctest --output-on-failure --parallel "$(nproc)" "$@"
