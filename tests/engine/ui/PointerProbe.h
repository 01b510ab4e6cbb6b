#pragma once
// A component that records every pointer notification it gets, as "<object> <event>" lines.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/PointerHandlers.h"

class PointerProbe : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IPointerClickHandler,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
 public:
  std::vector<std::string>* log = nullptr;
  engine::PointerEventData last;

  void OnPointerDown(engine::PointerEventData& e) override { Note("down", e); }
  void OnPointerUp(engine::PointerEventData& e) override { Note("up", e); }
  void OnPointerClick(engine::PointerEventData& e) override { Note("click", e); }
  void OnBeginDrag(engine::PointerEventData& e) override { Note("begin", e); }
  void OnDrag(engine::PointerEventData& e) override { Note("drag", e); }
  void OnEndDrag(engine::PointerEventData& e) override { Note("end", e); }

 private:
  void Note(const char* what, engine::PointerEventData& e) {
    last = e;
    if (log) log->push_back(name() + " " + what);
  }
};

// Only takes downs and ups: a press surface with no drag handling.
class DownUpOnly : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  std::vector<std::string>* log = nullptr;
  void OnPointerDown(engine::PointerEventData&) override { log->push_back(name() + " down"); }
  void OnPointerUp(engine::PointerEventData&) override { log->push_back(name() + " up"); }
};

// A probe that also takes cancels: a press surface that keeps state between a down and an up.
class CancelProbe : public PointerProbe, public engine::IPointerCancelHandler {
 public:
  int cancels = 0;
  void OnPointerCancel(engine::PointerEventData&) override {
    ++cancels;
    if (log) log->push_back(name() + " cancel");
  }
};
