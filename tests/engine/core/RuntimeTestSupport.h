/*
 * Lets tests check callback order across several components as one list of strings, since probes
 * given the same Journal append to it in the order they are called.
 */
#pragma once
// A probe component that records its callbacks into a shared journal.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace tvtest {

using Journal = std::vector<std::string>;

class Probe : public tv::Component {
 public:
  Probe(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  // Label "a" and callback "Awake" give "a.Awake", so probes sharing a journal need different
  // labels to be told apart.
  void Note(const char* what) { journal_.push_back(label_ + "." + what); }
  Journal& journal_;
  std::string label_;
};

}  // namespace tvtest
