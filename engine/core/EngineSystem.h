#pragma once
// The interface through which an engine layer (physics, animation, rendering, audio, input) joins the
// frame loop. Every hook has an empty default; the engine calls them in the frame order below.
//
// One frame: scene load that is due; Start hooks of new components; 0..n physics steps (each:
// FixedUpdate hooks, FixedStep, AfterFixedStep); PollInput; Update hooks; timed routines; Animate;
// LateUpdate hooks; Render; end-of-frame routines; EndOfFrame; deferred destructions.

namespace engine {

class GameObject;

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void FixedStep(float dt) {}  // simulation, after the FixedUpdate hooks
  virtual void AfterFixedStep() {}     // deliver what the simulation buffered (contacts)
  virtual void PollInput() {}          // input and pointer events
  virtual void Animate() {}            // animators and the IK hooks
  virtual void Render() {}
  virtual void EndOfFrame() {}
  virtual void OnSceneLoaded(int buildIndex) {}  // after a scene's objects were created and awoken
  virtual void OnSceneUnloading() {}             // before the objects of the old scene are destroyed
};

}  // namespace engine
