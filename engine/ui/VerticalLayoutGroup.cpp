/*
 * Stacks the shown children with a RectTransform from top to bottom. Awake registers the group,
 * and a shared EndFrame system calls Rebuild on each enabled one, which measures the rows, may
 * resize its own rectangle and then places them.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/LiveList.h"
#include "engine/ui/RectTransform.h"

namespace tv {

namespace {
LiveList<VerticalLayoutGroup>& Groups() {
  static LiveList<VerticalLayoutGroup> groups;
  return groups;
}
}  // namespace

void VerticalLayoutGroup::Awake() {
  Groups().Add(*this, [] {
    Runtime::Current().AddSystem(FramePhase::EndFrame, "ui-layout", [] {
      Groups().ForEach([](VerticalLayoutGroup& g) {
        if (g.isActiveAndEnabled()) g.Rebuild();
      });
    });
  });
}

void VerticalLayoutGroup::Rebuild() {
  std::vector<RectTransform*> rows;
  for (GameObject* child : gameObject().children())
    if (child->activeSelf() && !child->IsDestroyed())
      if (auto* rect = child->GetComponent<RectTransform>()) rows.push_back(rect);

  float content = paddingTop + paddingBottom;
  for (size_t i = 0; i < rows.size(); ++i) content += rows[i]->height() + (i ? spacing : 0.0f);

  RectTransform* own = GetComponent<RectTransform>();
  // Has to precede the computation of top, which is half of the possibly changed height.
  if (own && fitHeight) own->sizeDelta.y = content;
  const float top = own ? own->height() * 0.5f : content * 0.5f;

  // Positions are row centres relative to the rectangle's centre, with y pointing up. For heights
  // 30 and 50, paddings of 10 and spacing 5, content is 105, top 52.5, and the rows land at 27.5
  // and -17.5.
  float y = top - paddingTop;
  for (RectTransform* row : rows) {
    const float h = row->height();
    row->SetAnchoredPosition({0.0f, y - h * 0.5f});
    y -= h + spacing;
  }
}

}  // namespace tv
