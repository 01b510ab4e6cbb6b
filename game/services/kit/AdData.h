#pragma once
// One paid advert impression, as the kit's analytics keeps it.
#include <string>

namespace Lumera::GameUtils {

struct AdData {
  double revenue = 0.0;
  std::string country_code;
  std::string network_name;
  std::string ad_unit_id;
  std::string network_placement;
  std::string placement;
  std::string creative_id;
};

}  // namespace Lumera::GameUtils
