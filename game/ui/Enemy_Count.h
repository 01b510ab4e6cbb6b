#pragma once
// Enemy_Count: the kills of the level over the enemies it began with, "2 / 5". The total is the live
// count on the first frame, once every enemy has counted itself in; a level without enemies shows
// "0 / 0".
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace farshot {

class Enemy_Count : public engine::Component {
 public:
  engine::Ref<engine::Text> countText;  // the text on its own object
  int allEnemyCount = 0;
  int killedEnemy = 0;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // ---- bus ----
  void onEnemyCount(int count);

 private:
  void Show();
};

}  // namespace farshot
