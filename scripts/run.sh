#!/usr/bin/env bash
# Sets up, builds and starts KESTA.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
kesta_build
exec "$KESTA_BUILD_DIR/bin/kesta" "$@"
