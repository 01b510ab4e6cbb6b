#include "game/actors/SkinnedMesh.h"

// The marker has no behaviour; this file keeps the one-pair-per-component layout.
