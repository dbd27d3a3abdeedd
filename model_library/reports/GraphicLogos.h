// The two logos of this register family: the receipt header (288 x 216 dots,
// "GRP_HEAD.ECR") and the receipt footer (288 x 108 dots, "GRP_FOOT.ECR").
#pragma once

#include "model_library/contract/EcrGraphic.h"

class CGrpHead : public CEcrGraphic {
 public:
  CGrpHead();
};

class CGrpFoot : public CEcrGraphic {
 public:
  CGrpFoot();
};
