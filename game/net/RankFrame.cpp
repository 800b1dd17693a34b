/*
 * Fills one ranking row from the values it is given, skipping a part whose widget is missing.
 */
#include "game/net/RankFrame.h"

#include "game/state/ImageManager.h"
#include "game/state/PlayDataManager.h"

void RankFrame::OnRefresh(std::uint8_t iconindex, const std::string& _name, double _point) {
  if (tv::Image* icon = IconImage.Get()) {
    if (ImageManager* images = ImageManager::current.Get()) icon->sprite = images->GetSkinImageSprite(iconindex);
  }
  if (tv::Text* name = NameText.Get()) name->text = tv::EscapeMarkup(_name);
  if (tv::Text* point = PointText.Get()) {
    // The self-comparison fails only for NaN, so NaN also shows "0" and never reaches the integer
    // cast below.
    if (_point < 0.0 || !(_point == _point)) {
      point->text = "0";
    } else if (PlayDataManager* data = PlayDataManager::current.Get()) {
      point->text = data->fDoubleToStringNumber(_point);
    } else {
      point->text = std::to_string(static_cast<long long>(_point));
    }
  }
}
