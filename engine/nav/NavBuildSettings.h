#pragma once
// How a navigation mesh is built: the agent it is built for and the resolution of the voxel grid.
// Lengths in metres, angles in degrees.

namespace engine {

struct NavBuildSettings {
  // the agent
  float agentRadius = 0.5f;     // floor closer than this to a wall or an obstacle is left out
  float agentHeight = 2.0f;     // floor with less head room than this is left out
  float agentMaxClimb = 0.4f;   // steps up to this height are walked over
  float agentMaxSlope = 45.0f;  // steeper surfaces are not floor

  // the voxel grid
  float cellSize = 0.2f;    // horizontal cell; smaller is more exact and slower to build
  float cellHeight = 0.1f;  // vertical cell

  // polygons
  float maxEdgeLength = 12.0f;     // long border edges are split
  float maxEdgeError = 1.3f;       // how far a border may stray from the voxel outline, in cells
  int minRegionCells = 8;          // islands smaller than this many cells squared are dropped
  int mergeRegionCells = 20;       // regions smaller than this many cells squared merge into neighbours
  float detailSampleCells = 6.0f;  // spacing of height samples, in cells (0: no height detail)
  float detailMaxErrorCells = 1.0f;

  bool operator==(const NavBuildSettings&) const = default;
};

}  // namespace engine
