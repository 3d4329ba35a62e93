// SPDX-License-Identifier: MIT

// A deliberate fault for tools/check-layers: the store reaching up to the
// commands above it. The check must name this include.
#include "commands/commands.h"
#include "config/themes.h"
