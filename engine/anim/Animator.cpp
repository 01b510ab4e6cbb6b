/*
 * Turns a controller's state machine into bone poses and writes them to the transforms below the
 * animator's object. Rebind resolves names to transforms once and gives each animated bone an
 * index; the poses and the per-state track maps share that index, so the frame work needs no name
 * lookups. UpdatePose advances the machine, collects clip events, samples one or two states,
 * blends them and writes the result. ApplyIK then adds the look-at on top, so it has to run after
 * UpdatePose in the same frame.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// The name getters return references, so the empty answer needs storage that outlives the call.
const std::string kNoName;

// Rebind adds these to the bone list even when no clip animates them, which gets them rewritten in
// each UpdatePose.
constexpr HumanBone kLookAtBones[] = {HumanBone::Spine, HumanBone::Chest, HumanBone::Neck, HumanBone::Head};

}  // namespace

void Animator::Awake() {
  if (AnimationSystem* sys = AnimationSystem::Get()) sys->Add(this);
  // A machine that is already valid was started by an earlier SetController, and starting it again
  // here would throw away its state.
  if (controller && !machine_.valid()) SetController(controller);
}

// Order matters: Rebind reads both the new controller's states and the machine's validity, so both
// are set before it runs.
void Animator::SetController(std::shared_ptr<const AnimatorController> newController) {
  controller = std::move(newController);
  machine_.Reset(controller);
  Rebind();
}

void Animator::SetBool(std::string_view parameter, bool value) { machine_.SetBool(parameter, value); }

bool Animator::GetBool(std::string_view parameter) const { return machine_.GetBool(parameter); }

bool Animator::Play(std::string_view stateName, float normalizedTime) {
  if (machine_.Play(stateName, normalizedTime)) return true;
  Log::Warning("Animator on \"" + gameObject().name() + "\": no state \"" + std::string(stateName) + "\" to play" +
               (machine_.valid() ? "" : " (it has no controller)"));
  return false;
}

bool Animator::HasState(std::string_view stateName) const {
  // The validity test comes first because the controller is only dereferenced after it passes.
  return machine_.valid() && machine_.controller()->FindState(stateName) >= 0;
}

bool Animator::IsInState(std::string_view stateName) const {
  const AnimatorState* s = machine_.currentStateData();
  return s && s->name == stateName;
}

// The reference points into the controller's state data, so copy the name if it must outlive a
// change of controller.
const std::string& Animator::currentStateName() const {
  const AnimatorState* s = machine_.currentStateData();
  return s ? s->name : kNoName;
}

const std::string& Animator::nextStateName() const {
  const int next = machine_.nextState();
  return next >= 0 ? machine_.controller()->states[static_cast<size_t>(next)].name : kNoName;
}

// Binds on first use, so a role can be asked for before any pose was computed. The range check
// guards the array against enum values cast from other integers.
Transform* Animator::GetBoneTransform(HumanBone bone) {
  const int i = static_cast<int>(bone);
  if (i < 0 || i >= kHumanBoneCount) return nullptr;
  if (!bound_) Rebind();
  return human_[static_cast<size_t>(i)].get();
}

// Returns the existing index when the transform is already listed, so clips that animate the same
// bone share one slot and its rest pose is taken once. The transform must not be null; callers
// check that.
int Animator::AddBone(Transform* t) {
  for (size_t i = 0; i < bones_.size(); ++i)
    if (bones_[i].transform.get() == t) return static_cast<int>(i);
  bones_.push_back(Bone{Ref<Transform>(t), t->localPosition(), t->localRotation()});
  return static_cast<int>(bones_.size()) - 1;
}

void Animator::Rebind() {
  bones_.clear();
  trackBones_.clear();
  for (auto& h : human_) h.reset();
  // Set before the early return below, so that an animator without a controller still counts as
  // bound and its human roles are not searched for again on each request.
  bound_ = true;
  Transform& root = transform();

  for (int i = 0; i < kHumanBoneCount; ++i) {
    const HumanBone role = static_cast<HumanBone>(i);
    std::string name = bones[role];
    if (name.empty()) name = controller ? controller->BoneName(role) : std::string(DefaultHumanBoneObjectName(role));
    human_[static_cast<size_t>(i)] = Ref<Transform>(root.FindDeep(name));
  }
  if (!machine_.valid()) return;

  size_t maxTracks = 0;
  for (const AnimatorState& state : controller->states) {
    std::vector<int> map;
    map.reserve(state.clip->tracks.size());
    for (const BoneTrack& track : state.clip->tracks) {
      Transform* t = root.Find(track.path);
      // Only a bare name gets the deep search. "Hand" may sit at any depth, while "Arm/Hand" must
      // match as a path from this object.
      if (!t && track.path.find('/') == std::string::npos) t = root.FindDeep(track.path);
      if (!t) {
        Log::Warning("Animator on \"" + gameObject().name() + "\": clip \"" + state.clip->name + "\" animates \"" +
                     track.path + "\", which is not below it");
      }
      // A missing bone still takes a place, because SampleState looks the map up by track number;
      // skipping it would shift the later tracks onto wrong bones.
      map.push_back(t ? AddBone(t) : -1);
    }
    maxTracks = std::max(maxTracks, state.clip->tracks.size());
    trackBones_.push_back(std::move(map));
  }
  // the look-at turns these; their pose is set afresh every frame so that the turns do not pile up
  for (HumanBone role : kLookAtBones)
    if (Transform* t = human_[static_cast<size_t>(role)].get()) AddBone(t);

  // One buffer serves all states, so it takes the largest track count: clips with 12, 20 and 15
  // tracks give 20 entries.
  scratch_.assign(maxTracks, TrackPose{});
  // All four poses get one entry per bone, which CopyPose and the blend loop rely on. Filling them
  // with the rest pose gives a snapshot something valid to copy before the first frame has been
  // shown.
  for (Pose* p : {&pose_, &from_, &snapshot_, &shown_}) {
    p->rotations.resize(bones_.size());
    p->positions.resize(bones_.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
      p->rotations[i] = bones_[i].restRotation;
      p->positions[i] = bones_[i].restPosition;
    }
  }
}

// ApplyIK clears only the weight after its pass; the other values and the position stay until they
// are set again.
void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float clampWeight) {
  lookAt_.weight = weight;
  lookAt_.bodyWeight = bodyWeight;
  lookAt_.headWeight = headWeight;
  lookAt_.clampWeight = clampWeight;
}

void Animator::SetLookAtPosition(Vec3 worldPoint) { lookAt_.position = worldPoint; }

void Animator::CopyPose(const Pose& from, Pose& to) const {
  std::copy(from.rotations.begin(), from.rotations.end(), to.rotations.begin());
  std::copy(from.positions.begin(), from.positions.end(), to.positions.begin());
}

// Starts from the rest pose because the output buffers are reused. Otherwise a bone this clip does
// not animate would keep what another state wrote there. A track with rotation only likewise
// leaves the rest position in place.
void Animator::SampleState(int state, float time, Pose& out) {
  for (size_t i = 0; i < bones_.size(); ++i) {
    out.rotations[i] = bones_[i].restRotation;
    out.positions[i] = bones_[i].restPosition;
  }
  const AnimationClip& clip = *controller->states[static_cast<size_t>(state)].clip;
  clip.Sample(time, scratch_);
  const std::vector<int>& map = trackBones_[static_cast<size_t>(state)];
  for (size_t t = 0; t < clip.tracks.size(); ++t) {
    const int b = map[t];
    if (b < 0) continue;
    if (clip.tracks[t].hasRotation) out.rotations[static_cast<size_t>(b)] = scratch_[t].rotation;
    if (clip.tracks[t].hasPosition) out.positions[static_cast<size_t>(b)] = scratch_[t].position;
  }
}

void Animator::UpdatePose(float deltaTime) {
  // Cleared before the early return, so an animator that has lost its controller does not keep
  // reporting old events.
  eventCount_ = 0;
  if (!machine_.valid()) return;
  if (!bound_) Rebind();

  // Read before Advance, which may change both; the event range below needs the old values.
  const int before = machine_.targetState();
  const float beforeTime = machine_.targetTime();
  machine_.Advance(deltaTime * speed);
  // The shown pose still holds the previous frame here, since it is only overwritten at the end of
  // this method. That is the pose a fade from a snapshot has to start from.
  if (machine_.snapshotWanted()) CopyPose(shown_, snapshot_);

  // events of the entered state's clip; a state just entered counts from its start
  const int state = machine_.targetState();
  const AnimationClip& clip = *controller->states[static_cast<size_t>(state)].clip;
  // In the same state, going from 0.40 to 0.43 searches from 0.40. After a state change, or when
  // the time has dropped, the search starts just below 0 so that an event at time 0 lies inside
  // the range.
  const float from = state == before && machine_.targetTime() >= beforeTime ? beforeTime : -1e-6f;
  clip.ForEachEvent(from, machine_.targetTime(), [this](const AnimationEvent& e) {
    // Stores pointers, not copies, and drops events beyond the array's size.
    if (eventCount_ < kMaxEventsPerFrame) events_[static_cast<size_t>(eventCount_++)] = &e;
  });

  SampleState(state, machine_.targetTime(), pose_);
  if (machine_.inTransition()) {
    if (machine_.fadesFromSnapshot())
      CopyPose(snapshot_, from_);
    else
      SampleState(machine_.fromState(), machine_.fromTime(), from_);
    // Weight 0 gives the pose being left and 1 the entered one: positions 0 and 2 at weight 0.25
    // give 0.5.
    const float w = machine_.blend();
    for (size_t i = 0; i < bones_.size(); ++i) {
      pose_.rotations[i] = Slerp(from_.rotations[i], pose_.rotations[i], w);
      pose_.positions[i] = Lerp(from_.positions[i], pose_.positions[i], w);
    }
  }

  for (size_t i = 0; i < bones_.size(); ++i) {
    // A bone destroyed since binding is skipped but keeps its index, so the maps stay correct.
    if (Transform* t = bones_[i].transform.get()) {
      t->SetLocalRotation(pose_.rotations[i]);
      t->SetLocalPosition(pose_.positions[i]);
    }
  }
  // Saved before ApplyIK runs, so a later snapshot holds the clip pose without the look-at turn.
  CopyPose(pose_, shown_);
}

void Animator::ApplyIK() {
  if (lookAt_.weight > 0.0f) {
    // Ordered from the lower bone to the upper. Entries may be null when the figure lacks the
    // bone, and the array only has to last until the solve returns.
    Transform* spine[2] = {human_[static_cast<size_t>(HumanBone::Spine)].get(),
                           human_[static_cast<size_t>(HumanBone::Chest)].get()};
    LookAtBones b;
    b.figure = &transform();
    b.spine = spine;
    b.neck = human_[static_cast<size_t>(HumanBone::Neck)].get();
    b.head = human_[static_cast<size_t>(HumanBone::Head)].get();
    SolveLookAt(lookAt_, b);
  }
  // one pass only: the hooks set it again next frame if the figure should keep looking
  lookAt_.weight = 0.0f;
}

}  // namespace engine
