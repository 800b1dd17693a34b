#pragma once
// Drag events. A component that wants drags on its object also derives from DragReceiver;
// scenes that only bind listeners put a DragTrigger on the object. A drag goes to the
// receivers on the dragged object, or, when it has none, on its nearest parent that has one.
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Event.h"

namespace tv {

struct PointerEventData {
  Vector2 position;       // screen pixels, origin bottom-left
  Vector2 delta;          // since the previous event of this drag
  Vector2 pressPosition;  // where the drag began
};

class DragReceiver {
 public:
  virtual ~DragReceiver() = default;
  virtual void OnBeginDrag(const PointerEventData& /*data*/) {}
  virtual void OnDrag(const PointerEventData& /*data*/) {}
  virtual void OnEndDrag(const PointerEventData& /*data*/) {}
};

class DragTrigger : public Component, public DragReceiver {
 public:
  Event<const PointerEventData&> onBeginDrag;
  Event<const PointerEventData&> onDrag;
  Event<const PointerEventData&> onEndDrag;

  void OnBeginDrag(const PointerEventData& data) override { onBeginDrag.Invoke(data); }
  void OnDrag(const PointerEventData& data) override { onDrag.Invoke(data); }
  void OnEndDrag(const PointerEventData& data) override { onEndDrag.Invoke(data); }
};

}  // namespace tv
