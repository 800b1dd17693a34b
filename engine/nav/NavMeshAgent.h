#pragma once
// Walks its object to a destination in a straight line over the ground plane, once per frame
// in the navigation phase, at `speed` units per second of game time. The object stands on the
// ground plane (height kGroundHeight): whatever lifted or lowered it, each step puts it back
// there, walking or not; destinations are compared on x and z only. There is no mesh, no
// avoidance and no acceleration. It stops once it is within stoppingDistance, and stands while
// isStopped.
// The agent does not turn its object unless updateRotation is set: the game turns its
// characters itself. A disabled, hidden or destroyed agent neither walks nor takes a destination.
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace tv {

class NavMeshAgent : public Component {
 public:
  static constexpr float kGroundHeight = 0.0f;

  float speed = 3.5f;
  float stoppingDistance = 0.0f;
  bool isStopped = false;
  bool updateRotation = false;

  // False (and nothing changes) while the agent is not active and enabled.
  bool SetDestination(Vector3 target);
  Vector3 destination() const { return destination_; }
  bool hasPath() const { return hasPath_; }
  void ResetPath();
  // Ground distance to the destination; 0 without one.
  float remainingDistance() const;
  // The movement of the latest step, per second.
  Vector3 velocity() const { return velocity_; }
  // The design's words for isStopped.
  void Stop() { isStopped = true; }
  void Resume() { isStopped = false; }
  // Moves the object at once, keeping the destination.
  void Warp(Vector3 position);

  void Awake() override;
  void OnDisable() override { velocity_ = Vector3::zero(); }
  // One navigation step of `deltaTime` seconds (what the frame system calls).
  void Advance(float deltaTime);

 private:
  Vector3 destination_;
  Vector3 velocity_;
  bool hasPath_ = false;
};

}  // namespace tv
