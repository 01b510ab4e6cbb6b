#pragma once
// A level result record. The result itself travels on the bus as the bool of onLevelCompleted; the bus
// keeps one of these (EventManager::LastLevelCompletedInfo) that nothing fills.

namespace farshot {

struct LevelCompleteInfo {
  bool isSuccess = false;
  bool isProgressive = false;
};

}  // namespace farshot
